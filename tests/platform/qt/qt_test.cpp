// The Qt front end through real widgets under Qt's offscreen platform.
#include "platform/qt/ControlView.h"
#include "platform/qt/FormView.h"
#include "platform/qt/FrontEnd.h"
#include "platform/qt/Keys.h"
#include "platform/qt/Screen.h"
#include "platform/qt/TableModel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/platform/ui/SampleForm.h"
#include "tests/support/Pixels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

namespace ui = platform::ui;
namespace pq = platform::qt;
using sample::TSampleForm;

namespace {

pq::FrontEnd& Front()
{
    static pq::FrontEnd* front = new pq::FrontEnd(true); // lives as long as the process
    return *front;
}

QWidget* W(ui::TControl& c) { return Front().WidgetOf(c); }

// Runs `answer` on the next modal window Qt shows (a message box, an input box, a modal form).
void WhenModal(std::function<void(QWidget*)> answer)
{
    QTimer::singleShot(0, [answer] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_NE(m, nullptr) << "no modal window came up";
        answer(m);
    });
}

void ClickButton(QWidget* box, const QString& text)
{
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == text) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

class QtFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Front();
        form = ui::TForm::Create<TSampleForm>(&ui::Application());
    }
    void TearDown() override
    {
        ui::Application().Reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Shows the form and gives its window the keyboard, as when a person switches to it.
    void Show()
    {
        form->ShowForm();
        QWidget* win = W(*form);
        QApplication::setActiveWindow(win);
        QCoreApplication::processEvents();
    }
    TSampleForm* form = nullptr;
};

using zepta::test::DarkPixels;

QRect InWindow(ui::TControl& c)
{
    QWidget* w = W(c);
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

} // namespace

TEST(QtKeys, QtKeysBecomeWindowsVirtualKeyCodes)
{
    struct Case {
        int qt;
        bool keypad;
        std::uint16_t vk;
    } cases[] = {
        {Qt::Key_Return, false, 13},  {Qt::Key_Enter, true, 13},   {Qt::Key_Escape, false, 27},
        {Qt::Key_F3, false, 114},     {Qt::Key_F12, false, 123},   {Qt::Key_A, false, 65},
        {Qt::Key_Z, false, 90},       {Qt::Key_0, false, 48},      {Qt::Key_5, true, 101},
        {Qt::Key_Delete, false, 46},  {Qt::Key_Insert, false, 45}, {Qt::Key_PageDown, false, 34},
        {Qt::Key_Tab, false, 9},      {Qt::Key_Backtab, false, 9}, {Qt::Key_Left, false, 37},
        {Qt::Key_Exclam, false, '1'}, {Qt::Key_Minus, true, 109},  {Qt::Key_Comma, false, 188},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pq::VirtualKeyOf(c.qt, c.keypad), c.vk) << "Qt key " << std::hex << c.qt;
    EXPECT_EQ(pq::QtKeyOf(114), Qt::Key_F3);
}

TEST(QtScreen, SaysClearlyWhenThereIsNoDisplay)
{
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto platform = keep("QT_QPA_PLATFORM"), display = keep("DISPLAY"), wayland = keep("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const auto why = pq::NoDisplayReason();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto offscreen = pq::NoDisplayReason();
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    restore("QT_QPA_PLATFORM", platform);
    restore("DISPLAY", display);
    restore("WAYLAND_DISPLAY", wayland);
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("no display"), std::string::npos);
    EXPECT_NE(why->find("QT_QPA_PLATFORM=offscreen"), std::string::npos);
    EXPECT_FALSE(offscreen.has_value());
}

TEST_F(QtFrontEndTest, SampleFormRendersToPngWithItsControls)
{
    form->edtNome->SetText("JOÃO");
    const std::string path = std::string(ZEPTA_QT_TEST_OUTPUT) + "/sample_form.png";
    Front().RenderToPng(*form, path); // not shown: drawn offscreen
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(602, 420));
    // The white tool bar on top, with the navy captions of its buttons.
    EXPECT_EQ(QColor(img.pixel(560, 10)), QColor(Qt::white));
    EXPECT_GT(DarkPixels(img, InWindow(*form->B_Localiza)), 20);
    EXPECT_GT(DarkPixels(img, InWindow(*form->B_Sair)), 20);
    // The search bar below it: its edit is white inside the grey panel.
    const QRect busca = InWindow(*form->edtBusca);
    EXPECT_EQ(busca.top(), 30 + 4);
    EXPECT_EQ(QColor(img.pixel(busca.center())), QColor(Qt::white));
    EXPECT_NE(QColor(img.pixel(busca.right() + 20, busca.center().y())), QColor(Qt::white));
    // The page control fills the rest; the first page shows the edit's text and the lists.
    const QRect nome = InWindow(*form->edtNome);
    EXPECT_GT(nome.top(), 62);
    EXPECT_GT(DarkPixels(img, nome.adjusted(3, 3, -3, -3)), 15);
    EXPECT_GT(DarkPixels(img, InWindow(*form->ListBox1)), 30);
    EXPECT_GT(DarkPixels(img, InWindow(*form->RadioGroup1)), 30);
    EXPECT_GT(DarkPixels(img, InWindow(*form->CheckBox1)), 10);
}

// While a request to another computer runs, the window shows what it waits for over its
// controls and repaints, and takes no key meanwhile; afterwards it is as before.
TEST_F(QtFrontEndTest, AWaitShowsItsPanelAndTakesNoInput)
{
    Show();
    QWidget* win = W(*form);
    QWidget* nome = W(*form->edtNome);
    const std::string antes = form->edtNome->Text();
    const QCursor* cursor = QApplication::overrideCursor();
    {
        ui::ScopedWait wait("Aguardando o serviço Teste...");
        auto* panel = win->findChild<QFrame*>("zeptaWaitPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->findChild<QLabel*>("zeptaWaitText")->text(),
                  QString::fromUtf8("Aguardando o serviço Teste..."));
        EXPECT_TRUE(win->rect().contains(panel->geometry()));
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        QTest::keyClicks(nome, "x");
        wait.Tick();
        EXPECT_EQ(form->edtNome->Text(), antes);
    }
    EXPECT_EQ(win->findChild<QFrame*>("zeptaWaitPanel"), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), cursor);
    QTest::keyClicks(nome, "x");
    EXPECT_NE(form->edtNome->Text(), antes);
}

