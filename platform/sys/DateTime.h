#pragma once
// Dates as the module computes with them: a day number with a fraction (1.0 = one day),
// day 0 being 1899-12-30 00:00:00. Date arithmetic is plain double arithmetic in days.
#include <cstdint>
#include <string>

namespace platform::sys {

using DateTime = double;

struct CivilDateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Proleptic Gregorian calendar. encode throws std::invalid_argument for an impossible date.
DateTime encodeDateTime(const CivilDateTime& c);
DateTime encodeDate(int year, int month, int day);
// Whether decodeDateTime takes it: a finite day number of the years 1 to 9999.
inline bool decodableDateTime(DateTime d) { return d >= -693593.0 && d < 2958466.0; }
CivilDateTime decodeDateTime(DateTime d); // rounds to the nearest millisecond; years 1-9999
bool isValidDate(int year, int month, int day);
int daysInMonth(int year, int month);
int dayOfWeek(DateTime d); // 1 = Sunday ... 7 = Saturday
// The numbers dayOfWeek gives the days the rules name.
inline constexpr int kSunday = 1;
inline constexpr int kMonday = 2;
inline constexpr int kSaturday = 7;
DateTime dateOf(DateTime d); // the day without its time
DateTime addMonths(DateTime d, int months); // month-end rule of the suite's ADD_MONTHS

// "YYYY-MM-DD HH24:MI:SS", the neutral text form used by the shell and the logs.
std::string isoText(DateTime d);

} // namespace platform::sys
