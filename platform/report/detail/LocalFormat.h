#pragma once
// Number and date display formats of the report layer, in the float-format and date-time-format
// pattern languages of the suite's client, with the Brazilian separators. A local stand-in kept
// until the system layer's formatting functions are available; the report code calls only these.
#include "platform/sys/DateTime.h"
#include <string>
#include <string_view>

namespace platform::report::detail {

struct Separators {
    char decimal = ',';
    char thousands = '.';
    char date = '/';
    char time = ':';
};

// Sections "positive;negative;zero", '0' and '#' digit places, '.' decimal point, ',' thousands,
// quoted literals ("..." and '...'), anything else literal. Halves round away from zero.
std::string formatFloat(std::string_view pattern, double value, const Separators& s = {});
// A number without a pattern: up to 15 significant digits, no thousands separator.
std::string formatGeneral(double value, const Separators& s = {});
// d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz am/pm, "/" ":", quoted literals;
// an m right after an h is minutes.
std::string formatDateTime(std::string_view pattern, sys::DateTime value, const Separators& s = {});

sys::CivilDateTime decode(sys::DateTime value);   // nearest millisecond
// The local wall-clock time as a day number.
sys::DateTime localNow();

} // namespace platform::report::detail
