/*
 * Turns the model's UTF-8 texts, colour numbers and caret positions into Qt's and back, and runs a
 * person's action on the model without letting an exception out. A CR LF in the model is a single
 * LF on the Qt side, so the text conversions and the two position functions must agree on it.
 * Model positions count code points, Qt's count UTF-16 units.
 */
#include "platform/qt/Convert.h"

namespace platform::qt {

QString MessageText(const std::string& s)
{
    QString out = ToQt(s);
    // The pair goes first: replacing bare CRs before it would turn each CR LF into two breaks.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString WithoutAccelerator(const std::string& s)
{
    const QString in = ToQt(s);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == QLatin1Char('&')) {
            // "a&&b" gives "a&b"; a lone '&', even at the end, vanishes.
            if (i + 1 < in.size() && in[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

std::optional<QColor> ColorOf(std::int64_t color)
{
    // Keeps the low 32 bits, so a negative number such as -2147483643 matches as 0x80000005, the
    // window colour.
    const auto c = static_cast<std::uint32_t>(color);
    if (c == 0x1FFFFFFFu || c == 0x20000000u)
        return std::nullopt; // clNone, clDefault
    if ((c & 0xFF000000u) == 0x80000000u) {
        // The system colours the module names, with the classic Windows values.
        switch (c & 0xFFu) {
        case 4:
            return QColor(240, 240, 240); // menu
        case 5:
            return QColor(255, 255, 255); // window
        case 8:
            return QColor(0, 0, 0); // window text
        case 13:
            return QColor(0, 120, 215); // highlight
        case 14:
            return QColor(255, 255, 255); // highlight text
        case 15:
            return QColor(240, 240, 240); // button face
        case 16:
            return QColor(160, 160, 160); // button shadow
        case 17:
            return QColor(109, 109, 109); // grey text
        case 18:
            return QColor(0, 0, 0); // button text
        case 24:
            return QColor(255, 255, 225); // info background
        default:
            return std::nullopt;
        }
    }
    // Red is the lowest byte: 0x0000FF is pure red.
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu));
}

} // namespace platform::qt

#include "platform/qt/Internal.h"
#include "platform/ui/Application.h"

namespace platform::qt {

void RunUserAction(ui::Component* sender, const std::function<void()>& action)
{
    try {
        ui::Application().Guard(sender, action);
    } catch (...) {
        // The handler of the handler failed; nothing may cross Qt's loop.
        qWarning("zepta: an error escaped the application's exception handler");
    }
}

int ModelToQtPos(const std::u32string& t, int m)
{
    int q = 0;
    const int n = static_cast<int>(t.size());
    for (int i = 0; i < m && i < n; ++i) {
        const char32_t c = t[static_cast<size_t>(i)];
        // The CR of a pair counts nothing and its LF counts one: in "a\r\nb", model positions 1
        // and 2 both give 1, and 3 gives 2.
        if (c == U'\r' && i + 1 < n && t[static_cast<size_t>(i) + 1] == U'\n')
            continue;
        q += c > 0xFFFF ? 2 : 1;
    }
    return q;
}

int QtToModelPos(const std::u32string& t, int q)
{
    int m = 0, u = 0;
    const int n = static_cast<int>(t.size());
    while (m < n && u < q) {
        const char32_t c = t[static_cast<size_t>(m)];
        // Steps over the pair whole, so the result never falls inside it: in "a\r\nb", Qt position
        // 2 gives 3.
        if (c == U'\r' && m + 1 < n && t[static_cast<size_t>(m) + 1] == U'\n') {
            m += 2;
            u += 1;
            continue;
        }
        u += c > 0xFFFF ? 2 : 1;
        ++m;
    }
    return m;
}

QString DisplayText(const std::string& s)
{
    if (s.find('\r') == std::string::npos)
        return ToQt(s);
    return MessageText(s);
}

std::string ModelText(const QString& display, bool crlf)
{
    if (!crlf)
        return FromQt(display);
    QString s = display;
    // Expects bare LFs only; a CR LF already there would become CR CR LF.
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return FromQt(s);
}

} // namespace platform::qt
