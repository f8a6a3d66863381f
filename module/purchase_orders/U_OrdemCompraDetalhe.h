#pragma once
// The order detail screen: the record edit dialog of one purchase order of the main screen.
namespace zepta::purchase_orders {

class TF_OrdemCompraDetalhe;

// The module variable holding the order detail while it exists.
extern TF_OrdemCompraDetalhe* F_OrdemCompraDetalhe;

// True while the detail rewrites the situation it has just re-read: the save rules of the order
// row and of its payment forms skip their checks then. False when no detail exists.
bool DetalheAtualizandoSituacao();

} // namespace zepta::purchase_orders
