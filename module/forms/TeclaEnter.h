#pragma once
// The Enter key of the base forms: in a grid it moves the selected column one to the right,
// wrapping from the last to the first; elsewhere the forms move the focus to the next control.
#include "platform/ui/Control.h"

namespace platform::ui {
class TForm;
}

namespace zepta::forms {

// Enter in a base form: a grid moves its selected column, a memo keeps the key when
// `memoGuardaEnter`, elsewhere the focus moves to the next control.
void EnterNoFormulario(platform::ui::TForm& form, char32_t& Key, bool memoGuardaEnter);

// Whether the control is a grid whose selected column the Enter key moves.
bool EhGrade(const platform::ui::TWinControl* controle);
// Moves the grid's selected column one to the right, from the last back to the first; not while
// its cell editor is still open (the cell refused what it holds).
void AvancaColunaGrade(platform::ui::TWinControl* grade);

} // namespace zepta::forms
