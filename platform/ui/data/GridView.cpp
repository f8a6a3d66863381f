#include "platform/ui/data/GridView.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Text.h"
#include "platform/ui/data/FieldLink.h"
#include "platform/ui/data/RowAccess.h"
#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

double number(const db::Variant& v)
{
    switch (v.kind()) {
    case db::Variant::Kind::Integer:
        return double(v.asInteger());
    case db::Variant::Kind::Number:
        return v.asNumber();
    case db::Variant::Kind::Date:
        return v.asDate();
    case db::Variant::Kind::Text: {
        auto d = sys::tryStrToFloat(v.asText());
        return d ? *d : 0.0;
    }
    default:
        return 0.0;
    }
}

// NULLs first, then numbers and dates by value, texts by their characters.
int compare(const db::Variant& a, const db::Variant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.kind() == db::Variant::Kind::Text || b.kind() == db::Variant::Kind::Text) {
        int c = a.asText().compare(b.asText());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    double x = number(a), y = number(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::string formatted(const db::Variant& v, const std::string& format, const db::Field* f)
{
    return rows::DisplayText(v, f, format);
}

// A lookup cell's list, when it is open.
db::DataSet* lookupList(const ColumnProperties& p)
{
    db::DataSet* list = p.ListSource ? p.ListSource->GetDataSet() : nullptr;
    return list && list->Active() ? list : nullptr;
}

// The list field a lookup cell shows (the first of its list fields).
std::string shownField(const ColumnProperties& p) { return p.ListFieldNames.substr(0, p.ListFieldNames.find(';')); }

bool guarded(Component* sender, const std::function<void()>& fn) { return Application().Guard(sender, fn); }

template <class E, class... A> void call(const E& e, A&&... args)
{
    if (e) {
        E h = e;
        h(std::forward<A>(args)...);
    }
}

} // namespace

// ---- styles --------------------------------------------------------------------------------

void TcxStyle::ApplyTo(CellStyle& s) const
{
    if (Color)
        s.color = *Color;
    if (TextColor)
        s.fontColor = *TextColor;
    if (FontStyle)
        s.fontStyle = *FontStyle;
}

void TcxGridTableViewStyleSheet::Notification(Component* removed)
{
    for (TcxStyle** p : {&Content, &ContentEven, &ContentOdd, &Header, &Footer, &Selection, &Inactive})
        if (*p == removed)
            *p = nullptr;
    Component::Notification(removed);
}

// ---- column --------------------------------------------------------------------------------

TcxGridDBColumn::TcxGridDBColumn(Component* owner, TcxGridDBTableView* view)
    : Component(owner)
    , view_(view)
{
}
TcxGridDBColumn::~TcxGridDBColumn()
{
    if (view_)
        view_->removeColumn(this);
}

void TcxGridDBColumn::BeforeDestruction()
{
    if (view_)
        view_->removeColumn(this);
    view_ = nullptr;
    Component::BeforeDestruction();
}

void TcxGridDBColumn::Notification(Component* removed)
{
    if (removed == view_)
        view_ = nullptr;
    if (removed == StyleContent)
        StyleContent = nullptr;
    Component::Notification(removed);
}

int TcxGridDBColumn::Index() const
{
    if (!view_)
        return -1;
    auto& c = view_->columns_;
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void TcxGridDBColumn::SetIndex(int i)
{
    if (!view_)
        return;
    auto& c = view_->columns_;
    c.erase(std::find(c.begin(), c.end(), this));
    c.insert(c.begin() + std::clamp(i, 0, int(c.size())), this);
    view_->Notify(Prop::Layout);
}

void TcxGridDBColumn::SetFieldName(const std::string& name)
{
    DataBinding.FieldName = name;
    if (view_)
        view_->Invalidate();
}

db::Field* TcxGridDBColumn::Field() const
{
    db::DataSet* ds = view_ ? view_->DataSet() : nullptr;
    if (!ds || !ds->Active() || DataBinding.FieldName.empty())
        return nullptr;
    return ds->FindField(DataBinding.FieldName);
}

void TcxGridDBColumn::SetCaption(const std::string& c)
{
    if (c == caption_)
        return;
    caption_ = c;
    if (view_)
        view_->Notify(Prop::Layout);
}

void TcxGridDBColumn::SetVisible(bool v)
{
    if (v == visible_)
        return;
    visible_ = v;
    if (view_) {
        if (!v && view_->focusedColumn_ == this)
            view_->focusFirstColumn();
        view_->Notify(Prop::Layout);
    }
}

void TcxGridDBColumn::SetWidth(int w)
{
    if (w == width_)
        return;
    width_ = w;
    if (view_)
        view_->Notify(Prop::Layout);
}

void TcxGridDBColumn::SetEditable(bool v)
{
    if (v == editable_)
        return;
    editable_ = v;
    if (view_)
        view_->Notify(Prop::Layout);
}

void TcxGridDBColumn::SetFocusable(bool v)
{
    if (v == focusable_)
        return;
    focusable_ = v;
    if (view_) {
        if (!v && view_->focusedColumn_ == this)
            view_->focusFirstColumn();
        view_->Notify(Prop::Layout);
    }
}

void TcxGridDBColumn::SetSortOrder(SortOrder s)
{
    if (s == sortOrder_)
        return;
    sortOrder_ = s;
    if (!view_)
        return;
    if (s == SortOrder::None) {
        int old = sortIndex_;
        sortIndex_ = -1;
        for (auto* c : view_->columns_)
            if (c->sortIndex_ > old)
                --c->sortIndex_;
    } else if (sortIndex_ < 0) {
        int n = 0;
        for (auto* c : view_->columns_)
            if (c->sortIndex_ >= 0)
                ++n;
        sortIndex_ = n;
    }
    view_->Invalidate();
}

// ---- view ----------------------------------------------------------------------------------

class TcxGridDBTableView::Link : public db::DataLink {
public:
    explicit Link(TcxGridDBTableView& v)
        : view_(v)
    {
    }
    void DataChanged(db::Field*) override
    {
        if (!rows::Reading())
            view_.rowsChanged();
    }
    void StateChanged() override { view_.rowsChanged(); }
    // A column that edits the field names it by its title.
    std::string CaptionOf(const db::Field& f) const override
    {
        for (int i = 0; i < view_.ColumnCount(); ++i)
            if (TcxGridDBColumn* c = view_.Columns(i); c->Field() == &f && !c->Caption().empty())
                return c->Caption();
        return {};
    }

private:
    TcxGridDBTableView& view_;
};

struct TcxGridDBTableView::Summary {
    bool valid = false;
    double sum = 0;
    int count = 0; // rows
    int values = 0; // non-null values
    db::Variant min, max;
    void add(const db::Variant& v)
    {
        ++count;
        if (v.isNull())
            return;
        ++values;
        sum += number(v);
        if (min.isNull() || compare(v, min) < 0)
            min = v;
        if (max.isNull() || compare(v, max) > 0)
            max = v;
    }
};

TcxGridDBTableView::TcxGridDBTableView(Component* owner)
    : Component(owner)
    , link_(std::make_unique<Link>(*this))
{
}
TcxGridDBTableView::~TcxGridDBTableView()
{
    for (auto* c : columns_)
        c->view_ = nullptr;
}

void TcxGridDBTableView::BeforeDestruction()
{
    for (auto* c : columns_)
        c->view_ = nullptr;
    columns_.clear();
    link_->SetDataSource(nullptr);
    Component::BeforeDestruction();
}

void TcxGridDBTableView::Notification(Component* removed)
{
    if (removed == styleSheet_)
        styleSheet_ = nullptr;
    for (TcxStyle** p : {&StyleContentEven, &StyleContentOdd, &StyleSelection})
        if (*p == removed)
            *p = nullptr;
    if (removed == static_cast<Component*>(grid_))
        grid_ = nullptr;
    Component::Notification(removed);
}

db::DataSource* TcxGridDBTableView::DataSource() const { return link_->GetDataSource(); }
void TcxGridDBTableView::SetDataSource(db::DataSource* s)
{
    link_->SetDataSource(s);
    selected_.clear();
    Invalidate();
}
db::DataSet* TcxGridDBTableView::DataSet() const { return link_->GetDataSet(); }

TcxGridDBColumn* TcxGridDBTableView::CreateColumn(const std::string& name)
{
    auto* c = Make<TcxGridDBColumn>(Owner(), name, this);
    addColumn(c);
    return c;
}

void TcxGridDBTableView::addColumn(TcxGridDBColumn* c)
{
    columns_.push_back(c);
    if (!focusedColumn_ && c->Visible() && c->Focusable())
        focusedColumn_ = c;
    Notify(Prop::Layout);
}

void TcxGridDBTableView::removeColumn(TcxGridDBColumn* c)
{
    std::erase(columns_, c);
    std::erase_if(sums_, [c](auto& p) { return p.first == c; });
    if (focusedColumn_ == c)
        focusFirstColumn();
    if (c->sortIndex_ >= 0)
        orderValid_ = false;
    Notify(Prop::Layout);
}

TcxGridDBColumn* TcxGridDBTableView::GetColumnByFieldName(const std::string& name) const
{
    for (auto* c : columns_)
        if (sys::upperCase(c->DataBinding.FieldName) == sys::upperCase(name))
            return c;
    return nullptr;
}

std::vector<TcxGridDBColumn*> TcxGridDBTableView::VisibleColumns() const
{
    std::vector<TcxGridDBColumn*> v;
    for (auto* c : columns_)
        if (c->Visible())
            v.push_back(c);
    return v;
}

void TcxGridDBTableView::focusFirstColumn()
{
    focusedColumn_ = nullptr;
    for (auto* c : columns_)
        if (c->Visible() && c->Focusable()) {
            focusedColumn_ = c;
            break;
        }
}

void TcxGridDBTableView::SetStyleSheet(TcxGridTableViewStyleSheet* s)
{
    styleSheet_ = s;
    Notify(Prop::Layout);
}

void TcxGridDBTableView::Notify(Prop what) const
{
    auto* self = const_cast<TcxGridDBTableView*>(this);
    if (updateCount_ > 0) {
        self->pendingNotice_ = true;
        return;
    }
    self->Changed(what);
    if (grid_)
        grid_->Changed(what);
}

void TcxGridDBTableView::rowsChanged()
{
    db::DataSet* ds = DataSet();
    bool browsing = ds && ds->State() == db::DataSetState::Browse;
    // while a row is edited the order stays and the sums are corrected by that row only
    if (browsing || !ds || !ds->Active()) {
        orderValid_ = false;
        sums_.clear();
    }
    if (!ds || !ds->Active()) {
        selected_.clear();
        editor_.Hide();
    }
    Notify(Prop::Other);
}

void TcxGridDBTableView::Invalidate()
{
    orderValid_ = false;
    sums_.clear();
    Notify(Prop::Other);
}

void TcxGridDBTableView::BeginUpdate() { ++updateCount_; }
void TcxGridDBTableView::EndUpdate()
{
    if (updateCount_ == 0 || --updateCount_ > 0)
        return;
    if (pendingNotice_) {
        pendingNotice_ = false;
        Notify(Prop::Other);
    }
}

int TcxGridDBTableView::fieldIndex(const TcxGridDBColumn& c) const
{
    db::Field* f = c.Field();
    return f ? f->Index() : -1;
}

void TcxGridDBTableView::ensureOrder() const
{
    if (orderValid_)
        return;
    orderValid_ = true;
    order_.clear();
    db::DataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return;
    std::vector<const TcxGridDBColumn*> keys;
    for (auto* c : columns_)
        if (c->sortIndex_ >= 0 && c->Field())
            keys.push_back(c);
    if (keys.empty())
        return;
    std::sort(keys.begin(), keys.end(), [](auto* a, auto* b) { return a->sortIndex_ < b->sortIndex_; });
    std::vector<int> fields;
    for (auto* k : keys)
        fields.push_back(fieldIndex(*k));
    // the sort keys of every row, held only while sorting
    std::vector<std::vector<db::Variant>> values;
    values.reserve(size_t(rows::Count(*ds)));
    rows::ForEach(*ds, [&](const rows::Row& r) {
        std::vector<db::Variant> v;
        v.reserve(fields.size());
        for (int f : fields)
            v.push_back(r.Value(f));
        values.push_back(std::move(v));
    });
    order_.resize(values.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = int(i);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            int c = compare(values[size_t(a)][k], values[size_t(b)][k]);
            if (c != 0)
                return keys[k]->GetSortOrder() == SortOrder::Descending ? c > 0 : c < 0;
        }
        return false;
    });
}

