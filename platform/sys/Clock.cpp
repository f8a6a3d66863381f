#include "platform/sys/Clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace platform::sys {

namespace {

DateTime systemNow()
{
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local {};
    localtime_r(&secs, &local);
    CivilDateTime c;
    c.year = local.tm_year + 1900;
    c.month = local.tm_mon + 1;
    c.day = local.tm_mday;
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    c.second = local.tm_sec > 59 ? 59 : local.tm_sec; // leap second
    c.millisecond = static_cast<int>(ms % 1000);
    return encodeDateTime(c);
}

Clock::Source& currentSource()
{
    static Clock::Source source;
    return source;
}

} // namespace

DateTime Clock::now()
{
    const Source& source = currentSource();
    return source ? source() : systemNow();
}

void Clock::setSource(Source source) { currentSource() = std::move(source); }

bool Clock::replaced() { return static_cast<bool>(currentSource()); }

ScopedClock::ScopedClock(Clock::Source source)
    : previous_(currentSource())
{
    Clock::setSource(std::move(source));
}

ScopedClock::ScopedClock(DateTime fixed)
    : ScopedClock(Clock::Source([fixed] { return fixed; }))
{
}

ScopedClock::~ScopedClock() { Clock::setSource(std::move(previous_)); }

} // namespace platform::sys
