/*
 * Holds the report model that a layout works on: values and rows, pictures, bands with their
 * elements, groups and page setup. Rows come from a cursor-like source, of which MemoryRowSource
 * is the version in memory, and a Group turns the current row into a key text. Picture checks the
 * format and size of image bytes when it is built, which later decoding depends on. A Report owns
 * its bands and groups, and bands() gives the order that searching by name follows.
 */
#include "platform/report/Report.h"
#include "platform/report/Picture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::report {

// --- values and rows ---------------------------------------------------------------------------

double Value::asNumber() const
{
    // Integers and dates convert directly; an empty value or a blob ends up as 0.
    if (auto* d = std::get_if<double>(&v_))
        return *d;
    if (auto* i = std::get_if<std::int64_t>(&v_))
        return static_cast<double>(*i);
    if (auto* t = std::get_if<Date>(&v_))
        return t->value;
    if (auto* s = std::get_if<std::string>(&v_)) {
        try {
            std::size_t used = 0;
            double d = std::stod(*s, &used);
            // The whole text must be a number: "12" gives 12, while "12abc" gives 0. Text that
            // stod rejects or finds out of range throws, and that becomes 0 as well.
            return used == s->size() ? d : 0.0;
        } catch (...) {
            return 0.0;
        }
    }
    return 0.0;
}

// Group::key compares rows through this text, so a change in precision here can change where
// groups break. Empty values and blobs give an empty text.
std::string Value::asText() const
{
    if (auto* s = std::get_if<std::string>(&v_))
        return *s;
    if (auto* i = std::get_if<std::int64_t>(&v_))
        return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v_)) {
        char buf[64];
        // 15 significant digits are as many as a double reliably holds, so 0.1 prints as 0.1 and
        // not as 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    if (auto* t = std::get_if<Date>(&v_)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10f", t->value);
        return buf;
    }
    return {};
}

const Value::Blob& Value::asBlob() const
{
    // The result is a reference, so values that are not blobs need an object that outlives the
    // call.
    static const Blob none;
    if (auto* b = std::get_if<Blob>(&v_))
        return *b;
    return none;
}

namespace {
// Ignores case byte by byte. The casts matter because toupper is undefined for negative char
// values, which bytes of UTF-8 text can have.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

MemoryRowSource::MemoryRowSource(std::vector<std::string> fields)
    : fields_(std::move(fields))
{
}

// Values are matched to fields by position, so the widths must agree; value() indexes a row
// without checking again.
MemoryRowSource& MemoryRowSource::addRow(std::vector<Value> row)
{
    if (row.size() != fields_.size())
        throw ReportError("row width differs from the field list");
    rows_.push_back(std::move(row));
    return *this;
}

void MemoryRowSource::first()
{
    pos_ = 0;
    eof_ = rows_.empty();
}
// At the last row the position stays put and just eof_ is set, so value() still reads that row.
// With three rows, a third next() leaves position 2 at the end, and prior() then goes to 1.
void MemoryRowSource::next()
{
    if (pos_ + 1 < rows_.size()) {
        ++pos_;
        eof_ = false;
    } else
        eof_ = true;
}
void MemoryRowSource::prior()
{
    if (pos_ > 0)
        --pos_;
    eof_ = rows_.empty();
}
int MemoryRowSource::indexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (sameName(fields_[i], name))
            return static_cast<int>(i);
    return -1;
}
bool MemoryRowSource::hasField(std::string_view name) const { return indexOf(name) >= 0; }
// An unknown field throws even when there are no rows, so a misspelt name shows up with empty data
// too. A known field without rows gives an empty value.
Value MemoryRowSource::value(std::string_view name) const
{
    int i = indexOf(name);
    if (i < 0)
        throw ReportError("field not found: " + std::string(name));
    if (rows_.empty())
        return {};
    return rows_[pos_][static_cast<std::size_t>(i)];
}

// --- pictures ------------------------------------------------------------------------------------

namespace {
// PNG stores its numbers with the high byte first, bitmaps with the low byte first, hence the two
// readers.
std::uint32_t be32(const std::uint8_t* p) { return (p[0] << 24u) | (p[1] << 16u) | (p[2] << 8u) | p[3]; }
std::uint32_t le32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8u) | (p[2] << 16u) | (static_cast<std::uint32_t>(p[3]) << 24u);
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8u)); }
} // namespace

