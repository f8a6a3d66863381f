// The order detail's price control: the price status of a saved item against the day's quota
// and its releases or against the order's origination price table, and the check of the lot
// prices before the lots are released for billing.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheCotas.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/ui/Dialogs.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// Amounts are compared at the cents they are shown with.
double centavos(const db::Field& f) { return sys::roundHalfAwayFromZero(f.AsFloat(), 2); }

std::string valor(double v) { return sys::formatFloat("###,###0.00", v); }

// Two quotas of the same day are possible. The higher id comes first and the callers read just the
// first row, so the latest one counts. Only the parameter is truncated, so c.data has to be stored
// without a time of day.
const char* const kValorCota = "select /*PRG# 3362*/ i.preco_avista, i.preco_aprazo\n"
                               "  from zepta_pec.cota_compra_gado c, zepta_pec.item_cota_compra_gado i\n"
                               " where i.id_cota_compra_gado = c.id_cota_compra_gado\n"
                               "   and c.data = trunc(:data_emissao)\n"
                               "   and c.codigo_empresa = :codigo_empresa\n"
                               "   and i.id_especie_gado = :id_especie_gado\n"
                               "   and i.uf = :uf\n"
                               " order by c.id_cota_compra_gado desc";

// The order's releases of a species, payment kind and day, and the releases of one lot price.
const char* const kLiberacaoCota =
    "select /*PRG# 3362*/ chave, valor_arroba_liberado, forma_pagamento from (\n"
    "  select l.id_liberacao_cota chave, l.valor_arroba_liberado, l.forma_pagamento\n"
    "    from zepta_pec.liberacao_cota l\n"
    "   where l.codigo_empresa = :codigo_empresa\n"
    "     and l.id_ordem_compra_gado = :id_ordem_compra_gado\n"
    "     and l.id_especie_gado = :id_especie_gado\n"
    "     and l.forma_pagamento = :forma_pagamento\n"
    "     and l.data_vencimento = trunc(:data)\n"
    "  union all\n"
    "  select p.id_lote_abate_preco_liberado chave, p.preco_liberado valor_arroba_liberado, 'V' forma_pagamento\n"
    "    from zepta_pec.lote_abate_preco_liberado p\n"
    "   where p.id_lote_abate_preco = :id_lote_abate_preco)\n"
    " order by chave desc";

const char* const kPrecoOriginacaoItem =
    "select /*PRG# 3362*/ i.id_preco_originacao, i.id_especie_gado, i.valor_base, i.valor_margem_negociacao\n"
    "  from zepta_pec.preco_originacao_item i\n"
    " where i.id_preco_originacao = :id_preco_originacao\n"
    "   and i.id_especie_gado = :id_especie_gado";

// Used only to name the price table in the refusal message.
const char* const kDescricaoPrecoOriginacao = "select /*PRG# 3362*/ p.descricao from zepta_pec.preco_originacao p\n"
                                              " where p.id_preco_originacao = :id_preco_originacao";

// An aggregate without a group by returns exactly one row, and nvl turns the missing maximum into
// 0. An order with no payment forms thus gives 0 and 0, and the caller can read the fields without
// testing for an empty result.
const char* const kTiposPagamento = "select /*PRG# 3362*/ nvl(max(decode(f.forma_pagamento, 'VI', 1, 0)), 0) vi,\n"
                                    "       nvl(max(decode(f.forma_pagamento, 'PR', 1, 0)), 0) pr\n"
                                    "  from zepta_pec.forma_pagamento_ordem_compra f\n"
                                    " where f.id_ordem_compra_gado = :id_ordem_compra_gado";

} // namespace

// The purchase parameters and the order service are held by reference, so both must outlive this
// object.
OrdemCompraDetalheCotas::OrdemCompraDetalheCotas(ContextoAbaCotas contexto)
    : contexto_(std::move(contexto))
{
}

// Must run before any price check, since abreValorCota, abreLiberacaoCota and StatusPrecoItem set
// parameters on these queries without preparing them.
void OrdemCompraDetalheCotas::criaConsultasCotas()
{
    PreparaConsulta(Q_ValorCota, "Q_ValorCota", kValorCota);
    PreparaConsulta(Q_LiberacaoCota, "Q_LiberacaoCota", kLiberacaoCota);
    PreparaConsulta(QPrecoOriginacaoItem, "QPrecoOriginacaoItem", kPrecoOriginacaoItem);
}

