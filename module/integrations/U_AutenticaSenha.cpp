/*
 * Shows a dialog that asks for a mailbox password and leaves the answer in its public members for
 * the caller to read after it closes. The caller sets SenhaLembrada before showing it, because
 * FormShow uses that flag to decide whether the note about a remembered password appears.
 * B_ConfirmaClick sets Autenticou and closes, B_SairClick clears it and closes, and
 * UsaSenhaLembrada combines both flags with the content of the password box.
 */
#include "module/integrations/U_AutenticaSenha.h"

#include "module/forms/BarrasFerramentas.h"
#include "platform/sys/Secret.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

namespace zepta::integrations {

namespace ui = platform::ui;
namespace sys = platform::sys;

TF_AutenticaSenha* F_AutenticaSenha = nullptr;

TF_AutenticaSenha::TF_AutenticaSenha(ui::Component* owner)
    : forms::TF_Single_Form5(owner)
{
    SetName("F_AutenticaSenha");
    SetCaption("Autenticação da Senha de Email");
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetPosition(ui::FormPosition::ScreenCenter);
    B_Sair->SetCaption("C&ancelar");
    B_Sair->SetHint("Fechar a tela cancelando o processo");

    using namespace ui::table;
    using F = TF_AutenticaSenha;
    Build(*this,
          {
              {New(B_Confirma,
                   [](ui::TSpeedButton& b) {
                       forms::BotaoDeBarra(b);
                       b.Font().SetStyle(ui::fsBold);
                       b.Font().SetColor(ui::clNavy);
                   }),
               "B_Confirma",
               "ToolBar1",
               "&Confirmar",
               "Confirmar a Senha",
               {},
               On(&F::B_ConfirmaClick)},
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(Panel1), "Panel1", "", "", "", Line()},
              {New(Label1), "Label1", "Panel1", "Email", "", ui::table::Caption()},
              {New(edtEmail,
                   [](ui::TEdit& e) {
                       e.SetEnabled(false);
                       e.SetTabStop(false);
                   }),
               "edtEmail", "Panel1", "", "", Editor(40)},
              {New(Label2), "Label2", "Panel1", "Senha", "", ui::table::Caption()},
              {New(edtSenha,
                   [](ui::TEdit& e) {
                       e.SetPasswordChar(U'*');
                       e.SetTabStop(true);
                   }),
               "edtSenha", "Panel1", "", "", Editor(24)},
              {New(LSenhaLembrada), "LSenhaLembrada", "Panel1",
               "Há uma senha lembrada: deixe a senha em branco para usá-la.", "", Line()},
              {New(cbGravaSenha, [](ui::TCheckBox& c) { c.SetTabStop(true); }), "cbGravaSenha", "Panel1",
               "Lembrar Senha", "", Line()},
          },
          Flush());
    // Confirmar first, Cancelar after it.
    B_Sair->BringToFront();
    // However the dialog closes, the typed password goes with it once the caller has read it.
}

TF_AutenticaSenha::~TF_AutenticaSenha()
{
    std::string senha = edtSenha->Text();
    sys::WipeSecret(senha);
    // The global is cleared only when it points to this very instance, so destroying a second
    // prompt does not drop the pointer to the first.
    if (F_AutenticaSenha == this)
        F_AutenticaSenha = nullptr;
}

void TF_AutenticaSenha::FormShow(ui::Component* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Read here and not in the constructor: the flag is still false while the constructor runs,
    // and the caller can set it only afterwards.
    LSenhaLembrada->SetVisible(SenhaLembrada);
    if (edtSenha->CanFocus())
        FocusControl(edtSenha);
}

// Meaningful after the dialog closes, since it needs Autenticou. The box must be exactly empty,
// without trimming.
bool TF_AutenticaSenha::UsaSenhaLembrada() const { return Autenticou && SenhaLembrada && edtSenha->Text().empty(); }

void TF_AutenticaSenha::B_ConfirmaClick(ui::Component*)
{
    const bool vazia = sys::trim(edtSenha->Text()).empty();
    // With SenhaLembrada true an empty box passes; with it false the same box is refused. Two
    // spaces are refused in both cases, because the trimmed text is empty while the raw text is
    // not.
    if (vazia && !(SenhaLembrada && edtSenha->Text().empty())) {
        ui::MessageDlg("Informe a senha e confirme!", ui::MsgDlgType::Information, ui::mbOK);
        if (edtSenha->CanFocus())
            FocusControl(edtSenha);
        // The dialog stays open and Autenticou keeps its value.
        return;
    }
    Autenticou = true;
    Close();
}

void TF_AutenticaSenha::B_SairClick(ui::Component*)
{
    // Clears a confirmation left from an earlier showing of the same instance.
    Autenticou = false;
    Close();
}

} // namespace zepta::integrations
