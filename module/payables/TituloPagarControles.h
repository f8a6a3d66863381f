#pragma once
// The settings the title's control tables give their controls beside the shared ones of
// module/forms/BarrasFerramentas.h (field, text of a field, search button, plain panel): a list
// button and a read-only grid.
#include "module/forms/BarrasFerramentas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

inline void botaoDeLista(platform::ui::TSpeedButton& b) { b.SetFlat(true); }

inline void somenteLeitura(platform::ui::TDBGrid& g) { g.SetReadOnly(true); }

} // namespace zepta::payables
