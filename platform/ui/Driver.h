#pragma once
// The driver: everything that needs a person or the desktop goes through it. In tests a scripted
// driver answers; on screen the Qt driver shows real dialogs and windows.
#include "platform/ui/Events.h"
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class TForm;
class TTimer;

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum MsgDlgBtn : std::uint16_t {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbAll = 128,
    mbNoToAll = 256,
    mbYesToAll = 512,
    mbHelp = 1024,
    mbClose = 2048
};
using MsgDlgButtons = std::uint16_t;
inline constexpr MsgDlgButtons mbYesNo = mbYes | mbNo, mbYesNoCancel = mbYes | mbNo | mbCancel,
                               mbOKCancel = mbOK | mbCancel, mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// Flags of the message box call (the Windows numbers).
inline constexpr unsigned MB_OK = 0, MB_OKCANCEL = 1, MB_ABORTRETRYIGNORE = 2, MB_YESNOCANCEL = 3, MB_YESNO = 4,
                          MB_RETRYCANCEL = 5, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
                          MB_ICONWARNING = 0x30, MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40,
                          MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
// Answers of the message box call; the same numbers as the modal results.
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

struct MessageRequest {
    enum class Style { Dialog, Box }; // MessageDlg / ShowMessage, or the titled message box
    Style style = Style::Dialog;
    MsgDlgType type = MsgDlgType::Information;
    MsgDlgButtons buttons = mbOK;
    std::string title; // Box: its caption; Dialog: empty (the front end uses its own)
    std::string text; // exactly as given, line breaks (\r, \r\n, \n) included
    ModalResult defaultButton = mrNone;
};

struct InputRequest {
    std::string title, prompt, defaultValue;
};

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Save;
    std::string title, fileName, defaultExt, filter, initialDir;
    int filterIndex = 1;
    bool overwritePrompt = false;
};

struct PrintDialogRequest {
    int fromPage = 0, toPage = 0, minPage = 0, maxPage = 0, copies = 1; // no page range offered when maxPage is 0
    bool pageRange = false; // the person chose a page range rather than all pages
    std::string printer; // proposed, then chosen (empty: the system's default)
    std::vector<std::string> printers; // the printers offered
};

class Driver {
public:
    virtual ~Driver() = default;

    // A message; returns the button chosen (mrOk, mrYes, ...).
    virtual ModalResult Message(const MessageRequest& request) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<std::string> Input(const InputRequest& request) = 0;
    // An open or save dialog; the chosen path, nullopt when cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;

    // The printer dialog; false when cancelled. The request comes back with the choices.
    virtual bool PrintDialog(PrintDialogRequest& request) { return false; }

    // Runs a modal form until the model calls EndModal for it (the model has already shown it:
    // OnShow and OnActivate ran). A driver that cannot go on returns early; the model then ends
    // the form with its modal result or Cancel.
    virtual void RunModal(TForm& form) = 0;
    virtual void EndModal(TForm& form) = 0;
    // A form became visible (modeless or before RunModal) or was hidden.
    virtual void FormShown(TForm& form) { }
    virtual void FormHidden(TForm& form) { }
    // A form is being freed (its observer has been told too).
    virtual void FormDestroying(TForm& form) { }

    // The screens' language changed (1 Portuguese, 2 Spanish, 3 English).
    virtual void LanguageChanged(int language) { }

    virtual void ProcessMessages() { }
    // A request to another computer is running: the screen shows that it waits and for what
    // (text), and WaitTick, called often meanwhile, lets it repaint without taking input.
    virtual void WaitBegin(const std::string& text) { }
    virtual void WaitTick() { }
    virtual void WaitEnd() { }
    virtual void CursorChanged(int cursor) { }
    virtual void Beep() { }
    virtual std::string ClipboardText() { return clipboard_; }
    virtual void SetClipboardText(const std::string& text) { clipboard_ = text; }
    // A timer was enabled, disabled or its interval changed; the driver calls TTimer::Fire.
    virtual void TimerChanged(TTimer& timer) { }

private:
    std::string clipboard_;
};

} // namespace platform::ui
