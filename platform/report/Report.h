#pragma once
// The page-report model: a page set-up, bands (title, page header, groups with their header and
// footer, detail, summary, page footer) holding elements placed in millimetres from the band's
// top left corner, sub-reports over their own rows, and before-print events that may hide a band
// or change its elements. Layout.h turns a report into pages; Render.h draws them.
#include "platform/report/ReportError.h"
#include "platform/report/RowSource.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::report {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Color&) const = default;
    static constexpr Color black() { return {0, 0, 0}; }
    static constexpr Color white() { return {255, 255, 255}; }
    static constexpr Color silver() { return {192, 192, 192}; }
    static constexpr Color gray() { return {128, 128, 128}; }
};

struct Font {
    std::string family = "Arial";
    double size = 10; // points
    bool bold = false, italic = false, underline = false;
    Color color = Color::black();
    bool operator==(const Font&) const = default;
};

enum class Alignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };
enum class Orientation { Portrait, Landscape };

// Lengths in millimetres. Designs measured in screen pixels (96 per inch) convert with fromPixels
// and back with toPixels.
constexpr double fromPixels(double px) { return px * 25.4 / 96.0; }
constexpr double toPixels(double mm) { return mm * 96.0 / 25.4; }
constexpr double toPoints(double mm) { return mm * 72.0 / 25.4; }

struct PageSetup {
    double paperWidth = 210, paperHeight = 297; // as the paper sits in portrait
    Orientation orientation = Orientation::Portrait;
    double marginTop = 10, marginLeft = 10, marginRight = 10, marginBottom = 10;

    static PageSetup a4(double margin = 10);
    static PageSetup letter(double margin = 10);
    double width() const { return orientation == Orientation::Portrait ? paperWidth : paperHeight; }
    double height() const { return orientation == Orientation::Portrait ? paperHeight : paperWidth; }
    double bodyWidth() const { return width() - marginLeft - marginRight; }
    double bodyHeight() const { return height() - marginTop - marginBottom; }
    void setMargins(double top, double left, double right, double bottom);
};

class Band;
class Report;

enum class ElementKind { Label, DataField, Memo, Aggregate, System, Image, Line, Shape, SubReport };

class Element {
public:
    virtual ~Element() = default;
    virtual ElementKind kind() const = 0;
    std::string name;
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    void setBounds(double l, double t, double w, double h)
    {
        left = l;
        top = t;
        width = w;
        height = h;
    }
    double right() const { return left + width; }
};

// Everything that prints a text. A width of 0 means "as wide as the text" from `left`.
// wordWrap breaks the text into lines at the box's width; stretch lets the box grow with its
// lines and pushes the elements under it, and the band, down.
class TextElement : public Element {
public:
    Font font;
    Alignment alignment = Alignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top; // single-line texts in their box
    std::optional<Color> background; // none: transparent
    bool wordWrap = false;
    bool stretch = false;
};

class Label : public TextElement {
public:
    ElementKind kind() const override { return ElementKind::Label; }
    std::string text;
};

// A field of the report's rows (or of `source` when set), shown through its display format:
// float-format patterns for numbers, date-time patterns for dates. Null shows nothing.
class DataField : public TextElement {
public:
    ElementKind kind() const override { return ElementKind::DataField; }
    std::string field;
    std::string displayFormat;
    bool blankWhenZero = false;
    RowSource* source = nullptr;
};

// A text that wraps and grows: its own text, or a field when `field` is set.
class Memo : public TextElement {
public:
    Memo()
    {
        wordWrap = true;
        stretch = true;
    }
    ElementKind kind() const override { return ElementKind::Memo; }
    std::string text;
    std::string field;
    RowSource* source = nullptr;
};

enum class AggregateFunction { Sum, Count, Average, Minimum, Maximum };

// A running total over the rows. Placed in a group footer it starts again with each group of
// that group (or of `resetGroup` when named); elsewhere it runs over the whole report.
class AggregateField : public TextElement {
public:
    ElementKind kind() const override { return ElementKind::Aggregate; }
    std::string field;
    AggregateFunction function = AggregateFunction::Sum;
    std::string displayFormat;
    bool blankWhenZero = false;
    std::string resetGroup; // group name; empty: as placed
};

enum class SystemVariable { PageNumber, PageCount, PageNofM, PrintDate, PrintTime, PrintDateTime };

