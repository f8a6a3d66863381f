#pragma once
// Data-aware controls: each shows one field of a data source's dataset through the field's texts,
// puts the dataset into edit when a person starts changing it, and writes its value back into the
// field when the edit finishes (leaving the control, clearing the form's active control) or when
// the dataset posts. A read-only field, a calculated one, or a dataset that cannot be modified
// refuses every change: keys and choices are ignored and the field keeps its value.
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/FieldLink.h"
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace platform::ui {

// Characters that change an edit's text: printable ones, backspace, cut (Ctrl+X), paste (Ctrl+V).
inline bool ChangesText(char32_t key) { return key == 8 || key == 22 || key == 24 || key >= 32; }

// The name a refusal gives a control's field: the caption the screen shows before the control,
// else the field's display label.
inline std::string NameOfField(const TControl& control, const db::Field& f)
{
    const std::string caption = CaptionBeside(control);
    return caption.empty() ? f.DisplayLabel() : caption;
}

// The binding shared by the data-aware controls.
class DataBound {
public:
    db::DataSource* DataSource() const { return link_.GetDataSource(); }
    void SetDataSource(db::DataSource* s)
    {
        link_.SetDataSource(s);
        link_.Reset();
    }
    const std::string& DataField() const { return link_.FieldName(); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }
    // The bound field, nullptr while unbound or closed.
    db::Field* Field() const { return link_.GetField(); }
    FieldDataLink& Link() { return link_; }

protected:
    FieldDataLink link_;
};

// Any edit bound to a field: TDBEdit, TDBMemo, the date edits, and a module's own edit kinds (a
// numeric edit derives DBEditOf<TNumEdit> and overrides LoadField/StoreField to go through its
// Value). While the control does not have the focus it shows the field's display text.
template <class Edit> class DBEditOf : public Edit, public DataBound {
public:
    explicit DBEditOf(Component* owner)
        : Edit(owner)
    {
        link_.OnDataChange = [this] { Load(); };
        link_.OnUpdateData = [this] {
            if (db::Field* f = Field())
                StoreChecked(*f);
        };
        link_.OnStateChange = [this] { this->Changed(Prop::ReadOnly); };
        link_.Caption = [this](const db::Field& f) { return NameOfField(f); };
    }
    // True when a person can change the value now.
    bool CanEdit() const { return !Edit::ReadOnly() && (DataField().empty() || link_.CanModify()); }
    std::string DisplayText() const override
    {
        db::Field* f = Field();
        if (!f || link_.IsModified())
            return Edit::DisplayText();
        return f->DisplayText();
    }
    // A date edit's date, a mask's places, a number in its field's display format; a text field's
    // size is no format.
    std::string LongestText() const override
    {
        if constexpr (std::is_base_of_v<TCustomDateEdit, Edit>)
            return Edit::LongestText();
        if constexpr (std::is_base_of_v<TMaskEdit, Edit>)
            if (Edit::IsMasked())
                return Edit::LongestText();
        db::Field* f = Field();
        if (f && db::isNumericType(f->DataType()) && !f->DisplayFormat().empty())
            return LongestNumber(f->DisplayFormat());
        return {};
    }
    std::string RefusalCaption() const override
    {
        if (db::Field* f = Field())
            return NameOfField(*f);
        return Edit::RefusalCaption();
    }
    void FinishEdit() override
    {
        Edit::FinishEdit();
        link_.UpdateRecord();
    }
    void UserSetText(const std::string& s) override
    {
        if (!Begin())
            return;
        Edit::UserSetText(s);
    }

protected:
    // Shows the field's value (its edit text; empty when unbound).
    virtual void LoadField(db::Field* f) { Edit::SetText(f ? f->Text() : std::string()); }
    // Writes the control's value into the field (through the field's text).
    virtual void StoreField(db::Field& f) { f.SetText(Edit::Text()); }

    void DefaultKeyPress(char32_t& key) override
    {
        if (key == 27 && link_.IsModified()) { // Esc drops the pending text
            link_.Reset();
            key = 0;
            return;
        }
        if (ChangesText(key) && !Begin()) {
            key = 0;
            return;
        }
        Edit::DefaultKeyPress(key);
    }
    void DefaultKeyDown(Key& key, ShiftState shift) override
    {
        if (key == VK_DELETE && !Begin()) {
            key = 0;
            return;
        }
        Edit::DefaultKeyDown(key, shift);
    }
    void Change() override
    {
        if (!loading_ && !DataField().empty())
            link_.Modified();
        Edit::Change();
    }
    // Before a person's change: the dataset goes into edit; false when the change is refused.
    bool Begin()
    {
        if (Edit::ReadOnly())
            return false;
        if (DataField().empty())
            return true;
        if (!link_.Edit())
            return false;
        return true;
    }
    void Load()
    {
        loading_ = true;
        try {
            LoadField(Field());
        } catch (...) {
            loading_ = false;
            throw;
        }
        loading_ = false;
        TakeFieldSize();
        this->Changed(Prop::Text);
    }
    // A text field's size limits what a person types, unless the control sets a limit of its own.
    void TakeFieldSize()
    {
        db::Field* f = Field();
        const int size = f && f->DataType() == db::FieldType::String ? f->Size() : 0;
        if (Edit::MaxLength() != 0 && Edit::MaxLength() != sizeFromField_)
            return;
        sizeFromField_ = size;
        Edit::SetMaxLength(size);
    }
    // Writes the value; a text longer than the field, or a value the field refuses, names the
    // field by its caption.
    void StoreChecked(db::Field& f)
    {
        // A masked edit writes its text without the mask's literals: the field judges that one.
        if (!std::is_base_of_v<TMaskEdit, Edit> && f.DataType() == db::FieldType::String && f.Size() > 0 &&
            Edit::TextLength() > f.Size())
            throw FieldValueError("O campo \"" + NameOfField(f) + "\" aceita no máximo " + std::to_string(f.Size()) +
                                  " caracteres.");
        WriteNamingCaption(NameOfField(f), [&] { StoreField(f); });
    }
    std::string NameOfField(const db::Field& f) const { return ui::NameOfField(*this, f); }
    bool loading_ = false;
    int sizeFromField_ = 0;
};

class TDBEdit : public DBEditOf<TCustomEdit> {
public:
    ZEPTA_UI_CLASS(TDBEdit, TCustomEdit)
    using DBEditOf<TCustomEdit>::DBEditOf;
};

// An edit with an input mask (TMaskEdit) bound to a field: the field takes the text the mask
// gives (with or without its literals, as the mask says).
class TDBMaskEdit : public DBEditOf<TMaskEdit> {
public:
    ZEPTA_UI_CLASS(TDBMaskEdit, TMaskEdit)
    using DBEditOf<TMaskEdit>::DBEditOf;
};

class TDBMemo : public DBEditOf<TMemo> {
public:
    ZEPTA_UI_CLASS(TDBMemo, TMemo)
    using DBEditOf<TMemo>::DBEditOf;
};

// Date and date-time edits: the field's date value (empty for NULL).
class TDBDateEdit : public DBEditOf<TDateEdit> {
public:
    ZEPTA_UI_CLASS(TDBDateEdit, TDateEdit)
    using DBEditOf<TDateEdit>::DBEditOf;
    void UserSetValue(std::optional<sys::DateTime> v);

protected:
    void LoadField(db::Field* f) override;
    void StoreField(db::Field& f) override;
};

class TDBDateTimeEdit : public DBEditOf<TDateTimeEdit> {
public:
    ZEPTA_UI_CLASS(TDBDateTimeEdit, TDateTimeEdit)
    using DBEditOf<TDateTimeEdit>::DBEditOf;
    void UserSetValue(std::optional<sys::DateTime> v);

protected:
    void LoadField(db::Field* f) override;
    void StoreField(db::Field& f) override;
};

// A label showing the field's display text.
class TDBText : public TLabel, public DataBound {
public:
    ZEPTA_UI_CLASS(TDBText, TLabel)
    explicit TDBText(Component* owner);
};

// A check box storing ValueChecked / ValueUnchecked ("True" / "False" unless set; "1" / "0" in the
// module). A field value that is neither shows unchecked (grayed when AllowGrayed).
class TDBCheckBox : public TCheckBox, public DataBound {
public:
    ZEPTA_UI_CLASS(TDBCheckBox, TCheckBox)
    explicit TDBCheckBox(Component* owner);
    const std::string& ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const std::string& v)
    {
        valueChecked_ = v;
        link_.Reset();
    }
    const std::string& ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const std::string& v)
    {
        valueUnchecked_ = v;
        link_.Reset();
    }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v)
    {
        readOnly_ = v;
        Changed(Prop::ReadOnly);
    }
    void UserClick() override;
    void FinishEdit() override { link_.UpdateRecord(); }

