#pragma once
// A driver for tests. The test says beforehand how each message is answered and what happens
// when a form is shown modally; afterwards it reads every message shown, in order. A message or
// modal form nobody expected is reported as a failure with its text, and so is any dialog opened
// while this workstation holds a database write transaction.
#include "platform/ui/Driver.h"
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class ScriptedDriver : public Driver {
public:
    using Failure = std::function<void(const std::string& what)>;
    // `failure` reports a problem (a test installs its framework's failure call). Without one
    // problems are kept in Failures() and printed to standard error.
    explicit ScriptedDriver(Failure failure = nullptr);
    ~ScriptedDriver() override;

    // ---- Script ------------------------------------------------------------------------------
    // The next message is answered with `answer`. When `textContains` is given, the message must
    // contain it, else it is a failure. `meanwhile` runs while the message is up, before it is
    // answered (what another workstation does while this one reads it).
    ScriptedDriver& Answer(ModalResult answer, std::string textContains = {}, std::function<void()> meanwhile = {});
    // The next input box returns this (nullopt: cancelled).
    ScriptedDriver& AnswerInput(std::optional<std::string> value);
    // The next file dialog returns this path (nullopt: cancelled).
    ScriptedDriver& AnswerFile(std::optional<std::string> path);
    // The next print dialog: confirmed with the choices `choose` makes on the request (pages,
    // copies, printer), or cancelled.
    using PrintChoice = std::function<void(PrintDialogRequest&)>;
    ScriptedDriver& AnswerPrint(bool confirm, PrintChoice choose = nullptr);
    // When a form whose Name or ClassName is `form` is next shown modally, `script` runs with the
    // form shown; the script ends it (a button, SetModalResult, Close). A form still open after
    // its script is a failure.
    ScriptedDriver& OnModal(std::string form, std::function<void(TForm&)> script);
    // Shorthand: the form ends with `result` (its close steps run).
    ScriptedDriver& ModalResultFor(std::string form, ModalResult result);
    // Messages of these kinds that nobody scripted are answered with their first button without
    // a failure (for example information messages in a test that does not care).
    ScriptedDriver& AllowUnscripted(MsgDlgType type);
    // A test that holds a write transaction of its own around its steps (rolled back after each
    // case) lets dialogs open under it.
    void AllowWriteTransaction(bool allow) { allowWriteTransaction_ = allow; }

    // ---- Record ---------------------------------------------------------------------------------
    struct Shown {
        MessageRequest request;
        ModalResult answer;
    };
    const std::vector<Shown>& Messages() const { return messages_; }
    // The texts of the messages, in order.
    std::vector<std::string> MessageTexts() const;
    const std::vector<InputRequest>& Inputs() const { return inputs_; }
    const std::vector<FileDialogRequest>& FileDialogs() const { return files_; }
    // The print dialogs as the program asked for them (before the choices).
    const std::vector<PrintDialogRequest>& PrintDialogs() const { return prints_; }
    // Names (or class names when unnamed) of the forms shown modally, in order.
    const std::vector<std::string>& ModalForms() const { return modalForms_; }
    // The texts of the waits shown (a request to another computer), in order, and how often
    // the screen was let repaint during them.
    const std::vector<std::string>& Waits() const { return waits_; }
    int WaitTicks() const { return waitTicks_; }
    bool Waiting() const { return waiting_; }
    int Beeps() const { return beeps_; }
    int CursorChanges() const { return cursorChanges_; }
    const std::vector<std::string>& Failures() const { return failures_; }
    // Fails for every scripted answer that was not used; clears the script.
    void VerifyAllUsed();
    void ClearRecord();

    // ---- Driver ---------------------------------------------------------------------------------
    ModalResult Message(const MessageRequest& request) override;
    std::optional<std::string> Input(const InputRequest& request) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    bool PrintDialog(PrintDialogRequest& request) override;
    void RunModal(TForm& form) override;
    void EndModal(TForm& form) override;
    void ProcessMessages() override { }
    void CursorChanged(int cursor) override { ++cursorChanges_; }
    void Beep() override { ++beeps_; }
    void WaitBegin(const std::string& text) override
    {
        waits_.push_back(text);
        waiting_ = true;
    }
    void WaitTick() override { ++waitTicks_; }
    void WaitEnd() override { waiting_ = false; }

private:
    void Fail(const std::string& what);
    void FailUnderWriteLock(const std::string& what);
    struct Reply {
        ModalResult answer;
        std::string textContains;
        std::function<void()> meanwhile;
    };
    struct ModalScript {
        std::string form;
        std::function<void(TForm&)> script;
    };
    Failure failure_;
    std::deque<Reply> replies_;
    std::deque<std::optional<std::string>> inputReplies_, fileReplies_;
    std::deque<std::pair<bool, PrintChoice>> printReplies_;
    std::vector<ModalScript> modalScripts_;
    std::vector<MsgDlgType> allowed_;
    std::vector<Shown> messages_;
    std::vector<InputRequest> inputs_;
    std::vector<FileDialogRequest> files_;
    std::vector<PrintDialogRequest> prints_;
    std::vector<std::string> modalForms_;
    std::vector<std::string> failures_;
    std::vector<std::string> waits_;
    int beeps_ = 0, cursorChanges_ = 0, waitTicks_ = 0;
    bool waiting_ = false;
    bool allowWriteTransaction_ = false;
};

// A short description of a message for failure texts: "Confirmation [Yes/No] 'Deseja ...'".
std::string Describe(const MessageRequest& request);

} // namespace platform::ui
