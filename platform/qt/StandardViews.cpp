// The views of the model's standard control kinds.
#include "platform/qt/Convert.h"
#include "platform/qt/DropDown.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Internal.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StandardPictures.h"
#include "platform/ui/Text.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace platform::qt {

// Stores the least width that minimumSizeHint() applies. A negative value leaves QLabel's own
// minimum in force. An unchanged value returns early, so a repeated call does not make the
// surrounding layout work again.
void FittingLabel::SetLeast(int pixels)
{
    if (least_ == pixels)
        return;
    least_ = pixels;
    updateGeometry();
}

// Measures the text and keeps the width it needs in text_, capped at half the available screen
// width. On a 1920-pixel screen a text needing 1200 pixels counts as 960. With no screen the cap
// is 0, so the text asks for nothing. QLabel's version is called by name, because this class's
// override would feed the stored text_ back into the measurement.
void FittingLabel::FitText()
{
    const int room = screen() ? screen()->availableGeometry().width() / 2 : 0;
    const int need = std::min(QLabel::minimumSizeHint().width(), room);
    if (need == text_)
        return;
    text_ = need;
    // text_ plays no part in the hint while least_ is negative, so the layout need not be told. A
    // later SetLeast() that changes least_ calls updateGeometry() itself and picks up the stored
    // text_.
    if (least_ >= 0)
        updateGeometry();
}

// The width is the larger of the set least and the measured text: least_ 100 with text_ 140 gives
// 140. With least_ 0 or more this replaces QLabel's width even when that is larger. The height
// stays QLabel's.
QSize FittingLabel::minimumSizeHint() const
{
    QSize least = QLabel::minimumSizeHint();
    if (least_ >= 0)
        least.setWidth(std::max(least_, text_));
    return least;
}

// setWidget() makes the sheet a child of the scroll area, which then deletes it along with itself.
// Whoever wants to keep the sheet must call takeWidget() first, as PageControlView::ChildRemoved()
// does.
PageScroll::PageScroll(QWidget* sheet)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(sheet);
    // Neither the scroll area nor its viewport paints a background of its own, so what lies behind
    // the page shows through.
    setBackgroundRole(QPalette::NoRole);
    viewport()->setAutoFillBackground(false);
    // A click on a page's blank leaves the focus alone: the scroll area round it is no stop.
    setFocusPolicy(Qt::NoFocus);
}

// Tells whether the sheet would need the vertical bar in a view of the given height. The sheet's
// least height is the larger of its hint and its explicit minimum. With a least height of 300, a
// view of 250 scrolls and one of exactly 300 does not. No sheet, or a bar switched off by policy,
// gives false.
bool PageScroll::ScrollsDownAt(int height) const
{
    // A resizable content is given the viewport's size, never below its own least size.
    return widget() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        widget()->minimumSizeHint().expandedTo(widget()->minimumSize()).height() > height;
}

// While set, sizeHint() asks for the vertical bar's width on top of the sheet's, so the bar can
// appear without taking that room from the sheet's preferred width.
void PageScroll::ReserveBar(bool reserve)
{
    if (reserveBar_ == reserve)
        return;
    reserveBar_ = reserve;
    updateGeometry();
}

// Passes on the sheet's own wish, so the layouts around the page see the size of its content.
// QScrollArea's hint serves when there is no sheet.
QSize PageScroll::sizeHint() const
{
    QSize hint = widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
    if (reserveBar_)
        hint.rwidth() += verticalScrollBar()->sizeHint().width();
    return hint;
}

// The page may shrink below its content, since it can scroll, but asks for at most 120 by 80.
// Content of 400 by 300 gives 120 by 80, while content of 90 by 40 keeps its own size. With no
// sheet the invalid QSize() passes through as -1 by -1, which Qt reads as no minimum.
QSize PageScroll::minimumSizeHint() const
{
    const QSize content = widget() ? widget()->minimumSizeHint() : QSize();
    return {std::min(content.width(), 120), std::min(content.height(), 80)};
}

// The page's content asks for another size (fields shown or hidden): the scroll area passes it
// on, so the layouts around it up to the window ask again rather than keep the old size.
bool PageScroll::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(e);
}

