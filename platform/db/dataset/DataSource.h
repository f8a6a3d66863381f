#pragma once
// Data sources link a dataset to data-aware controls. A control holds a DataLink and hears
// when the data changes (a field, or the whole row when the field is null), when the state
// changes, and when the dataset wants pending input written to the fields (before a post).
#include "platform/db/dataset/DataSet.h"
#include <functional>
#include <vector>

namespace platform::db {

class DataSource;

class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    void SetDataSource(DataSource* s);
    DataSource* GetDataSource() const { return source_; }
    DataSet* GetDataSet() const;
    bool Active() const;

    virtual void DataChanged(Field* field) { }
    virtual void StateChanged() { }
    virtual void UpdateData() { }
    // The caption the screen shows for a field this link edits (an editor's label, a grid
    // column's title); empty when it edits none of that name.
    virtual std::string CaptionOf(const Field&) const { return {}; }

private:
    friend class DataSource;
    DataSource* source_ = nullptr;
};

class DataSource {
public:
    std::string Name;
    DataSource() = default;
    explicit DataSource(DataSet* ds) { SetDataSet(ds); }
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    DataSet* GetDataSet() const { return dataSet_; }
    void SetDataSet(DataSet* ds);
    DataSetState State() const { return dataSet_ ? dataSet_->State() : DataSetState::Inactive; }
    bool Enabled = true;

    std::function<void(DataSource&, Field*)> OnDataChange;
    std::function<void(DataSource&)> OnStateChange;
    std::function<void(DataSource&)> OnUpdateData;

    // Called by the dataset.
    void notifyDataChange(Field* field);
    void notifyStateChange();
    void notifyUpdateData();
    // The first caption a link of this source gives the field; empty when none does.
    std::string CaptionOf(const Field& f) const;
    void dataSetGone()
    {
        dataSet_ = nullptr;
        notifyStateChange();
    }

private:
    friend class DataLink;
    DataSet* dataSet_ = nullptr;
    std::vector<DataLink*> links_;
};

} // namespace platform::db
