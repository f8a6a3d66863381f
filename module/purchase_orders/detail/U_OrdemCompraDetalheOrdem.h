#pragma once
// The order row the detail edits, as each of its tabs reaches it.
#include "platform/db/dataset/DatasetLayer.h"

namespace zepta::purchase_orders {

// The detail's edited row (its MainTable), which is none until the detail opens an order: `Ordem()`
// is the row, `Aberta()` whether there is one.
class OrdemEditada {
public:
    explicit OrdemEditada(platform::db::Query* const& linha)
        : linha_(&linha)
    {
    }
    platform::db::Query& operator()() const { return **linha_; }
    bool Aberta() const { return *linha_ != nullptr; }
    // For the dialogs that keep the detail's pointer itself.
    platform::db::Query* const& Linha() const { return *linha_; }

private:
    platform::db::Query* const* linha_;
};

} // namespace zepta::purchase_orders
