/*
 * Turns a report and its rows into a Document: pages of drawing operations at fixed positions,
 * with texts already formatted and wrapped. The Engine walks the rows, opens and closes groups,
 * keeps the running totals and makes each printed band a Block whose y counts from its own top.
 * The Paginator takes the blocks in order, chooses their pages and copies their operations there,
 * calling back into the Engine for page headers and footers. While a keep-together span is open,
 * blocks wait in a buffer until the outermost span ends. Texts that need the page count are
 * written last, once the number of pages is known.
 */
#include "platform/report/Layout.h"
#include "platform/report/Picture.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LocalFormat.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::report {

// --- measuring -----------------------------------------------------------------------------------

namespace {
// Counts the bytes that start a UTF-8 character and skips continuation bytes (binary 10xxxxxx), so
// "é", two bytes long, counts once.
std::size_t codePoints(std::string_view s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

// Each character has the same width, which is charWidth_ at font size 10: five characters at size
// 20 measure 10 * charWidth_.
double FixedMeasurer::width(const Font& font, std::string_view utf8) const
{
    return static_cast<double>(codePoints(utf8)) * charWidth_ * font.size / 10.0;
}
double FixedMeasurer::lineHeight(const Font& font) const { return font.size * 0.5; }

// Texts come in the order they were put on the page, not sorted by position. A wrapped text gives
// one entry for each of its lines that isn't empty.
std::vector<std::string> Page::texts() const
{
    std::vector<std::string> out;
    for (auto& op : ops)
        if (auto* t = std::get_if<TextOp>(&op))
            out.push_back(t->text);
    return out;
}

// Compares with whole operations, so a text that was wrapped over two lines is not found by its
// full wording.
bool Page::hasText(std::string_view text) const
{
    for (auto& op : ops)
        if (auto* t = std::get_if<TextOp>(&op); t && t->text == text)
            return true;
    return false;
}

namespace {

// Breaks a text into lines no wider than `width`: at explicit line breaks, then between words,
// and inside a word that is wider than the line on its own.
std::vector<std::string> wrap(const std::string& text, double width, const Font& font, const TextMeasurer& m)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The `<=` lets an empty text give one empty line, and "a\n" give "a" and then an empty line.
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r')
            para.pop_back();
        // Without a width just the explicit line breaks count.
        if (width <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            bool any = false;
            // Words are added to the line as long as it fits. Two spaces in a row yield an empty
            // word, which keeps the extra space inside a line; at the start of a line it is lost.
            while (i < para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                i = sp == std::string::npos ? para.size() : sp + 1;
                std::string candidate = line.empty() ? word : line + " " + word;
                if (m.width(font, candidate) <= width + 1e-9) {
                    line = candidate;
                    continue;
                }
                if (!line.empty()) {
                    lines.push_back(line);
                    any = true;
                    line.clear();
                }
                // The word alone: cut it where it passes the width.
                while (!word.empty() && m.width(font, word) > width + 1e-9) {
                    // Moves on by whole UTF-8 characters and measures the growing prefix, so that
                    // a cut never falls inside a character.
                    std::size_t cut = 0, pos = 0;
                    while (pos < word.size()) {
                        std::size_t len = 1;
                        while (pos + len < word.size() && (static_cast<unsigned char>(word[pos + len]) & 0xC0) == 0x80)
                            ++len;
                        if (m.width(font, word.substr(0, pos + len)) > width + 1e-9)
                            break;
                        pos += len;
                        cut = pos;
                    }
                    if (cut == 0) { // not even one character fits: one per line
                        // Taking at least one whole character shortens the word at each turn;
                        // without that the loop would not end when the width is below one
                        // character.
                        cut = 1;
                        while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
                            ++cut;
                    }
                    lines.push_back(word.substr(0, cut));
                    any = true;
                    word = word.substr(cut);
                }
                line = word;
            }
            // An empty paragraph still gives its blank line, but a word that was cut up completely
            // adds none after its last piece.
            if (!line.empty() || !any)
                lines.push_back(line);
        }
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

std::string formatValue(const Value& v, const std::string& format, bool blankWhenZero)
{
    if (v.isNull())
        return {};
    if (v.isDate()) {
        double d = v.asNumber();
        if (!format.empty())
            return sys::formatDateTime(format, d);
        // The whole part of the number is the day and the fraction the time, so 2.5 prints with a
        // time and 2.0 as a date alone.
        bool hasTime = std::fabs(d - std::floor(d)) > 1e-9;
        return sys::formatDateTime(hasTime ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy", d);
    }
    if (v.isNumber()) {
        double d = v.asNumber();
        // Looks at the exact value before formatting: one that merely rounds to zero is still
        // printed.
        if (blankWhenZero && d == 0)
            return {};
        return format.empty() ? sys::floatToStr(d) : sys::formatFloat(format, d);
    }
    if (v.isBlob())
        return {};
    return v.asText();
}

// Totals for one aggregate. `count` counts rows and `valued` the rows that had a value: after 4,
// null and 8 the sum is 12, the count 3, the average 6, the minimum 4 and the maximum 8.
struct Accumulator {
    double sum = 0, min = 0, max = 0;
    long long count = 0, valued = 0;
    void reset() { *this = {}; }
    void add(const Value& v)
    {
        ++count;
        if (v.isNull())
            return;
        double d = v.asNumber();
        sum += d;
        // The first value replaces the starting zero; otherwise a lone -5 would give a maximum of
        // 0.
        min = valued ? std::min(min, d) : d;
        max = valued ? std::max(max, d) : d;
        ++valued;
    }
    double result(AggregateFunction f) const
    {
        switch (f) {
        case AggregateFunction::Sum:
            return sum;
        case AggregateFunction::Count:
            return static_cast<double>(count);
        case AggregateFunction::Average:
            // With no values at all the average is 0 instead of a division by zero.
            return valued ? sum / static_cast<double>(valued) : 0;
        case AggregateFunction::Minimum:
            return min;
        case AggregateFunction::Maximum:
            return max;
        }
        return 0;
    }
};

// A text that depends on the page its block lands on, which isn't known while the band is laid
// out. It is found by index, so operations in front of it must not be added or removed afterwards.
struct Deferred {
    std::size_t op; // index in the block's ops
    SystemVariable variable;
    std::string format;
};

// One band laid out and ready to be placed. `row` is the number flow gives the current row, or -1
// for the title and the summary.
struct Block {
    BandKind kind = BandKind::Detail;
    std::string name;
    int row = -1;
    double height = 0;
    std::vector<DrawOp> ops; // x on the page, y from the block's top
    std::vector<Deferred> deferred;
    bool breakBefore = false;
};

// A line may run upwards, so its ends are put in order; the other operations have a top and a
// height.
std::pair<double, double> verticalExtent(const DrawOp& op)
{
    return std::visit(
        [](auto& o) -> std::pair<double, double> {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, LineOp>)
                return {std::min(o.y1, o.y2), std::max(o.y1, o.y2)};
            else
                return {o.y, o.y + o.h};
        },
        op);
}

// Moves just the y values, because x is already a position on the page.
void shiftOp(DrawOp& op, double dy)
{
    std::visit(
        [dy](auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, LineOp>) {
                o.y1 += dy;
                o.y2 += dy;
            } else
                o.y += dy;
        },
        op);
}

// A band's own name wins. Otherwise the header of group "G" in a subreport named "Items" becomes
// "Items.G.header", and with an empty report name "G.header".
std::string bandLabel(const Band& band, const std::string& reportName, const Group* group)
{
    if (!band.name.empty())
        return band.name;
    std::string prefix = reportName.empty() ? std::string() : reportName + ".";
    if (group)
        return prefix + group->name + (band.kind() == BandKind::GroupHeader ? ".header" : ".footer");
    return prefix + bandKindName(band.kind());
}

class Engine;

// Places blocks on pages: page header at the top of each page, page footer at the bottom,
// keep-together spans and page breaks, bands taller than a page split between their lines.
class Paginator {
public:
    Paginator(Engine& engine, Report& report)
        : engine_(engine)
        , report_(report)
    {
    }

    // Inside a keep-together span the block has to wait, because the height of the span is known
    // only when it ends.
    void add(Block block)
    {
        if (keepDepth_ > 0) {
            buffer_.push_back(std::move(block));
            return;
        }
        place(std::move(block));
    }
    // Spans are stored in the order they open, so an outer span comes before an inner one that
    // starts at the same block; flush relies on this. endKeep fills in the end, and must be called
    // once for each beginKeep.
    void beginKeep()
    {
        spans_.push_back({buffer_.size(), std::size_t(-1)});
        open_.push_back(spans_.size() - 1);
        ++keepDepth_;
    }
    void endKeep()
    {
        spans_[open_.back()].second = buffer_.size(); // one past the last block
        open_.pop_back();
        // Inner spans don't flush: their indexes point into the same buffer as the outer span's.
        if (--keepDepth_ == 0)
            flush();
    }
    Document finish();
    bool pageOpen() const { return pageOpen_; }

private:
    void flush();
    void openPage();
    void closePage(bool last);
    void place(Block block);
    void copyOps(Block& block, double from, double to, double dy);
    // Has a meaning only while a page is open, since openPage sets both values.
    double available() const { return bottom_ - y_; }
    double bodyAtTop() const { return bottom_ - topOfBody_; }

    Engine& engine_;
    Report& report_;
    Document doc_;
    bool pageOpen_ = false;
    // y_ is the top of the next band, bottom_ the limit that leaves room for the page footer, and
    // topOfBody_ the place where bands start below the page header.
    double y_ = 0, bottom_ = 0, topOfBody_ = 0;
    // These stop a page break on a page that has no bands yet, or nothing but the title. Page
    // headers and footers don't count as content.
    bool hasContent_ = false, hasContentBesidesTitle_ = false;
    int keepDepth_ = 0;
    std::vector<Block> buffer_;
    // First block and one past the last, as indexes in buffer_.
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
    // Indexes in spans_ of the spans not yet ended, the innermost last.
    std::vector<std::size_t> open_;
    // The same as Deferred once the text is on a page. It holds indexes, as references would break
    // when the vectors of pages and operations grow.
    struct Late {
        std::size_t page, op;
        SystemVariable variable;
        std::string format;
    };
    std::vector<Late> late_;
};

class Engine {
public:
    // Holds references to the report and the measurer, so both must outlive the engine. The time
    // is fixed here, so pages printed later show the same one.
    Engine(Report& report, const TextMeasurer& m, sys::DateTime now)
        : main_(report)
        , m_(m)
        , now_(now)
    {
    }

    Document run();
    // Lays a band out at x0 with the current rows; nothing when the band is empty or hidden.
    std::optional<Block> layBand(Band& band, double x0, const std::string& label, RowSource* rows,
                                 std::vector<SubReport*>* subReports,
                                 const std::map<const AggregateField*, Accumulator>* acc);
    sys::DateTime now() const { return now_; }
    Report& main() { return main_; }

private:
    void flow(Report& r, double x0, Paginator& out);

    Report& main_;
    const TextMeasurer& m_;
    sys::DateTime now_;
};

// Page numbers are counted from one here. The date and time variables ignore both page arguments.
std::string systemText(SystemVariable v, const std::string& format, int page, int pages, sys::DateTime now)
{
    switch (v) {
    case SystemVariable::PageNumber:
        return std::to_string(page);
    case SystemVariable::PageCount:
        return std::to_string(pages);
    case SystemVariable::PageNofM: {
        std::string s = format.empty() ? "Página {page} de {pages}" : format;
        // Replaces every occurrence of both keys; digits can't form a key again, so the loop ends.
        // "{page}/{pages}" on page 2 of 5 gives "2/5".
        for (auto [key, val] : {std::pair<std::string, int> {"{pages}", pages}, {"{page}", page}}) {
            for (std::size_t at; (at = s.find(key)) != std::string::npos;)
                s.replace(at, key.size(), std::to_string(val));
        }
        return s;
    }
    case SystemVariable::PrintDate:
        return sys::formatDateTime(format.empty() ? "dd/mm/yyyy" : format, now);
    case SystemVariable::PrintTime:
        return sys::formatDateTime(format.empty() ? "hh:nn" : format, now);
    case SystemVariable::PrintDateTime:
        return sys::formatDateTime(format.empty() ? "dd/mm/yyyy hh:nn" : format, now);
    }
    return {};
}

// Works in stages: places the rows, runs the band's event, settles each text and how far it grows,
// moves the elements below, and then writes the drawing operations. Subreports are handed back
// through `subReports` for the caller to lay out. A band for which isEmpty holds returns before
// its event, so beforePrint isn't called for it.
std::optional<Block> Engine::layBand(Band& band, double x0, const std::string& label, RowSource* rows,
                                     std::vector<SubReport*>* subReports,
                                     const std::map<const AggregateField*, Accumulator>* acc)
{
    if (band.isEmpty())
        return std::nullopt;
    placeRows(band, m_);
    if (band.beforePrint) {
        band.beforePrint(band);
        // The event may have changed the rows' captions: they are measured again as they print.
        placeRows(band, m_);
    }
    // Tested after the event, so a handler can hide the band for one row and show it again for a
    // later one.
    if (!band.visible)
        return std::nullopt;

    Block block;
    block.kind = band.kind();
    block.name = label;

    // What the first stage found out about an element. Growth, lines and text are filled for text
    // elements alone.
    struct Placed {
        Element* e;
        double growth = 0;
        std::vector<std::string> lines;
        std::string text;
    };
    std::vector<Placed> items;
    for (auto& up : band.elements()) {
        Element* e = up.get();
        if (!e->visible)
            continue;
        // Page headers and footers pass no list, so a subreport in them is left out.
        if (e->kind() == ElementKind::SubReport) {
            if (subReports)
                subReports->push_back(static_cast<SubReport*>(e));
            continue;
        }
        Placed p;
        p.e = e;
        if (auto* t = dynamic_cast<TextElement*>(e)) {
            switch (e->kind()) {
            case ElementKind::Label:
                p.text = static_cast<Label*>(e)->text;
                break;
            case ElementKind::DataField: {
                auto* f = static_cast<DataField*>(e);
                // A source set on the field itself goes before the rows of the report.
                RowSource* src = f->source ? f->source : rows;
                if (!src)
                    throw ReportError("data field without rows: " + f->field);
                p.text = formatValue(src->value(f->field), f->displayFormat, f->blankWhenZero);
                break;
            }
            case ElementKind::Memo: {
                auto* mm = static_cast<Memo*>(e);
                if (mm->field.empty())
                    p.text = mm->text;
                else {
                    RowSource* src = mm->source ? mm->source : rows;
                    if (!src)
                        throw ReportError("memo without rows: " + mm->field);
                    p.text = formatValue(src->value(mm->field), {}, false);
                }
                break;
            }
            case ElementKind::Aggregate: {
                auto* a = static_cast<AggregateField*>(e);
                // Page headers and footers are laid out without totals, so an aggregate there has
                // the value 0.
                double v = 0;
                if (acc)
                    if (auto it = acc->find(a); it != acc->end())
                        v = it->second.result(a->function);
                p.text = formatValue(Value(v), a->displayFormat, a->blankWhenZero);
                break;
            }
            case ElementKind::System: {
                auto* s = static_cast<SystemField*>(e);
                // Page variables keep an empty text at this point; copyOps or finish writes it
                // once the page is known.
                if (s->variable == SystemVariable::PrintDate || s->variable == SystemVariable::PrintTime ||
                    s->variable == SystemVariable::PrintDateTime)
                    p.text = systemText(s->variable, s->displayFormat, 0, 0, now_);
                break;
            }
            default:
                break;
            }
            if (t->wordWrap)
                p.lines = wrap(p.text, t->width, t->font, m_);
            else
                p.lines = {p.text};
            if (t->stretch) {
                // Three lines of height 5 need 15, so an element 10 high grows by 5. One with room
                // to spare keeps its height.
                double natural = static_cast<double>(p.lines.size()) * m_.lineHeight(t->font);
                // An empty text still has one line in the list, which must not make the element
                // grow.
                if (p.text.empty())
                    natural = 0;
                p.growth = std::max(0.0, natural - e->height);
            }
        }
        items.push_back(std::move(p));
    }

    // Elements under a growing element move down with it.
    std::vector<double> shift(items.size(), 0.0);
    double height = band.height;
    // In this pass only the shifts of earlier elements are final, so a later one adds its growth
    // without its own shift.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Element* e = items[i].e;
        for (std::size_t j = 0; j < items.size(); ++j) {
            if (j == i || items[j].growth <= 0)
                continue;
            const Element* s = items[j].e;
            // Only an element that ends at or above this one's top pushes it down. Growing
            // elements side by side push by the largest amount, not by their sum. The strict test
            // on the tops keeps elements without height at the same top from pushing each other.
            if (s->top + s->height <= e->top + 1e-9 && s->top < e->top)
                shift[i] = std::max(shift[i], items[j].growth + (j < i ? shift[j] : 0.0));
        }
    }
    // A second pass settles chains of growing elements declared out of order.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Element* e = items[i].e;
        for (std::size_t j = 0; j < items.size(); ++j) {
            if (j == i || items[j].growth <= 0)
                continue;
            const Element* s = items[j].e;
            if (s->top + s->height <= e->top + 1e-9 && s->top < e->top)
                shift[i] = std::max(shift[i], items[j].growth + shift[j]);
        }
        // Elements that neither moved nor grew leave the band's height alone. One at top 5, height
        // 5, moved down by 5, asks for a height of 15.
        if (shift[i] > 0 || items[i].growth > 0)
            height = std::max(height, e->top + shift[i] + e->height + items[i].growth);
    }
    block.height = height;

