#include "platform/ui/Layout.h"
#include "platform/ui/Control.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace platform::ui {

void LayoutItem::CollectControls(std::vector<TControl*>& out) const
{
    if (control)
        out.push_back(control);
    for (const LayoutItem& i : items)
        i.CollectControls(out);
}

namespace {

// A plain label (not one that shows a field's value) placed right before a control on its line
// is that control's caption.
bool IsCaption(const LayoutItem& item)
{
    return item.kind == LayoutItem::Kind::Control && item.control && item.control->ClassName() == "TLabel" &&
        !item.control->Caption().empty();
}

bool HasLetter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80); });
}

// The caption before `editor` in `item`, searched depth first. A pair's caption names its editor;
// an editor further along the pair's line ("Desconto" [..] "Desconto Diário" [..]) is named by the
// caption right before it, and a caption that is only a sign ("%") by the one before that with it
// ("Mora Diária %"). `before` is the caption of the pair that holds the item, if any.
std::optional<std::string> CaptionIn(const LayoutItem& item, const TControl& editor, const std::string& before)
{
    if (item.kind == LayoutItem::Kind::Fields)
        for (size_t i = 0; i + 1 < item.items.size(); i += 2)
            if (item.items[i + 1].Names(&editor)) {
                const TControl* pair = item.items[i].control;
                const std::string own = pair ? pair->Caption() : std::string();
                if (std::optional<std::string> nearer = CaptionIn(item.items[i + 1], editor, own))
                    return nearer;
                if (own.empty())
                    return std::nullopt;
                return own;
            }
    if (item.kind == LayoutItem::Kind::Row)
        for (size_t i = 1; i < item.items.size(); ++i)
            if (item.items[i].control == &editor && IsCaption(item.items[i - 1])) {
                const std::string& sign = item.items[i - 1].control->Caption();
                if (HasLetter(sign))
                    return sign;
                for (size_t j = i - 1; j-- > 0;)
                    if (IsCaption(item.items[j]))
                        return item.items[j].control->Caption() + " " + sign;
                return before.empty() ? sign : before + " " + sign;
            }
    for (const LayoutItem& i : item.items)
        if (std::optional<std::string> c = CaptionIn(i, editor, before))
            return c;
    return std::nullopt;
}

} // namespace

std::string CaptionBeside(const TControl& editor)
{
    for (const TControl* c = &editor; c && c->Parent(); c = c->Parent()) {
        const auto& layout = c->Parent()->GetLayout();
        if (!layout)
            continue;
        if (std::optional<std::string> raw = CaptionIn(*layout, *c, {})) {
            std::string text;
            for (size_t i = 0; i < raw->size(); ++i)
                if ((*raw)[i] != '&' || (i + 1 < raw->size() && (*raw)[i + 1] == '&' && ++i))
                    text += (*raw)[i];
            return text;
        }
    }
    return {};
}

bool LayoutItem::Names(const TControl* c) const
{
    if (control == c)
        return true;
    return std::any_of(items.begin(), items.end(), [c](const LayoutItem& i) { return i.Names(c); });
}

void LayoutItem::Remove(const TControl* c)
{
    if (kind == Kind::Fields) {
        // A pair goes with its editor; a caption that goes leaves its editor in place.
        std::vector<LayoutItem> kept;
        for (size_t i = 0; i + 1 < items.size(); i += 2) {
            LayoutItem caption = std::move(items[i]), editor = std::move(items[i + 1]);
            if (editor.control == c)
                continue;
            if (caption.control == c)
                caption.control = nullptr;
            editor.Remove(c);
            kept.push_back(std::move(caption));
            kept.push_back(std::move(editor));
        }
        items = std::move(kept);
        return;
    }
    for (LayoutItem& i : items)
        i.Remove(c);
    items.erase(std::remove_if(items.begin(), items.end(), [c](const LayoutItem& i) { return i.control == c; }),
                items.end());
}

namespace layout {

LayoutItem Item(TControl* c, int chars)
{
    LayoutItem i(c);
    i.chars = chars;
    return i;
}

LayoutItem Fill(TControl* c, int lines, int chars)
{
    LayoutItem i(c);
    i.stretch = 1;
    i.lines = lines;
    i.chars = chars;
    return i;
}

namespace {
LayoutItem Group(LayoutItem::Kind kind, std::vector<LayoutItem> items)
{
    LayoutItem i;
    i.kind = kind;
    i.items = std::move(items);
    return i;
}
} // namespace

LayoutItem Row(std::vector<LayoutItem> items) { return Group(LayoutItem::Kind::Row, std::move(items)); }
LayoutItem Column(std::vector<LayoutItem> items) { return Group(LayoutItem::Kind::Column, std::move(items)); }

LayoutItem Fields(std::vector<std::pair<TControl*, LayoutItem>> pairs)
{
    LayoutItem i;
    i.kind = LayoutItem::Kind::Fields;
    for (auto& [caption, editor] : pairs) {
        i.items.emplace_back(caption);
        i.items.push_back(std::move(editor));
    }
    return i;
}

LayoutItem Bar()
{
    LayoutItem i;
    i.kind = LayoutItem::Kind::Bar;
    i.margins = false;
    return i;
}

LayoutItem Spring()
{
    LayoutItem i;
    i.kind = LayoutItem::Kind::Spring;
    i.stretch = 1;
    return i;
}

LayoutItem Gap(int chars)
{
    LayoutItem i;
    i.kind = LayoutItem::Kind::Spring;
    i.chars = chars;
    return i;
}

LayoutItem Background(TControl* c)
{
    LayoutItem i(c);
    i.kind = LayoutItem::Kind::Background;
    return i;
}

LayoutItem Flush(LayoutItem item)
{
    item.margins = false;
    return item;
}

LayoutItem Stretched(LayoutItem item, int stretch)
{
    item.stretch = stretch;
    return item;
}

} // namespace layout

} // namespace platform::ui
