#pragma once
// The library's outer frame: the load step, the binding to the host's connection, the opening
// of the purchase-order workspace and the release of the module's global objects. The exported
// entry points (Exports.cpp) call these.
#include "platform/db/engine/Connection.h"
#include "platform/ui/Form.h"

#include <functional>
#include <string>

namespace zepta::frame {

// What the library's entry makes known, once: the purchase-order screen as the one
// Ex_F_OrdemCompra opens (on the first call only, so a hook set afterwards
// stays) and every screen of the registry of forms.
void RegistraBiblioteca();

// Load step: creates the global dialogs and the data module, owned by the application object,
// and sets the short date format. Touches no database. Running it again while loaded does
// nothing.
void CarregaBiblioteca();

// Binds the module to the host's open connection (not owned) and takes over the host's
// connection parameters and language from its session rows.
void DBSync(platform::db::Connection* handle);

// Opens the purchase-order workspace, modally or not.
void Ex_F_OrdemCompra(bool Modal);

// Releases the global objects: modeless screens first, then the global dialogs and the data
// module, each module variable cleared before its object is freed.
void LibExit();

// The host's connection parameters from its session rows, as name=value lines each ended by a
// line break; the rows read are deleted.
std::string LeParametrosSessaoBDE();

// Shows a purchase-order screen: modally after the clock check, freeing it afterwards, or
// modelessly, leaving it to the application object.
void AbreFormularioOrdemCompra(platform::ui::TForm* screen, bool Modal);

// True when the server's and the local clock are no more than 0.125 day apart.
bool RelogiosCompativeis(double servidor, double local);

// Creates the main purchase-order screen into its module variable and returns it; set by
// RegistraBiblioteca. While unset, Ex_F_OrdemCompra opens nothing.
using CriacaoOrdemCompra = std::function<platform::ui::TForm*()>;
void DefineCriacaoOrdemCompra(CriacaoOrdemCompra criacao);

// The active language from the parameter "LANGUAGE": 1 Portuguese, 2 Spanish, 3 English; 1 when
// missing, not an integer or out of range.
int IdiomaDoParametro(const std::string& valor);

} // namespace zepta::frame