    for (std::size_t i = 0; i < items.size(); ++i) {
        Element* e = items[i].e;
        // x0 is the left margin, plus the offset of each subreport around this band.
        double x = x0 + e->left, y = e->top + shift[i];
        switch (e->kind()) {
        case ElementKind::Line: {
            auto* l = static_cast<Line*>(e);
            // Begins as the top edge of the element's box; the other positions move one or both
            // ends to a different edge.
            LineOp op {x, y, x + e->width, y, l->penWidth, l->color};
            if (l->position == LinePosition::Bottom) {
                op.y1 = op.y2 = y + e->height;
            } else if (l->position == LinePosition::Left) {
                op.x2 = x;
                op.y2 = y + e->height;
            } else if (l->position == LinePosition::Right) {
                op.x1 = op.x2 = x + e->width;
                op.y2 = y + e->height;
            }
            block.ops.emplace_back(op);
            break;
        }
        case ElementKind::Shape: {
            auto* s = static_cast<Shape*>(e);
            block.ops.emplace_back(ShapeOp {x, y, e->width, e->height, s->shape, s->fill, s->pen, s->penWidth});
            break;
        }
        case ElementKind::Image: {
            auto* im = static_cast<Image*>(e);
            std::shared_ptr<const Picture> pic = im->picture();
            if (!im->field.empty()) {
                RowSource* src = im->source ? im->source : rows;
                if (!src)
                    throw ReportError("image without rows: " + im->field);
                Value v = src->value(im->field);
                // Once a field is named the element's own picture is not used, so a row without
                // image data prints nothing here.
                pic.reset();
                if (v.isBlob() && v.asBlob() && !v.asBlob()->empty())
                    pic = std::make_shared<const Picture>(*v.asBlob());
            }
            if (pic)
                block.ops.emplace_back(ImageOp {x, y, e->width, e->height, pic, im->fit});
            break;
        }
        default: {
            // The cast relies on the cases above and on subreports having been left out earlier: a
            // new element kind that isn't a TextElement needs its own case.
            auto* t = static_cast<TextElement*>(e);
            double lh = m_.lineHeight(t->font);
            // The background covers the grown height, and goes into the list before the text so
            // that the text is drawn over it.
            double boxH = e->height + items[i].growth;
            if (t->background)
                block.ops.emplace_back(
                    ShapeOp {x, y, e->width, boxH, ShapeKind::Rectangle, t->background, std::nullopt, 0});
            // Each line becomes its own operation, which lets the paginator cut a tall band
            // between lines.
            if (t->wordWrap || items[i].lines.size() > 1) {
                for (std::size_t k = 0; k < items[i].lines.size(); ++k) {
                    // An empty line draws nothing but still counts in `k`, so the lines below it
                    // keep their distance.
                    if (items[i].lines[k].empty())
                        continue;
                    block.ops.emplace_back(TextOp {x, y + static_cast<double>(k) * lh, e->width, lh, items[i].lines[k],
                                                   t->font, t->alignment, VerticalAlignment::Top});
                }
            } else {
                block.ops.emplace_back(
                    TextOp {x, y, e->width, e->height, items[i].text, t->font, t->alignment, t->verticalAlignment});
                // The index noted is that of the text just added, hence size minus one.
                if (e->kind() == ElementKind::System) {
                    auto* s = static_cast<SystemField*>(e);
                    if (s->variable == SystemVariable::PageNumber || s->variable == SystemVariable::PageCount ||
                        s->variable == SystemVariable::PageNofM)
                        block.deferred.push_back({block.ops.size() - 1, s->variable, s->displayFormat});
                }
            }
            break;
        }
        }
    }
    return block;
}

