// The title detail's "Favorecido" tab (the party paid instead of the supplier, one of the
// favoured entities of the supplier's bank accounts) and its "Modalidade Pagamento" tab (the
// title's payment modality rows, opened in the modality screen through the detail's Dialogos).
#include "module/common/U_FuncoesBanco.h"
#include "module/payables/titles/TituloPagarModalidades.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// The suppliers that are favoured entities of the accounts of the supplier's entity.
const char* const kFavorecidos =
    "SELECT /*PRG #4044*/ F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\","
    " C.CONTA || '-' || C.DIGITO_CONTA \"Conta\", C.AGENCIA || '-' || C.DIGITO_AGENCIA \"Agência\", F.CGC \"CNPJ\""
    " FROM ZEPTA_MAT.FORNECEDOR F, ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C, ZEPTA_MAT.FORNECEDOR S"
    " WHERE S.CODIGO_FORNECEDOR = :FORNECEDOR AND C.ID_ENTIDADE = S.ID_ENTIDADE"
    " AND F.ID_ENTIDADE = C.ID_ENTIDADE_FAVORECIDO";

const char* const kFavorecido =
    "SELECT /*PRG #4044*/ F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, C.CODIGO_BANCO, C.AGENCIA,"
    " C.DIGITO_AGENCIA, C.CONTA, C.DIGITO_CONTA, B.NOME NOME_BANCO, C.TIPO_PESSOA_FAVORECIDO"
    " FROM ZEPTA_MAT.FORNECEDOR F, ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C, ZEPTA_MAT.FORNECEDOR S, ZEPTA_FIN.BANCO B"
    " WHERE F.CODIGO_FORNECEDOR = :FAVORECIDO AND S.CODIGO_FORNECEDOR = :FORNECEDOR"
    " AND C.ID_ENTIDADE = S.ID_ENTIDADE AND C.ID_ENTIDADE_FAVORECIDO = F.ID_ENTIDADE"
    " AND B.CODIGO_BANCO(+) = C.CODIGO_BANCO ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE";

} // namespace

ui::table::Table TF_Titulo_Pagar_Detalhe::linhasFavorecido()
{
    using namespace ui::table;
    using F = TF_Titulo_Pagar_Detalhe;
    return {
        {New(TS_Favorecido), "TS_Favorecido", "PageControl1", "Favorecido"},
        {New(Label_Favorecido), "Label_Favorecido", "TS_Favorecido", "Favorecido", "", ui::table::Caption()},
        {Group(), "grpFavorecido", "TS_Favorecido", "", "", Editor()},
        {New(DBEdit_Favorecido, forms::Campo("CODIGO_FAVORECIDO")), "DBEdit_Favorecido", "grpFavorecido", "", "",
         Beside(8), Exit(&F::DBEdit_FavorecidoExit)},
        {New(B_Favorecido, forms::BotaoLupa), "B_Favorecido", "grpFavorecido", "", "Pesquisa Favorecidos", Beside(),
         On(&F::B_FavorecidoClick)},
        {Spring(), "", "grpFavorecido", "", "", Beside()},
        {New(Label_RazaoFavorecido), "Label_RazaoFavorecido", "TS_Favorecido", "Razão Social", "",
         ui::table::Caption()},
        {New(DBText_RazaoFavorecido, forms::TextoDe("RAZAO_FAVORECIDO")), "DBText_RazaoFavorecido", "TS_Favorecido", "",
         "", Editor(50)},
        {New(Label_CnpjFavorecido), "Label_CnpjFavorecido", "TS_Favorecido", "CNPJ", "", ui::table::Caption()},
        {New(DBText_CnpjFavorecido, forms::TextoDe("CGC_FAVORECIDO")), "DBText_CnpjFavorecido", "TS_Favorecido", "", "",
         Editor(20)},
        {New(Label_BancoFavorecido), "Label_BancoFavorecido", "TS_Favorecido", "Banco", "", ui::table::Caption()},
        {New(DBText_BancoFavorecido, forms::TextoDe("BANCO_FAV")), "DBText_BancoFavorecido", "TS_Favorecido", "", "",
         Editor(40)},
        {New(Label_AgenciaFavorecido), "Label_AgenciaFavorecido", "TS_Favorecido", "Agência", "", ui::table::Caption()},
        {New(DBText_AgenciaFavorecido, forms::TextoDe("CODIGO_AGENCIA_FAV")), "DBText_AgenciaFavorecido",
         "TS_Favorecido", "", "", Editor(12)},
        {New(Label_ContaFavorecido), "Label_ContaFavorecido", "TS_Favorecido", "Conta", "", ui::table::Caption()},
        {New(DBText_ContaFavorecido, forms::TextoDe("CONTA_CORRENTE_FAV")), "DBText_ContaFavorecido", "TS_Favorecido",
         "", "", Editor(16)},
        {Spring(), "", "TS_Favorecido", "", "", Line()},

        {New(TS_Modalidade), "TS_Modalidade", "PageControl1", "Modalidade Pagamento"},
        {Group(), "grpBotoesModalidade", "TS_Modalidade", "", "", Line()},
        {New(B_AdicionaModalidade, botaoDeLista), "B_AdicionaModalidade", "grpBotoesModalidade", "Ad&iciona",
         "Adiciona Modalidade de Pagamento", Beside(), On(&F::B_AdicionaModalidadeClick)},
        {New(B_ModificaModalidade, botaoDeLista), "B_ModificaModalidade", "grpBotoesModalidade", "&Modifica",
         "Modifica Modalidade de Pagamento", Beside(), On(&F::B_ModificaModalidadeClick)},
        {New(B_ExcluiModalidade, botaoDeLista), "B_ExcluiModalidade", "grpBotoesModalidade", "Excl&ui",
         "Exclui Modalidade de Pagamento", Beside(), On(&F::B_ExcluiModalidadeClick)},
        {Spring(), "", "grpBotoesModalidade", "", "", Beside()},
        {New(DBGridModalidade, somenteLeitura), "DBGridModalidade", "TS_Modalidade", "", "", Fill(6, 80),
         DblClick(&F::DBGridModalidadeDblClick)},
        {Group(), "grpTotaisModalidade", "TS_Modalidade", "", "", Line()},
        {New(Label_ValorCarteira), "Label_ValorCarteira", "grpTotaisModalidade", "Valor Carteira", "", Beside()},
        {New(DBEdit_ValorCarteira, forms::Campo("VALOR_CARTEIRA")), "DBEdit_ValorCarteira", "grpTotaisModalidade", "",
         "", Beside(12)},
        {New(Label_TotalModalidade), "Label_TotalModalidade", "grpTotaisModalidade", "Total", "", Beside()},
        {New(lblTotalModalidade), "lblTotalModalidade", "grpTotaisModalidade", "", "", Beside(14)},
        {New(Label_ModalidadeBaixada), "Label_ModalidadeBaixada", "grpTotaisModalidade", "Baixado", "", Beside()},
        {New(lblModalidadeBaixada), "lblModalidadeBaixada", "grpTotaisModalidade", "", "", Beside(14)},
        {Spring(), "", "grpTotaisModalidade", "", "", Beside()},
    };
}