// Recognises the format from the leading bytes and takes the size from the headers without
// decoding pixels. An object that exists therefore has a known format and a size of 1 to 30000
// each way, though its pixel data may still fail to decode.
Picture::Picture(std::vector<std::uint8_t> bytes)
    : bytes_(std::move(bytes))
{
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto* b = bytes_.data();
    // 24 bytes reach to the end of the height: 8 of signature, 4 of length, 4 for the name IHDR,
    // then width and height.
    if (bytes_.size() >= 24 && std::memcmp(b, png, 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
        format_ = Format::Png;
        width_ = static_cast<int>(be32(b + 16));
        height_ = static_cast<int>(be32(b + 20));
    } else if (bytes_.size() >= 54 && b[0] == 'B' && b[1] == 'M') {
        format_ = Format::Bmp;
        std::uint32_t offset = le32(b + 10);
        std::uint32_t header = le32(b + 14);
        auto w = static_cast<std::int32_t>(le32(b + 18));
        auto h = static_cast<std::int32_t>(le32(b + 22));
        std::uint16_t bpp = le16(b + 28);
        std::uint32_t compression = le32(b + 30);
        if (header < 40 || (bpp != 24 && bpp != 32) || (compression != 0 && compression != 3) || w <= 0 || h == 0)
            throw ReportError("unsupported bitmap: only uncompressed 24- and 32-bit bitmaps are read");
        width_ = w;
        // A negative height marks rows stored from the top down. Its size is kept here, and
        // decodeBmp reads the sign again from the bytes.
        height_ = h < 0 ? -h : h;
        std::uint64_t stride = (static_cast<std::uint64_t>(w) * (bpp / 8) + 3) / 4 * 4;
        // decodeBmp reads rows without bounds checks and relies on this one. The sum is done in 64
        // bits; 3 pixels at 24 bits, for instance, count as 12 bytes a row after padding.
        if (offset + stride * static_cast<std::uint64_t>(height_) > bytes_.size())
            throw ReportError("truncated bitmap");
    } else if (bytes_.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        format_ = Format::Jpeg;
        // The size is in the first start-of-frame segment.
        std::size_t at = 2;
        while (at + 4 <= bytes_.size() && width_ == 0) {
            if (b[at] != 0xFF)
                throw ReportError("damaged JPEG picture");
            std::uint8_t marker = b[at + 1];
            // Extra 0xFF bytes may pad the space before a marker, so it moves on by one and looks
            // again.
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            std::size_t len = static_cast<std::size_t>((b[at + 2] << 8) | b[at + 3]);
            // The range C0 to CF also contains C4, C8 and CC, which are not frame headers and
            // carry no size.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof && at + 9 <= bytes_.size()) {
                height_ = (b[at + 5] << 8) | b[at + 6];
                width_ = (b[at + 7] << 8) | b[at + 8];
                break;
            }
            // At the end of the image or the start of the scan data no size has been found, and
            // the width of 0 is reported as damage below.
            if (marker == 0xD9 || marker == 0xDA)
                break;
            // The stored length includes its own two bytes but not the two of the marker: a length
            // of 16 moves on by 18.
            at += 2 + len;
        }
        if (width_ == 0)
            throw ReportError("damaged JPEG picture");
    } else {
        throw ReportError("not a picture (PNG, JPEG or bitmap expected)");
    }
    // Also catches PNG sizes above the int range, which turn negative in the conversion.
    if (width_ <= 0 || height_ <= 0 || width_ > 30000 || height_ > 30000)
        throw ReportError("picture of impossible size");
}

// No bytes means no picture. Bytes that Picture refuses throw before the assignment, so the former
// picture stays in place.
void Image::setPicture(std::vector<std::uint8_t> bytes)
{
    if (bytes.empty()) {
        picture_.reset();
        return;
    }
    picture_ = std::make_shared<const Picture>(std::move(bytes));
}

void Image::loadFromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ReportError("cannot read picture file: " + path);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    setPicture(std::move(bytes));
}

// --- model ---------------------------------------------------------------------------------------

PageSetup PageSetup::a4(double margin)
{
    PageSetup p;
    p.setMargins(margin, margin, margin, margin);
    return p;
}

PageSetup PageSetup::letter(double margin)
{
    PageSetup p;
    // 8.5 x 11 inches in millimetres.
    p.paperWidth = 215.9;
    p.paperHeight = 279.4;
    p.setMargins(margin, margin, margin, margin);
    return p;
}

// Mind the order, which is neither clockwise nor the CSS one: top, left, right, bottom.
void PageSetup::setMargins(double top, double left, double right, double bottom)
{
    marginTop = top;
    marginLeft = left;
    marginRight = right;
    marginBottom = bottom;
}

const char* bandKindName(BandKind kind)
{
    // Without a default case the compiler can warn when a new kind is missing here; the return
    // below covers values outside the enum.
    switch (kind) {
    case BandKind::Title:
        return "title";
    case BandKind::PageHeader:
        return "pageHeader";
    case BandKind::GroupHeader:
        return "groupHeader";
    case BandKind::Detail:
        return "detail";
    case BandKind::GroupFooter:
        return "groupFooter";
    case BandKind::Summary:
        return "summary";
    case BandKind::PageFooter:
        return "pageFooter";
    }
    return "band";
}

Label& Band::addLabel(std::string text, double left, double top, double width, double height)
{
    auto& l = add<Label>();
    l.text = std::move(text);
    l.setBounds(left, top, width, height);
    return l;
}

