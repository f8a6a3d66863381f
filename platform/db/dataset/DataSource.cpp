/*
 * Keeps sources and links joined in both directions and passes a dataset's notices to each link,
 * then to the source's own handler. Changing either connection updates both ends, and the
 * destructors undo it, so a link outliving its source sees no dataset. While Enabled is false,
 * notices are dropped, not queued.
 */
#include "platform/db/dataset/DataSource.h"
#include <algorithm>

namespace platform::db {

DataLink::~DataLink() { SetDataSource(nullptr); }

void DataLink::SetDataSource(DataSource* s)
{
    if (s == source_)
        return;
    if (source_)
        std::erase(source_->links_, this);
    source_ = s;
    if (source_)
        source_->links_.push_back(this);
}

DataSet* DataLink::GetDataSet() const { return source_ ? source_->GetDataSet() : nullptr; }
bool DataLink::Active() const
{
    DataSet* d = GetDataSet();
    return d && d->Active();
}

DataSource::~DataSource()
{
    if (dataSet_)
        dataSet_->detachDataSource(this);
    for (DataLink* l : links_)
        l->source_ = nullptr;
}

void DataSource::SetDataSet(DataSet* ds)
{
    if (ds == dataSet_)
        return;
    if (dataSet_)
        dataSet_->detachDataSource(this);
    dataSet_ = ds;
    if (dataSet_)
        dataSet_->attachDataSource(this);
    // State goes first, so links know whether the dataset is active before they read data.
    notifyStateChange();
    notifyDataChange(nullptr);
}

void DataSource::notifyDataChange(Field* field)
{
    if (!Enabled)
        return;
    // Walks a copy, because a link that attaches or detaches during the call changes links_.
    for (DataLink* l : std::vector<DataLink*>(links_))
        l->DataChanged(field);
    if (OnDataChange)
        OnDataChange(*this, field);
}

void DataSource::notifyStateChange()
{
    if (!Enabled)
        return;
    for (DataLink* l : std::vector<DataLink*>(links_))
        l->StateChanged();
    if (OnStateChange)
        OnStateChange(*this);
}

std::string DataSource::CaptionOf(const Field& f) const
{
    for (const DataLink* l : links_)
        if (std::string c = l->CaptionOf(f); !c.empty())
            return c;
    return {};
}

void DataSource::notifyUpdateData()
{
    if (!Enabled)
        return;
    for (DataLink* l : std::vector<DataLink*>(links_))
        l->UpdateData();
    if (OnUpdateData)
        OnUpdateData(*this);
}

} // namespace platform::db
