/*
 * Lets the user set where each item of a bank's cheque is printed, through a picture of the
 * cheque. Each item button opens a small position dialog bound to that item's line and column in
 * the bank row. Both forms work on the data source they are given and never post: typed values
 * stay in the row for the caller to save. The code therefore takes care that the focused edit
 * hands over its text before a form is left.
 */
#include "module/payables/banks/U_BancoDetalheCheque.h"

#include "module/common/U_Dialogo.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/C_DetailGrid5.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/ControlTable.h"

namespace zepta::payables {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// A printed item of the cheque picture: a flat button with the item's sample text.
void item(ui::TSpeedButton& b)
{
    b.SetFlat(true);
    b.Font().SetColor(ui::clNavy);
}

} // namespace

// The data source is kept by reference, so the caller's source has to live as long as this form.
TF_BancoDetalheCheque::TF_BancoDetalheCheque(ui::Component* owner, db::DataSource& banco)
    : forms::TF_Single_Form5(owner)
    , DS_Banco(banco)
{
    SetName("F_BancoDetalheCheque");
    SetCaption("Cheque");
    SetClientWidth(640);
    SetClientHeight(330);

    using namespace ui::table;
    // Makes the setup step for an edit bound to one column of the bank row. The name is moved into
    // the inner function, which runs later, when Build creates the control.
    const auto campo = [this](std::string nome) {
        return [this, nome = std::move(nome)](ui::TDBEdit& e) {
            e.SetDataField(nome);
            e.SetDataSource(&DS_Banco);
        };
    };
    // Makes the click handler of one item. The title and column names are captured by value
    // because the click comes long after the constructor's arguments are gone.
    const auto botao = [this](const std::string& titulo, const std::string& linha, const std::string& coluna) {
        return ui::table::Handler(
            [this, titulo, linha, coluna](ui::Component&, ui::Component*) { MostraPosicao(titulo, linha, coluna); });
    };
    const auto branco = [](ui::TPanel& p) {
        p.SetColor(ui::clWhite);
        p.SetCaption("");
    };
    // Each item button is tied to a LINHA_ and COLUNA_ pair with the same ending, for example
    // LINHA_DATA with COLUNA_DATA. The amount in words takes two buttons and two pairs, since its
    // two printed lines are placed separately. An ampersand in a sample text marks the access key
    // and is not part of the text.
    Build(
        *this,
        {
            {Existing(), "Panel_ToolBar", "", "", "", Line()},
            {Group(), "grpMedidas", "", "", "", Line(), {}, Lines()},
            {New(Label1), "Label1", "grpMedidas", "Quantidade Linhas", "", ui::table::Caption()},
            {New(DBEdit1, campo("QUANTIDADE_LINHAS")), "DBEdit1", "grpMedidas", "", "", Editor(6)},
            {New(Label2), "Label2", "grpMedidas", "Largura", "", ui::table::Caption()},
            {New(DBEdit2, campo("LARGURA")), "DBEdit2", "grpMedidas", "", "", Editor(6)},
            {New(Panel1, branco), "Panel1", "", "", "", Fill(8, 80), {}, Lines()},
            {Spring(), "", "Panel1", "", "", Line()},
            {New(B_Valor, item), "B_Valor", "Panel1", "&R$ 1.234,78", "", Beside(16),
             botao("Informe os valores...", "LINHA_VALOR", "COLUNA_VALOR")},
            {New(Label3), "Label3", "Panel1", "Pague por este cheque", "", Line()},
            {New(B_Extenso1, item), "B_Extenso1", "Panel1", "(&Hum mil, Duzentos e trinta e quatro reais e Setenta e ",
             "", Beside(), botao("Informe os Valores...", "LINHA_EXTENSO1", "COLUNA_EXTENSO1")},
            {New(B_Extenso2, item), "B_Extenso2", "Panel1", "&Oito Centavos)**********************************", "",
             Line(), botao("Informe os Valores...", "LINHA_EXTENSO2", "COLUNA_EXTENSO2")},
            {New(Label4), "Label4", "Panel1", "Nominal a", "", Line()},
            {New(B_Nominal, item), "B_Nominal", "Panel1", "Nome da Empresa", "", Beside(),
             botao("Informe o Valor...", "LINHA_NOMINAL", "COLUNA_NOMINAL")},
            {Spring(), "", "Panel1", "", "", Line()},
            {New(B_Data, item), "B_Data", "Panel1", "Cidade, Dia de Mês ", "", Beside(),
             botao("Informe os Valores...", "LINHA_DATA", "COLUNA_DATA")},
            {New(B_Ano, item), "B_Ano", "Panel1", "Ano", "", Beside(),
             botao("Informe os Valores...", "LINHA_ANO", "COLUNA_ANO")},
            {Spring(), "", "Panel1", "", "", Line()},
            {New(Bevel1), "Bevel1", "Panel1", "", "", Beside(30)},
            {New(Label5), "Label5", "Panel1", "Assinatura", "", Line()},
        },
        Flush());
}