protected:
    void DefaultKeyPress(char32_t& key) override;

private:
    void Load();
    std::string valueChecked_ = "True", valueUnchecked_ = "False";
    bool readOnly_ = false;
};

// A radio group storing Values[i] for item i (the item's caption when Values is shorter).
class TDBRadioGroup : public TRadioGroup, public DataBound {
public:
    ZEPTA_UI_CLASS(TDBRadioGroup, TRadioGroup)
    explicit TDBRadioGroup(Component* owner);
    const std::vector<std::string>& Values() const { return values_; }
    void SetValues(const std::vector<std::string>& v)
    {
        values_ = v;
        link_.Reset();
    }
    // The value of the chosen item ("" when none).
    std::string Value() const;
    // Chooses the item whose value this is (none when absent); in code, no click.
    void SetValue(const std::string& v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v)
    {
        readOnly_ = v;
        Changed(Prop::ReadOnly);
    }
    bool UserSelect(int i) override;
    // In code too: while the dataset is in edit the choice goes to the field on exit or post.
    void SetItemIndex(int i) override;
    void FinishEdit() override { link_.UpdateRecord(); }
    NotifyEvent OnChange;

protected:
    void DefaultKeyDown(Key& key, ShiftState shift) override;

private:
    std::string ItemValue(int i) const;
    void Load();
    std::vector<std::string> values_;
    bool readOnly_ = false, loading_ = false;
};

