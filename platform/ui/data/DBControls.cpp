/*
 * Implements the bound controls that need more than the shared edit template gives: date edits,
 * label, check box, radio group, combo box and lookup combo box. Data comes in through the link's
 * OnDataChange, which reloads the control; except in the label and the lookup box, it goes out
 * through OnUpdateData, which writes the control's value to the field. A person's change first
 * asks link_.Edit() to open the dataset for editing, then alters the control, then marks the link
 * modified for the later write. The lookup box instead writes its key to the field at once, and
 * reads its list through a second link.
 */
#include "platform/ui/data/DBControls.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/data/RowAccess.h"

namespace platform::ui {

namespace {
void fire(const NotifyEvent& e, Component* sender)
{
    // The handler is copied before the call, so it stays alive even if it reassigns or clears the
    // event that holds it.
    if (e) {
        NotifyEvent h = e;
        h(sender);
    }
}
bool isNull(const db::Variant& v) { return v.isNull(); }
} // namespace

// ---- date edits ----------------------------------------------------------------------------

void TDBDateEdit::LoadField(db::Field* f)
{
    // An unbound control and a NULL field both show an empty date. Load() in the template calls
    // this with loading_ set, so a Change() raised by SetValue does not mark the link modified.
    if (!f || f->IsNull())
        SetValue(std::nullopt);
    else
        SetValue(f->AsDateTime());
}
void TDBDateEdit::StoreField(db::Field& f)
{
    // An emptied date is stored as NULL, not as some zero date.
    if (auto v = Value())
        f.SetAsDateTime(*v);
    else
        f.Clear();
}
void TDBDateEdit::UserSetValue(std::optional<sys::DateTime> v)
{
    if (!EnabledInParents())
        return;
    // Begin() must succeed before the value changes: it is false for a read-only edit or a refused
    // dataset, and the old date then stays. loading_ is false here, so a Change() raised by
    // SetValue counts as a person's edit.
    Application().Guard(this, [&] {
        if (Begin())
            SetValue(v);
    });
}

void TDBDateTimeEdit::LoadField(db::Field* f)
{
    if (!f || f->IsNull())
        SetValue(std::nullopt);
    else
        SetValue(f->AsDateTime());
}
void TDBDateTimeEdit::StoreField(db::Field& f)
{
    if (auto v = Value())
        f.SetAsDateTime(*v);
    else
        f.Clear();
}
void TDBDateTimeEdit::UserSetValue(std::optional<sys::DateTime> v)
{
    if (!EnabledInParents())
        return;
    Application().Guard(this, [&] {
        if (Begin())
            SetValue(v);
    });
}

// ---- label ---------------------------------------------------------------------------------

TDBText::TDBText(Component* owner)
    : TLabel(owner)
{
    // No OnUpdateData is set, because a label has nothing to write back.
    link_.OnDataChange = [this] {
        db::Field* f = Field();
        SetCaption(f ? f->DisplayText() : std::string());
    };
}

// ---- check box -----------------------------------------------------------------------------

TDBCheckBox::TDBCheckBox(Component* owner)
    : TCheckBox(owner)
{
    link_.OnDataChange = [this] { Load(); };
    // Grayed is stored as NULL; the other two states are stored as their configured texts. With
    // "1" and "0", a checked box writes "1".
    link_.OnUpdateData = [this] {
        if (db::Field* f = Field()) {
            if (State() == CheckState::Grayed)
                f->Clear();
            else
                f->SetText(Checked() ? valueChecked_ : valueUnchecked_);
        }
    };
}

void TDBCheckBox::Load()
{
    db::Field* f = Field();
    std::string v = f ? f->Text() : std::string();
    // The test of f matters: without a field v is "", which would otherwise match a checked or
    // unchecked value that was set to "". The comparison is exact, so "true" does not match
    // "True".
    if (f && v == valueChecked_)
        SetState(CheckState::Checked);
    else if (f && v == valueUnchecked_)
        SetState(CheckState::Unchecked);
    else
        SetState(AllowGrayed() ? CheckState::Grayed : CheckState::Unchecked);
}

void TDBCheckBox::UserClick()
{
    if (!EnabledInParents() || readOnly_)
        return;
    // An unbound box needs no dataset and may toggle at once. When bound, go stays false unless
    // Edit() finishes and agrees, so a refusal leaves the state as it was.
    bool go = DataField().empty();
    if (!go)
        Application().Guard(this, [&] { go = link_.Edit(); });
    if (!go)
        return;
    // Read after Edit(), so that whatever entering edit does to the state is not taken for the
    // click's own change.
    CheckState before = State();
    TCheckBox::UserClick();
    if (State() != before && !DataField().empty())
        link_.Modified();
}

void TDBCheckBox::DefaultKeyPress(char32_t& key)
{
    // Space is consumed even when UserClick refuses the change.
    if (key == U' ') {
        UserClick();
        key = 0;
        return;
    }
    TCheckBox::DefaultKeyPress(key);
}

// ---- radio group ---------------------------------------------------------------------------

TDBRadioGroup::TDBRadioGroup(Component* owner)
    : TRadioGroup(owner)
{
    link_.OnDataChange = [this] { Load(); };
    link_.OnUpdateData = [this] {
        if (db::Field* f = Field())
            f->SetText(Value());
    };
}

std::string TDBRadioGroup::ItemValue(int i) const
{
    // Values take precedence over captions. With Values {"A", "B"} and a third item captioned
    // "Other", index 2 gives "Other"; index -1, no choice, gives "".
    if (i < 0)
        return {};
    if (i < int(values_.size()))
        return values_[size_t(i)];
    if (i < ItemCount())
        return Items()[size_t(i)];
    return {};
}

void TDBRadioGroup::SetItemIndex(int i)
{
    int before = ItemIndex();
    TRadioGroup::SetItemIndex(i);
    // The link is marked only for a real change of a bound group while the dataset is in edit.
    // Loads raise loading_, otherwise showing a field's value would count as changing it.
    if (!loading_ && ItemIndex() != before && !DataField().empty() && link_.Editing())
        link_.Modified();
}

std::string TDBRadioGroup::Value() const { return ItemValue(ItemIndex()); }

void TDBRadioGroup::SetValue(const std::string& v)
{
    // The first item with a matching value wins, and -1 clears the choice when none matches.
    int found = -1;
    for (int i = 0; i < ItemCount(); ++i)
        if (ItemValue(i) == v) {
            found = i;
            break;
        }
    loading_ = true;
    SetItemIndex(found);
    loading_ = false;
}

void TDBRadioGroup::Load()
{
    db::Field* f = Field();
    SetValue(f ? f->Text() : std::string());
    // Without a field SetValue has searched for "", which an item may really have as its value, so
    // the choice is cleared explicitly.
    if (!f) {
        loading_ = true;
        SetItemIndex(-1);
        loading_ = false;
    }
}

bool TDBRadioGroup::UserSelect(int i)
{
    if (!EnabledInParents() || readOnly_ || i < 0 || i >= ItemCount() || !ItemEnabled(i))
        return false;
    // Same order as in the check box: enter edit first, and touch the choice only if that
    // succeeded.
    bool go = DataField().empty();
    if (!go)
        Application().Guard(this, [&] { go = link_.Edit(); });
    if (!go)
        return false;
    int before = ItemIndex();
    bool done = TRadioGroup::UserSelect(i);
    // Picking the item that is already chosen can return true, but it neither marks the link nor
    // fires OnChange.
    if (done && ItemIndex() != before) {
        if (!DataField().empty())
            link_.Modified();
        Application().Guard(this, [&] { fire(OnChange, this); });
    }
    return done;
}

void TDBRadioGroup::DefaultKeyDown(Key& key, ShiftState shift)
{
    if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) {
        int step = (key == VK_UP || key == VK_LEFT) ? -1 : 1;
        // Disabled items are stepped over and the ends do not wrap. From item 1 with item 2
        // disabled, Down chooses 3. With no choice (-1), Down starts at 0, while Up starts at -2
        // and ends the loop at once. The arrow is consumed either way.
        for (int i = ItemIndex() + step; i >= 0 && i < ItemCount(); i += step)
            if (ItemEnabled(i)) {
                UserSelect(i);
                break;
            }
        key = 0;
        return;
    }
    TRadioGroup::DefaultKeyDown(key, shift);
}

