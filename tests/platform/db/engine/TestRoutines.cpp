/*
 * Registers the variable, functions and procedures of ZEPTA.PKG_TESTE in the global catalog, so
 * that SQL under test can call them. Their bodies reach variables and tables through
 * call.connection, so they act in the session that made the call.
 */
#include "TestRoutines.h"
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Errors.h"

namespace zepta::test {

using platform::db::Catalog;
using platform::db::RoutineCall;
using platform::db::Value;

void registerEngineTestRoutines()
{
    Catalog& c = Catalog::global();
    c.addVariable("ZEPTA.PKG_TESTE.CONTADOR", Value(0));
    c.addFunction("ZEPTA.PKG_TESTE.SOMA", {"P_A", "P_B"},
                  [](RoutineCall& call) { return Value(call.arg(0).asNumber() + call.arg(1).asNumber()); });
    // Difference, to tell positional from named arguments.
    c.addFunction("ZEPTA.PKG_TESTE.DIFERENCA", {"P_A", "P_B"},
                  [](RoutineCall& call) { return Value(call.arg(0).asNumber() - call.arg(1).asNumber()); });
    c.addFunction("ZEPTA.PKG_TESTE.CONTADOR_ATUAL", {},
                  [](RoutineCall& call) { return call.connection.packageVariable("ZEPTA.PKG_TESTE.CONTADOR"); });
    c.addProcedure("ZEPTA.PKG_TESTE.INCREMENTA", {}, [](RoutineCall& call) {
        Value v = call.connection.packageVariable("ZEPTA.PKG_TESTE.CONTADOR");
        call.connection.setPackageVariable("ZEPTA.PKG_TESTE.CONTADOR", Value(v.asInteger() + 1));
        // A procedure has no result, but its body still returns a Value, here an empty one.
        return Value();
    });
    // The return type is spelled out because a body that only throws would be deduced as void.
    c.addProcedure("ZEPTA.PKG_TESTE.FALHA", {"P_MENSAGEM"},
                   [](RoutineCall& call) -> Value { throw platform::db::RoutineError(20001, call.arg(0).asText()); });
    // An OUT parameter: P_DOBRO := 2 * P_VALOR.
    c.addProcedure("ZEPTA.PKG_TESTE.DOBRA", {"P_VALOR", "P_DOBRO"}, [](RoutineCall& call) {
        // Position 1 is P_DOBRO in the name list above; for P_VALOR = 4 it receives 8.
        call.args[1] = Value(call.arg(0).asInteger() * 2);
        return Value();
    });
    // Writes one IN-list row through the calling session.
    c.addProcedure("ZEPTA.PKG_TESTE.GRAVA", {"P_CHAVE", "P_NUMERO"}, [](RoutineCall& call) {
        // The IN-list table is private to each session, so another connection's row would not be
        // seen by the caller.
        call.connection.execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:c, :n)",
                                {{"c", call.arg(0)}, {"n", call.arg(1)}});
        return Value();
    });
}

} // namespace zepta::test
