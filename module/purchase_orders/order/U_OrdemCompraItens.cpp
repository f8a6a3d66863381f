#include "module/purchase_orders/order/U_OrdemCompraItens.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

TF_OrdemCompraItens* F_OrdemCompraItens = nullptr;

TF_OrdemCompraItens::TF_OrdemCompraItens(ui::Component* owner, const ContextoItensDialogo& contexto)
    : forms::TF_DetailGrid5(owner)
    , contexto_(contexto)
{
    SetName("F_OrdemCompraItens");
    SetCaption("Itens da Compra de Gado");
    SetClientWidth(560);
    SetClientHeight(256);

    using namespace ui::table;
    using F = TF_OrdemCompraItens;
    Build(
        *this,
        {
            {Existing(), "Panel_ToolBar", "", "", "", Line()},
            {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
            {New(lblRaca), "lblRaca", "Corpo", "Raça", "", ui::table::Caption()},
            {Group(), "grpRaca", "Corpo", "", "", Editor()},
            {New(DBEdit5, forms::Campo("CODIGO_RACA")), "DBEdit5", "grpRaca", "", "", Beside(8)},
            {New(b_raca, forms::BotaoLupa), "b_raca", "grpRaca", "", "Pesquisa Raça", Beside(), On(&F::b_racaClick)},
            {New(DBTextRaca, forms::TextoDe("DESCRICAO_RACA")), "DBTextRaca", "grpRaca", "", "", Beside(30)},
            {Spring(), "", "grpRaca", "", "", Beside()},
            {New(lblEspecie), "lblEspecie", "Corpo", "Espécie", "", ui::table::Caption()},
            {Group(), "grpEspecie", "Corpo", "", "", Editor()},
            {New(DBEdit1, forms::Campo("Código")), "DBEdit1", "grpEspecie", "", "", Beside(8)},
            {New(SpeedButton12, forms::BotaoLupa), "SpeedButton12", "grpEspecie", "", "Pesquisa Espécie", Beside(),
             On(&F::SpeedButton12Click)},
            {New(DBTextEspecie, forms::TextoDe("Espécie do Gado")), "DBTextEspecie", "grpEspecie", "", "", Beside(30)},
            {Spring(), "", "grpEspecie", "", "", Beside()},
            {New(lblQuantidade), "lblQuantidade", "Corpo", "Quantidade", "", ui::table::Caption()},
            {New(DBEdit2, forms::Campo("Quantidade")), "DBEdit2", "Corpo", "", "", Editor(10)},
            {New(lblPeso), "lblPeso", "Corpo", "Média de Peso", "", ui::table::Caption()},
            {Group(), "grpPeso", "Corpo", "", "", Editor()},
            {New(DBEdit3, forms::Campo("Média de Peso")), "DBEdit3", "grpPeso", "", "", Beside(14)},
            {New(Label7), "Label7", "grpPeso", "", "", Beside(4)},
            {Spring(), "", "grpPeso", "", "", Beside()},
            {New(lblValor), "lblValor", "Corpo", "Valor Unitário", "", ui::table::Caption()},
            {New(DBEdit4, forms::Campo("Valor Arroba")), "DBEdit4", "Corpo", "", "", Editor(14)},
            {New(rdgFormaPagamento,
                 [](ui::TDBRadioGroup& g) {
                     g.AddItem("A vista");
                     g.AddItem("A prazo");
                     g.SetValues({"VI", "PR"});
                     g.SetColumns(2);
                     g.SetDataField("FORMA_PAGAMENTO");
                 }),
             "rdgFormaPagamento", "Corpo", "Forma de Pagamento", "", Line(30)},
            {New(lblComissao), "lblComissao", "Corpo", "Comissáo (%)", "", ui::table::Caption()},
            {New(DBEdit6, forms::Campo("ALIQUOTA_COMISSAO")), "DBEdit6", "Corpo", "", "", Editor(10)},
            {New(lblJustificativa), "lblJustificativa", "Corpo", "Justificativa", "", Line()},
            {New(mmJustificativa,
                 [](ui::TDBMemo& m) {
                     m.SetDataField("JUSTIFICATIVA");
                     m.SetScrollBars(ui::TMemo::ScrollBars::Vertical);
                 }),
             "mmJustificativa", "Corpo", "", "", Fill(3, 60)},
        },
        Flush());

    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(&contexto_.FonteItem);
    // F3 in a code runs its search (a disabled search's click does nothing).
    Build(*this,
          {
              Bind("DBEdit1", {Exit(&F::DBEdit1Exit), KeyClicks(ui::VK_F3, "SpeedButton12")}),
              Bind("DBEdit5", {Exit(&F::DBEdit5Exit), KeyClicks(ui::VK_F3, "b_raca")}),
          });
    FirstTabField = DBEdit5;
}

TF_OrdemCompraItens::~TF_OrdemCompraItens()
{
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(nullptr);
    if (F_OrdemCompraItens == this)
        F_OrdemCompraItens = nullptr;
}

bool TF_OrdemCompraItens::MostraJustificativa() const { return mmJustificativa->Visible(); }

void TF_OrdemCompraItens::bloqueia(bool bloqueado)
{
    for (ui::TControl* c :
         std::initializer_list<ui::TControl*> {DBEdit5, b_raca, DBEdit1, SpeedButton12, DBEdit3, B_Novo})
        c->SetEnabled(!bloqueado);
    PopupMenu1->Items()->Items(0)->SetEnabled(!bloqueado);
    DBEdit2->SetEnabled(true);
    DBEdit6->SetEnabled(!bloqueado && comissao.utiliza == 1 && comissao.permite_alterar_aliquota == 1);
}

void TF_OrdemCompraItens::FormShow(ui::Component* Sender)
{
    forms::TF_DetailGrid5::FormShow(Sender);
    db::Query& ordem = contexto_.Ordem();
    db::Query& compra = contexto_.ParametroCompra;
    Label7->SetCaption(compra.Active() && !compra.IsEmpty() ? compra.FieldByName("UNIDADE_COMPRA").AsString() : "");
    comissao = contexto_.Comissao(ordem.FieldByName("Código Assessor").AsString());
    lblComissao->SetVisible(comissao.utiliza == 1);
    DBEdit6->SetVisible(comissao.utiliza == 1);

    db::Query& item = contexto_.Item;
    alterando = item.State() == db::DataSetState::Edit;
    const bool inclui = contexto_.IncluiSupervisionado();
    const bool modificacao =
        ModificacaoPendente(ordem.FieldByName("Situação").AsString(), ordem.FieldByName("ID_MODIFICA_OC").AsFloat());
    db::Query& parametros = contexto_.Parametros;
    const bool especieLivre = parametros.Active() && !parametros.IsEmpty() &&
        parametros.FieldByName("VALIDAR_ESPECIE_NEGOCIADA_OC").AsInteger() == 0;
    bloqueia(alterando && (modificacao || (inclui && especieLivre)));

    const bool justifica = inclui &&
        (item.State() == db::DataSetState::Insert ||
         !platform::sys::trim(item.FieldByName("JUSTIFICATIVA").AsString()).empty());
    lblJustificativa->SetVisible(justifica);
    mmJustificativa->SetVisible(justifica);
    SetClientHeight(justifica ? 344 : 256);
}

void TF_OrdemCompraItens::B_NovoClick(ui::Component* Sender)
{
    if (DBEdit5->CanFocus())
        DBEdit5->SetFocus();
    forms::TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_OrdemCompraItens::SpeedButton12Click(ui::Component*)
{
    if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
    const db::Variant codigo = forms::PesquisaGlobal("select id_especie_gado \"Código\", descricao \"Descrição\""
                                                     " from zepta_pec.especie_gado where ativo = 1",
                                                     {}, 1, 2, 3, forms::pgWordSearch);
    if (codigo.isNull())
        return;
    db::Query& item = contexto_.Item;
    item.FieldByName("Código").SetValue(codigo);
    DBEdit1Exit(DBEdit1);
}

void TF_OrdemCompraItens::b_racaClick(ui::Component*)
{
    if (DBEdit5->CanFocus())
        DBEdit5->SetFocus();
    const db::Variant codigo = forms::PesquisaGlobal(
        "select codigo_raca \"Código\", descricao \"Descrição\" from zepta_pec.raca", {}, 1, 2, 3, forms::pgWordSearch);
    if (codigo.isNull())
        return;
    contexto_.Item.FieldByName("CODIGO_RACA").SetValue(codigo);
    DBEdit5Exit(DBEdit5);
}

void TF_OrdemCompraItens::DBEdit1Exit(ui::Component*)
{
    db::Query& item = contexto_.Item;
    if (!item.InEditMode())
        return;
    db::Field& codigo = item.FieldByName("Código");
    if (codigo.IsNull() || platform::sys::trim(codigo.AsString()).empty() || codigo.AsFloat() == 0) {
        item.FieldByName("Espécie do Gado").Clear();
        return;
    }
    db::Query q;
    PreparaConsulta(q, "select /*PRG# 3362*/ descricao, ativo from zepta_pec.especie_gado where id_especie_gado = :id");
    q.ParamByName("ID").SetAsFloat(codigo.AsFloat());
    q.Open();
    const std::string descricao = q.IsEmpty() ? "" : q.FieldByName("DESCRICAO").AsString();
    if (q.IsEmpty() || q.FieldByName("ATIVO").AsInteger() == 0) {
        item.FieldByName("Espécie do Gado").Clear();
        Recusar({"Atenção! Esta espécie " + descricao + " está inativado no sistema!", ui::MsgDlgType::Information,
                 false, "DBEdit1"},
                this);
    }
    item.FieldByName("Espécie do Gado").SetAsString(descricao);
    db::Field& aliquota = item.FieldByName("ALIQUOTA_COMISSAO");
    if (comissao.utiliza == 1 && (aliquota.IsNull() || aliquota.AsFloat() == 0))
        aliquota.SetAsFloat(contexto_.AliquotaComissao(comissao.idEspecieComissao, int(codigo.AsInteger())));
}

void TF_OrdemCompraItens::DBEdit5Exit(ui::Component*)
{
    db::Query& item = contexto_.Item;
    if (!item.InEditMode())
        return;
    const db::Variant d =
        BuscaCampo("ZEPTA_PEC.RACA", "DESCRICAO", "CODIGO_RACA", item.FieldByName("CODIGO_RACA").Value());
    item.FieldByName("DESCRICAO_RACA").SetAsString(d.isNull() ? "" : d.asText());
}

} // namespace zepta::purchase_orders
