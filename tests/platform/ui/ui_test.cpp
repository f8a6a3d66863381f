/*
 * Exercises forms, controls, focus, keys, events, dialogs, translation and layout, mostly on one
 * sample form. The tests act as a person through calls such as UserClick, PressKey and TypeText,
 * and as a program through plain setters, because the two often follow different rules. A scripted
 * driver stands in for whoever answers: message answers are queued, and scripts for modal forms
 * registered by name, before the action that needs them. The application object, the translation
 * dispatcher and the driver are shared by all steps of a test, so a test that replaces one of them
 * or its settings may have to put it back.
 */
#include "platform/sys/Errors.h"
#include "tests/platform/ui/SampleForm.h"
#include "tests/platform/ui/UiFixture.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform::ui;
using sample::TSampleForm;

namespace {

class UiTest : public platform::ui::testing::UiFixture {
protected:
    // The active language belongs to the dispatcher and not to a form, so it is set before each
    // test. Language 1 is Portuguese, and the message texts expected below depend on it.
    UiTest() { sample::SampleDispatcher()->SetActiveLanguage(1); }
    TSampleForm* Shown()
    {
        auto* f = TForm::Create<TSampleForm>(&Application());
        f->ShowForm();
        return f;
    }
};

// ---- Components and classes -------------------------------------------------------------------

TEST_F(UiTest, ClassNamesAnswerExactClassAndKind)
{
    auto* f = TForm::Create<TSampleForm>(&Application());
    EXPECT_EQ(f->ClassName(), "TSampleForm");
    EXPECT_TRUE(f->InheritsFrom("TForm"));
    EXPECT_TRUE(f->InheritsFrom("TWinControl"));
    EXPECT_EQ(f->B_Sair->ClassName(), "TSpeedButton");
    EXPECT_TRUE(f->B_Sair->InheritsFrom("TGraphicControl"));
    EXPECT_FALSE(f->B_Sair->InheritsFrom("TWinControl"));
    EXPECT_EQ(f->B_Cancela->ClassName(), "TBitBtn");
    EXPECT_TRUE(f->B_Cancela->InheritsFrom("TButton"));
    EXPECT_EQ(f->Grava1->ClassName(), "TMenuItem");
    EXPECT_EQ(f->DateEdit1->ClassName(), "TDateEdit");
    EXPECT_TRUE(f->DateEdit1->InheritsFrom("TCustomEdit"));
    EXPECT_EQ(f->edtData->ClassName(), "TMaskEdit");
    EXPECT_TRUE(f->Memo1->InheritsFrom("TCustomEdit"));
    EXPECT_FALSE(f->Memo1->InheritsFrom("TEdit"));

    // A subclass of a speed button is of the kind but not exactly the class.
    struct TFancyButton : TSpeedButton {
        // The macro takes the class and its base, the two things ClassName and InheritsFrom answer
        // with. ClassName names the most derived class, so code that compares it with a base name
        // misses subclasses; InheritsFrom does not.
        ZEPTA_UI_CLASS(TFancyButton, TSpeedButton)
        using TSpeedButton::TSpeedButton;
    };
    auto* fancy = Make<TFancyButton>(f, "Fancy");
    EXPECT_NE(fancy->ClassName(), "TSpeedButton");
    EXPECT_TRUE(fancy->InheritsFrom("TSpeedButton"));

    // Owned components in creation order; names found regardless of case.
    EXPECT_EQ(f->Components(0), f->Panel_ToolBar);
    EXPECT_EQ(f->Components(f->ComponentCount() - 1), fancy);
    EXPECT_EQ(f->FindComponent("b_sair"), f->B_Sair);
    EXPECT_EQ(f->FindComponent<TEdit>("edtNome"), f->edtNome);
    // The typed lookup gives null both for a name that does not exist and for a component of
    // another class, so a null result does not prove that the name is free.
    EXPECT_EQ(f->FindComponent<TEdit>("B_Sair"), nullptr);
    EXPECT_EQ(f->FindComponent("nothing"), nullptr);
    // Names within one owner are unique regardless of case. The form already has edtNome, so this
    // name clashes with it and the creation throws.
    EXPECT_THROW(Make<TEdit>(f, "EDTNOME"), std::invalid_argument);

    // A component of another tree that asked is told when the other one goes.
    struct TWatcher : Component {
        ZEPTA_UI_CLASS(TWatcher, Component)
        using Component::Component;
        // A plain pointer that does not own its target. It stays valid only because Notification
        // clears it when the target is removed.
        Component* watched = nullptr;
        void Notification(Component* removed) override
        {
            if (removed == watched)
                watched = nullptr;
        }
    };
    auto* module = new Component(nullptr);
    auto* source = Make<Component>(module, "DataSource1");
    auto* watcher = Make<TWatcher>(f, "Watcher");
    watcher->watched = source;
    // The source belongs to another owner than the watcher, so the watcher has to ask to be told.
    // Freeing the module then frees the source it owns, and the notice clears the pointer before
    // anyone can follow it.
    watcher->FreeNotification(source);
    module->Free();
    EXPECT_EQ(watcher->watched, nullptr);
    watcher->Free();

    // Freeing a component takes it off its owner's and parent's lists.
    int count = f->ComponentCount();
    // The parent and both counts are taken while the button still exists; after Free the button
    // pointer must not be followed to find them.
    TControl* parent = f->B_Localiza->Parent();
    int children = static_cast<TWinControl*>(parent)->ControlCount();
    f->B_Localiza->Free();
    EXPECT_EQ(f->ComponentCount(), count - 1);
    EXPECT_EQ(static_cast<TWinControl*>(parent)->ControlCount(), children - 1);
    EXPECT_EQ(f->FindComponent("B_Localiza"), nullptr);
}

TEST_F(UiTest, FormCreatedHiddenRunsCreateStepOnly)
{
    TSampleForm* f = nullptr;
    Application().CreateForm(f);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Owner(), &Application());
    EXPECT_EQ(f->Log, (std::vector<std::string> {"create"}));
    EXPECT_FALSE(f->Visible());
    EXPECT_FALSE(f->edtNome->CanFocus());
    EXPECT_EQ(f->ActiveControl(), f->edtNome); // designed, no enter step yet
    f->edtBusca->SetText("abc");
    // The handler is a plain method and can run on a form that was never shown. It is given a null
    // sender here, so it must not rely on one.
    f->B_LocalizaClick(nullptr);
    EXPECT_EQ(f->Log.back(), "search:abc");
    // Moving the focus in code to a control that cannot take it is an error and throws, unlike
    // UserFocus, which reports a refusal by returning false.
    EXPECT_THROW(f->edtNome->SetFocus(), std::logic_error);
    EXPECT_TRUE(driver.Messages().empty());

