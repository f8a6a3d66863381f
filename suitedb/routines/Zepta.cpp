// Routines of the global schema ZEPTA: the session's company and prohibitions, the session's
// language settings, small text helpers.
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"
#include <cctype>

namespace suitedb {

using platform::db::Catalog;
using platform::db::RoutineCall;
using platform::db::Value;

void registerZeptaRoutines() {
    Catalog& c = Catalog::global();
    c.addVariable("ZEPTA.PKG_ZEPTA.EMPRESA", Value());
    c.addVariable("ZEPTA.PKG_ZEPTA.NO_INSERT", Value(0));
    c.addVariable("ZEPTA.PKG_ZEPTA.NO_UPDATE", Value(0));
    c.addVariable("ZEPTA.PKG_ZEPTA.NO_DELETE", Value(0));

    c.addProcedure("ZEPTA.PKG_ZEPTA.SET_EMPRESA", {"P_CODIGO_EMPRESA"}, [](RoutineCall& call) {
        call.connection.setPackageVariable("ZEPTA.PKG_ZEPTA.EMPRESA", call.arg(0));
        return Value();
    });
    c.addFunction("ZEPTA.PKG_ZEPTA.GET_EMPRESA", {}, [](RoutineCall& call) {
        return call.connection.packageVariable("ZEPTA.PKG_ZEPTA.EMPRESA");
    });
    c.addFunction("ZEPTA.PKG_ZEPTA.GET_NO_INSERT", {}, [](RoutineCall& call) {
        return call.connection.packageVariable("ZEPTA.PKG_ZEPTA.NO_INSERT");
    });
    c.addFunction("ZEPTA.PKG_ZEPTA.GET_NO_UPDATE", {}, [](RoutineCall& call) {
        return call.connection.packageVariable("ZEPTA.PKG_ZEPTA.NO_UPDATE");
    });
    c.addFunction("ZEPTA.PKG_ZEPTA.GET_NO_DELETE", {}, [](RoutineCall& call) {
        return call.connection.packageVariable("ZEPTA.PKG_ZEPTA.NO_DELETE");
    });
    // The session's language and format settings of a Brazilian plant.
    c.addProcedure("ZEPTA.SET_NLS_PARAMETERS", {}, [](RoutineCall& call) {
        call.connection.nls() = platform::sys::NlsSettings{};
        return Value();
    });
    // The digits of a text (CNPJ, CPF, postal codes).
    c.addFunction("ZEPTA.SO_NUMERO", {"P_TEXTO"}, [](RoutineCall& call) {
        std::string r;
        for (char ch : call.arg(0).asText())
            if (std::isdigit(static_cast<unsigned char>(ch))) r += ch;
        return Value(r);
    });
}

} // namespace suitedb