TEST_F(QtFrontEndTest, TypingIntoAnEditAndLeavingItReachesTheModelInItsOrder)
{
    std::vector<std::string>& log = form->Log;
    form->edtNome->OnKeyDown = [&](ui::Component*, ui::Key& k, ui::ShiftState) {
        log.push_back("down:" + std::to_string(k));
    };
    form->edtNome->OnKeyPress = [&](ui::Component*, char32_t& c) { log.push_back("press:" + ui::text::Encode(c)); };
    form->edtNome->OnChange = [&](ui::Component*) { log.push_back("change:" + form->edtNome->Text()); };
    form->edtSenha->OnEnter = [&](ui::Component*) { log.push_back("enter:edtSenha"); };
    Show();
    QWidget* nome = W(*form->edtNome);
    ASSERT_EQ(QApplication::focusWidget(), nome);
    log.clear();
    QTest::keyClicks(nome, "jo");
    EXPECT_EQ((std::vector<std::string> {"down:74", "press:j", "change:J", "down:79", "press:o", "change:JO"}), log);
    QTest::keyClick(nome, Qt::Key_Home);
    // The caret moved in the widget, so the accented character goes first.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Atilde, Qt::NoModifier, QString::fromUtf8("ã"));
    QApplication::sendEvent(nome, &press);
    EXPECT_EQ(form->edtNome->Text(), "ÃJO");
    EXPECT_EQ(static_cast<QLineEdit*>(nome)->text(), QString::fromUtf8("ÃJO"));
    // A character composed by the input method (a dead key and a letter) is typed the same way.
    log.clear();
    QTest::keyClick(nome, Qt::Key_End);
    QInputMethodEvent composed(QString(), {});
    composed.setCommitString(QString::fromUtf8("é"));
    QApplication::sendEvent(nome, &composed);
    EXPECT_EQ((std::vector<std::string> {"down:35", "press:é", "change:ÃJOÉ"}), log);
    EXPECT_EQ(static_cast<QLineEdit*>(nome)->text(), QString::fromUtf8("ÃJOÉ"));
    log.clear();
    QTest::keyClick(nome, Qt::Key_Tab);
    EXPECT_EQ((std::vector<std::string> {"exit:ÃJOÉ", "enter:edtSenha"}), log);
    EXPECT_EQ(form->ActiveControl(), form->edtSenha);
    EXPECT_EQ(QApplication::focusWidget(), W(*form->edtSenha));
    // Enter moves on through the form's key preview; the password edit shows no text.
    QTest::keyClicks(W(*form->edtSenha), "x1");
    EXPECT_EQ(form->edtSenha->Text(), "x1");
    EXPECT_EQ(static_cast<QLineEdit*>(W(*form->edtSenha))->echoMode(), QLineEdit::Password);
    QTest::keyClick(W(*form->edtSenha), Qt::Key_Return);
    EXPECT_EQ(form->ActiveControl(), form->edtData);
    EXPECT_EQ(QApplication::focusWidget(), W(*form->edtData));
}

namespace {
// An edit that shows its value with decimals while it has no focus and takes a whole text only
// when it is one number (dots dropped), as the module's numeric edit does.
class TValueEdit : public ui::TCustomEdit {
public:
    ZEPTA_UI_CLASS(TValueEdit, ui::TCustomEdit)
    using TCustomEdit::TCustomEdit;
    std::vector<std::string> taken; // every whole text from the screen
    std::string DisplayText() const override { return Text() + "," + std::string(static_cast<size_t>(decimals_), '0'); }
    void UserSetText(const std::string& s) override
    {
        taken.push_back(s);
        std::string digits;
        for (char c : s) {
            if (c == '.')
                continue;
            if (c < '0' || c > '9')
                return; // refused as a whole
            digits += c;
        }
        TCustomEdit::UserSetText(digits);
    }
    void SetDecimals(int d)
    {
        decimals_ = d;
        Changed(ui::Prop::Other);
    }

private:
    int decimals_ = 2;
};
} // namespace

TEST_F(QtFrontEndTest, AFormattedEditShowsItsOwnChangesAndTakesAnInputMethodTextWhole)
{
    auto* value = ui::Make<TValueEdit>(form, "edtValor");
    value->SetParent(form);
    value->SetText("12");
    Show();
    auto* line = qobject_cast<QLineEdit*>(W(*value));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "12,00"); // without the focus: the value formatted
    value->SetDecimals(3);
    EXPECT_EQ(line->text(), "12,000");
    value->SetFocus();
    EXPECT_EQ(line->text(), "12");
    QTest::keyClick(line, Qt::Key_End);
    // Several characters from the input method reach the model as one text, inserted at the caret.
    QInputMethodEvent commit(QString(), {});
    commit.setCommitString("1.234");
    QApplication::sendEvent(line, &commit);
    EXPECT_EQ(value->taken, (std::vector<std::string> {"121.234"}));
    EXPECT_EQ(value->Text(), "121234");
    EXPECT_EQ(line->text(), "121234");
    // A text the model refuses changes nothing; a single character is still typed as a key.
    commit.setCommitString("5a");
    QApplication::sendEvent(line, &commit);
    EXPECT_EQ(value->taken.back(), "1212345a");
    EXPECT_EQ(line->text(), "121234");
    commit.setCommitString("7");
    QApplication::sendEvent(line, &commit);
    EXPECT_EQ(value->taken.size(), 2u);
    EXPECT_EQ(value->Text(), "1212347");
    // Leaving it shows the formatted value again.
    form->edtNome->SetFocus();

    EXPECT_EQ(line->text(), "1212347,000");
}

// Every control a Tab lands on shows where the focus is: the picture around it changes.
TEST_F(QtFrontEndTest, EveryTabStopDrawsAFocusMark)
{
    Show();
    form->edtNome->SetFocus();
    QCoreApplication::processEvents();
    std::vector<std::string> unmarked, seen;
    for (int i = 0; i < 14; ++i) {
        const QImage before = W(*form)->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ui::TWinControl* now = form->ActiveControl();
        ASSERT_NE(now, nullptr);
        // A grid with rows marks its own cell; an empty one is marked as the rest.
        if (auto* grid = qobject_cast<QAbstractItemView*>(W(*now)); grid && grid->model()->rowCount() > 0)
            continue;
        const QImage after = W(*form)->grab().toImage();
        const QRect around = InWindow(*now).adjusted(-2, -2, 2, 2).intersected(after.rect());
        int changed = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                changed += before.pixel(x, y) != after.pixel(x, y);
        seen.push_back(now->ClassName());
        if (changed < around.width())
            unmarked.push_back(now->Name() + " (" + now->ClassName() + ")");
    }
    EXPECT_TRUE(unmarked.empty()) << ::testing::PrintToString(unmarked) << " of " << ::testing::PrintToString(seen);
    EXPECT_GE(std::set<std::string>(seen.begin(), seen.end()).size(), 6u) << ::testing::PrintToString(seen);
}

