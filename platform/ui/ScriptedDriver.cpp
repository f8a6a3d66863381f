/*
 * Stands in for the person at the screen: message boxes, input, file and print dialogs and modal
 * forms get answers queued beforehand by a test. Replies are taken front to back within each kind,
 * while scripts for modal forms are looked up by form. Whatever does not fit the script goes to
 * Fail, and the call still returns a usable answer. Each request is also recorded for later
 * checks. VerifyAllUsed reports and drops leftover replies; ClearRecord empties the records but
 * leaves the queues.
 */
#include "platform/ui/ScriptedDriver.h"
#include "platform/sys/WriteTransaction.h"
#include "platform/ui/Form.h"
#include "platform/ui/Text.h"
#include <algorithm>
#include <iostream>

namespace platform::ui {

namespace {

const char* TypeName(MsgDlgType t)
{
    switch (t) {
    case MsgDlgType::Warning:
        return "Warning";
    case MsgDlgType::Error:
        return "Error";
    case MsgDlgType::Information:
        return "Information";
    case MsgDlgType::Confirmation:
        return "Confirmation";
    case MsgDlgType::Custom:
        return "Custom";
    }
    return "?";
}

// Names appear in the table's order, joined by slashes, so mbNo with mbYes gives "Yes/No".
std::string ButtonsText(MsgDlgButtons b)
{
    static const std::pair<MsgDlgBtn, const char*> names[] = {
        {mbYes, "Yes"},     {mbNo, "No"},         {mbOK, "OK"},   {mbCancel, "Cancel"},   {mbAbort, "Abort"},
        {mbRetry, "Retry"}, {mbIgnore, "Ignore"}, {mbAll, "All"}, {mbNoToAll, "NoToAll"}, {mbYesToAll, "YesToAll"},
        {mbHelp, "Help"},   {mbClose, "Close"}};
    std::string out;
    for (auto& [flag, name] : names)
        if (b & flag) {
            if (!out.empty())
                out += "/";
            out += name;
        }
    return out;
}

ModalResult ResultOf(MsgDlgBtn b)
{
    switch (b) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbClose:
        return mrClose;
    // mbHelp ends up here, as it has no result of its own; Offers leaves it out of its list.
    default:
        return mrNone;
    }
}

bool Offers(MsgDlgButtons buttons, ModalResult r)
{
    for (MsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbClose})
        if ((buttons & b) && ResultOf(b) == r)
            return true;
    return false;
}

// What closing the dialog without choosing gives: Cancel, else No, else the first button.
ModalResult Dismissed(MsgDlgButtons buttons)
{
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    for (MsgDlgBtn b : {mbOK, mbYes, mbAbort, mbRetry, mbIgnore, mbClose})
        if (buttons & b)
            return ResultOf(b);
    // Reached for a set with none of the buttons above, such as mbAll alone.
    return mrCancel;
}

// Prefers agreement: for OK and Cancel it gives mrOk where Dismissed gives mrCancel. An empty set
// gives mrOk.
ModalResult FirstButton(MsgDlgButtons buttons)
{
    for (MsgDlgBtn b : {mbYes, mbOK, mbNo, mbCancel, mbAbort, mbRetry, mbIgnore, mbClose})
        if (buttons & b)
            return ResultOf(b);
    return mrOk;
}

} // namespace

std::string Describe(const MessageRequest& r)
{
    std::string out = TypeName(r.type);
    out += " [" + ButtonsText(r.buttons) + "]";
    if (!r.title.empty())
        out += " titled '" + r.title + "'";
    return out + " '" + r.text + "'";
}

ScriptedDriver::ScriptedDriver(Failure failure)
    : failure_(std::move(failure))
{
}

ScriptedDriver::~ScriptedDriver() = default;

// A dialog waits for a person: opened while this workstation holds a write transaction, every
// other workstation's save would wait for it (and then fail). The dialog is still answered, so
// the test goes on and shows what else the step does.
void ScriptedDriver::FailUnderWriteLock(const std::string& what)
{
    if (!allowWriteTransaction_ && sys::writeTransactionOpen())
        Fail(what + " opened while a write transaction is open");
}