int TcxGridDBTableView::RowCount() const
{
    db::DataSet* ds = DataSet();
    return ds ? rows::ShownCount(*ds) : 0;
}

int TcxGridDBTableView::InsertedRowIndex() const
{
    db::DataSet* ds = DataSet();
    if (!ds || !ds->Active() || rows::InsertPosition(*ds) < 0)
        return -1;
    ensureOrder();
    // in the dataset's order the new row stands where it goes; sorted, it comes last
    return order_.empty() ? rows::InsertPosition(*ds) : rows::Count(*ds);
}

int TcxGridDBTableView::RecordIndex(int viewRow) const
{
    if (viewRow < 0 || viewRow >= RowCount())
        return -1;
    const int inserted = InsertedRowIndex();
    if (viewRow == inserted)
        return -1;
    if (inserted >= 0 && viewRow > inserted)
        --viewRow;
    ensureOrder();
    if (order_.empty())
        return viewRow;
    return viewRow < int(order_.size()) ? order_[size_t(viewRow)] : viewRow;
}

int TcxGridDBTableView::ViewRowOfRecord(int record) const
{
    if (record < 0)
        return -1;
    ensureOrder();
    int row = record;
    if (!order_.empty()) {
        auto it = std::find(order_.begin(), order_.end(), record);
        if (it != order_.end())
            row = int(it - order_.begin());
    }
    const int inserted = InsertedRowIndex();
    return inserted >= 0 && row >= inserted ? row + 1 : row;
}