// Tabs that do not fit the strip scroll with its buttons; choosing the last one leaves the others
// within reach, each shown whole.
TEST_F(QtFrontEndTest, TabsThatDoNotFitScrollAndNoneVanishes)
{
    auto* f = ui::TForm::Create<ui::TForm>(&ui::Application());
    f->SetName("F_Abas");
    f->SetBounds(0, 0, 300, 200);
    auto* pc = ui::Make<ui::TPageControl>(f, "Paginas");
    pc->SetParent(f);
    pc->SetBounds(0, 0, 290, 180);
    std::vector<ui::TTabSheet*> sheets;
    for (int i = 0; i < 9; ++i) {
        auto* s = ui::Make<ui::TTabSheet>(f, "Aba" + std::to_string(i));
        s->SetPageControl(pc);
        s->SetCaption("Página de título " + std::to_string(i));
        sheets.push_back(s);
    }
    f->ShowForm();
    QCoreApplication::processEvents();
    auto* tabs = qobject_cast<QTabWidget*>(W(*pc));
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    EXPECT_TRUE(bar->usesScrollButtons());
    EXPECT_EQ(bar->elideMode(), Qt::ElideNone);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
    pc->SetActivePage(sheets.back());
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->count(), 9);
    int scrollers = 0;
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        scrollers += b->isVisible();
    EXPECT_EQ(scrollers, 2) << "the strip's scroll buttons show";
    for (int i = 0; i < bar->count(); ++i) {
        EXPECT_TRUE(bar->isTabVisible(i));
        EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
    }
}
// A hidden last tab leaves the strip where it was: choosing a tab does not push the first ones to
// the right and cut the rest off (the strip kept only two tabs in sight).
TEST_F(QtFrontEndTest, AHiddenLastTabDoesNotShiftTheStrip)
{
    auto* f = ui::TForm::Create<ui::TForm>(&ui::Application());
    f->SetName("F_AbasOcultas");
    f->SetBounds(0, 0, 420, 200);
    auto* pc = ui::Make<ui::TPageControl>(f, "Paginas");
    pc->SetParent(f);
    pc->SetBounds(0, 0, 410, 180);
    std::vector<ui::TTabSheet*> sheets;
    for (int i = 0; i < 9; ++i) {
        auto* s = ui::Make<ui::TTabSheet>(f, "Aba" + std::to_string(i));
        s->SetPageControl(pc);
        s->SetCaption("Página " + std::to_string(i));
        sheets.push_back(s);
    }
    f->ShowForm();
    QCoreApplication::processEvents();
    sheets.back()->SetTabVisible(false);
    QCoreApplication::processEvents();
    auto* tabs = qobject_cast<QTabWidget*>(W(*pc));
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
    EXPECT_EQ(bar->tabRect(0).left(), 0) << "the first tab stays at the start of the strip";
    int inSight = 0;
    for (int i = 0; i < bar->count(); ++i)
        inSight += bar->isTabVisible(i) && bar->tabRect(i).right() < bar->width();
    EXPECT_GT(inSight, 2);
    // Shown again, the tab comes back in its place.
    sheets.back()->SetTabVisible(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->tabText(bar->count() - 1), "Página 8");
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
    EXPECT_EQ(tabs->currentIndex(), 1);
}
TEST_F(QtFrontEndTest, AnAbortedExitKeepsTheFocusWhenAPersonClicksElsewhere)
{
    std::vector<std::string>& log = form->Log;
    form->edtSenha->OnEnter = [&](ui::Component*) { log.push_back("enter:edtSenha"); };
    Show();
    QTest::keyClicks(W(*form->edtNome), "1abc");
    QString shown;
    WhenModal([&](QWidget* box) {
        shown = static_cast<QMessageBox*>(box)->text();
        ClickButton(box, "OK");
    });
    log.clear();
    QTest::mouseClick(W(*form->edtSenha), Qt::LeftButton);
    EXPECT_EQ(shown, QString::fromUtf8("Nome inválido!"));
    EXPECT_EQ((std::vector<std::string> {"exit:1ABC"}), log); // the next control's enter did not run
    EXPECT_EQ(form->ActiveControl(), form->edtNome);
    EXPECT_EQ(QApplication::focusWidget(), W(*form->edtNome));
    // Once the value is right, the same click moves on.
    form->edtNome->SetText("ABC");
    log.clear();
    QTest::mouseClick(W(*form->edtSenha), Qt::LeftButton);
    EXPECT_EQ((std::vector<std::string> {"exit:ABC", "enter:edtSenha"}), log);
    EXPECT_EQ(QApplication::focusWidget(), W(*form->edtSenha));
}

// A drop-down list shows each item whole, however narrow its box: two long items that differ
// only in their middle are told apart.
TEST_F(QtFrontEndTest, ADropDownListIsAsWideAsItsLongestItem)
{
    Show();
    const std::vector<std::string> itens = {"MORTE NA VIAGEM", "MORTE NO DESEMBARQUE NA CONTAGEM",
                                            "MORTE NO DESEMBARQUE NO REGISTRO"};
    form->ComboBox1->SetItems(itens);
    auto* combo = static_cast<QComboBox*>(W(*form->ComboBox1));
    combo->setFixedWidth(90);
    combo->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    const QFontMetrics metrics(list->font());
    for (const std::string& item : itens)
        EXPECT_GE(list->viewport()->width(), metrics.horizontalAdvance(QString::fromStdString(item))) << item;
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
    combo->hidePopup();
}

