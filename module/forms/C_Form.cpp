#include "module/forms/C_Form.h"

#include "module/forms/BarrasFerramentas.h"
#include "module/forms/TeclaEnter.h"
#include "platform/ui/Application.h"

namespace zepta::forms {

namespace ui = platform::ui;

TF_Single_Form::TF_Single_Form(ui::Component* owner)
    : TF_Global_Form(owner)
{
    MontaFormularioSimples(
        *this, {B_Sair, PopupMenu1, Sair1, "PopupMenu1", "Cerra la pantalla", "&Salir"},
        [this](ui::Component* s) { B_SairClick(s); }, [this](ui::Component* s) { Sair1Click(s); });

    OnCreate = [this](ui::Component* s) { FormCreate(s); };
    OnShow = [this](ui::Component* s) { FormShow(s); };
    OnDestroy = [this](ui::Component* s) { FormDestroy(s); };
    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
}

void TF_Single_Form::FormCreate(ui::Component*) { ui::Application().ProcessMessages(); }

void TF_Single_Form::FormShow(ui::Component*) { }

void TF_Single_Form::FormDestroy(ui::Component*) { }

void TF_Single_Form::FormKeyPress(ui::Component*, char32_t& Key) { EnterNoFormulario(*this, Key, false); }

// Closes once: a second close of the form just closed would run its close steps again.
void TF_Single_Form::B_SairClick(ui::Component*) { Close(); }

void TF_Single_Form::Sair1Click(ui::Component*) { B_Sair->Click(); }

} // namespace zepta::forms