// Any non-zero parameter picks "Data", zero picks "Data Abate". Quota and releases both take their
// day from here, so they are always looked up for the same date.
db::Variant OrdemCompraDetalheCotas::diaCota()
{
    const bool digitacao = contexto_.ParametroCompra.FieldByName("COTA_ABATE_DATA_DIGITACAO").AsInteger() != 0;
    return contexto_.Ordem().FieldByName(digitacao ? "Data" : "Data Abate").Value();
}

// Company and species come from the caller because the two checks take the company from different
// places, while day and state are read from the order row. After a true result the query stands on
// the latest quota, ready to be read.
bool OrdemCompraDetalheCotas::abreValorCota(const db::Variant& empresa, const db::Variant& especie)
{
    Q_ValorCota.Close();
    Q_ValorCota.ParamByName("DATA_EMISSAO").SetValue(diaCota());
    Q_ValorCota.ParamByName("CODIGO_EMPRESA").SetValue(empresa);
    Q_ValorCota.ParamByName("ID_ESPECIE_GADO").SetValue(especie);
    Q_ValorCota.ParamByName("UF").SetValue(contexto_.Ordem().FieldByName("UF").Value());
    Q_ValorCota.Open();
    Q_ValorCota.First();
    return !Q_ValorCota.IsEmpty();
}

// A null lotePreco matches no row in the second half of the union, so only the order's own
// releases are found. With a lot price both kinds are ordered together by key, and the highest key
// wins whichever table it comes from.
bool OrdemCompraDetalheCotas::abreLiberacaoCota(const db::Variant& empresa, const db::Variant& especie,
                                                const db::Variant& lotePreco, const std::string& forma)
{
    Q_LiberacaoCota.Close();
    Q_LiberacaoCota.ParamByName("CODIGO_EMPRESA").SetValue(empresa);
    Q_LiberacaoCota.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(contexto_.IdOrdem());
    Q_LiberacaoCota.ParamByName("ID_ESPECIE_GADO").SetValue(especie);
    Q_LiberacaoCota.ParamByName("ID_LOTE_ABATE_PRECO").SetValue(lotePreco);
    Q_LiberacaoCota.ParamByName("FORMA_PAGAMENTO").SetAsString(forma);
    Q_LiberacaoCota.ParamByName("DATA").SetValue(diaCota());
    Q_LiberacaoCota.Open();
    Q_LiberacaoCota.First();
    return !Q_LiberacaoCota.IsEmpty();
}

