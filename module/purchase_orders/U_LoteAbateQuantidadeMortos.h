#pragma once
// The checks of the dead-animal counts typed when a lot's weighing is closed: the company must
// name the typings of animals dead in transit and in sequestration, the counts must match the
// weighings with those typings, and the lot cannot have more weighings than heads received.
#include "module/common/U_Recusa.h"

#include <optional>

namespace zepta::purchase_orders {

struct MortosLote {
    double TipificacaoMortos = 0; // the company's typing of animals dead in transit (0: none)
    double TipificacaoSequestro = 0; // and in sequestration
    double MortosViagem = 0, MortosSequestro = 0; // as typed
    double PesagensViagem = 0, PesagensSequestro = 0; // the lot's weighings with those typings
    double Recebidos = 0; // heads of the lot's corral allocations, dead ones included
    double Pesadas = 0; // the lot's weighings
};
// The first check that fails, in their order (warnings).
std::optional<Recusa> RecusaMortosLote(const MortosLote& m);

} // namespace zepta::purchase_orders