// Prints one report from title to summary, and calls itself for the subreports its bands contain.
// Every band goes to the same paginator, so a subreport continues on the page where its outer band
// ended.
void Engine::flow(Report& r, double x0, Paginator& out)
{
    RowSource* rows = r.source;
    const auto& groups = r.groups();
    const std::string& rn = (&r == &main_) ? std::string() : r.name;

    // Running totals and where each starts again (-1: never).
    std::map<const AggregateField*, Accumulator> acc;
    std::map<const AggregateField*, int> scope;
    for (Band* b : r.bands()) {
        // The paginator lays these bands out for each page, outside the flow of rows, so they take
        // no part in the totals.
        if (b->kind() == BandKind::PageHeader || b->kind() == BandKind::PageFooter)
            continue;
        int level = -1;
        for (std::size_t g = 0; g < groups.size(); ++g)
            if (&groups[g]->footer == b || &groups[g]->header == b)
                level = static_cast<int>(g);
        for (auto& e : b->elements())
            if (e->kind() == ElementKind::Aggregate) {
                auto* a = static_cast<AggregateField*>(e.get());
                // A total in a group footer starts again with its own group; in any other band it
                // runs through the whole report.
                int l = b->kind() == BandKind::GroupFooter ? level : -1;
                if (!a->resetGroup.empty()) {
                    // A named reset group overrides that. A name no group has means the total
                    // never starts again.
                    l = -1;
                    for (std::size_t g = 0; g < groups.size(); ++g)
                        if (groups[g]->name == a->resetGroup)
                            l = static_cast<int>(g);
                }
                // Creates the entry: the loop over the rows adds only to aggregates found in this
                // map.
                acc[a];
                scope[a] = l;
            }
    }

    // Lays out a band, hands it to the paginator and then runs its subreports. The result tells
    // whether the band printed, which the callers need to know if a pending page break was used
    // up.
    auto emit = [&](Band& band, const Group* group, int row, bool breakBefore) {
        std::vector<SubReport*> subs;
        auto block = layBand(band, x0, bandLabel(band, rn, group), rows, &subs, &acc);
        if (block) {
            block->row = row;
            block->breakBefore = breakBefore;
            out.add(std::move(*block));
        }
        for (SubReport* s : subs) {
            RowSource* sr = s->report.source;
            // The whole subreport is skipped, its title and summary included.
            if (sr && sr->isEmpty() && !s->report.printWhenEmpty)
                continue;
            if (s->keepTogether)
                out.beginKeep();
            // A flow starts by moving its source to the first row, so the same subreport can print
            // again under each outer row.
            flow(s->report, x0 + s->left, out);
            if (s->keepTogether)
                out.endKeep();
        }
        return block.has_value();
    };

    emit(r.titleBand(), nullptr, -1, false);

    if (rows && !rows->isEmpty()) {
        rows->first();
        // The key each group had when it was opened, against which the following rows are
        // compared.
        std::vector<std::string> keys(groups.size());
        int row = 0;
        // Stays set until a band really prints, so a hidden group header passes the break on to
        // the next band.
        bool pendingBreak = false;
        // Goes from the outer group to the inner ones. A total that belongs to an inner group
        // restarts whenever an outer group opens, because its level is not below `g`. The span
        // begins before the header so that the header stays with its rows.
        auto openGroups = [&](std::size_t from) {
            for (std::size_t g = from; g < groups.size(); ++g) {
                keys[g] = groups[g]->key(*rows);
                for (auto& [a, l] : scope)
                    if (l >= static_cast<int>(g))
                        acc[a].reset();
                if (groups[g]->keepTogether)
                    out.beginKeep();
                if (emit(groups[g]->header, groups[g].get(), row, pendingBreak))
                    pendingBreak = false;
            }
        };
        auto closeGroups = [&](std::size_t downTo) {
            // Innermost group first: with three groups and downTo 1 it closes 2 and then 1. That
            // order also pairs each endKeep with the latest beginKeep.
            for (std::size_t g = groups.size(); g-- > downTo;) {
                emit(groups[g]->footer, groups[g].get(), row, false);
                if (groups[g]->keepTogether)
                    out.endKeep();
            }
        };
        openGroups(0);
        for (;;) {
            // Adds the row before its detail prints, so a total in the detail band already
            // includes the row it stands on. An aggregate without a field gets 0 for each row,
            // which still lets it count them.
            for (auto& [a, total] : acc)
                total.add(a->field.empty() ? Value(0) : rows->value(a->field));
            if (emit(r.detail(), nullptr, row, pendingBreak))
                pendingBreak = false;
            rows->next();
            if (rows->eof())
                break;
            // Finds the outermost group whose key changed. The groups inside it close and open
            // again too, even if their own keys are the same.
            std::size_t changed = groups.size();
            for (std::size_t g = 0; g < groups.size(); ++g)
                if (groups[g]->key(*rows) != keys[g]) {
                    changed = g;
                    break;
                }
            if (changed < groups.size()) {
                // Steps back so that the footers read the last row of the group they close, then
                // forward again to the new row. The source must be able to move both ways.
                rows->prior();
                closeGroups(changed);
                rows->next();
                // Checked only between groups, so the first group doesn't ask for a new page.
                for (std::size_t g = changed; g < groups.size(); ++g)
                    if (groups[g]->newPage)
                        pendingBreak = true;
                // Raised after the footers, which therefore carry the number of their group's last
                // row.
                ++row;
                openGroups(changed);
            } else {
                ++row;
            }
        }
        closeGroups(0);
    } else if (!rows) {
        // A report without a source prints its detail once. One whose source has no rows prints
        // just its title and summary.
        emit(r.detail(), nullptr, 0, false);
    }
    emit(r.summary(), nullptr, -1, false);
}