void ScriptedDriver::Fail(const std::string& what)
{
    // Recorded before the callback runs, so the text is kept even if the callback throws.
    failures_.push_back(what);
    if (failure_)
        failure_(what);
    else
        std::cerr << "ScriptedDriver: " << what << "\n";
}

// An empty textContains accepts any message. The optional meanwhile runs while the message counts
// as open, before its answer is returned.
ScriptedDriver& ScriptedDriver::Answer(ModalResult answer, std::string textContains, std::function<void()> meanwhile)
{
    replies_.push_back({answer, std::move(textContains), std::move(meanwhile)});
    return *this;
}

// std::nullopt plays a cancelled input box.
ScriptedDriver& ScriptedDriver::AnswerInput(std::optional<std::string> value)
{
    inputReplies_.push_back(std::move(value));
    return *this;
}

ScriptedDriver& ScriptedDriver::AnswerFile(std::optional<std::string> path)
{
    fileReplies_.push_back(std::move(path));
    return *this;
}

// choose may edit the request, for example pages or printer, and runs only when confirm is true.
ScriptedDriver& ScriptedDriver::AnswerPrint(bool confirm, PrintChoice choose)
{
    printReplies_.emplace_back(confirm, std::move(choose));
    return *this;
}

ScriptedDriver& ScriptedDriver::OnModal(std::string form, std::function<void(TForm&)> script)
{
    modalScripts_.push_back({std::move(form), std::move(script)});
    return *this;
}

ScriptedDriver& ScriptedDriver::ModalResultFor(std::string form, ModalResult result)
{
    return OnModal(std::move(form), [result](TForm& f) { f.SetModalResult(result); });
}

// Applies only once no queued replies are left; until then a message of this type uses up the next
// reply.
ScriptedDriver& ScriptedDriver::AllowUnscripted(MsgDlgType type)
{
    allowed_.push_back(type);
    return *this;
}

std::vector<std::string> ScriptedDriver::MessageTexts() const
{
    std::vector<std::string> out;
    for (auto& m : messages_)
        out.push_back(m.request.text);
    return out;
}

void ScriptedDriver::VerifyAllUsed()
{
    // Unused answers and forms are reported one by one, the other kinds as one count each.
    for (auto& r : replies_)
        Fail("scripted answer " + std::to_string(r.answer) +
             (r.textContains.empty() ? std::string() : " for '" + r.textContains + "'") + " was not used");
    for (auto& s : modalScripts_)
        Fail("modal form " + s.form + " was never shown");
    if (!inputReplies_.empty())
        Fail(std::to_string(inputReplies_.size()) + " scripted input answers were not used");
    if (!fileReplies_.empty())
        Fail(std::to_string(fileReplies_.size()) + " scripted file answers were not used");
    if (!printReplies_.empty())
        Fail(std::to_string(printReplies_.size()) + " scripted print answers were not used");
    // Emptied after reporting, so a second call does not repeat the same failures.
    replies_.clear();
    printReplies_.clear();
    modalScripts_.clear();
    inputReplies_.clear();
    fileReplies_.clear();
}

void ScriptedDriver::ClearRecord()
{
    messages_.clear();
    inputs_.clear();
    files_.clear();
    prints_.clear();
    modalForms_.clear();
    failures_.clear();
    waits_.clear();
    beeps_ = cursorChanges_ = waitTicks_ = 0;
}

