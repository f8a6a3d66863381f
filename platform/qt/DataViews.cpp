// Views of the data-aware grids and the planner calendar: grids read their cells through the
// table model as Qt paints them; the planner paints its day columns and items itself.
#include "platform/qt/Convert.h"
#include "platform/qt/DropDown.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Internal.h"
#include "platform/qt/TableModel.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/GridView.h"
#include "platform/ui/data/Planner.h"
#include "platform/ui/data/RowAccess.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <utility>

namespace platform::qt {

namespace {

namespace ui = platform::ui;

Qt::Alignment AlignOf(ui::Alignment a)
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

// The rows changed (a click moved the dataset, a handler reopened it): a model reset would also
// drop the table's pressed cell, so the second click of a double click would make none. While the
// rows and columns are as many as the table knows, the cells are only repainted.
void Refresh(QTableView* t, RowTableModel* m)
{
    if (m->rowCount() == t->verticalHeader()->count() && m->columnCount() == t->horizontalHeader()->count())
        m->AllChanged();
    else
        m->Reset();
}

CellLook LookOf(const ui::CellStyle& s)
{
    CellLook l;
    l.background = ColorOf(s.color);
    l.text = ColorOf(s.fontColor);
    l.bold = s.fontStyle & ui::fsBold;
    l.alignment = AlignOf(s.alignment);
    if (!s.picture.Empty()) {
        l.picture = PixmapOf(s.picture);
        l.pictureAt = QPoint(s.pictureLeft, s.pictureTop);
    }
    l.focusMark = s.focusMark;
    return l;
}

// The cells of both kinds of grid. Painted as the style does, a picture in place of the text
// where the model gives one, and the model's focus mark as a frame dark outside and light inside
// (seen on any background). Edited in place through the grid model's cell editor: the model
// decides when it opens and closes and where its text goes; the widget only shows it, so the
// delegate takes no key or focus change for itself and writes nothing back.
class GridCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::function<const ui::CellEditor*()> editor;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell(option);
        cell.state &= ~QStyle::State_HasFocus; // the model's focus mark stands for Qt's
        const QVariant picture = index.data(RowTableModel::PictureRole);
        if (!picture.isValid()) {
            QStyledItemDelegate::paint(p, cell, index);
        } else {
            initStyleOption(&cell, index);
            cell.text.clear();
            const QWidget* w = option.widget;
            (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &cell, p, w);
            const QPoint at = index.data(RowTableModel::PictureAtRole).toPoint();
            p->save();
            p->setClipRect(option.rect);
            p->drawPixmap(option.rect.topLeft() + at, picture.value<QPixmap>());
            p->restore();
        }
        if (index.data(RowTableModel::FocusMarkRole).toBool()) {
            p->save();
            p->setPen(QPen(Qt::black, 1));
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
            p->setPen(QPen(Qt::white, 1, Qt::DotLine));
            p->drawRect(option.rect.adjusted(1, 1, -2, -2));
            p->restore();
        }
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        const ui::CellEditor* e = editor ? editor() : nullptr;
        if (e && e->HasList()) {
            auto* combo = new DropDownWidget(parent);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr); // the model finds the typed description
            for (const std::string& item : e->Items())
                combo->addItem(ToQt(item));
            return combo;
        }
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        return line;
    }
    void setEditorData(QWidget*, const QModelIndex&) const override { }
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override { }

protected:
    bool eventFilter(QObject*, QEvent*) override { return false; }
};

// A table with a band row over its header and a footer row under its rows (both optional), each
// drawn in line with the header's sections, and the grid model's cell editor shown over its cell.
class GridTable : public QTableView {
public:
    using QTableView::QTableView;
    // Band captions with the columns (logical sections) each spans; footer texts per section.
    std::vector<std::pair<QString, std::vector<int>>> bands;
    std::vector<QString> footers;
    bool showFooter = false;
    bool EditorOpen() const { return state() == QAbstractItemView::EditingState; }
    // Where a person's changes in the open editor go: its text, a list item chosen, its list
    // dropped down or gone up.
    std::function<void(const QString&)> editorTyped;
    std::function<void(int item)> editorPicked;
    std::function<void(bool dropped)> editorDropped;
    QWidget* Editor() const { return EditorOpen() && editing_.isValid() ? indexWidget(editing_) : nullptr; }