db::Variant TcxGridDBTableView::Value(int viewRow, const TcxGridDBColumn& column) const
{
    db::DataSet* ds = DataSet();
    int f = fieldIndex(column);
    if (!ds || f < 0 || viewRow < 0)
        return {};
    if (viewRow == InsertedRowIndex())
        return ds->fieldValue(f);
    return rows::Value(*ds, RecordIndex(viewRow), f);
}

std::string TcxGridDBTableView::DisplayText(int viewRow, const TcxGridDBColumn& column) const
{
    db::Variant v = Value(viewRow, column);
    std::string text;
    const ColumnProperties& p = column.Properties;
    if (p.Kind == EditorKind::CheckBox) {
        text = {};
    } else if (p.Kind == EditorKind::LookupComboBox && !v.isNull()) {
        if (db::DataSet* list = lookupList(p))
            text = rows::Text(list->Lookup(p.KeyFieldNames, v, shownField(p)));
    } else {
        text = formatted(v, p.DisplayFormat, column.Field());
    }
    if (column.OnGetDisplayText) {
        auto h = column.OnGetDisplayText;
        h(const_cast<TcxGridDBColumn&>(column), viewRow, text);
    }
    return text;
}

void TcxGridDBTableView::ForEachRow(const std::function<void(int, int)>& fn) const
{
    int n = RowCount();
    for (int i = 0; i < n; ++i)
        fn(i, RecordIndex(i));
}

int TcxGridDBTableView::FocusedRowIndex() const
{
    db::DataSet* ds = DataSet();
    if (!ds || RowCount() == 0)
        return -1;
    if (const int inserted = InsertedRowIndex(); inserted >= 0)
        return inserted;
    return ViewRowOfRecord(rows::Current(*ds));
}