    f->ShowForm();
    EXPECT_EQ(f->Log, (std::vector<std::string> {"create", "search:abc", "show"}));
    EXPECT_TRUE(f->Active());
    EXPECT_TRUE(f->edtNome->Focused());
    // The form is already showing, and a visible form cannot be shown again as modal.
    EXPECT_THROW(f->ShowModal(), std::logic_error);
}

// ---- Modal results ----------------------------------------------------------------------------

TEST_F(UiTest, ModalResults)
{
    // The script runs while the form is modal, and expected is what ShowModal then returns. Each
    // row shows one way of ending the modal state.
    struct Case {
        const char* what;
        std::function<void(TSampleForm&)> script;
        ModalResult expected;
    };
    const Case cases[] = {
        {"OK button", [](TSampleForm& f) { f.B_OK->UserClick(); }, mrOk},
        {"Cancel button", [](TSampleForm& f) { f.B_Cancela->UserClick(); }, mrCancel},
        {"close button of the window", [](TSampleForm& f) { f.UserClose(); }, mrCancel},
        {"Esc shortcut of the form's menu", [](TSampleForm& f) { f.PressKey(VK_ESCAPE); }, mrCancel},
        {"result set in code", [](TSampleForm& f) { f.SetModalResult(mrYes); }, mrYes},
        {"No", [](TSampleForm& f) { f.SetModalResult(mrNo); }, 7},
        {"hidden in code", [](TSampleForm& f) { f.Hide(); }, mrCancel},
    };
    for (const Case& c : cases) {
        auto* f = TForm::Create<TSampleForm>(&Application());
        // The script is registered before ShowModal, because that call returns only once the form
        // has been given a way out. It captures the loop's case by reference, which holds as the
        // form is finished within the same pass.
        driver.OnModal("F_Sample", [&](TForm& form) { c.script(static_cast<TSampleForm&>(form)); });
        EXPECT_EQ(f->ShowModal(), c.expected) << c.what;
        EXPECT_FALSE(f->Visible()) << c.what;
        EXPECT_FALSE(f->Modal()) << c.what;
        f->Free();
    }
    // These numbers equal the Windows codes IDOK, IDCANCEL, IDYES and IDNO, so results of message
    // boxes and of modal forms can be compared with either set of names.
    EXPECT_EQ(mrOk, 1);
    EXPECT_EQ(mrCancel, 2);
    EXPECT_EQ(mrYes, 6);
    EXPECT_EQ(mrNo, 7);
}

