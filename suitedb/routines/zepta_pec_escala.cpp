// ZEPTA_PEC.PKG_ESCALA_ORDEM_COMPRA: closing and reopening the slaughter forecast of a production
// line on a day. A closed forecast is a row of ZEPTA_PEC.ESCALA_ORDEM_COMPRA, which the purchase-
// order list reads through SITUACAO_PREVISAO_EMPRESA. Neither commits by itself.
#include "platform/db/engine/Catalog.h"
#include "suitedb/routines/Rotinas.h"

namespace suitedb {

using platform::db::Catalog;
using platform::db::RoutineCall;
using platform::db::Value;

void registerEscalaRoutines()
{
    Catalog& c = Catalog::global();
    c.addProcedure("ZEPTA_PEC.PKG_ESCALA_ORDEM_COMPRA.FECHAR_PREVISAO_ESCALA", {"P_ID_LINHA_PRODUCAO", "P_DATA_ABATE"},
                   [](RoutineCall& call) {
                       const Value n = call.connection.queryValue(
                           "SELECT COUNT(1) FROM ZEPTA_PEC.ESCALA_ORDEM_COMPRA WHERE ID_LINHA_PRODUCAO = :linha"
                           " AND TRUNC(DATA_ABATE) = TRUNC(:data) AND SITUACAO = 'F'",
                           {{"linha", call.arg(0)}, {"data", call.arg(1)}});
                       if (n.asInteger() > 0)
                           refuse("A previsão de abate desta linha e data já está fechada.");
                       call.connection.execute(
                           "INSERT INTO ZEPTA_PEC.ESCALA_ORDEM_COMPRA (ID_LINHA_PRODUCAO, DATA_ABATE, SITUACAO,"
                           " USUARIO, DATA_FECHAMENTO) VALUES (:linha, TRUNC(:data), 'F', USER, SYSDATE)",
                           {{"linha", call.arg(0)}, {"data", call.arg(1)}});
                       return Value();
                   });
    c.addProcedure("ZEPTA_PEC.PKG_ESCALA_ORDEM_COMPRA.REABRIR_PREVISAO_ESCALA", {"P_ID_LINHA_PRODUCAO", "P_DATA_ABATE"},
                   [](RoutineCall& call) {
                       const std::int64_t n = call.connection.execute(
                           "DELETE FROM ZEPTA_PEC.ESCALA_ORDEM_COMPRA WHERE ID_LINHA_PRODUCAO = :linha"
                           " AND TRUNC(DATA_ABATE) = TRUNC(:data)",
                           {{"linha", call.arg(0)}, {"data", call.arg(1)}});
                       if (n == 0)
                           refuse("A previsão de abate desta linha e data não está fechada.");
                       return Value();
                   });
}

} // namespace suitedb
