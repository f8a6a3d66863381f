/*
 * Copies new values into a supplier row and records each change in the audit log.
 * GravaNoFornecedor builds a SELECT and an UPDATE from the same field list, then reads, binds,
 * executes and logs. The read must precede the update, or the log would show the new value on both
 * sides.
 */
#include "module/payables/banks/ContaFornecedor.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesSQL.h"
#include "platform/db/dataset/Query.h"

namespace zepta::payables {

namespace db = platform::db;

namespace {

std::string textoDoValor(const db::Value& v) { return v.isNull() ? std::string() : v.asText(); }

std::string comMarca(const char* verbo, const std::string& marca)
{
    return marca.empty() ? std::string(verbo) + " " : std::string(verbo) + " " + marca + " ";
}

} // namespace

bool GravaNoFornecedor(const char* chave, const db::Value& valor, const std::vector<CampoFornecedor>& campos,
                       const std::string& marca)
{
    // The supplier code is selected for the log even when the search goes by another column.
    // `campos` needs at least one entry, otherwise SET would be empty.
    std::string colunas = "CODIGO_FORNECEDOR", sets;
    for (const CampoFornecedor& c : campos) {
        colunas += std::string(", ") + c.Coluna;
        sets += std::string(sets.empty() ? "" : ", ") + c.Coluna + " = :" + c.Coluna;
        if (c.ColunaDigito != nullptr) {
            colunas += std::string(", ") + c.ColunaDigito;
            sets += std::string(", ") + c.ColunaDigito + " = :" + c.ColunaDigito;
        }
    }
    const std::string onde = std::string(" FROM ZEPTA_MAT.FORNECEDOR WHERE ") + chave + " = :CHAVE";
    Consulta antes(comMarca("SELECT", marca) + colunas + onde);
    db::Query& a = antes.valor("CHAVE", valor).abre();
    if (a.IsEmpty())
        return false;
    db::Query u;
    PreparaConsulta(u,
                    comMarca("UPDATE", marca) + "ZEPTA_MAT.FORNECEDOR SET " + sets + " WHERE " + chave + " = :CHAVE");
    std::string log = "Fornecedor: " + a.FieldByName("CODIGO_FORNECEDOR").AsString();
    for (const CampoFornecedor& c : campos) {
        u.ParamByName(c.Coluna).SetValue(c.Valor);
        // Number and digit are logged as one text: 1234 with digit 5 gives "1234-5", and a null
        // digit "1234-".
        std::string anterior = a.FieldByName(c.Coluna).AsString(), novo = textoDoValor(c.Valor);
        if (c.ColunaDigito != nullptr) {
            u.ParamByName(c.ColunaDigito).SetValue(c.Digito);
            anterior += "-" + a.FieldByName(c.ColunaDigito).AsString();
            novo += "-" + textoDoValor(c.Digito);
        }
        log += std::string("; ") + c.Rotulo + ": " + anterior + " -> " + novo;
    }
    u.ParamByName("CHAVE").SetValue(valor);
    u.ExecSQL();
    // Logged after ExecSQL, so an update that raises leaves no audit line.
    RegistraLogAuditoria(log, "update", kFormularioFornecedor);
    return true;
}

} // namespace zepta::payables