TEST_F(UiTest, CloseQueryAndCloseActionKeepTheFormOpen)
{
    auto* f = TForm::Create<TSampleForm>(&Application());
    bool allow = false;
    int queries = 0;
    f->OnCloseQuery = [&](Component*, bool& canClose) {
        ++queries;
        canClose = allow;
    };
    driver.OnModal("F_Sample", [&](TForm&) {
        f->B_OK->UserClick(); // refused: the form stays
        EXPECT_TRUE(f->Visible());
        // A refused close also resets the result to mrNone. If mrOk stayed set, the form would
        // still be asking to end with the earlier click's result.
        EXPECT_EQ(f->GetModalResult(), mrNone);
        allow = true;
        f->B_OK->UserClick();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(queries, 2);

    // Modeless: OnClose can keep it open or free it after the current event.
    f->ShowForm();
    f->OnClose = [](Component*, CloseAction& a) { a = CloseAction::None; };
    f->UserClose();
    EXPECT_TRUE(f->Visible());
    bool destroyed = false;
    f->OnDestroy = [&](Component*) { destroyed = true; };
    f->OnClose = [](Component*, CloseAction& a) { a = CloseAction::Free; };
    // The handler belongs to a button of the form being closed. Freeing the form at once would
    // destroy the button and the running handler with it, so the release waits until the event has
    // ended.
    f->B_Sair->OnClick = [&](Component*) {
        f->Close();
        EXPECT_FALSE(destroyed); // released, not yet freed
    };
    f->B_Sair->UserClick();
    // From here on f points to a freed form. Only the local flag and the application's list of
    // forms are read.
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(Application().Forms().empty());
}

TEST_F(UiTest, ModalShownFromAHandlerReactivatesItsCallerAndReleasesAfterwards)
{
    auto* main = Shown();
    int activations = 0;
    // Attached after the form was shown, so the first activation is not counted and the expected 1
    // is the return from the dialog.
    main->OnActivate = [&](Component*) { ++activations; };
    std::vector<std::string> handled;
    Application().OnException = [&](Component*, std::exception_ptr e) {
        try {
            // An exception_ptr gives no access to the error itself; throwing it again inside a try
            // block is the way to reach its text.
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            handled.push_back(x.what());
        }
    };
    TSampleForm* dialog = nullptr;
    bool destroyed = false;
    ModalResult result = mrNone;
    main->B_Localiza->OnClick = [&](Component*) {
        dialog = TForm::Create<TSampleForm>(main);
        // Both forms are of the same class and start with the same name. The new name lets the
        // driver's script apply to the dialog only.
        dialog->SetName("F_Dialog");
        dialog->OnDestroy = [&](Component*) { destroyed = true; };
        dialog->OnClose = [](Component*, CloseAction& a) { a = CloseAction::Free; };
        // The result is copied out while the dialog still exists. Its OnClose asks for it to be
        // freed, which happens after the click handler has returned.
        result = dialog->ShowModal();
        EXPECT_FALSE(destroyed); // released: freed after this event
    };
    driver.OnModal("F_Dialog", [&](TForm& f) {
        auto& d = static_cast<TSampleForm&>(f);
        EXPECT_TRUE(d.Active());
        d.B_Grava->OnClick = [](Component*) { throw std::runtime_error("Erro no Critério de Seleção!"); };
        d.B_Grava->UserClick(); // the error reaches the handler, the dialog stays
        EXPECT_TRUE(d.Visible());
        d.PressKey('S', ssCtrl); // the menu item clicks the same button
        d.B_OK->UserClick();
    });
    main->B_Localiza->UserClick();
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(main->FindComponent("F_Dialog"), nullptr);
    // The error appears twice because the button is clicked twice: once directly and once through
    // Ctrl+S. Neither error ends the modal state, since each is dealt with at the event where it
    // arose.
    EXPECT_EQ(handled, (std::vector<std::string> {"Erro no Critério de Seleção!", "Erro no Critério de Seleção!"}));
    EXPECT_TRUE(main->Active());
    EXPECT_EQ(activations, 1); // back on top when the dialog closed
    EXPECT_EQ(driver.ModalForms(), (std::vector<std::string> {"F_Dialog"}));
}

TEST_F(UiTest, UnexpectedModalFormOrMessageFailsWithItsText)
{
    std::vector<std::string> failures;
    // This driver hands its complaints to the callback, so the test can inspect them where the
    // fixture's driver would report them.
    ScriptedDriver strict([&](const std::string& w) { failures.push_back(w); });
    Application().SetDriver(&strict);
    auto* f = TForm::Create<TSampleForm>(&Application());
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", MsgDlgType::Confirmation, mbYesNo), mrNo);
    // The queued answer expects a message containing this word, and the next message does not
    // contain it, which gives the third failure. The answer queued after it meets no message at
    // all and gives the fourth.
    strict.Answer(mrYes, "gravar");
    MessageDlg("Deseja excluir registro?", MsgDlgType::Confirmation, mbYesNo);
    strict.Answer(mrOk);
    strict.VerifyAllUsed();
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_NE(failures[0].find("unexpected modal form F_Sample"), std::string::npos);
    EXPECT_NE(failures[1].find("'Deseja excluir registro?'"), std::string::npos);
    EXPECT_NE(failures[2].find("containing 'gravar'"), std::string::npos);
    EXPECT_NE(failures[3].find("was not used"), std::string::npos);
    // The strict driver is a local object, so the application must be given the fixture's driver
    // again before it goes out of scope.
    Application().SetDriver(&driver);
}

// ---- Focus ------------------------------------------------------------------------------------

TEST_F(UiTest, AbortedExitKeepsTheFocusAndSkipsTheNextEnter)
{
    auto* f = Shown();
    ASSERT_TRUE(f->edtNome->Focused());
    int senhaEnters = 0;
    f->edtSenha->OnEnter = [&](Component*) { ++senhaEnters; };

    f->TypeText("1abc");
    EXPECT_EQ(f->edtNome->Text(), "1ABC");
    // Each attempt to leave runs the exit step again and shows its message again, so each needs
    // its own answer: Tab, the focus request and the mouse press make the three messages counted
    // later.
    driver.Answer(mrOk, "Nome inválido!");
    f->PressKey(VK_TAB);
    EXPECT_EQ(f->ActiveControl(), f->edtNome);
    EXPECT_EQ(senhaEnters, 0);
    driver.Answer(mrOk, "Nome inválido!");
    EXPECT_FALSE(f->UserFocus(f->edtSenha)); // a click elsewhere: the same rule
    EXPECT_EQ(f->ActiveControl(), f->edtNome);
    int mouseDowns = 0;
    f->edtSenha->OnMouseDown = [&](Component*, MouseButton, ShiftState, int, int) { ++mouseDowns; };
    driver.Answer(mrOk, "Nome inválido!");
    // A mouse press first tries to move the focus. When the old control refuses to let go, the
    // press is dropped and the new control's OnMouseDown does not run.
    f->edtSenha->UserMouseDown(MouseButton::Left, 0, 3, 3);
    EXPECT_EQ(f->ActiveControl(), f->edtNome);
    EXPECT_EQ(mouseDowns, 0);

    // With an acceptable name the exit step passes without a message, so the count stays at three
    // and the next control gets its first enter step.
    f->edtNome->UserSetText("ANA");
    f->PressKey(VK_RETURN); // key preview: Enter moves to the next control
    EXPECT_EQ(f->ActiveControl(), f->edtSenha);
    EXPECT_EQ(senhaEnters, 1);
    EXPECT_EQ(driver.Messages().size(), 3u);
    f->Memo1->UserMouseDown(MouseButton::Left, 0, 3, 3);
    EXPECT_EQ(f->ActiveControl(), f->Memo1);
}

// An edit that counts the edits handed over from it.
struct TCountingEdit : TEdit {
    ZEPTA_UI_CLASS(TCountingEdit, TEdit)
    using TEdit::TEdit;
    int finished = 0;
    // The override only counts and does not call the base, so these tests see when an edit is
    // handed over without anything being done with it.
    void FinishEdit() override { ++finished; }
};

TEST_F(UiTest, ClearingTheActiveControlRunsThePendingExit)
{
    auto* f = Shown();
    auto* edit = Make<TCountingEdit>(f, "Counting");
    edit->SetParent(f->tabDados);
    int exits = 0;
    edit->OnExit = [&](Component* s) {
        EXPECT_EQ(s, edit);
        ++exits;
    };
    edit->SetFocus();

    // Clearing the active control counts as leaving it: the edit is handed over and its exit
    // handler runs, just as when the focus moves to another control.
    f->SetActiveControl(nullptr);
    EXPECT_EQ(f->ActiveControl(), nullptr);
    EXPECT_EQ(edit->finished, 1);
    EXPECT_EQ(exits, 1);

    // Run the exit handler exactly once before a save: detach, clear, call, attach, refocus.
    edit->SetFocus();
    NotifyEvent saved = edit->OnExit;
    edit->OnExit = nullptr;
    // With the handler detached, the edit is still handed over and finished rises to 2, but exits
    // stays at 1. The direct call that follows brings it to 2, so the exit work is done exactly
    // once.
    f->SetActiveControl(nullptr);
    EXPECT_EQ(edit->finished, 2);
    EXPECT_EQ(exits, 1);
    saved(edit);
    edit->OnExit = saved;
    EXPECT_TRUE(static_cast<bool>(edit->OnExit));
    // No control is active at this point, so taking the focus back has nothing to leave and the
    // exit count stays at 2.
    f->SetActiveControl(edit);
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(edit->Focused());
}

TEST_F(UiTest, ExitStepMovingTheFocusElsewhereWins)
{
    auto* f = Shown();
    // The handler picks its own target and then aborts the move that was under way. The request
    // for Memo1 fails, but the focus stays where the handler put it and does not return to
    // edtNome.
    f->edtNome->OnExit = [&](Component*) {
        f->edtData->SetFocus();
        platform::sys::Abort();
    };
    EXPECT_FALSE(f->UserFocus(f->Memo1));
    EXPECT_EQ(f->ActiveControl(), f->edtData);
}

TEST_F(UiTest, OwnVisibleFlagIsKeptApartFromShowing)
{
    auto* f = Shown();
    EXPECT_TRUE(f->B_OK->Visible());
    EXPECT_FALSE(f->B_OK->Showing()); // its tab is not the active page
    EXPECT_FALSE(f->B_OK->CanFocus());
    // Hiding the tab leaves the page's own Visible flag alone, yet a person can no longer select
    // the page. It is shown again because the steps below switch to it.
    f->tabOutros->SetTabVisible(false);
    EXPECT_TRUE(f->tabOutros->Visible());
    EXPECT_FALSE(f->PageControl1->UserSelectPage(f->tabOutros));
    f->tabOutros->SetTabVisible(true);

    std::vector<std::string> events;
    f->PageControl1->OnChanging = [&](Component*, bool& allow) { events.push_back("changing"); };
    f->PageControl1->OnChange = [&](Component*) { events.push_back("change"); };
    f->PageControl1->SetActivePage(f->tabOutros); // in code: no events
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(f->B_OK->Showing());
    EXPECT_FALSE(f->edtNome->Showing());
    EXPECT_TRUE(f->edtNome->Visible());
    EXPECT_EQ(f->ActiveControl(), nullptr); // the focused edit went with its page
    // A person's switch runs both handlers, the one that may refuse first. The same switch made in
    // code two steps earlier ran neither.
    EXPECT_TRUE(f->PageControl1->UserSelectPage(f->tabDados));
    EXPECT_EQ(events, (std::vector<std::string> {"changing", "change"}));
}

TEST_F(UiTest, SelectNextFollowsTabOrderAndTabStops)
{
    auto* f = Shown();
    f->edtSenha->SetTabStop(false);
    // The second argument chooses the direction and the third limits the search to tab stops:
    // edtSenha comes next in order but is skipped because it no longer is one.
    f->SelectNext(f->edtNome, true, true);
    EXPECT_EQ(f->ActiveControl(), f->edtData);
    f->edtData->SetTabOrder(0); // first on its page now
    // With edtData now at place 0 and edtNome after it, forward from edtData gives edtNome and
    // backward from edtNome gives edtData again.
    f->SelectNext(f->edtData, true, true);
    EXPECT_EQ(f->ActiveControl(), f->edtNome);
    f->SelectNext(f->edtNome, false, true);
    EXPECT_EQ(f->ActiveControl(), f->edtData);
    // Radio buttons: only the checked one is a tab stop.
    EXPECT_TRUE(f->RadioButton1->TabStop());
    EXPECT_FALSE(f->RadioButton2->TabStop());
    f->CheckBox1->SetFocus();
    // Tab leaves the check box for RadioButton1, the group's only tab stop, so moving by keyboard
    // does not change which button is checked.
    f->PressKey(VK_TAB);
    EXPECT_EQ(f->ActiveControl(), f->RadioButton1);
}

TEST_F(UiTest, TheOnlyStopKeepsTheFocusAndHandsItsEditOver)
{
    // Enter-as-Tab and the grids move on by SelectNext, Tab by the form's key: on a form's only
    // stop each hands the edit over as a leaving would, so a value its field refuses says so.
    auto* f = TForm::Create<TForm>(&Application());
    auto* edit = Make<TCountingEdit>(f, "Counting");
    edit->SetParent(f);
    f->ShowForm();
    edit->SetFocus();
    f->SelectNext(edit, true, true);
    EXPECT_EQ(f->ActiveControl(), edit);
    EXPECT_EQ(edit->finished, 1);
    f->PressKey(VK_TAB);
    EXPECT_EQ(f->ActiveControl(), edit);
    EXPECT_EQ(edit->finished, 2);
}

// ---- Keys and shortcuts -----------------------------------------------------------------------

TEST_F(UiTest, ShortcutsReachTheFocusedControlsMenuFirst)
{
    auto* f = Shown();
    f->edtBusca->SetFocus();
    f->TypeText("boi");
    f->PressKey(VK_RETURN); // the search box's own menu
    EXPECT_EQ(f->Log.back(), "search:boi");
    EXPECT_EQ(f->ActiveControl(), f->edtBusca);
    // A shortcut whose handler aborts still consumed its key: no Enter reaches key preview.
    NotifyEvent search = f->B_Localiza->OnClick;
    f->B_Localiza->OnClick = [](Component*) { platform::sys::Abort(); };
    f->PressKey(VK_RETURN);
    EXPECT_EQ(f->ActiveControl(), f->edtBusca);
    f->B_Localiza->OnClick = search;

    f->edtNome->SetFocus();
    f->PressKey(VK_RETURN); // no menu has Enter here: key preview
    EXPECT_EQ(f->ActiveControl(), f->edtSenha);

    Key k = 'S';
    EXPECT_TRUE(f->DispatchKeyDown(k, ssCtrl)); // the form's menu
    EXPECT_EQ(f->Log.back(), "save");
    EXPECT_FALSE(f->Visible());

    // A disabled item lets the key go on to the handlers.
    f->ShowForm();
    // With the search item disabled its menu no longer claims Enter, and key preview gets the key
    // and moves the focus on.
    f->Localizar1->SetEnabled(false);
    f->edtBusca->SetFocus();
    f->PressKey(VK_RETURN);
    EXPECT_EQ(f->ActiveControl(), f->PageControl1);
    // A hidden item still answers its shortcut; a disabled button ignores the menu's click.
    f->Grava1->SetVisible(false);
    f->B_Grava->SetEnabled(false);
    size_t logSize = f->Log.size();
    // The key is set anew because it is handed over as a variable that the key handlers are able
    // to change.
    k = 'S';
    // The result tells whether the key was claimed, not whether anything happened: the hidden item
    // takes the shortcut, its click lands on a disabled button, and the log keeps its length.
    EXPECT_TRUE(f->DispatchKeyDown(k, ssCtrl));
    EXPECT_EQ(f->Log.size(), logSize);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(TextToShortCut("Ctrl+S"), ShortCut(scCtrl | 'S'));
    // The text is rebuilt from the modifier bits in a fixed order, so what was written as
    // Ctrl+Shift comes back as Shift+Ctrl. Compare the values, not the texts.
    EXPECT_EQ(ShortCutToText(TextToShortCut("Ctrl+Shift+F12")), "Shift+Ctrl+F12");
    EXPECT_EQ(TextToShortCut("Alt+Enter"), ShortCut(scAlt | VK_RETURN));
    EXPECT_EQ(TextToShortCut("Ctrl+Del"), ShortCut(scCtrl | VK_DELETE));
    EXPECT_EQ(TextToShortCut("F9"), VK_F9);
}

TEST_F(UiTest, KeyDownComesBeforeKeyPressAndHandlersChangeKeys)
{
    auto* f = Shown();
    std::vector<std::string> seen;
    f->OnKeyDown = [&](Component* s, Key& k, ShiftState) {
        EXPECT_EQ(s, f);
        seen.push_back("form down " + std::to_string(k));
    };
    f->edtNome->OnKeyDown = [&](Component*, Key& k, ShiftState) {
        seen.push_back("edit down " + std::to_string(k) + (f->edtNome->Focused() ? " focused" : ""));
    };
    f->PressKey(VK_RETURN);
    // The form sees the key before the edit does, and the edit still has the focus when its own
    // handler runs; Enter has not yet moved it on.
    EXPECT_EQ(seen, (std::vector<std::string> {"form down 13", "edit down 13 focused"}));
    EXPECT_EQ(f->ActiveControl(), f->edtSenha); // the move came with the key press

    f->edtNome->SetFocus();
    // The handler receives the character by reference and sees it before the edit's case rule: a
    // becomes b and then B, x is dropped by setting it to 0, and é passes through to become É.
    f->edtNome->OnKeyPress = [](Component*, char32_t& k) {
        if (k == U'x')
            k = 0; // dropped
        if (k == U'a')
            k = U'b'; // changed
    };
    f->TypeText("axé");
    EXPECT_EQ(f->edtNome->Text(), "BÉ");
    // F3 (114) in a field clicks its search button through the field's key-down handler.
    f->edtNome->OnKeyDown = [&](Component*, Key& k, ShiftState) {
        if (k == VK_F3)
            f->B_Localiza->Click();
    };
    f->PressKey(114);
    EXPECT_EQ(f->Log.back(), "search:");
    // Enter in a memo stays there as a line break.
    f->Memo1->SetFocus();
    f->TypeText("a");
    f->PressKey(VK_RETURN);
    f->TypeText("b");
    EXPECT_EQ(f->ActiveControl(), f->Memo1);
    EXPECT_EQ(f->Memo1->Lines(), (std::vector<std::string> {"a", "b"}));
    // Alt plus a caption's accelerator clicks the button.
    size_t before = f->Log.size();
    f->PressKey('L', ssAlt);
    EXPECT_EQ(f->Log.size(), before + 1);
}

// A letter two shown, enabled controls share activates neither: it moves between them, a speed
// button being marked as it takes no focus, and Space then activates the one marked.
TEST_F(UiTest, ASharedAcceleratorMovesBetweenItsControlsAndActivatesNone)
{
    auto* f = TForm::Create<TForm>(&Application());
    std::vector<std::string> clicks;
    auto speed = [&](const char* name, const char* caption) {
        auto* b = Make<TSpeedButton>(f, name);
        b->SetParent(f);
        b->SetCaption(caption);
        // The handler keeps the name as a bare pointer. That holds because the callers pass string
        // literals, which live as long as the program; a temporary string's buffer would not.
        b->OnClick = [&clicks, name](Component*) { clicks.push_back(name); };
        return b;
    };
    TSpeedButton* exclui = speed("B_Exclui", "&Exclui");
    TSpeedButton* envia = speed("b_enviar", "&Enviar");
    auto* edit = Make<TEdit>(f, "Edit1");
    edit->SetParent(f);
    auto* ok = Make<TButton>(f, "B_OK");
    ok->SetParent(f);
    ok->SetCaption("&OK");
    ok->OnClick = [&](Component*) { clicks.push_back("B_OK"); };
    f->ShowForm();
    edit->SetFocus();

    // Two captions share E, so the presses mark exclui, envia and then exclui again without a
    // click. The edit keeps the focus throughout, because speed buttons cannot take it.
    f->PressKey('E', ssAlt);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(f->AcceleratorMark(), exclui);
    EXPECT_EQ(f->ActiveControl(), edit);
    f->PressKey('E', ssAlt);
    EXPECT_EQ(f->AcceleratorMark(), envia);
    f->PressKey('E', ssAlt);
    EXPECT_EQ(f->AcceleratorMark(), exclui);
    EXPECT_TRUE(clicks.empty());
    f->PressKey(VK_SPACE);
    EXPECT_EQ(clicks, std::vector<std::string> {"B_Exclui"});
    // Activating the marked button also removes the mark, so a second Space would not click it
    // again.
    EXPECT_EQ(f->AcceleratorMark(), nullptr);
    // Another key leaves the mark without a click; a hidden control no longer shares the letter.
    f->PressKey('E', ssAlt);
    f->PressKey(VK_DOWN);
    EXPECT_EQ(f->AcceleratorMark(), nullptr);
    // With envia hidden, E belongs to one control only, so a single press clicks it at once
    // instead of marking it.
    envia->SetVisible(false);
    f->PressKey('E', ssAlt);
    EXPECT_EQ(clicks, (std::vector<std::string> {"B_Exclui", "B_Exclui"}));
    // A letter one control holds acts as before; two focusable ones take the focus in turn.
    f->PressKey('O', ssAlt);
    EXPECT_EQ(clicks.back(), "B_OK");
    auto* outro = Make<TButton>(f, "B_Outro");
    outro->SetParent(f);
    outro->SetCaption("&Outro");
    ASSERT_EQ(f->ActiveControl(), ok);
    // The button OK took the focus when its letter clicked it, so the shared letter moves on to
    // the new button and then back. The count stays at 3: two clicks of B_Exclui and one of B_OK.
    f->PressKey('O', ssAlt);
    EXPECT_EQ(f->ActiveControl(), outro);
    f->PressKey('O', ssAlt);
    EXPECT_EQ(f->ActiveControl(), ok);
    EXPECT_EQ(clicks.size(), 3u);
}

// ---- Events -----------------------------------------------------------------------------------

TEST_F(UiTest, EventSlotsAreValuesAndOneHandlerServesSeveralSenders)
{
    auto* f = TForm::Create<TSampleForm>(&Application());
    NotifyEvent savedShow = f->OnShow;
    // An empty slot is simply skipped, so showing the form logs nothing beyond the create step.
    f->OnShow = nullptr;
    f->ShowForm();
    EXPECT_EQ(f->Log, (std::vector<std::string> {"create"}));
    f->Close();
    f->OnShow = savedShow;
    f->ShowForm();
    EXPECT_EQ(f->Log.back(), "show");
    f->OnShow(f);
    EXPECT_EQ(f->Log.back(), "show");

    std::vector<Component*> senders;
    NotifyEvent shared = [&](Component* s) { senders.push_back(s); };
    f->B_Localiza->OnClick = shared;
    f->B_Grava->OnClick = shared;
    f->B_Localiza->UserClick();
    f->B_Grava->Click();
    f->B_Grava->SetEnabled(false);
    // Click respects the enabled state even when called from code, so a handler that clicks
    // another button cannot get past its being disabled.
    f->B_Grava->Click(); // disabled: nothing
    EXPECT_EQ(senders, (std::vector<Component*> {f->B_Localiza, f->B_Grava}));
}

TEST_F(UiTest, EscapingExceptionReachesTheHandlerAndSilentAbortDoesNot)
{
    auto* f = Shown();
    std::vector<std::string> handled;
    Application().OnException = [&](Component* sender, std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            // The sender is the component whose event let the error out, so the report can name
            // the control that was used.
            handled.push_back(sender->Name() + ": " + x.what());
        }
    };
    f->B_Localiza->OnClick = [](Component*) { throw std::runtime_error("Erro no filtro!"); };
    f->B_Localiza->UserClick();
    f->B_Grava->OnClick = [](Component*) { platform::sys::Abort(); };
    f->B_Grava->UserClick();
    EXPECT_EQ(handled, (std::vector<std::string> {"B_Localiza: Erro no filtro!"}));

    // A click made in code inside a handler lets the error reach that handler's caller.
    bool after = false;
    f->B_Sair->OnClick = [&](Component*) {
        // The nested click has no event boundary of its own. The error passes through this
        // handler, skips the rest of it and is reported once at the outer click, which takes the
        // count from 1 to 2.
        f->B_Localiza->Click();
        after = true;
    };
    f->B_Sair->UserClick();
    EXPECT_FALSE(after);
    EXPECT_EQ(handled.size(), 2u);
    // Called at top level, the event boundary is the call itself.
    f->B_Localiza->Click();
    EXPECT_EQ(handled.size(), 3u);

    // Without a handler the text is shown as an error.
    Application().OnException = nullptr;
    // With the handler removed the error becomes a message, so an answer has to be waiting. It is
    // the only message recorded, as the earlier errors went to the handler.
    driver.Answer(mrOk, "Erro no filtro!");
    f->B_Localiza->UserClick();
    ASSERT_EQ(driver.Messages().size(), 1u);
    EXPECT_EQ(driver.Messages()[0].request.type, MsgDlgType::Error);
}

// ---- Dialogs ----------------------------------------------------------------------------------

TEST_F(UiTest, ScriptedDriverRecordsEveryMessageInOrder)
{
    Application().Title = "Zepta";
    // Message answers are used in the order given, by MessageDlg and MessageBox alike. Input
    // values and file names are queued by their own calls, and an empty optional stands for a
    // cancelled input.
    driver.Answer(mrYes).Answer(mrCancel).Answer(IDNO).AnswerInput("10").AnswerInput(std::nullopt);
    driver.AnswerFile("/tmp/relatorio");
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", MsgDlgType::Confirmation, mbYesNo), mrYes);
    EXPECT_EQ(MessageDlg("Dados alterados. Deseja gravar o registro?", MsgDlgType::Confirmation, mbYesNoCancel),
              mrCancel);
    EXPECT_EQ(MessageBox("Fornecedor bloqueado\r\nVerifique.", "Atenção", MB_YESNO | MB_ICONWARNING), IDNO);
    EXPECT_EQ(InputBox("Filtro", "Valor igual a", ""), "10");
    std::string v = "x";
    EXPECT_FALSE(InputQuery("Filtro", "Valor Inicial", v));
    // A cancelled query leaves the caller's variable as it was, so its old value must not be
    // mistaken for an entry.
    EXPECT_EQ(v, "x");
    EXPECT_EQ(driver.Inputs().size(), 2u);
    EXPECT_EQ(driver.Inputs()[0].prompt, "Valor igual a");
    // The earlier messages are dropped from the record so that the three below stand at 0, 1 and
    // 2. Their answers have been used up, so new ones are queued.
    driver.ClearRecord();
    driver.Answer(mrYes).Answer(mrCancel).Answer(IDNO);
    MessageDlg("Deseja excluir registro?", MsgDlgType::Confirmation, mbYesNo);
    MessageDlg("Dados alterados. Deseja gravar o registro?", MsgDlgType::Confirmation, mbYesNoCancel);
    MessageBox("Fornecedor bloqueado\r\nVerifique.", "Atenção", MB_YESNO | MB_ICONWARNING);

    const auto& m = driver.Messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].request.type, MsgDlgType::Confirmation);
    EXPECT_EQ(m[0].request.buttons, mbYesNo);
    EXPECT_EQ(m[1].request.buttons, mbYesNoCancel);
    EXPECT_EQ(m[1].answer, mrCancel);
    EXPECT_EQ(m[2].request.style, MessageRequest::Style::Box);
    EXPECT_EQ(m[2].request.title, "Atenção");
    // The icon flag of a message box is translated to the same type that MessageDlg uses, so both
    // kinds can be checked through one record; the style tells them apart.
    EXPECT_EQ(m[2].request.type, MsgDlgType::Warning);
    EXPECT_EQ(m[2].request.text, "Fornecedor bloqueado\r\nVerifique.");

    TSaveDialog save(nullptr);
    save.DefaultExt = "xlsx";
    EXPECT_TRUE(save.Execute());
    // The chosen name has no extension, so the default one is added together with the dot that
    // DefaultExt does not contain.
    EXPECT_EQ(save.FileName, "/tmp/relatorio.xlsx");
    Clipboard().SetAsText("Copiar informações técnicas");
    EXPECT_EQ(Clipboard().AsText(), "Copiar informações técnicas");
    Beep();
    EXPECT_EQ(driver.Beeps(), 1);
    {
        // The wait cursor lasts as long as this object and is undone when its scope ends, so
        // leaving the scope early would undo it too.
        ScopedCursor wait;
        EXPECT_EQ(Application().ScreenCursor(), crHourGlass);
    }
    EXPECT_EQ(Application().ScreenCursor(), crDefault);
    driver.ClearRecord();
}

