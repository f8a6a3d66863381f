#include "module/forms/C_Filter5.h"

#include "module/forms/TeclaEnter.h"

namespace zepta::forms {

namespace ui = platform::ui;

TFilter5::TFilter5(ui::Component* owner) : ui::TForm(owner)
{
    SetCaption("Filter5");
    SetKeyPreview(true);

    ToolBar1 = ui::Make<ui::TToolBar>(this, "ToolBar1");
    ToolBar1->SetParent(this);
    ToolBar1->SetAlign(ui::Align::Top);
    ToolBar1->SetButtonWidth(67);
    ToolBar1->SetButtonHeight(25);
    ToolBar1->SetShowCaptions(true);

    B_OK = ui::Make<ui::TSpeedButton>(this, "B_OK");
    B_OK->SetParent(ToolBar1);
    B_OK->SetCaption("&OK");
    B_OK->SetBounds(0, 0, 67, 25);
    B_OK->OnClick = [this](ui::Component* s) { B_OKClick(s); };

    B_Cancela = ui::Make<ui::TSpeedButton>(this, "B_Cancela");
    B_Cancela->SetParent(ToolBar1);
    B_Cancela->SetCaption("&Cancela");
    B_Cancela->SetBounds(67, 0, 67, 25);
    B_Cancela->OnClick = [this](ui::Component* s) { B_CancelaClick(s); };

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
