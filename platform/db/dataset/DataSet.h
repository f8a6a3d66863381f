#pragma once
// The dataset: rows held in memory, fields, navigation, edit states with their events, cached
// updates and the links to data sources. Query (rows from a statement) and MemoryDataSet
// (declared fields) build on it.
//
// Events run before a step can refuse it: a handler that raises the silent abort
// (platform/sys/Errors.h) leaves the state as it was, and the abort goes on to the caller.
#include "platform/db/dataset/Cell.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/FieldType.h"
#include "platform/db/dataset/Params.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::db {

class DataSource;
class UpdateSQL;
class Session;

enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind { Modify, Insert, Delete };
enum class UpdateAction { Fail, Abort, Skip, Retry, Applied };

enum LocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using LocateOptions = unsigned;

// A remembered row; valid while that row is in the dataset (not after a close).
struct Bookmark {
    std::uint64_t id = 0;
    bool empty() const { return id == 0; }
    bool operator==(const Bookmark&) const = default;
};

class DataSet {
public:
    using Event = std::function<void(DataSet&)>;

    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    std::string Name; // the component's name, for messages

    // ---- opening ----
    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    void SetActive(bool a) { a ? Open() : Close(); }
    DataSetState State() const { return state_; }
    // In edit or insert state: a row is being changed.
    bool InEditMode() const { return state_ == DataSetState::Edit || state_ == DataSetState::Insert; }
    // Reads the rows again, keeping the current position where it can.
    void Refresh();

    // ---- fields ----
    int FieldCount() const { return static_cast<int>(fields_.size() + declared_.size()); }
    Field& Fields(int i) const;
    Field& FieldByName(std::string_view name) const; // throws DataSetError "<ds>: Field 'X' not found"
    Field* FindField(std::string_view name) const;
    Field& operator[](std::string_view name) const { return FieldByName(name); }
    std::vector<std::string> FieldNames() const;
    // Calculated and lookup fields, declared before opening; they survive Close.
    Field& AddCalculatedField(std::string name, FieldType type, int size = 0);
    Field& AddLookupField(std::string name, FieldType type, int size, std::string keyFields, DataSet& lookupDataSet,
                          std::string lookupKeyFields, std::string lookupResultField);

    // ---- navigation ----
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecNo() const; // 1-based; 0 when empty
    void SetRecNo(int recNo);
    int RecordCount() const;
    bool IsEmpty() const;
    bool Locate(std::string_view keyFields, const std::vector<Variant>& values, LocateOptions options = 0);
    bool Locate(std::string_view keyFields, const Variant& value, LocateOptions options = 0)
    {
        return Locate(keyFields, std::vector<Variant> {value}, options);
    }
    // The result fields' value (one field) of the row found, without moving; NULL when none.
    Variant Lookup(std::string_view keyFields, const std::vector<Variant>& values, std::string_view resultField);
    Variant Lookup(std::string_view keyFields, const Variant& value, std::string_view resultField)
    {
        return Lookup(keyFields, std::vector<Variant> {value}, resultField);
    }
    Bookmark GetBookmark() const;
    void GotoBookmark(const Bookmark& b);
    bool BookmarkValid(const Bookmark& b) const;

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // ---- editing ----
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // A field was written since Edit/Insert.
    bool Modified() const { return modified_; }
    bool CanModify() const;
    // Posts a pending edit (when something changed) or cancels it.
    void CheckBrowseMode();
    // Appends a row with the values given in field order (for rows built in code).
    void AppendRecord(const std::vector<Variant>& values);

    // ---- filters ----
    std::string Filter;
    bool Filtered = false;
    void SetFilter(std::string text);
    void SetFiltered(bool f);