// ---- Translation ------------------------------------------------------------------------------

TEST_F(UiTest, LanguageSwitchChangesEveryTranslator)
{
    auto* a = TForm::Create<TSampleForm>(&Application());
    // This form has no owner, so the test itself must free it. It is still reached by the language
    // switch, which therefore does not depend on the application owning the form.
    auto* b = TForm::Create<TSampleForm>(nullptr);
    b->SetName("F_Sample2");
    auto* d = sample::SampleDispatcher();
    EXPECT_EQ(d->Languages(), (std::vector<std::string> {"Portuguese", "Spanish", "English"}));
    EXPECT_EQ(d->ActiveLanguage(), 1);
    EXPECT_EQ(a->Translator1->GetText("IDS_0"), "Deseja excluir registro?");
    // Languages are numbered from 1 in the order of the list above, so 3 is English and 4 is
    // already out of range.
    d->SetActiveLanguage(3);
    EXPECT_EQ(a->Translator1->GetText("IDS_0"), "Do you delete record?");
    EXPECT_EQ(a->Caption(), "Sample");
    EXPECT_EQ(b->B_Sair->Caption(), "&Exit");
    EXPECT_EQ(b->B_Sair->Hint(), "Close the screen");
    d->SetActiveLanguage(2);
    EXPECT_EQ(Application().Language(), 2); // the front end's locale follows it
    EXPECT_EQ(a->tabDados->Caption(), "Datos");
    EXPECT_EQ(b->Translator1->GetText("IDS_0"), "Desea borrar el registro?");
    EXPECT_THROW(d->SetActiveLanguage(4), std::out_of_range);
    EXPECT_THROW(a->Translator1->GetText("IDS_9"), std::out_of_range);
    b->Free();
    // One translator is gone by now, so this switch must reach only the form that is still alive.
    d->SetActiveLanguage(1);
    EXPECT_EQ(a->Caption(), "Amostra");
}

