#pragma once
// The order's totals step, the one home of the order's total: the text that states the total in
// SQL (which every statement showing or storing it includes), the statement the order's totals
// are read by (parameter :id_ordem_compra_gado; one row: valor_total, valor_pauta, cabecas,
// valor_icms, valor_funrural), the step that stores them with the order's instalments, and the one
// rule of an instalment's value. The item's save, the order detail's totals, its percentage step
// and the demo database's orders all go through them.
#include "platform/db/engine/Value.h"

#include <initializer_list>

namespace platform::db {
class Connection;
} // namespace platform::db

namespace zepta::purchase_orders {

// The order's total over its items aliased I (the statement says which order's): average weight
// times price per arroba times heads, summed and rounded to the cent; 0 without items.
inline constexpr const char* kValorTotalOrdemCompra =
    "NVL(ROUND(SUM(I.PESO_MEDIO * I.VALOR_ARROBA * I.QUANTIDADE), 2), 0)";

// The order's total as above, and the items' other totals, grouped by the rates that apply to them: the state's ICMS
// rate for cattle, the property's Funrural rate and the tax table's ICMS discount. A group without a state rate or
// tax-table row pays no ICMS; a property without a rate gives no Funrural (left out of the sum).
// An order without items gives zeros.
inline constexpr std::initializer_list<const char*> kTotaisOrdemCompra = {
    "select /*PRG# 3362*/ (select",
    kValorTotalOrdemCompra,
    "          from zepta_pec.item_ordem_compra_gado i where i.id_ordem_compra_gado = :id_ordem_compra_gado)",
    "         valor_total,",
    "       nvl(sum(t.valor_pauta), 0) valor_pauta, nvl(sum(t.cabecas), 0) cabecas, nvl(sum(t.valor_icms), 0) "
    "valor_icms,",
    "       decode(count(1), 0, 0, sum(t.valor_funrural)) valor_funrural",
    "  from (select sum(i.quantidade * nvl(pa.valor, nvl(i.valor_pauta, 0))) valor_pauta,",
    "               sum(i.quantidade) cabecas,",
    "               case when es.aliquota_icms_gado is null or pa.desconto_icms is null then 0",
    "                    else round(sum(i.quantidade * nvl(pa.valor, nvl(i.valor_pauta, 0))) * es.aliquota_icms_gado / "
    "100",
    "                               * decode(pa.desconto_icms, 0, 1, pa.desconto_icms / 100), 2) end valor_icms,",
    "               round(sum(i.quantidade * nvl(pa.valor, nvl(i.valor_pauta, 0))) * pr.aliquota_funrural / 100, 2)",
    "                 valor_funrural",
    "          from zepta_pec.item_ordem_compra_gado i",
    "          join zepta_pec.ordem_compra_gado o on o.id_ordem_compra_gado = i.id_ordem_compra_gado",
    "          left join zepta_pec.propriedade_rural pr on pr.id_propriedade_rural = o.id_propriedade_rural",
    "          left join zepta_fin.cep ce on ce.cep = pr.cep",
    "          left join zepta_fin.cidade ci on ci.id_cidade = ce.id_cidade",
    "          left join zepta_mat.estado es on es.uf = ci.uf",
    "          left join zepta_pec.pauta_compra_gado pa on pa.id_especie_gado = i.id_especie_gado and pa.uf = es.uf",
    "         where i.id_ordem_compra_gado = :id_ordem_compra_gado",
    "         group by es.aliquota_icms_gado, pr.aliquota_funrural, pa.desconto_icms) t",
};

// The order's totals as the totals statement gives them.
struct TotaisOrdemCompra {
    platform::db::Value ValorTotal; // VALOR_TOTAL, "Valor Total" on the order row
    platform::db::Value ValorPauta; // TOTAL_PAUTA
    platform::db::Value Cabecas; // CABECA
    platform::db::Value ValorIcms; // VALOR_ICMS
    platform::db::Value ValorFunrural; // VALOR_FUNRURAL (null: the property has no rate)
};

// The order's totals step, in the caller's transaction: the totals of the order's stored items
// stored in its row (the Funrural and ICMS rates and the ICMS reduction 0, as the amounts carry
// them), and each of its instalments stored again from the new total (GravaParcelaOrdemCompra,
// the cash of company `empresa`). Returns what it stored. Runs where an order's items are stored,
// so the stored total and instalments never lag behind them.
TotaisOrdemCompra GravaTotaisOrdemCompra(platform::db::Connection& c, const platform::db::Value& ordem,
                                         const platform::db::Value& empresa);

// An instalment's value: the order's total times the instalment's percentage, to the cent.
double ValorParcela(double percentual, double valorTotal);

// One instalment of an order, stored again from its row as stored: its value (ValorParcela of its
// stored percentage and the order's total) and the cash its due date has now in the company's
// daily purchase authority. An instalment of another order is left as it is.
struct ParcelaOrdemCompra {
    platform::db::Value Id; // ID_FORMA_PAGAMEN_ORDEM_COMPRA
    platform::db::Value Ordem; // ID_ORDEM_COMPRA_GADO
    platform::db::Value Empresa; // CODIGO_EMPRESA
    double ValorTotal = 0; // the order's total
};
void GravaParcelaOrdemCompra(platform::db::Connection& c, const ParcelaOrdemCompra& parcela);
// Every stored instalment of an order, first to last, stored again as above from the order's total.
void GravaParcelasOrdemCompra(platform::db::Connection& c, const platform::db::Value& ordem,
                              const platform::db::Value& empresa, double valorTotal);

} // namespace zepta::purchase_orders
