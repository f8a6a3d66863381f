#pragma once
// The module's handler of unexpected errors. It shows the suite's text for the error and keeps
// the raw message as technical information the user can copy. An error of the accounting's
// online posting ("CTB_ONLINE") shows the inconsistencies the posting found instead, when
// there are any. The handler never fails in turn and is never entered twice.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <exception>
#include <string>

namespace zepta::frame {

class TF_Erro : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_Erro, platform::ui::TForm)
    explicit TF_Erro(platform::ui::Component* owner);
    // Freed by its owner, the dialog clears F_Erro itself.
    ~TF_Erro() override;

    std::string sMensagemTecnica;

    platform::ui::TImage* Image_Fundo;
    platform::ui::TImage* Image_Icone;
    platform::ui::TMemo* Memo1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* CopiarInformacoesTecnicas1;
    platform::ui::TMenuItem* Fechar1;

    // The application's exception handler.
    void Translate(platform::ui::Component* Sender, std::exception_ptr E);

    void CopiarInformacoesTecnicas1Click(platform::ui::Component* Sender);
    void B_OKClick(platform::ui::Component* Sender);
    // The text the copy puts on the clipboard.
    std::string InformacoesTecnicas() const;

private:
    void MostraErro(const std::string& mensagem);
    // The accounting path; false when there was nothing to show.
    bool MostraInconsistencias();
    bool tratando_ = false;
};

extern TF_Erro* F_Erro;

} // namespace zepta::frame