// ---- Controls ---------------------------------------------------------------------------------

TEST_F(UiTest, EditRules)
{
    auto* f = Shown();
    auto* e = f->edtNome;
    std::vector<std::string> changes;
    e->OnChange = [&](Component*) { changes.push_back(e->Text()); };
    e->SetText("joão"); // in code: case rule applies, OnChange runs
    EXPECT_EQ(e->Text(), "JOÃO");
    e->SetText("JOÃO"); // the same text: no change
    EXPECT_EQ(changes.size(), 1u);
    // The text has 17 characters and is kept whole although typing stops at 10, so a value set in
    // code may be longer than a person could enter.
    e->SetText("muito mais de dez"); // the limit stops typing only
    EXPECT_EQ(e->TextLength(), 17);
    e->SetText("");
    f->TypeText("ação-123456789");
    // The limit counts characters, not bytes: the accented letters take two bytes each in UTF-8,
    // yet exactly ten characters fit.
    EXPECT_EQ(e->Text(), "AÇÃO-12345");
    e->SetSelStart(0);
    e->SetSelLength(4);
    EXPECT_EQ(e->SelText(), "AÇÃO");
    f->PressKey('C', ssCtrl); // copy, then paste over the end
    e->SetSelStart(5);
    // Positions count characters from 0, so this selects the five digits after the hyphen, and the
    // pasted four letters replace them.
    e->SetSelLength(5);
    f->PressKey('V', ssCtrl);
    EXPECT_EQ(e->Text(), "AÇÃO-AÇÃO");
    f->edtSenha->SetText("segredo");
    f->edtSenha->SelectAll();
    f->edtSenha->CopyToClipboard(); // a password is never copied
    EXPECT_EQ(Clipboard().AsText(), "AÇÃO");
    e->SetReadOnly(true);
    f->TypeText("z");
    EXPECT_EQ(e->Text(), "AÇÃO-AÇÃO");
    EXPECT_EQ(f->edtSenha->PasswordChar(), U'*');

    // Masked edit: the literals are not part of the value with ";0;".
    f->edtData->SetText("15032024");
    EXPECT_EQ(f->edtData->EditText(), "15/03/2024");
    EXPECT_EQ(f->edtData->Text(), "15032024");
    f->edtData->SetText("1503");
    // The text fills the digit places from the left and the unfilled ones show as underscores. A
    // partial date can be set in code; it is ValidateEdit that rejects it.
    EXPECT_EQ(f->edtData->EditText(), "15/03/____");
    EXPECT_THROW(f->edtData->ValidateEdit(), std::runtime_error);
    f->edtData->SetText("");
    f->edtData->SetFocus();
    f->edtData->SetSelStart(0);
    f->TypeText("1x5032"); // letters do not fit digit places; literals skipped
    // The x is dropped, 1 and 5 fill the day, 0 and 3 go past the first slash into the month, and
    // 2 starts the year.
    EXPECT_EQ(f->edtData->EditText(), "15/03/2___");
    f->PressKey(VK_BACK);
    EXPECT_EQ(f->edtData->EditText(), "15/03/____");
    // Leaving the edit validates it, and the error that a direct ValidateEdit call throws arrives
    // here as a message, so an answer must be waiting.
    driver.Answer(mrOk, "Invalid input value");
    EXPECT_FALSE(f->UserFocus(f->Memo1)); // required places missing: the focus stays
    EXPECT_EQ(f->ActiveControl(), f->edtData);
    f->TypeText("2024");
    EXPECT_TRUE(f->UserFocus(f->Memo1));
    EXPECT_EQ(f->edtData->Text(), "15032024");
    f->edtData->SetEditMask("");
    EXPECT_EQ(f->edtData->Text(), "15032024");

    // Date edits may be empty.
    EXPECT_TRUE(f->DateEdit1->Empty());
    EXPECT_EQ(f->DateEdit1->Date(), 0.0);
    f->DateEdit1->SetText("29/02/2024");
    // Dates are day counts in which 1 is 31 December 1899, so 1 January 2024 is 45292 and 59 days
    // later is 45351. The fraction is the time of day, which is why .5 below reads as noon.
    EXPECT_EQ(f->DateEdit1->Date(), 45351.0);
    f->DateEdit1->SetDate(45352.0);
    EXPECT_EQ(f->DateEdit1->Text(), "01/03/2024");
    f->DateEdit1->SetText("31/02/2024");
    // Setting an impossible date in code is accepted as text; the error comes only when the text
    // is read as a value.
    EXPECT_THROW(f->DateEdit1->Value(), platform::sys::ConvertError);
    f->DateTimeEdit1->SetValue(45351.5);
    EXPECT_EQ(f->DateTimeEdit1->Text(), "29/02/2024 12:00:00");
    // The formats are the system layer's.
    Application().Formats().shortDateFormat = "yyyy-mm-dd";
    EXPECT_EQ(platform::sys::formatSettings().shortDateFormat, "yyyy-mm-dd");
    f->DateEdit1->SetDate(45352.0);
    EXPECT_EQ(f->DateEdit1->Text(), "2024-03-01");
    EXPECT_EQ(Application().Formats().decimalSeparator, ',');
}

