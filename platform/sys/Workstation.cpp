#include "platform/sys/Workstation.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace platform::sys {

namespace {

std::string upperAsciiLetters(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::size_t codePoints(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

bool usableClientName(const std::string& value)
{
    const std::size_t b = value.find_first_not_of(' ');
    if (b == std::string::npos)
        return false;
    const std::string trimmed = value.substr(b, value.find_last_not_of(' ') - b + 1);
    if (trimmed == "Console" || trimmed == "MS Sans Serif")
        return false;
    if (codePoints(trimmed) < 4)
        return false;
    if (trimmed.find('?') != std::string::npos)
        return false;
    // 'ÿ' in UTF-8, or the single byte 255 of the old code page.
    if (trimmed.find("\xC3\xBF") != std::string::npos || trimmed.find('\xFF') != std::string::npos)
        return false;
    return true;
}

} // namespace

std::string workstationName()
{
    if (const char* client = std::getenv("ClientName"); client && usableClientName(client))
        return upperAsciiLetters(client);
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    std::string host = buffer;
    if (host.size() > 15)
        host.resize(15);
    return upperAsciiLetters(host);
}

long processId() { return static_cast<long>(::getpid()); }

bool processRunning(long id) { return id > 0 && (::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM); }

} // namespace platform::sys