Document Engine::run()
{
    // Runs first, so that the checks below see any change the handler made to the page or the
    // source.
    if (main_.beforePrint)
        main_.beforePrint(main_);
    if (main_.page.bodyHeight() <= 0 || main_.page.bodyWidth() <= 0)
        throw ReportError("page margins leave no room to print");
    Paginator pages(*this, main_);
    // The result is a document with a title and no pages, unlike a report that runs but prints no
    // band, which gets one page from finish.
    if (main_.source && main_.source->isEmpty() && !main_.printWhenEmpty) {
        Document empty;
        empty.title = main_.title;
        return empty;
    }
    flow(main_, main_.page.marginLeft, pages);
    return pages.finish();
}

// --- pagination ----------------------------------------------------------------------------------

void Paginator::openPage()
{
    Page page;
    page.width = report_.page.width();
    page.height = report_.page.height();
    doc_.pages.push_back(std::move(page));
    pageOpen_ = true;
    hasContent_ = hasContentBesidesTitle_ = false;
    y_ = report_.page.marginTop;
    // The footer is laid out when the page closes, but its room is set aside now. That holds for
    // the last page too, even if no footer prints there, since nobody knows yet which page is
    // last.
    double footer = 0;
    Band& pf = report_.pageFooter();
    if (!pf.isEmpty() && pf.visible)
        footer = pf.height;
    // A page 297 high with a bottom margin of 10 and a footer of 7 gives bands room down to 280.
    bottom_ = report_.page.height() - report_.page.marginBottom - footer;
    Band& ph = report_.pageHeader();
    // The new page is already in the list, so a size above one means that this isn't the first
    // page.
    if (doc_.pages.size() > 1 || ph.printOnFirstPage) {
        if (auto b = engine_.layBand(ph, report_.page.marginLeft, bandLabel(ph, {}, nullptr), report_.source, nullptr,
                                     nullptr)) {
            double h = b->height;
            // The extra 1 takes in a line drawn exactly on the band's lower edge, which a limit of
            // `h` would leave out.
            copyOps(*b, 0, h + 1, y_);
            doc_.pages.back().bands.push_back({b->kind, b->name, y_, h, -1});
            y_ += h;
        }
    }
    topOfBody_ = y_;
    // The room checked here is also what lets place advance when it cuts a tall band.
    if (bottom_ - topOfBody_ <= 0.5)
        throw ReportError("the page header and footer leave no room for the report's bands");
}

