#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Convert.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Text.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include <algorithm>

namespace platform::db {

namespace {
std::uint64_t nextRecordId()
{
    static std::uint64_t id = 0;
    return ++id;
}
} // namespace

DataSet::DataSet() = default;

DataSet::~DataSet()
{
    for (DataSource* s : sources_)
        s->dataSetGone();
}

// ---- errors ------------------------------------------------------------------------------

void DataSet::requireActive() const
{
    if (state_ == DataSetState::Inactive)
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") +
                           "Cannot perform this operation on a closed dataset");
}

void DataSet::requireEditing() const
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "Dataset not in edit or insert mode");
}

// ---- opening -----------------------------------------------------------------------------

void DataSet::Open()
{
    if (Active())
        return;
    doEvent(BeforeOpen);
    fields_.clear();
    clearRows();
    try {
        openData();
        adoptReadRows();
    } catch (...) {
        clearRows();
        fields_.clear();
        closeData();
        throw;
    }
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->index_ = static_cast<int>(i);
    for (size_t i = 0; i < declared_.size(); ++i)
        declared_[i]->index_ = static_cast<int>(fields_.size() + i);
    state_ = DataSetState::Browse;
    calculateAll();
    cur_ = firstVisible();
    bof_ = true;
    eof_ = cur_ < 0;
    resetModifiedFlags();
    stateChanged();
    dataChanged(nullptr);
    doEvent(AfterOpen);
    if (!IsEmpty())
        doEvent(AfterScroll);
}

void DataSet::Close()
{
    if (!Active())
        return;
    closeInternal(true);
}

void DataSet::closeInternal(bool events)
{
    if (events)
        doEvent(BeforeClose);
    state_ = DataSetState::Inactive;
    buffer_.clear();
    clearRows();
    fields_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    modified_ = false;
    closeData();
    stateChanged();
    if (events)
        doEvent(AfterClose);
}

void DataSet::Refresh()
{
    requireActive();
    CheckBrowseMode();
    if (UpdatesPending())
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") +
                           "Cannot refresh a dataset with cached updates pending");
    doEvent(BeforeRefresh);
    int recNo = RecNo();
    // Field objects are kept: only the rows are read again.
    std::vector<std::unique_ptr<Field>> keep = std::move(fields_);
    clearRows();
    fields_.clear();
    openData();
    adoptReadRows();
    if (fields_.size() == keep.size()) {
        bool same = true;
        for (size_t i = 0; i < keep.size() && same; ++i)
            same = keep[i]->FieldName() == fields_[i]->FieldName() && keep[i]->DataType() == fields_[i]->DataType();
        if (same)
            fields_ = std::move(keep);
    }
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->index_ = static_cast<int>(i);
    calculateAll();
    cur_ = -1;
    eof_ = bof_ = true;
    if (recNo > 0 && RecordCount() > 0)
        SetRecNo(std::min(recNo, RecordCount()));
    else {
        cur_ = firstVisible();
        eof_ = cur_ < 0;
    }
    dataChanged(nullptr);
    doEvent(AfterRefresh);
}

// ---- fields ------------------------------------------------------------------------------

Field& DataSet::Fields(int i) const
{
    int n = FieldCount();
    if (i < 0 || i >= n)
        throw DataSetError("Field index out of range (" + std::to_string(i) + ")");
    if (i < static_cast<int>(fields_.size()))
        return *fields_[static_cast<size_t>(i)];
    return *declared_[static_cast<size_t>(i) - fields_.size()];
}

Field* DataSet::FindField(std::string_view name) const
{
    for (auto& f : fields_)
        if (detail::equalsNoCase(f->FieldName(), name))
            return f.get();
    for (auto& f : declared_)
        if (detail::equalsNoCase(f->FieldName(), name))
            return f.get();
    return nullptr;
}

Field& DataSet::FieldByName(std::string_view name) const
{
    if (Field* f = FindField(name))
        return *f;
    throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "Field '" + std::string(name) + "' not found");
}

