// Writing the dataset's changes: a change kept at once goes through the update object; with
// cached updates on, changes wait beside their rows until applied, committed or cancelled.
#include "platform/db/dataset/Convert.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/sys/Errors.h"
#include <algorithm>

namespace platform::db {

namespace {

// The row an update object (and OnUpdateRecord) reads, with its old values, shown for as long as
// the guard lives and hidden again however the update ends.
struct RowShown {
    using Row = const std::vector<Variant>*;
    Row& row;
    Row& old;
    RowShown(Row& rowSlot, Row& oldSlot, DataSetState& state, Row shown, Row shownOld)
        : row(rowSlot)
        , old(oldSlot)
    {
        row = shown;
        old = shownOld;
        state = DataSetState::Browse;
    }
    ~RowShown() { row = old = nullptr; }
    RowShown(const RowShown&) = delete;
    RowShown& operator=(const RowShown&) = delete;
};

// Whether the row being written is one this dataset inserted, for as long as the write lasts.
struct WritingInserted {
    bool& flag;
    WritingInserted(bool& slot, bool inserted)
        : flag(slot)
    {
        flag = inserted;
    }
    ~WritingInserted() { flag = false; }
    WritingInserted(const WritingInserted&) = delete;
    WritingInserted& operator=(const WritingInserted&) = delete;
};

} // namespace

// Writes one change at once. Delete shows a copy of the stored cells, while Insert and Modify show
// the edit buffer. The old values stay empty for an Insert, which has no earlier row to compare
// with.
void DataSet::writeChange(UpdateKind kind)
{
    if (!updateObject_)
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "Cannot modify a read-only dataset");
    // the row being written is shown to the update object (and to OnUpdateRecord)
    std::vector<Variant> deleted, old;
    if (kind == UpdateKind::Delete)
        deleted = valuesOf(records_[static_cast<size_t>(cur_)].cells);
    if (kind != UpdateKind::Insert)
        old = oldValuesOf(records_[static_cast<size_t>(cur_)]);
    RowShown shown(special_, specialOld_, specialState_, kind == UpdateKind::Delete ? &deleted : &buffer_, &old);
    // An Insert is excluded before records_ is indexed, as the new row need not have a record at
    // cur_ yet.
    WritingInserted writing(writingInserted_,
                            kind != UpdateKind::Insert &&
                                insertedHere_.count(records_[static_cast<size_t>(cur_)].id) > 0);
    wroteStored_.clear();
    runUpdateObject(kind);
    // wroteStored_ pairs a column index with a value gathered while the update ran. A Modify
    // copies them into the buffer, so the row keeps what was written; an index past the buffer's
    // end is ignored.
    for (const auto& [i, v] : wroteStored_)
        if (kind == UpdateKind::Modify && static_cast<size_t>(i) < buffer_.size())
            buffer_[static_cast<size_t>(i)] = v;
    wroteStored_.clear();
}

void DataSet::runUpdateObject(UpdateKind kind)
{
    // A handler replaces the update object entirely. The action starts as Fail, so a handler that
    // leaves it untouched makes the update throw; any action other than Abort or Fail counts as
    // done.
    if (OnUpdateRecord) {
        UpdateAction action = UpdateAction::Fail;
        OnUpdateRecord(*this, kind, action);
        if (action == UpdateAction::Abort)
            sys::Abort();
        if (action == UpdateAction::Fail)
            throw DataSetError("Update failed");
        return;
    }
    if (updateObject_ && !updateObject_->Empty())
        updateObject_->Apply(*this, kind);
}

void DataSet::SetCachedUpdates(bool on)
{
    if (on == cachedUpdates_)
        return;
    // An open edit is settled while the old mode still holds, before the flag changes how changes
    // are kept.
    if (Active() && (state_ == DataSetState::Edit || state_ == DataSetState::Insert))
        CheckBrowseMode();
    // Turning cached updates off discards what is still pending; apply and commit first to keep
    // it.
    if (!on && UpdatesPending())
        CancelUpdates();
    cachedUpdates_ = on;
}

void DataSet::SetUpdateObject(UpdateSQL* u) { updateObject_ = u; }

