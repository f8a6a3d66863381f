#include "module/common/U_NaoConstruidos.h"

#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"

#include <stdexcept>

namespace zepta {

std::span<const NaoConstruido> NaoConstruidos()
{
    // Empty while every control of the module is built; a piece of work that leaves controls for
    // a later one lists them here, one entry a piece.
    return {};
}

void DesligaNaoConstruidos(platform::ui::Component& tela)
{
    for (const NaoConstruido& n : NaoConstruidos())
        for (const NaoConstruido::Tela& t : n.Telas) {
            if (tela.Name() != t.Nome)
                continue;
            for (const char* nome : t.Controles) {
                platform::ui::Component* c = tela.FindComponent(nome);
                if (auto* controle = dynamic_cast<platform::ui::TControl*>(c)) {
                    controle->SetEnabled(false);
                    controle->OnClick = nullptr;
                } else if (auto* item = dynamic_cast<platform::ui::TMenuItem*>(c)) {
                    item->SetEnabled(false);
                    item->OnClick = nullptr;
                } else {
                    throw std::logic_error(std::string("not built: \"") + t.Nome + "\" has no control \"" + nome +
                                           "\"");
                }
            }
        }
}

} // namespace zepta