std::vector<std::string> DataSet::FieldNames() const
{
    std::vector<std::string> out;
    for (int i = 0; i < FieldCount(); ++i)
        out.push_back(Fields(i).FieldName());
    return out;
}

Field& DataSet::AddCalculatedField(std::string name, FieldType type, int size)
{
    if (Active())
        throw DataSetError("Cannot add a field to an open dataset");
    declared_.push_back(std::make_unique<Field>(*this, std::move(name), type, size, FieldKind::Calculated));
    return *declared_.back();
}

Field& DataSet::AddLookupField(std::string name, FieldType type, int size, std::string keyFields,
                               DataSet& lookupDataSet, std::string lookupKeyFields, std::string lookupResultField)
{
    if (Active())
        throw DataSetError("Cannot add a field to an open dataset");
    declared_.push_back(std::make_unique<Field>(*this, std::move(name), type, size, FieldKind::Lookup));
    Field& f = *declared_.back();
    f.KeyFields = std::move(keyFields);
    f.LookupDataSet = &lookupDataSet;
    f.LookupKeyFields = std::move(lookupKeyFields);
    f.LookupResultField = std::move(lookupResultField);
    return f;
}

Field& DataSet::addDataField(std::string name, FieldType type, int size)
{
    fields_.push_back(std::make_unique<Field>(*this, std::move(name), type, size, FieldKind::Data));
    fields_.back()->index_ = static_cast<int>(fields_.size()) - 1;
    return *fields_.back();
}

detail::Cell* DataSet::newRowCells()
{
    size_t w = std::max<size_t>(width(), 1);
    if (rows_.columns() != w) {
        std::vector<char> dates(w, 0);
        for (size_t i = 0; i < width(); ++i) {
            const Field& f = i < fields_.size() ? *fields_[i] : *declared_[i - fields_.size()];
            dates[i] = isDateType(f.DataType());
        }
        rows_.setColumns(std::move(dates));
    }
    return rows_.take(w);
}

void DataSet::adoptReadRows()
{
    size_t w = std::max<size_t>(width(), 1);
    records_.reserve(rows_.cellsTaken() / w);
    rows_.forEachRow(w, [this](detail::Cell* cells) {
        Record r;
        r.cells = cells;
        r.id = nextRecordId();
        records_.push_back(r);
    });
}

void DataSet::dropCells(detail::Cell* cells)
{
    if (!cells)
        return;
    for (size_t i = 0, n = width(); i < n; ++i)
        rows_.clear(cells[i]);
}

const detail::Cell* DataSet::oldCells(const Record& r) const
{
    auto it = changes_.find(r.id);
    return it != changes_.end() && it->second.old ? it->second.old : r.cells;
}

void DataSet::clearRows()
{
    records_.clear();
    insertedHere_.clear();
    applied_.clear();
    deleted_.clear();
    changes_.clear();
    rows_.clearAll();
}

std::vector<Field*> DataSet::fieldList(std::string_view names) const
{
    std::vector<Field*> out;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string_view::npos)
            end = names.size();
        std::string_view n = names.substr(start, end - start);
        while (!n.empty() && n.front() == ' ')
            n.remove_prefix(1);
        while (!n.empty() && n.back() == ' ')
            n.remove_suffix(1);
        if (!n.empty())
            out.push_back(&FieldByName(n));
        start = end + 1;
    }
    return out;
}

// ---- values of the current row -------------------------------------------------------------

std::vector<Variant> DataSet::valuesOf(const detail::Cell* cells) const
{
    std::vector<Variant> out;
    size_t n = width();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(rows_.value(cells[i], i));
    return out;
}

detail::Cell* DataSet::cellsOf(const std::vector<Variant>& values)
{
    size_t n = width();
    detail::Cell* cells = newRowCells();
    for (size_t i = 0; i < n && i < values.size(); ++i)
        rows_.assign(cells[i], i, values[i]);
    return cells;
}

