// The view of a scrolled picture (a report preview's page): the picture, outlined, inside its
// margin on the window colour, centred across when the extent is narrower than the view, scroll bars and the
// wheel moving the model's position, and the view's size reported to the model as it changes.
#include "platform/qt/FormView.h"
#include "platform/qt/Internal.h"
#include "platform/ui/Controls.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>

namespace platform::qt {

namespace {

namespace ui = platform::ui;

class ScrollImageArea : public QAbstractScrollArea {
public:
    explicit ScrollImageArea(QWidget* parent)
        : QAbstractScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        // The vertical bar always there: its coming and going would change the width the page
        // is fitted to, and with it the height that needs the bar.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        for (QScrollBar* b : {horizontalScrollBar(), verticalScrollBar()})
            b->setSingleStep(20);
    }
    QPixmap page;
    int margin = 0, contentWidth = 0;
    std::function<void()> resized;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QWidget* area = viewport();
        QPainter p(area);
        p.fillRect(area->rect(), Qt::white);
        if (page.isNull())
            return;
        const int x = std::max((area->width() - contentWidth) / 2, 0) + margin - horizontalScrollBar()->value();
        const int y = margin - verticalScrollBar()->value();
        // A shadow and an outline show where the page ends on the white around it.
        p.fillRect(QRect(x + 3, y + 3, page.width(), page.height()), QColor(160, 160, 160));
        p.drawPixmap(x, y, page);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(QRect(x - 1, y - 1, page.width() + 1, page.height() + 1));
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractScrollArea::resizeEvent(e);
        if (resized)
            resized();
    }
};

struct ScrollImageView : ControlView {
    ScrollImageView(ui::TControl& c, ScrollImageArea* w, FormView& f)
        : ControlView(c, w, f)
    {
        w->resized = [this] {
            QWidget* area = Area()->viewport();
            User([&] { Image().UserResize(area->width(), area->height()); });
        };
        for (QScrollBar* b : {w->horizontalScrollBar(), w->verticalScrollBar()})
            QObject::connect(b, &QScrollBar::valueChanged, Context(), [this] {
                if (Syncing())
                    return;
                ScrollImageArea* a = Area();
                if (User([&] {
                        Image().UserScroll(a->horizontalScrollBar()->value(), a->verticalScrollBar()->value());
                    }))
                    a->viewport()->update();
            });
    }
    ~ScrollImageView() override { Area()->resized = nullptr; }
    ui::TScrollImage& Image() const { return static_cast<ui::TScrollImage&>(Control()); }
    ScrollImageArea* Area() const { return static_cast<ScrollImageArea*>(Widget()); }
    void Sync(ui::Prop what) override
    {
        if (what == ui::Prop::Picture)
            LoadPicture();
        ControlView::Sync(what);
    }
    void SyncAll() override
    {
        LoadPicture();
        ControlView::SyncAll();
    }
    void LoadPicture()
    {
        const ui::Picture& p = Image().GetPicture();
        Area()->page = QPixmap();
        if (!p.data.empty())
            Area()->page.loadFromData(p.data.data(), static_cast<uint>(p.data.size()));
    }
    void SyncContent() override
    {
        SyncScope s(*this);
        ScrollImageArea* a = Area();
        const ui::TScrollImage& m = Image();
        a->margin = m.Margin();
        a->contentWidth = m.ContentWidth();
        const QSize view = a->viewport()->size();
        QScrollBar* h = a->horizontalScrollBar();
        QScrollBar* v = a->verticalScrollBar();
        h->setRange(0, std::max(0, m.ContentWidth() - view.width()));
        h->setPageStep(std::max(1, view.width()));
        v->setRange(0, std::max(0, m.ContentHeight() - view.height()));
        v->setPageStep(std::max(1, view.height()));
        h->setValue(m.HorzPosition());
        v->setValue(m.VertPosition());
        a->viewport()->update();
    }
    int PreferredWidth() const override { return -1; }
    int PreferredHeight() const override { return 200; }
    bool FillsHeight() const override { return true; }
    bool PaintsBackground() const override { return false; }
};

} // namespace

void RegisterScrollImageWidget()
{
    RegisterStandardWidget("TScrollImage",
                           [](ui::TControl& c, QWidget* parent, FormView& f) -> std::unique_ptr<ControlView> {
                               return std::make_unique<ScrollImageView>(c, new ScrollImageArea(parent), f);
                           });
}

} // namespace platform::qt