void TcxGridDBTableView::SetFocusedRowIndex(int viewRow)
{
    db::DataSet* ds = DataSet();
    if (!ds || viewRow < 0 || viewRow >= RowCount())
        return;
    int prev = FocusedRowIndex();
    if (viewRow == prev)
        return;
    PostEdit();
    // the write may have moved the rows (a post, a handler)
    if (viewRow >= RowCount())
        return;
    prev = FocusedRowIndex();
    if (viewRow == prev)
        return;
    int record = RecordIndex(viewRow);
    bool allow = true;
    call(OnCanFocusRecord, *this, record, allow);
    if (!allow)
        return;
    // leaving the new row posts it first (rows::MoveTo keeps `record` on the same row)
    rows::MoveTo(*ds, record);
    if (!OptionsSelection.MultiSelect)
        selected_.assign(1, rows::Current(*ds));
    Notify(Prop::Other);
    call(OnFocusedRecordChanged, *this, prev, FocusedRowIndex());
}

void TcxGridDBTableView::SetFocusedColumn(TcxGridDBColumn* c)
{
    if (c == focusedColumn_)
        return;
    if (c && (c->GridView() != this || !c->Visible() || !c->Focusable()))
        return;
    PostEdit();
    TcxGridDBColumn* prev = focusedColumn_;
    focusedColumn_ = c;
    try {
        call(OnFocusedItemChanged, *this, prev, c);
    } catch (...) {
        focusedColumn_ = prev;
        Notify(Prop::Other);
        throw;
    }
    Notify(Prop::Other);
}

bool TcxGridDBTableView::IsRowSelected(int viewRow) const
{
    int r = RecordIndex(viewRow);
    return r >= 0 && std::find(selected_.begin(), selected_.end(), r) != selected_.end();
}

void TcxGridDBTableView::ClearSelection()
{
    if (selected_.empty())
        return;
    selected_.clear();
    Notify(Prop::Other);
}

void TcxGridDBTableView::ClearSorting()
{
    for (auto* c : columns_) {
        c->sortOrder_ = SortOrder::None;
        c->sortIndex_ = -1;
    }
    Invalidate();
}

const TcxGridDBTableView::Summary& TcxGridDBTableView::summary(const TcxGridDBColumn& c) const
{
    for (auto& p : sums_)
        if (p.first == &c)
            return *p.second;
    auto s = std::make_unique<Summary>();
    db::DataSet* ds = DataSet();
    int f = fieldIndex(c);
    if (ds && ds->Active())
        rows::ForEach(*ds, [&](const rows::Row& r) { s->add(f >= 0 ? r.Value(f) : db::Variant()); });
    // read while a row is edited, the walk has its new values already; a row being inserted is
    // not among the rows walked and is added by FooterValue
    s->valid = ds && ds->State() != db::DataSetState::Edit;
    sums_.emplace_back(&c, std::move(s));
    return *sums_.back().second;
}

db::Variant TcxGridDBTableView::FooterValue(const TcxGridDBColumn& c) const
{
    if (c.Summary.FooterKind == SummaryKind::None)
        return {};
    db::DataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return {};
    Summary s = summary(c);
    // a row being edited or inserted counts with its new value
    db::Field* f = c.Field();
    if (s.valid && ds->State() == db::DataSetState::Edit && f) {
        db::Variant before = f->CurValue(), now = f->Value();
        if (!before.isNull()) {
            s.sum -= number(before);
            --s.values;
        }
        if (!now.isNull())
            s.add(now), --s.count;
    } else if (s.valid && ds->State() == db::DataSetState::Insert) {
        s.add(f ? f->Value() : db::Variant());
    }
    switch (c.Summary.FooterKind) {
    case SummaryKind::Sum:
        return s.sum;
    case SummaryKind::Count:
        return s.count;
    case SummaryKind::Min:
        return s.min;
    case SummaryKind::Max:
        return s.max;
    case SummaryKind::Average:
        return s.values ? db::Variant(s.sum / s.values) : db::Variant();
    case SummaryKind::None:
        break;
    }
    return {};
}

std::string TcxGridDBTableView::FooterText(const TcxGridDBColumn& c) const
{
    db::Variant v = FooterValue(c);
    if (v.isNull())
        return {};
    if (!c.Summary.FooterFormat.empty())
        return sys::formatFloat(c.Summary.FooterFormat, number(v));
    return formatted(v, c.Properties.DisplayFormat, c.Field());
}

