#include "module/purchase_orders/settlement/U_AcertoDetalhe.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/purchase_orders/settlement/U_AcertoDetalheItem.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

TF_AcertoDetalhe* F_AcertoDetalhe = nullptr;

namespace {

// The payment forms of a settlement still to pay. Outer joins: a row whose form, species or
// commitment is missing is still listed, so it can be mended.
const char* const kFormaPagamento =
    "select /*PRG# 3374*/ f.id_acerto_forma_pagamento, f.id_acerto, f.codigo_forma_pagamento,"
    "       fp.descricao \"Forma Pagamento\", fp.dias, f.sequencial_especie_titulo,"
    "       e.codigo_especie \"Especie Titulo\", e.descricao \"Descrição Espécie Titulo\", f.data, f.percentagem,"
    "       f.valor, f.codigo_empenho, em.descricao \"Empenho\", f.situacao_pagamento, f.sequencial_titulo_pagar"
    "  from zepta_pec.acerto_forma_pagamento f, zepta_mat.forma_pagamento fp, zepta_fin.especie_titulo e,"
    "       zepta_ger.empenho em"
    " where fp.codigo_forma_pagamento(+) = f.codigo_forma_pagamento"
    "   and e.sequencial_especie_titulo(+) = f.sequencial_especie_titulo"
    "   and em.codigo_empenho(+) = f.codigo_empenho"
    "   and f.id_acerto = :id_acerto"
    "   and f.situacao_pagamento = 'C'"
    " order by f.data, f.id_acerto_forma_pagamento";

// Captions and the settlement's fields shown: controls of no member of their own.
ui::table::Kind rotulo() { return ui::table::NewByName<ui::TLabel>(); }
ui::table::Kind campo(std::string nome)
{
    return ui::table::NewByName<ui::TDBText>([nome = std::move(nome)](ui::TDBText& t) {
        t.SetDataField(nome);
        t.SetAutoSize(false);
    });
}

} // namespace

