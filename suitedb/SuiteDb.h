#pragma once
// The suite's database: creating a database folder from suitedb/ and registering the stored
// routines written in C++.
#include <filesystem>

namespace suitedb {

// Creates a database folder with every schema and the seed rows; with demo, also the demo data
// set and the demo user DEMO (password "demo"), a plain user, and password hashes at the least
// cost. Registers the routines too.
void createDatabase(const std::filesystem::path& folder, bool demo);

// The demo database the programs make (the host's and `zepta-sql create DIR --demo` alike): a
// folder created with the demo data set, then the purchase-order calendar's demo month
// (suitedb/demo_calendario, every file in name order).
void createDemoDatabase(const std::filesystem::path& folder);
// Its second half, on a folder created with the demo data set: the calendar's files, then the
// figures its own steps and routines compute (the orders' totals and instalments, the daily
// purchase authority).
void addDemoCalendar(const std::filesystem::path& folder);

// Registers the suite's stored routines in the engine's catalog (idempotent). Every program
// that opens a session on a suite database calls it once before.
void registerRoutines();

} // namespace suitedb