    // ---- cached updates ----
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool on);
    UpdateSQL* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(UpdateSQL* u);
    // Runs every cached change (in the order they were made); they stay cached until
    // CommitUpdates, so applying again after a rollback runs them again. Inside one open
    // transaction a change is run once: a later apply in it runs only what changed since, from the
    // values the earlier one wrote.
    void ApplyUpdates();
    // Forgets the applied changes: the current values become the old values.
    void CommitUpdates();
    // Puts every row back as it was read (or last committed).
    void CancelUpdates();
    bool UpdatesPending() const;
    UpdateStatus GetUpdateStatus() const;
    // Values the database now holds for some fields of the current row, written there by another
    // statement: they become those fields' current and old values (in the edit buffer too), so
    // that a later apply neither writes them again nor sees them as changed; the row's other
    // changes stay pending.
    void TakeStoredValues(const std::vector<std::pair<std::string, Variant>>& values);
    // For update objects: whether the row being written was read from the database, so that its
    // old values are what the database held. A row this dataset inserted is not: its insert may
    // have left columns to their defaults.
    bool RowStoredAsRead() const { return !writingInserted_; }
    // Whether a field holds a table's column as read, rather than a value the statement computed
    // (a sum, a constant, a function): only such a field can be checked against the stored row.
    virtual bool ReadFromColumn(const Field&) const { return true; }
    // For a field the statement computes from the columns of one table only: its expression over
    // that table's columns as an update of the table names them (table as written there, e.g.
    // "ZEPTA_PEC.LOTE_ABATE_PRECO"), so that a save can see what the stored row would show now.
    // Empty when the expression reads anything else.
    virtual std::string ComputedOver(const Field&, const std::string& /*table*/) const { return {}; }
    // For a field the statement computes from other tables too, written by an update of `table`
    // into `column`: the field that reads that column as stored beside the expression (none when
    // the statement does not read it), and the columns of the table the value was computed from
    // (those its expression names and those joining it to the tables it reads) with the fields
    // that read them. A save checks them to know that the row is still the one the value was
    // computed for.
    struct ComputedSource {
        Field* stored = nullptr;
        std::vector<std::pair<std::string, Field*>> inputs;
    };
    virtual ComputedSource ComputedFrom(const Field&, const std::string& /*table*/, const std::string& /*column*/)
    {
        return {};
    }
    // For update objects: the column `stored` reads was written with `value` (a computed field's):
    // once the write stands, the row holds that value there too, so that the row's next save
    // checks the column against it.
    void WroteStored(const Field& stored, const Variant& value) { wroteStored_.emplace_back(stored.Index(), value); }

    // ---- events ----
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost,
        AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll, BeforeRefresh,
        AfterRefresh, OnNewRecord, OnCalcFields;
    std::function<void(DataSet&, bool& accept)> OnFilterRecord;
    std::function<void(DataSet&, UpdateKind, UpdateAction&)> OnUpdateRecord;
    std::function<void(DataSet&, const std::exception&, UpdateKind, UpdateAction&)> OnUpdateError;

    // ---- rows as stored (the filter ignored), for views that read rows without moving ----
    // No events run and the current row stays. While a row is inserted it is not among them:
    // insertRow() tells where it will go.
    int rowCount() const { return Active() ? static_cast<int>(records_.size()) : 0; }
    bool rowAccepted(int row); // passes Filter / OnFilterRecord
    Variant rowValue(int row, int field) const; // the edit buffer for the row being edited
    int currentRow() const { return Active() && state_ != DataSetState::Insert ? cur_ : -1; }
    int insertRow() const { return state_ == DataSetState::Insert ? insertAt_ : -1; }
    Bookmark rowBookmark(int row) const;

    // ---- for data sources, update objects and derived datasets ----
    void attachDataSource(DataSource* ds);
    void detachDataSource(DataSource* ds);
    // The session update objects run their statements on (nullptr: no database).
    virtual Session* updateSession() { return nullptr; }
    // The database component this dataset used is being destroyed.
    virtual void databaseGone() { }
    // The transaction open on the database the changes are written to, as a number no other
    // transaction of that database has; 0 when none is open.
    virtual std::uint64_t openTransaction() const { return 0; }
    Variant fieldValue(int index) const;
    bool fieldIsNull(int index) const;
    Variant fieldOldValue(int index) const;
    Variant fieldCurValue(int index) const;
    // What the field of that name may hold, kept while the dataset is closed and opened again: a
    // value typed into it and a changed value posted are refused outside it (Field::CheckHolds).
    // `caption` names the field in a refusal at the post when no control of a screen edits it.
    void SetFieldDomain(const std::string& field, FieldDomain domain, std::string caption = {});
    const FieldDomain* fieldDomain(const std::string& field) const;
    // The caption a screen shows for the field (through the controls that edit it), else the
    // caption given with its domain, else its display label.
    std::string captionOf(const Field& f) const;
    // Refuses a changed value the field cannot hold (Field::CheckHolds), naming the field.
    void checkHeldValues();
    void setFieldValue(Field& f, const Variant& v);
    void noteFieldModified() { blobFlags_ = true; }
    // A field's way of showing its value changed: the controls that show it are told.
    void fieldLookChanged(Field& f)
    {
        if (Active())
            dataChanged(&f);
    }

