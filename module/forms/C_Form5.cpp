#include "module/forms/C_Form5.h"

#include "module/forms/BarrasFerramentas.h"
#include "module/forms/TeclaEnter.h"
#include "platform/ui/Application.h"

namespace zepta::forms {

namespace ui = platform::ui;

void MontaFormularioSimples(ui::TForm& form, const FrameFormularioSimples& f, ui::NotifyEvent sair,
                            ui::NotifyEvent sair1)
{
    form.SetBorderStyle(ui::BorderStyle::Sizeable);
    form.SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    form.SetKeyPreview(true);

    ui::table::Build(form,
                     {{ui::table::New(f.B_Sair, BotaoDeBarra),
                       "B_Sair",
                       "ToolBar1",
                       "&Sair",
                       f.dicaSair,
                       {},
                       ui::table::On(std::move(sair))}});

    f.Menu = ui::Make<ui::TPopupMenu>(&form, f.nomeMenu);
    f.Sair1 = f.Menu->AddItem("Sair1", f.itemSair, ui::VK_ESCAPE, std::move(sair1));
    form.SetPopupMenu(f.Menu);
}

TF_Single_Form5::TF_Single_Form5(ui::Component* owner)
    : TF_Global_Form5(owner)
{
    MontaFormularioSimples(
        *this, {B_Sair, PopupMenu3, Sair1, "PopupMenu3", "Fechar a tela", "&Sair"},
        [this](ui::Component* s) { B_SairClick(s); }, [this](ui::Component* s) { Sair1Click(s); });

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

void TF_Single_Form5::FormKeyPress(ui::Component*, char32_t& Key) { EnterNoFormulario(*this, Key, true); }

void TF_Single_Form5::B_SairClick(ui::Component*) { Close(); }

void TF_Single_Form5::Sair1Click(ui::Component*) { B_Sair->Click(); }

} // namespace zepta::forms