ModalResult ScriptedDriver::Message(const MessageRequest& request)
{
    FailUnderWriteLock("message " + Describe(request));
    ModalResult answer;
    if (!replies_.empty()) {
        // Copied because pop_front destroys the queued element, and removed at once so that a
        // message opened from meanwhile takes the next reply.
        Reply reply = replies_.front();
        replies_.pop_front();
        answer = reply.answer;
        // A wrong text is reported, but the reply is used up and its answer still applies, so
        // later replies keep their places.
        if (!reply.textContains.empty() && request.text.find(reply.textContains) == std::string::npos)
            Fail("expected a message containing '" + reply.textContains + "', got " + Describe(request));
        if (!Offers(request.buttons, answer)) {
            Fail("answer " + std::to_string(answer) + " is not a button of " + Describe(request));
            // The caller must not receive a result its dialog cannot give, so the answer falls
            // back to what closing the dialog would return.
            answer = Dismissed(request.buttons);
        }
        if (reply.meanwhile)
            reply.meanwhile();
    } else if (std::find(allowed_.begin(), allowed_.end(), request.type) != allowed_.end()) {
        answer = FirstButton(request.buttons);
    } else {
        Fail("unexpected message: " + Describe(request));
        answer = Dismissed(request.buttons);
    }
    // Added last because it includes the answer; a message opened from meanwhile is therefore
    // recorded before this one.
    messages_.push_back({request, answer});
    return answer;
}

std::optional<std::string> ScriptedDriver::Input(const InputRequest& request)
{
    FailUnderWriteLock("input box '" + request.title + "'");
    // Recorded before the queue is checked, so unexpected input boxes appear in the record too.
    inputs_.push_back(request);
    if (inputReplies_.empty()) {
        Fail("unexpected input box '" + request.title + "': '" + request.prompt + "'");
        return std::nullopt;
    }
    auto v = inputReplies_.front();
    inputReplies_.pop_front();
    return v;
}

std::optional<std::string> ScriptedDriver::FileDialog(const FileDialogRequest& request)
{
    FailUnderWriteLock("file dialog '" + request.title + "'");
    files_.push_back(request);
    if (fileReplies_.empty()) {
        Fail("unexpected file dialog '" + request.title + "'");
        return std::nullopt;
    }
    auto v = fileReplies_.front();
    fileReplies_.pop_front();
    return v;
}

bool ScriptedDriver::PrintDialog(PrintDialogRequest& request)
{
    FailUnderWriteLock("print dialog");
    // Stores the request as the program made it, before choose can edit it.
    prints_.push_back(request);
    if (printReplies_.empty()) {
        Fail("unexpected print dialog for pages " + std::to_string(request.minPage) + " to " +
             std::to_string(request.maxPage));
        return false;
    }
    auto [confirm, choose] = std::move(printReplies_.front());
    printReplies_.pop_front();
    if (confirm && choose)
        choose(request);
    return confirm;
}

void ScriptedDriver::RunModal(TForm& form)
{
    std::string id = form.Name().empty() ? form.ClassName() : form.Name();
    FailUnderWriteLock("modal form " + id + " '" + form.Caption() + "'");
    modalForms_.push_back(id);
    // Takes the earliest script that fits, by form name or by exact class name, so scripts for
    // different forms may be queued in any order.
    auto it = std::find_if(modalScripts_.begin(), modalScripts_.end(), [&](const ModalScript& s) {
        return text::SameText(s.form, form.Name()) || s.form == form.ClassName();
    });
    if (it == modalScripts_.end()) {
        // What the form says, so that a failure shows the message a test did not expect.
        std::string texts;
        // Collecting stops once 400 characters are reached, but the last text may run past that,
        // so the result is cut again below.
        for (int i = 0; i < form.ComponentCount() && texts.size() < 400; ++i)
            if (auto* c = dynamic_cast<TControl*>(form.Components(i)); c && !c->Text().empty())
                texts += " | " + c->Text();
        Fail("unexpected modal form " + id + " '" + form.Caption() + "'" + texts.substr(0, 400));
        return; // the model ends it with Cancel
    }
    // Moved out and erased before it runs: the script may show another modal form or queue more
    // scripts, which would invalidate the iterator or find this one again.
    auto script = std::move(it->script);
    modalScripts_.erase(it);
    script(form);
    // A script has to close or hide the form or set a modal result; otherwise a real person would
    // still be facing it.
    if (form.Modal() && form.Visible() && form.GetModalResult() == mrNone)
        Fail("modal form " + id + " is still open after its script");
}

void ScriptedDriver::EndModal(TForm&) { }

} // namespace platform::ui
