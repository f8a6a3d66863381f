#pragma once
// What the module does not do yet (README, "What it does not do yet"), listed once: one entry per
// piece of work to come, named by what it switches on, with the controls and menu items that wait
// for it on each screen (by the screen's and the control's names). Those stay disabled whatever
// rights, lists and situations say, and have no click handler. The work that builds a piece
// removes its entry here and in the README; a screen calls DesligaNaoConstruidos after each of its
// own enabling passes.
#include <span>
#include <string>
#include <vector>

namespace platform::ui {
class Component;
}

namespace zepta {

struct NaoConstruido {
    struct Tela {
        const char* Nome; // the screen's name, "F_OrdemCompraDetalhe"
        std::vector<const char*> Controles; // buttons and menu items on it, by name
    };
    const char* Peca; // what it switches on
    std::vector<Tela> Telas;
};

std::span<const NaoConstruido> NaoConstruidos();

// Disables the controls and menu items the list names on `tela` (by its name) and clears their
// click handlers. A name the screen does not have is std::logic_error: the list cannot go stale.
void DesligaNaoConstruidos(platform::ui::Component& tela);

} // namespace zepta
