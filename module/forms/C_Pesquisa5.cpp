#include "module/forms/C_Pesquisa5.h"

namespace zepta::forms {

namespace ui = platform::ui;

TF_Pesquisa5::TF_Pesquisa5(ui::Component* owner)
    : ui::TForm(owner)
{
    SetBorderStyle(ui::BorderStyle::ToolWindow);
    SetBorderIcons(0);
    SetFormStyle(ui::FormStyle::StayOnTop);
    SetPosition(ui::FormPosition::ScreenCenter);

    PopupMenu1 = ui::Make<ui::TPopupMenu>(this, "PopupMenu1");
    Sair1 = PopupMenu1->AddItem("Sair1", "&Sair", ui::VK_ESCAPE);
    Localizar1 = PopupMenu1->AddItem("Localizar1", "&Localizar", ui::VK_F9);
    SetPopupMenu(PopupMenu1);
}

} // namespace zepta::forms
