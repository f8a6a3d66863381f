#include "module/purchase_orders/U_OrdemCompraRelatorio.h"

namespace zepta::purchase_orders {

struct TRelatorioOrdemCompra::Impl {};

TRelatorioOrdemCompra::TRelatorioOrdemCompra() : impl_(std::make_unique<Impl>()) {}
TRelatorioOrdemCompra::~TRelatorioOrdemCompra() = default;

void TRelatorioOrdemCompra::Imprime(double, platform::ui::Component*) {}
void TRelatorioOrdemCompra::Abre(double) {}
void TRelatorioOrdemCompra::Fecha() {}
platform::report::Document TRelatorioOrdemCompra::Monta(double, const platform::report::TextMeasurer&,
                                                         const platform::report::LayoutOptions&)
{
    return {};
}
bool TRelatorioOrdemCompra::ExportaPdf(double, const std::string&) { return false; }

} // namespace zepta::purchase_orders