// `written`: the row's values an earlier apply of the open transaction wrote, which the database
// now holds in place of those read.
void DataSet::applyOne(Record& r, UpdateKind kind, const std::vector<Variant>* written)
{
    std::vector<Variant> row = valuesOf(r.cells), old;
    if (written)
        old = *written;
    else if (kind != UpdateKind::Insert)
        old = oldValuesOf(r);
    RowShown shown(special_, specialOld_, specialState_, &row, &old);
    // A Modify on a row still marked Inserted occurs when its insert was already applied in the
    // open transaction and the row was edited again.
    WritingInserted writing(writingInserted_,
                            kind == UpdateKind::Modify &&
                                (insertedHere_.count(r.id) > 0 || r.status() == UpdateStatus::Inserted));
    // Only Retry runs the update again. Skip and Applied both leave the loop normally, so
    // ApplyUpdates records the row as written in either case.
    for (;;) {
        try {
            // Cleared on each attempt, so values left by a failed one do not reach the row.
            wroteStored_.clear();
            runUpdateObject(kind);
            for (const auto& [i, v] : wroteStored_)
                if (static_cast<size_t>(i) < width())
                    rows_.assign(r.cells[static_cast<size_t>(i)], static_cast<size_t>(i), v);
            wroteStored_.clear();
            break;
        } catch (const sys::SilentAbort&) {
            // A silent abort bypasses OnUpdateError and ends the whole apply.
            throw;
        } catch (const std::exception& e) {
            UpdateAction action = UpdateAction::Fail;
            if (OnUpdateError)
                OnUpdateError(*this, e, kind, action);
            if (action == UpdateAction::Retry)
                continue;
            if (action == UpdateAction::Skip || action == UpdateAction::Applied)
                break;
            if (action == UpdateAction::Abort)
                sys::Abort();
            throw;
        }
    }
}

void DataSet::ApplyUpdates()
{
    requireActive();
    CheckBrowseMode();
    if (!cachedUpdates_)
        return;
    struct Item {
        Record* r;
        UpdateKind kind;
    };
    std::vector<Item> items;
    for (auto& r : records_)
        if (r.status() == UpdateStatus::Modified)
            items.push_back({&r, UpdateKind::Modify});
        else if (r.status() == UpdateStatus::Inserted)
            items.push_back({&r, UpdateKind::Insert});
    for (auto& r : deleted_)
        items.push_back({&r, UpdateKind::Delete});
    // Changes are written by their sequence number, not by row position, so a delete made before
    // an insert also reaches the database first. A row without an entry gets 0 and sorts to the
    // front.
    auto seqOf = [this](const Record* r) {
        auto it = changes_.find(r->id);
        return it != changes_.end() ? it->second.seq : 0;
    };
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return seqOf(a.r) < seqOf(b.r); });
    const std::uint64_t transaction = openTransaction();
    // What was applied counts only within the same open transaction. With none open (0), or a
    // different one, the memory is dropped and every pending change is written again.
    if (transaction == 0 || transaction != appliedIn_)
        applied_.clear();
    appliedIn_ = transaction;
    for (auto& it : items) {
        // A row not yet applied is written by its own kind. For one already applied, a finished
        // delete or unchanged values are skipped; otherwise the earlier written values serve as
        // the old ones. Example: a row inserted with 1 and applied, then changed to 2, goes out as
        // a Modify from 1 to 2, not as a second Insert.
        auto a = applied_.find(it.r->id);
        if (a == applied_.end())
            applyOne(*it.r, it.kind);
        else if (!a->second || (it.kind != UpdateKind::Delete && valuesOf(it.r->cells) == *a->second))
            continue; // written already, and not changed since
        else
            applyOne(*it.r, it.kind == UpdateKind::Delete ? UpdateKind::Delete : UpdateKind::Modify, &*a->second);
        // Read after applyOne, so the values include those the update stored. An empty optional
        // marks a row whose delete was written.
        if (transaction != 0)
            applied_[it.r->id] = it.kind == UpdateKind::Delete ? std::nullopt : std::optional(valuesOf(it.r->cells));
    }
}

