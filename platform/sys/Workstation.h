#pragma once
// The name of the user's workstation, also behind a terminal server.
#include <string>

namespace platform::sys {

// The environment variable "ClientName" (set by terminal services to the client computer's name)
// when its trimmed value is not empty, is neither "Console" nor "MS Sans Serif", has at least 4
// characters and holds neither '?' nor 'ÿ'; it is returned untrimmed. Otherwise the host name,
// cut to 15 characters. Either way the letters a to z are turned to capitals (only those).
std::string workstationName();

// The id of this process (a program started again has another one).
long processId();
// Whether a process of that id runs on this computer.
bool processRunning(long id);

} // namespace platform::sys
