#pragma once
// The engine's limits, in one place, each with its reason. They are the engine's own: no caller
// sets them (the statement time limit has a session option for the shell); a screen that takes a
// file into one value reads kMaxValueBytes to refuse a larger file before reading it.
#include <cstddef>
#include <cstdint>

namespace platform::db::limits {

// A text that a function of the dialect returns (||, REPLACE, LPAD, LISTAGG, ...), in characters:
// the suite's database's longest text; past it the result is ORA-01489, as || is there.
inline constexpr std::size_t kMaxTextChars = 32767;

// One text or BLOB value that SQLite holds, in bytes (its SQLITE_LIMIT_LENGTH): room for the
// largest document a screen stores, far below what would take the machine's memory. A larger
// value is refused with ORA-22835, never stored cut short or as NULL.
inline constexpr int kMaxValueBytes = 64 * 1024 * 1024;
// SQLite's own length limit covers a whole stored row, header and other columns included, so it
// stands above kMaxValueBytes by this much: a value of exactly kMaxValueBytes is stored (the
// engine refuses larger ones itself, where values are bound).
inline constexpr int kRowHeadroomBytes = 1024 * 1024;

// SQLite's heap in the process, in bytes: the page caches of every session and the largest sort
// or recursive query fit many times over; a statement that wants more ends with ORA-04030
// instead of taking the machine's memory.
inline constexpr std::int64_t kHeapBytes = std::int64_t {1} << 30;

// Parentheses and CASE nested in one statement, refused past it with ORA-00935 before the
// translator reads the statement: its passes recurse once per level, and SQLite's own parser gives
// up not far above it.
inline constexpr int kMaxNesting = 50;
// Sub-queries nested in one another that SQLite's parser holds in any form the module writes
// (its room is fixed: plain forms hold more, 11 levels of IN (SELECT ...), 15 of FROM (SELECT ...),
// a condition such as "AND (a = 1 OR b IN (SELECT ...))" at each level 6). A statement the parser
// cannot hold answers ORA-01778 when its sub-queries nest deeper than this, ORA-00935 (its
// expressions) otherwise.
inline constexpr int kSubqueryLevelsHeld = 6;
// Queries the clause pass structures inside one another: a sub-query stands in a parenthesis, and
// the pass structures a select once more after rewriting its outer joins. Past it the statement is
// refused with ORA-01778 (a floor: within the nesting limit no statement reaches it).
inline constexpr int kMaxStructuringDepth = 2 * (kMaxNesting + 1);

// The time one call into the engine (a statement's run or one fetch, a whole block) may take
// before it ends with ORA-01013: far above the slowest statement of the module on a year of data,
// short enough that an endless loop or recursive query gives the session back. 0 is no limit.
inline constexpr int kStatementTimeoutMs = 60000;

// Virtual machine steps between two looks at the clock and the interrupt flag: a look costs far
// less than the steps between, and a thousand steps take microseconds.
inline constexpr int kProgressSteps = 1000;

} // namespace platform::db::limits