TEST_F(UiTest, ChoicesRunClickHandlersOnlyForAPersonsChoice)
{
    auto* f = Shown();
    int clicks = 0;
    f->CheckBox1->OnClick = [&](Component*) { ++clicks; };
    f->CheckBox1->SetChecked(false);
    EXPECT_EQ(clicks, 0);
    f->CheckBox1->UserClick();
    // The box was unchecked in code without running the handler; the person's click checks it and
    // accounts for the single count.
    EXPECT_TRUE(f->CheckBox1->Checked());
    EXPECT_EQ(clicks, 1);

    int groupClicks = 0;
    f->RadioGroup1->OnClick = [&](Component*) { ++groupClicks; };
    f->RadioGroup1->SetItemEnabled(2, false);
    EXPECT_FALSE(f->RadioGroup1->UserSelect(2));
    // Disabling an item only keeps a person from choosing it. The one counted click is the later
    // choice of item 1, as neither the refused choice nor this setter runs the handler.
    f->RadioGroup1->SetItemIndex(2); // in code, also on a disabled item
    EXPECT_EQ(f->RadioGroup1->ItemIndex(), 2);
    EXPECT_TRUE(f->RadioGroup1->UserSelect(1));
    EXPECT_EQ(groupClicks, 1);
    f->RadioGroup1->SetItems({"Física", "Jurídica"});
    // Replacing the items clears the choice, so an index kept from the old list does not silently
    // point at a new item.
    EXPECT_EQ(f->RadioGroup1->ItemIndex(), -1);
    EXPECT_TRUE(f->RadioGroup1->ItemEnabled(1));

    f->RadioButton2->UserClick();
    EXPECT_FALSE(f->RadioButton1->Checked());
    EXPECT_TRUE(f->RadioButton2->Checked());

    std::vector<std::string> combo;
    f->ComboBox1->OnChange = [&](Component*) { combo.push_back(f->ComboBox1->Text()); };
    f->ComboBox1->SetItemIndex(1);
    EXPECT_TRUE(combo.empty());
    f->ComboBox1->UserSelect(0);
    EXPECT_EQ(combo, (std::vector<std::string> {"Excel"}));
    // The match ignores case and finds PDF at index 1. A text that matches no item leaves the list
    // without a choice, index -1.
    f->ComboBox1->SetText("pdf"); // a drop-down list picks the matching item
    EXPECT_EQ(f->ComboBox1->ItemIndex(), 1);
    f->ComboBox1->SetText("Word");
    EXPECT_EQ(f->ComboBox1->ItemIndex(), -1);
    f->ComboBox1->SetFocus();
    f->TypeText("p"); // a drop-down list: typing picks by first letter
    EXPECT_EQ(f->ComboBox1->Text(), "PDF");
    f->ComboBox1->SetStyle(TComboBox::Style::DropDown);
    f->TypeText("x"); // editable: typing appends
    // The x is appended to the text that was picked before the style changed. The result matches
    // no item, so the index drops to -1.
    EXPECT_EQ(f->ComboBox1->Text(), "PDFx");
    EXPECT_EQ(f->ComboBox1->ItemIndex(), -1);

    f->ListBox1->SetMultiSelect(true);
    f->ListBox1->UserSelect(0);
    // With Ctrl the second choice is added to the first, which makes two selected items.
    f->ListBox1->UserSelect(2, ssCtrl);
    EXPECT_EQ(f->ListBox1->SelCount(), 2);
    f->ListBox1->SetSorted(true);
    EXPECT_EQ(f->ListBox1->Items(), (std::vector<std::string> {"CIDADE", "CODIGO", "NOME"}));

    f->SpinEdit1->SetValue(40);
    // The value is brought back to the edit's upper bound, 31, without an error.
    EXPECT_EQ(f->SpinEdit1->Value(), 31);
    f->Timer1->Fire(); // disabled
    f->Timer1->SetEnabled(true);
    f->Timer1->Fire();
    EXPECT_EQ(f->Log.back(), "timer");
}

