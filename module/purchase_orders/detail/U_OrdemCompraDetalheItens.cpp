// The order detail's items tab: the items grid and its update statements, the item buttons (add,
// change and delete an item through the items dialog) with the item row's defaults and save rule
// and the audit rows of those actions; the order totals computed from the items, the seller's
// Funrural rate and its display, and the assessor's commission on the order and on each item.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheItens.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_Recusa.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/TotaisOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraItens.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Driver.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

void texto(db::StringList& sql, std::initializer_list<const char*> linhas)
{
    sql.Clear();
    for (const char* l : linhas)
        sql.Add(l);
}

constexpr std::initializer_list<const char*> kItemInsert = {
    "insert into zepta_pec.item_ordem_compra_gado (id_especie_gado, quantidade, peso_medio, valor_arroba,",
    "  id_item_ordem_compra_gado, id_ordem_compra_gado, observacao, forma_pagamento, valor_pauta, id_raca,",
    "  situacao, aliquota_comissao, justificativa, usuario_criacao, data_criacao)",
    "values (:\"Código\", :\"Quantidade\", :\"Média de Peso\", :\"Valor Arroba\", :id_item_ordem_compra_gado,",
    "  :id_ordem_compra_gado, :observacao, :forma_pagamento, :\"Valor Pauta\", :id_raca, :situacao,",
    "  :aliquota_comissao, :justificativa, :usuario_criacao, :data_criacao)",
};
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
constexpr int kColunaComissao = 7;

const char* const kItens[] = {
    "select /*PRG# 3362*/ i.id_especie_gado \"Código\", e.descricao \"Espécie do Gado\", i.quantidade \"Quantidade\",",
    "       i.peso_medio \"Média de Peso\", i.valor_pauta \"Valor Pauta\", i.valor_arroba \"Valor Arroba\",",
    "       i.id_item_ordem_compra_gado, i.id_ordem_compra_gado, i.observacao, i.forma_pagamento, i.id_raca,",
    "       i.justificativa, i.usuario_criacao, i.data_criacao, r.codigo_raca, r.descricao descricao_raca,",
    "       nvl(i.situacao, 'O') situacao,",
    "       decode(nvl(i.situacao, 'O'), 'O', 'Ok', 'L', 'Liberado', 'A', 'Ag. Liberação', 'PO', 'Preço Ok',",
    "              'DM', 'Preço Dentro da Margem', 'AM', 'Preço Acima da Margem') descricao_situacao,",
    "       i.aliquota_comissao",
    "  from zepta_pec.item_ordem_compra_gado i",
    "  join zepta_pec.especie_gado e on e.id_especie_gado = i.id_especie_gado",
    "  left join zepta_pec.raca r on r.id_raca = i.id_raca",
    " where i.id_ordem_compra_gado = :id_ordem_compra_gado",
    " order by i.id_item_ordem_compra_gado",
};
} // namespace

using Itens = OrdemCompraDetalheItens;

Itens::OrdemCompraDetalheItens(const ContextoAbaItens& contexto)
    : contexto_(contexto)
{
}

ContextoItensDialogo Itens::ContextoDoDialogo()
{
    return {Q_Item_Ordem_Compra_Gado,
            DS_Item_Ordem_Compra_Gado,
            contexto_.Ordem,
            contexto_.ParametroCompra,
            contexto_.Parametros,
            [this](const std::string& assessor) { return ComissaoEspecie(assessor); },
            [this](int tipo, int especie) { return aliquotaComissaoEspecie(tipo, especie); },
            contexto_.IncluiSupervisionado};
}

