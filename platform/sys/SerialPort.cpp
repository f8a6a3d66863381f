#include "platform/sys/SerialPort.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace platform::sys {

namespace {

speed_t speedOf(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        break;
    }
    throw std::runtime_error("Unsupported serial speed " + std::to_string(baud));
}

[[noreturn]] void fail(const std::string& what, const std::string& device)
{
    throw std::runtime_error(what + " " + device + ": " + std::strerror(errno));
}

} // namespace

std::string serialDevicePath(const std::string& portName)
{
    if (portName.size() > 3 && (portName.compare(0, 3, "COM") == 0 || portName.compare(0, 3, "com") == 0)) {
        int n = 0;
        for (std::size_t i = 3; i < portName.size(); ++i) {
            if (portName[i] < '0' || portName[i] > '9' || n > 255)
                return portName;
            n = n * 10 + (portName[i] - '0');
        }
        if (n >= 1)
            return "/dev/ttyS" + std::to_string(n - 1);
    }
    return portName;
}

SerialPort::~SerialPort()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void SerialPort::open(const std::string& device, const SerialSettings& s)
{
    close();
    if (s.baudRate == 14400)
        throw std::runtime_error("Unsupported serial speed 14400");
    const speed_t speed = speedOf(s.baudRate);
    if (s.dataBits < 5 || s.dataBits > 8)
        throw std::runtime_error("Unsupported data bits");
    if (s.stopBits == SerialSettings::StopBits::OneAndHalf)
        throw std::runtime_error("Unsupported stop bits 1.5 (a serial line here has 1 or 2)");
    const std::string path = serialDevicePath(device);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail("Cannot open", path);
    termios t {};
    if (tcgetattr(fd, &t) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fail("Not a serial port:", path);
    }
    cfmakeraw(&t);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~CSIZE;
    t.c_cflag |= s.dataBits == 5 ? CS5 : s.dataBits == 6 ? CS6 : s.dataBits == 7 ? CS7 : CS8;
    if (s.stopBits == SerialSettings::StopBits::One)
        t.c_cflag &= ~CSTOPB;
    else
        t.c_cflag |= CSTOPB;
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    t.c_iflag &= ~(INPCK | IXON | IXOFF);
    switch (s.parity) {
    case SerialSettings::Parity::None:
        break;
    case SerialSettings::Parity::Even:
        t.c_cflag |= PARENB;
        break;
    case SerialSettings::Parity::Odd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case SerialSettings::Parity::Mark:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case SerialSettings::Parity::Space:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
    t.c_cflag &= ~CRTSCTS;
    if (s.flowControl == SerialSettings::FlowControl::Hardware)
        t.c_cflag |= CRTSCTS;
    if (s.flowControl == SerialSettings::FlowControl::Software)
        t.c_iflag |= IXON | IXOFF;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fail("Cannot set up", path);
    }
    fd_ = fd;
    device_ = path;
    if (listener_)
        listener_(true);
}

void SerialPort::close()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    device_.clear();
    if (listener_)
        listener_(false);
}

std::string SerialPort::read(int timeoutMs, std::size_t maxBytes)
{
    if (fd_ < 0)
        throw std::runtime_error("The serial port is not open");
    pollfd p {fd_, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r < 0)
        fail("Cannot read", device_);
    if (r == 0)
        return {};
    std::string out(maxBytes, '\0');
    const ssize_t n = ::read(fd_, out.data(), maxBytes);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {};
        fail("Cannot read", device_);
    }
    if (n == 0 && (p.revents & (POLLHUP | POLLERR)))
        throw std::runtime_error("The serial device " + device_ + " was disconnected");
    out.resize(static_cast<std::size_t>(n));
    return out;
}

void SerialPort::write(const std::string& bytes)
{
    if (fd_ < 0)
        throw std::runtime_error("The serial port is not open");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd p {fd_, POLLOUT, 0};
                if (poll(&p, 1, 1000) <= 0)
                    throw std::runtime_error("Timed out writing to " + device_);
                continue;
            }
            fail("Cannot write", device_);
        }
        done += static_cast<std::size_t>(n);
    }
}

PacketSplitter::PacketSplitter(std::string stop, std::string start)
    : stop_(std::move(stop))
    , start_(std::move(start))
{
    if (stop_.empty())
        throw std::invalid_argument("A packet needs a stop text");
}

std::vector<std::string> PacketSplitter::feed(const std::string& bytes)
{
    buffer_ += bytes;
    std::vector<std::string> packets;
    for (;;) {
        if (!start_.empty()) {
            const std::size_t s = buffer_.find(start_);
            if (s == std::string::npos) {
                // Keep only what could still begin a start text.
                if (buffer_.size() >= start_.size())
                    buffer_.erase(0, buffer_.size() - start_.size() + 1);
                break;
            }
            buffer_.erase(0, s);
        }
        const std::size_t from = start_.size();
        const std::size_t e = buffer_.find(stop_, from);
        if (e == std::string::npos)
            break;
        packets.push_back(buffer_.substr(from, e - from));
        buffer_.erase(0, e + stop_.size());
    }
    return packets;
}

} // namespace platform::sys
