#pragma once
// How a screen refuses: a rule says why (a Recusa, or none), the handler shows it in one place
// and ends the event without a further message. Save rules are pure functions over a small input
// struct that return std::optional<Recusa>; the handler fills the input, calls the rule and
// hands the answer to RecusaSe (README, "Adding a screen").
#include "platform/db/engine/Value.h"
#include "platform/ui/Dialogs.h"

#include <optional>
#include <string>
#include <utility>

namespace platform::ui {
class Component;
}

namespace zepta {

// A refusal: the message as the user reads it and the kind of box that shows it; Caixa: a message
// box rather than a message dialog, titled Titulo ("Atenção" when empty); Foco: the name of the
// control that takes the focus once the message is read (empty: none).
struct Recusa {
    std::string Mensagem;
    platform::ui::MsgDlgType Tipo = platform::ui::MsgDlgType::Warning;
    bool Caixa = false;
    std::string Foco {}; // the control to focus; empty: none
    std::string Titulo {}; // the box's title; empty: "Atenção"
    bool operator==(const Recusa&) const = default;
};

// A warning refusal with no focus and the default title.
inline Recusa Aviso(std::string mensagem) { return Recusa {std::move(mensagem)}; }

// Shows the message and, when `tela` is given, puts the focus on the refusal's control of that
// screen when it can take it. The event goes on.
void MostraRecusa(const Recusa& recusa, platform::ui::Component* tela = nullptr);
// Shows the refusal as MostraRecusa does and ends the event (a silent abort). A transaction open
// on the module's database is rolled back first: no lock is held while the message is read.
[[noreturn]] void Recusar(const Recusa& recusa, platform::ui::Component* tela = nullptr);
[[noreturn]] void Recusar(const std::string& mensagem,
                          platform::ui::MsgDlgType tipo = platform::ui::MsgDlgType::Warning);
// Refuses when the rule gave a refusal; returns when it gave none.
void RecusaSe(const std::optional<Recusa>& recusa, platform::ui::Component* tela = nullptr);

// The text refusing a number that a computation multiplies or divides by at zero or below, naming
// its field as the refusals of a number at entry do: "Valor deve ser maior que zero: -500 (campo
// "Fazenda")"; an empty value asks for one.
std::string MensagemValorNaoPositivo(const std::string& valor, const std::string& campo);

} // namespace zepta
