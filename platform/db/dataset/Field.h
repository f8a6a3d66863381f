#pragma once
// A field of a dataset: one column of the current row, with its display properties and events.
#include "platform/db/dataset/FieldType.h"
#include "platform/db/dataset/Params.h"
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::db {

class DataSet;
class Field;

// What a field may hold beyond its column's type: a number above zero, a text that is a number or
// a date, a code that names a row of its lookup. Gives the refusal's text for a value ("Informe um
// valor maior que zero: -300"), or nothing when the field can hold it. It may read the row's other
// fields (a complement follows the kind its row names).
using FieldDomain = std::function<std::optional<std::string>(const Field&, const Variant&)>;

enum class FieldKind { Data, Calculated, Lookup };

class Field {
public:
    Field(DataSet& dataSet, std::string name, FieldType type, int size, FieldKind kind = FieldKind::Data);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& GetDataSet() const { return *dataSet_; }
    // The name exactly as the database reports it (quoted aliases with blanks and accents kept).
    const std::string& FieldName() const { return name_; }
    int Index() const { return index_; } // 0-based position
    FieldType DataType() const { return type_; }
    int Size() const { return size_; }
    // NUMBER(p,s) of the column read: p digits, s of them after the point; 0 when not known.
    int Precision() const { return precision_; }
    int Scale() const { return scale_; }
    void SetPrecision(int precision, int scale)
    {
        precision_ = precision;
        scale_ = scale;
    }
    FieldKind GetFieldKind() const { return kind_; }
    bool IsBlob() const { return isBlobType(type_); }
    bool Calculated() const { return kind_ != FieldKind::Data; }

    // The current row's value.
    bool IsNull() const;
    Variant Value() const;
    void SetValue(const Variant& v);
    // The value when the row was read, and after its changes were applied and committed, the
    // saved value. NULL on an inserted row.
    Variant OldValue() const;
    // The value in the row as it stood before the current edit began.
    Variant CurValue() const;

    std::string AsString() const; // numbers and dates in pt-BR form; NULL -> ""
    void SetAsString(std::string_view s); // converted to the field's type; "" is NULL
    std::int64_t AsInteger() const;
    void SetAsInteger(std::int64_t v);
    double AsFloat() const;
    void SetAsFloat(double v);
    sys::DateTime AsDateTime() const;
    void SetAsDateTime(sys::DateTime d);
    Blob AsBlob() const;
    void SetAsBlob(Blob b);
    bool AsBoolean() const;
    void SetAsBoolean(bool b);
    Variant AsVariant() const { return Value(); }
    void Clear() { SetValue(Variant()); }

    // The text for editing (OnGetText with displayText false) and the text shown (OnGetText
    // with displayText true; otherwise DisplayFormat applied). SetText goes through OnSetText;
    // without it, a number past the field's precision is refused (sys::ConvertError) and the
    // field keeps its value.
    std::string Text() const;
    void SetText(std::string_view s);
    // The value SetText would write for a text (without OnSetText), refused as SetText refuses
    // it: a text that is not a number or a date of the field's type, a number past its precision.
    Variant ValueOfText(std::string_view s) const;
    std::string DisplayText() const;

    // The domain its dataset keeps for the field's name (DataSet::SetFieldDomain); nullptr when none.
    const FieldDomain* Domain() const;
    // Refuses (sys::ConvertError, without the caption) a value the field cannot hold: a text past
    // its column's size, a value outside its domain. NULL is always held (Required says otherwise).
    void CheckHolds(const Variant& v) const;

    const std::string& DisplayLabel() const { return label_.empty() ? name_ : label_; }
    void SetDisplayLabel(std::string s) { label_ = std::move(s); }
    const std::string& DisplayName() const { return DisplayLabel(); }
    const std::string& DisplayFormat() const { return displayFormat_; }
    // The controls showing the field follow a new format at once.
    void SetDisplayFormat(std::string s);
    const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(std::string s) { editFormat_ = std::move(s); }
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(std::string s) { editMask_ = std::move(s); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool b) { readOnly_ = b; }
    bool Required() const { return required_; }
    void SetRequired(bool b) { required_ = b; }
    bool Visible() const { return visible_; }
    void SetVisible(bool b) { visible_ = b; }
    int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : (size_ > 0 ? size_ : 10); }
    void SetDisplayWidth(int w) { displayWidth_ = w; }

    // BLOB and memo fields: written since the row was last read or saved.
    bool Modified() const { return modified_; }
    void SetModified(bool m);
    void LoadFromFile(const std::filesystem::path& file);
    void SaveToFile(const std::filesystem::path& file) const;

    // Lookup fields: the value of LookupResultField in the row of LookupDataSet whose
    // LookupKeyFields equal this dataset's KeyFields ("A;B" lists).
    std::string KeyFields, LookupKeyFields, LookupResultField;
    DataSet* LookupDataSet = nullptr;

    std::function<void(Field&, std::string& text, bool displayText)> OnGetText;
    std::function<void(Field&, const std::string& text)> OnSetText;
    std::function<void(Field&)> OnChange;
    std::function<void(Field&)> OnValidate;

private:
    friend class DataSet;
    DataSet* dataSet_;
    std::string name_;
    FieldType type_;
    int size_;
    FieldKind kind_;
    int index_ = 0;
    std::string label_, displayFormat_, editFormat_, editMask_;
    bool readOnly_ = false, required_ = false, visible_ = true, modified_ = false;
    int displayWidth_ = 0;
    int precision_ = 0, scale_ = 0;
};

} // namespace platform::db
