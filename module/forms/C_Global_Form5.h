#pragma once
// The root of the newer single-form family: a white tool bar on top of a fixed dialog.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace zepta::forms {

class TF_Global_Form5 : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_Global_Form5, platform::ui::TForm)
    explicit TF_Global_Form5(platform::ui::Component* owner);

    platform::ui::TPanel* Panel_ToolBar;
    platform::ui::TBevel* Bevel_Panel;
    platform::ui::TPanel* Panel_TopToolBar;
    platform::ui::TToolBar* ToolBar1;
    platform::ui::TPanel* Panel_Separator_1;
};

} // namespace zepta::forms