// VALIDAR_COTA_OC chooses the path: 1 compares with the quota and its releases, 2 with the
// origination price table. With another value SITUACAO keeps what it had and only its description
// is refreshed.
void OrdemCompraDetalheCotas::StatusPrecoItem(db::DataSet& item)
{
    auto& compra = contexto_.ParametroCompra;
    const int controle = compra.FieldByName("VALIDAR_COTA_OC").AsInteger();
    const double preco = centavos(item.FieldByName("Valor Arroba"));
    const std::string forma = item.FieldByName("FORMA_PAGAMENTO").AsString();
    const db::Variant especie = item.FieldByName("Código").Value();
    db::Field& situacao = item.FieldByName("SITUACAO");

    if (controle == 1) {
        const db::Variant empresa = contexto_.Ordem().FieldByName("Empresa").Value();
        const bool temCota = abreValorCota(empresa, especie);
        // Without a quota both limits are 0, so a positive price counts as above them unless a
        // release raises the limit.
        const double qv = temCota ? centavos(Q_ValorCota.FieldByName("PRECO_AVISTA")) : 0;
        const double qp = temCota ? centavos(Q_ValorCota.FieldByName("PRECO_APRAZO")) : 0;
        // The limits start at the quota, and a release replaces the one of its payment kind, even
        // with a lower price. Quota 200 and 210 with a cash release of 205 gives lv 205 and lp
        // 210.
        double lv = qv, lp = qp;
        if (abreLiberacaoCota(empresa, especie, db::Variant(), forma)) {
            const double liberado = centavos(Q_LiberacaoCota.FieldByName("VALOR_ARROBA_LIBERADO"));
            (Q_LiberacaoCota.FieldByName("FORMA_PAGAMENTO").AsString() == "VI" ? lv : lp) = liberado;
        }
        // A payment kind other than "VI" or "PR" is never above the limit here.
        const bool acimaDoLimite = (forma == "VI" && preco > lv) || (forma == "PR" && preco > lp);
        const bool porGrade = compra.FieldByName("VALIDAR_COTA_METODO").AsString() == "G";
        // Under this method the save is refused outright. The missing quota is tested first,
        // because otherwise the price would be refused against a limit of 0,00, and it is refused
        // even if a release exists.
        if (porGrade) {
            if (!temCota)
                Recusar("Não existe Cota para esta data! ");
            if (forma == "VI" && preco > lv)
                Recusar("Valor ultrapassa a Cota! O Valor à Vista permitido é " + valor(lv));
            if (forma == "PR" && preco > lp)
                Recusar("Valor ultrapassa a Cota! O Valor à Prazo permitido é " + valor(lp));
        }
        // Other methods save an item they would refuse, awaiting its release.
        const bool aguarda = !porGrade && (!temCota || acimaDoLimite);
        // The limit decides on waiting, the plain quota on the rest. With a cash quota of 200 and
        // a release of 205, a price of 207 gives "A", 203 gives "L" because it passes only thanks
        // to the release, and 198 gives "O".
        situacao.SetAsString(aguarda ? "A" : preco > (forma == "VI" ? qv : qp) ? "L" : "O");
    } else if (controle == 2) {
        const db::Variant tabela = contexto_.Ordem().FieldByName("ID_PRECO_ORIGINACAO").Value();
        QPrecoOriginacaoItem.Close();
        QPrecoOriginacaoItem.ParamByName("ID_PRECO_ORIGINACAO").SetValue(tabela);
        QPrecoOriginacaoItem.ParamByName("ID_ESPECIE_GADO").SetValue(especie);
        QPrecoOriginacaoItem.Open();
        // A species missing from the table has no base to compare with, so the save is refused.
        // The description is read just for the message and stays blank if the table itself is not
        // found.
        if (QPrecoOriginacaoItem.IsEmpty()) {
            db::Query descricao;
            PreparaConsulta(descricao, "descricao", kDescricaoPrecoOriginacao);
            descricao.ParamByName("ID_PRECO_ORIGINACAO").SetValue(tabela);
            descricao.Open();
            Recusar("Atenção! Espécie " + item.FieldByName("Código").AsString() + "-" +
                    item.FieldByName("Espécie do Gado").AsString() + " não localizada na Tabela de Preço Originação " +
                    contexto_.Ordem().FieldByName("ID_PRECO_ORIGINACAO").AsString() + " - " +
                    (descricao.IsEmpty() ? std::string() : descricao.FieldByName("DESCRICAO").AsString()));
        }
        const double base = centavos(QPrecoOriginacaoItem.FieldByName("VALOR_BASE"));
        const double margem = centavos(QPrecoOriginacaoItem.FieldByName("VALOR_MARGEM_NEGOCIACAO"));
        // The sum is rounded again because adding two doubles can fall just short: 0.70 + 0.10
        // gives 0.7999999999999999, and a price of 0.80 would then count as above the margin.
        const double teto = sys::roundHalfAwayFromZero(base + margem, 2);
        struct Faixa {
            const char* codigo;
            const char* texto;
        };
        // Both bounds belong to the lower band. With base 200 and margin 5, a price of 200 is
        // "PO", 205 is "DM" and 205.01 is "AM".
        const Faixa faixa = preco <= base ? Faixa {"PO", "Preço Ok"}
            : preco <= teto               ? Faixa {"DM", "Preço Dentro da Margem"}
                                          : Faixa {"AM", "Preço Acima da Margem"};
        situacao.SetAsString(faixa.codigo);
        item.FieldByName("DESCRICAO_SITUACAO").SetAsString(faixa.texto);
        // Leaves before the mapping below, which knows only the quota codes and would overwrite
        // these texts with "Ag. Liberação".
        return;
    }
    // Any code other than "O" and "L", an empty one included, is described as awaiting release.
    const std::string s = situacao.AsString();
    item.FieldByName("DESCRICAO_SITUACAO").SetAsString(s == "O" ? "Ok" : s == "L" ? "Liberado" : "Ag. Liberação");
}

