#pragma once
// The layout engine: walks a report's rows once, runs the before-print events, lays each band
// out (memos grow and push what lies under them) and paginates the bands into pages of drawing
// operations in millimetres. Deterministic for a given text measurer.
#include "platform/report/Report.h"
#include "platform/sys/DateTime.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::report {

// Text widths and line heights in millimetres.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double width(const Font& font, std::string_view utf8) const = 0;
    virtual double lineHeight(const Font& font) const = 0;
};

// Every character as wide as `charWidth` times the font size over 10; lines 1.2 times the
// font size. For tests that must not depend on the fonts of the machine.
class FixedMeasurer : public TextMeasurer {
public:
    explicit FixedMeasurer(double charWidthAt10pt = 2.0)
        : charWidth_(charWidthAt10pt)
    {
    }
    double width(const Font& font, std::string_view utf8) const override;
    double lineHeight(const Font& font) const override;

private:
    double charWidth_;
};

// The fonts cairo finds through fontconfig (Arial maps to a metric-compatible face when one
// is installed). Defined in Render.cpp.
std::unique_ptr<TextMeasurer> makeCairoMeasurer();

struct TextOp {
    double x = 0, y = 0, w = 0, h = 0; // the box; w 0: as wide as the text
    std::string text;
    Font font;
    Alignment alignment = Alignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
};
struct LineOp {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0.25;
    Color color;
};
struct ShapeOp {
    double x = 0, y = 0, w = 0, h = 0;
    ShapeKind shape = ShapeKind::Rectangle;
    std::optional<Color> fill, pen;
    double penWidth = 0.25;
};
struct ImageOp {
    double x = 0, y = 0, w = 0, h = 0;
    std::shared_ptr<const Picture> picture;
    ImageFit fit = ImageFit::Stretch;
};
using DrawOp = std::variant<TextOp, LineOp, ShapeOp, ImageOp>;

// Where a band landed, for the preview's status and for tests.
struct PlacedBand {
    BandKind kind;
    std::string name; // the band's name, or the report's "<name>.<kind>" for unnamed bands
    double top = 0, height = 0;
    int row = -1; // the detail row (0-based) for detail bands
};

struct Page {
    double width = 0, height = 0;
    std::vector<DrawOp> ops;
    std::vector<PlacedBand> bands;
    // The texts on the page in drawing order.
    std::vector<std::string> texts() const;
    bool hasText(std::string_view text) const;
};

struct Document {
    std::string title;
    std::vector<Page> pages;
    int pageCount() const { return static_cast<int>(pages.size()); }
};

struct LayoutOptions {
    // The print date and time; unset: the local clock when the layout starts.
    std::optional<sys::DateTime> printTime;
};

// Places the band's rows (Band::addRows) with the measurer's fonts and makes the band at least
// as high as they are; the layout does it each time the band prints.
void placeRows(Band& band, const TextMeasurer& measurer);

// Throws ReportError for an inconsistent model; events' exceptions pass through.
Document layout(Report& report, const TextMeasurer& measurer, const LayoutOptions& options = {});

} // namespace platform::report
