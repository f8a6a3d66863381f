#include "platform/db/dataset/Text.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/sys/LocalFormat.h"

namespace platform::db::detail {

namespace {

// Folds one character; `up` chooses the direction. Accented Latin letters of UTF-8 are the
// two-byte sequences C3 80..C3 9E (upper) and C3 A0..C3 BE (lower), except the signs x and /.
std::string fold(std::string_view s, bool up) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 0x80) {
            if (up && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 32);
            else if (!up && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            unsigned char d = static_cast<unsigned char>(out[i + 1]);
            if (up && d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
            else if (!up && d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return out;
}

} // namespace

std::string foldCase(std::string_view s) { return fold(s, false); }
std::string upperCase(std::string_view s) { return fold(s, true); }

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if (x < 0x80 && y < 0x80) {
            if ((x | 0x20) != (y | 0x20) || !((x | 0x20) >= 'a' && (x | 0x20) <= 'z')) return false;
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
