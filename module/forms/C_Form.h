#pragma once
// The older single-form base: as the newer one, except that Enter leaves a memo too (only grids
// keep it) and its exit texts are the Spanish ones it was drawn with.
#include "module/forms/C_Form5.h"
#include "module/forms/C_Global_Form.h"
#include "platform/ui/Menus.h"

namespace zepta::forms {

class TF_Single_Form : public TF_Global_Form {
public:
    ZEPTA_UI_CLASS(TF_Single_Form, TF_Global_Form)
    explicit TF_Single_Form(platform::ui::Component* owner);

    platform::ui::TSpeedButton* B_Sair;
    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* Sair1;

    virtual void FormCreate(platform::ui::Component* Sender);
    virtual void FormShow(platform::ui::Component* Sender);
    virtual void FormDestroy(platform::ui::Component* Sender);
    virtual void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);
    virtual void B_SairClick(platform::ui::Component* Sender);
    void Sair1Click(platform::ui::Component* Sender);
};

} // namespace zepta::forms
