#pragma once
// The rules of the order detail's socio-environmental monitoring requests, as pure functions:
// whether a request button refreshes the pending request of its property or opens a new one,
// what refuses a new request, and the request button's caption. The detail's handlers
// (U_OrdemCompraDetalheMonitoramento.cpp) fill the inputs from the order and its request list.
#include "module/common/U_Recusa.h"

#include <optional>
#include <string>

namespace zepta::purchase_orders {

// The newest request of a property in the order's list.
struct UltimaSolicitacao {
    std::string Situacao; // SITUACAO_SOLICITACAO: "0" open ... "3" insufficient data
    bool TemMonitoramento = false; // ID_MONITORAMENTO is set
};

// A request still waiting for the service: open or under analysis, without a result.
bool SolicitacaoPendente(const std::optional<UltimaSolicitacao>& ultima);

// The header and receipt buttons refresh their property's pending request; the tab's
// new-request button always opens a new one.
bool AtualizaSolicitacaoExistente(bool novaSolicitacao, const std::optional<UltimaSolicitacao>& ultima);

struct EntradaNovaSolicitacao {
    bool TemCar = false; // the property's NUMERO_CAR is set
    std::optional<UltimaSolicitacao> Ultima; // of the chosen property
};
// No CAR, or a request of the property still pending. A request the service refused ("3") does
// not block the next one.
std::optional<Recusa> RecusaNovaSolicitacao(const EntradaNovaSolicitacao& e);

// The refusal of a refresh whose property has no CAR.
std::optional<Recusa> RecusaSemCar(bool temCar);

// "Consultar Monitoramento" while the property's newest request has no result, else
// "Solicitar Monitoramento".
std::string LegendaBotaoMonitoramento(const std::optional<UltimaSolicitacao>& ultima);

} // namespace zepta::purchase_orders