// ---- combo box -----------------------------------------------------------------------------

TDBComboBox::TDBComboBox(Component* owner)
    : TComboBox(owner)
{
    link_.OnDataChange = [this] { Load(); };
    link_.OnUpdateData = [this] {
        // The write goes through WriteNamingCaption, so that a value the field refuses is reported
        // under the caption the person sees.
        if (db::Field* f = Field())
            WriteNamingCaption(NameOfField(*this, *f), [&] { f->SetText(Text()); });
    };
}

void TDBComboBox::Load()
{
    db::Field* f = Field();
    loading_ = true;
    SetText(f ? f->Text() : std::string());
    loading_ = false;
}

// Gate for a person's changes: read-only refuses, unbound allows, and a bound box depends on
// link_.Edit(). Unlike Begin() in the edit template it runs Edit() inside Guard itself, so its
// callers need not.
bool TDBComboBox::Begin()
{
    if (readOnly_)
        return false;
    if (DataField().empty())
        return true;
    bool go = false;
    Application().Guard(this, [&] { go = link_.Edit(); });
    return go;
}

void TDBComboBox::UserSelect(int i)
{
    if (!EnabledInParents() || !Begin())
        return;
    // The text is compared before and after, so choosing the same text again leaves the link
    // unmodified even though the dataset is already in edit.
    std::string before = Text();
    TComboBox::UserSelect(i);
    if (Text() != before && !DataField().empty())
        link_.Modified();
}

