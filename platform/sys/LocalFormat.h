#pragma once
// Number and date texts of the screens and reports, with the workstation's Brazilian settings
// (decimal ',', thousands '.', dates "dd/mm/yyyy"): display masks such as "###,##0.00" and
// "dd/mm/yyyy hh:nn", and the conversions of typed texts back to numbers and dates.
#include "platform/sys/DateTime.h"
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform::sys {

struct FormatSettings {
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string longDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
    std::string shortTimeFormat = "hh:nn";
    std::string longTimeFormat = "hh:nn:ss";
    std::string timeAmString = "";
    std::string timePmString = "";
    std::array<std::string, 12> shortMonthNames {"jan", "fev", "mar", "abr", "mai", "jun",
                                                 "jul", "ago", "set", "out", "nov", "dez"};
    std::array<std::string, 12> longMonthNames {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                                "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    std::array<std::string, 7> shortDayNames {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    std::array<std::string, 7> longDayNames {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                             "quinta-feira", "sexta-feira",   "sábado"};
};

// The process-wide settings every function below uses unless given others. Set once at start.
FormatSettings& formatSettings();

// A text that does not convert; its message, in the user's Portuguese, names the text as typed
// ("Data inválida: 31/02/2026", "Número inválido: 12a", ...).
struct ConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Display masks: '0' a digit, '#' a digit when significant, '.' the decimal separator, ','
// anywhere in the integer part groups thousands; text in '' or "" is written as it is; up to
// three sections "positive;negative;zero". Halves round away from zero. An empty mask writes
// the number as floatToStr does.
std::string formatFloat(const std::string& mask, double value);
std::string formatFloat(const std::string& mask, double value, const FormatSettings& fs);
// The shortest text of the number with 15 significant digits ("0,5", "1234,25", "1E20").
std::string floatToStr(double value);
std::string floatToStr(double value, const FormatSettings& fs);
// Fixed notation with the given decimals, with or without thousands separators.
std::string floatToStrFixed(double value, int decimals, bool thousands = false);

// Typed text to a number: blanks around, an optional sign, digits and the decimal separator
// (and an exponent). Thousands separators are refused. Throws ConvertError.
double strToFloat(const std::string& text);
double strToFloat(const std::string& text, const FormatSettings& fs);
std::optional<double> tryStrToFloat(const std::string& text);
long long strToInt(const std::string& text); // optional sign and digits
std::optional<long long> tryStrToInt(const std::string& text);

// Date masks: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after h or hh), yy yyyy,
// h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, '/' and ':' the separators, quoted text.
std::string formatDateTime(const std::string& mask, DateTime value);
std::string formatDateTime(const std::string& mask, DateTime value, const FormatSettings& fs);
std::string dateToStr(DateTime value); // short date format
std::string timeToStr(DateTime value); // long time format
std::string dateTimeToStr(DateTime value); // date, and the time when it is not midnight

// Typed text to a date, in the order of the short date format (day, month, year); a two-digit
// year is the first one from 50 years ago on; a missing year is this year. Throws ConvertError.
DateTime strToDate(const std::string& text);
DateTime strToDate(const std::string& text, const FormatSettings& fs);
std::optional<DateTime> tryStrToDate(const std::string& text);
DateTime strToTime(const std::string& text); // "hh:nn" or "hh:nn:ss"
DateTime strToDateTime(const std::string& text); // a date, then optionally a time
std::optional<DateTime> tryStrToDateTime(const std::string& text);

} // namespace platform::sys
