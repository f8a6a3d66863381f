// Routines of the global schema ZEPTA that are not part of its packages: small text helpers.
// (ZEPTA.PKG_ZEPTA and ZEPTA.SET_NLS_PARAMETERS live in zepta_pkg_zepta.cpp.)
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"
#include <cctype>

namespace suitedb {

using platform::db::Catalog;
using platform::db::RoutineCall;
using platform::db::Value;

void registerZeptaRoutines() {
    Catalog& c = Catalog::global();
    // The digits of a text (CNPJ, CPF, postal codes).
    c.addFunction("ZEPTA.SO_NUMERO", {"P_TEXTO"}, [](RoutineCall& call) {
        std::string r;
        for (char ch : call.arg(0).asText())
            if (std::isdigit(static_cast<unsigned char>(ch))) r += ch;
        return Value(r);
    });
}

} // namespace suitedb
