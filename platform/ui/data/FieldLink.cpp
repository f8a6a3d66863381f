#include "platform/ui/data/FieldLink.h"
#include "platform/ui/data/RowAccess.h"

namespace platform::ui {

void FieldDataLink::load()
{
    wasActive_ = Active();
    if (OnDataChange)
        OnDataChange();
}

void FieldDataLink::SetFieldName(const std::string& name)
{
    if (name == fieldName_)
        return;
    fieldName_ = name;
    modified_ = false;
    load();
}

db::Field* FieldDataLink::GetField() const
{
    db::DataSet* ds = GetDataSet();
    if (!ds || !ds->Active() || fieldName_.empty())
        return nullptr;
    return ds->FindField(fieldName_);
}

bool FieldDataLink::CanModify() const
{
    db::Field* f = GetField();
    if (!f || f->ReadOnly())
        return false;
    db::DataSet& ds = f->GetDataSet();
    if (f->Calculated())
        return false;
    return ds.CanModify();
}

bool FieldDataLink::Editing() const
{
    db::DataSet* ds = GetDataSet();
    return ds && (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert);
}

bool FieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    if (!Editing())
        GetDataSet()->Edit();
    return Editing();
}

void FieldDataLink::Reset()
{
    modified_ = false;
    load();
}

void FieldDataLink::UpdateRecord()
{
    if (!modified_ || writing_)
        return;
    writing_ = true;
    modified_ = false;
    try {
        if (OnUpdateData)
            OnUpdateData();
    } catch (...) {
        modified_ = true;
        writing_ = false;
        throw;
    }
    writing_ = false;
}

void FieldDataLink::DataChanged(db::Field* field)
{
    if (rows::Reading())
        return; // a view reading rows moved the dataset and back
    if (field && field != GetField())
        return;
    modified_ = false;
    load();
}

void FieldDataLink::StateChanged()
{
    bool active = Active();
    if (active != wasActive_) { // opened or closed: show the field (or nothing)
        modified_ = false;
        load();
    }
    if (OnStateChange)
        OnStateChange();
}

void FieldDataLink::UpdateData() { UpdateRecord(); }

} // namespace platform::ui
