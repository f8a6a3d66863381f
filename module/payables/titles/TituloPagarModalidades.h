#pragma once
// The modality screen over a title of the demo database (the title detail's modality tab holds
// the rows and opens the screen).
#include <string>

namespace platform::ui {
class Component;
class TForm;
} // namespace platform::ui

namespace zepta::payables {

// The modality screen on a row of bank `banco` (kept in the dataset only) of a title being typed
// in the demo database, ready to be shown (the layout name "CNAB 240" for the newer Bradesco tab).
platform::ui::TForm* TituloPagarModalidadeDemonstracao(platform::ui::Component* owner, int banco,
                                                       const std::string& leiaute = "");

} // namespace zepta::payables