TEST_F(QtFrontEndTest, ModelChangesShowInTheWidgetsAtOnce)
{
    Show();
    form->edtNome->SetText("maria");
    EXPECT_EQ(static_cast<QLineEdit*>(W(*form->edtNome))->text(), "MARIA");
    form->edtNome->SetReadOnly(true);
    EXPECT_TRUE(static_cast<QLineEdit*>(W(*form->edtNome))->isReadOnly());
    form->CheckBox1->SetChecked(false);
    EXPECT_EQ(static_cast<QCheckBox*>(W(*form->CheckBox1))->checkState(), Qt::Unchecked);
    form->CheckBox1->SetCaption("&Inativos");
    EXPECT_EQ(static_cast<QCheckBox*>(W(*form->CheckBox1))->text(), "&Inativos");
    form->B_Grava->SetEnabled(false);
    EXPECT_FALSE(W(*form->B_Grava)->isEnabled());
    form->B_Grava->SetHint("Gravar");
    EXPECT_EQ(W(*form->B_Grava)->toolTip(), "Gravar");
    form->ComboBox1->SetItems({"Excel", "PDF", "Texto"});
    form->ComboBox1->SetItemIndex(2);
    EXPECT_EQ(static_cast<QComboBox*>(W(*form->ComboBox1))->currentText(), "Texto");
    auto* tabs = static_cast<QTabWidget*>(W(*form->PageControl1));
    form->PageControl1->SetActivePage(form->tabOutros);
    // A tab's page holds its sheet (in the area that scrolls a page taller than the window).
    const auto tabOf = [tabs](ui::TTabSheet* sheet) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(W(*sheet)))
                return i;
        return -1;
    };
    EXPECT_EQ(tabs->currentIndex(), tabOf(form->tabOutros));
    form->tabDados->SetTabVisible(false);
    EXPECT_FALSE(tabs->isTabVisible(tabOf(form->tabDados)));
    // A hidden tab is out of the strip; the caption given meanwhile shows when it comes back.
    form->tabDados->SetCaption("Cadastro");
    form->tabDados->SetTabVisible(true);
    EXPECT_EQ(tabs->tabText(tabOf(form->tabDados)), "Cadastro");
    EXPECT_EQ(tabOf(form->tabDados), 0);
    form->tabDados->SetCaption("Dados");
    EXPECT_EQ(tabs->tabText(tabOf(form->tabDados)), "Dados");
    // Hiding the search bar gives its height to the pages below it.
    const int top = W(*form->PageControl1)->y();
    form->Panel_Busca->SetVisible(false);
    EXPECT_TRUE(W(*form->Panel_Busca)->isHidden());
    EXPECT_EQ(W(*form->PageControl1)->y(), top - 32);
    // The form shrinks by the panel's height, fixed border or not.
    form->SetHeight(form->Height() - 32);
    EXPECT_EQ(W(*form)->height(), 420 - 32);
    form->B_Sair->SetLeft(300);
    form->Label_Busca->SetCaption("Texto");
    form->edtNome->Font().SetColor(ui::clRed);
    EXPECT_EQ(W(*form->edtNome)->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(QtFrontEndTest, ShortcutsAndAcceleratorsGoThroughTheModel)
{
    Show();
    // Enter in the search box reaches the box's own pop-up menu: the search runs.
    form->edtBusca->SetFocus();
    QTest::keyClicks(W(*form->edtBusca), "boi");
    QTest::keyClick(W(*form->edtBusca), Qt::Key_Return);
    ASSERT_FALSE(form->Log.empty());
    EXPECT_EQ(form->Log.back(), "search:boi");
    // Alt+S presses "&Sair", which closes the form.
    QTest::keyClick(W(*form->edtBusca), Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(W(*form)->isVisible());
}

// A page control that takes the focus from a control on one of its pages has the keyboard on its
// tab strip, and the mark goes round the strip.
TEST_F(QtFrontEndTest, APageControlTakesTheFocusFromItsPagesAndMarksItsTabs)
{
    auto* f = ui::TForm::Create<ui::TForm>(&ui::Application());
    f->SetName("F_Paginas");
    f->SetBounds(0, 0, 300, 200);
    auto* pc = ui::Make<ui::TPageControl>(f, "Paginas");
    pc->SetParent(f);
    pc->SetBounds(0, 0, 300, 200);
    auto* aba = ui::Make<ui::TTabSheet>(f, "Aba");
    aba->SetPageControl(pc);
    aba->SetCaption("Dados");
    auto* edit = ui::Make<ui::TEdit>(f, "Texto");
    edit->SetParent(aba);
    edit->SetBounds(8, 8, 120, 22);
    f->ShowForm();
    QApplication::setActiveWindow(W(*f));
    edit->SetFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), W(*edit));
    pc->SetFocus();
    QCoreApplication::processEvents();
    QTabBar* tabs = qobject_cast<QTabWidget*>(W(*pc))->tabBar();
    EXPECT_EQ(QApplication::focusWidget(), tabs);
    QWidget* mark = W(*f)->findChild<QWidget*>(QStringLiteral("zeptaFocusMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    const QRect strip(tabs->mapTo(W(*f), QPoint(0, 0)), tabs->size());
    EXPECT_TRUE(mark->geometry().contains(strip.center()));
    EXPECT_LT(mark->height(), strip.height() + 8) << "round the strip, not the pages";
}

// A Tab onto a control that a page scrolled out of view brings it into view, down and across,
// and its mark with it.
TEST_F(QtFrontEndTest, ATabOntoAControlScrolledOutOfViewBringsItIntoView)
{
    auto* f = ui::TForm::Create<ui::TForm>(&ui::Application());
    f->SetName("F_Rolagem");
    f->SetBounds(0, 0, 300, 200);
    auto* pc = ui::Make<ui::TPageControl>(f, "Paginas");
    pc->SetParent(f);
    pc->SetAlign(ui::Align::Client);
    auto* aba = ui::Make<ui::TTabSheet>(f, "Aba");
    aba->SetPageControl(pc);
    aba->SetCaption("Dados");
    // Three edits laid out across and down, wider and taller than the window.
    std::vector<ui::TEdit*> edits;
    for (int i = 0; i < 3; ++i) {
        edits.push_back(ui::Make<ui::TEdit>(f, "Texto" + std::to_string(i)));
        edits.back()->SetParent(aba);
    }
    namespace l = ui::layout;
    aba->SetLayout(l::Column({l::Row({l::Item(edits[0], 10), l::Gap(80), l::Item(edits[1], 10)}), l::Gap(40),
                              l::Row({l::Gap(90), l::Item(edits[2], 10)})}));
    f->ShowForm();
    QApplication::setActiveWindow(W(*f));
    edits[0]->SetFocus();
    QCoreApplication::processEvents();
    QWidget* window = W(*f);
    ASSERT_FALSE(window->rect().contains(QRect(W(*edits[1])->mapTo(window, QPoint(0, 0)), W(*edits[1])->size())))
        << "the page holds more than the window shows";
    for (ui::TEdit* e : {edits[1], edits[2]}) {
        SCOPED_TRACE(e->Name());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), W(*e));
        const QRect shown(W(*e)->mapTo(window, QPoint(0, 0)), W(*e)->size());
        EXPECT_TRUE(window->rect().contains(shown)) << shown.x() << "," << shown.y();
        EXPECT_TRUE(W(*e)->visibleRegion().boundingRect().contains(W(*e)->rect())) << "whole, not cut by the page";
        QWidget* mark = window->findChild<QWidget*>(QStringLiteral("zeptaFocusMark"));
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->isVisible() && mark->geometry().contains(shown));
    }
}