void Paginator::closePage(bool last)
{
    Band& pf = report_.pageFooter();
    if (!last || pf.printOnLastPage) {
        if (auto b = engine_.layBand(pf, report_.page.marginLeft, bandLabel(pf, {}, nullptr), report_.source, nullptr,
                                     nullptr)) {
            // Measured up from the bottom margin, wherever the bands ended.
            double top = report_.page.height() - report_.page.marginBottom - b->height;
            copyOps(*b, 0, b->height + 1, top);
            doc_.pages.back().bands.push_back({b->kind, b->name, top, b->height, -1});
        }
    }
    pageOpen_ = false;
}

// Copies the operations whose top lies from `from` up to, but not including, `to`, so that `from`
// lands at `dy` on the page. With from 20 and dy 50 an operation at 30 goes to 60. The top alone
// decides, so a tall operation is copied once and whole.
void Paginator::copyOps(Block& block, double from, double to, double dy)
{
    Page& page = doc_.pages.back();
    int number = static_cast<int>(doc_.pages.size());
    for (std::size_t i = 0; i < block.ops.size(); ++i) {
        auto [top, bottom] = verticalExtent(block.ops[i]);
        (void)bottom;
        if (top < from - 1e-9 || top >= to - 1e-9)
            continue;
        DrawOp op = block.ops[i];
        shiftOp(op, dy - from);
        for (auto& d : block.deferred)
            if (d.op == i) {
                // The page number is known now, the page count isn't. The size of page.ops is the
                // index this operation is about to get, so it must be read before the push below.
                if (d.variable == SystemVariable::PageNumber)
                    std::get<TextOp>(op).text = std::to_string(number);
                else
                    late_.push_back({doc_.pages.size() - 1, page.ops.size(), d.variable, d.format});
            }
        page.ops.push_back(std::move(op));
    }
}