// Settles the cached changes in memory without writing anything. Statuses stay pending after
// ApplyUpdates until this runs, which is what lets CancelUpdates still restore the rows.
void DataSet::CommitUpdates()
{
    applied_.clear();
    for (auto& r : records_) {
        if (r.status() == UpdateStatus::Inserted)
            insertedHere_.insert(r.id);
        r.setStatus(UpdateStatus::Unmodified);
    }
    // Cells of deleted rows and of old values are released by hand before the containers holding
    // them are cleared.
    for (auto& r : deleted_)
        dropCells(r.cells);
    for (auto& c : changes_)
        dropCells(c.second.old);
    changes_.clear();
    deleted_.clear();
}

void DataSet::TakeStoredValues(const std::vector<std::pair<std::string, Variant>>& values)
{
    requireActive();
    const bool editing = state_ == DataSetState::Edit || state_ == DataSetState::Insert;
    // During an insert cur_ does not stand for the new row, so only the buffer takes the values.
    Record* r = state_ != DataSetState::Insert && cur_ >= 0 && cur_ < static_cast<int>(records_.size())
        ? &records_[static_cast<size_t>(cur_)]
        : nullptr;
    for (const auto& [name, value] : values) {
        Field& f = FieldByName(name);
        const size_t i = static_cast<size_t>(f.Index());
        const Variant v = detail::convertValue(value, f.DataType());
        if (editing) {
            if (i >= buffer_.size())
                buffer_.resize(i + 1);
            buffer_[i] = v;
        }
        if (!r || i >= width())
            continue;
        rows_.assign(r->cells[i], i, v);
        // The old values follow too, so a later update compares with what is stored and a cancel
        // restores it.
        if (auto it = changes_.find(r->id); it != changes_.end() && it->second.old)
            rows_.assign(it->second.old[i], i, v);
    }
    dataChanged(nullptr);
}

void DataSet::CancelUpdates()
{
    applied_.clear();
    if (!Active())
        return;
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        Cancel();
    // Remembered by id, since dropping inserted rows and returning deleted ones shifts the
    // indexes.
    std::uint64_t curId = cur_ >= 0 ? records_[static_cast<size_t>(cur_)].id : 0;
    std::vector<Record> kept;
    kept.reserve(records_.size() + deleted_.size());
    auto restore = [this](Record& r) {
        if (auto it = changes_.find(r.id); it != changes_.end() && it->second.old) {
            dropCells(r.cells);
            // The old cells pass to the record, so clearing changes_ below must not release them.
            r.cells = it->second.old;
        }
        r.setStatus(UpdateStatus::Unmodified);
    };
    for (auto& r : records_) {
        if (r.status() == UpdateStatus::Inserted) {
            dropCells(r.cells);
            continue;
        }
        restore(r);
        kept.push_back(std::move(r));
    }
    // With rows 1, 2, 3 and row 2 deleted, kept now holds 1, 3, 2; the sort by id gives 1, 2, 3.
    for (auto& r : deleted_) {
        restore(r);
        kept.push_back(std::move(r));
    }
    deleted_.clear();
    changes_.clear();
    // deleted rows go back to where they were: keep the order in which rows were read
    std::stable_sort(kept.begin(), kept.end(), [](const Record& a, const Record& b) { return a.id < b.id; });
    records_ = std::move(kept);
    calculateAll();
    cur_ = -1;
    for (int i = 0; i < static_cast<int>(records_.size()); ++i)
        if (records_[static_cast<size_t>(i)].id == curId)
            cur_ = i;
    // The current row was an insert that is now gone, or there was none.
    if (cur_ < 0)
        cur_ = firstVisible();
    eof_ = cur_ < 0;
    bof_ = cur_ <= 0;
    resetModifiedFlags();
    dataChanged(nullptr);
}

bool DataSet::UpdatesPending() const
{
    if (!deleted_.empty())
        return true;
    for (const auto& r : records_)
        if (r.status() != UpdateStatus::Unmodified)
            return true;
    return false;
}

UpdateStatus DataSet::GetUpdateStatus() const
{
    // The row being inserted is reported from the state, before looking at any record.
    if (state_ == DataSetState::Insert)
        return UpdateStatus::Inserted;
    if (cur_ < 0 || cur_ >= static_cast<int>(records_.size()))
        return UpdateStatus::Unmodified;
    return records_[static_cast<size_t>(cur_)].status();
}

} // namespace platform::db
