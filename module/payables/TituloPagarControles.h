#pragma once
// The settings the title's control tables give their controls: a field bound to a column, a
// read-only text of a column, a search button, a panel without border, a list button and a
// read-only grid.
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

inline auto campo(std::string nome)
{
    return [nome = std::move(nome)](auto& c) { c.SetDataField(nome); };
}

inline auto texto(std::string nome)
{
    return [nome = std::move(nome)](platform::ui::TDBText& t) {
        t.SetDataField(nome);
        t.SetAutoSize(false);
    };
}

inline void lupa(platform::ui::TSpeedButton& b)
{
    b.SetCaption("...");
    b.SetFlat(true);
}

inline void semBorda(platform::ui::TPanel& p)
{
    p.SetBevelOuter(platform::ui::TPanel::Bevel::None);
    p.SetCaption("");
}

inline void botaoDeLista(platform::ui::TSpeedButton& b) { b.SetFlat(true); }

inline void somenteLeitura(platform::ui::TDBGrid& g) { g.SetReadOnly(true); }

} // namespace zepta::payables
