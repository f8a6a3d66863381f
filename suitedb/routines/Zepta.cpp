// Routines of the global schema ZEPTA that are not part of its packages: small text helpers.
// (ZEPTA.PKG_ZEPTA and ZEPTA.SET_NLS_PARAMETERS live in zepta_pkg_zepta.cpp.)
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"
#include "platform/sys/Documents.h"
#include <cctype>

namespace suitedb {

using platform::db::Catalog;
using platform::db::RoutineCall;
using platform::db::Value;

void registerZeptaRoutines()
{
    Catalog& c = Catalog::global();
    // The digits of a text (CNPJ, CPF, postal codes); an alphanumeric CNPJ keeps its letters, so
    // that it still compares and prints as itself.
    c.addFunction("ZEPTA.SO_NUMERO", {"P_TEXTO"}, [](RoutineCall& call) {
        const std::string texto = call.arg(0).asText();
        const std::string cnpj = platform::sys::cnpjCharacters(texto);
        if (cnpj.find_first_not_of("0123456789") != std::string::npos)
            return Value(cnpj);
        std::string r;
        for (char ch : texto)
            if (std::isdigit(static_cast<unsigned char>(ch)))
                r += ch;
        return Value(r);
    });
}

} // namespace suitedb
