#pragma once
// A serial port for the bar-code reader: open a device with its line settings, read what
// arrives with a time-out, close. Packets are cut from the byte stream by PacketSplitter.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform::sys {

struct SerialSettings {
    enum class StopBits { One, OneAndHalf, Two };
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class FlowControl { None, Hardware, Software };
    // 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200; 14400 has no line speed here.
    int baudRate = 9600;
    int dataBits = 8; // 5 to 8
    StopBits stopBits = StopBits::One; // one and a half has no line setting here: open refuses it
    Parity parity = Parity::None;
    FlowControl flowControl = FlowControl::Hardware;
};

// The device of a port name: "COM1" is /dev/ttyS0, "COM2" /dev/ttyS1 ...; a path is kept.
std::string serialDevicePath(const std::string& portName);

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device (a path or a port name) and applies the settings; closes an open port
    // first. Throws std::runtime_error with the reason when the device or a setting fails.
    void open(const std::string& device, const SerialSettings& settings);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& device() const { return device_; }

    // Bytes that arrive within the time-out (milliseconds; 0 only takes what is there).
    // Returns an empty string when nothing came. Throws std::runtime_error on a read failure.
    std::string read(int timeoutMs, std::size_t maxBytes = 4096);
    void write(const std::string& bytes);

    // The descriptor, for an event loop that watches it (-1 when closed).
    int nativeHandle() const { return fd_; }
    // Called with true when the port opens and false when it closes (the screen's lamps).
    void setStateListener(std::function<void(bool open)> listener) { listener_ = std::move(listener); }

private:
    int fd_ = -1;
    std::string device_;
    std::function<void(bool)> listener_;
};

// Cuts a byte stream into packets that end with the stop text (and begin after the start text
// when one is given). The stop and start texts are not part of the packet.
class PacketSplitter {
public:
    explicit PacketSplitter(std::string stop = "\r\n", std::string start = "");
    // Adds received bytes; returns the packets they completed, in order.
    std::vector<std::string> feed(const std::string& bytes);
    void clear() { buffer_.clear(); }

private:
    std::string stop_, start_, buffer_;
};

} // namespace platform::sys