TF_AcertoDetalhe::TF_AcertoDetalhe(ui::Component* owner, const ContextoAcertoDetalhe& lista)
    : forms::TF_DetailGrid5(owner)
    , Lista(lista)
{
    SetName("F_AcertoDetalhe");
    SetCaption("Detalhe Acerto");
    PreparaConsulta(Q_FormaPagamento, "Q_FormaPagamento", kFormaPagamento);
    Q_FormaPagamento.SetCachedUpdates(true);
    Upd_FormaPagamento.Name = "Upd_FormaPagamento";
    Upd_FormaPagamento.ModifySQL().SetText(
        "update zepta_pec.acerto_forma_pagamento set codigo_forma_pagamento = :codigo_forma_pagamento,"
        " sequencial_especie_titulo = :sequencial_especie_titulo, data = :data, percentagem = :percentagem,"
        " valor = :valor, codigo_empenho = :codigo_empenho"
        " where id_acerto_forma_pagamento = :old_id_acerto_forma_pagamento");
    Upd_FormaPagamento.InsertSQL().SetText(
        "insert into zepta_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, codigo_forma_pagamento,"
        " sequencial_especie_titulo, data, percentagem, valor, codigo_empenho, situacao_pagamento)"
        " values (:id_acerto_forma_pagamento, :id_acerto, :codigo_forma_pagamento, :sequencial_especie_titulo,"
        " :data, :percentagem, :valor, :codigo_empenho, :situacao_pagamento)");
    Upd_FormaPagamento.DeleteSQL().SetText("delete from zepta_pec.acerto_forma_pagamento where "
                                           "id_acerto_forma_pagamento = :old_id_acerto_forma_pagamento");
    Q_FormaPagamento.SetUpdateObject(&Upd_FormaPagamento);
    DS_FormaPagamento.SetDataSet(&Q_FormaPagamento);
    Q_FormaPagamento.AfterOpen = [this](db::DataSet& d) { Q_FormaPagamentoAfterOpen(d); };
    Q_FormaPagamento.OnNewRecord = [this](db::DataSet& d) { Q_FormaPagamentoNewRecord(d); };
    Q_FormaPagamento.BeforePost = [this](db::DataSet& d) { Q_FormaPagamentoBeforePost(d); };

    using namespace ui::table;
    using F = TF_AcertoDetalhe;
    const auto botao = [](ui::TSpeedButton& b) { b.SetFlat(true); };
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "Cabecalho", "", "", "", Line(), {}, Lines()},
              {rotulo(), "lblData", "Cabecalho", "Data", "", ui::table::Caption()},
              {campo("DATA"), "txtData", "Cabecalho", "", "", Editor(12)},
              {rotulo(), "lblPecuarista", "Cabecalho", "Pecuarista", "", ui::table::Caption()},
              {Group(), "grpPecuarista", "Cabecalho", "", "", Editor()},
              {campo("CODIGO_ENTIDADE"), "txtCodigoPecuarista", "grpPecuarista", "", "", Beside(8)},
              {rotulo(), "lblNomePecuarista", "grpPecuarista", "Nome", "", Beside()},
              {campo("PROPRIETARIO"), "txtPecuarista", "grpPecuarista", "", "", Beside(36)},
              {rotulo(), "lblPropriedade", "Cabecalho", "Propriedade Rural", "", ui::table::Caption()},
              {Group(), "grpPropriedade", "Cabecalho", "", "", Editor()},
              {campo("ID_PROPRIEDADE_RURAL"), "txtCodigoPropriedade", "grpPropriedade", "", "", Beside(8)},
              {rotulo(), "lblNomePropriedade", "grpPropriedade", "Nome", "", Beside()},
              {campo("DESCRICAO_PROPRIEDADE"), "txtPropriedade", "grpPropriedade", "", "", Beside(36)},
              {New(gbFaturamento), "gbFaturamento", "", "Faturamento", "", Line(), {}, Lines()},
              {Group(), "grpFaturamento1", "gbFaturamento", "", "", Line()},
              {rotulo(), "lblBruto", "grpFaturamento1", "Valor Bruto", "", Beside()},
              {campo("VALOR_BRUTO"), "txtBruto", "grpFaturamento1", "", "", Beside(12)},
              {rotulo(), "lblIcms", "grpFaturamento1", "ICMS Origem", "", Beside()},
              {campo("ICMS_ORIGEM"), "txtIcms", "grpFaturamento1", "", "", Beside(12)},
              {rotulo(), "lblNfp", "grpFaturamento1", "NFP", "", Beside()},
              {campo("NFP"), "txtNfp", "grpFaturamento1", "", "", Beside(24)},
              {Spring(), "", "grpFaturamento1", "", "", Beside()},
              {Group(), "grpFaturamento2", "gbFaturamento", "", "", Line()},
              {rotulo(), "lblDesconto", "grpFaturamento2", "Desconto", "", Beside()},
              {campo("VALOR_FUNRURAL"), "txtDesconto", "grpFaturamento2", "", "", Beside(12)},
              {rotulo(), "lblAdiantamentos", "grpFaturamento2", "Adiantamentos", "", Beside()},
              {campo("VALOR_ADIANTAMENTO"), "txtAdiantamentos", "grpFaturamento2", "", "", Beside(12)},
              {rotulo(), "lblLiquido", "grpFaturamento2", "Líquido", "", Beside()},
              {campo("VALOR_LIQUIDO"), "txtLiquido", "grpFaturamento2", "", "", Beside(12)},
              {rotulo(), "lblIrrf", "grpFaturamento2", "IRRF", "", Beside()},
              {campo("VALOR_IRRF"), "txtIrrf", "grpFaturamento2", "", "", Beside(10)},
              {rotulo(), "lblCsll", "grpFaturamento2", "CSLL", "", Beside()},
              {campo("VALOR_CSLL"), "txtCsll", "grpFaturamento2", "", "", Beside(10)},
              {Spring(), "", "grpFaturamento2", "", "", Beside()},
              {New(gbPagamento), "gbPagamento", "", "Pagamento", "", Fill()},
              {Group(), "grpBotoes", "gbPagamento", "", "", Line()},
              {New(SpeedButton1, botao), "SpeedButton1", "grpBotoes", "Incluir", "Inclui Forma Pagamento", Beside(),
               On(&F::SpeedButton1Click)},
              {New(SpeedButton5, botao), "SpeedButton5", "grpBotoes", "Alterar", "Altera Forma Pagamento", Beside(),
               On(&F::SpeedButton1Click)},
              {New(SpeedButton2, botao), "SpeedButton2", "grpBotoes", "Excluir", "Exclui Forma Pagamento", Beside(),
               On(&F::SpeedButton1Click)},
              {Spring(), "", "grpBotoes", "", "", Beside()},
              {New(DBGrid1,
                   [this](ui::TDBGrid& g) {
                       g.SetDataSource(&DS_FormaPagamento);
                       g.SetReadOnly(true);
                       g.AddColumn("Forma Pagamento", "Forma").Width = 160;
                       g.AddColumn("Especie Titulo", "Espécie").Width = 70;
                       g.AddColumn("PERCENTAGEM", "Porcentagem").Width = 80;
                       g.AddColumn("DATA", "Vencimento").Width = 90;
                       g.AddColumn("VALOR", "Valor").Width = 100;
                   }),
               "DBGrid1", "gbPagamento", "", "", Fill(5, 60), DblClicks("SpeedButton5")},
              {New(gbIcms), "gbIcms", "", "Demonstrativo de ICMS", "", Line(), {}, Lines()},
              {Group(), "grpIcms", "gbIcms", "", "", Line()},
              {rotulo(), "lblDataIcms", "grpIcms", "Data", "", Beside()},
              {campo("DATA_ICMS"), "txtDataIcms", "grpIcms", "", "", Beside(10)},
              {rotulo(), "lblCidadeIcms", "grpIcms", "Cidade", "", Beside()},
              {campo("CIDADE_ICMS"), "txtCidadeIcms", "grpIcms", "", "", Beside(20)},
              {rotulo(), "lblEspecieIcms", "grpIcms", "Espécie", "", Beside()},
              {campo("ESPECIE_ICMS"), "txtEspecieIcms", "grpIcms", "", "", Beside(6)},
              {rotulo(), "lblSerieIcms", "grpIcms", "Série", "", Beside()},
              {campo("SERIE_ICMS"), "txtSerieIcms", "grpIcms", "", "", Beside(6)},
              {Spring(), "", "grpIcms", "", "", Beside()},
              {rotulo(), "lblDocumentosIcms", "gbIcms", "Documentos", "", Line()},
              {campo("DOCUMENTO_ICMS"), "txtDocumentosIcms", "gbIcms", "", "", Line(60)},
          },
          Flush());
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr && c != DBGrid1)
            d->SetDataSource(&Lista.DS_MainTable);
    B_Novo->SetVisible(false);
    // The settlement's own figures are the calculation's: the dialog stores only its payment forms.
    B_Grava->SetVisible(false);
    Grava1->SetVisible(false);
    const db::Variant plano = ValorConfiguracao("PLANO_CONTAS_UNIFICADO");
    plano_contas_unificado = plano.isNull() ? 0 : int(plano.asNumber());
}

