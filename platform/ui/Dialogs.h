#pragma once
// Message dialogs, message boxes, input boxes, the clipboard and the beep, all through the
// application's driver.
#include "platform/ui/Driver.h"
#include <string>

namespace platform::ui {

// A message dialog of a kind with its buttons; returns the button chosen.
ModalResult MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext = 0);
// An information dialog with OK.
void ShowMessage(const std::string& text);
// A message box with its own title; flags are the MB_ numbers (buttons | icon | default button).
// Returns IDOK, IDYES, IDNO, IDCANCEL...
int MessageBox(const std::string& text, const std::string& title, unsigned flags);
// Returns the text entered, or `defaultValue` when cancelled.
std::string InputBox(const std::string& title, const std::string& prompt, const std::string& defaultValue);
// Returns false when cancelled; `value` holds the default on entry and the answer on return.
bool InputQuery(const std::string& title, const std::string& prompt, std::string& value);
void Beep();

class TClipboard {
public:
    std::string AsText() const;
    void SetAsText(const std::string& text);
};
TClipboard& Clipboard();

} // namespace platform::ui
