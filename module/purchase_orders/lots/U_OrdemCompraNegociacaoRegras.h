#pragma once
// The live-weight negotiation of a slaughter lot: the net farm weight (the farm weight less the
// weight discounted by the slaughter records' occurrences) and the real yield (carcass weight
// over the net farm weight, in per cent, to two decimals).
namespace zepta::purchase_orders {

struct NegociacaoLote {
    double PesoFazenda = 0;
    double DescontoQuilos = 0;
    double PesoAbate = 0; // the lot's carcasses
};
struct ResultadoNegociacaoLote {
    double PesoFazendaLiquido = 0;
    double Rendimento = 0;
};

// A farm weight of 0 gives 0 and 0; a net farm weight of 0 (the farm weight all discounted)
// gives a real yield of 0 rather than a division by zero.
ResultadoNegociacaoLote CalculaNegociacaoLote(const NegociacaoLote& n);

} // namespace zepta::purchase_orders