void TF_BancoDetalheCheque::FormShow(ui::Component* Sender)
{
    // The base runs first; the focus then goes to the number of lines, provided the control can
    // take it.
    forms::TF_Single_Form5::FormShow(Sender);
    if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
}

void TF_BancoDetalheCheque::B_SairClick(ui::Component* Sender)
{
    forms::TF_Single_Form5::B_SairClick(Sender);
    // Moving the focus hands what was typed in either field to the row.
    if (DBEdit2->CanFocus())
        DBEdit2->SetFocus();
    if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
}

// All item buttons end here; they differ only in the title and the two column names. The dialog's
// modal result is ignored, because OK and Cancel both keep what was typed.
void TF_BancoDetalheCheque::MostraPosicao(const std::string& Titulo, const std::string& CampoLinha,
                                          const std::string& CampoColuna)
{
    ComDialogo<TF_BancoDetalheChequePosicao>(this, std::forward_as_tuple(DS_Banco, Titulo, CampoLinha, CampoColuna),
                                             [](TF_BancoDetalheChequePosicao& d) { d.ShowModal(); });
}

// One form serves all the cheque items: the caller's column names decide which two fields of the
// bank row the edits show and change.
TF_BancoDetalheChequePosicao::TF_BancoDetalheChequePosicao(ui::Component* owner, db::DataSource& banco,
                                                           const std::string& titulo, const std::string& campoLinha,
                                                           const std::string& campoColuna)
    : ui::TForm(owner)
{
    SetName("F_BancoDetalheChequePosicao");
    SetCaption(titulo);
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::FormPosition::ScreenCenter);
    SetClientWidth(220);
    SetClientHeight(110);

    using namespace ui::table;
    using F = TF_BancoDetalheChequePosicao;
    // Holds a reference to the caller's data source, not to a copy, so the edits work on the same
    // row as the cheque form.
    const auto campo = [&banco](std::string nome) {
        return [&banco, nome = std::move(nome)](ui::TDBEdit& e) {
            e.SetDataField(nome);
            e.SetDataSource(&banco);
        };
    };
    // The toolbar rows and the body rows are joined into one table, so that a single Build creates
    // them all.
    Build(*this,
          Join({forms::BarraOKCancela(ToolBar1, B_OK, B_Cancela, On(&F::B_OKClick), On(&F::B_CancelaClick), Line()),
                {
                    {Group(), "Corpo", "", "", "", Line(), {}, Lines()},
                    {New(Label1), "Label1", "Corpo", "Linha", "", ui::table::Caption()},
                    {New(WimbelDBSpinEdit1, campo(campoLinha)), "WimbelDBSpinEdit1", "Corpo", "", "", Editor(6)},
                    {New(Label2), "Label2", "Corpo", "Coluna", "", ui::table::Caption()},
                    {New(WimbelDBSpinEdit2, campo(campoColuna)), "WimbelDBSpinEdit2", "Corpo", "", "", Editor(6)},
                }}));
    // The caption is changed only now because B_OK does not exist until Build has run.
    B_OK->SetCaption("&Ok");
    // The focus is set on show, since a control cannot take it while its form is still hidden.
    OnShow = [this](ui::Component*) {
        if (WimbelDBSpinEdit1->CanFocus())
            WimbelDBSpinEdit1->SetFocus();
    };
}

// Either button leaves what was typed in the bank row: the focused edit hands its text over first
// (a bar button takes no focus, so no exit would write it).
void TF_BancoDetalheChequePosicao::B_OKClick(ui::Component*)
{
    forms::ExecutaSaidaPendente(*this, false);
    // Setting the modal result is what ends ShowModal, so it comes after the pending text has
    // reached the row.
    SetModalResult(ui::mrOk);
}

void TF_BancoDetalheChequePosicao::B_CancelaClick(ui::Component*)
{
    forms::ExecutaSaidaPendente(*this, false);
    // Differs from OK only in the result value: nothing typed is undone.
    SetModalResult(ui::mrCancel);
}

} // namespace zepta::payables
