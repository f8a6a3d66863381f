#pragma once
// The name of the user's workstation, also behind a terminal server.
#include <string>

namespace platform::sys {

// The environment variable "ClientName" (set by terminal services to the client computer's name)
// when its trimmed value is not empty, is neither "Console" nor "MS Sans Serif", has at least 4
// characters and holds neither '?' nor 'ÿ'; it is returned untrimmed. Otherwise the host name,
// cut to 15 characters. Either way the letters a to z are turned to capitals (only those).
std::string workstationName();

} // namespace platform::sys