// Page numbers and the print date. displayFormat: a date-time pattern for the date kinds
// (defaults "dd/mm/yyyy", "hh:nn", "dd/mm/yyyy hh:nn"), the text with "{page}" and "{pages}"
// for PageNofM (default "Página {page} de {pages}").
class SystemField : public TextElement {
public:
    ElementKind kind() const override { return ElementKind::System; }
    SystemVariable variable = SystemVariable::PageNumber;
    std::string displayFormat;
};

enum class ImageFit { Stretch, Proportional, None };

// A picture (PNG, JPEG or uncompressed 24/32-bit BMP), given as bytes or read from a blob field.
class Picture;
class Image : public Element {
public:
    ElementKind kind() const override { return ElementKind::Image; }
    ImageFit fit = ImageFit::Stretch;
    std::string field; // blob field of the rows; empty: the picture set here
    RowSource* source = nullptr;
    // No bytes clear the picture. Throws ReportError when the bytes are not a picture this
    // layer reads.
    void setPicture(std::vector<std::uint8_t> bytes);
    void loadFromFile(const std::string& path);
    void clear() { picture_.reset(); }
    bool hasPicture() const { return picture_ != nullptr; }
    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    int tag = 0; // free for the caller ("loaded once" markers)
private:
    std::shared_ptr<const Picture> picture_;
};

enum class LinePosition { Top, Bottom, Left, Right };

// A line along one edge of its box.
class Line : public Element {
public:
    ElementKind kind() const override { return ElementKind::Line; }
    LinePosition position = LinePosition::Top;
    double penWidth = 0.25; // mm
    Color color = Color::black();
};

enum class ShapeKind { Rectangle, RoundRect, Ellipse };

class Shape : public Element {
public:
    ElementKind kind() const override { return ElementKind::Shape; }
    ShapeKind shape = ShapeKind::Rectangle;
    std::optional<Color> fill;
    std::optional<Color> pen = Color::black(); // none: no outline
    double penWidth = 0.25;
};

// One line item of a band written as rows rather than coordinates: a caption, a field, or both,
// on a new line or on the line of the row before. The layout places them (Band::addRows): the
// captions that start lines share one column as wide as the widest of them, measured with the
// report's fonts; a field follows its caption and is as wide as asked, or takes the rest of its
// line; a cell that would pass the right edge goes to a line of its own; memos grow and push what
// lies under them. Nothing is cut.
struct BandRow {
    std::string caption = {}; // a label's text; empty: none
    std::string field = {}; // a field of the rows; empty: none (a caption alone)
    double width = 0; // the field's width in mm; 0: the rest of its line
    bool sameLine = false; // on the line of the row before, after it
    std::string displayFormat = {};
    Alignment alignment = Alignment::Left; // the field's (a caption alone: the caption's)
    bool memo = false; // the field wraps and grows (a memo) over its width
    std::optional<double> column = {}; // a fixed left edge for the cell (a table's columns)
    std::optional<SystemVariable> system = {}; // a system field in place of `field`
    std::optional<Font> font = {}; // the field's font (a caption alone: the caption's)
    bool ruleBelow = false; // a line under the row's line, across the rows' width
    std::string captionName = {}, fieldName = {}; // the elements' names
};

// How a band's rows are set: where they start, how wide they run, their fonts and spacing.
struct RowStyle {
    double left = 0, top = 0;
    double width = 0; // the width the rows fill (the page's body width, usually)
    Font caption = {"Arial", 8, true};
    Font field = {"Arial", 8, false};
    double gap = 2; // between a caption and its field, and between cells
    double lineHeight = 4.5; // at least, per line (more when the fonts need it)
    double lineGap = 0.5; // between lines
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
const char* bandKindName(BandKind kind);

class Band {
public:
    explicit Band(BandKind kind)
        : kind_(kind)
    {
    }
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return kind_; }
    std::string name;
    double height = 0;
    bool visible = true;
    bool printOnFirstPage = true; // page header
    bool printOnLastPage = true; // page footer
    // Runs just before the band prints, with the rows on the band's row; may hide the band,
    // hide or change elements.
    std::function<void(Band&)> beforePrint;