// A combo box whose text is the field's text.
class TDBComboBox : public TComboBox, public DataBound {
public:
    ZEPTA_UI_CLASS(TDBComboBox, TComboBox)
    explicit TDBComboBox(Component* owner);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v)
    {
        readOnly_ = v;
        Changed(Prop::ReadOnly);
    }
    void UserSelect(int i) override;
    void UserSetText(const std::string& s) override;
    void FinishEdit() override { link_.UpdateRecord(); }

protected:
    void DefaultKeyPress(char32_t& key) override;
    void DefaultKeyDown(Key& key, ShiftState shift) override;

private:
    bool Begin();
    void Load();
    bool loading_ = false, readOnly_ = false;
};

// A lookup combo box: the list is the ListField of the rows of ListSource's dataset; the value
// is the KeyField of the chosen row. Choosing a row moves the list dataset to it and, when the
// box is bound to a field (DataSource/DataField), writes the key into that field at once.
class TDBLookupComboBox : public TWinControl, public DataBound {
public:
    ZEPTA_UI_CLASS(TDBLookupComboBox, TWinControl)
    explicit TDBLookupComboBox(Component* owner);
    ~TDBLookupComboBox() override;

    db::DataSource* ListSource() const;
    void SetListSource(db::DataSource* s);
    const std::string& KeyField() const { return keyField_; }
    void SetKeyField(const std::string& f)
    {
        keyField_ = f;
        Changed(Prop::Text);
    }
    const std::string& ListField() const { return listField_; }
    void SetListField(const std::string& f)
    {
        listField_ = f;
        Changed(Prop::Items);
    }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v)
    {
        readOnly_ = v;
        Changed(Prop::ReadOnly);
    }

    // The chosen key (NULL when none) and its list text.
    db::Variant KeyValue() const;
    // In code: shows the row with this key (moves nothing, writes nothing).
    void SetKeyValue(const db::Variant& v);
    std::string Text() const override;
    // The list rows, read from the list dataset.
    int ItemCount() const;
    std::string ItemText(int row) const;
    bool DroppedDown() const { return droppedDown_; }

    // A person chose list row `row`: the list dataset moves there, the field (if bound) takes
    // the key, then OnClick and OnCloseUp (when dropped down).
    void UserSelect(int row);
    void UserDropDown();
    void UserCloseUp();

    NotifyEvent OnChange;
    NotifyEvent OnCloseUp;
    NotifyEvent OnDropDown;

protected:
    void DefaultKeyDown(Key& key, ShiftState shift) override;

private:
    class ListLink;
    db::DataSet* ListSet() const;
    int FieldIndex(const std::string& name) const;
    void Load();
    std::unique_ptr<ListLink> list_;
    std::string keyField_, listField_;
    db::Variant key_;
    bool readOnly_ = false, droppedDown_ = false;
};

} // namespace platform::ui