// A control at the window's edges (a memo filling the window) has its mark drawn whole, on its
// own border where no room is left round it.
TEST_F(QtFrontEndTest, TheMarkOfAControlAtTheWindowsEdgesIsDrawnWithinTheWindow)
{
    auto* f = ui::TForm::Create<ui::TForm>(&ui::Application());
    f->SetName("F_Borda");
    f->SetBounds(0, 0, 300, 200);
    auto* edit = ui::Make<ui::TEdit>(f, "Texto");
    edit->SetParent(f);
    edit->SetBounds(8, 8, 120, 22);
    auto* memo = ui::Make<ui::TMemo>(f, "Notas");
    memo->SetParent(f);
    memo->SetAlign(ui::Align::Client);
    f->ShowForm();
    QApplication::setActiveWindow(W(*f));
    memo->SetFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), W(*memo));
    const QRect area(W(*memo)->mapTo(W(*f), QPoint(0, 0)), W(*memo)->size());
    ASSERT_EQ(area.topLeft(), QPoint(0, 0)) << "the memo reaches the window's edge";
    QWidget* mark = W(*f)->findChild<QWidget*>(QStringLiteral("zeptaFocusMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(W(*f)->rect().contains(mark->geometry())) << "no side of it falls outside the window";
    EXPECT_TRUE(mark->geometry().contains(area.intersected(W(*f)->rect())));
}

// A letter shown underlined runs its button, whatever its kind and wherever the keyboard is: an
// edit, a page's tab strip.
TEST_F(QtFrontEndTest, AnUnderlinedLetterRunsItsButtonOfEveryKind)
{
    auto* f = ui::TForm::Create<ui::TForm>(&ui::Application());
    f->SetName("F_Letras");
    f->SetBounds(0, 0, 420, 240);
    auto* bar = ui::Make<ui::TToolBar>(f, "Barra");
    bar->SetParent(f);
    bar->SetBounds(0, 0, 420, 30);
    auto* pc = ui::Make<ui::TPageControl>(f, "Paginas");
    pc->SetParent(f);
    pc->SetBounds(0, 30, 410, 200);
    auto* aba = ui::Make<ui::TTabSheet>(f, "Aba");
    aba->SetPageControl(pc);
    aba->SetCaption("Dados");
    auto* edit = ui::Make<ui::TEdit>(f, "Texto");
    edit->SetParent(aba);
    edit->SetBounds(8, 8, 120, 22);
    std::vector<std::string> rodou;
    const auto conta = [&rodou](ui::TControl& c, const char* caption) {
        c.SetCaption(caption);
        c.OnClick = [&rodou](ui::Component* b) { rodou.push_back(b->Name()); };
    };
    auto* botao = ui::Make<ui::TButton>(f, "Botao");
    auto* bitbtn = ui::Make<ui::TBitBtn>(f, "BitBtn");
    auto* rapido = ui::Make<ui::TSpeedButton>(f, "Rapido");
    auto* ferramenta = ui::Make<ui::TToolButton>(f, "Ferramenta");
    int x = 8;
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {botao, bitbtn, rapido}) {
        c->SetParent(aba);
        c->SetBounds(x, 40, 90, 24);
        x += 96;
    }
    ferramenta->SetParent(bar);
    conta(*botao, "&Grava");
    conta(*bitbtn, "&Novo");
    conta(*rapido, "A&diciona");
    conta(*ferramenta, "&Localiza");
    f->ShowForm();
    QApplication::setActiveWindow(W(*f));
    QCoreApplication::processEvents();
    struct Caso {
        ui::TWinControl* foco;
        Qt::Key letra;
        const char* botao;
    } const casos[] = {
        {edit, Qt::Key_G, "Botao"},      {edit, Qt::Key_N, "BitBtn"}, {edit, Qt::Key_D, "Rapido"},
        {edit, Qt::Key_L, "Ferramenta"}, {pc, Qt::Key_D, "Rapido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.botao) + " from " + c.foco->Name());
        c.foco->SetFocus();
        QCoreApplication::processEvents();
        rodou.clear();
        QTest::keyClick(QApplication::focusWidget(), c.letra, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(rodou, std::vector<std::string> {c.botao});
    }
}

namespace {
// A small dialog: OK ends it with OK, and a second button releases it.
class TDialog : public ui::TForm {
public:
    ZEPTA_UI_CLASS(TDialog, ui::TForm)
    explicit TDialog(ui::Component* owner)
        : TForm(owner)
    {
        SetName("F_Dialogo");
        SetCaption("Diálogo");
        SetBounds(0, 0, 240, 100);
        Edit = ui::Make<ui::TEdit>(this, "Edit");
        Edit->SetParent(this);
        OK = ui::Make<ui::TButton>(this, "B_OK");
        OK->SetParent(this);
        OK->SetCaption("&OK");
        OK->SetModalResult(ui::mrOk);
    }
    ui::TEdit* Edit;
    ui::TButton* OK;
};
} // namespace

TEST_F(QtFrontEndTest, ModalFormsAndDialogsReturnTheirResults)
{
    auto* dlg = ui::TForm::Create<TDialog>(&ui::Application());
    // A form without bounds for its controls gets the automatic layout: each below the last.
    WhenModal([&](QWidget* win) {
        EXPECT_EQ(win, W(*dlg));
        EXPECT_GT(W(*dlg->OK)->y(), W(*dlg->Edit)->y());
        QTest::keyClicks(W(*dlg->Edit), "10");
        QTest::mouseClick(W(*dlg->OK), Qt::LeftButton);
    });
    EXPECT_EQ(dlg->ShowModal(), ui::mrOk);
    EXPECT_EQ(dlg->Edit->Text(), "10");
    EXPECT_FALSE(W(*dlg)->isVisible());
    // The window's close button ends it with Cancel.
    WhenModal([](QWidget* win) { win->close(); });
    EXPECT_EQ(dlg->ShowModal(), ui::mrCancel);

    // Message dialogs with their kinds, titles and buttons.
    QString title;
    WhenModal([&](QWidget* box) {
        title = box->windowTitle();
        EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Question);
        ClickButton(box, QString::fromUtf8("&Não"));
    });
    EXPECT_EQ(ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation, ui::mbYesNo), ui::mrNo);
    EXPECT_EQ(title, QString::fromUtf8("Confirmação"));
    WhenModal([&](QWidget* box) {
        title = box->windowTitle();
        EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Warning);
        EXPECT_EQ(static_cast<QMessageBox*>(box)->text(), "linha 1\nlinha 2");
        ClickButton(box, "&Sim");
    });
    EXPECT_EQ(ui::MessageBox("linha 1\rlinha 2", "Atenção", ui::MB_YESNO | ui::MB_ICONWARNING), ui::IDYES);
    EXPECT_EQ(title, QString::fromUtf8("Atenção"));
    // Yes/No/Cancel: each button underlines a letter of its own; Esc and Alt+C answer Cancel.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::AltModifier, Qt::Key_C)}) {
        QStringList captions;
        WhenModal([&](QWidget* box) {
            for (QAbstractButton* b : static_cast<QMessageBox*>(box)->buttons())
                captions << b->text();
            box->activateWindow(); // the letters work in the window that has the keyboard
            QCoreApplication::processEvents();
            QTest::keyClick(box->windowHandle(), key.key(), key.keyboardModifiers());
            // A letter presses its button as a click does, which lets go a moment later.
            if (box->isVisible() && !static_cast<QMessageBox*>(box)->buttons().back()->isDown()) {
                ADD_FAILURE() << "the key left the message up";
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(ui::MessageDlg("Dados alterados. Deseja gravar o registro?", ui::MsgDlgType::Confirmation,
                                 ui::mbYesNoCancel),
                  ui::mrCancel);
        EXPECT_EQ(captions, QStringList({"&Sim", QString::fromUtf8("&Não"), "&Cancelar"}));
    }
    // An input box.
    WhenModal([](QWidget* box) {
        auto* input = static_cast<QInputDialog*>(box);
        EXPECT_EQ(input->labelText(), "Valor igual a");
        input->setTextValue("42");
        input->accept();
    });
    EXPECT_EQ(ui::InputBox("Filtro", "Valor igual a", ""), "42");
    // The clipboard.
    ui::Clipboard().SetAsText("Copiar informações técnicas");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Copiar informações técnicas"));
}

// The print dialog opens on its printer with the mark round it; each of its buttons and fields
// underlines a letter of its own, and Alt+A ("C&ancelar") cancels it.
TEST_F(QtFrontEndTest, ThePrintDialogOpensOnItsPrinterMarkedAndEveryLetterIsItsOwn)
{
    Show();
    auto* print = ui::Make<ui::TPrintDialog>(form, "PrintDialog1");
    print->Printers = {"Laser", "Matricial"};
    print->Printer = "Laser";
    print->MaxPage = 3;
    QStringList letters;
    WhenModal([&](QWidget* dialog) {
        QApplication::setActiveWindow(dialog);
        QCoreApplication::processEvents();
        QWidget* printer = dialog->findChild<QComboBox*>(QStringLiteral("impressora"));
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), printer);
        const QWidget* mark = dialog->findChild<QWidget*>(QStringLiteral("zeptaFocusMark"));
        ASSERT_NE(mark, nullptr) << "no mark";
        EXPECT_TRUE(mark->isVisible());
        EXPECT_TRUE(mark->geometry().contains(printer->geometry().center()));
        QStringList texts;
        for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            texts << b->text();
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            texts << l->text();
        for (const QString& t : texts)
            if (const int at = t.indexOf('&'); at >= 0 && at + 1 < t.size())
                letters << t.mid(at + 1, 1).toUpper();
        dialog->activateWindow();
        QCoreApplication::processEvents();
        QTest::keyClick(dialog->windowHandle(), Qt::Key_A, Qt::AltModifier);
        // A letter presses its button as a click does, which lets go a moment later.
        QAbstractButton* cancel = nullptr;
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->text() == "C&ancelar")
                cancel = b;
        if (!cancel || !cancel->isDown()) {
            ADD_FAILURE() << "Alt+A left the dialog up";
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    EXPECT_FALSE(print->Execute());
    EXPECT_TRUE(letters.contains("A"));
    EXPECT_EQ(letters.removeDuplicates(), 0) << letters.join(' ').toStdString();
}

// An error shown in a modal form of the model from a close step (the error dialog) can be
// answered: its own events end it though the close runs inside the idle work; the closing form
// stays open with the focus in the field at fault.
TEST_F(QtFrontEndTest, AnErrorDialogFromACloseStepCanBeAnsweredAndTheFormStays)
{
    auto* dlg = ui::TForm::Create<TDialog>(&ui::Application());
    dlg->Edit->OnExit = [&](ui::Component*) {
        if (dlg->Edit->Text() == "abc")
            throw std::runtime_error("Número inválido: abc");
    };
    dlg->OnClose = [&](ui::Component*, ui::CloseAction& a) {
        dlg->SetActiveControl(nullptr);
        if (dlg->ActiveControl() != nullptr)
            a = ui::CloseAction::None;
    };
    int errors = 0;
    ui::Application().OnException = [&](ui::Component*, std::exception_ptr) {
        ++errors;
        auto* box = ui::TForm::Create<TDialog>(dlg); // its own owner: the dialog's name is taken
        WhenModal([box](QWidget*) { QTest::mouseClick(W(*box->OK), Qt::LeftButton); });
        box->ShowModal();
        box->Free();
    };
    bool stayed = false;
    WhenModal([&](QWidget* win) {
        QTest::keyClicks(W(*dlg->Edit), "abc");
        win->close(); // the window's close button
        stayed = win->isVisible() && QApplication::focusWidget() == W(*dlg->Edit);
        dlg->Edit->SetText("1");
        win->close();
    });
    EXPECT_EQ(dlg->ShowModal(), ui::mrCancel);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(stayed);
}

TEST_F(QtFrontEndTest, ReleaseFreesTheFormAfterTheCurrentEvent)
{
    auto* dlg = ui::TForm::Create<TDialog>(&ui::Application());
    bool freed = false;
    dlg->OnDestroy = [&](ui::Component*) { freed = true; };
    dlg->OK->SetModalResult(ui::mrNone);
    dlg->OK->OnClick = [&](ui::Component*) {
        dlg->Release();
        EXPECT_FALSE(freed); // not while its own click runs
    };
    dlg->ShowForm();
    QTest::mouseClick(W(*dlg->OK), Qt::LeftButton);
    EXPECT_TRUE(freed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A key that frees its form: nothing of the form is touched afterwards.
    auto* other = ui::TForm::Create<TDialog>(&ui::Application());
    other->SetKeyPreview(true);
    other->OnKeyDown = [other](ui::Component*, ui::Key& key, ui::ShiftState) {
        if (key == ui::VK_ESCAPE)
            other->Release();
    };
    other->ShowForm();
    QApplication::setActiveWindow(W(*other));
    QWidget* edit = W(*other->Edit);
    QPointer<QWidget> window(W(*other));
    QTest::keyClick(edit, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(ui::Application().FindComponent("F_Dialogo"), nullptr);
}

TEST_F(QtFrontEndTest, ClicksOnChoicesAndTabsReachTheModel)
{
    std::vector<std::string>& log = form->Log;
    form->CheckBox1->OnClick = [&](ui::Component*) { log.push_back(form->CheckBox1->Checked() ? "on" : "off"); };
    form->RadioGroup1->OnClick = [&](ui::Component*) {
        log.push_back("group:" + std::to_string(form->RadioGroup1->ItemIndex()));
    };
    bool allow = false;
    form->PageControl1->OnChanging = [&](ui::Component*, bool& a) { a = allow; };
    form->PageControl1->OnChange = [&](ui::Component*) { log.push_back("page"); };
    Show();
    log.clear();
    QTest::mouseClick(W(*form->CheckBox1), Qt::LeftButton);
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_EQ(static_cast<QCheckBox*>(W(*form->CheckBox1))->checkState(), Qt::Unchecked);
    EXPECT_EQ(form->ActiveControl(), form->CheckBox1);
    auto* alta = W(*form->RadioGroup1)->findChildren<QAbstractButton*>().at(2);
    QTest::mouseClick(alta, Qt::LeftButton, {}, QPoint(8, alta->height() / 2)); // on the button's circle
    EXPECT_EQ(form->ActiveControl(), form->RadioGroup1);
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
    // A disabled item refuses the click and the widget follows the model.
    form->RadioGroup1->SetItemEnabled(0, false);
    EXPECT_FALSE(W(*form->RadioGroup1)->findChildren<QAbstractButton*>().at(0)->isEnabled());
    EXPECT_EQ((std::vector<std::string> {"exit:", "off", "group:2"}), log);
    // The page control asks before a tab changes: refused, the tab stays; allowed, it moves.
    auto* tabs = static_cast<QTabWidget*>(W(*form->PageControl1));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->tabDados);
    EXPECT_EQ(tabs->currentIndex(), 0);
    allow = true;
    tabs->setCurrentIndex(1);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->tabOutros);
    EXPECT_EQ(log.back(), "page");
    // Ctrl+C and Ctrl+V reach the model's clipboard steps.
    form->edtBusca->SetFocus();
    form->edtBusca->SetText("nelore");
    form->edtBusca->SelectAll();
    QTest::keyClick(W(*form->edtBusca), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "nelore");
    QTest::keyClick(W(*form->edtBusca), Qt::Key_End);
    QTest::keyClick(W(*form->edtBusca), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->edtBusca->Text(), "nelorenelore");
    EXPECT_EQ(static_cast<QLineEdit*>(W(*form->edtBusca))->text(), "nelorenelore");
}

TEST_F(QtFrontEndTest, SpinAndDateEditsStepAndChooseThroughTheModel)
{
    Show();
    QList<QAction*> spin = W(*form->SpinEdit1)->actions();
    ASSERT_EQ(spin.size(), 2);
    spin[1]->trigger(); // up
    spin[1]->trigger();
    spin[0]->trigger(); // down
    EXPECT_EQ(form->SpinEdit1->Value(), 2);
    EXPECT_EQ(static_cast<QLineEdit*>(W(*form->SpinEdit1))->text(), "2");
    QList<QAction*> date = W(*form->DateEdit1)->actions();
    ASSERT_EQ(date.size(), 1);
    date[0]->trigger();
    auto* calendar = qobject_cast<QCalendarWidget*>(QApplication::activePopupWidget());
    ASSERT_NE(calendar, nullptr);
    emit calendar->clicked(QDate(2026, 12, 15));
    EXPECT_EQ(form->DateEdit1->Date(), platform::sys::encodeDate(2026, 12, 15));
    EXPECT_EQ(static_cast<QLineEdit*>(W(*form->DateEdit1))->text(), "15/12/2026");
}

// The environment of the tests is not Brazilian: Qt's locale follows the screens' language.
TEST_F(QtFrontEndTest, TheDatePopUpSpeaksTheScreensLanguage)
{
    Show();
    form->DateEdit1->SetText("15/12/2026");
    struct Case {
        int language;
        const char* locale;
        const char* december;
        const char* monday;
    };
    const Case cases[] = {
        {1, "pt_BR", "dezembro", "segunda-feira"},
        {3, "en_US", "December", "Monday"},
        {2, "es_ES", "diciembre", "lunes"},
        {1, "pt_BR", "dezembro", "segunda-feira"},
    };
    for (const Case& c : cases) {
        ui::Application().SetLanguage(c.language);
        EXPECT_EQ(QLocale().name(), c.locale);
        W(*form->DateEdit1)->actions().front()->trigger();
        auto* calendar = qobject_cast<QCalendarWidget*>(QApplication::activePopupWidget());
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->locale().name(), c.locale);
        QStringList buttons;
        for (QToolButton* b : calendar->findChildren<QToolButton*>())
            buttons << b->text();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.december))) << buttons.join(",").toStdString();
        EXPECT_EQ(calendar->locale().dayName(1), QString::fromUtf8(c.monday));
        calendar->close();
    }
}