TF_AcertoDetalhe::~TF_AcertoDetalhe()
{
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(nullptr);
    Q_FormaPagamento.AfterOpen = nullptr;
    Q_FormaPagamento.OnNewRecord = nullptr;
    Q_FormaPagamento.BeforePost = nullptr;
    if (F_AcertoDetalhe == this)
        F_AcertoDetalhe = nullptr;
}

void TF_AcertoDetalhe::AbreFormasPagamento()
{
    Q_FormaPagamento.Close();
    Q_FormaPagamento.ParamByName("ID_ACERTO").SetValue(Lista.MainTable.FieldByName("ID_ACERTO").Value());
    Q_FormaPagamento.Open();
}

void TF_AcertoDetalhe::FormShow(ui::Component* Sender)
{
    forms::TF_DetailGrid5::FormShow(Sender);
    AbreFormasPagamento();
    const db::Variant plano = ValorConfiguracao("PLANO_CONTAS_UNIFICADO");
    plano_contas_unificado = plano.isNull() ? 0 : int(plano.asNumber());
}

void TF_AcertoDetalhe::Q_FormaPagamentoAfterOpen(db::DataSet& d)
{
    d.FieldByName("PERCENTAGEM").SetDisplayFormat("##,###,##0.00");
    d.FieldByName("VALOR").SetDisplayFormat("##,###,##0.00");
}

