#pragma once
// The standard dialogs on screen, in terms of plain values; the driver maps the model's requests
// onto them.
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform::qt {

enum class MessageIcon { None, Error, Warning, Information, Question };

struct MessageButton {
    std::string caption; // may carry an '&' accelerator
    int result = 0; // what the dialog returns when this button is pressed
};

struct MessageRequest {
    MessageIcon icon = MessageIcon::None;
    std::string title, text;
    std::vector<MessageButton> buttons; // in the order they are shown; the first is the default
    int escapeResult = 0; // returned when the dialog is closed without a button
};

// Shows a message box modally (nested event loop) and returns the result of the button pressed.
int ShowMessageBox(QWidget* parent, const MessageRequest& request);
// An input box: title, prompt and default text; empty when cancelled.
std::optional<std::string> ShowInputBox(QWidget* parent, const std::string& title, const std::string& prompt,
                                        const std::string& defaultText);

struct FileRequest {
    std::string title, fileName, initialDir, filter, defaultExt; // filter in the "Name|*.ext|..." form
    int filterIndex = 1; // 1-based, as the original counts
    bool save = true;
    bool overwritePrompt = false; // ask before replacing an existing file
};
// A save- or open-file dialog; empty when cancelled.
std::optional<std::string> ShowFileDialog(QWidget* parent, const FileRequest& request);
struct PrintRequest {
    std::vector<std::string> printers; // offered; the proposed printer is added when missing
    std::string printer; // proposed, then chosen (empty: the system's default)
    int copies = 1;
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0; // a page range is offered when maxPage > 0
    bool pageRange = false;
};
// The print dialog ("Imprimir"): the printer from the list, the copies and, when offered, all
// pages or a range; false when cancelled (Esc, the window's close or "Cancelar").
bool ShowPrintDialog(QWidget* parent, PrintRequest& request);

// "Name|*.ext;*.e2|Other|*.x" as Qt's "Name (*.ext *.e2);;Other (*.x)".
std::string QtFileFilter(const std::string& filter);

} // namespace platform::qt
