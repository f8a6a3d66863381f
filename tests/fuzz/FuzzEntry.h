#pragma once
// One statement text through the engine, as the fuzz target and the regression test feed it.
#include <string>
#include <string_view>

namespace zepta::fuzz {

// Prepares the text on a session of a demo database (made on first use), binds every
// parameter and runs it inside a transaction that is rolled back. Returns "" when the engine ran
// the statement or refused it with a DatabaseError; otherwise what escaped instead.
std::string runStatement(std::string_view text);

} // namespace zepta::fuzz