    template <class T> T& add(std::string elementName = {})
    {
        auto e = std::make_unique<T>();
        e->name = std::move(elementName);
        T& ref = *e;
        elements_.push_back(std::move(e));
        return ref;
    }
    Label& addLabel(std::string text, double left, double top, double width, double height);
    DataField& addField(std::string field, double left, double top, double width, double height,
                        std::string displayFormat = {});
    class SubReport& addSubReport(std::string name, RowSource* source);
    void remove(const Element& element);

    // Rows of captions and fields (BandRow): their elements are made now, named as the rows say,
    // so that events can reach them; the layout places them with the report's fonts each time
    // the band prints, and the band is at least as high as they are. Several blocks of rows
    // follow one another down the band.
    void addRows(std::vector<BandRow> rows, RowStyle style);
    struct RowBlock {
        std::vector<BandRow> rows;
        RowStyle style;
        struct Cell {
            Label* caption = nullptr;
            TextElement* field = nullptr;
            class Line* rule = nullptr;
        };
        std::vector<Cell> cells; // one per row
    };
    const std::vector<RowBlock>& rowBlocks() const { return rowBlocks_; }
    std::vector<RowBlock>& rowBlocks() { return rowBlocks_; }
    double declaredHeight = 0; // the height set before any rows were placed

    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    Element* find(std::string_view elementName) const;
    // The band's rightmost element edge (0 when empty).
    double contentRight() const;
    bool isEmpty() const { return height <= 0 && elements_.empty(); }

private:
    BandKind kind_;
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<RowBlock> rowBlocks_;
};

// Breaks when the key of the row changes: the break expression when set, else the text of
// the break field. A field the rows do not have gives one group over all rows.
class Group {
public:
    explicit Group(std::string groupName)
        : name(std::move(groupName))
    {
    }
    std::string name;
    std::string breakField;
    std::function<std::string(const RowSource&)> breakExpression;
    bool newPage = false; // every group but the first starts on a new page
    bool keepTogether = false; // the whole group on one page when it fits on one
    Band header {BandKind::GroupHeader};
    Band footer {BandKind::GroupFooter};
    std::string key(const RowSource& rows) const;
};

class Report {
public:
    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report();

    std::string name;
    std::string title; // document title of the PDF and the print job
    PageSetup page;
    RowSource* source = nullptr; // none: one pass of the detail band without rows
    bool printWhenEmpty = true; // false: a report over no rows produces no page
    // Runs once when the report starts, before any band.
    std::function<void(Report&)> beforePrint;

    Band& titleBand() { return title_; }
    Band& pageHeader() { return pageHeader_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    Band& pageFooter() { return pageFooter_; }
    const Band& titleBand() const { return title_; }
    const Band& pageHeader() const { return pageHeader_; }
    const Band& detail() const { return detail_; }
    const Band& summary() const { return summary_; }
    const Band& pageFooter() const { return pageFooter_; }

    // Groups nest in the order added: the first is the outermost.
    Group& addGroup(std::string groupName, std::string breakField = {});
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
    Group* group(std::string_view groupName) const;

    void setOrientation(Orientation o) { page.orientation = o; }

    // Every band in print order: page header, title, group headers, detail, group footers,
    // summary, page footer.
    std::vector<Band*> bands();
    std::vector<const Band*> bands() const;
    // An element by name in any band of this report (not of its sub-reports).
    Element* find(std::string_view elementName) const;
    template <class T> T& get(std::string_view elementName) const
    {
        auto* e = dynamic_cast<T*>(find(elementName));
        if (!e)
            throw ReportError("report element not found: " + std::string(elementName));
        return *e;
    }

private:
    Band title_ {BandKind::Title}, pageHeader_ {BandKind::PageHeader}, detail_ {BandKind::Detail},
        summary_ {BandKind::Summary}, pageFooter_ {BandKind::PageFooter};
    std::vector<std::unique_ptr<Group>> groups_;
};

// A report over its own rows, printed inside a band after the band's own elements; several
// sub-reports of one band print one under the other. Its page header and footer are not used.
class SubReport : public Element {
public:
    SubReport() { report.printWhenEmpty = false; }
    ElementKind kind() const override { return ElementKind::SubReport; }
    Report report; // printWhenEmpty false: left out when it has no rows
    bool keepTogether = false; // on one page when it fits on one
};

} // namespace platform::report