namespace {
// How light a colour looks, 0 (black) to 255 (white).
int Lightness(Color c)
{
    const Color rgb = ColorToRGB(c);
    return ((rgb & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + ((rgb >> 16) & 0xFF) * 114) / 1000;
}
} // namespace

void KeepSelectionLegible(CellStyle& s)
{
    if (!s.selected)
        return;
    const int text = Lightness(s.fontColor), back = Lightness(s.color);
    if (std::abs(text - back) >= 100)
        return;
    // A light blue under a dark text, the dark selection under a light one.
    s.color = text < 128 ? RGB(204, 228, 247) : clHighlight;
    if (text >= 128)
        s.fontColor = clHighlightText;
}

CellStyle TcxGridDBTableView::CellStyleAt(int viewRow, TcxGridDBColumn& column) const
{
    CellStyle s;
    s.alignment = column.Properties.Alignment;
    if (styleSheet_) {
        if (styleSheet_->Content)
            styleSheet_->Content->ApplyTo(s);
        if (TcxStyle* alt = viewRow % 2 == 0 ? styleSheet_->ContentEven : styleSheet_->ContentOdd)
            alt->ApplyTo(s);
    }
    if (TcxStyle* alt = viewRow % 2 == 0 ? StyleContentEven : StyleContentOdd)
        alt->ApplyTo(s);
    if (column.StyleContent)
        column.StyleContent->ApplyTo(s);
    bool focusedRow = viewRow == FocusedRowIndex();
    s.selected = focusedRow || IsRowSelected(viewRow);
    s.focused = focusedRow && focusedColumn_ == &column;
    s.focusMark = s.focused && grid_ && grid_->Focused();
    if (s.selected) {
        s.color = clHighlight;
        s.fontColor = clHighlightText;
        if (styleSheet_ && styleSheet_->Selection)
            styleSheet_->Selection->ApplyTo(s);
        if (StyleSelection)
            StyleSelection->ApplyTo(s);
    }
    auto* self = const_cast<TcxGridDBTableView*>(this);
    call(OnCustomDrawCell, *self, viewRow, column, s);
    call(column.OnCustomDrawCell, *self, viewRow, column, s);
    KeepSelectionLegible(s);
    return s;
}

bool TcxGridDBTableView::CanEditCell(const TcxGridDBColumn& c) const
{
    if (!OptionsData.Editing || !c.Editable() || !c.Focusable() || !c.Visible() || c.Properties.ReadOnly)
        return false;
    db::Field* f = c.Field();
    if (!f || f->ReadOnly() || f->Calculated())
        return false;
    return f->GetDataSet().CanModify();
}

std::vector<std::string> TcxGridDBTableView::ListTexts(const TcxGridDBColumn& c) const
{
    const ColumnProperties& p = c.Properties;
    if (p.Kind == EditorKind::ComboBox)
        return p.Items;
    std::vector<std::string> texts;
    db::DataSet* list = p.Kind == EditorKind::LookupComboBox ? lookupList(p) : nullptr;
    db::Field* shown = list ? list->FindField(shownField(p)) : nullptr;
    if (!shown)
        return texts;
    const int f = shown->Index();
    rows::ForEach(*list, [&](const rows::Row& r) { texts.push_back(rows::Text(r.Value(f))); });
    return texts;
}

std::vector<std::string> TcxGridDBTableView::LongestTexts(const TcxGridDBColumn& c) const
{
    if (c.Properties.HasList())
        return ListTexts(c);
    if (c.Properties.Kind == EditorKind::CheckBox)
        return {};
    std::string longest = rows::LongestText(c.Field(), c.Properties.DisplayFormat);
    return longest.empty() ? std::vector<std::string> {} : std::vector<std::string> {std::move(longest)};
}

bool TcxGridDBTableView::ShowEdit(std::optional<std::string> start, bool dropDown)
{
    if (!focusedColumn_ || FocusedRowIndex() < 0 || !CanEditCell(*focusedColumn_))
        return false;
    if (editor_.Open()) {
        editor_.SetDropped(dropDown);
        Notify(Prop::Other);
        return true;
    }
    bool allow = true;
    call(OnEditing, *this, *focusedColumn_, allow);
    if (!allow)
        return false;
    // the editor holds the value as typed (no display format), or the character that opened it
    const ColumnProperties& p = focusedColumn_->Properties;
    const bool list = p.HasList();
    std::string text = start ? *start
        : list               ? DisplayText(FocusedRowIndex(), *focusedColumn_)
                             : rows::Text(Value(FocusedRowIndex(), *focusedColumn_));
    editor_.Show(p.Kind, std::move(text), start.has_value(),
                 list ? ListTexts(*focusedColumn_) : std::vector<std::string> {}, dropDown);
    Notify(Prop::Other);
    return true;
}

void TcxGridDBTableView::HideEdit()
{
    if (editor_.Hide())
        Notify(Prop::Other);
}

void TcxGridDBTableView::SetEditDropped(bool dropped)
{
    if (!editor_.Open() || editor_.Dropped() == dropped)
        return;
    editor_.SetDropped(dropped);
    Notify(Prop::Other);
}

void TcxGridDBTableView::PostEdit()
{
    if (!editor_.Open())
        return;
    const int row = FocusedRowIndex();
    TcxGridDBColumn* c = focusedColumn_;
    if (!editor_.Changed() || !c || row < 0) {
        HideEdit();
        return;
    }
    const std::string text = editor_.Text();
    std::string t = c->Properties.CharCase == CharCase::UpperCase ? sys::upperCase(text) : text;
    // written while the editor is still open: a refusal leaves it open with what was typed
    writeCell(row, *c, cellValue(*c, t), true);
    HideEdit();
}

bool TcxGridDBTableView::UserPostEdit()
{
    return guarded(this, [&] { PostEdit(); });
}

bool TcxGridDBTableView::UserPickEditItem(int item)
{
    if (!editor_.Open() || !focusedColumn_)
        return false;
    const int row = FocusedRowIndex();
    bool ok = UserPickItem(row, focusedColumn_, item);
    if (ok)
        HideEdit();
    return ok;
}

db::Variant TcxGridDBTableView::cellValue(const TcxGridDBColumn& c, const std::string& text) const
{
    const ColumnProperties& p = c.Properties;
    if (p.Kind != EditorKind::LookupComboBox || text.empty())
        return db::Variant(text);
    // the list row the text describes: the same description, else the only one it begins
    db::DataSet* list = lookupList(p);
    db::Field* key = list ? list->FindField(p.KeyFieldNames) : nullptr;
    if (!key)
        return db::Variant(text);
    const std::string wanted = sys::upperCase(text);
    const std::vector<std::string> texts = ListTexts(c);
    int exact = -1, begins = -1, beginning = 0;
    for (int i = 0; i < int(texts.size()) && exact < 0; ++i) {
        const std::string t = sys::upperCase(texts[size_t(i)]);
        if (t == wanted)
            exact = i;
        else if (t.compare(0, wanted.size(), wanted) == 0 && beginning++ == 0)
            begins = i;
    }
    const int found = exact >= 0 ? exact : (beginning == 1 ? begins : -1);
    if (found < 0)
        throw GridValidationError("O valor \"" + text + "\" não existe na lista de " + c.Caption() + ".");
    return rows::Value(*list, found, key->Index());
}

bool TcxGridDBTableView::writeCell(int viewRow, TcxGridDBColumn& c, db::Variant value, bool validate)
{
    if (!CanEditCell(c))
        return false;
    SetFocusedRowIndex(viewRow);
    if (FocusedRowIndex() != viewRow)
        return false;
    SetFocusedColumn(&c);
    if (focusedColumn_ != &c)
        return false;
    bool allow = true;
    call(OnEditing, *this, c, allow);
    if (!allow)
        return false;
    db::Field* f = c.Field();
    const std::string caption = !c.Caption().empty() ? c.Caption() : f ? f->DisplayLabel() : std::string();
    bool written = false;
    // the column's validation may write the value itself: a refusal there names the column too
    WriteNamingCaption(caption, [&] {
        // A text typed into a number or date cell is read as the field's type first, so that its
        // validation sees a value and a text that is none is refused here, as a cell without
        // validation refuses it.
        if (f && !f->OnSetText && value.kind() == db::Variant::Kind::Text &&
            (db::isNumericType(f->DataType()) || db::isDateType(f->DataType())))
            value = f->ValueOfText(value.asText());
        // what the field cannot hold is refused before the column's validation writes it
        if (f && !f->OnSetText)
            f->CheckHolds(value);
        if (validate && c.Properties.OnValidate) {
            std::string errorText = "Invalid input value";
            bool error = false;
            call(c.Properties.OnValidate, c, value, errorText, error);
            if (error)
                throw GridValidationError(errorText);
        }
        if (!f)
            return;
        db::DataSet& ds = f->GetDataSet();
        if (ds.State() == db::DataSetState::Browse)
            ds.Edit();
        if (value.kind() == db::Variant::Kind::Text || value.isNull())
            f->SetText(value.isNull() ? std::string() : value.asText());
        else
            f->SetValue(value);
        written = true;
    });
    if (!written)
        return false;
    call(c.Properties.OnChange, c);
    call(OnEditValueChanged, *this, c);
    return true;
}

bool TcxGridDBTableView::UserFocusRow(int viewRow)
{
    bool ok = false;
    guarded(this, [&] {
        SetFocusedRowIndex(viewRow);
        ok = FocusedRowIndex() == viewRow;
    });
    return ok;
}

bool TcxGridDBTableView::UserFocusColumn(TcxGridDBColumn* c)
{
    bool ok = false;
    guarded(this, [&] {
        SetFocusedColumn(c);
        ok = focusedColumn_ == c;
    });
    return ok;
}

bool TcxGridDBTableView::UserClickCell(int viewRow, TcxGridDBColumn* c, ShiftState shift)
{
    bool ok = false;
    guarded(this, [&] {
        SetFocusedRowIndex(viewRow);
        if (FocusedRowIndex() != viewRow)
            return;
        if (c && c->Focusable()) {
            SetFocusedColumn(c);
            if (focusedColumn_ != c)
                return;
        }
        int record = RecordIndex(viewRow);
        if (record < 0) {
            // the row being inserted is not among the stored rows a selection names
        } else if (OptionsSelection.MultiSelect) {
            if (shift & ssCtrl) {
                auto it = std::find(selected_.begin(), selected_.end(), record);
                if (it == selected_.end())
                    selected_.push_back(record);
                else
                    selected_.erase(it);
                anchor_ = viewRow;
            } else if ((shift & ssShift) && anchor_ >= 0) {
                selected_.clear();
                int a = std::min(anchor_, viewRow), b = std::max(anchor_, viewRow);
                for (int i = a; i <= b; ++i)
                    if (RecordIndex(i) >= 0)
                        selected_.push_back(RecordIndex(i));
            } else {
                selected_.assign(1, record);
                anchor_ = viewRow;
            }
            Notify(Prop::Other);
            call(OnSelectionChanged, *this);
        } else {
            selected_.assign(1, record);
        }
        ok = true;
        bool handled = false;
        call(OnCellClick, *this, viewRow, c, shift, handled);
    });
    return ok;
}

void TcxGridDBTableView::UserDblClickCell(int viewRow, TcxGridDBColumn* c)
{
    guarded(this, [&] {
        SetFocusedRowIndex(viewRow);
        if (FocusedRowIndex() != viewRow)
            return;
        if (c && c->Focusable())
            SetFocusedColumn(c);
        call(OnCellDblClick, *this, viewRow, c);
        if (grid_)
            call(grid_->OnDblClick, grid_);
        // an editable cell opens its editor, a list cell with its list dropped down
        if (c && focusedColumn_ == c && FocusedRowIndex() == viewRow)
            ShowEdit(std::nullopt, c->Properties.HasList());
    });
}

bool TcxGridDBTableView::UserEditCell(int viewRow, TcxGridDBColumn* c, const std::string& text)
{
    if (!c)
        return false;
    std::string t = text;
    if (c->Properties.CharCase == CharCase::UpperCase)
        t = sys::upperCase(t);
    bool ok = false;
    guarded(this, [&] { ok = writeCell(viewRow, *c, cellValue(*c, t), true); });
    return ok;
}

bool TcxGridDBTableView::UserPickItem(int viewRow, TcxGridDBColumn* c, int item)
{
    if (!c)
        return false;
    const ColumnProperties& p = c->Properties;
    bool ok = false;
    guarded(this, [&] {
        if (p.Kind == EditorKind::LookupComboBox) {
            db::DataSet* list = p.ListSource ? p.ListSource->GetDataSet() : nullptr;
            db::Field* key = list && list->Active() ? list->FindField(p.KeyFieldNames) : nullptr;
            if (!key || item < 0 || item >= rows::Count(*list))
                return;
            db::Variant k = rows::Value(*list, item, key->Index());
            ok = writeCell(viewRow, *c, k, true);
            if (ok)
                rows::MoveTo(*list, item);
        } else if (item >= 0 && item < int(p.Items.size())) {
            ok = writeCell(viewRow, *c, db::Variant(p.Items[size_t(item)]), true);
        }
    });
    return ok;
}

bool TcxGridDBTableView::UserToggleCheck(int viewRow, TcxGridDBColumn* c)
{
    if (!c)
        return false;
    const ColumnProperties& p = c->Properties;
    db::Variant v = Value(viewRow, *c);
    std::string next = rows::Text(v) == p.ValueChecked ? p.ValueUnchecked : p.ValueChecked;
    bool ok = false;
    guarded(this, [&] { ok = writeCell(viewRow, *c, db::Variant(next), true); });
    return ok;
}

void TcxGridDBTableView::UserButtonClick(int viewRow, TcxGridDBColumn* c, int buttonIndex)
{
    if (!c || c->Properties.Kind != EditorKind::ButtonEdit)
        return;
    guarded(this, [&] {
        SetFocusedRowIndex(viewRow);
        if (FocusedRowIndex() != viewRow)
            return;
        SetFocusedColumn(c);
        if (focusedColumn_ != c)
            return;
        call(c->Properties.OnButtonClick, *c, buttonIndex);
    });
}

void TcxGridDBTableView::UserHeaderClick(TcxGridDBColumn* c)
{
    if (!c)
        return;
    guarded(this, [&] {
        if (OptionsCustomize.HeaderClickSorts && c->Field()) {
            SortOrder next = c->GetSortOrder() == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
            for (auto* o : columns_)
                if (o != c) {
                    o->sortOrder_ = SortOrder::None;
                    o->sortIndex_ = -1;
                }
            c->sortIndex_ = -1;
            c->sortOrder_ = SortOrder::None;
            c->SetSortOrder(next);
        }
        call(OnColumnHeaderClick, *this, *c);
    });
}

// ---- banded view ---------------------------------------------------------------------------

TcxGridDBColumn* TcxGridDBBandedTableView::CreateColumn(const std::string& name) { return CreateBandedColumn(name, 0); }

TcxGridDBBandedColumn* TcxGridDBBandedTableView::CreateBandedColumn(const std::string& name, int bandIndex)
{
    auto* c = Make<TcxGridDBBandedColumn>(Owner(), name, this);
    c->Position.BandIndex = bandIndex;
    int n = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (auto* b = dynamic_cast<TcxGridDBBandedColumn*>(Columns(i)); b && b->Position.BandIndex == bandIndex)
            ++n;
    c->Position.ColIndex = n;
    addColumn(c);
    return c;
}

TcxGridBand& TcxGridDBBandedTableView::AddBand(const std::string& caption, int width)
{
    auto b = std::make_unique<TcxGridBand>();
    b->Caption = caption;
    b->Width = width;
    b->Index = int(bands_.size());
    bands_.push_back(std::move(b));
    Notify(Prop::Layout);
    return *bands_.back();
}

void TcxGridDBBandedTableView::SetBandWidth(int i, int width)
{
    Bands(i).Width = width;
    Notify(Prop::Layout);
}

std::vector<TcxGridDBBandedColumn*> TcxGridDBBandedTableView::BandColumns(int i) const
{
    std::vector<TcxGridDBBandedColumn*> v;
    for (int k = 0; k < ColumnCount(); ++k)
        if (auto* b = dynamic_cast<TcxGridDBBandedColumn*>(Columns(k)); b && b->Visible() && b->Position.BandIndex == i)
            v.push_back(b);
    std::stable_sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->Position.ColIndex < b->Position.ColIndex; });
    return v;
}

