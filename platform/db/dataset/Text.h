#pragma once
// Internal helpers of the dataset layer: case folding of names and values, and the
// conversions between values and texts in the screens' pt-BR format.
#include "platform/sys/DateTime.h"
#include <string>
#include <string_view>

namespace platform::db::detail {

// Lower case for ASCII and the accented Latin letters of UTF-8 ("Ú" -> "ú").
std::string foldCase(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
// Upper case for ASCII and the accented Latin letters of UTF-8.
std::string upperCase(std::string_view s);

// pt-BR conversions (decimal comma, dates "dd/mm/yyyy", times "hh:nn:ss").
std::string floatToText(double v); // shortest text with up to 15 significant digits
double textToFloat(std::string_view text); // throws ConversionError
std::string dateTimeToText(sys::DateTime d); // "dd/mm/yyyy", plus " hh:nn:ss" when there is a time
std::string dateToText(sys::DateTime d); // "dd/mm/yyyy"
sys::DateTime textToDateTime(std::string_view text); // "dd/mm/yyyy[ hh:nn[:ss]]"; throws ConversionError
std::string formatFloat(std::string_view mask, double v);
std::string formatDateTime(std::string_view mask, sys::DateTime d);

} // namespace platform::db::detail
