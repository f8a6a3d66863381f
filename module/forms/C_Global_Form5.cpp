#include "module/forms/C_Global_Form5.h"
#include "module/forms/C_Global_Form.h"

namespace zepta::forms {

namespace ui = platform::ui;

TF_Global_Form5::TF_Global_Form5(ui::Component* owner)
    : ui::TForm(owner)
{
    const BarraFerramentasGlobal b = MontaFormularioGlobal(*this);
    Panel_ToolBar = b.Panel_ToolBar;
    Bevel_Panel = b.Bevel_Panel;
    Panel_TopToolBar = b.Panel_TopToolBar;
    ToolBar1 = b.ToolBar1;

    Panel_Separator_1 = ui::Make<ui::TPanel>(this, "Panel_Separator_1", ToolBar1);
    Panel_Separator_1->SetColor(ui::clWhite);
    Panel_Separator_1->SetBevelOuter(ui::TPanel::Bevel::None);
    Panel_Separator_1->SetCaption("");
}

} // namespace zepta::forms
