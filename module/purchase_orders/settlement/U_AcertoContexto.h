#pragma once
// What the settlement's dialogs are given by the screen that opens them.
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"

namespace zepta::purchase_orders {

// What the settlement dialog reads of the list that opens it: the list's rows (the current one
// is the settlement shown) with the data source its controls show, and the company's parameters.
struct ContextoAcertoDetalhe {
    platform::db::Query& MainTable;
    platform::db::DataSource& DS_MainTable;
    platform::db::Query& Q_Parametros;
};

// What the payment-form dialog reads of the settlement dialog: its payment forms (the current one
// is the form edited) with their data source, and the list's rows.
struct ContextoAcertoItem {
    platform::db::Query& Q_FormaPagamento;
    platform::db::DataSource& DS_FormaPagamento;
    ContextoAcertoDetalhe Lista;
};

} // namespace zepta::purchase_orders
