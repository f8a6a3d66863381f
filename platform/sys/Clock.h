#pragma once
// The one source of "now" for the database's SYSDATE and the local clock checks.
// Tests install a fixed clock; nothing else reads the system time directly.
#include "platform/sys/DateTime.h"
#include <functional>

namespace platform::sys {

class Clock {
public:
    using Source = std::function<DateTime()>;
    // Local wall-clock time as a day number.
    static DateTime now();
    // Replaces the source (nullptr restores the system clock).
    static void setSource(Source source);
    // True while a source replaces the system clock.
    static bool replaced();
};

// Installs a source for the lifetime of the object and restores the previous one after.
class ScopedClock {
public:
    explicit ScopedClock(Clock::Source source);
    explicit ScopedClock(DateTime fixed);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock::Source previous_;
};

} // namespace platform::sys
