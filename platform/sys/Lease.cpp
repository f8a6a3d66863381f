#include "platform/sys/Lease.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace platform::sys {

// An open-file-description lock on the key's byte: it belongs to this object's own opening of
// the file, so a second opening in the same process conflicts with it as another process does,
// and closing some other opening of the file leaves it alone.
std::optional<Lease> Lease::tryTake(const std::string& path, std::uint64_t key)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("Não foi possível abrir o arquivo " + path + ": " + std::strerror(errno));
    struct flock l { };
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = static_cast<off_t>(key);
    l.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &l) == 0)
        return Lease(fd);
    const int erro = errno;
    ::close(fd);
    if (erro == EAGAIN || erro == EACCES)
        return std::nullopt;
    throw std::runtime_error("Não foi possível travar o arquivo " + path + ": " + std::strerror(erro));
}

Lease::Lease(Lease&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
{
}

Lease& Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Lease::~Lease()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform::sys
