// The entry points through which a host drives the module, with C linkage. The host passes its
// open connection (a platform::db::Connection*) as DBSync's second argument; the first and
// third arguments of DBSync and the first of Ex_F_OrdemCompra are not used. Errors leave the
// calls as exceptions, for the host to handle.
//
// The library's load step runs when the host first calls an entry point rather than from a
// load-time constructor, so that every static object of the library is built before it.
#include "module/frame/Exports.h"
#include "module/frame/U_Library.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"

namespace {
void carregaBiblioteca()
{
    zepta::frame::RegistraBiblioteca();
    zepta::frame::CarregaBiblioteca();
}
} // namespace

ZEPTA_EXPORT void DBSync(void* /*unused*/, void* handle, void* /*unused*/)
{
    carregaBiblioteca();
    zepta::frame::DBSync(static_cast<platform::db::Connection*>(handle));
}

ZEPTA_EXPORT void Ex_F_OrdemCompra(void* /*unused*/, bool Modal)
{
    carregaBiblioteca();
    zepta::frame::Ex_F_OrdemCompra(Modal);
}

// The workspace's order detail of one order, shown as Alter opens it, without waiting (the host's
// screenshot of an order). False when the workspace is not open or the order does not exist.
ZEPTA_EXPORT bool Ex_F_OrdemCompraDetalhe(void* /*unused*/, double IdOrdem)
{
    carregaBiblioteca();
    return zepta::purchase_orders::MostraDetalheDaOrdem(IdOrdem);
}

ZEPTA_EXPORT void LibExit() { zepta::frame::LibExit(); }