    // The model's editor over `cell`: opened when the model opened it, with the model's text (a
    // cell's own text selected, so typing replaces it; a typed character with the caret after
    // it), its list dropped down while the model's is, closed when the model closed it.
    void SyncEditor(const QModelIndex& cell, const ui::CellEditor& e)
    {
        QWidget* w = Editor();
        if (w && (!e.Open() || QModelIndex(editing_) != cell)) {
            closeEditor(w, QAbstractItemDelegate::NoHint);
            w = nullptr;
        }
        if (!e.Open() || !cell.isValid())
            return;
        if (!w) {
            editing_ = cell;
            edit(cell);
            w = Editor();
            if (!w)
                return;
            if (auto* combo = dynamic_cast<DropDownWidget*>(w)) {
                combo->setEditText(ToQt(e.Text()));
                if (QLineEdit* line = combo->lineEdit())
                    Follow(line, e);
                QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [this](int i) {
                    if (editorPicked)
                        editorPicked(i);
                });
                combo->dropped = [this] {
                    if (editorDropped)
                        editorDropped(true);
                };
                combo->closed = [this] {
                    if (editorDropped)
                        editorDropped(false);
                };
            } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
                line->setText(ToQt(e.Text()));
                Follow(line, e);
            }
        }
        if (auto* combo = dynamic_cast<DropDownWidget*>(w)) {
            const bool shown = combo->view()->isVisible();
            dropOnRelease_ = false;
            if (e.Dropped() && !shown) {
                // A list dropped by a click or a double-click opens once the button is up: the
                // release would otherwise land on the list lying over the cell and close it.
                if (QApplication::mouseButtons() != Qt::NoButton)
                    dropOnRelease_ = true;
                else
                    Drop(*combo);
            } else if (!e.Dropped() && shown) {
                combo->hidePopup();
            }
        }
        if (hasFocus())
            w->setFocus();
    }

    void updateGeometries() override
    {
        QTableView::updateGeometries();
        const int band = bands.empty() ? 0 : kStrip, foot = showFooter ? kStrip : 0;
        const int left = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
        const int top = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
        setViewportMargins(left, top + band, 0, foot);
        const QRect vg = viewport()->geometry();
        if (horizontalHeader()->isVisible())
            horizontalHeader()->setGeometry(vg.left(), vg.top() - top, vg.width(), top);
        bandArea_.setRect(vg.left(), vg.top() - top - band, vg.width(), band);
        footArea_.setRect(vg.left(), vg.bottom() + 1, vg.width(), foot);
        update();
    }
    // The band strip's place in the table (empty: no bands).
    QRect BandArea() const { return bandArea_; }
    static constexpr int kStrip = 20;

protected:
    void paintStrips()
    {
        QPainter p(this);
        const QColor face(240, 240, 240), line(192, 192, 192);
        QHeaderView* h = horizontalHeader();
        if (!bandArea_.isEmpty()) {
            p.fillRect(bandArea_, face);
            for (const auto& [caption, sections] : bands) {
                int x0 = INT_MAX, x1 = INT_MIN;
                for (int s : sections) {
                    if (s >= h->count() || h->isSectionHidden(s))
                        continue;
                    const int x = h->sectionViewportPosition(s);
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + h->sectionSize(s));
                }
                if (x0 > x1)
                    continue;
                const QRect r(bandArea_.left() + x0, bandArea_.top(), x1 - x0, bandArea_.height());
                p.setPen(line);
                p.drawRect(r.adjusted(0, 0, -1, -1));
                p.setPen(Qt::black);
                p.drawText(r, Qt::AlignCenter, caption);
            }
        }
        if (!footArea_.isEmpty()) {
            p.fillRect(footArea_, face);
            for (int s = 0; s < h->count() && s < static_cast<int>(footers.size()); ++s) {
                if (h->isSectionHidden(s))
                    continue;
                const QRect r(footArea_.left() + h->sectionViewportPosition(s), footArea_.top(), h->sectionSize(s),
                              footArea_.height());
                p.setPen(line);
                p.drawRect(r.adjusted(0, 0, -1, -1));
                p.setPen(Qt::black);
                p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, footers[static_cast<size_t>(s)]);
            }
        }
    }
    bool event(QEvent* e) override
    {
        const bool r = QTableView::event(e);
        if (e->type() == QEvent::Paint)
            paintStrips();
        return r;
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, dy);
        if (dx)
            update();
    }
    // The focus that comes back to the table while its editor is open goes on into the editor
    // (a refused exit puts the focus back on the grid).
    void focusInEvent(QFocusEvent* e) override
    {
        QTableView::focusInEvent(e);
        if (QWidget* w = Editor())
            w->setFocus();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QTableView::mouseReleaseEvent(e);
        if (!std::exchange(dropOnRelease_, false))
            return;
        if (auto* combo = dynamic_cast<DropDownWidget*>(Editor()); combo && !combo->view()->isVisible())
            Drop(*combo);
    }

