#include "module/purchase_orders/order/TotaisOrdemCompra.h"

#include "platform/db/engine/Connection.h"
#include "platform/sys/Rounding.h"

#include <string>
#include <vector>

namespace zepta::purchase_orders {

namespace db = platform::db;

TotaisOrdemCompra GravaTotaisOrdemCompra(db::Connection& c, const db::Value& ordem, const db::Value& empresa)
{
    std::string totais;
    for (const char* linha : kTotaisOrdemCompra)
        totais.append(linha).append("\n");
    db::Statement st = c.prepare(totais);
    st.bind("id_ordem_compra_gado", ordem);
    st.step();
    const TotaisOrdemCompra t {.ValorTotal = st.value(0),
                               .ValorPauta = st.value(1),
                               .Cabecas = st.value(2),
                               .ValorIcms = st.value(3),
                               .ValorFunrural = st.value(4)};
    c.execute("UPDATE /*PRG# 3362*/ ZEPTA_PEC.ORDEM_COMPRA_GADO SET ALIQUOTA_FUNRURAL = 0, VALOR_FUNRURAL = :FUNRURAL,"
              " ALIQUOTA_ICMS = 0, REDUCAO_ICMS = 0, VALOR_ICMS = :ICMS, VALOR_TOTAL = :TOTAL, CABECA = :CABECAS,"
              " TOTAL_PAUTA = :PAUTA WHERE ID_ORDEM_COMPRA_GADO = :ID",
              {{"FUNRURAL", t.ValorFunrural},
               {"ICMS", t.ValorIcms},
               {"TOTAL", t.ValorTotal},
               {"CABECAS", t.Cabecas},
               {"PAUTA", t.ValorPauta},
               {"ID", ordem}});
    GravaParcelasOrdemCompra(c, ordem, empresa, t.ValorTotal.asNumber());
    return t;
}

void GravaParcelasOrdemCompra(db::Connection& c, const db::Value& ordem, const db::Value& empresa, double valorTotal)
{
    std::vector<db::Value> parcelas;
    db::Statement f = c.prepare("SELECT /*PRG# 3362*/ ID_FORMA_PAGAMEN_ORDEM_COMPRA"
                                " FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :ID"
                                " ORDER BY ID_FORMA_PAGAMEN_ORDEM_COMPRA");
    f.bind("ID", ordem);
    while (f.step())
        parcelas.push_back(f.value(0));
    for (const db::Value& id : parcelas)
        GravaParcelaOrdemCompra(c, {.Id = id, .Ordem = ordem, .Empresa = empresa, .ValorTotal = valorTotal});
}

double ValorParcela(double percentual, double valorTotal)
{
    return platform::sys::roundToCents(percentual * valorTotal / 100);
}

void GravaParcelaOrdemCompra(db::Connection& c, const ParcelaOrdemCompra& parcela)
{
    const db::Binds chave {{"ID", parcela.Id}, {"ID_ORDEM_COMPRA_GADO", parcela.Ordem}};
    const db::Value percentual =
        c.queryValue("SELECT /*PRG# 3362*/ NVL(F.PORCENTAGEM, 0) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F"
                     " WHERE F.ID_FORMA_PAGAMEN_ORDEM_COMPRA = :ID AND F.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
                     chave);
    if (percentual.isNull())
        return;
    db::Binds binds = chave;
    binds.emplace("VALOR_PARCELA", db::Value(ValorParcela(percentual.asNumber(), parcela.ValorTotal)));
    binds.emplace("CODIGO_EMPRESA", parcela.Empresa);
    c.execute("UPDATE /*PRG# 3362*/ ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F SET VALOR_PARCELA = :VALOR_PARCELA,"
              " CAIXA_DISPONIVEL = NVL((SELECT MAX(A.CAIXA_DISPONIVEL) FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA A"
              " WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA AND A.DATA = F.DATA), 0)"
              " WHERE F.ID_FORMA_PAGAMEN_ORDEM_COMPRA = :ID AND F.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
              binds);
}

} // namespace zepta::purchase_orders
