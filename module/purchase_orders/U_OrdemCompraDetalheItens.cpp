// The order detail's items: the items grid and its update statements, the order totals computed
// from the items, the seller's Funrural rate and its display, and the assessor's commission on
// the order and on each item.
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include "module/common/U_Consulta.h"
#include "module/purchase_orders/SituacaoOrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraServico.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Driver.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// Clearing first means a second call replaces the statement instead of appending to the old one.
// Each array element becomes one line of the list.
void texto(db::StringList& sql, std::initializer_list<const char*> linhas)
{
    sql.Clear();
    for (const char* l : linhas)
        sql.Add(l);
}

// The items' totals, grouped by the rates that apply to them: the state's ICMS rate for cattle,
// the property's Funrural rate and the tax table's ICMS discount. A group without a state rate or
// tax-table row pays no ICMS; a property without a rate gives no Funrural (left out of the sum).
// An order without items gives zeros.
constexpr std::initializer_list<const char*> kTotais = {
    "select /*PRG# 3362*/ nvl(sum(t.valor_total), 0) valor_total, nvl(sum(t.valor_pauta), 0) valor_pauta,",
    "       nvl(sum(t.cabecas), 0) cabecas, nvl(sum(t.valor_icms), 0) valor_icms,",
    "       decode(count(1), 0, 0, sum(t.valor_funrural)) valor_funrural",
    "  from (select sum(i.peso_medio * i.valor_arroba * i.quantidade) valor_total,",
    "               sum(i.quantidade * nvl(pa.valor, nvl(i.valor_pauta, 0))) valor_pauta,",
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

// The quoted parameters carry the grid's field names, accents and spaces included, so renaming a
// dataset field means renaming it here and in kItemModify too. The race is stored by id_raca;
// CODIGO_RACA, which the user fills in, is not written.
constexpr std::initializer_list<const char*> kItemInsert = {
    "insert into zepta_pec.item_ordem_compra_gado (id_especie_gado, quantidade, peso_medio, valor_arroba,",
    "  id_item_ordem_compra_gado, id_ordem_compra_gado, observacao, forma_pagamento, valor_pauta, id_raca,",
    "  situacao, aliquota_comissao, justificativa, usuario_criacao, data_criacao)",
    "values (:\"Código\", :\"Quantidade\", :\"Média de Peso\", :\"Valor Arroba\", :id_item_ordem_compra_gado,",
    "  :id_ordem_compra_gado, :observacao, :forma_pagamento, :\"Valor Pauta\", :id_raca, :situacao,",
    "  :aliquota_comissao, :justificativa, :usuario_criacao, :data_criacao)",
};
// The order's id, the creating user and the creation date are left out of the set list, so a
// change cannot move an item to another order or alter who created it. The row is found by the key
// under its old_ name.
constexpr std::initializer_list<const char*> kItemModify = {
    "update zepta_pec.item_ordem_compra_gado set id_especie_gado = :\"Código\", quantidade = :\"Quantidade\",",
    "  peso_medio = :\"Média de Peso\", valor_arroba = :\"Valor Arroba\", observacao = :observacao,",
    "  forma_pagamento = :forma_pagamento, valor_pauta = :\"Valor Pauta\", id_raca = :id_raca, situacao = :situacao,",
    "  aliquota_comissao = :aliquota_comissao, justificativa = :justificativa",
    " where id_item_ordem_compra_gado = :old_id_item_ordem_compra_gado",
};
constexpr std::initializer_list<const char*> kItemDelete = {
    "delete from zepta_pec.item_ordem_compra_gado where id_item_ordem_compra_gado = :old_id_item_ordem_compra_gado",
};

struct ColunaItem {
    const char* campo;
    const char* titulo;
    int largura; // pixels, so the captions show whole
};
// The position in this array is the grid's column index, and kColunaComissao depends on it. Insert
// or move an entry before the commission and that constant must change as well.
constexpr ColunaItem kColunasItens[] = {
    {"Código", "Código", 60},
    {"Espécie do Gado", "Espécie do Gado", 200},
    {"Quantidade", "Quantidade", 90},
    {"Média de Peso", "Média de Peso", 110},
    {"Valor Pauta", "Valor Pauta", 100},
    {"Valor Arroba", "Valor Unitário", 110},
    {"DESCRICAO_SITUACAO", "Situação Preço", 180},
    {"ALIQUOTA_COMISSAO", "Comissão (%)", 110},
};
// Counted from zero: Código is 0, DESCRICAO_SITUACAO is 6 and ALIQUOTA_COMISSAO is 7.
// AtualizaComissaoItens shows or hides the column through this index.
constexpr int kColunaComissao = 7;

} // namespace