namespace {

namespace ui = platform::ui;

// Each answer carries a horizontal and a vertical part. LabelView masks out the horizontal part
// because it picks the vertical one itself. Values other than right and centre fall to the left.
Qt::Alignment AlignmentOf(ui::Alignment a)
{
    switch (a) {
    case ui::Alignment::RightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ui::Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A picture of the toolkit's own set (platform/ui/StandardPictures.h), from the style's icons.
QPixmap StandardPixmap(const std::string& name)
{
    static const std::pair<const char*, QStyle::StandardPixmap> kSet[] = {
        {"apply", QStyle::SP_DialogApplyButton}, {"cancel", QStyle::SP_DialogCancelButton},
        {"ok", QStyle::SP_DialogOkButton},       {"calculate", QStyle::SP_FileDialogDetailedView},
        {"back", QStyle::SP_ArrowBack},
    };
    for (const auto& [n, sp] : kSet)
        if (name == n)
            return QApplication::style()->standardIcon(sp).pixmap(16, 16);
    // A transparent picture is not a null one: the buttons give it an icon and so keep the room
    // for it, while an unknown name returns a null pixmap and leaves them without an icon.
    if (name == "blank") {
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        return blank;
    }
    return {};
}

// Picks the source in order: embedded bytes first, then a name of the standard set, then a file on
// disk. The standard set is tried just when there are no bytes and the name begins with the
// prefix. An empty picture or one that fails to load comes back null, which the button views test
// with isNull().
QPixmap LoadPixmap(const ui::Picture& p)
{
    const std::string prefix = ui::kPrefixoFiguraPadrao;
    // rfind() with position 0 can match at the very start alone, so this is a "starts with" test
    // that does not search the rest of the name.
    if (p.data.empty() && p.fileName.rfind(prefix, 0) == 0)
        return StandardPixmap(p.fileName.substr(prefix.size()));
    QPixmap pm;
    if (!p.data.empty())
        pm.loadFromData(p.data.data(), static_cast<uint>(p.data.size()));
    else if (!p.fileName.empty())
        pm.load(ToQt(p.fileName));
    return pm;
}

// Gives a view its control and widget in their real types. The casts are unchecked, so the class
// name a view is registered under and the widget its factory creates must fit Model and W.
template <class Model, class W> struct Typed : ControlView {
    Typed(ui::TControl& c, W* w, FormView& f)
        : ControlView(c, w, f)
    {
    }
    Model& M() const { return static_cast<Model&>(Control()); }
    W* Q() const { return static_cast<W*>(Widget()); }
};

// ---- Labels, bevels, images ---------------------------------------------------------------------

struct LabelView : Typed<ui::TLabel, QLabel> {
    using Typed::Typed;
    void SyncContent() override
    {
        QLabel* l = Q();
        // The label serves as a keyboard shortcut for the control it names, but just when that
        // control has a widget on this form. With a buddy the caption keeps its accelerator mark
        // for Qt to act on. Without one Qt would draw the mark as ordinary text, so it is taken
        // out.
        ui::TWinControl* target = M().FocusControl();
        QWidget* buddy = target ? Form().WidgetOf(*target) : nullptr;
        l->setBuddy(buddy);
        l->setText(buddy ? ToQt(M().Caption()) : WithoutAccelerator(M().Caption()));
        // The horizontal part comes from the model and the vertical one from the wrapping: a
        // right-justified label that wraps gets AlignRight and AlignTop, and one that does not
        // wrap gets AlignRight and AlignVCenter.
        l->setAlignment((AlignmentOf(M().GetAlignment()) & Qt::AlignHorizontal_Mask) |
                        (M().WordWrap() ? Qt::AlignTop : Qt::AlignVCenter));
        l->setWordWrap(M().WordWrap());
        l->setAutoFillBackground(PaintsBackground());
    }
    bool PaintsBackground() const override { return !M().Transparent() && ControlView::PaintsBackground(); }
};

struct BevelView : Typed<ui::TBevel, QFrame> {
    using Typed::Typed;
    void SyncContent() override
    {
        QFrame* f = Q();
        const QFrame::Shadow shadow = M().GetStyle() == ui::TBevel::Style::Raised ? QFrame::Raised : QFrame::Sunken;
        // A QFrame line has a direction but no side, so top and bottom share one style, as do left
        // and right. A spacer draws nothing yet still keeps its place in the layout. Shapes not
        // named here become a box.
        switch (M().GetShape()) {
        case ui::TBevel::Shape::TopLine:
        case ui::TBevel::Shape::BottomLine:
            f->setFrameStyle(QFrame::HLine | shadow);
            break;
        case ui::TBevel::Shape::LeftLine:
        case ui::TBevel::Shape::RightLine:
            f->setFrameStyle(QFrame::VLine | shadow);
            break;
        case ui::TBevel::Shape::Spacer:
            f->setFrameStyle(QFrame::NoFrame);
            break;
        default:
            f->setFrameStyle(QFrame::Box | shadow);
            break;
        }
    }
    bool PaintsBackground() const override { return false; }
};

struct ImageView : Typed<ui::TImage, QLabel> {
    using Typed::Typed;
    // A picture that is empty or cannot be read gives a null pixmap, which clears the label. In
    // the alignment, the bar binds tighter than the conditional, so left and top together form the
    // second choice.
    void SyncContent() override
    {
        Q()->setPixmap(PixmapOf(M().GetPicture()));
        Q()->setScaledContents(M().Stretch());
        Q()->setAlignment(M().Center() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    }
    bool PaintsBackground() const override { return false; }
};

// ---- Buttons ------------------------------------------------------------------------------------

struct SpeedButtonView : Typed<ui::TSpeedButton, QToolButton> {
    bool ClicksItself() const override { return true; }
    SpeedButtonView(ui::TControl& c, QToolButton* w, FormView& f)
        : Typed(c, w, f)
    {
        w->setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus
        QObject::connect(w, &QToolButton::clicked, Context(), [this] {
            // Qt has already toggled a checkable button by the time clicked arrives, so the
            // model's Down state is written back afterwards. The && lets SyncContent() run just
            // when User() returned true, and the comma gives that call a value for the && to take.
            if (!Syncing())
                User([this] { M().UserClick(); }) && (SyncContent(), true);
        });
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        QToolButton* b = Q();
        b->setText(ToQt(M().Caption()));
        const QPixmap pm = PixmapOf(M().Glyph());
        b->setIcon(pm.isNull() ? QIcon() : QIcon(pm));
        // Three cases: no glyph shows the caption alone, a glyph with an empty caption shows the
        // icon alone, and both together stand side by side.
        b->setToolButtonStyle(pm.isNull()                 ? Qt::ToolButtonTextOnly
                                  : M().Caption().empty() ? Qt::ToolButtonIconOnly
                                                          : Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(M().Flat());
        // Qt ignores setChecked(true) on a button that is not checkable, so this must come first.
        // It also holds for a button outside any group (GroupIndex 0) that the model has down,
        // which could not be shown pressed otherwise.
        b->setCheckable(M().GroupIndex() != 0 || M().Down());
        b->setChecked(M().Down());
    }
    bool PaintsBackground() const override { return false; }
};

struct ToolButtonView : Typed<ui::TToolButton, QToolButton> {
    bool ClicksItself() const override { return true; }
    ToolButtonView(ui::TControl& c, QToolButton* w, FormView& f)
        : Typed(c, w, f)
    {
        w->setFocusPolicy(Qt::NoFocus);
        // As with the speed button, Qt's own toggling of a Check style button is overwritten with
        // the model's Down state after the click, provided User() returned true.
        QObject::connect(w, &QToolButton::clicked, Context(), [this] {
            if (!Syncing())
                User([this] { M().UserClick(); }) && (SyncContent(), true);
        });
    }
    // Separators and dividers are treated alike: no text, no icon, disabled, and 8 pixels wide.
    bool Separator() const
    {
        return M().GetStyle() == ui::TToolButton::Style::Separator || M().GetStyle() == ui::TToolButton::Style::Divider;
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        QToolButton* b = Q();
        const QPixmap pm = PixmapOf(M().Glyph());
        b->setText(Separator() ? QString() : ToQt(M().Caption()));
        b->setIcon(pm.isNull() || Separator() ? QIcon() : QIcon(pm));
        b->setToolButtonStyle(pm.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        // A separator stays disabled whatever the model's Enabled flag says, so it cannot be
        // clicked.
        b->setEnabled(!Separator() && M().Enabled());
        b->setCheckable(M().GetStyle() == ui::TToolButton::Style::Check);
        b->setChecked(M().Down());
    }
    int PreferredWidth() const override { return Separator() ? 8 : ControlView::PreferredWidth(); }
    bool PaintsBackground() const override { return false; }
};

struct ButtonView : Typed<ui::TButton, QPushButton> {
    bool ClicksItself() const override { return true; }
    ButtonView(ui::TControl& c, QPushButton* w, FormView& f)
        : Typed(c, w, f)
    {
        // In a dialog Qt makes push buttons auto-default, so Enter would press the focused one by
        // Qt's own rule. Switching this off leaves that key to the form.
        w->setAutoDefault(false);
        // A push button keeps no state of its own after a click, so a refused click needs no
        // undoing and nothing is written back, unlike in the check box and radio button.
        QObject::connect(w, &QPushButton::clicked, Context(), [this] {
            if (Syncing() || Form().Refused(Widget()))
                return;
            User([this] { M().UserClick(); });
        });
    }
    void SyncContent() override
    {
        Q()->setText(ToQt(M().Caption()));
        // The model's class may be TButton or a TBitBtn derived from it. Just the latter has a
        // glyph, and for a plain button the icon is left untouched.
        if (auto* bit = dynamic_cast<ui::TBitBtn*>(&M())) {
            const QPixmap pm = PixmapOf(bit->Glyph());
            Q()->setIcon(pm.isNull() ? QIcon() : QIcon(pm));
        }
    }
    // Space presses the focused button, as on Windows.
    bool NativeKey(int key, bool ctrl, bool alt) const override { return key == Qt::Key_Space && !ctrl && !alt; }
    bool PaintsBackground() const override { return false; }
};

struct CheckBoxView : Typed<ui::TCheckBox, QCheckBox> {
    bool ClicksItself() const override { return true; }
    CheckBoxView(ui::TControl& c, QCheckBox* w, FormView& f)
        : Typed(c, w, f)
    {
        QObject::connect(w, &QCheckBox::clicked, Context(), [this] {
            if (Syncing())
                return;
            // Qt has changed the tick before clicked is sent. A refused click must therefore be
            // undone by copying the model's unchanged state back into the box.
            if (Form().Refused(Widget())) {
                SyncContent();
                return;
            }
            if (User([this] { M().UserClick(); }))
                SyncContent();
        });
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        QCheckBox* b = Q();
        b->setText(ToQt(M().Caption()));
        // The third state is also allowed while the model is grayed, even if AllowGrayed is false,
        // so that it can be shown. The next sync in another state switches it off again, and the
        // user's clicks cannot bring it back.
        b->setTristate(M().AllowGrayed() || M().State() == ui::CheckState::Grayed);
        b->setCheckState(M().State() == ui::CheckState::Checked      ? Qt::Checked
                             : M().State() == ui::CheckState::Grayed ? Qt::PartiallyChecked
                                                                     : Qt::Unchecked);
        // Caption on the left of the box when left-justified.
        b->setLayoutDirection(M().GetAlignment() == ui::Alignment::LeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    }
};

struct RadioButtonView : Typed<ui::TRadioButton, QRadioButton> {
    bool ClicksItself() const override { return true; }
    RadioButtonView(ui::TControl& c, QRadioButton* w, FormView& f)
        : Typed(c, w, f)
    {
        // Exclusivity in Qt would also get in the way of SyncContent(): Qt refuses
        // setChecked(false) on the checked button of an exclusive set, so the view could not clear
        // a button that the model has cleared.
        w->setAutoExclusive(false); // the model keeps one checked per parent
        QObject::connect(w, &QRadioButton::clicked, Context(), [this] {
            if (Syncing())
                return;
            if (Form().Refused(Widget())) {
                SyncContent();
                return;
            }
            // With exclusivity off, clicking a radio button that is already on switches it off in
            // Qt. The sync puts back what the model says.
            if (User([this] { M().UserClick(); }))
                SyncContent();
        });
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        Q()->setText(ToQt(M().Caption()));
        Q()->setChecked(M().Checked());
    }
    bool NativeKey(int key, bool ctrl, bool alt) const override { return key == Qt::Key_Space && !ctrl && !alt; }
};

// ---- Containers ---------------------------------------------------------------------------------

// A panel draws its caption in the middle, under its children.
class PanelFrame : public QFrame {
public:
    using QFrame::QFrame;
    QString caption;
    Qt::Alignment alignment = Qt::AlignCenter;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        if (caption.isEmpty())
            return;
        // The frame is painted by the base class first and the caption after it. The text gets 4
        // pixels of air at the left and right, so it does not touch the bevel.
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(contentsRect().adjusted(4, 0, -4, 0), static_cast<int>(alignment), caption);
    }
};

struct PanelView : Typed<ui::TPanel, PanelFrame> {
    using Typed::Typed;
    void SyncContent() override
    {
        PanelFrame* f = Q();
        auto shadowOf = [](ui::TPanel::Bevel b) {
            return b == ui::TPanel::Bevel::Lowered ? QFrame::Sunken : QFrame::Raised;
        };
        // The model has two bevels but a QFrame has one, so the outer bevel wins and the inner one
        // stands in when the outer is None. Outer None with inner Lowered gives a sunken panel;
        // outer Raised with inner Lowered gives a raised one.
        if (M().BevelOuter() == ui::TPanel::Bevel::None && M().BevelInner() == ui::TPanel::Bevel::None)
            f->setFrameStyle(QFrame::NoFrame);
        else
            f->setFrameStyle(
                QFrame::Panel |
                shadowOf(M().BevelOuter() != ui::TPanel::Bevel::None ? M().BevelOuter() : M().BevelInner()));
        f->caption = WithoutAccelerator(M().Caption());
        f->alignment = AlignmentOf(M().GetAlignment());
        f->setAutoFillBackground(PaintsBackground());
        // The caption and its alignment are plain fields of PanelFrame, so Qt does not notice that
        // they changed and must be asked to repaint.
        f->update();
    }
    int PreferredHeight() const override { return Form().NaturalHeight(M(), 41); }
};

struct GroupBoxView : Typed<ui::TGroupBox, QGroupBox> {
    using Typed::Typed;
    void SyncContent() override
    {
        Q()->setTitle(ToQt(M().Caption()));
        Q()->setAutoFillBackground(PaintsBackground());
    }
    int PreferredHeight() const override { return Form().NaturalHeight(M(), 60); }
};

struct ToolBarView : Typed<ui::TToolBar, QFrame> {
    using Typed::Typed;
    void SyncContent() override
    {
        Q()->setFrameStyle(QFrame::NoFrame);
        Q()->setAutoFillBackground(PaintsBackground());
        // The buttons are placed by the form's layout, so a change of the bar's content lays its
        // children out again.
        Form().Layout(M());
    }
    int PreferredHeight() const override { return M().ButtonHeight() + 4; }
};

// A page control shows its sheets as tabs; the sheets' own Visible flags stay in the model.
struct PageControlView : Typed<ui::TPageControl, QTabWidget> {
    bool ClicksItself() const override { return true; }
    PageControlView(ui::TControl& c, QTabWidget* w, FormView& f)
        : Typed(c, w, f)
    {
        // Tabs that do not fit scroll with buttons at the end of the strip, whole, never elided:
        // every tab stays within reach whichever is chosen.
        w->setUsesScrollButtons(true);
        w->setElideMode(Qt::ElideNone);
        w->tabBar()->setExpanding(false);
        // A click on a tab gives the page control the focus, its strip the mark.
        w->setFocusPolicy(Qt::StrongFocus);
        w->tabBar()->setFocusPolicy(Qt::StrongFocus);
        // Qt sends currentChanged for a click and also when inserting or removing a tab moves the
        // current one. The Syncing() test drops those that come from this view's own work. For a
        // user's choice the model is told, and SyncActive() then puts the strip on the model's
        // active page, so a page the model did not accept does not stay in front.
        QObject::connect(w, &QTabWidget::currentChanged, Context(), [this](int index) {
            if (Syncing())
                return;
            ui::TTabSheet* sheet = SheetAt(index);
            bool ok = sheet && User([&] { M().UserSelectPage(sheet); });
            if (ok || sheet)
                SyncActive();
        });
    }
    // The tab widget's page that holds a sheet's widget.
    QWidget* PageOf(QWidget* sheet) const
    {
        for (QWidget* p = sheet; p && p != Q(); p = p->parentWidget())
            if (dynamic_cast<PageScroll*>(p))
                return p;
        return sheet;
    }
    // Finds the sheet by its page widget, since a place in the strip is not an index in the model.
    // With sheets A, B and C and B hidden, strip place 1 is C, which is model page 2. An index of
    // -1, as for an empty strip, yields null.
    ui::TTabSheet* SheetAt(int index) const
    {
        QWidget* page = Q()->widget(index);
        for (int i = 0; i < M().PageCount(); ++i)
            if (QWidget* w = Form().WidgetOf(*M().Pages(i)); w && PageOf(w) == page)
                return M().Pages(i);
        return nullptr;
    }
    void ChildAdded(ControlView& child) override
    {
        auto* sheet = dynamic_cast<ui::TTabSheet*>(&child.Control());
        if (!sheet)
            return;
        SyncScope s(*this);
        // The place is a first guess, held to the strip's length because earlier sheets may be
        // hidden or have no widget yet. SyncTabs() then puts the tab where it belongs or takes it
        // out if it is hidden. The sync scope covers both steps, because inserting the first tab
        // makes Qt change the current page.
        Q()->insertTab(std::min(sheet->PageIndex(), Q()->count()), new PageScroll(child.Widget()),
                       ToQt(sheet->Caption()));
        SyncTabs();
    }
    // Undoes ChildAdded(). removeTab() takes the page out of the strip without deleting it, so the
    // PageScroll is deleted here by hand. A hidden sheet has no tab to remove but still has its
    // PageScroll, which PageOf() finds through the parents.
    void ChildRemoved(ControlView& child) override
    {
        SyncScope s(*this);
        QWidget* page = PageOf(child.Widget());
        const int i = Q()->indexOf(page);
        if (i >= 0)
            Q()->removeTab(i);
        if (auto* scroll = dynamic_cast<PageScroll*>(page)) {
            // The sheet's widget must leave the scroll area before that is deleted, or it would be
            // destroyed with it. takeWidget() leaves it without a parent, so it goes back to the
            // tab widget, which then owns it.
            QWidget* sheet = scroll->takeWidget();
            if (sheet)
                sheet->setParent(Q());
            delete scroll;
        }
    }
    // A sheet whose tab is hidden leaves the strip and comes back in its place when shown: a
    // hidden tab kept in the strip misplaces it (Qt scrolls the strip to the hidden last tab's empty
    // place and the tabs before the chosen one run off to the right).
    void SyncTabs()
    {
        SyncScope s(*this);
        int at = 0; // the strip's place of the next shown sheet
        for (int i = 0; i < M().PageCount(); ++i) {
            ui::TTabSheet* sheet = M().Pages(i);
            QWidget* w = Form().WidgetOf(*sheet);
            if (!w)
                continue;
            QWidget* page = PageOf(w);
            int index = Q()->indexOf(page);
            if (!sheet->TabVisible()) {
                if (index >= 0)
                    Q()->removeTab(index);
                continue;
            }
            if (index != at) {
                // A shown tab that is out of place stands to the right of at, since the places
                // before it are already settled. Removing it therefore does not shift the place it
                // is inserted at.
                if (index >= 0)
                    Q()->removeTab(index);
                index = Q()->insertTab(at, page, ToQt(sheet->Caption()));
            }
            Q()->setTabText(index, ToQt(sheet->Caption()));
            Q()->setTabEnabled(index, sheet->Enabled());
            ++at;
        }
        // Removing and inserting tabs lets Qt pick another current page, so the model's choice is
        // set again at the end.
        SyncActive();
    }
    // Sets the strip to the model's active page without reporting back. If there is no active
    // page, or it has no widget, the strip stays as it is.
    void SyncActive()
    {
        SyncScope s(*this);
        if (ui::TTabSheet* p = M().ActivePage())
            if (QWidget* w = Form().WidgetOf(*p))
                Q()->setCurrentWidget(PageOf(w));
    }
    void SyncContent() override { SyncTabs(); }
    // Ctrl with Tab, Shift+Tab, Page Up or Page Down is left to Qt, which uses these keys to
    // change pages. The same keys without Ctrl are not claimed.
    bool NativeKey(int key, bool ctrl, bool) const override
    {
        return (ctrl &&
                (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp || key == Qt::Key_PageDown));
    }
    bool FillsHeight() const override { return true; }
    int PreferredHeight() const override { return 200; }
    int PreferredWidth() const override { return -1; }
    bool PaintsBackground() const override { return false; }
};

struct TabSheetView : Typed<ui::TTabSheet, QWidget> {
    using Typed::Typed;
    void Sync(ui::Prop what) override
    {
        // Which page shows is the page control's business; the sheet's own flag stays in the model.
        if (what == ui::Prop::Visible)
            return;
        // Caption, tab visibility and enabled state show on the tab and not on the sheet's widget,
        // so the page control's view brings its strip up to date. If the sheet has no page
        // control, or that has no view yet, nothing is done here, and ChildAdded() sets the tab up
        // later.
        if (what == ui::Prop::Caption || what == ui::Prop::Text || what == ui::Prop::TabVisible ||
            what == ui::Prop::Enabled || what == ui::Prop::Shown || what == ui::Prop::ActivePage) {
            if (auto* pc = M().PageControl())
                if (auto* v = dynamic_cast<PageControlView*>(Form().ViewOf(*pc)))
                    v->SyncTabs();
            return;
        }
        ControlView::Sync(what);
    }
    // Just colour and font belong to the sheet's own widget. The rest reaches the strip through
    // SyncTabs().
    void SyncAll() override
    {
        Sync(ui::Prop::Color);
        Sync(ui::Prop::Font);
    }
};

// ---- Edits --------------------------------------------------------------------------------------

// Keys Qt handles itself in an edit once the model has seen the key down: caret moves, selection,
// the clipboard. Characters, Backspace and Delete are edited by the model.
bool EditNativeKey(int key, bool ctrl, bool multiline)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return multiline;
    case Qt::Key_Insert:
        return true;
    default:
        break;
    }
    // Ctrl+C, Ctrl+X and Ctrl+V reach the model as their characters.
    return ctrl && key != Qt::Key_Delete && key != Qt::Key_Backspace && key != Qt::Key_Return && key != Qt::Key_Enter &&
        key != Qt::Key_C && key != Qt::Key_X && key != Qt::Key_V;
}

struct EditView : Typed<ui::TCustomEdit, QLineEdit> {
    EditView(ui::TControl& c, QLineEdit* w, FormView& f)
        : Typed(c, w, f)
    {
        // textEdited is sent for the user's changes and not for setText(). The caret is read
        // before the model is told, because syncs set off by the change may move it. It is pushed
        // afterwards, when Shown() can supply the new text to measure against.
        QObject::connect(w, &QLineEdit::textEdited, Context(), [this](const QString& text) {
            if (Syncing())
                return;
            // A paste or an undo: the whole text goes to the model, then the caret.
            const int caret = Q()->cursorPosition();
            if (!User([&] { M().UserSetText(FromQt(text)); }))
                return;
            PushSelection(caret, 0);
            SyncContent();
        });
        // Caret moves and selections made with the mouse or the arrow keys reach the model at
        // once, so its next edit happens where the user sees the caret.
        QObject::connect(w, &QLineEdit::cursorPositionChanged, Context(), [this] {
            if (!Syncing())
                BeforeKey();
        });
        QObject::connect(w, &QLineEdit::selectionChanged, Context(), [this] {
            if (!Syncing())
                BeforeKey();
        });
        if (auto* spin = dynamic_cast<ui::TSpinEdit*>(&M())) {
            // The up and down steps of a spin edit, inside the box.
            for (bool up : {false, true}) {
                QAction* a = w->addAction(w->style()->standardIcon(up ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown),
                                          QLineEdit::TrailingPosition);
                QObject::connect(a, &QAction::triggered, Context(), [this, spin, up] {
                    if (User([&] { spin->UserStep(up); }))
                        SyncContent();
                });
            }
        }
        // A time edit has no day to choose, so it gets no calendar button.
        if (auto* date = dynamic_cast<ui::TCustomDateEdit*>(&M());
            date && date->GetKind() != ui::TCustomDateEdit::Kind::Time) {
            // A calendar to choose the day from.
            QAction* a = w->addAction(w->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
            QObject::connect(a, &QAction::triggered, Context(), [this, date] { ShowCalendar(*date); });
        }
    }
    void ShowCalendar(ui::TCustomDateEdit& date)
    {
        // The arrow is an action of the line edit, which does not know the model's rules, so
        // read-only and disabled edits are turned away here. EnabledInParents() takes the
        // enclosing controls into account as well.
        if (date.ReadOnly() || !date.EnabledInParents())
            return;
        // Each opening makes a new calendar, which deletes itself when it closes, by a choice or
        // by a click elsewhere. Its parent is the edit, so it cannot outlive it.
        auto* calendar = new QCalendarWidget(Widget());
        calendar->setWindowFlags(Qt::Popup);
        calendar->setAttribute(Qt::WA_DeleteOnClose);
        calendar->setGridVisible(true);
        std::optional<platform::sys::DateTime> current;
        // Value() may throw, for example when the text is no date. current then stays empty, and
        // the calendar opens on its default day instead of failing.
        try {
            current = date.Value();
        } catch (const std::exception&) {
        }
        if (current) {
            const auto c = platform::sys::decodeDateTime(*current);
            calendar->setSelectedDate(QDate(c.year, c.month, c.day));
        }
        ui::TCustomDateEdit* model = &date;
        // The value from the time of opening is captured by copy, so the time of day is that of
        // the moment the calendar opened. An edit showing the 3rd at 14:30, with the 9th clicked,
        // becomes the 9th at 14:30. With no earlier value the day alone is set.
        QObject::connect(calendar, &QCalendarWidget::clicked, Context(), [this, calendar, model, current](QDate d) {
            // The popup goes before the model is told, so whatever the change sets off does not
            // run under an open popup. With WA_DeleteOnClose the deletion is deferred, so closing
            // it from its own signal is possible.
            calendar->close();
            platform::sys::DateTime value = platform::sys::encodeDate(d.year(), d.month(), d.day());
            if (current)
                value += *current - platform::sys::dateOf(*current); // keeps the time of day
            if (User([&] { model->UserSetValue(value); }))
                SyncContent();
        });
        calendar->move(Widget()->mapToGlobal(QPoint(0, Widget()->height())));
        calendar->show();
    }
    // The text while the edit has the focus; what it shows otherwise (a numeric edit's value
    // formatted). A masked edit always shows its literals and blanks.
    std::string Shown() const
    {
        if (auto* m = dynamic_cast<const ui::TMaskEdit*>(&M()))
            return m->EditText();
        // The form's active control in the model decides this, not Qt's focus. Caret positions
        // must be measured against this same string, which is why PushSelection() and
        // SyncContent() both call Shown().
        return Form().Form().ActiveControl() == &M() ? M().Text() : M().DisplayText();
    }
    // Qt counts positions in UTF-16 units, while the decoded text is a char32_t string, so both
    // ends are converted. The length is the difference of the converted ends, because a Qt length
    // cannot be carried over by itself. The model is told just when something differs, as one user
    // action can send both caret and selection signals.
    void PushSelection(int qtStart, int qtLength)
    {
        const std::u32string t = ui::text::Decode(Shown());
        const int start = QtToModelPos(t, qtStart);
        const int end = QtToModelPos(t, qtStart + qtLength);
        if (start != M().SelStart() || end - start != M().SelLength())
            M().UserSetSelection(start, end - start);
    }
    void BeforeKey() override
    {
        QLineEdit* e = Q();
        if (e->hasSelectedText())
            PushSelection(e->selectionStart(), e->selectionLength());
        else
            PushSelection(e->cursorPosition(), 0);
    }
    // The text replaces the selection; the model takes the whole result (a numeric edit
    // normalises or refuses it), then the caret goes after the inserted text.
    bool TakeText(const std::string& typed) override
    {
        if (M().ReadOnly() || dynamic_cast<const ui::TMaskEdit*>(&M()))
            return false; // masks take keys
        const std::u32string old = ui::text::Decode(M().Text()), in = ui::text::Decode(typed);
        // Start and length are held within the old text, so substr() cannot throw and the
        // subtraction cannot wrap round. With "abcde", a start of 2 and a length of 10 is cut to
        // 3, and a negative start counts as 0.
        const size_t start = std::min(old.size(), static_cast<size_t>(std::max(0, M().SelStart())));
        const size_t length = std::min(old.size() - start, static_cast<size_t>(std::max(0, M().SelLength())));
        const std::u32string text = old.substr(0, start) + in + old.substr(start + length);
        if (!User([&] { M().UserSetText(ui::text::Encode(text)); }))
            return true;
        // With "1234" and the caret at 2, typing "5" gives "12534" and a caret at 3. If the model
        // turned the text into something else, that position no longer fits, so the caret is left
        // where the model put it.
        if (M().Text() == ui::text::Encode(text))
            M().UserSetSelection(static_cast<int>(start + in.size()), 0);
        SyncContent();
        return true;
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        QLineEdit* e = Q();
        const QString text = ToQt(Shown());
        // Setting the same text again would clear the undo history and move the caret, so it is
        // written just on a difference.
        if (e->text() != text)
            e->setText(text);
        e->setReadOnly(M().ReadOnly());
        e->setEchoMode(M().PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
        e->setAlignment(AlignmentOf(M().GetAlignment()));
        e->setFrame(M().BorderSingle());
        const std::u32string t = ui::text::Decode(Shown());
        // The selection comes after the text, since Qt limits positions to the text it holds. An
        // empty selection goes through setCursorPosition(), which also drops any selection the
        // widget still had.
        const int start = ModelToQtPos(t, M().SelStart());
        const int end = ModelToQtPos(t, M().SelStart() + M().SelLength());
        if (end > start)
            e->setSelection(start, end - start);
        else
            e->setCursorPosition(start);
        e->setAutoFillBackground(false);
    }
    bool PaintsBackground() const override { return true; }
    bool NativeKey(int key, bool ctrl, bool) const override { return EditNativeKey(key, ctrl, false); }
    int PreferredWidth() const override { return -1; }
};

struct MemoView : Typed<ui::TMemo, QPlainTextEdit> {
    MemoView(ui::TControl& c, QPlainTextEdit* w, FormView& f)
        : Typed(c, w, f)
    {
        // QPlainTextEdit sends textChanged for the program's changes too, so the Syncing() test is
        // what keeps SyncContent() from sending the text back to the model.
        QObject::connect(w, &QPlainTextEdit::textChanged, Context(), [this] {
            if (Syncing())
                return;
            const int caret = Q()->textCursor().position();
            if (!User([&] { M().UserSetText(ModelText(Q()->toPlainText(), true)); }))
                return;
            PushSelection(caret, caret);
            SyncContent();
        });
        QObject::connect(w, &QPlainTextEdit::cursorPositionChanged, Context(), [this] {
            if (!Syncing())
                BeforeKey();
        });
    }
    // Anchor and position may come in either order: a selection dragged backwards from 8 to 3 is
    // sorted to 3 and 8 before conversion. The model takes a start and a length, so the direction
    // is not kept.
    void PushSelection(int anchor, int position)
    {
        const std::u32string t = ui::text::Decode(M().Text());
        const int a = QtToModelPos(t, std::min(anchor, position));
        const int b = QtToModelPos(t, std::max(anchor, position));
        if (a != M().SelStart() || b - a != M().SelLength())
            M().UserSetSelection(a, b - a);
    }
    void BeforeKey() override
    {
        const QTextCursor c = Q()->textCursor();
        PushSelection(c.anchor(), c.position());
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        QPlainTextEdit* e = Q();
        const QString text = DisplayText(M().Text());
        // setPlainText() would reset the undo history, the caret and the scroll position, so an
        // equal text is left alone.
        if (e->toPlainText() != text)
            e->setPlainText(text);
        e->setReadOnly(M().ReadOnly());
        e->setLineWrapMode(M().WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        using SB = ui::TMemo::ScrollBars;
        const SB sb = M().GetScrollBars();
        // A bar the model asks for is on permanently. The other one still appears when the text
        // needs it and is not forbidden.
        e->setVerticalScrollBarPolicy(sb == SB::Vertical || sb == SB::Both ? Qt::ScrollBarAlwaysOn
                                                                           : Qt::ScrollBarAsNeeded);
        e->setHorizontalScrollBarPolicy(sb == SB::Horizontal || sb == SB::Both ? Qt::ScrollBarAlwaysOn
                                                                               : Qt::ScrollBarAsNeeded);
        const std::u32string t = ui::text::Decode(M().Text());
        QTextCursor c = e->textCursor();
        // The first call drops the anchor at the start and the second extends from it, which
        // leaves the caret at the selection's end. The cursor is a copy, so nothing changes on
        // screen until setTextCursor().
        c.setPosition(ModelToQtPos(t, M().SelStart()));
        c.setPosition(ModelToQtPos(t, M().SelStart() + M().SelLength()), QTextCursor::KeepAnchor);
        e->setTextCursor(c);
    }
    bool PaintsBackground() const override { return true; }
    bool NativeKey(int key, bool ctrl, bool) const override { return EditNativeKey(key, ctrl, true); }
    bool FillsHeight() const override { return true; }
    int PreferredWidth() const override { return -1; }
    int PreferredHeight() const override { return 80; }
};

// ---- Lists --------------------------------------------------------------------------------------

QStringList ItemsOf(const ui::TItemsControl& c)
{
    QStringList list;
    for (const std::string& s : c.Items())
        list << ToQt(s);
    return list;
}

struct ComboBoxView : Typed<ui::TComboBox, DropDownWidget> {
    // Both callbacks capture this view but are stored in the widget, so they are cleared here.
    // Otherwise a list opening or closing afterwards would call into a destroyed view.
    ~ComboBoxView() override
    {
        Q()->dropped = nullptr;
        Q()->closed = nullptr;
    }
    bool ClicksItself() const override { return true; }
    // True from the moment the list closes until the next turn of the event loop, or until a
    // choice clears it.
    bool closePending = false;
    ComboBoxView(ui::TControl& c, DropDownWidget* w, FormView& f)
        : Typed(c, w, f)
    {
        w->setInsertPolicy(QComboBox::NoInsert);
        // activated is sent for a user's choice, including choosing the current item again, and
        // not for setCurrentIndex().
        QObject::connect(w, QOverload<int>::of(&QComboBox::activated), Context(), [this](int i) {
            if (Syncing())
                return;
            closePending = false; // the choice ends the drop-down itself
            if (User([&] { M().UserSelect(i); }))
                SyncContent();
        });
        w->dropped = [this] {
            if (!Syncing())
                User([this] { M().UserDropDown(); });
        };
        w->closed = [this] {
            if (Syncing())
                return;
            // Qt closes the list before it reports the choice; close up only when none follows.
            closePending = true;
            // The zero timer runs once Qt has finished the present event, by which time a choice
            // has been reported. With a choice the order is closed, activated, timer, and the
            // timer finds the flag cleared. After Escape there is no activated, so the timer calls
            // UserCloseUp(). Context() as receiver drops the timer if that object is gone.
            QTimer::singleShot(0, Context(), [this] {
                if (closePending) {
                    closePending = false;
                    User([this] { M().UserCloseUp(); });
                }
            });
        };
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        DropDownWidget* w = Q();
        const bool editable = M().GetStyle() != ui::TComboBox::Style::DropDownList;
        if (w->isEditable() != editable)
            w->setEditable(editable);
        const QStringList items = ItemsOf(M());
        // Refilling the list loses the current index, so the items are compared first and replaced
        // just when the count or some text differs.
        bool same = w->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i)
            same = w->itemText(i) == items[i];
        if (!same) {
            w->clear();
            w->addItems(items);
        }
        // Must follow the items, as an index is valid against the list in place; -1 means no
        // choice. In an editable box Qt also copies the item's text into the line edit, so the
        // model's own text is written after it and wins.
        w->setCurrentIndex(M().ItemIndex());
        if (editable && w->lineEdit()) {
            const QString text = ToQt(M().Text());
            if (w->lineEdit()->text() != text)
                w->lineEdit()->setText(text);
            w->lineEdit()->setCursorPosition(static_cast<int>(text.size()));
        }
        // At least one row is shown, even if the model's count is 0 or negative.
        w->setMaxVisibleItems(std::max(1, M().DropDownCount()));
    }
    bool PaintsBackground() const override { return false; }
    bool NativeKey(int key, bool ctrl, bool alt) const override
    {
        return key == Qt::Key_F4 || (alt && (key == Qt::Key_Down || key == Qt::Key_Up));
    }
    int PreferredWidth() const override { return -1; }
};

struct ListBoxView : Typed<ui::TListBox, QListWidget> {
    ListBoxView(ui::TControl& c, QListWidget* w, FormView& f)
        : Typed(c, w, f)
    {
        // Selection happens on the press, not the release. The signal carries no modifier keys, so
        // they are read from the application and handed to the model, which decides what becomes
        // selected. SyncContent() then replaces the selection Qt made for itself.
        QObject::connect(w, &QListWidget::itemPressed, Context(), [this](QListWidgetItem* item) {
            if (Syncing())
                return;
            const int row = Q()->row(item);
            ui::ShiftState shift = 0;
            const auto mods = QApplication::keyboardModifiers();
            if (mods & Qt::ShiftModifier)
                shift |= ui::ssShift;
            if (mods & Qt::ControlModifier)
                shift |= ui::ssCtrl;
            if (User([&] { M().UserSelect(row, shift); }))
                SyncContent();
        });
        QObject::connect(w, &QListWidget::itemDoubleClicked, Context(), [this](QListWidgetItem* item) {
            if (Syncing())
                return;
            const int row = Q()->row(item);
            if (User([&] { M().UserDblClickItem(row); }))
                SyncContent();
        });
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        QListWidget* w = Q();
        const QStringList items = ItemsOf(M());
        bool same = w->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i)
            same = w->item(i)->text() == items[i];
        if (!same) {
            w->clear();
            w->addItems(items);
        }
        w->setSelectionMode(M().MultiSelect() ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
        // With multiple selection each row follows its own flag in the model; otherwise just the
        // row at ItemIndex is selected, and with -1 none is.
        for (int i = 0; i < w->count(); ++i)
            w->item(i)->setSelected(M().MultiSelect() ? M().Selected(i) : i == M().ItemIndex());
        // NoUpdate moves the current row without touching the selection set just above. The plain
        // setCurrentRow() would select that one row and drop the others. An index outside the list
        // is skipped.
        if (M().ItemIndex() >= 0 && M().ItemIndex() < w->count())
            w->setCurrentRow(M().ItemIndex(), QItemSelectionModel::NoUpdate);
    }
    bool PaintsBackground() const override { return true; }
    bool FillsHeight() const override { return true; }
    int PreferredWidth() const override { return -1; }
    int PreferredHeight() const override { return 100; }
    bool ClicksItself() const override { return true; }
};

// A radio group: a box of radio buttons, one per item, each enabled on its own.
struct RadioGroupView : Typed<ui::TRadioGroup, QGroupBox> {
    bool ClicksItself() const override { return true; }
    std::vector<QRadioButton*> buttons;
    using Typed::Typed;
    // Makes the buttons anew. The old ones are released with deleteLater(), because a rebuild can
    // start from the click of one of them, which must not be destroyed inside its own signal. The
    // old layout is deleted at once, since a widget does not accept a second one.
    void Rebuild()
    {
        for (QRadioButton* b : buttons)
            b->deleteLater();
        buttons.clear();
        delete Q()->layout();
        auto* grid = new QGridLayout(Q());
        grid->setContentsMargins(8, 4, 8, 4);
        grid->setVerticalSpacing(0);
        const int columns = std::max(1, M().Columns());
        // Rounds up, so 5 items in 2 columns make (5 + 1) / 2 = 3 rows. Items run down a column
        // before starting the next: item 3 lands in row 0 of column 1, and item 4 in row 1 of
        // column 1.
        const int rows = (M().ItemCount() + columns - 1) / columns;
        for (int i = 0; i < M().ItemCount(); ++i) {
            auto* b = new QRadioButton(ToQt(M().Items()[static_cast<size_t>(i)]), Q());
            b->setAutoExclusive(false);
            // The buttons take the focus by a click and not by Tab, so tabbing does not stop at
            // each of them.
            b->setFocusPolicy(Qt::ClickFocus);
            QObject::connect(b, &QRadioButton::clicked, Context(), [this, i] {
                if (Syncing())
                    return;
                // Qt has toggled the button already, so a refused click is undone by setting every
                // button from the model's ItemIndex.
                if (Form().Refused(Widget())) {
                    SyncContent();
                    return;
                }
                if (User([&] { M().UserSelect(i); }))
                    SyncContent();
            });
            grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
            buttons.push_back(b);
        }
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        Q()->setTitle(ToQt(M().Caption()));
        // The buttons are kept while their number and captions match the items. Their click
        // handlers hold the item's index, so any difference calls for a rebuild. Checked and
        // enabled states are set on each sync in either case.
        bool same = static_cast<int>(buttons.size()) == M().ItemCount();
        for (size_t i = 0; same && i < buttons.size(); ++i)
            same = buttons[i]->text() == ToQt(M().Items()[i]);
        if (!same)
            Rebuild();
        for (size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->setChecked(static_cast<int>(i) == M().ItemIndex());
            buttons[i]->setEnabled(M().ItemEnabled(static_cast<int>(i)));
        }
    }
    int PreferredHeight() const override
    {
        // 24 pixels for the box and its title plus 22 for each row, with rows counted as in
        // Rebuild(): 5 items in 2 columns give 24 + 3 * 22 = 90. An empty group is 24 high.
        return 24 + 22 * ((M().ItemCount() + std::max(1, M().Columns()) - 1) / std::max(1, M().Columns()));
    }
    int PreferredWidth() const override { return -1; }
};

struct ProgressBarView : Typed<ui::TProgressBar, QProgressBar> {
    using Typed::Typed;
    void SyncContent() override
    {
        // The range goes first, because QProgressBar ignores a value outside its range. When the
        // model goes from 0..100 to 0..500 at position 300, the other order would lose the 300. A
        // minimum and maximum of 0 make Qt show a busy bar.
        Q()->setRange(M().Min(), M().Max());
        Q()->setValue(M().Position());
    }
    bool PaintsBackground() const override { return false; }
    int PreferredWidth() const override { return -1; }
};

// A windowed control of a kind no view is registered for: an area that holds its children. A kind of
// its own (not a bare container) is marked with its class and name until its view exists.
class PlainArea : public QWidget {
public:
    using QWidget::QWidget;
    QString mark;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (mark.isEmpty())
            return;
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
        // The outline is drawn one pixel smaller, as a rectangle drawn with a one-pixel pen
        // reaches one pixel beyond its right and bottom edges and would be cut off there.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, mark);
    }
};

struct PlainView : Typed<ui::TWinControl, PlainArea> {
    using Typed::Typed;
    void SyncContent() override
    {
        const std::string kind = M().ClassName();
        // The class name must match exactly, so a class derived from one of these three under its
        // own name is still marked with its class and name.
        const bool container = kind == "TWinControl" || kind == "TCustomControl" || kind == "TForm";
        Q()->mark = container ? QString() : ToQt(kind + " " + M().Name());
        Q()->update();
    }
    int PreferredHeight() const override { return Form().NaturalHeight(M(), 24); }
};
struct GraphicView : ControlView {
    using ControlView::ControlView;
    bool PaintsBackground() const override { return false; }
};

// Builds the factory for a view and widget pair. The widget is owned by its Qt parent, while the
// view goes to the caller in a unique_ptr. W must be, or derive from, the widget type the view's
// constructor takes.
template <class View, class W> WidgetFactory Make()
{
    return [](ui::TControl& c, QWidget* parent, FormView& f) -> std::unique_ptr<ControlView> {
        return std::make_unique<View>(c, new W(parent), f);
    };
}

} // namespace

// Gives the code outside this unnamed namespace access to LoadPixmap(), with the same null result
// for an empty or unreadable picture.
QPixmap PixmapOf(const ui::Picture& p) { return LoadPixmap(p); }

#ifdef ZEPTA_QT_DATA_VIEWS
void RegisterDataWidgets(); // DataViews.cpp
void RegisterNavigatorWidgets(); // NavigatorViews.cpp
#endif
void RegisterScrollImageWidget(); // ScrollImageView.cpp

void RegisterStandardWidgets()
{
    RegisterStandardWidget("TControl",
                           [](ui::TControl& c, QWidget* parent, FormView& f) -> std::unique_ptr<ControlView> {
                               // Decides by the control itself: a windowed one gets an area that
                               // can hold children and show a mark, any other a bare widget.
                               if (c.IsWindowed())
                                   return std::make_unique<PlainView>(c, new PlainArea(parent), f);
                               return std::make_unique<GraphicView>(c, new QWidget(parent), f);
                           });
    // LabelView works on a plain QLabel, but the widget made is a FittingLabel, so its least-width
    // handling applies to each label created here.
    RegisterStandardWidget("TLabel", Make<LabelView, FittingLabel>());
    RegisterStandardWidget("TBevel", Make<BevelView, QFrame>());
    RegisterStandardWidget("TImage", Make<ImageView, QLabel>());
    RegisterStandardWidget("TSpeedButton", Make<SpeedButtonView, QToolButton>());
    RegisterStandardWidget("TToolButton", Make<ToolButtonView, QToolButton>());
    RegisterStandardWidget("TPanel", Make<PanelView, PanelFrame>());
    RegisterStandardWidget("TGroupBox", Make<GroupBoxView, QGroupBox>());
    RegisterStandardWidget("TToolBar", Make<ToolBarView, QFrame>());
    RegisterStandardWidget("TPageControl", Make<PageControlView, QTabWidget>());
    RegisterStandardWidget("TTabSheet", Make<TabSheetView, QWidget>());
    // One entry covers several edits: EditView asks at run time whether its control is a spin,
    // date or masked edit, and adds the arrows, the calendar or the mask's text accordingly.
    RegisterStandardWidget("TCustomEdit", Make<EditView, QLineEdit>());
    RegisterStandardWidget("TMemo", Make<MemoView, QPlainTextEdit>());
    RegisterStandardWidget("TButton", Make<ButtonView, QPushButton>());
    RegisterStandardWidget("TCheckBox", Make<CheckBoxView, QCheckBox>());
    RegisterStandardWidget("TRadioButton", Make<RadioButtonView, QRadioButton>());
    RegisterStandardWidget("TRadioGroup", Make<RadioGroupView, QGroupBox>());
    RegisterStandardWidget("TComboBox", Make<ComboBoxView, DropDownWidget>());
    RegisterStandardWidget("TListBox", Make<ListBoxView, QListWidget>());
    RegisterStandardWidget("TProgressBar", Make<ProgressBarView, QProgressBar>());
    RegisterScrollImageWidget();
#ifdef ZEPTA_QT_DATA_VIEWS
    RegisterDataWidgets();
    RegisterNavigatorWidgets();
#endif
}

} // namespace platform::qt
