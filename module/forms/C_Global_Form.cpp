#include "module/forms/C_Global_Form.h"

#include "platform/ui/ControlTable.h"

namespace zepta::forms {

namespace ui = platform::ui;

BarraFerramentasGlobal MontaFormularioGlobal(ui::TForm& form)
{
    BarraFerramentasGlobal b {};
    form.SetCaption("<Inserir um Título>");
    form.SetBorderStyle(ui::BorderStyle::Single);
    form.SetPosition(ui::FormPosition::ScreenCenter);

    // One row of buttons: the bar inside fills its panel, so the panels carry the height. The
    // bar's buttons in a row, the line under them; a screen stacks this strip on top.
    auto painel = [](int altura) {
        return [altura](ui::TPanel& p) {
            p.SetAlign(ui::Align::Top);
            p.SetColor(ui::clWhite);
            p.SetBevelOuter(ui::TPanel::Bevel::None);
            p.SetHeight(altura);
        };
    };
    using namespace ui::table;
    Build(form,
          {
              {New(b.Panel_ToolBar, painel(32)), "Panel_ToolBar", "", "", "", {}, {}, Flush()},
              {New(b.Panel_TopToolBar, painel(30)), "Panel_TopToolBar", "Panel_ToolBar", "", "", Line(), {}, Flush()},
              {New(b.Bevel_Panel,
                   [](ui::TBevel& v) {
                       v.SetAlign(ui::Align::Bottom);
                       v.SetShape(ui::TBevel::Shape::BottomLine);
                   }),
               "Bevel_Panel", "Panel_ToolBar", "", "", Line()},
              {New(b.ToolBar1,
                   [](ui::TToolBar& t) {
                       t.SetAlign(ui::Align::Client);
                       t.SetColor(ui::clWhite);
                       t.SetButtonWidth(70);
                       t.SetButtonHeight(26);
                       t.SetShowCaptions(true);
                       t.SetFlat(true);
                   }),
               "ToolBar1",
               "Panel_TopToolBar",
               "",
               "",
               Line(),
               {},
               Bar()},
          });
    return b;
}

TF_Global_Form::TF_Global_Form(ui::Component* owner)
    : ui::TForm(owner)
{
    const BarraFerramentasGlobal b = MontaFormularioGlobal(*this);
    Panel_ToolBar = b.Panel_ToolBar;
    Bevel_Panel = b.Bevel_Panel;
    Panel_TopToolBar = b.Panel_TopToolBar;
    ToolBar1 = b.ToolBar1;
}

} // namespace zepta::forms
