#pragma once
// Translation of Qt's key events to the Windows virtual-key codes and characters that the form
// model's key events carry.
#include <cstdint>

class QKeyEvent;

namespace platform::qt {

struct KeyStroke {
    std::uint16_t vk = 0; // Windows virtual-key code; 0 when the key has none
    bool shift = false, ctrl = false, alt = false;
    char32_t ch = 0; // the character a key press event carries; 0 when none
};

// The virtual-key code of a Qt key (Qt::Key) typed with or without the keypad modifier.
std::uint16_t VirtualKeyOf(int qtKey, bool keypad);
// The Qt key of a virtual-key code (the inverse, for posting keys the model changed).
int QtKeyOf(std::uint16_t vk);
KeyStroke StrokeOf(const QKeyEvent& event);

} // namespace platform::qt
