#pragma once
// What a tab object of the payable-title detail is given by the form that holds it. The detail is
// a small form (the frame, the form-level events, the order of its show steps) holding one object
// per tab; each tab object keeps its queries, its control rows with their handlers and its steps,
// and reaches through this context the detail's controls, the title row it edits (MainTable) and
// the steps of the form and of the other tabs it calls.
namespace zepta::payables {

class TF_Titulo_Pagar_Detalhe;

struct ContextoAbaTitulo {
    TF_Titulo_Pagar_Detalhe& Detalhe;
};

} // namespace zepta::payables
