#include "module/forms/C_Global_Form.h"

namespace zepta::forms {

namespace ui = platform::ui;

BarraFerramentasGlobal MontaFormularioGlobal(ui::TForm& form)
{
    BarraFerramentasGlobal b{};
    form.SetCaption("<Inserir um Título>");
    form.SetBorderStyle(ui::BorderStyle::Single);
    form.SetPosition(ui::FormPosition::ScreenCenter);

    b.Panel_ToolBar = ui::Make<ui::TPanel>(&form, "Panel_ToolBar");
    b.Panel_ToolBar->SetParent(&form);
    b.Panel_ToolBar->SetAlign(ui::Align::Top);
    b.Panel_ToolBar->SetColor(ui::clWhite);
    b.Panel_ToolBar->SetBevelOuter(ui::TPanel::Bevel::None);
    b.Panel_ToolBar->SetCaption("");
    // One row of buttons: the bar inside fills its panel, so the panels carry the height.
    b.Panel_ToolBar->SetHeight(32);

    b.Bevel_Panel = ui::Make<ui::TBevel>(&form, "Bevel_Panel");
    b.Bevel_Panel->SetParent(b.Panel_ToolBar);
    b.Bevel_Panel->SetAlign(ui::Align::Bottom);
    b.Bevel_Panel->SetShape(ui::TBevel::Shape::BottomLine);

    b.Panel_TopToolBar = ui::Make<ui::TPanel>(&form, "Panel_TopToolBar");
    b.Panel_TopToolBar->SetParent(b.Panel_ToolBar);
    b.Panel_TopToolBar->SetAlign(ui::Align::Top);
    b.Panel_TopToolBar->SetColor(ui::clWhite);
    b.Panel_TopToolBar->SetBevelOuter(ui::TPanel::Bevel::None);
    b.Panel_TopToolBar->SetCaption("");
    b.Panel_TopToolBar->SetHeight(30);

    b.ToolBar1 = ui::Make<ui::TToolBar>(&form, "ToolBar1");
    b.ToolBar1->SetParent(b.Panel_TopToolBar);
    b.ToolBar1->SetAlign(ui::Align::Client);
    b.ToolBar1->SetColor(ui::clWhite);
    b.ToolBar1->SetButtonWidth(70);
    b.ToolBar1->SetButtonHeight(26);
    b.ToolBar1->SetShowCaptions(true);
    b.ToolBar1->SetFlat(true);

    // The bar's buttons in a row, the line under them; a screen stacks this strip on top.
    namespace lay = ui::layout;
    b.ToolBar1->SetLayout(lay::Bar());
    b.Panel_TopToolBar->SetLayout(lay::Flush(lay::Column({b.ToolBar1})));
    b.Panel_ToolBar->SetLayout(lay::Flush(lay::Column({b.Panel_TopToolBar, b.Bevel_Panel})));
    return b;
}

TF_Global_Form::TF_Global_Form(ui::Component* owner) : ui::TForm(owner)
{
    const BarraFerramentasGlobal b = MontaFormularioGlobal(*this);
    Panel_ToolBar = b.Panel_ToolBar;
    Bevel_Panel = b.Bevel_Panel;
    Panel_TopToolBar = b.Panel_TopToolBar;
    ToolBar1 = b.ToolBar1;
}

} // namespace zepta::forms
