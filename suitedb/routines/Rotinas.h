#pragma once
// Small helpers shared by the stored routines of the cattle packages (internal to suitedb).
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/Value.h"

#include <string>
#include <string_view>

namespace suitedb {

// A refusal of a routine: the error the caller sees with its message for the user.
[[noreturn]] inline void refuse(const std::string& message) { throw platform::db::DatabaseError(20001, message); }

// The first column of a query's rows as texts, in the query's order, without NULLs and
// without repeating a text, joined by the separator; NULL when no row gives a text.
platform::db::Value joinTexts(platform::db::Connection& c, std::string_view sql, const platform::db::Binds& binds,
                              std::string_view separator);

// The daily purchase authority of a company: recomputes the balances of one day, and of the days
// on which an order's payment forms fall due.
void ajustaSaldoNaData(platform::db::Connection& c, const platform::db::Value& empresa,
                       const platform::db::Value& data);
void reprocessaSaldoPelaOc(platform::db::Connection& c, const platform::db::Value& empresa,
                           const platform::db::Value& ordem);

} // namespace suitedb
