#pragma once
// Pseudo-random whole numbers behind a small interface, so a test can give its own sequence or
// a fixed seed; the standard source is seeded from the clock.
#include <cstdint>
#include <random>

namespace platform::sys {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform whole number in 0 .. n - 1; 0 when n is 0 or less.
    virtual int below(int n) = 0;
};

class StandardRandom : public RandomSource {
public:
    StandardRandom(); // seeded from the high-resolution clock
    explicit StandardRandom(std::uint64_t seed);
    int below(int n) override;

private:
    std::mt19937_64 generator_;
};

} // namespace platform::sys
