#pragma once
// One statement text through the engine, as the fuzz target and the regression test feed it.
#include <string>
#include <string_view>

namespace platform::db {
class Connection;
}

namespace zepta::fuzz {

// The session on a demo database (made on first use, removed at exit) that the entries run on.
platform::db::Connection& demoSession();

// Prepares the text on a session of a demo database (made on first use), binds every
// parameter and runs it inside a transaction that is rolled back. Returns "" when the engine ran
// the statement or refused it with a DatabaseError of the dialect; otherwise what escaped
// instead, an ORA-00600 (the engine's own fault) among them.
std::string runStatement(std::string_view text);

// The dataset layer on the same session, from lines of the input: a query's text; a filter; a
// locate ("FIELD=value", the first field without "="); a typed value ("FIELD=value") edited into
// the first row and posted; the update object's modify statement, applied inside a transaction
// that is rolled back. Missing lines are skipped. Returns "" when every step ran or was refused
// with the dataset's or the engine's error (a conversion error included); otherwise what escaped.
std::string runDataSet(std::string_view input);

} // namespace zepta::fuzz
