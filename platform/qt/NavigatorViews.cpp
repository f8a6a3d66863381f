// Views of the navigator and the control grid. The navigator is a row of buttons that act on
// its data source. The control grid shows one panel per record, RowCount at a time: the
// controls placed on it are real widgets in the panel of the current record; the other panels
// are painted with the same controls over their own rows, and a click there moves to that row.
#include "platform/qt/Convert.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Internal.h"
#include "platform/ui/Form.h"
#include "platform/ui/data/CtrlGrid.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/RowAccess.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

namespace platform::qt {

namespace {

namespace ui = platform::ui;
using ui::NavigateBtn;

// ---- Navigator ----------------------------------------------------------------------------------

struct NavigatorButton {
    NavigateBtn button;
    const char* glyph;
    const char* name;
};
constexpr NavigatorButton kNavigatorButtons[] = {
    {NavigateBtn::nbFirst, "|\u25C0", "nbFirst"},  {NavigateBtn::nbPrior, "\u25C0", "nbPrior"},
    {NavigateBtn::nbNext, "\u25B6", "nbNext"},     {NavigateBtn::nbLast, "\u25B6|", "nbLast"},
    {NavigateBtn::nbInsert, "+", "nbInsert"},      {NavigateBtn::nbDelete, "\u2212", "nbDelete"},
    {NavigateBtn::nbEdit, "\u25B2", "nbEdit"},     {NavigateBtn::nbPost, "\u2713", "nbPost"},
    {NavigateBtn::nbCancel, "\u2715", "nbCancel"}, {NavigateBtn::nbRefresh, "\u21BB", "nbRefresh"},
};
constexpr int kNavigatorButtonWidth = 25;

struct NavigatorView : ControlView {
    std::vector<std::pair<NavigateBtn, QToolButton*>> buttons;
    NavigatorView(ui::TControl& c, QWidget* w, FormView& f)
        : ControlView(c, w, f)
    {
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (const NavigatorButton& nb : kNavigatorButtons) {
            auto* b = new QToolButton(w);
            b->setObjectName(QString::fromLatin1(nb.name));
            b->setText(QString::fromUtf8(nb.glyph));
            b->setFocusPolicy(Qt::NoFocus);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            QFont bold = b->font();
            bold.setBold(true);
            b->setFont(bold);
            const NavigateBtn which = nb.button;
            QObject::connect(b, &QToolButton::clicked, Context(), [this, which] {
                if (Syncing())
                    return;
                if (User([&] { Navigator().UserClickButton(which); }))
                    SyncContent();
            });
            row->addWidget(b);
            buttons.emplace_back(nb.button, b);
        }
    }
    ui::TDBNavigator& Navigator() const { return static_cast<ui::TDBNavigator&>(Control()); }
    void Sync(ui::Prop what) override
    {
        ControlView::Sync(what);
        // The dataset's state and rows change which buttons work.
        if (what == ui::Prop::Enabled)
            SyncContent();
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        for (auto& [which, b] : buttons) {
            b->setVisible(Navigator().ButtonVisible(which));
            b->setEnabled(Navigator().ButtonEnabled(which));
        }
    }
    int PreferredWidth() const override
    {
        int n = 0;
        for (auto& [which, b] : buttons)
            n += Navigator().ButtonVisible(which) ? 1 : 0;
        return std::max(1, n) * kNavigatorButtonWidth;
    }
    int PreferredHeight() const override { return 25; }
    bool ClicksItself() const override { return true; }
    bool PaintsBackground() const override { return false; }
};

// ---- Control grid -------------------------------------------------------------------------------

// The grid's area: the panel of the current record (holding the controls' widgets), the scroll
// bar on the right, and the other panels painted underneath.
class CtrlGridArea : public QWidget {
public:
    explicit CtrlGridArea(QWidget* parent)
        : QWidget(parent)
        , panel(new QWidget(this))
        , bar(new QScrollBar(Qt::Vertical, this))
    {
        panel->setObjectName(QStringLiteral("panel"));
        bar->setFocusPolicy(Qt::NoFocus);
        setFocusPolicy(Qt::NoFocus);
    }
    QWidget* panel;
    QScrollBar* bar;
    std::function<void()> resized;
    std::function<void(QPainter&)> paintPanels;
    std::function<void(QPoint)> pressed;
    std::function<void(int steps)> wheeled;