Variant DataSet::fieldValue(int index) const
{
    if (index < 0)
        return Variant();
    const std::vector<Variant>* row = nullptr;
    if (special_)
        row = special_;
    else if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        row = &buffer_;
    if (row)
        return index < static_cast<int>(row->size()) ? (*row)[static_cast<size_t>(index)] : Variant();
    if (cur_ >= 0 && cur_ < static_cast<int>(records_.size()) && static_cast<size_t>(index) < width())
        return rows_.value(records_[static_cast<size_t>(cur_)].cells[static_cast<size_t>(index)],
                           static_cast<size_t>(index));
    return Variant();
}

bool DataSet::fieldIsNull(int index) const
{
    if (!special_ && state_ != DataSetState::Edit && state_ != DataSetState::Insert) {
        if (cur_ >= 0 && cur_ < static_cast<int>(records_.size()) && index >= 0 && static_cast<size_t>(index) < width())
            return rows_.isNull(records_[static_cast<size_t>(cur_)].cells[static_cast<size_t>(index)]);
        return true;
    }
    return fieldValue(index).isNull();
}

Variant DataSet::fieldOldValue(int index) const
{
    if (index < 0)
        return Variant();
    if (special_) {
        if (!specialOld_ || index >= static_cast<int>(specialOld_->size()))
            return Variant();
        return (*specialOld_)[static_cast<size_t>(index)];
    }
    if (state_ == DataSetState::Insert || cur_ < 0 || cur_ >= static_cast<int>(records_.size()))
        return Variant();
    const Record& r = records_[static_cast<size_t>(cur_)];
    if (r.status() == UpdateStatus::Inserted || static_cast<size_t>(index) >= width())
        return Variant();
    return rows_.value(oldCells(r)[static_cast<size_t>(index)], static_cast<size_t>(index));
}

Variant DataSet::fieldCurValue(int index) const
{
    if (state_ == DataSetState::Insert || cur_ < 0 || cur_ >= static_cast<int>(records_.size()))
        return Variant();
    if (index < 0 || static_cast<size_t>(index) >= width())
        return Variant();
    return rows_.value(records_[static_cast<size_t>(cur_)].cells[static_cast<size_t>(index)],
                       static_cast<size_t>(index));
}

void DataSet::setFieldValue(Field& f, const Variant& v)
{
    std::vector<Variant>* row = nullptr;
    bool calculating = special_ && specialState_ == DataSetState::CalcFields;
    if (calculating) {
        if (!f.Calculated())
            throw DataSetError("Field '" + f.FieldName() + "' cannot be modified");
        row = const_cast<std::vector<Variant>*>(special_);
    } else {
        requireEditing();
        if (f.ReadOnly())
            throw DataSetError("Field '" + f.FieldName() + "' cannot be modified");
        row = &buffer_;
    }
    size_t i = static_cast<size_t>(f.Index());
    if (i >= row->size())
        row->resize(i + 1);
    Variant value = detail::convertValue(v, f.DataType());
    if (!calculating) {
        Variant before = (*row)[i];
        (*row)[i] = value;
        if (f.OnValidate) {
            try {
                f.OnValidate(f);
            } catch (...) {
                (*row)[i] = before;
                throw;
            }
        }
        modified_ = true;
        if (f.IsBlob()) {
            f.modified_ = true;
            blobFlags_ = true;
        }
        if (hasCalculated())
            calculate(buffer_);
        dataChanged(&f);
        if (f.OnChange)
            f.OnChange(f);
    } else {
        (*row)[i] = value;
    }
}

// ---- calculated and lookup fields --------------------------------------------------------------

bool DataSet::hasCalculated() const { return !declared_.empty() || OnCalcFields; }