private:
    static void Drop(DropDownWidget& combo)
    {
        const int i = combo.findText(combo.currentText(), Qt::MatchFixedString);
        if (i >= 0)
            combo.setCurrentIndex(i);
        combo.showPopup();
    }
    // What the editor's text and caret show as a person types.
    void Follow(QLineEdit* line, const ui::CellEditor& e)
    {
        if (e.Typed() || e.Text() != e.StartText())
            line->end(false);
        else
            line->selectAll();
        QObject::connect(line, &QLineEdit::textChanged, line, [this](const QString& text) {
            if (editorTyped)
                editorTyped(text);
        });
    }
    QRect bandArea_, footArea_;
    QPersistentModelIndex editing_;
    bool dropOnRelease_ = false; // the model's list waits for the mouse button to come up
};

// The rows a column's width is measured over: enough for a search's or a tab's rows, bounded so
// that a long listing keeps each refresh cheap.
constexpr int kMeasuredRows = 200;

// A column's width: the one asked for, widened where its header caption, the longest text its
// cells show in their format (a date and time, a number, a list's item) or the longest text its
// rows show now needs more, so that none shows cut; the rows' texts widen it to half the screen at
// most (a longer one, a memo's, is read in its row).
void SetColumnWidth(QTableView* t, int section, int width, const std::vector<std::string>& longest = {})
{
    QHeaderView* h = t->horizontalHeader();
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.section = section;
    opt.text = t->model() ? t->model()->headerData(section, Qt::Horizontal).toString() : QString();
    // room for the sort mark a title click may show
    opt.sortIndicator = QStyleOptionHeader::SortDown;
    int need = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width();
    const auto cellNeed = [t](const QString& text, const QFont& font) {
        QStyleOptionViewItem cell;
        cell.initFrom(t->viewport());
        cell.font = font;
        cell.fontMetrics = QFontMetrics(font);
        cell.features = QStyleOptionViewItem::HasDisplay;
        cell.text = text;
        return t->style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), t).width() +
            (t->showGrid() ? 1 : 0);
    };
    for (const std::string& text : longest)
        if (!text.empty())
            need = std::max(need, cellNeed(ToQt(text), t->font()));
    if (const QAbstractItemModel* m = t->model()) {
        // the widest of the rows' texts, each in its own font, measured once
        QString widest;
        QFont widestFont = t->font();
        int widestAdvance = 0;
        for (int r = 0, n = std::min(m->rowCount(), kMeasuredRows); r < n; ++r) {
            const QModelIndex i = m->index(r, section);
            const QString text = m->data(i).toString();
            if (text.isEmpty())
                continue;
            const QVariant f = m->data(i, Qt::FontRole);
            const QFont font = f.isValid() ? f.value<QFont>() : t->font();
            if (const int a = QFontMetrics(font).horizontalAdvance(text); a > widestAdvance) {
                widestAdvance = a;
                widest = text;
                widestFont = font;
            }
        }
        if (!widest.isEmpty()) {
            const int room = t->screen() ? t->screen()->availableGeometry().width() / 2 : INT_MAX;
            need = std::max(need, std::min(cellNeed(widest, widestFont), room));
        }
    }
    t->setColumnWidth(section, std::max(width > 0 ? width : h->sectionSize(section), need));
}

// A band's caption fits over its columns: the last of them is widened where the caption needs
// more than they span.
void FitBand(QTableView* t, const QString& caption, const std::vector<int>& sections)
{
    if (sections.empty())
        return;
    int span = 0;
    for (int s : sections)
        span += t->columnWidth(s);
    const int need = t->fontMetrics().horizontalAdvance(caption) + 12;
    if (need > span)
        t->setColumnWidth(sections.back(), t->columnWidth(sections.back()) + need - span);
}

GridTable* MakeTable(QWidget* parent)
{
    auto* t = new GridTable(parent);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::NoSelection); // the model's selection is drawn by its styles
    // The model opens the cell editor (F2, Enter, a double click, a typed character); the view
    // shows it over the focused cell.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setDefaultSectionSize(20);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setHighlightSections(false);
    return t;
}

