#pragma once
// The settings the title's control tables give their controls beside the shared ones of
// module/forms/BarrasFerramentas.h (field, text of a field, search button, plain panel): a list
// button, a read-only grid and a grid's declared columns.
#include "module/forms/BarrasFerramentas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <initializer_list>
#include <string>

namespace zepta::payables {

inline void botaoDeLista(platform::ui::TSpeedButton& b) { b.SetFlat(true); }

inline void somenteLeitura(platform::ui::TDBGrid& g) { g.SetReadOnly(true); }

// A grid column: its field, title and width.
struct ColunaGrade {
    const char* campo;
    const char* titulo;
    int largura;
};
inline void colunasDe(platform::ui::TDBGrid& g, std::initializer_list<ColunaGrade> colunas)
{
    for (const ColunaGrade& c : colunas)
        g.AddColumn(c.campo, c.titulo).Width = c.largura;
}

} // namespace zepta::payables
