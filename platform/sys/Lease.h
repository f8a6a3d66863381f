#pragma once
// A lease on one key of a lock file, held while its object lives. Another holder, in this process
// or another on the same file, is refused at once instead of waiting, and the system drops the
// lease when the object goes or the process ends (killed included): whether a step still runs is
// told without comparing anybody's clock.
#include <cstdint>
#include <optional>
#include <string>

namespace platform::sys {

class Lease {
public:
    // The lease on `key` of the file at `path` (made, readable by its owner only, when missing),
    // or none while another holds it. Throws std::runtime_error when the file cannot be opened.
    static std::optional<Lease> tryTake(const std::string& path, std::uint64_t key);

    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();

private:
    explicit Lease(int fd)
        : fd_(fd)
    {
    }
    int fd_ = -1;
};

} // namespace platform::sys