// What both grid views share: the table, its model and cells, the model's editor on screen.
struct GridViewBase : ControlView {
    RowTableModel* model = nullptr;
    GridViewBase(ui::TControl& c, GridTable* w, FormView& f)
        : ControlView(c, w, f)
    {
    }
    // The table may still lay itself out (a pending timer) after the grid is gone: it must not
    // read the rows through this view any more.
    ~GridViewBase() override
    {
        auto* t = Table();
        t->setModel(nullptr);
        t->editorTyped = nullptr;
        t->editorPicked = nullptr;
        t->editorDropped = nullptr;
    }
    GridTable* Table() const { return static_cast<GridTable*>(Widget()); }
    // Sets the table's model and cells; `editor` is the grid model's cell editor.
    void Attach(const RowTableModel::Source& src, std::function<const ui::CellEditor*()> editor)
    {
        GridTable* t = Table();
        model = new RowTableModel(src, t);
        t->setModel(model);
        auto* cells = new GridCells(t);
        cells->editor = std::move(editor);
        t->setItemDelegate(cells);
    }
    // The model's focused cell is Qt's current one, in view; the model's editor shows there.
    void ShowCell(int row, int column, const ui::CellEditor& e)
    {
        GridTable* t = Table();
        const bool inside = row >= 0 && row < model->rowCount() && column >= 0 && column < model->columnCount();
        const QModelIndex at = inside ? model->index(row, column) : QModelIndex();
        if (inside && t->currentIndex() != at)
            t->setCurrentIndex(at);
        if (inside)
            t->scrollTo(at);
        t->SyncEditor(at, e);
        // an editor that went away with the focus (a list item chosen in its popup) leaves it
        // to the grid that has it in the model
        if (!QApplication::focusWidget() && static_cast<ui::TWinControl&>(Control()).Focused())
            t->setFocus();
    }
    // While a cell editor is open, the keys are the editor's.
    bool NativeKey(int, bool, bool) const override
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus != Widget() && Widget()->isAncestorOf(focus);
    }
    bool ClicksItself() const override { return true; }
    bool FillsHeight() const override { return true; }
    int PreferredWidth() const override { return -1; }
    int PreferredHeight() const override { return 160; }
    bool PaintsBackground() const override { return false; }
};

// A grid of the component pack's kind: the rows of its active view, in view order.
struct CxGridView : GridViewBase {
    CxGridView(ui::TControl& c, GridTable* w, FormView& f)
        : GridViewBase(c, w, f)
    {
        RowTableModel::Source src;
        src.rowCount = [this] {
            auto* v = View();
            return v ? v->RowCount() : 0;
        };
        src.columnCount = [this] { return static_cast<int>(Columns().size()); };
        src.header = [this](int c) { return ToQt(Columns().at(static_cast<size_t>(c))->Caption()); };
        src.text = [this](int r, int c) { return ToQt(View()->DisplayText(r, *Columns().at(static_cast<size_t>(c)))); };
        src.look = [this](int r, int c) {
            return LookOf(View()->CellStyleAt(r, *Columns().at(static_cast<size_t>(c))));
        };
        src.check = [this](int r, int c) -> std::optional<bool> {
            ui::TcxGridDBColumn* col = Columns().at(static_cast<size_t>(c));
            if (col->Properties.Kind != ui::EditorKind::CheckBox)
                return std::nullopt;
            // A check box shows no text: it is ticked when its value is the checked one.
            return ui::rows::Text(View()->Value(r, *col)) == col->Properties.ValueChecked;
        };
        src.editable = [this](int, int c) { return View()->CanEditCell(*Columns().at(static_cast<size_t>(c))); };
        // An edited cell goes through the model: the column's case rule, its lookup, OnEditing,
        // its validation (a refusal's text reaches the application's handler), then the field.
        src.edit = [this](int r, int c, const QString& text) {
            ui::TcxGridDBTableView* v = View();
            ui::TcxGridDBColumn* col = Columns().at(static_cast<size_t>(c));
            bool ok = false;
            User([&] {
                ok = col->Properties.Kind == ui::EditorKind::CheckBox ? v->UserToggleCheck(r, col)
                                                                      : v->UserEditCell(r, col, FromQt(text));
            });
            return ok;
        };
        Attach(src, [this]() -> const ui::CellEditor* { return View() ? &View()->Editor() : nullptr; });
        w->editorTyped = [this](const QString& text) {
            if (ui::TcxGridDBTableView* v = View(); v && !Syncing())
                v->SetEditText(FromQt(text));
        };
        w->editorPicked = [this](int item) {
            if (ui::TcxGridDBTableView* v = View(); v && !Syncing())
                User([&] { v->UserPickEditItem(item); });
        };
        w->editorDropped = [this](bool dropped) {
            if (ui::TcxGridDBTableView* v = View(); v && !Syncing())
                User([&] { v->SetEditDropped(dropped); });
        };
        QObject::connect(w, &QTableView::pressed, Context(), [this](const QModelIndex& i) {
            ui::TcxGridDBTableView* v = View();
            if (!v || Syncing())
                return;
            // a cell left with its editor open hands the editor's text to it first
            if (User([&] {
                    v->SetFocusedRowIndex(i.row());
                    if (v->FocusedRowIndex() == i.row() && i.column() < static_cast<int>(Columns().size()))
                        v->SetFocusedColumn(Columns()[static_cast<size_t>(i.column())]);
                }))
                SyncContent();
        });
        QObject::connect(w, &QTableView::doubleClicked, Context(), [this](const QModelIndex& i) {
            ui::TcxGridDBTableView* v = View();
            const auto cols = Columns();
            if (!v || i.column() >= static_cast<int>(cols.size())) {
                User([this] { Control().UserDblClick(); });
                return;
            }
            User([&] { v->UserDblClickCell(i.row(), cols[static_cast<size_t>(i.column())]); });
        });
        // A header click sorts (or runs the view's header handler), as the model decides.
        QObject::connect(w->horizontalHeader(), &QHeaderView::sectionClicked, Context(), [this](int section) {
            ui::TcxGridDBTableView* v = View();
            const auto cols = Columns();
            if (!v || section < 0 || section >= static_cast<int>(cols.size()))
                return;
            if (User([&] { v->UserHeaderClick(cols[static_cast<size_t>(section)]); }))
                model->Reset();
        });
    }
    ui::TcxGridDBTableView* View() const { return static_cast<ui::TcxGrid&>(Control()).ActiveView(); }
    std::vector<ui::TcxGridDBColumn*> Columns() const
    {
        ui::TcxGridDBTableView* v = View();
        return v ? v->VisibleColumns() : std::vector<ui::TcxGridDBColumn*> {};
    }
    void SyncContent() override
    {
        SyncScope scope(*this);
        GridTable* t = Table();
        ui::TcxGridDBTableView* v = View();
        // the cells are repainted while the rows and columns stay (an open editor stays with them)
        Refresh(t, model);
        t->horizontalHeader()->setVisible(!v || v->OptionsView.Header);
        t->verticalHeader()->setVisible(v && v->OptionsView.Indicator);
        const auto cols = Columns();
        for (size_t i = 0; i < cols.size(); ++i)
            SetColumnWidth(t, static_cast<int>(i), cols[i]->Width(), v->LongestTexts(*cols[i]));
        if (v && v->OptionsView.ColumnAutoWidth)
            t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // Bands over the header and the footer summaries under the rows.
        t->bands.clear();
        if (auto* banded = dynamic_cast<ui::TcxGridDBBandedTableView*>(v)) {
            for (const auto& h : banded->BandHeadings()) {
                std::vector<int> sections(static_cast<size_t>(h.Count));
                for (int k = 0; k < h.Count; ++k)
                    sections[static_cast<size_t>(k)] = h.First + k;
                const QString caption = ToQt(h.Caption);
                if (!v->OptionsView.ColumnAutoWidth)
                    FitBand(t, caption, sections);
                t->bands.emplace_back(caption, std::move(sections));
            }
        }
        t->showFooter = v && v->OptionsView.Footer;
        t->footers.clear();
        if (t->showFooter)
            for (ui::TcxGridDBColumn* c : cols)
                t->footers.push_back(ToQt(v->FooterText(*c)));
        t->updateGeometries();
        if (!v)
            return;
        const auto it = std::find(cols.begin(), cols.end(), v->FocusedColumn());
        ShowCell(v->FocusedRowIndex(), it == cols.end() ? 0 : static_cast<int>(it - cols.begin()), v->Editor());
    }
};