TEST_F(QtFrontEndTest, QtsOwnButtonsSpeakTheScreensLanguage)
{
    struct Case {
        int language;
        const char* cancel;
    };
    for (const Case& c : {Case {1, "Cancelar"}, Case {3, "Cancel"}, Case {2, "Cancelar"}, Case {1, "Cancelar"}}) {
        ui::Application().SetLanguage(c.language);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel)) << c.language;
    }
}

TEST_F(QtFrontEndTest, MemoTakesEnterAsALineBreakAndPopupMenusRunTheirItems)
{
    Show();
    form->Memo1->SetFocus();
    QWidget* memo = W(*form->Memo1);
    QTest::keyClicks(memo, "boi");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "gordo");
    EXPECT_EQ(form->Memo1->Text(), "boi\r\ngordo");
    EXPECT_EQ(static_cast<QPlainTextEdit*>(memo)->toPlainText(), "boi\ngordo");
    EXPECT_EQ(form->ActiveControl(), form->Memo1);
    // The search box's own pop-up menu, with its shortcut shown; the chosen item clicks its button.
    form->edtBusca->SetText("angus");
    QString items;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            items += a->text() + "|";
        menu->setActiveAction(menu->actions().front());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QWidget* busca = W(*form->edtBusca);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), busca->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(busca, &ev);
    EXPECT_EQ(items, "Localizar\tEnter|");
    EXPECT_EQ(form->Log.back(), "search:angus");
}

