#pragma once
// The entry points through which a host drives the module, with C linkage, as the host looks
// them up in the loaded library by name.

#define ZEPTA_EXPORT extern "C" __attribute__((visibility("default")))

// Hands the module the host's open connection (a platform::db::Connection*, the second argument).
ZEPTA_EXPORT void DBSync(void* /*unused*/, void* handle, void* /*unused*/);
// Opens the workspace, modal or not.
ZEPTA_EXPORT void Ex_F_OrdemCompra(void* /*unused*/, bool Modal);
// Shows one order's detail from the open workspace; false when it cannot.
ZEPTA_EXPORT bool Ex_F_OrdemCompraDetalhe(void* /*unused*/, double IdOrdem);
// Frees what the library's load step made.
ZEPTA_EXPORT void LibExit();
