#include "module/forms/C_Form5.h"

#include "module/forms/BarrasFerramentas.h"
#include "module/forms/TeclaEnter.h"
#include "platform/ui/Application.h"

namespace zepta::forms {

namespace ui = platform::ui;

TF_Single_Form5::TF_Single_Form5(ui::Component* owner)
    : TF_Global_Form5(owner)
{
    SetBorderStyle(ui::BorderStyle::Sizeable);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetKeyPreview(true);

    ui::table::Build(*this,
                     {{ui::table::New(B_Sair, BotaoDeBarra),
                       "B_Sair",
                       "ToolBar1",
                       "&Sair",
                       "Fechar a tela",
                       {},
                       ui::table::On(&TF_Single_Form5::B_SairClick)}});

    PopupMenu3 = ui::Make<ui::TPopupMenu>(this, "PopupMenu3");
    Sair1 = PopupMenu3->AddItem("Sair1", "&Sair", ui::VK_ESCAPE, [this](ui::Component* s) { Sair1Click(s); });
    SetPopupMenu(PopupMenu3);

    OnCreate = [this](ui::Component* s) { FormCreate(s); };
    OnShow = [this](ui::Component* s) { FormShow(s); };
    OnDestroy = [this](ui::Component* s) { FormDestroy(s); };
    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
}

void TF_Single_Form5::FormCreate(ui::Component*)
{
    // Lets the form paint while a descendant's create step goes on.
    ui::Application().ProcessMessages();
}

void TF_Single_Form5::FormShow(ui::Component*) { }

void TF_Single_Form5::FormDestroy(ui::Component*) { }

void TF_Single_Form5::FormKeyPress(ui::Component*, char32_t& Key)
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

void TF_Single_Form5::B_SairClick(ui::Component*) { Close(); }

void TF_Single_Form5::Sair1Click(ui::Component*) { B_Sair->Click(); }

} // namespace zepta::forms
