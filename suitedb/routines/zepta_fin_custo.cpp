// Routines of the cost distribution of payable titles:
// - ZEPTA_MAT.SITUACAO_FORNECEDOR: the supplier's situation letter, "B" for a blocked one (NULL for
//   an unknown supplier);
// - ZEPTA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA: the purchase order of an invoice;
// - ZEPTA_FIN.PROCURA_CONTA_EMPENHO: the ledger account of a commitment for a company and cost
//   object (the EMPENHO_CONTA row of that object, else of object 0); NULL without one;
// - ZEPTA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS: the number of accounts under an account (0 = leaf);
// - ZEPTA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR: replaces a title's cost rows by the
//   invoice's distribution in the share of the title's value in the invoice's total;
// - ZEPTA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR: replaces a title's cost rows by
//   the table's shares of the title's value.
// The shares are rounded to cents; the last row takes what rounding left, so the rows add up to
// the title's value. Neither procedure commits: the caller's transaction holds the rows.
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"
#include "platform/sys/Rounding.h"

#include <string>
#include <vector>

namespace suitedb {

using platform::db::Catalog;
using platform::db::Connection;
using platform::db::RoutineCall;
using platform::db::Value;
namespace sys = platform::sys;

namespace {

struct Parte {
    Value empenho, objeto;
    double peso = 0;
};

double valorDoTitulo(Connection& c, const Value& titulo)
{
    auto st = c.prepare("SELECT NVL(VALOR, 0) FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t");
    st.bind("t", titulo);
    return st.step() ? st.value(0).asNumber() : 0.0;
}

// Writes the title's rows: each part's weight over the total weight of the title's value.
void escreveCustos(Connection& c, const Value& titulo, const std::vector<Parte>& partes, double pesoTotal)
{
    c.execute("DELETE FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t", {{"t", titulo}});
    if (partes.empty() || pesoTotal == 0)
        return;
    const double valor = valorDoTitulo(c, titulo);
    double restante = valor;
    for (std::size_t i = 0; i < partes.size(); ++i) {
        const double parte = i + 1 == partes.size() ? sys::roundToCents(restante)
                                                    : sys::roundToCents(valor * partes[i].peso / pesoTotal);
        restante -= parte;
        auto seq = c.prepare("SELECT ZEPTA_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL FROM DUAL");
        seq.step();
        c.execute("INSERT INTO ZEPTA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
                  " CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES (:id, :t, :e, :o, :v)",
                  {{"id", seq.value(0)},
                   {"t", titulo},
                   {"e", partes[i].empenho},
                   {"o", partes[i].objeto},
                   {"v", Value(parte)}});
    }
}

std::vector<Parte> partes(Connection& c, const char* sql, const Value& chave, double& total)
{
    std::vector<Parte> r;
    auto st = c.prepare(sql);
    st.bind("k", chave);
    total = 0;
    while (st.step()) {
        r.push_back({st.value(0), st.value(1), st.value(2).isNull() ? 0.0 : st.value(2).asNumber()});
        total += r.back().peso;
    }
    return r;
}

} // namespace

void registerCustoTituloPagarRoutines()
{
    Catalog& catalog = Catalog::global();
    catalog.addFunction("ZEPTA_MAT.SITUACAO_FORNECEDOR", {"P_CODIGO_FORNECEDOR"}, [](RoutineCall& call) {
        auto st = call.connection.prepare("SELECT DECODE(NVL(BLOQUEADO, 0), 1, 'B', SITUACAO)"
                                          " FROM ZEPTA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :f");
        st.bind("f", call.arg(0));
        return st.step() ? st.value(0) : Value::null();
    });
    catalog.addFunction("ZEPTA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA", {"P_SEQUENCIAL_NOTA_ENTRADA"},
                        [](RoutineCall& call) {
                            auto st = call.connection.prepare(
                                "SELECT TO_CHAR(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_MAT.NOTA_ENTRADA"
                                " WHERE SEQUENCIAL_NOTA_ENTRADA = :n");
                            st.bind("n", call.arg(0));
                            return st.step() ? st.value(0) : Value::null();
                        });
    catalog.addFunction(
        "ZEPTA_FIN.PROCURA_CONTA_EMPENHO", {"P_CODIGO_EMPENHO", "P_CODIGO_EMPRESA", "P_CODIGO_OBJETO_CUSTO"},
        [](RoutineCall& call) {
            auto st = call.connection.prepare(
                "SELECT NVL(CODIGO_CONTA, CODIGO_EMPENHO) FROM ZEPTA_GER.EMPENHO_CONTA WHERE CODIGO_EMPENHO = :e"
                " AND CODIGO_EMPRESA = :emp AND CODIGO_OBJETO_CUSTO IN (NVL(:o, 0), 0)"
                " ORDER BY CODIGO_OBJETO_CUSTO DESC");
            st.bind("e", call.arg(0));
            st.bind("emp", call.arg(1));
            st.bind("o", call.arg(2));
            return st.step() ? st.value(0) : Value::null();
        });
    catalog.addFunction(
        "ZEPTA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", {"P_CODIGO_CONTA_CONTABIL"}, [](RoutineCall& call) {
            auto st =
                call.connection.prepare("SELECT COUNT(*) FROM ZEPTA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_PAI = :c");
            st.bind("c", call.arg(0));
            st.step();
            return st.value(0);
        });
    catalog.addProcedure(
        "ZEPTA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR",
        {"P_SEQUENCIAL_NOTA_ENTRADA", "P_SEQUENCIAL_TITULO_PAGAR", "P_DATA_VENCIMENTO"}, [](RoutineCall& call) {
            double total = 0;
            const auto p = partes(call.connection,
                                  "SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR FROM ZEPTA_MAT.NOTA_ENTRADA_CUSTO"
                                  " WHERE SEQUENCIAL_NOTA_ENTRADA = :k ORDER BY CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO",
                                  call.arg(0), total);
            escreveCustos(call.connection, call.arg(1), p, total);
            return Value::null();
        });
    catalog.addProcedure("ZEPTA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR",
                         {"P_ID_TABELA_RATEIO", "P_SEQUENCIAL_TITULO_PAGAR"}, [](RoutineCall& call) {
                             double total = 0;
                             const auto p = partes(call.connection,
                                                   "SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL"
                                                   " FROM ZEPTA_GER.TABELA_RATEIO_ITEM WHERE ID_TABELA_RATEIO = :k"
                                                   " ORDER BY CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO",
                                                   call.arg(0), total);
                             escreveCustos(call.connection, call.arg(1), p, total);
                             return Value::null();
                         });
}

} // namespace suitedb
