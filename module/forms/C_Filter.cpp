#include "module/forms/C_Filter.h"

#include "module/forms/BarrasFerramentas.h"
#include "module/forms/TeclaEnter.h"

namespace zepta::forms {

namespace ui = platform::ui;

TFilter::TFilter(ui::Component* owner)
    : ui::TForm(owner)
{
    SetCaption("Filter");
    SetBorderStyle(ui::BorderStyle::Single);
    SetPosition(ui::FormPosition::ScreenCenter);
    SetKeyPreview(true);

    ui::table::Build(*this,
                     BarraOKCancela(ToolBar1, B_OK, B_Cancela, ui::table::On(&TFilter::B_OKClick),
                                    ui::table::On(&TFilter::B_CancelaClick)));
    ToolBar1->SetAlign(ui::Align::Top);

    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
}

void TFilter::B_OKClick(ui::Component*)
{
    SetActiveControl(nullptr);
    if (Modal())
        SetModalResult(ui::mrOk);
    else
        Close();
}

void TFilter::B_CancelaClick(ui::Component*) { Close(); }

void TFilter::FormKeyPress(ui::Component*, char32_t& Key) { EnterNoFormulario(*this, Key, true); }

} // namespace zepta::forms