void TDBComboBox::UserSetText(const std::string& s)
{
    if (!EnabledInParents() || !Begin())
        return;
    std::string before = Text();
    TComboBox::UserSetText(s);
    if (Text() != before && !DataField().empty())
        link_.Modified();
}

void TDBComboBox::DefaultKeyPress(char32_t& key)
{
    // Keys that change no text, such as Enter (13), pass on without putting the dataset into edit.
    if (ChangesText(key) && !Begin()) {
        key = 0;
        return;
    }
    std::string before = Text();
    TComboBox::DefaultKeyPress(key);
    if (Text() != before && !DataField().empty())
        link_.Modified();
}

void TDBComboBox::DefaultKeyDown(Key& key, ShiftState shift)
{
    // These keys can change the text without producing a character, so they need the same gate as
    // typing. When refused they are consumed, which keeps the base class from acting on them.
    if ((key == VK_UP || key == VK_DOWN || key == VK_DELETE) && !Begin()) {
        key = 0;
        return;
    }
    std::string before = Text();
    TComboBox::DefaultKeyDown(key, shift);
    if (Text() != before && !DataField().empty())
        link_.Modified();
}

// ---- lookup combo box ----------------------------------------------------------------------

class TDBLookupComboBox::ListLink : public db::DataLink {
public:
    explicit ListLink(TDBLookupComboBox& box)
        : box_(box)
    {
    }
    void DataChanged(db::Field*) override
    {
        // Notices that arrive while rows are being read are dropped; otherwise reading the list
        // could mark the list itself as changed.
        if (!rows::Reading())
            box_.Changed(Prop::Items);
    }
    void StateChanged() override { box_.Changed(Prop::Items); }

private:
    TDBLookupComboBox& box_;
};

TDBLookupComboBox::TDBLookupComboBox(Component* owner)
    : TWinControl(owner)
    , list_(std::make_unique<ListLink>(*this))
{
    SetTabStop(true);
    link_.OnDataChange = [this] { Load(); };
}

// Defined here, where ListLink is a complete type, as the unique_ptr needs that to delete it.
TDBLookupComboBox::~TDBLookupComboBox() = default;

db::DataSource* TDBLookupComboBox::ListSource() const { return list_->GetDataSource(); }
void TDBLookupComboBox::SetListSource(db::DataSource* s)
{
    list_->SetDataSource(s);
    Changed(Prop::Items);
}
// A closed dataset counts as none, so callers need a single null test.
db::DataSet* TDBLookupComboBox::ListSet() const
{
    db::DataSet* ds = list_->GetDataSet();
    return ds && ds->Active() ? ds : nullptr;
}

int TDBLookupComboBox::FieldIndex(const std::string& name) const
{
    db::DataSet* ds = ListSet();
    if (!ds || name.empty())
        return -1;
    // "A;B" lists show the first field
    db::Field* f = ds->FindField(name.substr(0, name.find(';')));
    return f ? f->Index() : -1;
}

