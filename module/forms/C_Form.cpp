#include "module/forms/C_Form.h"

#include "module/forms/BarrasFerramentas.h"
#include "module/forms/TeclaEnter.h"
#include "platform/ui/Application.h"

namespace zepta::forms {

namespace ui = platform::ui;

TF_Single_Form::TF_Single_Form(ui::Component* owner)
    : TF_Global_Form(owner)
{
    SetBorderStyle(ui::BorderStyle::Sizeable);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetKeyPreview(true);

    ui::table::Build(*this,
                     {{ui::table::New(B_Sair, BotaoDeBarra),
                       "B_Sair",
                       "ToolBar1",
                       "&Sair",
                       "Cerra la pantalla",
                       {},
                       ui::table::On(&TF_Single_Form::B_SairClick)}});

    PopupMenu1 = ui::Make<ui::TPopupMenu>(this, "PopupMenu1");
    Sair1 = PopupMenu1->AddItem("Sair1", "&Salir", ui::VK_ESCAPE, [this](ui::Component* s) { Sair1Click(s); });
    SetPopupMenu(PopupMenu1);

    OnCreate = [this](ui::Component* s) { FormCreate(s); };
    OnShow = [this](ui::Component* s) { FormShow(s); };
    OnDestroy = [this](ui::Component* s) { FormDestroy(s); };
    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
}

void TF_Single_Form::FormCreate(ui::Component*) { ui::Application().ProcessMessages(); }

void TF_Single_Form::FormShow(ui::Component*) { }

void TF_Single_Form::FormDestroy(ui::Component*) { }

void TF_Single_Form::FormKeyPress(ui::Component*, char32_t& Key)
{
    if (Key != 13)
        return;
    ui::TWinControl* ativo = ActiveControl();
    Key = 0;
    if (EhGrade(ativo))
        AvancaColunaGrade(ativo);
    else
        SelectNext(ativo, true, true);
}

// Closes once: a second close of the form just closed would run its close steps again.
void TF_Single_Form::B_SairClick(ui::Component*) { Close(); }

void TF_Single_Form::Sair1Click(ui::Component*) { B_Sair->Click(); }

} // namespace zepta::forms
