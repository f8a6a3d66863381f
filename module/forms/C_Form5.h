#pragma once
// The newer single-form base from which most dialogs derive: the tool bar with its exit button,
// Esc to leave, and Enter moving through the fields (a memo keeps it). Descendants that handle
// create, show, destroy or a key press call the base step first.
#include "module/forms/C_Global_Form5.h"
#include "platform/ui/Menus.h"

namespace zepta::forms {

// The controls of the single form's frame, and the texts in which the two generations differ.
struct FrameFormularioSimples {
    platform::ui::TSpeedButton*& B_Sair;
    platform::ui::TPopupMenu*& Menu;
    platform::ui::TMenuItem*& Sair1;
    const char* nomeMenu;
    const char* dicaSair;
    const char* itemSair;
};
// Builds it: a sizeable border, keys previewed, the bar's exit button (`sair` its click) and the
// form's menu with the exit entry on Esc (`sair1` its click).
void MontaFormularioSimples(platform::ui::TForm& form, const FrameFormularioSimples& frame,
                            platform::ui::NotifyEvent sair, platform::ui::NotifyEvent sair1);

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    ZEPTA_UI_CLASS(TF_Single_Form5, TF_Global_Form5)
    explicit TF_Single_Form5(platform::ui::Component* owner);

    platform::ui::TSpeedButton* B_Sair;
    platform::ui::TPopupMenu* PopupMenu3;
    platform::ui::TMenuItem* Sair1;

    virtual void FormCreate(platform::ui::Component* Sender);
    virtual void FormShow(platform::ui::Component* Sender);
    virtual void FormDestroy(platform::ui::Component* Sender);
    virtual void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);
    virtual void B_SairClick(platform::ui::Component* Sender);
    void Sair1Click(platform::ui::Component* Sender);
};

} // namespace zepta::forms
