#include "platform/db/dataset/Text.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"

namespace platform::db::detail {

// Letter case of UTF-8 text is the system layer's (ASCII, Latin-1 and Latin Extended-A); both keep
// the byte length, which equalsNoCase relies on.
std::string foldCase(std::string_view s) { return sys::lowerCase(s); }
std::string upperCase(std::string_view s) { return sys::upperCase(s); }

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y)
            continue;
        if (x < 0x80 && y < 0x80) {
            if ((x | 0x20) != (y | 0x20) || !((x | 0x20) >= 'a' && (x | 0x20) <= 'z'))
                return false;
            continue;
        }
        return foldCase(a) == foldCase(b);
    }
    return true;
}

std::string floatToText(double v) { return sys::floatToStr(v); }
double textToFloat(std::string_view text) { return sys::strToFloat(std::string(text)); }
std::string dateToText(sys::DateTime d) { return sys::dateToStr(d); }
std::string dateTimeToText(sys::DateTime d) { return sys::dateTimeToStr(d); }
sys::DateTime textToDateTime(std::string_view text) { return sys::strToDateTime(std::string(text)); }
std::string formatFloat(std::string_view mask, double v) { return sys::formatFloat(std::string(mask), v); }
std::string formatDateTime(std::string_view mask, sys::DateTime d) { return sys::formatDateTime(std::string(mask), d); }

} // namespace platform::db::detail
