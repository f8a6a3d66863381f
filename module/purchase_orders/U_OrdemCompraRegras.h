#pragma once
// The save rules' check that the order detail calls on its own row as well.
namespace platform::db {
class DataSet;
}

namespace zepta::purchase_orders {

// The signature-card documentation of the order row of Query: false, after its warning, when the
// row's destination asks for the signature check (on insert, or on a change of destination) and
// the order's receipts have no accepted documentation.
bool ValidaDocumentacaoAssinatura(platform::db::DataSet& Query);

} // namespace zepta::purchase_orders
