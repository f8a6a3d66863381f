#include "platform/sys/DateTime.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace platform::sys {

namespace {

constexpr long long kMsPerDay = 86400000LL;

// Days from 1970-01-01 to the given civil date (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
const long long kEpochOffset = daysFromCivil(1899, 12, 30);

long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

bool isValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw std::invalid_argument("Invalid month");
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

DateTime encodeDate(int year, int month, int day)
{
    if (!isValidDate(year, month, day))
        throw std::invalid_argument("Invalid date");
    return static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               kEpochOffset);
}

DateTime encodeDateTime(const CivilDateTime& c)
{
    if (c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59 ||
        c.millisecond < 0 || c.millisecond > 999)
        throw std::invalid_argument("Invalid time");
    const double time = ((c.hour * 3600.0 + c.minute * 60.0 + c.second) * 1000.0 + c.millisecond) / kMsPerDay;
    return encodeDate(c.year, c.month, c.day) + time;
}

CivilDateTime decodeDateTime(DateTime d)
{
    // Years 1 to 9999 only.
    if (!decodableDateTime(d))
        throw std::invalid_argument("Invalid date");
    const long long totalMs = std::llround(d * static_cast<double>(kMsPerDay));
    const long long days = floorDiv(totalMs, kMsPerDay);
    long long ms = totalMs - days * kMsPerDay;
    CivilDateTime c;
    civilFromDays(days + kEpochOffset, c.year, c.month, c.day);
    c.hour = static_cast<int>(ms / 3600000);
    ms %= 3600000;
    c.minute = static_cast<int>(ms / 60000);
    ms %= 60000;
    c.second = static_cast<int>(ms / 1000);
    c.millisecond = static_cast<int>(ms % 1000);
    return c;
}

int dayOfWeek(DateTime d)
{
    const long long days = static_cast<long long>(std::floor(dateOf(d)));
    // Day 0 (1899-12-30) was a Saturday.
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

DateTime dateOf(DateTime d)
{
    // Through the millisecond rounding, so 23:59:59.9999 of a day is the next day, as decoded.
    const CivilDateTime c = decodeDateTime(d);
    return encodeDate(c.year, c.month, c.day);
}

DateTime addMonths(DateTime d, int months)
{
    CivilDateTime c = decodeDateTime(d);
    const bool lastDay = c.day == daysInMonth(c.year, c.month);
    long long index = static_cast<long long>(c.year) * 12 + (c.month - 1) + months;
    const int year = static_cast<int>(floorDiv(index, 12));
    const int month = static_cast<int>(index - static_cast<long long>(year) * 12) + 1;
    if (year < 1 || year > 9999)
        throw std::invalid_argument("Invalid date");
    const int last = daysInMonth(year, month);
    c.year = year;
    c.month = month;
    if (lastDay || c.day > last)
        c.day = last;
    return encodeDateTime(c);
}

std::string isoText(DateTime d)
{
    const CivilDateTime c = decodeDateTime(d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buf;
}

} // namespace platform::sys
