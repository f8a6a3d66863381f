#include "platform/sys/SerialPort.h"
#include "platform/sys/Files.h"
#include "tests/support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace platform::sys;

namespace {

using Pty = zepta::test::PseudoTerminal;

} // namespace

TEST(SerialPort, ReadsWhatTheDeviceSendsWithATimeout)
{
    Pty pty;
    SerialPort port;
    std::vector<bool> states;
    port.setStateListener([&](bool open) { states.push_back(open); });
    SerialSettings s;
    s.flowControl = SerialSettings::FlowControl::None;
    port.open(pty.name, s);
    ASSERT_TRUE(port.isOpen());
    EXPECT_EQ(port.read(0), ""); // nothing there yet
    pty.send("23790.50400 41990");
    EXPECT_EQ(port.read(1000), "23790.50400 41990");
    port.write("ok");
    char buf[8] = {};
    ASSERT_EQ(::read(pty.master, buf, sizeof buf), 2);
    EXPECT_EQ(std::string(buf, 2), "ok");
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_THROW(port.read(0), std::runtime_error);
    EXPECT_EQ(states, (std::vector<bool> {true, false}));
}

TEST(SerialPort, AppliesTheLineSettings)
{
    Pty pty;
    SerialPort port;
    SerialSettings s;
    s.baudRate = 2400;
    s.dataBits = 7;
    s.stopBits = SerialSettings::StopBits::Two;
    s.parity = SerialSettings::Parity::Odd;
    s.flowControl = SerialSettings::FlowControl::Software;
    port.open(pty.name, s);
    termios t {};
    ASSERT_EQ(tcgetattr(port.nativeHandle(), &t), 0);
    EXPECT_EQ(cfgetispeed(&t), B2400);
    // A pseudo-terminal always reports 8 data bits without parity; the rest it keeps.
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & PARODD);
    EXPECT_TRUE(t.c_iflag & IXON);
    EXPECT_FALSE(t.c_lflag & ICANON); // raw bytes, no line editing
    s.baudRate = 14400;
    EXPECT_THROW(port.open(pty.name, s), std::runtime_error);
    EXPECT_FALSE(port.isOpen());
    // One and a half stop bits has no line setting: refused by name, not sent as two.
    s.baudRate = 9600;
    s.stopBits = SerialSettings::StopBits::OneAndHalf;
    try {
        port.open(pty.name, s);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("stop bits 1.5"), std::string::npos);
    }
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPort, RefusesWhatIsNotASerialPort)
{
    SerialPort port;
    EXPECT_THROW(port.open("/dev/nonexistent-reader", SerialSettings {}), std::runtime_error);
    const std::string file = createTempFile("zsys-serial-");
    try {
        port.open(file, SerialSettings {});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Not a serial port"), std::string::npos);
    }
    EXPECT_FALSE(port.isOpen());
    std::remove(file.c_str());
    EXPECT_EQ(serialDevicePath("COM2"), "/dev/ttyS1");
    EXPECT_EQ(serialDevicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(serialDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(serialDevicePath("COMX"), "COMX");
}

TEST(PacketSplitter, CutsAtTheStopText)
{
    PacketSplitter split; // stop CR LF, no start text
    EXPECT_TRUE(split.feed("2379").empty());
    EXPECT_EQ(split.feed("0\r"), std::vector<std::string> {});
    EXPECT_EQ(split.feed("\nabc\r\n\r\nde"), (std::vector<std::string> {"23790", "abc", ""}));
    EXPECT_EQ(split.feed("f\r\n"), std::vector<std::string> {"def"});

    PacketSplitter framed("]", "[");
    EXPECT_EQ(framed.feed("noise[12]x[3"), std::vector<std::string> {"12"});
    EXPECT_EQ(framed.feed("4]"), std::vector<std::string> {"34"});
    EXPECT_THROW(PacketSplitter(""), std::invalid_argument);
}