void DataSet::calculate(std::vector<Variant>& values)
{
    if (!hasCalculated())
        return;
    size_t n = fields_.size() + declared_.size();
    if (values.size() < n)
        values.resize(n);
    const std::vector<Variant>* saveRow = special_;
    DataSetState saveState = specialState_;
    special_ = &values;
    specialState_ = DataSetState::CalcFields;
    DataSetState st = state_;
    state_ = DataSetState::CalcFields;
    try {
        for (auto& f : declared_) {
            if (f->GetFieldKind() != FieldKind::Lookup) {
                values[static_cast<size_t>(f->Index())] = Variant();
                continue;
            }
            std::vector<Variant> keys;
            for (Field* k : fieldList(f->KeyFields))
                keys.push_back(k->Value());
            Variant v;
            if (f->LookupDataSet && f->LookupDataSet->Active())
                v = f->LookupDataSet->Lookup(f->LookupKeyFields, keys, f->LookupResultField);
            values[static_cast<size_t>(f->Index())] = v;
        }
        if (OnCalcFields)
            OnCalcFields(*this);
    } catch (...) {
        state_ = st;
        special_ = saveRow;
        specialState_ = saveState;
        throw;
    }
    state_ = st;
    special_ = saveRow;
    specialState_ = saveState;
}

void DataSet::calculateAll()
{
    if (!hasCalculated())
        return;
    for (auto& r : records_) {
        std::vector<Variant> row = valuesOf(r.cells);
        calculate(row);
        for (size_t i = fields_.size(); i < row.size() && i < width(); ++i)
            rows_.assign(r.cells[i], i, row[i]);
    }
}

// ---- filters and visibility ------------------------------------------------------------------

void DataSet::SetFilter(std::string text)
{
    Filter = std::move(text);
    if (Active() && Filtered)
        First();
}

void DataSet::SetFiltered(bool f)
{
    Filtered = f;
    if (Active()) {
        CheckBrowseMode();
        First();
        dataChanged(nullptr);
    }
}

bool DataSet::accepted(std::size_t i)
{
    if (!Filtered || (Filter.empty() && !OnFilterRecord))
        return true;
    const std::vector<Variant>* save = special_;
    DataSetState saveState = specialState_;
    DataSetState st = state_;
    std::vector<Variant> row = valuesOf(records_[i].cells);
    special_ = &row;
    specialOld_ = nullptr;
    specialState_ = DataSetState::Filter;
    state_ = DataSetState::Filter;
    bool accept = true;
    try {
        if (!Filter.empty())
            accept = evalFilter();
        if (accept && OnFilterRecord)
            OnFilterRecord(*this, accept);
    } catch (...) {
        state_ = st;
        special_ = save;
        specialState_ = saveState;
        throw;
    }
    state_ = st;
    special_ = save;
    specialState_ = saveState;
    return accept;
}

int DataSet::nextVisible(int from, int dir)
{
    for (int i = from; i >= 0 && i < static_cast<int>(records_.size()); i += dir)
        if (accepted(static_cast<size_t>(i)))
            return i;
    return -1;
}
int DataSet::firstVisible() { return nextVisible(0, 1); }
int DataSet::lastVisible() { return nextVisible(static_cast<int>(records_.size()) - 1, -1); }

// ---- navigation --------------------------------------------------------------------------

void DataSet::scrolled()
{
    resetModifiedFlags();
    dataChanged(nullptr);
}

void DataSet::First()
{
    requireActive();
    CheckBrowseMode();
    doEvent(BeforeScroll);
    cur_ = firstVisible();
    bof_ = true;
    eof_ = cur_ < 0;
    scrolled();
    doEvent(AfterScroll);
}

void DataSet::Last()
{
    requireActive();
    CheckBrowseMode();
    doEvent(BeforeScroll);
    cur_ = lastVisible();
    eof_ = true;
    bof_ = cur_ < 0;
    scrolled();
    doEvent(AfterScroll);
}

