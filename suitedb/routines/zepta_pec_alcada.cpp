// ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA: the balances of the daily purchase authority.
//
// A day's row (ZEPTA_PEC.ALCADA_COMPRA_DIARIA, one per company and day) keeps the forecast cash
// given by the finance planning; the package recomputes the rest from the payment forms that fall
// due that day:
// - an order counts from its closing on: situations "FE", "AP", "RE" and "AC" (a pending order is
//   not bought yet, a cancelled one never will be), unless every lot it has is cancelled for
//   billing (the lot's SITUACAO "C"; NULL reads as "A");
// - each of its payment forms counts with its stored instalment VALOR_PARCELA (the order's value
//   times the form's percentage, kept by the order detail), NULL as 0;
// - the instalment is invoiced (VALOR_FATURADO) when the order has lots and all of its
//   non-cancelled lots are released for billing, bought (VALOR_COMPRADO) otherwise;
// - CAIXA_DISPONIVEL = CAIXA_PREVISTO - VALOR_COMPRADO - VALOR_FATURADO, to the cent.
// A day without a row has no authority and is left without one. The callers commit.
#include "platform/db/engine/Catalog.h"
#include "platform/sys/Rounding.h"
#include "suitedb/routines/Rotinas.h"

namespace suitedb {

using platform::db::Catalog;
using platform::db::Connection;
using platform::db::RoutineCall;
using platform::db::Value;

void ajustaSaldoNaData(Connection& c, const Value& empresa, const Value& data)
{
    if (empresa.isNull() || data.isNull())
        refuse("Informe a empresa e a data base para ajustar o saldo da alçada de compra.");
    auto st = c.prepare(
        "SELECT NVL(F.VALOR_PARCELA, 0),"
        " (SELECT COUNT(1) FROM ZEPTA_PEC.LOTE_ABATE L WHERE L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO),"
        " (SELECT COUNT(1) FROM ZEPTA_PEC.LOTE_ABATE L WHERE L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO"
        "   AND NVL(L.SITUACAO, 'A') <> 'C'),"
        " (SELECT COUNT(1) FROM ZEPTA_PEC.LOTE_ABATE L WHERE L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO"
        "   AND NVL(L.SITUACAO, 'A') <> 'C' AND L.DATA_LIBERACAO_FAT IS NOT NULL)"
        " FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
        " WHERE O.ID_ORDEM_COMPRA_GADO = F.ID_ORDEM_COMPRA_GADO AND O.CODIGO_EMPRESA = :empresa"
        " AND TRUNC(F.DATA) = TRUNC(:data) AND O.SITUACAO IN ('FE', 'AP', 'RE', 'AC')");
    st.bind("empresa", empresa);
    st.bind("data", data);
    double comprado = 0, faturado = 0;
    while (st.step()) {
        const double parcela = st.value(0).asNumber();
        const auto lotes = st.value(1).asInteger(), ativos = st.value(2).asInteger(),
                   liberados = st.value(3).asInteger();
        if (lotes > 0 && ativos == 0)
            continue; // every lot cancelled: nothing will be bought
        (ativos > 0 && liberados == ativos ? faturado : comprado) += parcela;
    }
    using platform::sys::roundHalfAwayFromZero;
    c.execute("UPDATE ZEPTA_PEC.ALCADA_COMPRA_DIARIA SET VALOR_COMPRADO = :comprado, VALOR_FATURADO = :faturado,"
              " CAIXA_DISPONIVEL = ROUND(NVL(CAIXA_PREVISTO, 0) - :comprado - :faturado, 2)"
              " WHERE CODIGO_EMPRESA = :empresa AND TRUNC(DATA) = TRUNC(:data)",
              {{"comprado", Value(roundHalfAwayFromZero(comprado, 2))},
               {"faturado", Value(roundHalfAwayFromZero(faturado, 2))},
               {"empresa", empresa},
               {"data", data}});
}

void reprocessaSaldoPelaOc(Connection& c, const Value& empresa, const Value& ordem)
{
    if (empresa.isNull())
        refuse("Informe a empresa para reprocessar o saldo da alçada de compra.");
    if (c.queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"id", ordem}})
            .asInteger() == 0)
        refuse("Ordem de compra " + ordem.asText() + " não encontrada.");
    std::vector<Value> dias;
    auto st = c.prepare("SELECT DISTINCT TRUNC(DATA) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                        " WHERE ID_ORDEM_COMPRA_GADO = :id AND DATA IS NOT NULL");
    st.bind("id", ordem);
    while (st.step())
        dias.push_back(st.value(0));
    for (const Value& dia : dias)
        ajustaSaldoNaData(c, empresa, dia);
}

void registerAlcadaRoutines()
{
    Catalog& catalog = Catalog::global();
    catalog.addProcedure("ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC",
                         {"P_CODIGO_EMPRESA", "P_ID_ORDEM_COMPRA_GADO"}, [](RoutineCall& call) {
                             reprocessaSaldoPelaOc(call.connection, call.arg(0), call.arg(1));
                             return Value();
                         });
    catalog.addProcedure("ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA.AJUSTA_SALDO_NA_DATA", {"CODIGO_EMPRESA", "DATA_BASE"},
                         [](RoutineCall& call) {
                             ajustaSaldoNaData(call.connection, call.arg(0), call.arg(1));
                             return Value();
                         });
}

} // namespace suitedb