std::vector<TcxGridDBBandedTableView::BandHeading> TcxGridDBBandedTableView::BandHeadings() const
{
    std::vector<BandHeading> headings;
    const auto cols = VisibleColumns();
    for (int i = 0; i < int(cols.size()); ++i) {
        auto* b = dynamic_cast<TcxGridDBBandedColumn*>(cols[size_t(i)]);
        const int band = b ? b->Position.BandIndex : -1;
        if (band < 0 || band >= BandCount() || !Bands(band).Visible)
            continue;
        if (!headings.empty() && headings.back().Band == band && headings.back().First + headings.back().Count == i)
            ++headings.back().Count;
        else
            headings.push_back({Bands(band).Caption, band, i, 1});
    }
    return headings;
}

// ---- grid control --------------------------------------------------------------------------

TcxGrid::TcxGrid(Component* owner)
    : TCustomControl(owner)
{
    SetTabStop(true);
}
TcxGrid::~TcxGrid()
{
    if (view_)
        view_->grid_ = nullptr;
}

void TcxGrid::SetActiveView(TcxGridDBTableView* v)
{
    if (view_)
        view_->grid_ = nullptr;
    view_ = v;
    if (view_)
        view_->grid_ = this;
    Changed(Prop::Layout);
}

void TcxGrid::Notification(Component* removed)
{
    if (removed == view_)
        view_ = nullptr;
    TCustomControl::Notification(removed);
}

