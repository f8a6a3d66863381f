/*
 * Turns the inherited query dialog into an export dialog, with the base's search button serving as
 * the save button. The caller sets Q_Registro or ppRelatorio beforehand, and the format chosen at
 * saving time decides which is used: PDF takes the page report, Excel the dataset. FormCreate and
 * FormDestroy tie the life of the shared print form to this dialog.
 */
#include "module/forms/U_RelatorioExportar.h"

#include "module/forms/C_Print_Form5.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace sys = platform::sys;

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(ui::Component* owner)
    : TF_Consult_Form5(owner)
{
    SetName("F_RelatorioExportar");
    SetCaption("Exportar");
    SetClientWidth(489);
    SetClientHeight(168);
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetPosition(ui::FormPosition::ScreenCenter);
    B_Localiza->SetCaption("&Salvar");
    B_Localiza->SetHint("Salvar");
    b_detalhe->SetVisible(false);
    b_imprime->SetVisible(false);
    SaveDialog1 = ui::Make<ui::TSaveDialog>(this, "SaveDialog1");

    using namespace ui::table;
    using F = TF_RelatorioExportar;
    Build(
        *this,
        {
            {Existing(), "Panel_ToolBar", "", "", "", Line()},
            {New(Panel1), "Panel1", "", "", "", Line()},
            {New(Label1), "Label1", "Panel1", "Formato", "", ui::table::Caption()},
            {New(cxComboFormaExportar,
                 [](ui::TComboBox& c) {
                     c.SetStyle(ui::TComboBox::Style::DropDownList);
                     // Pdf() compares the selected text with "PDF", so changing that entry means
                     // changing the comparison too.
                     c.SetItems({"Excel", "PDF"});
                     c.SetTabStop(true);
                 }),
             "cxComboFormaExportar", "Panel1", "", "", Editor(12)},
            {New(Label2), "Label2", "Panel1", "Caminho", "", ui::table::Caption()},
            {Group(), "grpCaminho", "Panel1", "", "", Editor()},
            {New(caminho, [](ui::TEdit& e) { e.SetTabStop(true); }), "caminho", "grpCaminho", "", "",
             Beside(50).Stretched()},
            {New(b_arquivo), "b_arquivo", "grpCaminho", "...", "Escolher o arquivo", Beside(), On(&F::b_arquivoClick)},
            {Spring(), "", "", "", "", Fill()},
        },
        Flush());
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    // The global is cleared only if it points to this instance, so destroying another one leaves
    // it usable.
    if (F_RelatorioExportar == this)
        F_RelatorioExportar = nullptr;
}

void TF_RelatorioExportar::FormCreate(ui::Component* Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    F_Print_Form5 = ui::TForm::Create<TF_Print_Form5>(&ui::Application());
}

void TF_RelatorioExportar::FormDestroy(ui::Component* Sender)
{
    TF_Consult_Form5::FormDestroy(Sender);
    // The print form is owned by the application, not by this dialog, so it would otherwise live
    // on until the application ends.
    if (F_Print_Form5 != nullptr)
        F_Print_Form5->Free();
}

void TF_RelatorioExportar::FormShow(ui::Component* Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    // Each showing starts again at "Excel", whatever was chosen before.
    cxComboFormaExportar->SetItemIndex(0);
}

bool TF_RelatorioExportar::Pdf() const { return cxComboFormaExportar->Text() == "PDF"; }

void TF_RelatorioExportar::b_arquivoClick(ui::Component*)
{
    // Extension and filter follow the format selected at the moment of the click; cancelling the
    // dialog leaves the path as it was.
    SaveDialog1->DefaultExt = Pdf() ? "pdf" : "xlsx";
    SaveDialog1->Filter = Pdf() ? "PDF (*.pdf)|*.pdf" : "Excel (*.xlsx)|*.xlsx";
    if (SaveDialog1->Execute())
        caminho->SetText(SaveDialog1->FileName);
}

void TF_RelatorioExportar::B_LocalizaClick(ui::Component* Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    // A path of blanks only counts as missing, and the focus then goes to the edit.
    const std::string arquivo = sys::trim(caminho->Text());
    if (arquivo.empty()) {
        ui::MessageDlg("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!",
                       ui::MsgDlgType::Information, ui::mbOK);
        FocusControl(caminho);
        return;
    }
    if (Pdf()) {
        if (ppRelatorio == nullptr)
            return;
        // The extension is added only when the path does not already end with it.
        const bool temExtensao =
            sys::lowerCase(arquivo).size() >= 4 && sys::lowerCase(arquivo).compare(arquivo.size() - 4, 4, ".pdf") == 0;
        // "Lista.PDF" stays as typed and "Lista" becomes "Lista.pdf". The length test comes first
        // because a path shorter than four characters would make the start position wrap around.
        TF_Print_Form5::exportar_pdf(*ppRelatorio, temExtensao ? arquivo : arquivo + ".pdf");
    } else if (Q_Registro != nullptr) {
        // The spreadsheet path is passed on as typed, with no extension added here.
        TF_Print_Form5::exportar_excel2(*Q_Registro, arquivo);
    }
}

} // namespace zepta::forms
