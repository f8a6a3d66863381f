#include "module/purchase_orders/order/TotaisOrdemCompra.h"

#include "platform/db/engine/Connection.h"
#include "platform/sys/Rounding.h"

namespace zepta::purchase_orders {

namespace db = platform::db;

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