void TDBLookupComboBox::Load()
{
    db::Field* f = Field();
    key_ = f ? f->Value() : db::Variant();
    Changed(Prop::Text);
}

db::Variant TDBLookupComboBox::KeyValue() const { return key_; }

void TDBLookupComboBox::SetKeyValue(const db::Variant& v)
{
    if (v == key_)
        return;
    key_ = v;
    Changed(Prop::Text);
}

std::string TDBLookupComboBox::Text() const
{
    // Looked up anew on each call, so the text follows the list's data. A closed list or a NULL
    // key shows as empty.
    db::DataSet* ds = ListSet();
    if (!ds || isNull(key_))
        return {};
    db::Variant t = ds->Lookup(keyField_, key_, listField_.substr(0, listField_.find(';')));
    return rows::Text(t);
}

int TDBLookupComboBox::ItemCount() const
{
    db::DataSet* ds = ListSet();
    return ds ? rows::Count(*ds) : 0;
}

std::string TDBLookupComboBox::ItemText(int row) const
{
    db::DataSet* ds = ListSet();
    int i = FieldIndex(listField_);
    if (!ds || i < 0)
        return {};
    db::Variant v = rows::Value(*ds, row, i);
    return rows::Text(v);
}

void TDBLookupComboBox::UserSelect(int row)
{
    if (!EnabledInParents() || readOnly_)
        return;
    db::DataSet* ds = ListSet();
    int k = FieldIndex(keyField_);
    if (!ds || k < 0 || row < 0 || row >= ItemCount())
        return;
    Application().Guard(this, [&] {
        if (CanFocus() && ParentForm() && ParentForm()->Active() && !Focused())
            if (!ParentForm()->FocusControl(this))
                return;
        // The key is read before anything moves, and Edit() comes before MoveTo, so a refused edit
        // leaves both the list's position and the shown key unchanged.
        db::Variant key = rows::Value(*ds, row, k);
        if (!DataField().empty()) {
            if (!link_.Edit())
                return;
        }
        rows::MoveTo(*ds, row);
        // Compared before key_ is assigned and the field written, since a data change notice from
        // the field runs Load(), which sets key_ too.
        bool changed = !(key == key_);
        key_ = key;
        if (db::Field* f = Field())
            f->SetValue(key);
        Changed(Prop::Text);
        if (changed)
            fire(OnChange, this);
        Click();
        // The flag is cleared before the event, so a handler that calls UserCloseUp() does not
        // fire OnCloseUp twice.
        if (droppedDown_) {
            droppedDown_ = false;
            fire(OnCloseUp, this);
        }
    });
}

void TDBLookupComboBox::UserDropDown()
{
    if (!EnabledInParents() || droppedDown_)
        return;
    // Set before the event, so the handler sees DroppedDown() as true.
    droppedDown_ = true;
    Application().Guard(this, [&] { fire(OnDropDown, this); });
}

void TDBLookupComboBox::UserCloseUp()
{
    if (!droppedDown_)
        return;
    droppedDown_ = false;
    Application().Guard(this, [&] { fire(OnCloseUp, this); });
}

void TDBLookupComboBox::DefaultKeyDown(Key& key, ShiftState shift)
{
    // Alt with an arrow drops the list, as F4 does: it steps nothing.
    if ((key != VK_UP && key != VK_DOWN) || (shift & ssAlt))
        return;
    db::DataSet* ds = ListSet();
    int k = FieldIndex(keyField_);
    if (!ds || k < 0)
        return;
    // cur stays -1 when the key is NULL or not in the list. Down then selects row 0, while Up
    // gives -2 and selects nothing.
    int n = ItemCount(), cur = -1;
    for (int i = 0; i < n && !isNull(key_); ++i)
        if (rows::Value(*ds, i, k) == key_) {
            cur = i;
            break;
        }
    // At either end the selection stays: with 5 rows and cur 4, Down gives 5, which is out of
    // range. The key is consumed all the same.
    int next = key == VK_UP ? cur - 1 : cur + 1;
    if (next >= 0 && next < n)
        UserSelect(next);
    key = 0;
}

} // namespace platform::ui
