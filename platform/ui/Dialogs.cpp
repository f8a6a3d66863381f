/*
 * Each dialog call fills a request struct and hands it to the application's driver, which does the
 * actual asking and returns the answer. Nothing here draws or waits by itself, so a driver must be
 * in place before a call is made. The clipboard object holds no text either: reads and writes go
 * straight to the driver.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/Application.h"

namespace platform::ui {

ModalResult MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int)
{
    MessageRequest r;
    r.style = MessageRequest::Style::Dialog;
    r.type = type;
    r.buttons = buttons;
    r.text = text;
    return Application().GetDriver().Message(r);
}

void ShowMessage(const std::string& text)
{
    MessageRequest r;
    r.style = MessageRequest::Style::Dialog;
    r.type = MsgDlgType::Custom;
    r.buttons = mbOK;
    r.text = text;
    Application().GetDriver().Message(r);
}

int MessageBox(const std::string& text, const std::string& title, unsigned flags)
{
    MessageRequest r;
    r.style = MessageRequest::Style::Box;
    r.title = title;
    r.text = text;
    // The low four bits pick the buttons and the next four the icon: 0x24 splits into 4 (yes and
    // no) and 0x20 (question).
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        r.buttons = mbOKCancel;
        break;
    case MB_ABORTRETRYIGNORE:
        r.buttons = mbAbortRetryIgnore;
        break;
    case MB_YESNOCANCEL:
        r.buttons = mbYesNoCancel;
        break;
    case MB_YESNO:
        r.buttons = mbYesNo;
        break;
    case MB_RETRYCANCEL:
        r.buttons = mbRetry | mbCancel;
        break;
    default:
        r.buttons = mbOK;
        break;
    }
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        r.type = MsgDlgType::Error;
        break;
    case MB_ICONQUESTION:
        r.type = MsgDlgType::Confirmation;
        break;
    case MB_ICONWARNING:
        r.type = MsgDlgType::Warning;
        break;
    case MB_ICONINFORMATION:
        r.type = MsgDlgType::Information;
        break;
    default:
        r.type = MsgDlgType::Custom;
        break;
    }
    return Application().GetDriver().Message(r);
}

// The result of InputQuery can be ignored because a cancel leaves `value` untouched, still holding
// the default.
std::string InputBox(const std::string& title, const std::string& prompt, const std::string& defaultValue)
{
    std::string value = defaultValue;
    InputQuery(title, prompt, value);
    return value;
}

// `value` is written only after an answer arrives; an empty answer is still an answer and returns
// true.
bool InputQuery(const std::string& title, const std::string& prompt, std::string& value)
{
    InputRequest r {title, prompt, value};
    std::optional<std::string> answer = Application().GetDriver().Input(r);
    if (!answer)
        return false;
    value = *answer;
    return true;
}

void Beep() { Application().GetDriver().Beep(); }

std::string TClipboard::AsText() const { return Application().GetDriver().ClipboardText(); }

void TClipboard::SetAsText(const std::string& text) { Application().GetDriver().SetClipboardText(text); }

TClipboard& Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}

} // namespace platform::ui
