#include "module/purchase_orders/lots/U_OrdemCompraNegociacaoRegras.h"

#include "platform/sys/Rounding.h"

namespace zepta::purchase_orders {

ResultadoNegociacaoLote CalculaNegociacaoLote(const NegociacaoLote& n)
{
    ResultadoNegociacaoLote r;
    r.PesoFazendaLiquido = n.PesoFazenda > 0 ? n.PesoFazenda - n.DescontoQuilos : 0;
    if (n.PesoFazenda > 0 && n.PesoAbate > 0 && r.PesoFazendaLiquido != 0)
        r.Rendimento = platform::sys::roundHalfEven(n.PesoAbate / r.PesoFazendaLiquido * 100, 2);
    return r;
}

} // namespace zepta::purchase_orders
