#pragma once
// What a save of the order row tells the row's save events, which take no arguments (the order
// row's and its payment forms' BeforePost): the order's save (U_OrdemCompraGravacao.h) holds it and
// sets it around the saves it runs; the detail sets it while it writes a re-read situation.
#include "platform/sys/ScopedFlag.h"

#include <utility>

namespace zepta::purchase_orders {

class EscopoGravacao {
public:
    // For the length of the returned scope a screen writes the situation it has just re-read into
    // the order row: the save rules of the row and of its payment forms skip their checks then.
    [[nodiscard]] platform::sys::ScopedFlag GravaSituacao() { return platform::sys::ScopedFlag(situacao_); }
    bool GravandoSituacao() const { return situacao_; }

    // Yes to "update the receipts and invoices?", given before a save's transaction began.
    void ConfirmaRecebimentos(bool sim) { confirmado_ = sim; }
    // The save's checks take the answer: it serves them once.
    bool TomaConfirmacaoRecebimentos() { return std::exchange(confirmado_, false); }
    // For the length of the returned scope the answer stands; one the save did not take is dropped
    // at its end, not left for another save.
    [[nodiscard]] platform::sys::ScopedValue<bool> ConfirmacaoDestaGravacao()
    {
        return {confirmado_, confirmado_, false};
    }

private:
    bool situacao_ = false;
    bool confirmado_ = false;
};

} // namespace zepta::purchase_orders