ui::table::Table Itens::linhas()
{
    using namespace ui::table;
    using namespace controles;
    return {
        {Group(), "grpBotoesItens", "tabItens", "", "", Line()},
        {New(c_.SpeedButton6, BotaoDeLista), "SpeedButton6", "grpBotoesItens", "&Adicionar",
         "Inclui Item na Ordem de Compra", Beside(), On(*this, &Itens::SpeedButton6Click)},
        {New(c_.SpeedButton11, BotaoDeLista), "SpeedButton11", "grpBotoesItens", "A&lterar",
         "Altera Item da Ordem de Compra", Beside(), On(*this, &Itens::SpeedButton11Click)},
        {New(c_.SpeedButton13, BotaoDeLista), "SpeedButton13", "grpBotoesItens", "&Excluir",
         "Exclui Item da Ordem de Compra", Beside(), On(*this, &Itens::SpeedButton13Click)},
        {Spring(), "", "grpBotoesItens", "", "", Beside()},
        {New(c_.DBGrid13,
             [this](ui::TDBGrid& g) {
                 SomenteLeitura(g);
                 g.SetPopupMenu(&contexto_.MenuGrade);
             }),
         "DBGrid13", "tabItens", "", "", Fill(4, 80)},
        // The order's heads and total, which the item steps recompute, under the items.
        {Group(), "grpTotaisItens", "tabItens", "", "", Line()},
        {New(c_.lblCabecasItens), "lblCabecasItens", "grpTotaisItens", "Cabeças", "", Beside()},
        {New(c_.DBTextCabecasItens, Total("CABECA")), "DBTextCabecasItens", "grpTotaisItens", "", "", Beside(8)},
        {New(c_.lblTotalCompra), "lblTotalCompra", "grpTotaisItens", "Total Compra", "", Beside()},
        {New(c_.DBTextTotalCompra, Total("Valor Total")), "DBTextTotalCompra", "grpTotaisItens", "", "", Beside(14)},
        {Spring(), "", "grpTotaisItens", "", "", Beside()},
        // The grid's menu items run the buttons' handlers.
        Bind("Adiciona1", On(*this, &Itens::SpeedButton6Click)),
        Bind("Modifica1", On(*this, &Itens::SpeedButton11Click)),
        Bind("Exclui1", On(*this, &Itens::SpeedButton13Click)),
    };
}

void Itens::ReabreItens()
{
    reabre(Q_Item_Ordem_Compra_Gado, "ID_ORDEM_COMPRA_GADO", db::Variant(contexto_.IdOrdem()));
}

void Itens::ligaItens()
{
    PreparaConsulta(Q_Item_Ordem_Compra_Gado, "Q_Item_Ordem_Compra_Gado", kItens);
    Q_Item_Ordem_Compra_Gado.SetCachedUpdates(true);
    Upd_Item_Ordem_Compra.Name = "Upd_Item_Ordem_Compra";
    Q_Item_Ordem_Compra_Gado.SetUpdateObject(&Upd_Item_Ordem_Compra);
    DS_Item_Ordem_Compra_Gado.SetDataSet(&Q_Item_Ordem_Compra_Gado);
    c_.DBGrid13->SetDataSource(&DS_Item_Ordem_Compra_Gado);
    texto(Upd_Item_Ordem_Compra.InsertSQL(), kItemInsert);
    texto(Upd_Item_Ordem_Compra.ModifySQL(), kItemModify);
    texto(Upd_Item_Ordem_Compra.DeleteSQL(), kItemDelete);
    Q_Item_Ordem_Compra_Gado.AfterOpen = [](db::DataSet& d) {
        for (const char* campo : {"Média de Peso", "Valor Arroba"})
            d.FieldByName(campo).SetDisplayFormat("##,###,##0.0000");
        for (const char* campo : {"Valor Pauta", "ALIQUOTA_COMISSAO"})
            d.FieldByName(campo).SetDisplayFormat("##,###,##0.00");
    };
    for (const ColunaItem& c : kColunasItens)
        c_.DBGrid13->AddColumn(c.campo, c.titulo).Width = c.largura;
}

// ---- commission ----

