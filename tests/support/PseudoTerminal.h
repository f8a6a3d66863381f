#pragma once
// A pseudo-terminal standing in for a serial device: the code under test opens `name` (the
// slave side), the test writes what the device would send on the master side.
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace zepta::test {

struct PseudoTerminal {
    int master = -1, slave = -1;
    std::string name;
    PseudoTerminal()
    {
        char n[128] = {};
        if (openpty(&master, &slave, n, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        name = n;
    }
    ~PseudoTerminal()
    {
        ::close(master);
        ::close(slave);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    void send(const std::string& s) const
    {
        ASSERT_EQ(::write(master, s.data(), s.size()), static_cast<ssize_t>(s.size()));
    }
};

} // namespace zepta::test
