#pragma once
// Basic types of the form model: key codes, shift states, shortcuts, modal results, colours and
// the event slots. Events are plain std::function values: a slot can be read, saved, cleared,
// set again and called directly.
#include <cstdint>
#include <functional>
#include <string>

namespace platform::ui {

class Component;

// ---- Keys: Windows virtual-key numbers -------------------------------------------------------
using Key = std::uint16_t;
inline constexpr Key VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
                     VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
                     VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112,
                     VK_F2 = 113, VK_F3 = 114, VK_F4 = 115, VK_F5 = 116, VK_F6 = 117, VK_F7 = 118, VK_F8 = 119,
                     VK_F9 = 120, VK_F10 = 121, VK_F11 = 122, VK_F12 = 123;
// Letters and digits are their upper-case ASCII codes ('A' = 65, '0' = 48).

// Shift state of a key or mouse event (a set of flags).
enum ShiftFlag : std::uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssDouble = 32 };
using ShiftState = std::uint8_t;

// Menu shortcuts are encoded as the key plus these flags, as the original encoding does.
using ShortCut = std::uint16_t;
inline constexpr ShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
ShortCut MakeShortCut(Key key, ShiftState shift);
// "Ctrl+S", "Esc", "F3", "Ctrl+Shift+F12", "Alt+Enter", "Ins", "Ctrl+Del"; 0 for an unknown text.
ShortCut TextToShortCut(const std::string& text);
std::string ShortCutToText(ShortCut sc);

// ---- Modal results (the original's numbers) --------------------------------------------------
using ModalResult = int;
inline constexpr ModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                             mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11;

// ---- Colours: BGR integers; system colours are 0x80000000 | index ------------------------------
using Color = std::int32_t;
inline constexpr Color clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                       clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                       clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000,
                       clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF, clMoneyGreen = 0xC0DCC0,
                       clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
inline constexpr Color clScrollBar = Color(0x80000000), clBackground = Color(0x80000001),
                       clActiveCaption = Color(0x80000002), clInactiveCaption = Color(0x80000003),
                       clMenu = Color(0x80000004), clWindow = Color(0x80000005), clWindowFrame = Color(0x80000006),
                       clMenuText = Color(0x80000007), clWindowText = Color(0x80000008),
                       clCaptionText = Color(0x80000009), clHighlight = Color(0x8000000D),
                       clHighlightText = Color(0x8000000E), clBtnFace = Color(0x8000000F),
                       clBtnShadow = Color(0x80000010), clGrayText = Color(0x80000011), clBtnText = Color(0x80000012),
                       clInfoText = Color(0x80000017), clInfoBk = Color(0x80000018), clNone = 0x1FFFFFFF,
                       clDefault = 0x20000000;
// A system colour resolved to its usual BGR value (plain colours are returned as they are).
Color ColorToRGB(Color c);
// "clRed", "clBtnFace", "$00FF00" or a decimal number; throws std::invalid_argument otherwise.
Color StringToColor(const std::string& text);
std::string ColorToString(Color c);
inline constexpr Color RGB(int r, int g, int b) { return Color(r | (g << 8) | (b << 16)); }

// ---- Cursors (the original's numbers) --------------------------------------------------------
using Cursor = int;
inline constexpr Cursor crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crHourGlass = -11, crSQLWait = -17,
                        crNo = -18, crHandPoint = -21;

// ---- Mouse -------------------------------------------------------------------------------------
enum class MouseButton { Left, Right, Middle };

// ---- Event slots -------------------------------------------------------------------------------
enum class CloseAction { None, Hide, Free, Minimize };

using NotifyEvent = std::function<void(Component* Sender)>;
using KeyEvent = std::function<void(Component* Sender, Key& key, ShiftState shift)>;
using KeyPressEvent = std::function<void(Component* Sender, char32_t& key)>;
using CloseEvent = std::function<void(Component* Sender, CloseAction& action)>;
using CloseQueryEvent = std::function<void(Component* Sender, bool& canClose)>;
using MouseEvent = std::function<void(Component* Sender, MouseButton button, ShiftState shift, int x, int y)>;
using TabChangingEvent = std::function<void(Component* Sender, bool& allowChange)>;

} // namespace platform::ui