// The plain data grid.
struct DBGridView : GridViewBase {
    DBGridView(ui::TControl& c, GridTable* w, FormView& f)
        : GridViewBase(c, w, f)
    {
        RowTableModel::Source src;
        src.rowCount = [this] { return Grid().RowCount(); };
        src.columnCount = [this] { return Grid().ColumnCount(); };
        src.header = [this](int c) { return ToQt(Grid().Columns(c).Title.Caption); };
        src.text = [this](int r, int c) { return ToQt(Grid().DisplayText(r, c)); };
        src.look = [this](int r, int c) { return LookOf(Grid().CellStyleAt(r, c)); };
        src.editable = [this](int, int c) { return Grid().CanEditCell(c); };
        src.edit = [this](int r, int c, const QString& text) {
            bool ok = false;
            User([&] { ok = Grid().UserEditCell(r, c, FromQt(text)); });
            return ok;
        };
        Attach(src, [this] { return &Grid().Editor(); });
        w->editorTyped = [this](const QString& text) {
            if (!Syncing())
                Grid().SetEditText(FromQt(text));
        };
        QObject::connect(w, &QTableView::pressed, Context(), [this](const QModelIndex& i) {
            ui::ShiftState shift = 0;
            const auto mods = QApplication::keyboardModifiers();
            if (mods & Qt::ShiftModifier)
                shift |= ui::ssShift;
            if (mods & Qt::ControlModifier)
                shift |= ui::ssCtrl;
            if (User([&] { Grid().UserClickCell(i.row(), i.column(), shift); }))
                SyncContent();
        });
        QObject::connect(w, &QTableView::doubleClicked, Context(),
                         [this](const QModelIndex& i) { User([&] { Grid().UserDblClickCell(i.row(), i.column()); }); });
        QObject::connect(w->horizontalHeader(), &QHeaderView::sectionClicked, Context(),
                         [this](int column) { User([&] { Grid().UserTitleClick(column); }); });
    }
    ui::TDBGrid& Grid() const { return static_cast<ui::TDBGrid&>(Control()); }
    void SyncContent() override
    {
        SyncScope scope(*this);
        GridTable* t = Table();
        Refresh(t, model);
        t->horizontalHeader()->setVisible(Grid().Options & ui::dgTitles);
        t->verticalHeader()->setVisible(Grid().Options & ui::dgIndicator);
        t->setShowGrid(Grid().Options & (ui::dgColLines | ui::dgRowLines));
        for (int i = 0; i < Grid().ColumnCount(); ++i)
            SetColumnWidth(t, i, Grid().Columns(i).Width, {Grid().LongestText(i)});
        ShowCell(Grid().CurrentRow(), Grid().SelectedIndex(), Grid().Editor());
    }
};