// Once the buttons and the modality rows exist: F3 in the favoured party, the modality grid over
// the rows and the buttons their open step enables.
void TF_Titulo_Pagar_Detalhe::ligaModalidades()
{
    using namespace ui::table;
    Build(*this, {Bind("DBEdit_Favorecido", KeyClicks(ui::VK_F3, "B_Favorecido"))});
    TModalidadesTitulo& m = ModalidadesDoTitulo(*this);
    DBGridModalidade->SetDataSource(&m.DS_Titulo_Modalidade);
    colunasDe(*DBGridModalidade,
              {
                  {"CODIGO_BANCO_MODALIDADE", "Banco", 50},
                  {"MODALIDADE_PAGAMENTO", "Modalidade", 70},
                  {"DESCRICAO_MODALIDADE", "Descrição", 160},
                  {"VALOR", "Valor", 90},
                  {"CODIGO_BANCO_FORNECEDOR", "Banco Fornecedor", 100},
                  {"CODIGO_AGENCIA_FORNECEDOR", "Agencia Fornecedor", 110},
                  {"DIGITO_AGENCIA_FORNECEDOR", "Dígito", 45},
                  {"CONTA_CORRENTE_FORNECEDOR", "CC Fornecedor", 100},
                  {"DIGITO_CONTA_FORNECEDOR", "Dígito", 45},
              });
    m.HabilitaAdiciona = [this](bool sim) { B_AdicionaModalidade->SetEnabled(sim && AtivaOuDesativa); };
    m.HabilitaFavorecido = [this](bool sim) {
        DBEdit_Favorecido->SetEnabled(sim);
        B_Favorecido->SetEnabled(sim);
    };
}

void TF_Titulo_Pagar_Detalhe::ReabreModalidades()
{
    TModalidadesTitulo& m = ModalidadesDoTitulo(*this);
    m.Reabre();
    const auto valor = [&](const char* c) {
        return m.Q_Total_Modalidade.Active() && !m.Q_Total_Modalidade.IsEmpty()
            ? Numero(m.Q_Total_Modalidade.FieldByName(c).AsVariant())
            : 0.0;
    };
    lblTotalModalidade->SetCaption(sys::formatFloat("##,###,##0.00", valor("VALOR_TOTAL")));
    lblModalidadeBaixada->SetCaption(sys::formatFloat("##,###,##0.00", valor("VALOR_MODALIDADE_BAIXADA")));
}

void TF_Titulo_Pagar_Detalhe::abreDialogo(const char* nome)
{
    auto it = Dialogos.find(nome);
    if (it != Dialogos.end() && it->second)
        it->second();
}

void TF_Titulo_Pagar_Detalhe::B_AdicionaModalidadeClick(ui::Component*)
{
    if (B_AdicionaModalidade->Enabled() && MainTable->InEditMode()) {
        TF_DetailGrid2::Grava();
        editaTitulo();
        try {
            abreDialogo("Modalidade.Nova");
        } catch (...) {
            editaTitulo();
            ReabreModalidades();
            throw;
        }
    }
    editaTitulo();
    ReabreModalidades();
}

