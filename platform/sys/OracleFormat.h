#pragma once
// Conversions between values and texts with the suite database's format masks
// (TO_CHAR / TO_DATE / TO_NUMBER) and its session settings.
#include "platform/sys/DateTime.h"
#include <exception>
#include <string>
#include <utility>

namespace platform::sys {

// Session language settings, as the suite sets them for a Brazilian plant.
struct NlsSettings {
    char decimalSeparator = ','; // D in a number mask
    char groupSeparator = '.'; // G in a number mask
    std::string dateFormat = "DD/MM/RRRR"; // date-to-text and text-to-date without a mask
    std::string language = "PORTUGUESE"; // month and day names (MONTH, MON, DAY, DY)
};

// Thrown for a text that does not match its mask or a mask that is not known; the message is
// the database's own ("ORA-01722: invalid number", "ORA-01843: not a valid month", ...).
struct FormatError : std::exception {
    explicit FormatError(std::string m)
        : message(std::move(m))
    {
    }
    const char* what() const noexcept override { return message.c_str(); }
    std::string message;
};

// TO_CHAR(number, mask): masks such as 'FM9990D000', 'FM99G999G990D00', '09', '0000', '999.99'.
std::string toCharNumber(double value, const std::string& mask, const NlsSettings& nls);
// TO_CHAR(number) and the implicit number-to-text conversion (as in `||`): the shortest text of
// the number, with the session's decimal separator.
std::string toCharNumber(double value, const NlsSettings& nls);

// TO_CHAR(date, mask): 'DD/MM/YYYY HH24:MI:SS', 'dd/mm/rrrr', 'HH24:MI', 'MONTH', ...
// TO_CHAR(date) and the implicit date-to-text conversion use nls.dateFormat.
std::string toCharDate(DateTime value, const std::string& mask, const NlsSettings& nls);
std::string toCharDate(DateTime value, const NlsSettings& nls);

// TO_DATE(text, mask): separators are matched leniently, as the suite's database does.
// TO_DATE(text) and the implicit text-to-date conversion use nls.dateFormat.
DateTime toDate(const std::string& text, const std::string& mask, const NlsSettings& nls);
DateTime toDate(const std::string& text, const NlsSettings& nls);

// TO_NUMBER(text, mask).
double toNumber(const std::string& text, const std::string& mask, const NlsSettings& nls);
// TO_NUMBER(text) and the implicit text-to-number conversion: accepts '.' or the session's
// decimal separator; anything else throws FormatError("ORA-01722: invalid number").
double toNumber(const std::string& text, const NlsSettings& nls);

} // namespace platform::sys
