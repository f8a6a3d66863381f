#pragma once
// What a tab object of the order detail is given by the form that holds it. The detail is a small
// form (the frame, the form-level events, the order of its show steps) holding one object per tab;
// each tab object keeps its queries, its control rows with their handlers and its steps, and
// reaches through this context the detail's controls (made by the class form), the order row it
// edits (MainTable) and the steps of the form and of the other tabs it calls.
#include "platform/db/dataset/DatasetLayer.h"

#include <string>

namespace zepta::purchase_orders {

// Closes q, sets its parameter and opens it again.
void reabre(platform::db::Query& q, const std::string& parametro, const platform::db::Variant& valor);

class TF_OrdemCompraDetalhe;

struct ContextoAba {
    TF_OrdemCompraDetalhe& Detalhe;
};

} // namespace zepta::purchase_orders