int DataSet::MoveBy(int distance)
{
    requireActive();
    CheckBrowseMode();
    doEvent(BeforeScroll);
    int moved = 0;
    if (distance > 0) {
        bof_ = false;
        while (moved < distance) {
            int n = cur_ < 0 ? -1 : nextVisible(cur_ + 1, 1);
            if (n < 0) {
                eof_ = true;
                break;
            }
            cur_ = n;
            ++moved;
            eof_ = false;
        }
    } else if (distance < 0) {
        eof_ = false;
        while (moved > distance) {
            int n = cur_ < 0 ? -1 : nextVisible(cur_ - 1, -1);
            if (n < 0) {
                bof_ = true;
                break;
            }
            cur_ = n;
            --moved;
            bof_ = false;
        }
    }
    if (moved != 0)
        scrolled();
    doEvent(AfterScroll);
    return moved;
}

void DataSet::Next()
{
    // the fast path of a plain walk: no events, no filter, nothing being edited
    if (!BeforeScroll && !AfterScroll && !Filtered && state_ == DataSetState::Browse && disableCount_ == 0 &&
        sources_.empty()) {
        bof_ = false;
        if (cur_ >= 0 && cur_ + 1 < static_cast<int>(records_.size())) {
            ++cur_;
            eof_ = false;
            resetModifiedFlags();
        } else
            eof_ = true;
        return;
    }
    MoveBy(1);
}

void DataSet::Prior() { MoveBy(-1); }

int DataSet::RecNo() const
{
    if (cur_ < 0 || state_ == DataSetState::Inactive)
        return 0;
    if (!Filtered)
        return cur_ + 1;
    int n = 0;
    for (int i = 0; i <= cur_; ++i)
        if (const_cast<DataSet*>(this)->accepted(static_cast<size_t>(i)))
            ++n;
    return n;
}

void DataSet::SetRecNo(int recNo)
{
    requireActive();
    CheckBrowseMode();
    int n = 0;
    for (int i = 0; i < static_cast<int>(records_.size()); ++i) {
        if (!accepted(static_cast<size_t>(i)))
            continue;
        if (++n == recNo) {
            doEvent(BeforeScroll);
            cur_ = i;
            eof_ = bof_ = false;
            scrolled();
            doEvent(AfterScroll);
            return;
        }
    }
}

int DataSet::RecordCount() const
{
    if (state_ == DataSetState::Inactive)
        return 0;
    if (!Filtered)
        return static_cast<int>(records_.size());
    int n = 0;
    for (size_t i = 0; i < records_.size(); ++i)
        if (const_cast<DataSet*>(this)->accepted(i))
            ++n;
    return n;
}

bool DataSet::IsEmpty() const
{
    if (state_ == DataSetState::Inactive)
        return true;
    if (state_ == DataSetState::Insert)
        return false;
    return const_cast<DataSet*>(this)->firstVisible() < 0;
}

namespace {
bool keyMatches(const Variant& have, const Variant& want, FieldType type, LocateOptions options)
{
    if (want.isNull())
        return have.isNull();
    if (have.isNull())
        return false;
    if (type == FieldType::String || type == FieldType::Memo || have.kind() == Value::Kind::Text) {
        std::string a = detail::valueToText(have), b = detail::valueToText(want);
        if (options & loCaseInsensitive) {
            a = detail::foldCase(a);
            b = detail::foldCase(b);
        }
        if (options & loPartialKey)
            return a.compare(0, b.size(), b) == 0;
        return a == b;
    }
    try {
        if (isDateType(type))
            return detail::valueToDateTime(have) == detail::valueToDateTime(want);
        return detail::valueToFloat(have) == detail::valueToFloat(want);
    } catch (const ConversionError&) {
        return false;
    }
}
} // namespace

bool DataSet::matches(const Record& r, const std::vector<Field*>& keys, const std::vector<Variant>& values,
                      LocateOptions options)
{
    for (size_t k = 0; k < keys.size(); ++k) {
        size_t i = static_cast<size_t>(keys[k]->Index());
        Variant have = i < width() ? rows_.value(r.cells[i], i) : Variant();
        if (!keyMatches(have, k < values.size() ? values[k] : Variant(), keys[k]->DataType(), options))
            return false;
    }
    return true;
}