TEST_F(QtFrontEndTest, RunReturnsWhenTheLastFormCloses)
{
    form->ShowForm();
    EXPECT_TRUE(W(*form)->isVisible());
    QTimer::singleShot(0, [&] { form->B_Sair->Click(); });
    Front().Run();
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(W(*form)->isVisible());
}

TEST_F(QtFrontEndTest, SaveDialogReturnsThePathWithItsDefaultExtension)
{
    auto* dialog = ui::Make<ui::TSaveDialog>(form, "SaveDialog1");
    dialog->DefaultExt = "xlsx";
    dialog->Filter = "Planilha|*.xlsx|Todos|*.*";
    dialog->InitialDir = ZEPTA_QT_TEST_OUTPUT;
    QStringList filters;
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        filters = d->nameFilters();
        d->selectFile(QString(ZEPTA_QT_TEST_OUTPUT) + "/relatorio");
        static_cast<QDialog*>(d)->accept(); // the file dialog's own accept checks the name
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(filters, QStringList({"Planilha (*.xlsx)", "Todos (*.*)"}));
    EXPECT_EQ(dialog->FileName, std::string(ZEPTA_QT_TEST_OUTPUT) + "/relatorio.xlsx");
    WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(dialog->Execute());
}

TEST_F(QtFrontEndTest, AModelessFormOpenedFromAModalOneTakesInput)
{
    auto* modal = ui::TForm::Create<TDialog>(&ui::Application());
    int clicks = 0;
    form->B_Localiza->OnClick = [&](ui::Component*) { ++clicks; };
    modal->OK->SetModalResult(ui::mrNone);
    modal->OK->OnClick = [&](ui::Component*) { form->ShowForm(); };
    WhenModal([&](QWidget*) {
        QTest::mouseClick(W(*modal->OK), Qt::LeftButton);
        ASSERT_TRUE(W(*form)->isVisible());
        // Through the window system, where Qt drops input to windows a modal one blocks.
        QWidget* b = W(*form->B_Localiza);
        QTest::mouseClick(W(*form)->windowHandle(), Qt::LeftButton, {}, b->mapTo(b->window(), b->rect().center()));
        modal->SetModalResult(ui::mrCancel);
    });
    EXPECT_EQ(modal->ShowModal(), ui::mrCancel);
    EXPECT_EQ(clicks, 1);
    // Freeing the modal form leaves the other form's window alone.
    modal->Free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(W(*form)->isVisible());
    form->edtNome->SetText("ok");
    EXPECT_EQ(static_cast<QLineEdit*>(W(*form->edtNome))->text(), "OK");
}

