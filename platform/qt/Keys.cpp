/*
 * Turns a Qt key event into the Windows key code, modifier flags and character that the form model
 * expects, and turns a code back into a Qt key. Both directions compute letters, digits and
 * function keys by offset and share one table for the named keys. StrokeOf relies on VirtualKeyOf
 * for the code but works out the character separately, so either can be 0 while the other is set.
 */
#include "platform/qt/Keys.h"

#include <QKeyEvent>

namespace platform::qt {

namespace {
// Several Qt keys may share one code. The reverse lookup takes the first match, so the plain key
// must stand before its shifted or keypad twin: Tab before Backtab, Return before Enter.
struct Pair {
    int qt;
    std::uint16_t vk;
};
// Keys whose code is not derived from a letter, digit or function-key range.
constexpr Pair kNamed[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};
// Shifted digits on a US layout keep the digit's code (Shift+1 is still VK '1').
constexpr Pair kShiftedDigits[] = {
    {Qt::Key_Exclam, '1'},    {Qt::Key_At, '2'},          {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},   {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
};
} // namespace

std::uint16_t VirtualKeyOf(int key, bool keypad)
{
    // Must run before the common ranges, because Qt reports the same key value for both places: 5
    // gives 101 with the keypad flag and 53 without. Keypad keys not matched here, such as Enter,
    // fall through to the common lookups.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<std::uint16_t>(96 + (key - Qt::Key_0));
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::uint16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint16_t>('0' + (key - Qt::Key_0));
    // F1 is 112, so F5 gives 116 and F24 gives 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint16_t>(112 + (key - Qt::Key_F1));
    for (const Pair& p : kNamed)
        if (p.qt == key)
            return p.vk;
    for (const Pair& p : kShiftedDigits)
        if (p.qt == key)
            return p.vk;
    // Accented letters typed directly (Ç, Á...) have no code of their own on a Windows layout.
    return 0;
}

int QtKeyOf(std::uint16_t vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= 112 && vk <= 135)
        return Qt::Key_F1 + (vk - 112);
    // Keypad digits come back as plain digit keys: 97 and '1' both give Key_1, so the keypad
    // distinction is lost.
    if (vk >= 96 && vk <= 105)
        return Qt::Key_0 + (vk - 96);
    for (const Pair& p : kNamed)
        if (p.vk == vk)
            return p.qt;
    return 0;
}

KeyStroke StrokeOf(const QKeyEvent& e)
{
    KeyStroke s;
    const auto mods = e.modifiers();
    s.vk = VirtualKeyOf(e.key(), mods.testFlag(Qt::KeypadModifier));
    // Qt reports Shift+Tab as Backtab, which shares code 9 with Tab; this flag is what still tells
    // them apart.
    s.shift = mods.testFlag(Qt::ShiftModifier) || e.key() == Qt::Key_Backtab;
    s.ctrl = mods.testFlag(Qt::ControlModifier);
    s.alt = mods.testFlag(Qt::AltModifier);
    const QString text = e.text();
    // Tested before the event's text, so the result does not depend on what text Qt supplies. With
    // Alt also held, the typed text is used instead, which keeps characters typed with AltGr where
    // it arrives as Ctrl+Alt.
    if (s.ctrl && !s.alt && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z) {
        // Ctrl+letter gives the control character, as on Windows (Ctrl+C is 3, Ctrl+V is 22).
        s.ch = static_cast<char32_t>(1 + (e.key() - Qt::Key_A));
    } else if (!text.isEmpty()) {
        // Converting to UCS-4 joins a surrogate pair into one character; anything after the first
        // character is dropped.
        s.ch = text.toUcs4().value(0);
    } else {
        // An event may carry no text, so these keys get their control character from the key
        // itself; others, such as arrows, keep 0.
        switch (e.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            s.ch = 13;
            break;
        case Qt::Key_Escape:
            s.ch = 27;
            break;
        case Qt::Key_Backspace:
            s.ch = 8;
            break;
        case Qt::Key_Tab:
            s.ch = 9;
            break;
        default:
            break;
        }
    }
    return s;
}

} // namespace platform::qt