bool DataSet::Locate(std::string_view keyFields, const std::vector<Variant>& values, LocateOptions options)
{
    requireActive();
    CheckBrowseMode();
    std::vector<Field*> keys = fieldList(keyFields);
    for (int i = 0; i < static_cast<int>(records_.size()); ++i) {
        if (!matches(records_[static_cast<size_t>(i)], keys, values, options) || !accepted(static_cast<size_t>(i)))
            continue;
        doEvent(BeforeScroll);
        cur_ = i;
        eof_ = bof_ = false;
        scrolled();
        doEvent(AfterScroll);
        return true;
    }
    return false;
}

Variant DataSet::Lookup(std::string_view keyFields, const std::vector<Variant>& values, std::string_view resultField)
{
    if (!Active())
        return Variant();
    std::vector<Field*> keys = fieldList(keyFields);
    Field& result = FieldByName(resultField);
    for (size_t i = 0; i < records_.size(); ++i)
        if (matches(records_[i], keys, values, 0) && accepted(i)) {
            size_t idx = static_cast<size_t>(result.Index());
            return idx < width() ? rows_.value(records_[i].cells[idx], idx) : Variant();
        }
    return Variant();
}

bool DataSet::rowAccepted(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    return accepted(static_cast<size_t>(row));
}

Variant DataSet::rowValue(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || static_cast<size_t>(field) >= width())
        return Variant();
    if (state_ == DataSetState::Edit && row == cur_)
        return static_cast<size_t>(field) < buffer_.size() ? buffer_[static_cast<size_t>(field)] : Variant();
    return rows_.value(records_[static_cast<size_t>(row)].cells[static_cast<size_t>(field)],
                       static_cast<size_t>(field));
}

Bookmark DataSet::rowBookmark(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return Bookmark {records_[static_cast<size_t>(row)].id};
}

Bookmark DataSet::GetBookmark() const
{
    if (state_ == DataSetState::Inactive || cur_ < 0 || state_ == DataSetState::Insert)
        return {};
    return Bookmark {records_[static_cast<size_t>(cur_)].id};
}

bool DataSet::BookmarkValid(const Bookmark& b) const
{
    if (b.empty())
        return false;
    for (const auto& r : records_)
        if (r.id == b.id)
            return true;
    return false;
}

void DataSet::GotoBookmark(const Bookmark& b)
{
    requireActive();
    CheckBrowseMode();
    for (int i = 0; i < static_cast<int>(records_.size()); ++i)
        if (records_[static_cast<size_t>(i)].id == b.id) {
            doEvent(BeforeScroll);
            cur_ = i;
            eof_ = bof_ = false;
            scrolled();
            doEvent(AfterScroll);
            return;
        }
    throw DataSetError("Record not found");
}

void DataSet::DisableControls() { ++disableCount_; }

void DataSet::EnableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0) {
        if (stateChangedWhileDisabled_) {
            stateChangedWhileDisabled_ = false;
            stateChanged();
        }
        dataChanged(nullptr);
    }
}

// ---- notifications -----------------------------------------------------------------------

void DataSet::attachDataSource(DataSource* ds)
{
    if (std::find(sources_.begin(), sources_.end(), ds) == sources_.end())
        sources_.push_back(ds);
}
void DataSet::detachDataSource(DataSource* ds) { std::erase(sources_, ds); }

void DataSet::dataChanged(Field* field)
{
    if (disableCount_ > 0)
        return;
    std::vector<DataSource*> copy = sources_;
    for (DataSource* s : copy)
        s->notifyDataChange(field);
}

void DataSet::stateChanged()
{
    if (disableCount_ > 0) {
        stateChangedWhileDisabled_ = true;
        return;
    }
    std::vector<DataSource*> copy = sources_;
    for (DataSource* s : copy)
        s->notifyStateChange();
}

void DataSet::setState(DataSetState s)
{
    if (state_ == s)
        return;
    state_ = s;
    stateChanged();
}

