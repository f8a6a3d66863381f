#pragma once
// The module's registry of form classes: each screen's class name with a factory that makes the
// form over the demo database, ready to be shown (its lists open, a sample of what a user would
// have typed). The layout audit shows every registered form; a new screen adds one line to
// RegistraFormularios.
#include "platform/ui/Form.h"

#include <functional>
#include <string>
#include <vector>

namespace zepta::frame {

// Makes the form, owned by `owner`, on the module bound to the demo database (DBSync done).
using FabricaFormulario = std::function<platform::ui::TForm*(platform::ui::Component* owner)>;

struct FormularioRegistrado {
    std::string nome;
    FabricaFormulario fabrica;
};

// Registers a form class; a name registered again keeps its place and takes the new factory.
void RegistraFormulario(const std::string& nome, FabricaFormulario fabrica);
// The registered forms, in the order they were registered.
const std::vector<FormularioRegistrado>& FormulariosRegistrados();

// Registers every screen of the module; RegistraBiblioteca calls it (running it again changes
// nothing).
void RegistraFormularios();

} // namespace zepta::frame
