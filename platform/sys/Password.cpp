#include "platform/sys/Password.h"

#include <cstdlib>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace platform::sys {

std::string passwordFor(const std::string& user)
{
    if (const char* p = std::getenv("ZEPTA_PASSWORD"))
        return p;
    const bool tty = isatty(STDIN_FILENO);
    termios old {};
    if (tty) {
        std::cerr << "Password for " << user << ": " << std::flush;
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::cerr << '\n';
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace platform::sys
