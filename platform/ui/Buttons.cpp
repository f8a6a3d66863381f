// Buttons and choices: speed and tool buttons, push buttons, check boxes and radio buttons.
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace platform::ui {

// ---- Speed and tool buttons ----------------------------------------------------------------

void TSpeedButton::SetGlyph(const Picture& p)
{
    if (!(glyph_ == p)) {
        glyph_ = p;
        Changed(Prop::Glyph);
    }
}
void TSpeedButton::SetFlat(bool v)
{
    if (flat_ != v) {
        flat_ = v;
        Changed(Prop::Layout);
    }
}

// A button turned down in a nonzero group raises the other speed buttons of that group under the
// same parent. down_ is stored first, and the nested calls pass false, which skips the loop, so
// the recursion ends one level deep.
void TSpeedButton::SetDown(bool v)
{
    if (down_ == v)
        return;
    down_ = v;
    if (v && groupIndex_ != 0 && Parent())
        for (TControl* c : Parent()->ControlList())
            if (auto* b = dynamic_cast<TSpeedButton*>(c); b && b != this && b->groupIndex_ == groupIndex_)
                b->SetDown(false);
    Changed(Prop::State);
}

void TSpeedButton::UserClick()
{
    if (!EnabledInParents())
        return;
    // The group state settles before OnClick runs. With allowAllUp_ a click on a down button
    // raises it; otherwise it stays down and SetDown returns early, yet the click still goes
    // through.
    if (groupIndex_ != 0)
        SetDown(allowAllUp_ ? !down_ : true);
    TControl::UserClick();
}

void TToolButton::SetStyle(Style s)
{
    if (style_ != s) {
        style_ = s;
        Changed(Prop::Layout);
    }
}
void TToolButton::SetImageIndex(int i)
{
    if (imageIndex_ != i) {
        imageIndex_ = i;
        Changed(Prop::Glyph);
    }
}
void TToolButton::SetGlyph(const Picture& p)
{
    if (!(glyph_ == p)) {
        glyph_ = p;
        Changed(Prop::Glyph);
    }
}
void TToolButton::SetDown(bool v)
{
    if (down_ != v) {
        down_ = v;
        Changed(Prop::State);
    }
}

// ---- Buttons and choices --------------------------------------------------------------------

TButtonControl::TButtonControl(Component* owner)
    : TWinControl(owner)
{
    SetTabStop(true);
}

void TButton::Click()
{
    if (!Enabled())
        return;
    // The modal result is handed to the form before OnClick, so the handler runs with it already
    // set.
    if (TForm* f = ParentForm())
        f->SetModalResult(modalResult_);
    TControl::Click();
}

void TBitBtn::SetGlyph(const Picture& p)
{
    if (!(glyph_ == p)) {
        glyph_ = p;
        Changed(Prop::Glyph);
    }
}

void TCheckBox::SetState(CheckState s)
{
    if (state_ == s)
        return;
    state_ = s;
    Changed(Prop::Checked);
}

void TCheckBox::SetAlignment(Alignment a)
{
    if (alignment_ != a) {
        alignment_ = a;
        Changed(Prop::Alignment);
    }
}

void TCheckBox::UserClick()
{
    if (!EnabledInParents())
        return;
    // Focus moves first, and a refused focus ends the click with the state untouched.
    Application().Guard(this, [&] {
        if (CanFocus() && ParentForm() && ParentForm()->Active() && !Focused())
            if (!ParentForm()->FocusControl(this))
                return;
        // With allowGrayed_ the cycle is Unchecked, Grayed, Checked, Unchecked. Without it Grayed
        // is skipped, but a box set to Grayed from code still goes on to Checked.
        switch (state_) {
        case CheckState::Unchecked:
            SetState(allowGrayed_ ? CheckState::Grayed : CheckState::Checked);
            break;
        case CheckState::Grayed:
            SetState(CheckState::Checked);
            break;
        case CheckState::Checked:
            SetState(CheckState::Unchecked);
            break;
        }
        Click();
    });
}

void TCheckBox::DefaultKeyPress(char32_t& key)
{
    if (key == ' ') {
        // The space is consumed even when UserClick then does nothing.
        key = 0;
        UserClick();
    }
}

TRadioButton::TRadioButton(Component* owner)
    : TButtonControl(owner)
{
    // Undoes the tab stop set by TButtonControl: SetChecked gives it to the checked button and
    // takes it from the others.
    SetTabStop(false);
}

void TRadioButton::SetChecked(bool v)
{
    if (checked_ == v)
        return;
    checked_ = v;
    SetTabStop(v);
    // Every radio button directly under the same parent belongs to one set, so separate sets need
    // separate parents.
    if (v && Parent())
        for (TControl* c : Parent()->ControlList())
            if (auto* r = dynamic_cast<TRadioButton*>(c); r && r != this)
                r->SetChecked(false);
    Changed(Prop::Checked);
}

void TRadioButton::UserClick()
{
    if (!EnabledInParents())
        return;
    Application().Guard(this, [&] {
        if (CanFocus() && ParentForm() && ParentForm()->Active() && !Focused())
            if (!ParentForm()->FocusControl(this))
                return;
        // Clicking a button that is already checked changes nothing here but still runs Click.
        SetChecked(true);
        Click();
    });
}

} // namespace platform::ui