void Paginator::place(Block block)
{
    if (!pageOpen_)
        openPage();
    bool isTitle = block.kind == BandKind::Title;
    // A requested break is dropped on a page that holds nothing or only the title; otherwise that
    // page would be left nearly blank.
    if (block.breakBefore && hasContentBesidesTitle_) {
        closePage(false);
        openPage();
    }
    // On a page without content a new page would offer no gain, so the block is cut below instead.
    if (block.height > available() + 1e-9 && hasContent_) {
        closePage(false);
        openPage();
    }
    double h = block.height;
    if (h <= available() + 1e-9) {
        copyOps(block, 0, h + 1, y_);
        doc_.pages.back().bands.push_back({block.kind, block.name, y_, h, block.row});
        y_ += h;
    } else {
        // Taller than a whole page: cut between its lines, never through one.
        double sliceTop = 0;
        while (sliceTop < h - 1e-9) {
            double end = sliceTop + available();
            for (auto& op : block.ops) {
                auto [t, b] = verticalExtent(op);
                if (t >= sliceTop + 1e-9 && t < end - 1e-9 && b > end + 1e-9)
                    end = std::min(end, t);
            }
            // A cut at the very start of the slice would never advance, so the full room is used
            // instead.
            if (end <= sliceTop + 1e-9)
                end = sliceTop + available();
            end = std::min(end, h);
            // The limit is the cut itself, without the extra 1, so a line that starts there isn't
            // printed on both pages.
            copyOps(block, sliceTop, end, y_);
            // Each piece is listed as a band of its own, with the same name and row.
            doc_.pages.back().bands.push_back({block.kind, block.name, y_, end - sliceTop, block.row});
            y_ += end - sliceTop;
            sliceTop = end;
            if (sliceTop < h - 1e-9) {
                closePage(false);
                openPage();
            }
        }
    }
    hasContent_ = true;
    if (!isTitle)
        hasContentBesidesTitle_ = true;
}

