/*
 * Gives the header's extern detail pointer its single definition, initially null.
 */
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

namespace zepta::purchase_orders {

TF_OrdemCompraDetalhe* F_OrdemCompraDetalhe = nullptr;

bool DetalheAtualizandoSituacao() { return false; }

} // namespace zepta::purchase_orders
