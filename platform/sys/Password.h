#pragma once
// Passwords for the programs: taken from the environment or asked for, never from a command line.
#include <string>

namespace platform::sys {

// The value of ZEPTA_PASSWORD when it is set; otherwise asks on the terminal without echo
// ("Password for USER: " on standard error), or reads a line of standard input when that is
// not a terminal.
std::string passwordFor(const std::string& user);

} // namespace platform::sys