void Paginator::flush()
{
    // Takes the waiting blocks out first, leaving buffer and spans empty for the next
    // keep-together span.
    std::vector<Block> blocks = std::move(buffer_);
    auto spans = std::move(spans_);
    buffer_.clear();
    spans_.clear();
    // Running sums, so a span's height is one subtraction: blocks of 5, 10 and 5 give 0, 5, 15,
    // 20, and the last two together measure 20 - 5 = 15.
    std::vector<double> heights(blocks.size() + 1, 0.0);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        heights[i + 1] = heights[i] + blocks[i].height;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Outer spans first: the first that fits on an empty page but not on this one breaks.
        for (auto& [s, e] : spans) {
            // A span matters only at its first block; one in which no band printed is passed over.
            if (s != i || e <= s)
                continue;
            double total = heights[e] - heights[s];
            if (!pageOpen_)
                openPage();
            // A span taller than an empty page can't be kept whole, so the next span starting at
            // this block gets its chance. If the outer needs 300 of 250 and the inner 100 with 80
            // left, the break is made for the inner one.
            if (total <= bodyAtTop() + 1e-9) {
                if (total > available() + 1e-9 && hasContent_) {
                    closePage(false);
                    openPage();
                }
                // Spans inside one that fits need no test of their own here.
                break;
            }
        }
        place(std::move(blocks[i]));
    }
}

Document Paginator::finish()
{
    // A report that printed no band still gets one page, with its header and footer.
    if (!pageOpen_)
        openPage();
    closePage(true);
    int pages = static_cast<int>(doc_.pages.size());
    // Runs after the last footer is on its page, as footers may hold such texts too. Stored pages
    // count from zero, printed ones from one.
    for (auto& l : late_) {
        auto& op = std::get<TextOp>(doc_.pages[l.page].ops[l.op]);
        op.text = systemText(l.variable, l.format, static_cast<int>(l.page) + 1, pages, engine_.now());
    }
    doc_.title = report_.title;
    // Moves the document out, so the paginator must not be used after this.
    return std::move(doc_);
}

} // namespace

Document layout(Report& report, const TextMeasurer& measurer, const LayoutOptions& options)
{
    // The clock is read once, and only when the options give no time; a fixed time makes the
    // printed dates repeatable.
    Engine engine(report, measurer, options.printTime ? *options.printTime : sys::Clock::now());
    return engine.run();
}

} // namespace platform::report