    // As wide as the panel's own layout needs beside the scroll bar, so that a form sized to its
    // content never squeezes the row's controls over each other.
    QSize minimumSizeHint() const override
    {
        QSize least = QWidget::minimumSizeHint().expandedTo(QSize(0, 0));
        if (QLayout* l = panel->layout()) {
            const QSize row = l->minimumSize();
            least.setWidth(std::max(least.width(), row.width() + bar->sizeHint().width()));
            least.setHeight(std::max(least.height(), row.height()));
        }
        return least;
    }
    QSize sizeHint() const override
    {
        QSize hint = QWidget::sizeHint().expandedTo(minimumSizeHint());
        if (QLayout* l = panel->layout())
            hint.setWidth(std::max(hint.width(), l->sizeHint().width() + bar->sizeHint().width()));
        return hint;
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (resized)
            resized();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (paintPanels)
            paintPanels(p);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && pressed)
            pressed(e->position().toPoint());
    }
    void wheelEvent(QWheelEvent* e) override
    {
        const int steps = e->angleDelta().y() / 120;
        if (steps && wheeled)
            wheeled(steps);
        e->accept();
    }
};

constexpr int kPanelMargin = 4, kPanelSpacing = 4;

struct CtrlGridView : ControlView {
    CtrlGridView(ui::TControl& c, CtrlGridArea* w, FormView& f)
        : ControlView(c, w, f)
    {
        QObject::connect(w->bar, &QScrollBar::valueChanged, Context(), [this](int record) {
            if (Syncing())
                return;
            if (User([&] { Grid().UserScrollTo(record); }))
                SyncContent();
        });
        w->resized = [this] { PlaceChildren(); };
        w->paintPanels = [this](QPainter& p) { PaintPanels(p); };
        w->pressed = [this](QPoint at) { Pressed(at); };
        w->wheeled = [this](int steps) {
            if (User([&] { Grid().UserScrollTo(std::max(0, Grid().CurrentRecord() - steps)); }))
                SyncContent();
        };
    }
    ~CtrlGridView() override
    {
        CtrlGridArea* a = Area();
        a->resized = nullptr;
        a->paintPanels = nullptr;
        a->pressed = nullptr;
        a->wheeled = nullptr;
    }
    CtrlGridArea* Area() const { return static_cast<CtrlGridArea*>(Widget()); }
    ui::TDBCtrlGrid& Grid() const { return static_cast<ui::TDBCtrlGrid&>(Control()); }
    QWidget* ChildArea() const override { return Area()->panel; }

    int PanelHeight() const { return std::max(1, Area()->height() / std::max(1, Grid().RowCount())); }
    int PanelWidth() const { return std::max(0, Area()->width() - Area()->bar->sizeHint().width()); }
    // The panel the controls' widgets sit in: the current record's, the first while there is none.
    int LivePanel() const { return std::max(0, Grid().PanelIndex()); }

    // The controls on the panel with their widgets, in the order they were placed.
    std::vector<std::pair<ui::TControl*, QWidget*>> Children() const
    {
        std::vector<std::pair<ui::TControl*, QWidget*>> list;
        for (ui::TControl* c : Grid().ControlList())
            if (QWidget* w = c->Visible() ? Form().WidgetOf(*c) : nullptr)
                list.emplace_back(c, w);
        return list;
    }

    // The width a control keeps before the spare width is shared: a list shows its longer items
    // (up to about sixteen characters) beside its button; an edit a few characters.
    static int LeastWidth(const QWidget& w)
    {
        const int ch = w.fontMetrics().averageCharWidth();
        if (qobject_cast<const QComboBox*>(&w))
            return std::min(w.sizeHint().width(), 16 * ch + 24);
        if (qobject_cast<const QLineEdit*>(&w))
            return 4 * ch + 8;
        return w.sizeHint().width();
    }

    bool PlacesChildren() const override { return true; }
    // The panel goes to the current record's place. The controls sit in it as the panel's own
    // layout puts them when it has one, else at their own bounds or side by side across its
    // width, each as wide as its field asks.
    void PlaceChildren() override
    {
        CtrlGridArea* a = Area();
        const int h = PanelHeight(), w = PanelWidth();
        a->bar->setGeometry(w, 0, a->width() - w, a->height());
        a->panel->setGeometry(0, LivePanel() * h, w, h);
        if (a->panel->layout())
            return;
        const auto children = Children();
        struct Flowing {
            QWidget* widget;
            int least, share;
        }; // the spare width goes by share
        std::vector<Flowing> flow;
        int fixed = 0, shares = 0;
        for (auto& [c, cw] : children) {
            if (c->HasBounds() && c->Width() > 0) {
                cw->setGeometry(c->Left(), c->Top(), c->Width(),
                                c->Height() > 0 ? c->Height() : cw->sizeHint().height());
                continue;
            }
            int share = 10;
            if (auto* bound = dynamic_cast<ui::DataBound*>(c))
                if (db::Field* f = bound->Field(); f && f->Size() > 0)
                    share = std::clamp(f->Size(), 2, 60);
            const int least = LeastWidth(*cw);
            fixed += least;
            shares += share;
            flow.push_back({cw, least, share});
        }
        if (flow.empty())
            return;
        const int room = w - 2 * kPanelMargin - kPanelSpacing * (static_cast<int>(flow.size()) - 1);
        const int spare = std::max(0, room - fixed);
        int x = kPanelMargin;
        for (size_t i = 0; i < flow.size(); ++i) {
            auto [cw, least, share] = flow[i];
            int width = least + (shares ? spare * share / shares : 0);
            if (fixed > room)
                width = room * least / std::max(1, fixed);
            if (i + 1 == flow.size())
                width = std::max(0, w - kPanelMargin - x);
            const int height = std::min(cw->sizeHint().height(), h - 2);
            cw->setGeometry(x, (h - height) / 2, width, height);
            x += width + kPanelSpacing;
        }
    }

