#pragma once
// Switching whole areas of a screen between editable and read-only, by the kind of each control,
// and laying out the visible buttons of a tool bar by their tags. Only the controls change,
// never the data.
#include "platform/ui/Controls.h"

namespace zepta {

// Walks the container's controls, descending into every container that holds controls: plain
// and data-aware edits become editable or read-only; other edits, buttons, check boxes, radio
// groups, date edits, lookup combo boxes and grids become enabled or disabled.
void HabilitaControles(platform::ui::TWinControl* Container, bool Habilita);
// Walks the container's controls, descending into every container that holds controls: text
// edits, date edits and combo boxes become editable (white) or read-only (menu colour, still
// focusable); buttons, check boxes and radio groups become enabled or disabled.
void HabilitaEdicao(platform::ui::TWinControl* Container, bool Habilita);
// One control made editable or read-only by its kind; other kinds are left as they are.
void HabilitaEdicaoControle(platform::ui::TControl* Controle, bool Habilita);
void HabilitaEdicaoCampo(platform::ui::TWinControl* Controle, bool Habilita);
// Gives the control the focus when it can take it now (shown, enabled); otherwise leaves the
// focus where it is.
void FocaSePuder(platform::ui::TWinControl* Controle);
// Lays the tool bar's buttons out from the left by their tags 0, 1, 2...: the first control
// with each tag, when visible, goes next; hidden ones take no room; others are not moved.
void OrganizaBarraFerramentas(platform::ui::TToolBar* Barra);

} // namespace zepta
