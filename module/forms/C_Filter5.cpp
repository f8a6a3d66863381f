#include "module/forms/C_Filter5.h"

#include "module/forms/BarrasFerramentas.h"
#include "module/forms/TeclaEnter.h"

namespace zepta::forms {

namespace ui = platform::ui;

TFilter5::TFilter5(ui::Component* owner)
    : ui::TForm(owner)
{
    SetCaption("Filter5");
    SetKeyPreview(true);

    ui::table::Build(*this,
                     BarraOKCancela(ToolBar1, B_OK, B_Cancela, ui::table::On(&TFilter5::B_OKClick),
                                    ui::table::On(&TFilter5::B_CancelaClick)));
    ToolBar1->SetAlign(ui::Align::Top);
    ToolBar1->SetButtonWidth(67);
    ToolBar1->SetButtonHeight(25);
    B_OK->SetBounds(0, 0, 67, 25);
    B_Cancela->SetBounds(67, 0, 67, 25);

    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
}

void TFilter5::B_OKClick(ui::Component*)
{
    SetActiveControl(nullptr);
    SetModalResult(ui::mrOk);
}

void TFilter5::B_CancelaClick(ui::Component*)
{
    SetActiveControl(nullptr);
    SetModalResult(ui::mrCancel);
}

void TFilter5::FormKeyPress(ui::Component*, char32_t& Key)
{
    if (Key != 13)
        return;
    ui::TWinControl* ativo = ActiveControl();
    if (ativo == nullptr)
        return;
    Key = 0;
    if (EhGrade(ativo)) {
        AvancaColunaGrade(ativo);
        return;
    }
    try {
        SelectNext(ativo, true, true);
    } catch (...) {
        // A field that cannot be left keeps the focus; the move is simply not made.
    }
}

} // namespace zepta::forms