Itens::TComissaoEspecie Itens::ComissaoEspecie(const std::string& codigoAssessor)
{
    TComissaoEspecie r;
    if (codigoAssessor.find_first_not_of(' ') == std::string::npos)
        return r;
    db::Query q;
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

double Itens::aliquotaComissaoEspecie(int idTipoComissao, int idEspecieGado)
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

bool Itens::validarLoteEncerradoComNegociacaoOC()
{
    if (!parametro(contexto_.Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC", 1))
        return true;
    db::Query q;
    PreparaConsulta(q, "",
                    {
                        "select /*PRG# 3362*/ max(1) encerrado from zepta_pec.lote_abate l",
                        " where l.id_ordem_compra_gado = :id_ordem_compra",
                        "   and l.data_encerramento is not null and l.usuario_encerramento is not null",
                    });
    q.ParamByName("ID_ORDEM_COMPRA").SetAsFloat(contexto_.IdOrdem());
    q.Open();
    if (q.FieldByName("ENCERRADO").AsInteger() != 1)
        return true;
    ui::MessageBox("Atenção!! O Lote já foi encerrado.", "Atenção", ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

void Itens::DigitaValorComissao()
{
    contexto_.lb_Comissao.SetVisible(digitaComissao_);
    contexto_.DBE_Comissao.SetVisible(digitaComissao_);
}

void Itens::HabilitaValorComissao(bool habilita)
{
    if (!contexto_.DBE_Comissao.Visible())
        return;
    contexto_.DBE_Comissao.SetEnabled(habilita);
    contexto_.DBE_Comissao.SetColor(habilita ? ui::clWindow : ui::clMenu);
}

// The item commission rates follow a change of assessor where the items may still be negotiated.
// Every rate is looked up before any item changes, and all are stored together: a species
// without a rate leaves every item as it was.
void Itens::AtualizaComissaoItens()
{
    db::Query& m = contexto_.Ordem();
    const std::string assessor = m.FieldByName("Código Assessor").AsString();
    const TComissaoEspecie c = ComissaoEspecie(assessor);
    c_.DBGrid13->Columns(kColunaComissao).SetVisible(c.utiliza == 1);
    const bool modificacao =
        ModificacaoPendente(m.FieldByName("Situação").AsString(), m.FieldByName("ID_MODIFICA_OC").AsFloat());
    if (!modificacao &&
        (!contexto_.IncluiSupervisionado() || !parametro(contexto_.Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC", 0)))
        return;
    db::Query& itens = Q_Item_Ordem_Compra_Gado;
    if (m.FieldByName("Código Assessor").AsInteger() == assessorAnterior_ || !itens.Active() || itens.IsEmpty())
        return;
    std::vector<double> aliquotas;
    for (itens.First(); !itens.Eof(); itens.Next())
        aliquotas.push_back(
            c.utiliza == 1 ? aliquotaComissaoEspecie(c.idEspecieComissao, int(itens.FieldByName("Código").AsInteger()))
                           : 0.0);
    assessorAnterior_ = int(m.FieldByName("Código Assessor").AsInteger());
    std::size_t i = 0;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        itens.Edit();
        itens.FieldByName("ALIQUOTA_COMISSAO").SetAsFloat(aliquotas[i++]);
        itens.Post();
    }
    forms::AplicaNaTransacao(itens);
}

// ---- totals ----

// The totals step, in the transaction open (an item's save) or in one of its own; the row then
// shows what is stored, and its save does not write it again.
void Itens::CalculaTotais()
{
    db::Query& m = contexto_.Ordem();
    TotaisOrdemCompra t;
    {
        db::OwnTransaction transacao(*m.GetDatabase());
        t = GravaTotaisOrdemCompra(*m.GetDatabase()->session().connection(), db::Variant(contexto_.IdOrdem()),
                                   m.FieldByName("Empresa").Value());
        transacao.commit();
    }
    if (!m.InEditMode())
        m.Edit();
    m.TakeStoredValues({{"ALIQUOTA_FUNRURAL", db::Variant(0)},
                        {"VALOR_FUNRURAL", t.ValorFunrural},
                        {"ALIQUOTA_ICMS", db::Variant(0)},
                        {"REDUCAO_ICMS", db::Variant(0)},
                        {"VALOR_ICMS", t.ValorIcms},
                        {"Valor Total", t.ValorTotal},
                        {"VALOR_TOTAL", t.ValorTotal},
                        {"CABECA", t.Cabecas},
                        {"TOTAL_PAUTA", t.ValorPauta}});
    // The instalments as the step stored them.
    contexto_.ReabreFormasPagamento();
}

// ---- Funrural ----

void Itens::ExibeFunrural()
{
    const std::initializer_list<ui::TControl*> controles = {&contexto_.Label27, &contexto_.Label31,
                                                            &contexto_.lblFunrural};
    const bool inss = parametro(contexto_.Parametros, "IMPRIME_INSS", 1);
    for (ui::TControl* c : controles)
        c->SetVisible(inss);
    if (!inss)
        return;
    if (contexto_.Ordem().FieldByName("Funrural").AsInteger() != 0) {
        contexto_.lblFunrural.SetCaption("0");
        contexto_.Label27.SetCaption("");
        for (ui::TControl* c : controles)
            c->SetVisible(false);
        return;
    }
    contexto_.lblFunrural.SetCaption(
        platform::sys::floatToStr(contexto_.Parametros.FieldByName("FUNRURAL_PESSOA_FISICA").AsFloat()));
    contexto_.Label27.SetCaption(contexto_.Parametros.FieldByName("DESCRICAO_FUNRURAL").AsString());
    atualizaAliquotaFunrural();
}

void Itens::atualizaAliquotaFunrural()
{
    if (!contexto_.Label27.Visible())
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
    p.ParamByName("CODIGO_ENTIDADE").SetValue(contexto_.Ordem().FieldByName("Código Pecuarista").Value());
    p.Open();
    if (p.IsEmpty())
        return;
    const auto aplica = [this](double aliquota) {
        aliquotaFunrural_ = aliquota;
        contexto_.lblFunrural.SetCaption(platform::sys::floatToStr(aliquota));
    };
    if (p.FieldByName("DESTACA_FUNRURAL").AsInteger() == 1) {
        const std::string incidencia = p.FieldByName("INCIDENCIA_FUNRURAL").AsString();
        if (incidencia == "R")
            aplica(contexto_.Parametros
                       .FieldByName(p.FieldByName("TIPO_PESSOA").AsString() == "F" ? "FUNRURAL_PESSOA_FISICA"
                                                                                   : "FUNRURAL_PESSOA_JURIDICA")
                       .AsFloat());
        else if (incidencia == "F")
            aplica(p.FieldByName("ALIQUOTA_FUNRURAL").AsFloat());
    }
    if (contexto_.Ordem().FieldByName("Funrural").AsInteger() == 1) {
        contexto_.lblFunrural.SetCaption("");
        aliquotaFunrural_ = 0;
    }
}

// ---- the item buttons and the item row ----

namespace {

// True when the query over one bound value finds a row.
bool existe(const char* sql, const char* parametro, const db::Variant& valor)
{
    db::Query q;
    PreparaConsulta(q, sql);
    q.ParamByName(parametro).SetValue(valor);
    q.Open();
    return !q.IsEmpty();
}

} // namespace

// The items dialog for one action, held in dialogo_ while it lives (the item's save rule reads it).
template <class Acao> void Itens::usaDialogo(Acao acao)
{
    ComDialogo(F_OrdemCompraItens, &contexto_.Dono, std::tuple {ContextoDoDialogo()}, [&](TF_OrdemCompraItens& d) {
        dialogo_ = &d;
        // An item stored or deleted stores the order's totals in its own transaction.
        d.OnCommit = [this](int) { CalculaTotais(); };
        try {
            acao(d);
        } catch (...) {
            dialogo_ = nullptr;
            throw;
        }
        dialogo_ = nullptr;
    });
}

void Itens::ligaItensDialogo()
{
    PreparaConsulta(Q_AtualizaPauta, "Q_AtualizaPauta",
                    "select /*PRG# 3362*/ distinct p.valor from zepta_pec.pauta_compra_gado p, zepta_mat.estado e"
                    " where p.uf = e.uf and p.uf = :uf and p.id_especie_gado = :id_especie_gado");
    Q_Item_Ordem_Compra_Gado.AfterInsert = [this](db::DataSet& d) { Q_Item_Ordem_Compra_GadoAfterInsert(d); };
    Q_Item_Ordem_Compra_Gado.BeforePost = [this](db::DataSet& d) { Q_Item_Ordem_Compra_GadoBeforePost(d); };
}

std::string Itens::textoAuditoriaItem()
{
    db::Query& i = Q_Item_Ordem_Compra_Gado;
    return "Espécie: " + i.FieldByName("Espécie do Gado").AsString() +
        " - Quantidade: " + i.FieldByName("Quantidade").AsString() +
        " - Peso: " + i.FieldByName("Média de Peso").AsString() +
        " - Valor: " + i.FieldByName("Valor Arroba").AsString();
}

void Itens::gravaOrdemAntesDoItem(bool reabreFormas)
{
    const db::DataSetState estado = contexto_.Ordem().State();
    if (estado != db::DataSetState::Insert && estado != db::DataSetState::Edit)
        return;
    contexto_.GravaOrdem();
    contexto_.Ordem().Edit();
    if (reabreFormas)
        contexto_.ReabreFormasPagamento();
}

void Itens::SpeedButton6Click(ui::Component*)
{
    RecusaSe(contexto_.Servico.RecusaSituacao(true));
    if (!c_.SpeedButton6->Enabled() || !validarLoteEncerradoComNegociacaoOC())
        return;
    gravaOrdemAntesDoItem(true);
    contexto_.EsqueceDescontoPendente();
    usaDialogo([this](TF_OrdemCompraItens& d) { d.NovoRegistro(Q_Item_Ordem_Compra_Gado); });
    contexto_.VinculaDescontoDoItem();
    contexto_.AtualizaAdiantamentos();
}

// The audit row of a change is written once the action is allowed, as the action done.
void Itens::SpeedButton11Click(ui::Component*)
{
    if (!c_.SpeedButton11->Enabled() || !validarLoteEncerradoComNegociacaoOC())
        return;
    if (!Q_Item_Ordem_Compra_Gado.Active() || Q_Item_Ordem_Compra_Gado.IsEmpty())
        return;
    gravaOrdemAntesDoItem(true);
    contexto_.EsqueceDescontoPendente();
    usaDialogo([this](TF_OrdemCompraItens& d) {
        if ((!c_.SpeedButton6->Enabled() || contexto_.IncluiSupervisionado()) &&
            !contexto_.AutorizaAlteracaoNegociacao())
            return;
        std::string log = textoAuditoriaItem();
        RegistraLogAuditoria(log, "update", "F_OrdemCompraItens");
        d.AlteraRegistro(Q_Item_Ordem_Compra_Gado);
    });
    contexto_.VinculaDescontoDoItem();
    contexto_.AtualizaAdiantamentos();
}

void Itens::SpeedButton13Click(ui::Component*)
{
    RecusaSe(contexto_.Servico.RecusaSituacao(true));
    if (!c_.SpeedButton13->Enabled() || !validarLoteEncerradoComNegociacaoOC())
        return;
    if (!Q_Item_Ordem_Compra_Gado.Active() || Q_Item_Ordem_Compra_Gado.IsEmpty())
        return;
    gravaOrdemAntesDoItem(false);
    const std::string texto = textoAuditoriaItem();
    const double chave = Q_Item_Ordem_Compra_Gado.FieldByName("ID_ITEM_ORDEM_COMPRA_GADO").AsFloat();
    const double especie = Q_Item_Ordem_Compra_Gado.FieldByName("Código").AsFloat();
    usaDialogo([this](TF_OrdemCompraItens& d) { d.ExcluiRegistro(Q_Item_Ordem_Compra_Gado, true, 0); });
    // A declined delete changes nothing: the totals stay as stored and nothing waits to be saved.
    if (existe("select 1 from zepta_pec.item_ordem_compra_gado where id_item_ordem_compra_gado = :id", "ID",
               db::Variant(chave)))
        return;
    std::string log = texto;
    RegistraLogAuditoria(log, "delete", "F_OrdemCompraItens");
    // The species' discount rows go with its last item, once that item is deleted.
    contexto_.RemoveDescontoDaEspecie(contexto_.Ordem().FieldByName("Empresa").AsFloat(), especie, contexto_.IdOrdem(),
                                      chave);
    contexto_.AtualizaAdiantamentos();
}

void Itens::Q_Item_Ordem_Compra_GadoAfterInsert(db::DataSet& d)
{
    d.FieldByName("ID_ITEM_ORDEM_COMPRA_GADO").SetAsFloat(ProximoSequencial("ZEPTA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO"));
    d.FieldByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(contexto_.IdOrdem());
    d.FieldByName("FORMA_PAGAMENTO").SetAsString("VI");
    d.FieldByName("USUARIO_CRIACAO").SetAsString(UsuarioBanco());
    d.FieldByName("DATA_CRIACAO").SetAsDateTime(DataHoraServidor());
    d.FieldByName("SITUACAO").SetAsString("O");
}

void Itens::Q_Item_Ordem_Compra_GadoBeforePost(db::DataSet& d)
{
    db::Query& ordem = contexto_.Ordem();
    const TComissaoEspecie c = ComissaoEspecie(ordem.FieldByName("Código Assessor").AsString());
    static const std::pair<const char*, const char*> obrigatorios[] = {
        // the fields an item needs
        {"CODIGO_RACA", "ATENÇÃO: Raça não informada! "},
        {"Código", "ATENÇÃO: Espécie não informada! "},
        {"Quantidade", "ATENÇÃO: Quantidade não informada! "},
        {"Média de Peso", "ATENÇÃO: Média de peso não informada! "},
        {"Valor Arroba", "ATENÇÃO: Valor unitário não informado! "},
    };
    for (const auto& [campo, mensagem] : obrigatorios)
        if (platform::sys::trim(d.FieldByName(campo).AsString()).empty())
            Recusar(mensagem);
    const db::Variant raca = d.FieldByName("CODIGO_RACA").Value();
    if (!existe("select 1 from zepta_pec.raca where codigo_raca = :codigo", "CODIGO", raca))
        Recusar("Atenção: Raça não cadastrada!");
    const db::Variant especie = d.FieldByName("Código").Value();
    if (!existe("select 1 from zepta_pec.especie_gado where id_especie_gado = :id", "ID", especie))
        Recusar("Atenção: Espécie não cadastrada!");
    const bool insere = d.State() == db::DataSetState::Insert;
    db::Field& fEspecie = d.FieldByName("Código");
    if (insere || !(fEspecie.OldValue() == fEspecie.Value())) { // one item per species in an order
        db::Query q;
        PreparaConsulta(q,
                        "select 1 from zepta_pec.item_ordem_compra_gado where id_ordem_compra_gado = :ordem"
                        " and id_especie_gado = :especie and id_item_ordem_compra_gado <> :item");
        q.ParamByName("ORDEM").SetAsFloat(contexto_.IdOrdem());
        q.ParamByName("ESPECIE").SetValue(especie);
        q.ParamByName("ITEM").SetAsFloat(d.FieldByName("ID_ITEM_ORDEM_COMPRA_GADO").AsFloat());
        q.Open();
        if (!q.IsEmpty())
            Recusar("Atenção: A espécie informada já foi cadastrada para esta ordem de compra.", ui::MsgDlgType::Error);
    }
    d.FieldByName("ID_RACA").SetValue(BuscaCampo("ZEPTA_PEC.RACA", "ID_RACA", "CODIGO_RACA", raca));
    Q_AtualizaPauta.Close(); // the state's tax value of the species
    Q_AtualizaPauta.ParamByName("UF").SetValue(ordem.FieldByName("UF").Value());
    Q_AtualizaPauta.ParamByName("ID_ESPECIE_GADO").SetValue(especie);
    Q_AtualizaPauta.Open();
    if (!Q_AtualizaPauta.IsEmpty())
        d.FieldByName("Valor Pauta").SetValue(Q_AtualizaPauta.FieldByName("VALOR").Value());
    contexto_.StatusPrecoItem(d);
    contexto_.AnotaDescontoDoItem(d);
    if (dialogo_ != nullptr && dialogo_->Visible() && !contexto_.LiberandoFaturamento &&
        dialogo_->MostraJustificativa() && platform::sys::trim(d.FieldByName("JUSTIFICATIVA").AsString()).empty())
        Recusar("É necessário informar uma Justificativa para a inclusão do item!");
    db::Query cl;
    PreparaConsulta(cl,
                    "select 1 from zepta_pec.classificacao_pesagem where id_especie_gado = :especie"
                    " and codigo_empresa = :empresa");
    cl.ParamByName("ESPECIE").SetValue(especie);
    cl.ParamByName("EMPRESA").SetValue(ordem.FieldByName("Empresa").Value());
    cl.Open();
    if (cl.IsEmpty())
        Recusar("Atenção! Não existe classificação pesagem para a Espécie Informada!");
    // the assessor's commission rate of the species, where none is typed
    if (c.utiliza == 1 && d.FieldByName("ALIQUOTA_COMISSAO").IsNull())
        d.FieldByName("ALIQUOTA_COMISSAO")
            .SetAsFloat(aliquotaComissaoEspecie(c.idEspecieComissao, int(fEspecie.AsInteger())));
}

void OrdemCompraDetalheItens::AplicaEstado(const EstadoBotoesDetalhe& e)
{
    HabilitaSe(e.ItemInclui, c_.SpeedButton6);
    HabilitaSe(e.ItemAltera, c_.SpeedButton11, c_.SpeedButton13);
}

} // namespace zepta::purchase_orders
