#include "platform/sys/Random.h"

#include <chrono>

namespace platform::sys {

StandardRandom::StandardRandom()
    : generator_(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()))
{
}

StandardRandom::StandardRandom(std::uint64_t seed)
    : generator_(seed)
{
}

int StandardRandom::below(int n)
{
    if (n <= 0)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator_);
}

} // namespace platform::sys