// Walks the lot prices and stops at the first that fails, so one refusal is reported at a time.
// The refusal is returned instead of raised, which leaves the caller in charge of ending the
// transaction that holds the new statuses.
std::optional<Recusa> OrdemCompraDetalheCotas::ValidaPrecoLotesLiberacao(db::Query& precos)
{
    auto& compra = contexto_.ParametroCompra;
    const int controle = compra.FieldByName("VALIDAR_COTA_OC").AsInteger();
    const bool porCota = controle == 1 && compra.FieldByName("VALIDAR_COTA_METODO").AsString() == "F";
    // When neither parameter asks for the check, the lots pass and the items keep their statuses.
    if (compra.FieldByName("UTILIZA_LIBERACAO_PRECO").AsInteger() != 1 && !porCota)
        return std::nullopt;

    db::Query tipos;
    PreparaConsulta(tipos, "tipos", kTiposPagamento);
    tipos.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(contexto_.IdOrdem());
    tipos.Open();
    // Cash takes precedence: an order with both payment kinds is checked against the cash quota
    // and cash releases only.
    const bool vista = tipos.FieldByName("VI").AsInteger() != 0;
    // Returned directly, without the stamping that refusa does: a missing payment form says
    // nothing about the prices.
    if (!vista && tipos.FieldByName("PR").AsInteger() == 0)
        return Aviso("É necessário cadastrar a(s) forma(s) de pagamento(s) para a Ordem de Compra!");

    // Under the price table the items keep the table's statuses: the closing's automatic
    // approval reads them.
    const bool restampa = controle != 2;
    // Every refusal over a price goes through here, so the items are put back to "A" before the
    // message is handed over.
    auto refusa = [&](const std::string& mensagem) {
        if (restampa)
            contexto_.AtualizaSituacaoItens("A");
        return Aviso(mensagem);
    };

    const db::Variant empresa(contexto_.Servico.EmpresaSelecionada());
    // The caller may have left the cursor on any row, so the walk starts from the first. A query
    // that is closed or has no rows skips the loop and counts as passing.
    if (precos.Active())
        precos.First();
    for (; precos.Active() && !precos.Eof(); precos.Next()) {
        const db::Variant especie = precos.FieldByName("ID_ESPECIE_GADO").Value();
        const double original = centavos(precos.FieldByName("VALOR_UNITARIO_ORIGINAL"));
        const double unitario = centavos(precos.FieldByName("VALOR_UNITARIO"));
        const double calculado = centavos(precos.FieldByName("UNITARIO_CALCULADO"));
        // Outside quota control these stay 0, so a positive price above the calculated one then
        // needs a release.
        double qv = 0, qp = 0;
        if (controle == 1) {
            if (!abreValorCota(empresa, especie))
                return refusa("Não Existe Cota Cadastrada para esta Data!");
            qv = centavos(Q_ValorCota.FieldByName("PRECO_AVISTA"));
            qp = centavos(Q_ValorCota.FieldByName("PRECO_APRAZO"));
            // The negotiated price is held to the quota itself. This comes before the release
            // lookup, so a release does not lift this limit.
            if (original > (vista ? qv : qp))
                return refusa("O Valor Negociado Ultrapassa o valor da cota " + valor(vista ? qv : qp) + " !");
        }
        const double q = vista ? qv : qp;
        double r = 0;
        const bool liberado =
            abreLiberacaoCota(empresa, especie, precos.FieldByName("ID_LOTE_ABATE_PRECO").Value(), vista ? "VI" : "PR");
        if (liberado)
            r = centavos(Q_LiberacaoCota.FieldByName("VALOR_ARROBA_LIBERADO"));
        // A price no higher than the calculated one needs no release, whatever the quota says.
        if (unitario <= calculado)
            continue;
        // With quota 200, calculated price 198 and no release, a price of 203 stops here while 199
        // goes on.
        if (!liberado && unitario > q)
            return refusa("É Necessário Fazer a Liberação de Preço para este Lote!");
        // Without a release the quota becomes the limit. The test above has already ensured that
        // the price is within it, so the last check can refuse only when a release exists.
        if (!liberado)
            r = q;
        // A release of 205 lets a price of 203 through. One of 202 refuses it and names 202 as the
        // permitted value.
        if (unitario > r)
            return refusa(std::string(vista ? "Valor ultrapassa a Liberação de Preço! O Valor à Vista permitido é "
                                            : "Valor ultrapassa a Liberação de Preço! O Valor à Prazo permitido é ") +
                          valor(r));
    }
    // Reached only when no row was refused, so the items are stamped "L" together and not lot by
    // lot.
    if (restampa)
        contexto_.AtualizaSituacaoItens("L");
    return std::nullopt;
}

} // namespace zepta::purchase_orders