    void SyncContent() override
    {
        SyncScope s(*this);
        CtrlGridArea* a = Area();
        const int records = Grid().RecordCount();
        a->bar->setRange(0, std::max(0, records - 1));
        a->bar->setPageStep(Grid().RowCount());
        a->bar->setValue(std::max(0, Grid().CurrentRecord()));
        a->bar->setEnabled(records > 1);
        PlaceChildren();
        a->update();
    }

    // The panels other than the current one, drawn with the controls' looks over their rows.
    void PaintPanels(QPainter& p)
    {
        CtrlGridArea* a = Area();
        const int h = PanelHeight(), w = PanelWidth(), live = LivePanel();
        db::DataSet* ds = Grid().DataSource() ? Grid().DataSource()->GetDataSet() : nullptr;
        const QColor line = a->palette().color(QPalette::Mid);
        const auto children = Children();
        for (int panel = 0; panel < Grid().RowCount(); ++panel) {
            const QRect r(0, panel * h, w, h);
            p.setPen(line);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            if (panel == live) {
                p.drawRect(r.adjusted(0, 0, -1, -1));
                continue;
            }
            const int row = Grid().PanelRow(panel);
            if (!ds || row < 0)
                continue;
            for (auto& [c, cw] : children)
                PaintControl(p, *c, *cw, *ds, row, cw->geometry().translated(0, panel * h));
        }
    }

    void PaintControl(QPainter& p, ui::TControl& c, QWidget& cw, db::DataSet& ds, int row, const QRect& at)
    {
        auto* bound = dynamic_cast<ui::DataBound*>(&c);
        db::Field* f = bound ? bound->Field() : nullptr;
        if (!f) {
            // A control that shows no field looks the same on every panel.
            p.save();
            cw.render(&p, at.topLeft(), QRegion(), QWidget::DrawChildren);
            p.restore();
            return;
        }
        const QString text = ToQt(ui::rows::DisplayText(ui::rows::Value(ds, row, f->Index()), f));
        QStyle* style = cw.style();
        if (qobject_cast<QComboBox*>(&cw)) {
            QStyleOptionComboBox opt;
            opt.initFrom(&cw);
            opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            opt.rect = at;
            opt.currentText = text;
            opt.editable = false;
            style->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, &cw);
            style->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p, &cw);
            return;
        }
        QStyleOptionFrame opt;
        opt.initFrom(&cw);
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        opt.state |= QStyle::State_Sunken;
        opt.rect = at;
        opt.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &cw);
        if (qobject_cast<QLineEdit*>(&cw))
            style->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, &cw);
        const QRect inside = style->subElementRect(QStyle::SE_LineEditContents, &opt, &cw).adjusted(2, 0, -2, 0);
        p.setPen(cw.palette().color(QPalette::Text));
        p.setFont(cw.font());
        p.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, inside.width()));
    }

    // A click on another record's panel moves there and gives the focus to the control clicked.
    void Pressed(QPoint at)
    {
        const int h = PanelHeight(), panel = at.y() / h;
        if (panel == LivePanel() || at.x() >= PanelWidth() || Grid().PanelRow(panel) < 0)
            return;
        const QPoint inPanel(at.x(), at.y() - panel * h);
        ui::TWinControl* target = nullptr;
        for (auto& [c, cw] : Children())
            if (cw->geometry().contains(inPanel) && c->IsWindowed())
                target = static_cast<ui::TWinControl*>(c);
        if (!User([&] { Grid().UserClickPanel(panel); }))
            return;
        SyncContent();
        if (target && target->CanFocus())
            if (ui::TForm* form = target->ParentForm()) {
                if (!User([&] { form->UserFocus(target); }))
                    return;
                Form().SyncFocus();
            }
    }

    bool ClicksItself() const override { return false; }
    bool FillsHeight() const override { return true; }
    int PreferredWidth() const override { return -1; }
    int PreferredHeight() const override { return 25 * std::max(1, Grid().RowCount()); }
    bool PaintsBackground() const override { return true; }
};

} // namespace

void RegisterNavigatorWidgets()
{
    RegisterStandardWidget("TDBNavigator",
                           [](ui::TControl& c, QWidget* parent, FormView& f) -> std::unique_ptr<ControlView> {
                               return std::make_unique<NavigatorView>(c, new QWidget(parent), f);
                           });
    RegisterStandardWidget("TDBCtrlGrid",
                           [](ui::TControl& c, QWidget* parent, FormView& f) -> std::unique_ptr<ControlView> {
                               return std::make_unique<CtrlGridView>(c, new CtrlGridArea(parent), f);
                           });
}

} // namespace platform::qt