// Creates the elements for each row and records them in a RowBlock, together with the rows and the
// style. The elements get no bounds here.
void Band::addRows(std::vector<BandRow> rows, RowStyle style)
{
    // Taken before the first block alone, so later calls do not replace the height that the band
    // had at the start.
    if (rowBlocks_.empty())
        declaredHeight = height;
    RowBlock block;
    for (const BandRow& r : rows) {
        RowBlock::Cell c;
        // A caption with neither field nor system variable takes the row's own font and alignment.
        // Otherwise those go to the field, and the caption keeps the style's font.
        const bool alone = r.field.empty() && !r.system;
        if (!r.caption.empty()) {
            c.caption = &add<Label>(r.captionName);
            c.caption->text = r.caption;
            c.caption->font = alone && r.font ? *r.font : style.caption;
            if (alone)
                c.caption->alignment = r.alignment;
        }
        // The order decides when a row sets more than one: a system variable wins over a memo, and
        // a memo over a plain field.
        if (r.system) {
            auto& f = add<SystemField>(r.fieldName);
            f.variable = *r.system;
            f.displayFormat = r.displayFormat;
            c.field = &f;
        } else if (r.memo) {
            auto& m = add<Memo>(r.fieldName);
            m.field = r.field;
            c.field = &m;
        } else if (!r.field.empty()) {
            auto& f = add<DataField>(r.fieldName);
            f.field = r.field;
            f.displayFormat = r.displayFormat;
            c.field = &f;
        }
        if (c.field) {
            c.field->font = r.font ? *r.font : style.field;
            c.field->alignment = r.alignment;
        }
        if (r.ruleBelow) {
            // The rule is named after the caption, or after the field when the caption has no
            // name: "total" gives "totalRule".
            c.rule = &add<Line>(r.captionName.empty() ? r.fieldName + "Rule" : r.captionName + "Rule");
            c.rule->position = LinePosition::Bottom;
        }
        block.cells.push_back(c);
    }
    // Moved only after the loop, which still reads the rows; the cells point to the band's
    // elements and not into this vector.
    block.rows = std::move(rows);
    block.style = style;
    rowBlocks_.push_back(std::move(block));
}

DataField& Band::addField(std::string field, double left, double top, double width, double height,
                          std::string displayFormat)
{
    auto& f = add<DataField>();
    f.field = std::move(field);
    f.displayFormat = std::move(displayFormat);
    f.setBounds(left, top, width, height);
    return f;
}

SubReport& Band::addSubReport(std::string subName, RowSource* source)
{
    // subName is used for the element first and moved into the nested report's name afterwards;
    // the other order would leave the element with a moved-from name.
    auto& s = add<SubReport>(subName);
    s.report.name = std::move(subName);
    s.report.source = source;
    return s;
}

// Matches by address, so an equal-looking element stays, and one from another band changes
// nothing. References to the removed element must not be used afterwards.
void Band::remove(const Element& element)
{
    elements_.erase(
        std::remove_if(elements_.begin(), elements_.end(), [&](const auto& e) { return e.get() == &element; }),
        elements_.end());
}

// Unnamed elements are skipped, so an empty name finds nothing. Unlike field names, element names
// are compared with case, and the first match wins.
Element* Band::find(std::string_view elementName) const
{
    for (auto& e : elements_)
        if (!e->name.empty() && e->name == elementName)
            return e.get();
    return nullptr;
}

double Band::contentRight() const
{
    double r = 0;
    for (auto& e : elements_)
        r = std::max(r, e->right());
    return r;
}

// The expression takes precedence over the field. With no field, or one the source lacks, the key
// is the same empty text for each row.
std::string Group::key(const RowSource& rows) const
{
    if (breakExpression)
        return breakExpression(rows);
    if (breakField.empty() || !rows.hasField(breakField))
        return {};
    return rows.value(breakField).asText();
}

Report::Report() { page = PageSetup::a4(); }
Report::~Report() = default;

// Groups are added from the outermost to the innermost, an order that bands() relies on. They are
// held by pointer, so the returned reference stays valid when more are added.
Group& Report::addGroup(std::string groupName, std::string breakField)
{
    auto g = std::make_unique<Group>(std::move(groupName));
    g->breakField = std::move(breakField);
    groups_.push_back(std::move(g));
    return *groups_.back();
}

Group* Report::group(std::string_view groupName) const
{
    for (auto& g : groups_)
        if (g->name == groupName)
            return g.get();
    return nullptr;
}

// Footers run in reverse so that groups nest: with groups A and B the order is header A, header B,
// detail, footer B, footer A. The pointers lead into this report and are valid no longer than it
// is.
std::vector<Band*> Report::bands()
{
    std::vector<Band*> out {&pageHeader_, &title_};
    for (auto& g : groups_)
        out.push_back(&g->header);
    out.push_back(&detail_);
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        out.push_back(&(*it)->footer);
    out.push_back(&summary_);
    out.push_back(&pageFooter_);
    return out;
}

std::vector<const Band*> Report::bands() const
{
    // The cast lets both versions share one order; the other overload just collects addresses, and
    // they are handed out as const.
    auto all = const_cast<Report*>(this)->bands();
    return {all.begin(), all.end()};
}

// The first match in the order of bands() wins. The elements of a nested sub-report are not
// searched.
Element* Report::find(std::string_view elementName) const
{
    for (const Band* b : bands())
        if (Element* e = b->find(elementName))
            return e;
    return nullptr;
}

} // namespace platform::report
