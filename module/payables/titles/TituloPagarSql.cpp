#include "module/payables/titles/TituloPagarSql.h"

#include "module/common/U_Consulta.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"

namespace zepta::payables {

namespace db = platform::db;

double Numero(const Variant& v) { return v.isNull() ? 0.0 : v.asNumber(); }

namespace {

void prepara(db::Query& q, const std::string& sql, const ParametrosSQL& valores)
{
    PreparaConsulta(q, sql);
    for (const auto& [nome, v] : valores)
        q.ParamByName(nome).SetValue(v);
}

} // namespace

void ExecutaSQL(const std::string& sql, const ParametrosSQL& valores)
{
    db::Query q;
    prepara(q, sql, valores);
    q.ExecSQL();
}

Variant ValorSQL(const std::string& sql, const ParametrosSQL& valores)
{
    db::Query q;
    prepara(q, sql, valores);
    q.Open();
    return q.IsEmpty() ? Variant() : q.Fields(0).AsVariant();
}

} // namespace zepta::payables