// The planner: a bar with each day's name and date on top, then the day columns with their items
// at their positions, each note painted from its styled runs. The days scroll sideways a whole
// column at a time: the scroll bar, the wheel and the arrow keys move the model's first visible
// column, which the view follows.
class PlannerWidget : public QAbstractScrollArea {
public:
    explicit PlannerWidget(QWidget* parent)
        : QAbstractScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        horizontalScrollBar()->setSingleStep(1);
        // The thumb stands out from its trough, so that a person grabs it and not the trough
        // (a click there pages).
        horizontalScrollBar()->setStyleSheet(
            "QScrollBar:horizontal { background: #f4f4f4; height: 16px; margin: 0 16px; border: 1px solid #c8c8c8; }"
            "QScrollBar::handle:horizontal { background: #8c8c8c; border: 1px solid #606060; border-radius: 3px;"
            " min-width: 24px; margin: 2px 0; }"
            "QScrollBar::handle:horizontal:hover, QScrollBar::handle:horizontal:pressed { background: #6e6e6e; }"
            "QScrollBar::add-line:horizontal { width: 16px; subcontrol-position: right; subcontrol-origin: margin;"
            " background: #e0e0e0; border: 1px solid #c8c8c8; }"
            "QScrollBar::sub-line:horizontal { width: 16px; subcontrol-position: left; subcontrol-origin: margin;"
            " background: #e0e0e0; border: 1px solid #c8c8c8; }"
            "QScrollBar::left-arrow:horizontal, QScrollBar::right-arrow:horizontal { width: 6px; height: 6px;"
            " background: #505050; }"
            "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }");
    }
    ui::TPlanner* planner = nullptr;
    std::function<void(int column, int position, bool dbl)> clicked;
    std::function<void(int columns)> scrolled; // a person's scroll, in whole days
    std::function<void()> resized;
    static constexpr int kBar = 36, kRow = 84;

    // A day's width: the planner's, or more where a card's title line (its first) needs it.
    int ColumnWidth() const { return std::max(planner ? planner->PositionWidth() : 1, titleWidth_); }
    void MeasureTitles()
    {
        titleWidth_ = 0;
        if (!planner)
            return;
        for (int i = 0; i < planner->ItemCount(); ++i) {
            ui::TPlannerItem& item = planner->Items(i);
            const auto lines = item.NoteLines();
            // the card's frame and the note's margins, 3 + 4 px, and 4 px for a bold glyph's overhang
            if (!lines.empty())
                titleWidth_ = std::max(titleWidth_, LineAdvance(item, lines.front()) + 12);
        }
    }
    int ColumnX(int column) const { return (column - planner->FirstVisibleColumn()) * ColumnWidth(); }
    bool CellAt(QPoint p, int& column, int& position) const
    {
        if (!planner || p.y() < kBar)
            return false;
        column = planner->FirstVisibleColumn() + p.x() / std::max(1, ColumnWidth());
        position = (p.y() - kBar) / kRow;
        return column < planner->DayCount() && position < planner->Positions();
    }
    // The whole day columns the visible part holds.
    int ColumnsThatFit() const { return std::max(1, viewport()->width() / std::max(1, ColumnWidth())); }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        int c = 0, p = 0;
        if (e->button() == Qt::LeftButton && clicked && CellAt(e->position().toPoint(), c, p))
            clicked(c, p, false);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        int c = 0, p = 0;
        if (e->button() == Qt::LeftButton && clicked && CellAt(e->position().toPoint(), c, p))
            clicked(c, p, true);
    }
    // A wheel notch is a day; the vertical wheel scrolls the days too, as they only go sideways.
    void wheelEvent(QWheelEvent* e) override
    {
        const QPoint d = e->angleDelta();
        wheel_ += d.x() != 0 ? d.x() : d.y();
        const int notches = wheel_ / 120;
        wheel_ -= notches * 120;
        if (notches && scrolled)
            scrolled(-notches);
        e->accept();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractScrollArea::resizeEvent(e);
        if (resized)
            resized();
    }
    // The window's font comes after the first measure: the days are measured again in it.
    void changeEvent(QEvent* e) override
    {
        QAbstractScrollArea::changeEvent(e);
        if (e->type() == QEvent::FontChange && resized)
            resized();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!planner)
            return;
        QWidget* area = viewport();
        QPainter p(area);
        p.fillRect(area->rect(), Qt::white);
        const int w = ColumnWidth();
        const QColor line(192, 192, 192);
        for (int c = planner->FirstVisibleColumn(); c < planner->DayCount(); ++c) {
            const int x = ColumnX(c);
            if (x > area->width())
                break;
            const QRect bar(x, 0, w, kBar);
            p.fillRect(bar, QColor(240, 240, 240));
            p.setPen(line);
            p.drawRect(bar.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            p.drawText(bar.adjusted(2, 2, -2, -kBar / 2), Qt::AlignCenter, ToQt(planner->ColumnDayName(c)));
            p.drawText(bar.adjusted(2, kBar / 2, -2, -2), Qt::AlignCenter, ToQt(planner->ColumnDateText(c)));
            p.setPen(line);
            p.drawLine(x + w - 1, kBar, x + w - 1, area->height());
        }
        for (int i = 0; i < planner->ItemCount(); ++i) {
            ui::TPlannerItem& item = planner->Items(i);
            const int column = planner->ColumnOfDate(item.ItemStartTime);
            if (column < planner->FirstVisibleColumn())
                continue;
            const QRect r(ColumnX(column) + 1, kBar + item.ItemPos * kRow + 1, w - 3, kRow - 3);
            if (r.left() > area->width() || r.top() > area->height())
                continue;
            p.fillRect(r, ColorOf(item.Color).value_or(Qt::white));
            p.setPen(planner->SelectedItem() == &item ? Qt::black : QColor(128, 128, 128));
            p.drawRect(r);
            PaintNote(p, item, r.adjusted(2, 1, -2, -1));
        }
    }
    void PaintNote(QPainter& p, ui::TPlannerItem& item, QRect r)
    {
        const QColor fallback = ColorOf(item.Font.Color).value_or(Qt::black);
        int y = r.top();
        for (const ui::NoteLine& line : item.NoteLines()) {
            QFont f = font();
            const int h = QFontMetrics(f).height();
            if (y + h > r.bottom() + 1)
                break;
            const QRect lr(r.left(), y, r.width(), h);
            if (line.background)
                p.fillRect(lr, ColorOf(*line.background).value_or(Qt::transparent));
            // The runs side by side, the line placed as its paragraph says.
            const int total = LineAdvance(item, line);
            int x = line.alignment == ui::Alignment::Center     ? r.left() + (r.width() - total) / 2
                : line.alignment == ui::Alignment::RightJustify ? r.right() - total
                                                                : r.left();
            x = std::max(x, r.left());
            for (const ui::NoteRun& run : line.runs) {
                f.setBold(run.bold || (item.Font.Style & ui::fsBold));
                f.setItalic(run.italic);
                f.setUnderline(run.underline);
                p.setFont(f);
                const QString text = ToQt(run.text);
                const int adv = QFontMetrics(f).horizontalAdvance(text);
                if (run.background)
                    p.fillRect(QRect(x, y, adv, h), ColorOf(*run.background).value_or(Qt::transparent));
                p.setPen(run.color ? ColorOf(*run.color).value_or(fallback) : fallback);
                p.drawText(QRect(x, y, r.right() - x, h), Qt::AlignLeft | Qt::AlignVCenter, text);
                x += adv;
            }
            y += h;
        }
    }

