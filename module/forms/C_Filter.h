#pragma once
// The older parameter-dialog base: OK and Cancel on a tool bar; OK ends a modal show with OK,
// Cancel with Cancel.
#include "module/forms/C_Filter5.h"

namespace zepta::forms {

class TFilter : public platform::ui::TForm, public TBarraDoFiltro {
public:
    ZEPTA_UI_CLASS(TFilter, platform::ui::TForm)
    explicit TFilter(platform::ui::Component* owner);

    virtual void B_OKClick(platform::ui::Component* Sender);
    virtual void B_CancelaClick(platform::ui::Component* Sender);
    virtual void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);
};

} // namespace zepta::forms
