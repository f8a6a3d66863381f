#include "module/common/U_HabilitaControles.h"

#include "platform/ui/data/DBControls.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace zepta {

namespace ui = platform::ui;

namespace {

template <class Tipos> bool DeAlgumTipo(const ui::TControl* c, const Tipos& tipos)
{
    for (std::string_view t : tipos)
        if (c->InheritsFrom(t))
            return true;
    return false;
}

bool EhContainerComFilhos(const ui::TControl* c)
{
    const auto* w = dynamic_cast<const ui::TWinControl*>(c);
    return w != nullptr && w->ControlCount() > 0;
}

// Makes a control read-only or editable; false when the control has no such setting, in which
// case the caller leaves it alone.
bool DefineSomenteLeitura(ui::TControl* c, bool somenteLeitura)
{
    if (auto* e = dynamic_cast<ui::TCustomEdit*>(c)) {
        e->SetReadOnly(somenteLeitura);
        return true;
    }
    if (auto* l = dynamic_cast<ui::TDBLookupComboBox*>(c)) {
        l->SetReadOnly(somenteLeitura);
        return true;
    }
    if (auto* b = dynamic_cast<ui::TDBComboBox*>(c)) {
        b->SetReadOnly(somenteLeitura);
        return true;
    }
    return false;
}

// Editors that become read-only (menu colour) and leave the tab order; editable again they take
// white and their tab stop back.
constexpr std::array<std::string_view, 6> kEditores = {"TCustomEdit",       "TcxDateEdit",   "TcxDBDateEdit",
                                                       "TDBLookupComboBox", "TcxDBCalcEdit", "TDBComboBox"};

// Controls that are only switched on and off in HabilitaControles.
constexpr std::array<std::string_view, 11> kHabilitaveis = {
    "TButton",     "TSpeedButton",  "TRadioGroup",       "TCheckBox", "TcxRadioGroup", "TcxDBRadioGroup",
    "TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox", "TcxGrid",   "TcxDBCheckBox"};

// Controls that are switched on and off in HabilitaEdicao.
constexpr std::array<std::string_view, 5> kBotoes = {"TButton", "TSpeedButton", "TRadioGroup", "TCheckBox",
                                                     "TcxRadioGroup"};

} // namespace

void HabilitaControles(ui::TWinControl* Container, bool Habilita)
{
    if (Container == nullptr)
        return;
    const std::vector<ui::TControl*> filhos = Container->ControlList();
    for (ui::TControl* c : filhos) {
        if (EhContainerComFilhos(c))
            HabilitaControles(static_cast<ui::TWinControl*>(c), Habilita);
        if (DeAlgumTipo(c, std::array<std::string_view, 2> {"TEdit", "TDBEdit"}))
            DefineSomenteLeitura(c, !Habilita);
        else if (c->InheritsFrom("TCustomEdit"))
            c->SetEnabled(Habilita);
        else if (DeAlgumTipo(c, kHabilitaveis))
            c->SetEnabled(Habilita);
    }
}

void HabilitaEdicao(ui::TWinControl* Container, bool Habilita)
{
    if (Container == nullptr)
        return;
    const std::vector<ui::TControl*> filhos = Container->ControlList();
    for (ui::TControl* c : filhos) {
        if (EhContainerComFilhos(c))
            HabilitaEdicao(static_cast<ui::TWinControl*>(c), Habilita);
        else if (c->InheritsFrom("TCustomEdit"))
            HabilitaEdicaoControle(c, Habilita);
        else if (DeAlgumTipo(c, kBotoes))
            c->SetEnabled(Habilita);
        else if (c->InheritsFrom("TcxDBRadioGroup"))
            DefineSomenteLeitura(c, !Habilita);
        else if (DeAlgumTipo(c, kEditores))
            HabilitaEdicaoControle(c, Habilita);
    }
}

void HabilitaEdicaoControle(ui::TControl* Controle, bool Habilita)
{
    if (Controle == nullptr)
        return;
    auto* w = dynamic_cast<ui::TWinControl*>(Controle);
    if (w == nullptr)
        return;
    const bool memo = DeAlgumTipo(Controle, std::array<std::string_view, 2> {"TMemo", "TCustomMemo"});
    const bool memoDevExpress = Controle->InheritsFrom("TcxDBMemo");
    if (!memo && !memoDevExpress && !DeAlgumTipo(Controle, kEditores))
        return;
    if (!DefineSomenteLeitura(Controle, !Habilita))
        return;
    Controle->SetColor(Habilita ? ui::clWhite : ui::clMenu);
    if (memoDevExpress)
        return;
    if (Habilita) {
        Controle->SetEnabled(true);
        w->SetTabStop(true);
    } else {
        w->SetTabStop(memo);
    }
}

void HabilitaEdicaoCampo(ui::TWinControl* Controle, bool Habilita) { HabilitaEdicaoControle(Controle, Habilita); }

void OrganizaBarraFerramentas(ui::TToolBar* Barra)
{
    if (Barra == nullptr)
        return;
    const std::vector<ui::TControl*> filhos = Barra->ControlList();
    int x = 0;
    for (long t = 0; t < long(filhos.size()); ++t) {
        for (ui::TControl* c : filhos) {
            if (c->Tag() != t)
                continue;
            if (c->Visible()) {
                c->SetLeft(x);
                x += c->Width();
            }
            break;
        }
    }
}

void FocaSePuder(ui::TWinControl* Controle)
{
    if (Controle != nullptr && Controle->CanFocus())
        Controle->SetFocus();
}

} // namespace zepta