TEST_F(UiTest, ObserverHearsWhatChanged)
{
    auto* f = Shown();
    std::vector<Prop> props;
    f->B_Sair->SetObserver([&](Component& c, Prop p) {
        EXPECT_EQ(&c, f->B_Sair);
        props.push_back(p);
    });
    std::vector<TWinControl*> focus;
    f->SetObserver([&](Component&, Prop p) {
        if (p == Prop::Focus)
            focus.push_back(f->ActiveControl());
    });
    f->B_Sair->SetCaption("&Executa");
    f->B_Sair->SetEnabled(false);
    f->B_Sair->Font().SetColor(clRed);
    f->B_Sair->SetLeft(1);
    f->B_Sair->SetEnabled(false); // no change: nothing
    // Each real change is reported once and in order. The repeated SetEnabled finds the value
    // already in place and reports nothing, which is why there are four entries.
    EXPECT_EQ(props, (std::vector<Prop> {Prop::Caption, Prop::Enabled, Prop::Font, Prop::Bounds}));
    f->edtSenha->SetFocus();
    EXPECT_EQ(focus, (std::vector<TWinControl*> {f->edtSenha}));
    // An empty observer ends the reports, so hiding the button afterwards adds nothing. It also
    // detaches the lambda from the local list it writes to.
    f->B_Sair->SetObserver(nullptr);
    f->B_Sair->SetVisible(false);
    EXPECT_EQ(props.size(), 4u);
    EXPECT_EQ(StringToColor("clBtnFace"), clBtnFace);
    EXPECT_EQ(StringToColor("8454143"), 8454143);
    EXPECT_EQ(ColorToString(clNavy), "clNavy");
    // Red is the lowest byte and blue the highest: 10 is 0A, 36 is 24 and 106 is 6A, which reads
    // as 6A240A.
    EXPECT_EQ(RGB(10, 36, 106), 0x6A240A);
}

