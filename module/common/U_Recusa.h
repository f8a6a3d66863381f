#pragma once
// How a screen refuses: a rule says why (a Recusa, or none), the handler shows it in one place
// and ends the event without a further message. Save rules are pure functions over a small input
// struct that return std::optional<Recusa>; the handler fills the input, calls the rule and
// hands the answer to RecusaSe (README, "Adding a screen").
#include "platform/ui/Dialogs.h"

#include <optional>
#include <string>

namespace zepta {

// A refusal: the message as the user reads it and the kind of box that shows it.
struct Recusa {
    std::string Mensagem;
    platform::ui::MsgDlgType Tipo = platform::ui::MsgDlgType::Warning;
    bool operator==(const Recusa&) const = default;
};

// Shows the message in a message box with OK and ends the event (a silent abort).
[[noreturn]] void Recusar(const Recusa& recusa);
[[noreturn]] void Recusar(const std::string& mensagem,
                          platform::ui::MsgDlgType tipo = platform::ui::MsgDlgType::Warning);
// Refuses when the rule gave a refusal; returns when it gave none.
void RecusaSe(const std::optional<Recusa>& recusa);

} // namespace zepta
