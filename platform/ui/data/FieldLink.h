#pragma once
// The link between one data-aware control and one field of a data source's dataset. The control
// loads its value when the data changes, asks the link to put the dataset into edit before a
// person changes anything, and hands its value back when the edit finishes (leaving the control,
// clearing the form's active control) or when the dataset is about to post.
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/FieldValueError.h"
#include <functional>
#include <stdexcept>
#include <string>

namespace platform::ui {

class FieldDataLink : public db::DataLink {
public:
    std::function<void()> OnDataChange; // show the field's value
    std::function<void()> OnUpdateData; // write the control's value into the field
    std::function<void()> OnStateChange; // the dataset's state changed (read-only look)
    std::function<std::string(const db::Field&)> Caption; // the name the control's screen gives the field

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    // The bound field; nullptr without a data source, while the dataset is closed or when the
    // dataset has no field of that name.
    db::Field* GetField() const;
    // The field can take a value: dataset open and modifiable, field found and not read-only.
    bool CanModify() const;
    // The dataset is in edit or insert.
    bool Editing() const;
    // Puts the dataset into edit (when browsing) so that the control can change; false when the
    // field or the dataset cannot be modified. Errors of the dataset's events propagate.
    bool Edit();
    // The control's value changed and differs from the field's.
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    // Shows the field's value again, dropping a pending change.
    void Reset();
    // Writes a pending change into the field (nothing when unchanged). An error (a text the
    // field does not take) keeps the change pending and propagates.
    void UpdateRecord();

    void DataChanged(db::Field* field) override;
    void StateChanged() override;
    void UpdateData() override;
    std::string CaptionOf(const db::Field& f) const override
    {
        return Caption && GetField() == &f ? Caption(f) : std::string();
    }

private:
    void load();
    std::string fieldName_;
    bool modified_ = false;
    bool writing_ = false;
    bool wasActive_ = false;
};

} // namespace platform::ui
