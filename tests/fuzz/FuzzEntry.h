#pragma once
// One statement text through the engine, as the fuzz target and the regression test feed it.
#include <string>
#include <string_view>

namespace zepta::fuzz {

// Prepares the text on a session of a demo database (made on first use), binds every
// parameter and runs it inside a transaction that is rolled back. Returns "" when the engine ran
// the statement or refused it with a DatabaseError of the dialect; otherwise what escaped
// instead, an ORA-00600 (the engine's own fault) among them.
std::string runStatement(std::string_view text);

} // namespace zepta::fuzz
