// The suite's global package ZEPTA.PKG_ZEPTA and the procedure ZEPTA.SET_NLS_PARAMETERS:
// the session's current company and the session user's prohibitions of inserting, changing
// and deleting rows.
//
// The current company is the package variable ZEPTA.PKG_ZEPTA.EMPRESA of the session (NULL
// until SET_EMPRESA runs). The prohibitions come from ZEPTA.PERMISSAO_FORMULARIO, one row per
// user and form: a row whose FORMULARIO is NULL holds the user's prohibitions on every form;
// a row naming the form that the session set with SET_FORMULARIO takes precedence over it.
// Without a row the getters return NULL, which every caller reads as "allowed".
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"

#include <string>

namespace suitedb {

using platform::db::Catalog;
using platform::db::Connection;
using platform::db::RoutineCall;
using platform::db::Value;

namespace {

constexpr const char* kEmpresa = "ZEPTA.PKG_ZEPTA.EMPRESA";
constexpr const char* kFormulario = "ZEPTA.PKG_ZEPTA.FORMULARIO";

// One prohibition column of the session user's row for the current form, else of the user's
// row for every form; NULL without either.
Value prohibition(Connection& c, const char* column)
{
    const Value form = c.packageVariable(kFormulario);
    const std::string user = c.user();
    if (!form.isNull()) {
        auto st = c.prepare(std::string("SELECT ") + column +
                            " FROM ZEPTA.PERMISSAO_FORMULARIO WHERE USUARIO = :usuario"
                            " AND UPPER(FORMULARIO) = UPPER(:formulario)");
        st.bind("usuario", Value(user));
        st.bind("formulario", form);
        if (st.step())
            return st.value(0);
    }
    auto st = c.prepare(std::string("SELECT ") + column +
                        " FROM ZEPTA.PERMISSAO_FORMULARIO WHERE USUARIO = :usuario"
                        " AND FORMULARIO IS NULL");
    st.bind("usuario", Value(user));
    if (st.step())
        return st.value(0);
    return Value::null();
}

} // namespace

void registerPkgZeptaRoutines()
{
    Catalog& catalog = Catalog::global();
    catalog.addVariable(kEmpresa, Value::null());
    catalog.addVariable(kFormulario, Value::null());

    catalog.addProcedure("ZEPTA.PKG_ZEPTA.SET_EMPRESA", {"P_CODIGO_EMPRESA"}, [](RoutineCall& call) {
        const Value& v = call.arg(0);
        call.connection.setPackageVariable(kEmpresa, v.isNull() ? Value::null() : Value(v.asNumber()));
        return Value::null();
    });
    catalog.addFunction("ZEPTA.PKG_ZEPTA.GET_EMPRESA", {},
                        [](RoutineCall& call) { return call.connection.packageVariable(kEmpresa); });

    catalog.addProcedure("ZEPTA.PKG_ZEPTA.SET_FORMULARIO", {"P_FORMULARIO"}, [](RoutineCall& call) {
        const Value& v = call.arg(0);
        call.connection.setPackageVariable(kFormulario, v.isNull() ? Value::null() : Value(v.asText()));
        return Value::null();
    });
    catalog.addFunction("ZEPTA.PKG_ZEPTA.GET_FORMULARIO", {},
                        [](RoutineCall& call) { return call.connection.packageVariable(kFormulario); });

    catalog.addFunction("ZEPTA.PKG_ZEPTA.GET_NO_INSERT", {},
                        [](RoutineCall& call) { return prohibition(call.connection, "NO_INSERT"); });
    catalog.addFunction("ZEPTA.PKG_ZEPTA.GET_NO_UPDATE", {},
                        [](RoutineCall& call) { return prohibition(call.connection, "NO_UPDATE"); });
    catalog.addFunction("ZEPTA.PKG_ZEPTA.GET_NO_DELETE", {},
                        [](RoutineCall& call) { return prohibition(call.connection, "NO_DELETE"); });

    // The session's language and formats as the suite sets them for its Brazilian plants:
    // decimal comma, "." grouping, dates "DD/MM/RRRR", Portuguese month and day names.
    catalog.addProcedure("ZEPTA.SET_NLS_PARAMETERS", {}, [](RoutineCall& call) {
        call.connection.nls() = platform::sys::NlsSettings {};
        return Value::null();
    });
}

} // namespace suitedb
