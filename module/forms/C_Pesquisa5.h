#pragma once
// The search-form base: a tool window that stays on top, with Esc and F9 entries for its
// descendants to bind.
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

namespace zepta::forms {

class TF_Pesquisa5 : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_Pesquisa5, platform::ui::TForm)
    explicit TF_Pesquisa5(platform::ui::Component* owner);

    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* Sair1;
    platform::ui::TMenuItem* Localizar1;
};

} // namespace zepta::forms
