#include "module/forms/C_Global_Form.h"

namespace zepta::forms {

namespace ui = platform::ui;

TF_Global_Form::TF_Global_Form(ui::Component* owner) : ui::TForm(owner)
{
    SetCaption("<Inserir um Título>");
    SetBorderStyle(ui::BorderStyle::Single);
    SetPosition(ui::FormPosition::ScreenCenter);

    Panel_ToolBar = ui::Make<ui::TPanel>(this, "Panel_ToolBar");
    Panel_ToolBar->SetParent(this);
    Panel_ToolBar->SetAlign(ui::Align::Top);
    Panel_ToolBar->SetColor(ui::clWhite);
    Panel_ToolBar->SetBevelOuter(ui::TPanel::Bevel::None);
    Panel_ToolBar->SetCaption("");

    Bevel_Panel = ui::Make<ui::TBevel>(this, "Bevel_Panel");
    Bevel_Panel->SetParent(Panel_ToolBar);
    Bevel_Panel->SetAlign(ui::Align::Bottom);
    Bevel_Panel->SetShape(ui::TBevel::Shape::BottomLine);

    Panel_TopToolBar = ui::Make<ui::TPanel>(this, "Panel_TopToolBar");
    Panel_TopToolBar->SetParent(Panel_ToolBar);
    Panel_TopToolBar->SetAlign(ui::Align::Top);
    Panel_TopToolBar->SetColor(ui::clWhite);
    Panel_TopToolBar->SetBevelOuter(ui::TPanel::Bevel::None);
    Panel_TopToolBar->SetCaption("");

    ToolBar1 = ui::Make<ui::TToolBar>(this, "ToolBar1");
    ToolBar1->SetParent(Panel_TopToolBar);
    ToolBar1->SetAlign(ui::Align::Client);
    ToolBar1->SetColor(ui::clWhite);
    ToolBar1->SetButtonWidth(70);
    ToolBar1->SetButtonHeight(26);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetFlat(true);
}

} // namespace zepta::forms
