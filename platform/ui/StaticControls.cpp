// Controls that show without being typed into: labels, bevels, pictures, the scrolled picture
// of a page and the progress bar.
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include <algorithm>

namespace platform::ui {

// ---- Graphic controls -----------------------------------------------------------------------

TLabel::TLabel(Component* owner)
    : TGraphicControl(owner)
{
}
void TLabel::SetAutoSize(bool v)
{
    // Like the other setters here, this compares first, so assigning the current value raises no
    // Changed call.
    if (autoSize_ != v) {
        autoSize_ = v;
        Changed(Prop::Layout);
    }
}
void TLabel::SetAlignment(Alignment a)
{
    if (alignment_ != a) {
        alignment_ = a;
        Changed(Prop::Alignment);
    }
}
void TLabel::SetTransparent(bool v)
{
    if (transparent_ != v) {
        transparent_ = v;
        // A label reports its transparency as Prop::Color, while TImage reports its own as
        // Prop::Picture.
        Changed(Prop::Color);
    }
}
void TLabel::SetWordWrap(bool v)
{
    if (wordWrap_ != v) {
        wordWrap_ = v;
        Changed(Prop::Layout);
    }
}
void TLabel::Notification(Component* removed)
{
    TGraphicControl::Notification(removed);
    // focusControl_ is a plain pointer to another component, so it must be dropped when that
    // component goes away or it would dangle.
    if (removed == focusControl_)
        focusControl_ = nullptr;
}

void TBevel::SetShape(Shape s)
{
    if (shape_ != s) {
        shape_ = s;
        Changed(Prop::Layout);
    }
}
void TBevel::SetStyle(Style s)
{
    if (style_ != s) {
        style_ = s;
        Changed(Prop::Layout);
    }
}

void TImage::SetPicture(const Picture& p)
{
    if (!(picture_ == p)) {
        picture_ = p;
        Changed(Prop::Picture);
    }
}
void TImage::SetStretch(bool v)
{
    if (stretch_ != v) {
        stretch_ = v;
        Changed(Prop::Picture);
    }
}
void TImage::SetCenter(bool v)
{
    if (center_ != v) {
        center_ = v;
        Changed(Prop::Picture);
    }
}
void TImage::SetTransparent(bool v)
{
    if (transparent_ != v) {
        transparent_ = v;
        Changed(Prop::Picture);
    }
}

void TScrollImage::SetPicture(Picture p)
{
    if (!(picture_ == p)) {
        picture_ = std::move(p);
        Changed(Prop::Picture);
    }
}

void TScrollImage::SetContent(int width, int height, int margin)
{
    // The three values are compared and stored together, so a new page size with a new margin
    // raises one Changed call instead of three.
    if (contentW_ == width && contentH_ == height && margin_ == margin)
        return;
    contentW_ = width;
    contentH_ = height;
    margin_ = margin;
    Changed(Prop::Layout);
}

void TScrollImage::SetScrollPosition(int horizontal, int vertical)
{
    if (hPos_ == horizontal && vPos_ == vertical)
        return;
    hPos_ = horizontal;
    vPos_ = vertical;
    Changed(Prop::Layout);
}

void TScrollImage::UserResize(int width, int height)
{
    // A report of the size already held ends here, so OnResize runs only when the width or height
    // differs. The view size is stored first, which lets the handler read the new one.
    if (width == viewW_ && height == viewH_)
        return;
    viewW_ = width;
    viewH_ = height;
    Application().Guard(this, [&] {
        if (OnResize) {
            // The handler is copied before the call, so it may assign or clear OnResize while it
            // runs.
            NotifyEvent h = OnResize;
            h(this);
        }
    });
}

void TScrollImage::UserScroll(int horizontal, int vertical)
{
    Application().Guard(this, [&] {
        // The position is stored before OnScroll, so the handler sees the new one. OnScroll runs
        // even when the position is the same, because the early return in SetScrollPosition leaves
        // only that method.
        SetScrollPosition(horizontal, vertical);
        if (OnScroll) {
            NotifyEvent h = OnScroll;
            h(this);
        }
    });
}

// ---- TProgressBar ---------------------------------------------------------------------------

void TProgressBar::SetMin(int v)
{
    if (min_ != v) {
        min_ = v;
        Changed(Prop::Value);
    }
}
void TProgressBar::SetMax(int v)
{
    if (max_ != v) {
        max_ = v;
        Changed(Prop::Value);
    }
}
void TProgressBar::SetPosition(int v)
{
    // std::clamp needs its bounds in order, hence the inner max: with min 10 and max 0 each value
    // becomes 10. The range in force at this moment counts, so set Min and Max before the
    // position: with 0 to 100, 150 is stored as 100.
    v = std::clamp(v, min_, std::max(min_, max_));
    if (position_ != v) {
        position_ = v;
        Changed(Prop::Value);
    }
}

} // namespace platform::ui