protected:
    // Derived datasets fill the rows: create fields with addDataField, then take each row's cells
    // with newRowCells (width() NULL cells) and fill them. When openData returns, the rows taken
    // become the dataset's rows in that order.
    virtual void openData() = 0;
    virtual void closeData() { }
    // Called before a non-cached change is kept, to write it to the database.
    virtual void writeChange(UpdateKind kind);

    Field& addDataField(std::string name, FieldType type, int size);
    detail::Cell* newRowCells();
    // One row from its values, in field order (missing ones NULL): for datasets with few rows.
    void addRow(const std::vector<Variant>& values) { cellsOf(values); }
    // Fills a cell of a row just taken with newRowCells (see detail::RowStore::assignRead).
    void readCell(detail::Cell* cells, std::size_t column, const ValueView& v)
    {
        rows_.assignRead(cells[column], column, v);
    }
    void dataChanged(Field* field); // to data sources

    // Closes without running the close events (a dataset being destroyed).
    void closeWithoutEvents()
    {
        if (Active())
            closeInternal(false);
    }
    bool isCachedOrMemory() const;
    virtual bool memoryOnly() const { return false; }

private:
    // The cells of a row lie in the dataset's row store; cells a row no longer uses are
    // cleared and their room stays until the rows go.
    struct Record {
        detail::Cell* cells = nullptr; // one per field, declared fields included
        std::uint64_t id : 56 = 0;
        std::uint64_t status_ : 8 = 0;
        UpdateStatus status() const { return static_cast<UpdateStatus>(status_); }
        void setStatus(UpdateStatus s) { status_ = static_cast<std::uint64_t>(s); }
    };
    // What a cached change keeps beside its row: the cells as read or committed (modified
    // rows) and the order of the first change.
    struct Change {
        detail::Cell* old = nullptr;
        std::uint64_t seq = 0;
    };

    void requireActive() const;
    void requireEditing() const;
    bool accepted(std::size_t i);
    int firstVisible();
    int lastVisible();
    int nextVisible(int from, int dir);
    void setState(DataSetState s);
    void stateChanged();
    void beginInsert(bool append);
    void calculate(std::vector<Variant>& values);
    bool hasCalculated() const;
    void calculateAll();
    void applyOne(Record& r, UpdateKind kind, const std::vector<Variant>* written = nullptr);
    void runUpdateObject(UpdateKind kind);
    void resetModifiedFlags();
    void doEvent(const Event& e)
    {
        if (e)
            e(*this);
    }
    void scrolled();
    std::vector<Variant> valuesOf(const detail::Cell* cells) const;
    detail::Cell* cellsOf(const std::vector<Variant>& values);
    void dropCells(detail::Cell* cells);
    void adoptReadRows();
    const detail::Cell* oldCells(const Record& r) const;
    std::vector<Variant> oldValuesOf(const Record& r) const { return valuesOf(oldCells(r)); }
    std::size_t width() const { return fields_.size() + declared_.size(); }
    void clearRows();
    bool matches(const Record& r, const std::vector<Field*>& keys, const std::vector<Variant>& values,
                 LocateOptions options);
    std::vector<Field*> fieldList(std::string_view names) const;
    bool evalFilter();
    void closeInternal(bool events);

    std::vector<std::unique_ptr<Field>> fields_; // data fields, then declared ones
    std::vector<std::unique_ptr<Field>> declared_; // calculated and lookup, kept across Close
    std::vector<Record> records_;
    detail::RowStore rows_; // cells of every row
    std::unordered_map<std::uint64_t, Change> changes_; // by record id
    std::vector<Record> deleted_; // cached deletes
    std::unordered_set<std::uint64_t> insertedHere_; // rows this dataset inserted, by record id
    // What ApplyUpdates wrote inside the open transaction appliedIn_, by record id: the row's
    // values as written (none for a delete). Forgotten once that transaction has ended.
    std::unordered_map<std::uint64_t, std::optional<std::vector<Variant>>> applied_;
    std::uint64_t appliedIn_ = 0;
    bool writingInserted_ = false; // the row being written is one of them
    std::vector<std::pair<int, Variant>> wroteStored_; // see WroteStored, for the row being written
    DataSetState state_ = DataSetState::Inactive;
    int cur_ = -1;
    bool eof_ = true, bof_ = true;
    std::vector<Variant> buffer_; // the row being edited or inserted
    int insertAt_ = -1;
    bool modified_ = false;
    bool blobFlags_ = false; // a BLOB field's Modified flag is set
    const std::vector<Variant>* special_ = nullptr; // row shown while calculating or applying
    const std::vector<Variant>* specialOld_ = nullptr;
    DataSetState specialState_ = DataSetState::Inactive;
    bool cachedUpdates_ = false;
    UpdateSQL* updateObject_ = nullptr;
    std::uint64_t seq_ = 0;
    int disableCount_ = 0;
    bool stateChangedWhileDisabled_ = false;
    std::vector<DataSource*> sources_;
    struct DomainOfField {
        FieldDomain domain;
        std::string caption;
    };
    std::map<std::string, DomainOfField> domains_; // by upper-case field name
};

} // namespace platform::db