// Meant to run once per form, before the items are opened: the columns are added to whatever the
// grid already has, and the display formats take effect only through the AfterOpen set here.
void TF_OrdemCompraDetalhe::ligaItens()
{
    texto(Upd_Item_Ordem_Compra.InsertSQL(), kItemInsert);
    texto(Upd_Item_Ordem_Compra.ModifySQL(), kItemModify);
    texto(Upd_Item_Ordem_Compra.DeleteSQL(), kItemDelete);
    // The formats are set again at each opening, when the fields are there to be found. Weight and
    // unit price show four decimals, the tariff value and the commission two.
    Q_Item_Ordem_Compra_Gado.AfterOpen = [](db::DataSet& d) {
        for (const char* campo : {"Média de Peso", "Valor Arroba"})
            d.FieldByName(campo).SetDisplayFormat("##,###,##0.0000");
        for (const char* campo : {"Valor Pauta", "ALIQUOTA_COMISSAO"})
            d.FieldByName(campo).SetDisplayFormat("##,###,##0.00");
    };
    for (const ColunaItem& c : kColunasItens)
        DBGrid13->AddColumn(c.campo, c.titulo).Width = c.largura;
    // The text is prepared once and CalculaTotais only binds the order and reopens. For example,
    // 10 head of 15 at 200 give a valor_total of 30000. With a tariff value of 2500 a head,
    // valor_pauta is 25000; an ICMS rate of 12 with desconto_icms 50 gives 25000 * 12 / 100 * 0.5
    // = 1500, while a desconto_icms of 0 means factor 1 and gives 3000. The tariff table's value
    // goes before the one kept on the item.
    PreparaConsulta(Q_Totais, "Q_Totais", kTotais);
}

// ---- commission ----

TF_OrdemCompraDetalhe::TComissaoEspecie TF_OrdemCompraDetalhe::ComissaoEspecie(const std::string& codigoAssessor)
{
    TComissaoEspecie r;
    // An empty or all-blank code returns the result as constructed, before strToFloat has to read
    // it as a number.
    if (codigoAssessor.find_first_not_of(' ') == std::string::npos)
        return r;
    db::Query q;
    // utiliza is 1 only when both conditions hold, method 'P' and value type 'E'. Any other pair
    // gives 0, and callers then look up no rate by species.
    PreparaConsulta(q, "",
                    {
                        "select /*PRG# 3362*/ case when t.metodo_calculo = 'P' and t.tipo_valor_percentual = 'E' then "
                        "1 else 0 end utiliza,",
                        "       nvl(t.alterar_aliquota_negociacao, 0) alterar_aliquota_negociacao, t.id_tipo_comissao",
                        "  from zepta_pec.tipo_comissao t, zepta_pec.assessor_pecuario a, zepta_ven.entidade e",
                        " where t.id_tipo_comissao = a.id_tipo_comissao",
                        "   and a.id_entidade = e.id_entidade",
                        "   and e.codigo_entidade = :codigo_entidade",
                    });
    q.ParamByName("CODIGO_ENTIDADE").SetAsFloat(platform::sys::strToFloat(codigoAssessor));
    q.Open();
    if (q.IsEmpty())
        return r;
    r.utiliza = int(q.FieldByName("UTILIZA").AsInteger());
    r.permite_alterar_aliquota = int(q.FieldByName("ALTERAR_ALIQUOTA_NEGOCIACAO").AsInteger());
    r.idEspecieComissao = int(q.FieldByName("ID_TIPO_COMISSAO").AsInteger());
    return r;
}

