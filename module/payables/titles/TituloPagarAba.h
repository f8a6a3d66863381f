#pragma once
// What a tab object of the payable-title detail is given by the form that holds it. The detail is
// a small form (the frame, the form-level events, the order of its show steps) holding one object
// per tab; each tab object owns its controls, its queries, its control rows with their handlers
// and its steps, and is given here only what it reads of the detail: the owner of its controls and
// dialogs, the title row it edits and the detail's steps it calls.
#include <functional>

namespace platform::db {
class Query;
}
namespace platform::ui {
class TForm;
}

namespace zepta::payables {

class TF_Titulo_Pagar_Detalhe;

struct ContextoAbaTitulo {
    // The detail: the owner of the tab's controls and of the dialogs it opens.
    platform::ui::TForm& Dono;
    // The title row being edited (the view-only show may point the detail at another one).
    std::function<platform::db::Query&()> Titulo;
    // Whether the detail is open for changes rather than view only.
    const bool& ModoEdicao;
    // The detail's save step.
    std::function<void()> Grava;
    // Posts the title row and applies its cached updates in the caller's transaction, the row then
    // in edit again.
    std::function<void(platform::db::Query&)> GravaNaTransacao;
    // Puts the title row into edit, when it is not already.
    std::function<void()> EditaTitulo;
    // Re-reads the stored title into the row without writing anything.
    std::function<void()> AtualizaTitulo;
};

} // namespace zepta::payables