TEST_F(QtFrontEndTest, ModalFormsNestInTheirOwnLoops)
{
    auto* outer = ui::TForm::Create<TDialog>(&ui::Application());
    auto* inner = ui::TForm::Create<TDialog>(outer);
    inner->SetName("F_Interno");
    ui::ModalResult innerResult = ui::mrNone;
    outer->OK->SetModalResult(ui::mrNone);
    outer->OK->OnClick = [&](ui::Component*) {
        WhenModal([&](QWidget* win) {
            EXPECT_EQ(win, W(*inner));
            QTest::mouseClick(W(*inner->OK), Qt::LeftButton);
        });
        innerResult = inner->ShowModal();
        // Back in the outer dialog's loop, which has the keyboard again.
        EXPECT_EQ(QApplication::activeModalWidget(), W(*outer));
        EXPECT_EQ(QApplication::activeWindow(), W(*outer));
        outer->SetModalResult(ui::mrYes);
    };
    WhenModal([&](QWidget*) { QTest::mouseClick(W(*outer->OK), Qt::LeftButton); });
    EXPECT_EQ(outer->ShowModal(), ui::mrYes);
    EXPECT_EQ(innerResult, ui::mrOk);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Each window opened over another names it as its owner: the window system keeps a dialog of a
// window (transient for it) above it, so that a click on the window below never hides it. A modal
// form over the screen, a second one over that, a message over the second and a modeless form
// opened from the screen; the screen itself, over nothing, names none.
TEST_F(QtFrontEndTest, EveryWindowOpenedOverAnotherNamesItAsItsOwner)
{
    Show();
    const auto owner = [](QWidget* w) -> QWidget* {
        const QWindow* t = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (t && top->windowHandle() == t)
                return top;
        return nullptr;
    };
    const auto dialogOf = [&](QWidget* w, QWidget* below) {
        EXPECT_EQ(owner(w), below) << w->objectName().toStdString();
        // Only a dialog's owner reaches the window system (its transient-for property).
        EXPECT_EQ(w->windowType(), Qt::Dialog) << w->objectName().toStdString();
    };
    EXPECT_EQ(owner(W(*form)), nullptr);
    EXPECT_EQ(W(*form)->windowType(), Qt::Window);
    auto* outer = ui::TForm::Create<TDialog>(&ui::Application());
    auto* inner = ui::TForm::Create<TDialog>(outer); // its own owner: the dialog's name is taken
    inner->SetName("F_Interno");
    auto* list = ui::TForm::Create<ui::TForm>(&ui::Application());
    list->SetName("F_Lista");
    bool asked = false;
    outer->OK->SetModalResult(ui::mrNone);
    outer->OK->OnClick = [&](ui::Component*) {
        WhenModal([&](QWidget* win) {
            dialogOf(win, W(*outer));
            inner->OK->SetModalResult(ui::mrNone);
            inner->OK->OnClick = [&](ui::Component*) {
                WhenModal([&](QWidget* box) {
                    asked = true;
                    EXPECT_EQ(owner(box), W(*inner));
                    ClickButton(box, "OK");
                });
                ui::MessageDlg("Pesagem reclassificada.", ui::MsgDlgType::Information, ui::mbOK);
                inner->SetModalResult(ui::mrOk);
            };
            QTest::mouseClick(W(*inner->OK), Qt::LeftButton);
        });
        inner->ShowModal();
        outer->SetModalResult(ui::mrOk);
    };
    WhenModal([&](QWidget* win) {
        dialogOf(win, W(*form));
        QTest::mouseClick(W(*outer->OK), Qt::LeftButton);
    });
    EXPECT_EQ(outer->ShowModal(), ui::mrOk);
    EXPECT_TRUE(asked);
    // A modeless form opened from the screen; shown again over nothing, it names none.
    list->ShowForm();
    dialogOf(W(*list), W(*form));
    list->Close();
    form->Close();
    QCoreApplication::processEvents();
    list->ShowForm();
    EXPECT_EQ(owner(W(*list)), nullptr);
    EXPECT_EQ(W(*list)->windowType(), Qt::Window);
}

namespace {
// A control kind the standard set does not know, as the grids of the data-aware layer are.
class TGradeTeste : public ui::TCustomControl {
public:
    ZEPTA_UI_CLASS(TGradeTeste, ui::TCustomControl)
    using TCustomControl::TCustomControl;
};
class TGradeTesteDB : public TGradeTeste {
public:
    ZEPTA_UI_CLASS(TGradeTesteDB, TGradeTeste)
    using TGradeTeste::TGradeTeste;
};
struct GradeView : pq::ControlView {
    using ControlView::ControlView;
    void SyncContent() override
    {
        static_cast<QLabel*>(Widget())->setText(QString::fromStdString(Control().Caption()));
    }
    bool FillsHeight() const override { return true; }
};
} // namespace

TEST_F(QtFrontEndTest, AFixedFormLaidOutByItsDescriptionFitsItsContentAndOpensOverItsOwner)
{
    Show();
    auto* dlg = ui::TForm::Create<ui::TForm>(form);
    dlg->SetName("F_Dialogo");
    dlg->SetBorderStyle(ui::BorderStyle::Single);
    auto* bar = ui::Make<ui::TToolBar>(dlg, "ToolBar1");
    bar->SetParent(dlg);
    auto* ok = ui::Make<ui::TSpeedButton>(dlg, "B_OK");
    ok->SetParent(bar);
    ok->SetCaption("&Confirmar a escolha");
    auto* label = ui::Make<ui::TLabel>(dlg, "Label1");
    label->SetParent(dlg);
    label->SetCaption("Nome");
    auto* edit = ui::Make<ui::TEdit>(dlg, "Edit1");
    edit->SetParent(dlg);
    auto* memo = ui::Make<ui::TMemo>(dlg, "Memo1");
    memo->SetParent(dlg);
    bar->SetLayout(ui::layout::Bar());
    dlg->SetLayout(ui::layout::Column(
        {bar, ui::layout::Fields({{label, ui::layout::Item(edit, 20)}}), ui::layout::Fill(memo, 3)}));
    dlg->ShowForm();
    QCoreApplication::processEvents();
    QWidget* win = W(*dlg);
    const QSize first = win->size();
    EXPECT_EQ(win->minimumSize(), win->maximumSize()) << "a fixed border keeps the person from resizing";
    EXPECT_GE(W(*ok)->width(), QFontMetrics(W(*ok)->font()).horizontalAdvance("Confirmar a escolha"));
    EXPECT_LE(W(*label)->geometry().right(), W(*edit)->geometry().left());
    EXPECT_GT(W(*memo)->y(), W(*edit)->geometry().bottom());
    EXPECT_GE(W(*memo)->height(), 3 * QFontMetrics(W(*memo)->font()).height());
    EXPECT_LE((win->geometry().center() - W(*form)->geometry().center()).manhattanLength(), 2);
    // A longer caption makes the window wider, without cutting it.
    const QString longer = "Nome completo do pecuarista ou da empresa";
    label->SetCaption(longer.toStdString());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_GT(win->width(), first.width());
    EXPECT_GE(W(*label)->width(), QFontMetrics(W(*label)->font()).horizontalAdvance(longer));
    EXPECT_LE(W(*label)->geometry().right(), W(*edit)->geometry().left());
    // Hiding a row gives its room back.
    const int tall = win->height();
    memo->SetVisible(false);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_LT(win->height(), tall);
    dlg->Free();
}

TEST_F(QtFrontEndTest, NewControlKindsGetTheViewsRegisteredForThem)
{
    auto make = [&] {
        auto* dlg = ui::TForm::Create<TDialog>(nullptr);
        dlg->SetName("");
        auto* grid = ui::Make<TGradeTesteDB>(dlg, "Grade1");
        grid->SetParent(dlg);
        grid->SetCaption("linhas");
        return std::pair {dlg, grid};
    };
    auto [before, plain] = make();
    EXPECT_EQ(qobject_cast<QLabel*>(W(*plain)), nullptr); // a plain marked area until a view exists
    pq::RegisterWidget("TGradeTeste",
                       [](ui::TControl& c, QWidget* parent, pq::FormView& f) -> std::unique_ptr<pq::ControlView> {
                           return std::make_unique<GradeView>(c, new QLabel(parent), f);
                       });
    auto [dlg, grid] = make();
    auto* label = qobject_cast<QLabel*>(W(*grid));
    ASSERT_NE(label, nullptr); // a derived class takes its base's view
    EXPECT_EQ(label->text(), "linhas");
    grid->SetCaption("100 linhas");
    EXPECT_EQ(label->text(), "100 linhas");
    // In the automatic layout it takes the height that is left below the other controls.
    Front().ViewOf(*dlg).LayoutAll();
    EXPECT_GT(label->y(), W(*dlg->OK)->y());
    EXPECT_GT(label->height(), 100 - label->y() - 20);
    before->Free();
    dlg->Free();
}

TEST(QtTableModel, PaintingAScreenfulReadsTheCellsOnScreenWhateverTheRowCount)
{
    Front();
    auto cellsRead = [](int rows) {
        int reads = 0;
        pq::RowTableModel::Source src;
        src.rowCount = [rows] { return rows; };
        src.columnCount = [] { return 4; };
        src.header = [](int c) { return QString("C%1").arg(c); };
        src.text = [&reads](int r, int c) {
            ++reads;
            return QString::number(r * 10 + c);
        };
        pq::RowTableModel model(src);
        QTableView view;
        view.setModel(&model);
        view.resize(420, 300);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        reads = 0;
        view.grab(); // one screenful
        view.verticalScrollBar()->setValue(rows / 2);
        view.grab(); // and one in the middle
        return reads;
    };
    const int small = cellsRead(100000);
    RecordProperty("cells_read", small);
    EXPECT_GT(small, 0);
    EXPECT_LT(small, 1000);
    EXPECT_EQ(cellsRead(1000000), small);
}

TEST(QtTableModel, EditsGoThroughTheSourceAndARefusalKeepsTheValue)
{
    std::vector<QString> values {"10", "20"};
    std::vector<bool> checks {true, false};
    pq::RowTableModel::Source src;
    src.rowCount = [] { return 2; };
    src.columnCount = [] { return 2; };
    src.text = [&](int r, int) { return values[static_cast<size_t>(r)]; };
    src.check = [&](int r, int c) -> std::optional<bool> {
        if (c == 1)
            return checks[static_cast<size_t>(r)];
        return std::nullopt;
    };
    src.editable = [](int, int) { return true; };
    src.edit = [&](int r, int c, const QString& t) {
        if (c == 1) {
            checks[static_cast<size_t>(r)] = t == "1";
            return true;
        }
        if (t.toInt() <= 0)
            return false; // the column's validation refuses
        values[static_cast<size_t>(r)] = t;
        return true;
    };
    pq::RowTableModel model(src);
    EXPECT_FALSE(model.setData(model.index(0, 0), "-5", Qt::EditRole));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "10");
    EXPECT_TRUE(model.setData(model.index(0, 0), "15", Qt::EditRole));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "15");
    EXPECT_TRUE(model.flags(model.index(1, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
}
