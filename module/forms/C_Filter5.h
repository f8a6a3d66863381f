#pragma once
// The newer parameter-dialog base: OK and Cancel on a tool bar. Both make the focused field hand
// its text over before the dialog ends, so a descendant reads what was typed.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace zepta::forms {

// The bar both generations of the parameter dialog hold.
struct TBarraDoFiltro {
    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;
};

class TFilter5 : public platform::ui::TForm, public TBarraDoFiltro {
public:
    ZEPTA_UI_CLASS(TFilter5, platform::ui::TForm)
    explicit TFilter5(platform::ui::Component* owner);

    virtual void B_OKClick(platform::ui::Component* Sender);
    virtual void B_CancelaClick(platform::ui::Component* Sender);
    virtual void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);
};

} // namespace zepta::forms