void DataSet::resetModifiedFlags()
{
    modified_ = false;
    if (!blobFlags_)
        return;
    blobFlags_ = false;
    for (auto& f : fields_)
        f->modified_ = false;
}

// ---- editing -----------------------------------------------------------------------------

bool DataSet::isCachedOrMemory() const { return cachedUpdates_ || memoryOnly(); }

bool DataSet::CanModify() const { return Active() && (isCachedOrMemory() || updateObject_ != nullptr); }

void DataSet::CheckBrowseMode()
{
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        for (DataSource* s : std::vector<DataSource*>(sources_))
            s->notifyUpdateData();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void DataSet::Edit()
{
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    requireActive();
    if (!CanModify())
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "Cannot modify a read-only dataset");
    if (IsEmpty()) {
        Insert();
        return;
    }
    doEvent(BeforeEdit);
    buffer_ = valuesOf(records_[static_cast<size_t>(cur_)].cells);
    resetModifiedFlags();
    setState(DataSetState::Edit);
    dataChanged(nullptr);
    doEvent(AfterEdit);
}

void DataSet::beginInsert(bool append)
{
    requireActive();
    CheckBrowseMode();
    if (!CanModify())
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "Cannot modify a read-only dataset");
    doEvent(BeforeInsert);
    doEvent(BeforeScroll);
    buffer_.assign(fields_.size() + declared_.size(), Variant());
    if (append || cur_ < 0)
        insertAt_ = static_cast<int>(records_.size());
    else
        insertAt_ = cur_;
    eof_ = bof_ = false;
    resetModifiedFlags();
    setState(DataSetState::Insert);
    try {
        doEvent(OnNewRecord);
    } catch (...) {
        setState(DataSetState::Browse);
        buffer_.clear();
        dataChanged(nullptr);
        throw;
    }
    modified_ = false;
    if (hasCalculated())
        calculate(buffer_);
    dataChanged(nullptr);
    doEvent(AfterInsert);
    doEvent(AfterScroll);
}

void DataSet::Insert() { beginInsert(false); }
void DataSet::Append() { beginInsert(true); }

void DataSet::AppendRecord(const std::vector<Variant>& values)
{
    Append();
    for (size_t i = 0; i < values.size() && i < fields_.size(); ++i)
        fields_[i]->SetValue(values[i]);
    Post();
}

void DataSet::Post()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    for (DataSource* s : std::vector<DataSource*>(sources_))
        s->notifyUpdateData();
    doEvent(BeforePost);
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return; // cancelled by the handler
    for (int i = 0; i < FieldCount(); ++i) {
        Field& f = Fields(i);
        if (f.Required() && !f.Calculated() && fieldValue(i).isNull())
            throw DataSetError("Field '" + f.DisplayName() + "' must have a value");
    }
    checkHeldValues();
    bool inserting = state_ == DataSetState::Insert;
    if (hasCalculated())
        calculate(buffer_);
    if (!isCachedOrMemory())
        writeChange(inserting ? UpdateKind::Insert : UpdateKind::Modify);
    if (inserting) {
        Record r;
        r.cells = cellsOf(buffer_);
        r.id = nextRecordId();
        if (cachedUpdates_) {
            r.setStatus(UpdateStatus::Inserted);
            changes_[r.id] = Change {nullptr, ++seq_};
        } else if (!memoryOnly())
            insertedHere_.insert(r.id);
        int at = std::clamp(insertAt_, 0, static_cast<int>(records_.size()));
        records_.insert(records_.begin() + at, std::move(r));
        cur_ = at;
    } else {
        Record& r = records_[static_cast<size_t>(cur_)];
        if (cachedUpdates_ && r.status() == UpdateStatus::Unmodified) {
            changes_[r.id] = Change {r.cells, ++seq_};
            r.setStatus(UpdateStatus::Modified);
        } else {
            dropCells(r.cells);
        }
        r.cells = cellsOf(buffer_);
    }
    buffer_.clear();
    modified_ = false;
    eof_ = bof_ = false;
    setState(DataSetState::Browse);
    dataChanged(nullptr);
    doEvent(AfterPost);
}