// The exception is part of the contract: AtualizaComissaoItens relies on it to stop before any
// item is edited, and the item's BeforePost to stop the row from being saved. A stored rate of 0
// is a valid answer and does not raise.
double TF_OrdemCompraDetalhe::aliquotaComissaoEspecie(int idTipoComissao, int idEspecieGado)
{
    db::Query q;
    PreparaConsulta(q, "",
                    {
                        "select /*PRG# 3362*/ t.aliquota_comissao from zepta_pec.tipo_comissao_especie t",
                        " where t.id_tipo_comissao = :id_tipo_comissao and t.id_especie_gado = :id_especie_gado",
                    });
    q.ParamByName("ID_TIPO_COMISSAO").SetAsInteger(idTipoComissao);
    q.ParamByName("ID_ESPECIE_GADO").SetAsInteger(idEspecieGado);
    q.Open();
    if (q.IsEmpty())
        throw std::runtime_error("Atenção Alíquota de Comissão não cadastrada para a Espécie! Verifique as Espécies "
                                 "informadas nos itens no Tipo de Comissão [" +
                                 std::to_string(idTipoComissao) + "]");
    return q.FieldByName("ALIQUOTA_COMISSAO").AsFloat();
}

// True lets the item action go on, either because the parameter turns the check off or because no
// closed lot exists. False comes only after the user has seen the warning, so callers just return.
bool TF_OrdemCompraDetalhe::validarLoteEncerradoComNegociacaoOC()
{
    if (!parametro(Q_Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC", 1))
        return true;
    db::Query q;
    // An aggregate without group by returns one row even when no lot matches, with a null in it,
    // which is why the result is compared with 1 and not tested for emptiness. A lot counts as
    // closed only with both the closing date and the closing user filled in.
    PreparaConsulta(q, "",
                    {
                        "select /*PRG# 3362*/ max(1) encerrado from zepta_pec.lote_abate l",
                        " where l.id_ordem_compra_gado = :id_ordem_compra",
                        "   and l.data_encerramento is not null and l.usuario_encerramento is not null",
                    });
    q.ParamByName("ID_ORDEM_COMPRA").SetAsFloat(IdOrdem());
    q.Open();
    if (q.FieldByName("ENCERRADO").AsInteger() != 1)
        return true;
    ui::MessageBox("Atenção!! O Lote já foi encerrado.", "Atenção", ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

void TF_OrdemCompraDetalhe::DigitaValorComissao()
{
    lb_Comissao->SetVisible(digita_comissao);
    DBE_Comissao->SetVisible(digita_comissao);
}

// Does nothing while the field is hidden, so DigitaValorComissao has to make it visible first for
// this call to have an effect.
void TF_OrdemCompraDetalhe::HabilitaValorComissao(bool habilita)
{
    if (!DBE_Comissao->Visible())
        return;
    DBE_Comissao->SetEnabled(habilita);
    DBE_Comissao->SetColor(habilita ? ui::clWindow : ui::clMenu);
}

// The item commission rates follow a change of assessor where the items may still be negotiated.
// Every rate is looked up before any item changes, and all are stored together: a species
// without a rate leaves every item as it was.
void TF_OrdemCompraDetalhe::AtualizaComissaoItens()
{
    db::Query& m = *MainTable;
    const std::string assessor = m.FieldByName("Código Assessor").AsString();
    const TComissaoEspecie c = ComissaoEspecie(assessor);
    // Done before the early returns below, so the column follows the current assessor even when no
    // rate is recalculated.
    DBGrid13->Columns(kColunaComissao).SetVisible(c.utiliza == 1);
    // A pending modification opens the way by itself. Without one, both the add-item rule and the
    // parameter must allow the change.
    const bool modificacao =
        ModificacaoPendente(m.FieldByName("Situação").AsString(), m.FieldByName("ID_MODIFICA_OC").AsFloat());
    if (!modificacao && (!habilitaBotaoInclui() || !parametro(Q_Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC", 0)))
        return;
    db::Query& itens = Q_Item_Ordem_Compra_Gado;
    // vAssessorAnterior remembers the assessor whose rates the items already carry. With the same
    // assessor there is nothing to redo, and the rates set on the items are kept.
    if (m.FieldByName("Código Assessor").AsInteger() == vAssessorAnterior || !itens.Active() || itens.IsEmpty())
        return;
    // One rate per row in dataset order, for instance {1.5, 2.0, 1.5} for three items. The second
    // pass reads them back by position, so both loops must walk the same rows in the same order.
    // An assessor without species rates puts 0 on every item.
    std::vector<double> aliquotas;
    for (itens.First(); !itens.Eof(); itens.Next())
        aliquotas.push_back(
            c.utiliza == 1 ? aliquotaComissaoEspecie(c.idEspecieComissao, int(itens.FieldByName("Código").AsInteger()))
                           : 0.0);
    // Moved forward only after all lookups succeeded. If a species has no rate, the earlier
    // assessor stays remembered and the next call tries again.
    vAssessorAnterior = int(m.FieldByName("Código Assessor").AsInteger());
    db::DatabaseComponent& base = *itens.GetDatabase();
    db::OwnTransaction transacao(base);
    std::size_t i = 0;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        // Each Post also runs the item's BeforePost with its full set of checks, so a row that no
        // longer meets them stops the loop here, before anything is applied or committed.
        itens.Edit();
        itens.FieldByName("ALIQUOTA_COMISSAO").SetAsFloat(aliquotas[i++]);
        itens.Post();
    }
    itens.ApplyUpdates();
    // The cached changes are dropped only once the commit has gone through; until then they stay
    // pending in the dataset. The callback must be registered before commit is called.
    base.AfterCommit([&itens] { itens.CommitUpdates(); });
    transacao.commit();
}

// ---- totals ----

void TF_OrdemCompraDetalhe::CalculaTotais()
{
    // The sums are read from the database, so item changes must already be stored when this is
    // called. Closing first makes the reopening run with the newly bound order.
    Q_Totais.Close();
    Q_Totais.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(IdOrdem());
    Q_Totais.Open();
    db::Query& m = *MainTable;
    // The totals go into the order's row in edit mode and are not posted here; they are stored
    // when the order is saved.
    if (!m.InEditMode())
        m.Edit();
    // The sums may mix groups with different rates, so no single rate describes them. The rate
    // fields are zeroed and only the amounts are kept.
    m.FieldByName("ALIQUOTA_FUNRURAL").SetAsFloat(0);
    // Copied as a value and not as a number, so a null stays null: that is the case of items on a
    // property without a Funrural rate. An order without items gives 0.
    m.FieldByName("VALOR_FUNRURAL").SetValue(Q_Totais.FieldByName("VALOR_FUNRURAL").Value());
    m.FieldByName("ALIQUOTA_ICMS").SetAsFloat(0);
    m.FieldByName("REDUCAO_ICMS").SetAsFloat(0);
    m.FieldByName("VALOR_ICMS").SetValue(Q_Totais.FieldByName("VALOR_ICMS").Value());
    m.FieldByName("Valor Total").SetValue(Q_Totais.FieldByName("VALOR_TOTAL").Value());
    m.FieldByName("CABECA").SetValue(Q_Totais.FieldByName("CABECAS").Value());
    m.FieldByName("TOTAL_PAUTA").SetValue(Q_Totais.FieldByName("VALOR_PAUTA").Value());
    // The instalments follow the new value.
    AtualizaParcelasFormaPagamento();
}

// ---- Funrural ----

void TF_OrdemCompraDetalhe::ExibeFunrural()
{
    const std::initializer_list<ui::TControl*> controles = {Label27, Label31, lblFunrural};
    const bool inss = parametro(Q_Parametros, "IMPRIME_INSS", 1);
    // Set in both directions, so controls hidden for an earlier order come back for one that shows
    // the rate.
    for (ui::TControl* c : controles)
        c->SetVisible(inss);
    if (!inss)
        return;
    // Any nonzero flag on the order hides all three controls and ends here, without consulting the
    // rancher's record.
    if (MainTable->FieldByName("Funrural").AsInteger() != 0) {
        lblFunrural->SetCaption("0");
        Label27->SetCaption("");
        for (ui::TControl* c : controles)
            c->SetVisible(false);
        return;
    }
    // The natural person's rate is the starting caption. It remains when atualizaAliquotaFunrural
    // finds no rancher or no rate to apply.
    lblFunrural->SetCaption(platform::sys::floatToStr(Q_Parametros.FieldByName("FUNRURAL_PESSOA_FISICA").AsFloat()));
    Label27->SetCaption(Q_Parametros.FieldByName("DESCRICAO_FUNRURAL").AsString());
    atualizaAliquotaFunrural();
}

void TF_OrdemCompraDetalhe::atualizaAliquotaFunrural()
{
    // The label's visibility serves as the switch: once ExibeFunrural has hidden it, no rate is
    // looked up.
    if (!Label27->Visible())
        return;
    db::Query p;
    PreparaConsulta(p, "",
                    {
                        "select /*PRG# 3362*/ p.destaca_funrural, p.tipo_pessoa, nvl(p.incidencia_funrural, 'R') "
                        "incidencia_funrural,",
                        "       nvl(p.aliquota_funrural, 0) aliquota_funrural",
                        "  from zepta_pec.pecuarista p, zepta_ven.entidade e",
                        " where p.id_entidade = e.id_entidade",
                        "   and e.codigo_entidade = :codigo_entidade",
                    });
    p.ParamByName("CODIGO_ENTIDADE").SetValue(MainTable->FieldByName("Código Pecuarista").Value());
    p.Open();
    if (p.IsEmpty())
        return;
    // Keeps the number held by the form and the text on screen equal, so a rate should be changed
    // through here.
    const auto aplica = [this](double aliquota) {
        v_aliquota_funrural = aliquota;
        lblFunrural->SetCaption(platform::sys::floatToStr(aliquota));
    };
    // Incidence 'R', also assumed when the column is null, takes the company parameter for the
    // person type; 'F' takes the rancher's own rate, so 'F' with 1.2 shows 1.2. With any other
    // incidence, or without the highlight flag, the earlier rate stays.
    if (p.FieldByName("DESTACA_FUNRURAL").AsInteger() == 1) {
        const std::string incidencia = p.FieldByName("INCIDENCIA_FUNRURAL").AsString();
        if (incidencia == "R")
            aplica(Q_Parametros
                       .FieldByName(p.FieldByName("TIPO_PESSOA").AsString() == "F" ? "FUNRURAL_PESSOA_FISICA"
                                                                                   : "FUNRURAL_PESSOA_JURIDICA")
                       .AsFloat());
        else if (incidencia == "F")
            aplica(p.FieldByName("ALIQUOTA_FUNRURAL").AsFloat());
    }
    // Tested last so that the order's own flag overrides whatever rate the rancher's record has
    // just set.
    if (MainTable->FieldByName("Funrural").AsInteger() == 1) {
        lblFunrural->SetCaption("");
        v_aliquota_funrural = 0;
    }
}

} // namespace zepta::purchase_orders