TEST(UiLayout, ADescriptionNamesOnlyTheContainersChildrenAndLosesThoseThatLeave)
{
    TForm form(nullptr);
    auto* panel = Make<TPanel>(&form, "Panel1");
    panel->SetParent(&form);
    auto* caption = Make<TLabel>(&form, "Label1");
    caption->SetParent(panel);
    auto* edit = Make<TEdit>(&form, "Edit1");
    edit->SetParent(panel);
    auto* caption2 = Make<TLabel>(&form, "Label2");
    caption2->SetParent(panel);
    auto* edit2 = Make<TEdit>(&form, "Edit2");
    edit2->SetParent(panel);
    auto* grid = Make<TMemo>(&form, "Memo1");
    grid->SetParent(&form);

    // The form's description cannot place a grandchild.
    EXPECT_THROW(form.SetLayout(layout::Column({panel, edit})), std::logic_error);
    EXPECT_FALSE(form.GetLayout());
    form.SetLayout(layout::Column({panel, layout::Fill(grid, 4)}));
    // Each pair is a caption and its editor, and the pairs are stored one after the other:
    // caption, edit, caption2, edit2.
    panel->SetLayout(layout::Fields({{caption, layout::Item(edit, 10)}, {caption2, edit2}}));

    std::vector<TControl*> named;
    form.GetLayout()->CollectControls(named);
    // Only the form's own children are collected; what the panel holds is described by the panel's
    // layout.
    EXPECT_EQ(named, (std::vector<TControl*> {panel, grid}));
    EXPECT_EQ(form.GetLayout()->items[1].stretch, 1);
    EXPECT_EQ(form.GetLayout()->items[1].lines, 4);

    // A caption that goes leaves its editor in place; an editor that goes takes its caption along.
    caption->Free();
    // Moving to another parent counts as leaving. Of the four stored items the second pair goes,
    // and the first pair stays with its caption slot emptied, so edit remains at index 1.
    edit2->SetParent(&form);
    const LayoutItem& fields = *panel->GetLayout();
    ASSERT_EQ(fields.items.size(), 2u);
    EXPECT_EQ(fields.items[0].control, nullptr);
    EXPECT_EQ(fields.items[1].control, edit);
    EXPECT_EQ(fields.items[1].chars, 10);
    EXPECT_FALSE(fields.Names(caption2));
    grid->Free();
    // The memo is already freed, so its pointer serves only as an identity to compare with and
    // must not be followed.
    EXPECT_FALSE(form.GetLayout()->Names(grid));
    EXPECT_TRUE(form.GetLayout()->Names(panel));
}

} // namespace