// A new payment form belongs to the settlement shown, is still to pay ("C", as the list shows
// only those) and takes its key from the sequence.
void TF_AcertoDetalhe::Q_FormaPagamentoNewRecord(db::DataSet& d)
{
    d.FieldByName("ID_ACERTO_FORMA_PAGAMENTO").SetAsFloat(ProximoSequencial("ZEPTA_PEC.SQ_ACERTO_FORMA_PAGAMENTO"));
    d.FieldByName("ID_ACERTO").SetValue(Lista.MainTable.FieldByName("ID_ACERTO").Value());
    d.FieldByName("SITUACAO_PAGAMENTO").SetAsString("C");
}

void TF_AcertoDetalhe::Q_FormaPagamentoBeforePost(db::DataSet& d)
{
    const db::Field& codigo = d.FieldByName("CODIGO_EMPENHO");
    if (plano_contas_unificado != 1 || codigo.IsNull())
        return;
    db::Query conta;
    PreparaConsulta(conta,
                    "select 1 from zepta_ger.empenho e"
                    " where e.codigo_empenho = :codigo and e.ativo = 1 and e.tipo_empenho_financeiro = 1"
                    "   and exists (select 1 from zepta_fis.conta_contabil c where c.conta = e.codigo_empenho"
                    "         and (c.codigo_empresa = :empresa or c.codigo_empresa in (select f.codigo_empresa"
                    "               from zepta_fis.filial f where f.codigo_empresa_filial = :empresa))"
                    "         and zepta_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) = 0)");
    conta.ParamByName("CODIGO").SetAsString(codigo.AsString());
    conta.ParamByName("EMPRESA").SetValue(Lista.MainTable.FieldByName("Empresa").Value());
    conta.Open();
    if (conta.IsEmpty())
        Recusar("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
                "configurá-la no cadastro de Plano de Contas! ",
                ui::MsgDlgType::Error);
}

void TF_AcertoDetalhe::SpeedButton1Click(ui::Component* Sender)
{
    if (!SpeedButton1->Enabled())
        return;
    if (Sender != SpeedButton1 && (!Q_FormaPagamento.Active() || Q_FormaPagamento.IsEmpty()))
        return;
    ComDialogo<TF_AcertoDetalheItem>(this, std::make_tuple(ContextoDoItem()), [&](TF_AcertoDetalheItem& item) {
        if (Sender == SpeedButton1)
            item.NovoRegistro(Q_FormaPagamento);
        else if (Sender == SpeedButton2)
            item.ExcluiRegistro(Q_FormaPagamento, true, 0);
        else
            item.AlteraRegistro(Q_FormaPagamento);
    });
    AbreFormasPagamento();
}

ContextoAcertoItem TF_AcertoDetalhe::ContextoDoItem() { return {Q_FormaPagamento, DS_FormaPagamento, Lista}; }

} // namespace zepta::purchase_orders
