#include "module/common/U_Consulta.h"

#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Query.h"

#include <stdexcept>

namespace zepta {

using platform::db::Query;

platform::db::DatabaseComponent& BaseDados()
{
    auto* base = platform::db::DatabaseComponent::FindDatabase(kBaseDados);
    if (base == nullptr)
        throw std::logic_error(std::string("no database component \"") + kBaseDados + "\"");
    return *base;
}

void NaBaseDados(Query& Query) { Query.SetDatabaseName(kBaseDados); }

void PreparaConsulta(Query& Query, const std::string& SQL)
{
    NaBaseDados(Query);
    Query.SQL().SetText(SQL);
}

void PreparaConsulta(Query& Query, const std::string& Nome, const std::string& SQL)
{
    Query.Name = Nome;
    PreparaConsulta(Query, SQL);
}

void PreparaConsulta(Query& Query, const std::string& Nome, std::initializer_list<const char*> Linhas)
{
    Query.Name = Nome;
    NaBaseDados(Query);
    Query.SQL().Clear();
    for (const char* l : Linhas)
        Query.SQL().Add(l);
}

void reabre(Query& q, const std::string& parametro, const platform::db::Variant& valor)
{
    q.Close();
    if (!q.Prepared())
        q.Prepare();
    q.ParamByName(parametro).SetValue(valor);
    q.Open();
}

std::unique_ptr<Query> NovaConsulta()
{
    auto q = std::make_unique<Query>();
    NaBaseDados(*q);
    return q;
}

} // namespace zepta
