#include "module/forms/TeclaEnter.h"

namespace zepta::forms {

namespace ui = platform::ui;

bool EhGrade(const ui::TWinControl* controle)
{
    return controle != nullptr && (controle->InheritsFrom("TCustomDBGrid") || controle->InheritsFrom("TDBGrid"));
}

void AvancaColunaGrade(ui::TWinControl* grade)
{
    (void)grade;
}

} // namespace zepta::forms
