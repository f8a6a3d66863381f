#pragma once
// What the tab objects of the order detail share. The detail is a small form (the frame, the
// form-level events, the order of its show steps) holding one object per tab; each tab object
// owns its controls, queries, control rows with their handlers and its steps, and is given by the
// form a context of named fields (in the tab's own header): the order row it edits, the rows and
// service it reads, the other tabs or steps it calls.
#include "platform/db/dataset/Query.h"

#include <string>

namespace zepta::purchase_orders {

// Closes q, sets its parameter and opens it again.
void reabre(platform::db::Query& q, const std::string& parametro, const platform::db::Variant& valor);

} // namespace zepta::purchase_orders