private:
    // The width of a note line's runs side by side in their fonts.
    int LineAdvance(const ui::TPlannerItem& item, const ui::NoteLine& line) const
    {
        QFont f = font();
        int total = 0;
        for (const ui::NoteRun& run : line.runs) {
            f.setBold(run.bold || (item.Font.Style & ui::fsBold));
            f.setItalic(run.italic);
            total += QFontMetrics(f).horizontalAdvance(ToQt(run.text));
        }
        return total;
    }
    int wheel_ = 0;
    int titleWidth_ = 0;
};

struct PlannerView : ControlView {
    PlannerView(ui::TControl& c, PlannerWidget* w, FormView& f)
        : ControlView(c, w, f)
    {
        w->planner = &Planner();
        w->clicked = [this](int column, int position, bool dbl) {
            ui::TPlanner& pl = Planner();
            User([&] {
                if (dbl)
                    pl.UserDblClickAt(column, position);
                else
                    pl.UserSelectItem(pl.ItemAt(column, position));
            }) &&
                (Widget()->update(), true);
        };
        w->scrolled = [this](int columns) { User([&] { Planner().UserScrollColumns(columns); }); };
        w->resized = [this] { SyncContent(); };
        QObject::connect(w->horizontalScrollBar(), &QScrollBar::valueChanged, Context(), [this](int value) {
            if (!Syncing())
                User([&] { Planner().UserScrollColumns(value - Planner().FirstVisibleColumn()); });
        });
    }
    ~PlannerView() override
    {
        auto* w = static_cast<PlannerWidget*>(Widget());
        w->clicked = nullptr;
        w->scrolled = nullptr;
        w->resized = nullptr;
        w->planner = nullptr;
    }
    ui::TPlanner& Planner() const { return static_cast<ui::TPlanner&>(Control()); }
    void SyncContent() override
    {
        SyncScope s(*this);
        auto* w = static_cast<PlannerWidget*>(Widget());
        ui::TPlanner& pl = Planner();
        w->MeasureTitles();
        pl.SetVisibleColumns(w->ColumnsThatFit());
        QScrollBar* bar = w->horizontalScrollBar();
        bar->setRange(0, pl.LastFirstVisibleColumn());
        bar->setPageStep(pl.VisibleColumns());
        bar->setValue(pl.FirstVisibleColumn());
        w->viewport()->update();
    }
    bool ClicksItself() const override { return true; }
    bool FillsHeight() const override { return true; }
    int PreferredWidth() const override { return -1; }
    int PreferredHeight() const override { return 200; }
    bool PaintsBackground() const override { return false; }
};

