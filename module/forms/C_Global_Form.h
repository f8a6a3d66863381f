#pragma once
// The root of the older single-form family: a white tool bar on top of a fixed dialog.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace zepta::forms {

// The white tool bar that both single-form families put on top of their dialogs.
struct BarraFerramentasGlobal {
    platform::ui::TPanel* Panel_ToolBar;
    platform::ui::TBevel* Bevel_Panel;
    platform::ui::TPanel* Panel_TopToolBar;
    platform::ui::TToolBar* ToolBar1;
};
// Gives the form the caption, border and position of the family and builds its tool bar.
BarraFerramentasGlobal MontaFormularioGlobal(platform::ui::TForm& form);

class TF_Global_Form : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_Global_Form, platform::ui::TForm)
    explicit TF_Global_Form(platform::ui::Component* owner);

    platform::ui::TPanel* Panel_ToolBar;
    platform::ui::TBevel* Bevel_Panel;
    platform::ui::TPanel* Panel_TopToolBar;
    platform::ui::TToolBar* ToolBar1;
};

} // namespace zepta::forms
