#include "module/forms/C_Filter.h"

#include "module/forms/TeclaEnter.h"

namespace zepta::forms {

namespace ui = platform::ui;

TFilter::TFilter(ui::Component* owner) : ui::TForm(owner)
{
    SetCaption("Filter");
    SetBorderStyle(ui::BorderStyle::Single);
    SetPosition(ui::FormPosition::ScreenCenter);
    SetKeyPreview(true);

    ToolBar1 = ui::Make<ui::TToolBar>(this, "ToolBar1");
    ToolBar1->SetParent(this);
    ToolBar1->SetAlign(ui::Align::Top);
    ToolBar1->SetShowCaptions(true);

    B_OK = ui::Make<ui::TSpeedButton>(this, "B_OK");
    B_OK->SetParent(ToolBar1);
    B_OK->SetCaption("&OK");
    B_OK->OnClick = [this](ui::Component* s) { B_OKClick(s); };

    B_Cancela = ui::Make<ui::TSpeedButton>(this, "B_Cancela");
    B_Cancela->SetParent(ToolBar1);
    B_Cancela->SetCaption("&Cancela");
    B_Cancela->OnClick = [this](ui::Component* s) { B_CancelaClick(s); };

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

void TFilter::FormKeyPress(ui::Component*, char32_t& Key)
{
    if (Key != 13)
        return;
    ui::TWinControl* ativo = ActiveControl();
    if (EhGrade(ativo)) {
        AvancaColunaGrade(ativo);
        Key = 0;
        return;
    }
    if (dynamic_cast<ui::TMemo*>(ativo) != nullptr)
        return;
    Key = 0;
    SelectNext(ativo, true, true);
}

} // namespace zepta::forms