struct LookupComboView : ControlView {
    bool closePending = false;
    LookupComboView(ui::TControl& c, DropDownWidget* w, FormView& f)
        : ControlView(c, w, f)
    {
        QObject::connect(w, QOverload<int>::of(&QComboBox::activated), Context(), [this](int i) {
            if (Syncing())
                return;
            closePending = false; // the choice ends the drop-down itself
            if (User([&] { Box().UserSelect(i); }))
                SyncContent();
        });
        w->dropped = [this] {
            if (!Syncing())
                User([this] { Box().UserDropDown(); });
        };
        w->closed = [this] {
            if (Syncing())
                return;
            closePending = true;
            QTimer::singleShot(0, Context(), [this] {
                if (closePending) {
                    closePending = false;
                    User([this] { Box().UserCloseUp(); });
                }
            });
        };
    }
    ~LookupComboView() override
    {
        auto* w = static_cast<DropDownWidget*>(Widget());
        w->dropped = nullptr;
        w->closed = nullptr;
    }
    ui::TDBLookupComboBox& Box() const { return static_cast<ui::TDBLookupComboBox&>(Control()); }
    void SyncContent() override
    {
        SyncScope s(*this);
        auto* w = static_cast<DropDownWidget*>(Widget());
        QStringList items;
        for (int i = 0; i < Box().ItemCount(); ++i)
            items << ToQt(Box().ItemText(i));
        bool same = w->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i)
            same = w->itemText(i) == items[i];
        if (!same) {
            w->clear();
            w->addItems(items);
        }
        w->setCurrentIndex(static_cast<int>(items.indexOf(ToQt(Box().Text()))));
        w->setEnabled(Box().Enabled() && !Box().ReadOnly());
    }
    bool ClicksItself() const override { return true; }
    bool NativeKey(int key, bool, bool alt) const override
    {
        return key == Qt::Key_F4 || (alt && (key == Qt::Key_Down || key == Qt::Key_Up));
    }
    int PreferredWidth() const override { return -1; }
    bool PaintsBackground() const override { return false; }
};

} // namespace

void RegisterDataWidgets()
{
    RegisterStandardWidget("TDBLookupComboBox",
                           [](ui::TControl& c, QWidget* parent, FormView& f) -> std::unique_ptr<ControlView> {
                               return std::make_unique<LookupComboView>(c, new DropDownWidget(parent), f);
                           });
    RegisterStandardWidget("TcxGrid",
                           [](ui::TControl& c, QWidget* parent, FormView& f) -> std::unique_ptr<ControlView> {
                               return std::make_unique<CxGridView>(c, MakeTable(parent), f);
                           });
    RegisterStandardWidget("TDBGrid",
                           [](ui::TControl& c, QWidget* parent, FormView& f) -> std::unique_ptr<ControlView> {
                               return std::make_unique<DBGridView>(c, MakeTable(parent), f);
                           });
    RegisterStandardWidget("TPlanner",
                           [](ui::TControl& c, QWidget* parent, FormView& f) -> std::unique_ptr<ControlView> {
                               return std::make_unique<PlannerView>(c, new PlannerWidget(parent), f);
                           });
}

} // namespace platform::qt