namespace {
bool rowPending(const TcxGridDBTableView& v)
{
    db::DataSet* ds = v.DataSet();
    return ds && ds->Active() && (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert);
}
} // namespace

bool TcxGrid::WantsReturn() const
{
    if (!view_ || !view_->OptionsData.Editing)
        return false;
    return view_->Editing() || (view_->FocusedColumn() && view_->CanEditCell(*view_->FocusedColumn()));
}

bool TcxGrid::WantsEscape() const
{
    return view_ && (view_->Editing() || (view_->OptionsData.Editing && rowPending(*view_)));
}

void TcxGrid::FinishEdit()
{
    if (view_)
        view_->PostEdit();
}

void TcxGrid::DefaultKeyPress(char32_t& key)
{
    if (!view_ || view_->Editing() || key < 32 || key == 127)
        return;
    // a typed character opens the focused cell's editor with it
    if (view_->ShowEdit(text::Encode(key)))
        key = 0;
}

void TcxGrid::DefaultKeyDown(Key& key, ShiftState shift)
{
    if (!view_)
        return;
    TcxGridDBTableView& v = *view_;
    const bool listCell = v.FocusedColumn() && v.FocusedColumn()->Properties.HasList();
    const Key k = key;
    switch (v.Editor().KeyOf(k, shift, listCell, true)) {
    case EditorKey::Open:
        if (v.ShowEdit())
            key = 0;
        return;
    case EditorKey::List:
        key = 0;
        if (v.Editing())
            v.SetEditDropped(!v.Editor().Dropped());
        else
            v.ShowEdit(std::nullopt, true);
        return;
    case EditorKey::Post:
        key = 0;
        v.PostEdit();
        return;
    case EditorKey::Cancel:
        key = 0;
        v.HideEdit();
        return;
    case EditorKey::PostMove:
        key = 0;
        v.PostEdit();
        break; // then the row moves
    case EditorKey::PostNext:
        key = 0;
        v.PostEdit();
        if (TForm* f = ParentForm())
            f->SelectNext(this, !(shift & ssShift), true);
        return;
    case EditorKey::None:
        // the open editor keeps its other keys (the caret, the characters)
        if (v.Editing())
            return;
        break;
    }
    if (k == VK_ESCAPE && WantsEscape()) {
        v.DataSet()->Cancel();
        key = 0;
        return;
    }
    auto moveColumn = [&](int step) {
        auto cols = v.VisibleColumns();
        auto it = std::find(cols.begin(), cols.end(), v.FocusedColumn());
        int i = it == cols.end() ? -1 : int(it - cols.begin());
        for (int n = i + step; n >= 0 && n < int(cols.size()); n += step)
            if (cols[size_t(n)]->Focusable()) {
                v.SetFocusedColumn(cols[size_t(n)]);
                return;
            }
    };
    switch (k) {
    case VK_UP:
        v.SetFocusedRowIndex(std::max(0, v.FocusedRowIndex() - 1));
        break;
    case VK_DOWN:
        // past the last row there is no row to go to: the row being changed there is left, so posted
        if (v.FocusedRowIndex() == v.RowCount() - 1 && rowPending(v))
            v.DataSet()->CheckBrowseMode();
        else
            v.SetFocusedRowIndex(std::min(v.RowCount() - 1, v.FocusedRowIndex() + 1));
        break;
    case VK_HOME:
        if (shift & ssCtrl)
            v.SetFocusedRowIndex(0);
        break;
    case VK_END:
        if (shift & ssCtrl)
            v.SetFocusedRowIndex(v.RowCount() - 1);
        break;
    case VK_LEFT:
        moveColumn(-1);
        break;
    case VK_RIGHT:
        moveColumn(1);
        break;
    default:
        return;
    }
    key = 0;
}

} // namespace platform::ui