void TF_Titulo_Pagar_Detalhe::B_ModificaModalidadeClick(ui::Component*)
{
    if (MainTable->State() == db::DataSetState::Insert) {
        TF_DetailGrid2::Grava();
        editaTitulo();
    }
    try {
        abreDialogo("Modalidade");
    } catch (...) {
        ReabreModalidades();
        throw;
    }
    ReabreModalidades();
}

void TF_Titulo_Pagar_Detalhe::DBGridModalidadeDblClick(ui::Component* Sender)
{
    if (B_ModificaModalidade->Enabled())
        B_ModificaModalidadeClick(Sender);
}

void TF_Titulo_Pagar_Detalhe::B_ExcluiModalidadeClick(ui::Component*)
{
    if (!B_ExcluiModalidade->Enabled())
        return;
    try {
        abreDialogo("Modalidade.Exclui");
    } catch (...) {
        ReabreModalidades();
        throw;
    }
    ReabreModalidades();
}

// ---- the favoured party ----

void TF_Titulo_Pagar_Detalhe::B_FavorecidoClick(ui::Component*)
{
    db::Query& t = *MainTable;
    if (t.FieldByName("CODIGO_FORNECEDOR").IsNull()) {
        ui::MessageDlg("Informe o Fornecedor!", ui::MsgDlgType::Error, ui::mbOK);
        sys::Abort();
    }
    if (DBEdit_Favorecido->CanFocus())
        DBEdit_Favorecido->SetFocus();
    const Variant r = forms::PesquisaGlobal(
        kFavorecidos, {{"FORNECEDOR", t.FieldByName("CODIGO_FORNECEDOR").AsVariant()}}, 1, 2, 3, forms::pgWordSearch);
    if (r.isNull())
        return;
    editaTitulo();
    t.FieldByName("CODIGO_FAVORECIDO").SetValue(r);
    DBEdit_FavorecidoExit(B_Favorecido);
}

void TF_Titulo_Pagar_Detalhe::rotuloDocumentoFavorecido(const std::string& tipoPessoa)
{
    Label_CnpjFavorecido->SetCaption(tipoPessoa == "J" ? "CNPJ" : "CPF");
}

void TF_Titulo_Pagar_Detalhe::DBEdit_FavorecidoExit(ui::Component*)
{
    db::Query& t = *MainTable;
    if (Numero(t.FieldByName("CODIGO_FAVORECIDO").AsVariant()) == 0)
        return;
    db::Query q;
    PreparaConsulta(q, kFavorecido);
    q.ParamByName("FAVORECIDO").SetValue(t.FieldByName("CODIGO_FAVORECIDO").AsVariant());
    q.ParamByName("FORNECEDOR").SetValue(t.FieldByName("CODIGO_FORNECEDOR").AsVariant());
    q.Open();
    editaTitulo();
    if (q.IsEmpty()) {
        for (const char* c :
             {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            t.FieldByName(c).Clear();
        ui::MessageDlg("Favorecido inválido, ou não ativo no Sistema!", ui::MsgDlgType::Warning, ui::mbOK);
        sys::Abort();
    }
    const auto v = [&](const char* c) { return q.FieldByName(c).AsString(); };
    t.FieldByName("RAZAO_FAVORECIDO").SetAsString(v("RAZAO_SOCIAL"));
    t.FieldByName("CGC_FAVORECIDO").SetAsString(v("CGC"));
    t.FieldByName("BANCO_FAV").SetAsString(v("CODIGO_BANCO") + "-" + v("NOME_BANCO"));
    t.FieldByName("CODIGO_AGENCIA_FAV").SetAsString(v("AGENCIA") + "-" + v("DIGITO_AGENCIA"));
    t.FieldByName("CONTA_CORRENTE_FAV").SetAsString(v("CONTA") + "-" + v("DIGITO_CONTA"));
    t.FieldByName("CODIGO_BANCO_FAVORECIDO_CCE").SetValue(q.FieldByName("CODIGO_BANCO").AsVariant());
    t.FieldByName("TIPO_PESSOA_FAVORECIDO_CCE").SetValue(q.FieldByName("TIPO_PESSOA_FAVORECIDO").AsVariant());
    t.FieldByName("CONTA_FAVORECIDO_CCE").SetValue(q.FieldByName("CONTA").AsVariant());
    t.FieldByName("DIGITO_CONTA_FAVORECIDO_CCE").SetValue(q.FieldByName("DIGITO_CONTA").AsVariant());
    t.FieldByName("AGENCIA_FAVORECIDO_CCE").SetValue(q.FieldByName("AGENCIA").AsVariant());
    t.FieldByName("DIGITO_AGENCIA_CCE").SetValue(q.FieldByName("DIGITO_AGENCIA").AsVariant());
    rotuloDocumentoFavorecido(v("TIPO_PESSOA"));
}

} // namespace zepta::payables
