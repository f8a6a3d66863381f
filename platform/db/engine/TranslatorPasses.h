#pragma once
// The translator's passes, in the order they run over a query or DML statement: concatenation,
// clauses, then the SQLite text.
#include "platform/db/engine/TokenRange.h"
#include "platform/db/engine/Translator.h"

namespace platform::db::detail {

// `a || b || c` becomes ZCONCAT(a, b, c); date operands become ZDATETEXT(x).
Tokens concatPass(const Tokens& t, const Dictionary& dict);

// What the clause pass makes of a statement.
struct Structured {
    Tokens tokens;
    std::vector<ColumnType> hints;            // inferred types of the top select list
    std::vector<std::string> returningInto;
    const ObjectDef* target = nullptr;        // the table an INSERT, UPDATE or DELETE writes
};
Structured structureClauses(const Tokens& t, Translation::Kind kind, const Dictionary& dict, const Catalog& catalog);

// Writes structured tokens as SQLite text into tr.sql, numbering the binds into tr.params.
void emitSqlite(const Tokens& t, const Dictionary& dict, const Catalog& catalog, Translation& tr);

} // namespace platform::db::detail
