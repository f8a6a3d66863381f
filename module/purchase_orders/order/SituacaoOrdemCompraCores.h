#pragma once
// The screens' side of the situation table: the calendar item's font colour and the legend's, in
// the order of kSituacoes.
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "platform/ui/Events.h"

#include <iterator>

namespace zepta::purchase_orders {

inline constexpr platform::ui::Color kCoresSituacoes[] = {
    platform::ui::clBlack, // Pendente
    platform::ui::clRed, // Fechada
    platform::ui::clGreen, // Recebida
    platform::ui::clPurple, // Calculada
    platform::ui::clBlue, // Aprovada
    platform::ui::clFuchsia, // Cancelada
};
static_assert(std::size(kCoresSituacoes) == std::size(kSituacoes), "one colour per situation");

inline platform::ui::Color CorSituacao(const Situacao& s) { return kCoresSituacoes[&s - kSituacoes]; }
// The calendar's font colour of a situation code; false (and `cor` unchanged) for an unknown code.
inline bool CorSituacao(std::string_view codigo, platform::ui::Color& cor)
{
    const Situacao* linha = BuscaSituacao(codigo);
    if (!linha)
        return false;
    cor = CorSituacao(*linha);
    return true;
}

} // namespace zepta::purchase_orders
