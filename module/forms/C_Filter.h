#pragma once
// The older parameter-dialog base: OK and Cancel on a tool bar; OK ends a modal show with OK,
// Cancel with Cancel.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace zepta::forms {

class TFilter : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TFilter, platform::ui::TForm)
    explicit TFilter(platform::ui::Component* owner);

    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;

    virtual void B_OKClick(platform::ui::Component* Sender);
    virtual void B_CancelaClick(platform::ui::Component* Sender);
    virtual void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);
};

} // namespace zepta::forms
