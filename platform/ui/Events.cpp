#include "platform/ui/Events.h"
#include "platform/ui/Text.h"
#include <cstdio>
#include <stdexcept>

namespace platform::ui {

ShortCut MakeShortCut(Key key, ShiftState shift)
{
    ShortCut sc = key & 0xFF;
    if (shift & ssShift)
        sc |= scShift;
    if (shift & ssCtrl)
        sc |= scCtrl;
    if (shift & ssAlt)
        sc |= scAlt;
    return sc;
}

namespace {

struct KeyName {
    Key key;
    const char* name;
};
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},      {VK_HOME, "Home"},  {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},    {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};
const KeyName kKeyAliases[] = {
    {VK_RETURN, "Return"}, {VK_ESCAPE, "Escape"}, {VK_INSERT, "Insert"},  {VK_DELETE, "Delete"},
    {VK_PRIOR, "PageUp"},  {VK_NEXT, "PageDown"}, {VK_BACK, "Backspace"},
};

std::string KeyText(Key k)
{
    for (auto& n : kKeyNames)
        if (n.key == k)
            return n.name;
    if (k >= VK_F1 && k <= VK_F12)
        return "F" + std::to_string(k - VK_F1 + 1);
    if ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z'))
        return std::string(1, char(k));
    return {};
}

Key KeyFromText(const std::string& t)
{
    for (auto& n : kKeyNames)
        if (text::SameText(t, n.name))
            return n.key;
    for (auto& n : kKeyAliases)
        if (text::SameText(t, n.name))
            return n.key;
    if (t.size() >= 2 && (t[0] == 'F' || t[0] == 'f')) {
        int n = 0;
        for (size_t i = 1; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9')
                return 0;
            n = n * 10 + (t[i] - '0');
        }
        if (n >= 1 && n <= 12)
            return Key(VK_F1 + n - 1);
        return 0;
    }
    if (t.size() == 1) {
        char c = t[0];
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            return Key(c);
    }
    return 0;
}

} // namespace

ShortCut TextToShortCut(const std::string& textIn)
{
    ShortCut flags = 0;
    std::string t = textIn;
    for (;;) {
        auto take = [&](const char* prefix, ShortCut f) {
            size_t n = std::char_traits<char>::length(prefix);
            if (t.size() > n && text::SameText(t.substr(0, n), prefix)) {
                flags |= f;
                t = t.substr(n);
                return true;
            }
            return false;
        };
        if (take("Shift+", scShift) || take("Ctrl+", scCtrl) || take("Alt+", scAlt))
            continue;
        break;
    }
    Key k = KeyFromText(t);
    return k ? ShortCut(k | flags) : 0;
}

std::string ShortCutToText(ShortCut sc)
{
    std::string k = KeyText(Key(sc & 0xFF));
    if (k.empty())
        return {};
    std::string out;
    if (sc & scShift)
        out += "Shift+";
    if (sc & scCtrl)
        out += "Ctrl+";
    if (sc & scAlt)
        out += "Alt+";
    return out + k;
}

namespace {

struct ColorName {
    Color c;
    const char* name;
};
const ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

} // namespace

Color ColorToRGB(Color c)
{
    if (c >= 0)
        return c;
    switch (c) {
    case clScrollBar:
        return 0xC8C8C8;
    case clBackground:
        return 0x000000;
    case clActiveCaption:
        return 0xD1B499;
    case clInactiveCaption:
        return 0xDBCDBF;
    case clMenu:
        return 0xF0F0F0;
    case clWindow:
        return 0xFFFFFF;
    case clWindowFrame:
        return 0x646464;
    case clMenuText:
        return 0x000000;
    case clWindowText:
        return 0x000000;
    case clCaptionText:
        return 0x000000;
    case clHighlight:
        return 0xD77800;
    case clHighlightText:
        return 0xFFFFFF;
    case clBtnFace:
        return 0xF0F0F0;
    case clBtnShadow:
        return 0xA0A0A0;
    case clGrayText:
        return 0x6D6D6D;
    case clBtnText:
        return 0x000000;
    case clInfoText:
        return 0x000000;
    case clInfoBk:
        return 0xE1FFFF;
    default:
        return 0x000000;
    }
}

Color StringToColor(const std::string& t)
{
    for (auto& n : kColorNames)
        if (text::SameText(t, n.name))
            return n.c;
    try {
        size_t used = 0;
        long long v;
        if (!t.empty() && t[0] == '$') {
            v = std::stoll(t.substr(1), &used, 16);
            ++used;
        } else {
            v = std::stoll(t, &used, 10);
        }
        if (used == t.size())
            return Color(std::uint32_t(v));
    } catch (const std::exception&) {
    }
    throw std::invalid_argument("'" + t + "' is not a valid colour");
}

std::string ColorToString(Color c)
{
    for (auto& n : kColorNames)
        if (n.c == c)
            return n.name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", unsigned(c));
    return buf;
}

} // namespace platform::ui
