// ZEPTA.PKG_RPL: the replication mode of a session, which brackets direct writes to another area's
// tables. The stand-in only records it, per session, in the package variable G_ATIVO (1 on).
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"

namespace suitedb {

using platform::db::Catalog;
using platform::db::RoutineCall;
using platform::db::Value;

void registerRplRoutines()
{
    Catalog& c = Catalog::global();
    c.addVariable("ZEPTA.PKG_RPL.G_ATIVO", Value(0));
    c.addProcedure("ZEPTA.PKG_RPL.ENABLE_REPLICATION_MODE", {}, [](RoutineCall& call) {
        call.connection.setPackageVariable("ZEPTA.PKG_RPL.G_ATIVO", Value(1));
        return Value();
    });
    c.addProcedure("ZEPTA.PKG_RPL.DISABLE_REPLICATION_MODE", {}, [](RoutineCall& call) {
        call.connection.setPackageVariable("ZEPTA.PKG_RPL.G_ATIVO", Value(0));
        return Value();
    });
}

} // namespace suitedb