void DataSet::SetFieldDomain(const std::string& field, FieldDomain domain, std::string caption)
{
    domains_[sys::upperCase(field)] = DomainOfField {std::move(domain), std::move(caption)};
}

const FieldDomain* DataSet::fieldDomain(const std::string& field) const
{
    if (domains_.empty())
        return nullptr;
    auto i = domains_.find(sys::upperCase(field));
    return i == domains_.end() ? nullptr : &i->second.domain;
}

std::string DataSet::captionOf(const Field& f) const
{
    for (const DataSource* s : sources_)
        if (std::string c = s->CaptionOf(f); !c.empty())
            return c;
    if (auto i = domains_.find(sys::upperCase(f.FieldName())); i != domains_.end() && !i->second.caption.empty())
        return i->second.caption;
    return f.DisplayLabel();
}

// A value set by code (a copied default, a computed total) is judged here, as the row is stored,
// with the rules a typed value met: only the values this edit changed, so a row stored before a
// rule existed can still be saved untouched.
void DataSet::checkHeldValues()
{
    const bool inserting = state_ == DataSetState::Insert;
    for (int i = 0; i < FieldCount(); ++i) {
        Field& f = Fields(i);
        if (f.Calculated())
            continue;
        const Variant v = fieldValue(i);
        if (v.isNull() || (!inserting && v == fieldCurValue(i)))
            continue;
        try {
            f.CheckHolds(v);
        } catch (const sys::ConvertError& e) {
            throw sys::ConvertError(std::string(e.what()) + " (campo \"" + captionOf(f) + "\")");
        }
    }
}

void DataSet::Cancel()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    doEvent(BeforeCancel);
    bool wasInsert = state_ == DataSetState::Insert;
    buffer_.clear();
    resetModifiedFlags();
    setState(DataSetState::Browse);
    if (wasInsert) {
        if (cur_ >= static_cast<int>(records_.size()))
            cur_ = lastVisible();
        eof_ = cur_ < 0;
        bof_ = cur_ < 0;
    }
    dataChanged(nullptr);
    doEvent(AfterCancel);
}

void DataSet::Delete()
{
    requireActive();
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") +
                           "Cannot perform this operation on an empty dataset");
    if (!CanModify())
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "Cannot modify a read-only dataset");
    doEvent(BeforeDelete);
    doEvent(BeforeScroll);
    if (state_ == DataSetState::Edit) {
        buffer_.clear();
        setState(DataSetState::Browse);
    }
    if (!isCachedOrMemory())
        writeChange(UpdateKind::Delete);
    Record r = std::move(records_[static_cast<size_t>(cur_)]);
    records_.erase(records_.begin() + cur_);
    if (cachedUpdates_ && r.status() != UpdateStatus::Inserted) {
        // a modified row keeps its old values: the delete addresses the row as read
        if (r.status() == UpdateStatus::Unmodified)
            changes_[r.id] = Change {nullptr, ++seq_};
        r.setStatus(UpdateStatus::Deleted);
        deleted_.push_back(std::move(r));
    } else {
        dropCells(r.cells);
        if (auto it = changes_.find(r.id); it != changes_.end()) {
            dropCells(it->second.old);
            changes_.erase(it);
        }
    }
    int n = cur_ < static_cast<int>(records_.size()) ? nextVisible(cur_, 1) : -1;
    if (n < 0)
        n = lastVisible();
    cur_ = n;
    eof_ = cur_ < 0 || nextVisible(cur_ + 1, 1) < 0 ? cur_ < 0 : false;
    bof_ = cur_ < 0;
    resetModifiedFlags();
    dataChanged(nullptr);
    doEvent(AfterDelete);
    doEvent(AfterScroll);
}

} // namespace platform::db
