#pragma once
// Names of forms created at run time.
#include "platform/ui/Component.h"

#include <string>

namespace zepta::forms {

// A second instance of a form under the same owner takes the name with a suffix, "_1", "_2"...
inline std::string NomeLivre(const platform::ui::Component* owner, const std::string& nome)
{
    if (!owner || !owner->FindComponent(nome))
        return nome;
    for (int i = 1;; ++i) {
        std::string outro = nome + "_" + std::to_string(i);
        if (!owner->FindComponent(outro))
            return outro;
    }
}

} // namespace zepta::forms
