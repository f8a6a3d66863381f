/*
 * Draws laid-out pages with cairo, into a PDF or onto an image surface, and measures text for the
 * layout. A Painter runs through a page's operations in millimetres; writePdf and drawPage scale
 * the context so that these become points or pixels. CairoMeasurer uses the same font selection
 * and the same unhinted options, so measured widths agree with what is drawn. Pictures are decoded
 * once per Painter and cached. PDF bytes are gathered in memory and written to disk at the end.
 */
#include "platform/report/Render.h"
#include "platform/report/Picture.h"
#include "platform/sys/Files.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <jpeglib.h>
#include <map>
#include <tuple>
#include <unordered_map>

namespace platform::report {
namespace {

// Turns millimetres into points of 1/72 inch: an A4 width of 210 mm becomes about 595.3 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// unitsPerPoint is the size of a point in the context's user unit: 1.0 for the measurer, which
// works in points, and 25.4 / 72 for the Painter, where a 10 point font becomes about 3.53 mm.
void setFont(cairo_t* cr, const Font& f, double unitsPerPoint)
{
    cairo_select_font_face(cr, f.family.c_str(), f.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, f.size * unitsPerPoint);
}

// Hinting would round glyph shapes and advances to the device's pixel grid. Without it text widths
// scale evenly, so a line measured at one scale keeps its proportions in a PDF and at other zooms.
void unhinted(cairo_t* cr)
{
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

using FontKey = std::tuple<std::string, double, bool, bool>;
// Holds what setFont passes on to cairo. Colour and underline are left out because they do not
// change the selected font; the text operation handles them itself.
FontKey keyOf(const Font& f) { return {f.family, f.size, f.bold, f.italic}; }

// Cairo measures text only through a context, so a 1 x 1 surface is kept for that purpose and
// nothing is drawn on it. The const methods still change the context's font, with current_
// remembering which one is selected.
class CairoMeasurer : public TextMeasurer {
public:
    CairoMeasurer()
    {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cr_ = cairo_create(surface_);
        unhinted(cr_);
    }
    ~CairoMeasurer() override
    {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    double width(const Font& font, std::string_view utf8) const override
    {
        select(font);
        // A string_view need not end in a null character, which cairo's text functions require, so
        // the text is copied first.
        std::string s(utf8);
        cairo_text_extents_t ext;
        cairo_text_extents(cr_, s.c_str(), &ext);
        // x_advance is the distance to the next glyph's origin, so trailing spaces count, unlike
        // in the width of the inked area.
        return ext.x_advance / kPointsPerMm;
    }
    double lineHeight(const Font& font) const override
    {
        select(font);
        cairo_font_extents_t ext;
        cairo_font_extents(cr_, &ext);
        return ext.height / kPointsPerMm;
    }

private:
    void select(const Font& font) const
    {
        FontKey k = keyOf(font);
        if (k == current_)
            return;
        setFont(cr_, font, 1.0);
        current_ = k;
    }
    cairo_surface_t* surface_;
    cairo_t* cr_;
    // A size of -1 matches no real font, so the first call to select sets one.
    mutable FontKey current_ {"", -1, false, false};
};

// The read position in a picture's bytes, carried between cairo's calls to readPng. The bytes are
// borrowed and must outlive the decoding.
struct PngReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* r = static_cast<PngReader*>(closure);
    // Cairo expects the full length or an error, so a file that ends early makes the decoding fail
    // and not continue with partial data.
    if (r->pos + length > r->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

// Stream callback for both PDF and PNG output; the closure is the vector that the bytes are
// appended to.
cairo_status_t writeToVector(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Reads the header fields without checking them again: Picture's constructor has already accepted
// only 24 or 32 bits a pixel and made sure that the rows fit in the bytes.
cairo_surface_t* decodeBmp(const Picture& p)
{
    const auto& b = p.bytes();
    auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24));
    };
    std::uint32_t offset = le32(10);
    auto h = static_cast<std::int32_t>(le32(22));
    int bpp = b[28] | (b[29] << 8);
    int w = p.width(), rows = p.height();
    // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes and
    // occupy 16.
    std::size_t stride = (static_cast<std::size_t>(w) * static_cast<std::size_t>(bpp / 8) + 3) / 4 * 4;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, rows);
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
    // so that it does not work from stale content.
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int dstStride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < rows; ++y) {
        int srcRow = h > 0 ? rows - 1 - y : y; // bottom-up unless the height is negative
        const std::uint8_t* src = b.data() + offset + static_cast<std::size_t>(srcRow) * stride;
        auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstStride);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* px = src + static_cast<std::size_t>(x) * static_cast<std::size_t>(bpp / 8);
            // The file stores blue, green, red. A fourth byte at 32 bits is skipped, so
            // transparency is not kept.
            out[x] = (static_cast<std::uint32_t>(px[2]) << 16) | (static_cast<std::uint32_t>(px[1]) << 8) | px[0];
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// mgr must remain the first member: jpegFail receives a pointer to it and casts that to the whole
// struct to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. An error_exit handler must not
// return, so this jumps back to the setjmp in decodeJpeg.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Drops libjpeg's warnings and trace messages, which would otherwise go to standard error.
void jpegQuiet(j_common_ptr, int) { }

// Decodes a JPEG into an RGB24 surface; nullptr when it does not decode. For PDF output the
// original bytes are attached, so cairo embeds the JPEG as it is.
cairo_surface_t* decodeJpeg(const Picture& p)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    // volatile because it is assigned after setjmp and read after the jump back; an ordinary local
    // could have an indeterminate value there.
    cairo_surface_t* volatile surface = nullptr;
    std::vector<unsigned char> row;
    // setjmp returns 0 on the first pass and 1 when jpegFail jumps here, so this block is the
    // cleanup for a libjpeg error in the steps below.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface)
            cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, p.bytes().data(), static_cast<unsigned long>(p.bytes().size()));
    jpeg_read_header(&info, TRUE);
    // libjpeg converts YCCK to CMYK but not CMYK to RGB, so these pictures are taken as CMYK and
    // converted by hand in the loop.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(surface);
    unsigned char* dst = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    row.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(info.output_components));
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row number has to be taken before
        // the call.
        int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const unsigned char* px =
                row.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(info.output_components);
            std::uint32_t r, g, b;
            // In the inverted form 255 means no ink, so multiplying by the black channel darkens
            // the colour: 200 with a black value of 128 gives 200 * 128 / 255 = 100.
            if (cmyk) { // Adobe's inverted CMYK
                r = px[0] * px[3] / 255u;
                g = px[1] * px[3] / 255u;
                b = px[2] * px[3] / 255u;
            } else {
                r = px[0];
                g = px[1];
                b = px[2];
            }
            out[x] = (r << 16) | (g << 8) | b;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(surface);
    // Cairo keeps the pointer without copying the bytes, and no destroy callback is given, so the
    // picture must outlive the surface.
    cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, p.bytes().data(), p.bytes().size(), nullptr, nullptr);
    return surface;
}

// Draws pages on a cairo context whose user unit is one millimetre.
class Painter {
public:
    explicit Painter(double unitsPerPoint)
        : unitsPerPoint_(unitsPerPoint)
    {
    }
    ~Painter()
    {
        for (auto& [k, s] : images_)
            if (s)
                cairo_surface_destroy(s);
    }
    void page(cairo_t* cr, const Page& p)
    {
        // The context may be a new one, or may have had its font undone by cairo_restore between
        // pages, so the remembered font cannot be relied on here.
        current_ = FontKey {"", -1, false, false};
        for (auto& op : p.ops)
            std::visit([&](auto& o) { draw(cr, o); }, op);
    }

private:
    void color(cairo_t* cr, Color c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

    void draw(cairo_t* cr, const TextOp& t)
    {
        if (t.text.empty())
            return;
        FontKey k = keyOf(t.font);
        if (k != current_) {
            setFont(cr, t.font, unitsPerPoint_);
            current_ = k;
        }
        cairo_text_extents_t ext;
        cairo_text_extents(cr, t.text.c_str(), &ext);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        // A box width of 0 means no alignment: the text starts at t.x. With x 10, width 50 and
        // text 20 wide, right alignment starts at 40 and centring at 25.
        double tw = ext.x_advance, x = t.x;
        if (t.w > 0) {
            if (t.alignment == Alignment::Right)
                x = t.x + t.w - tw;
            else if (t.alignment == Alignment::Center)
                x = t.x + (t.w - tw) / 2;
        }
        // The small tolerance keeps rounding from clipping text that just fits. Overlong text
        // loses its end when left-aligned, its start when right-aligned and both ends when
        // centred, since x has already been moved.
        bool clip = t.w > 0 && tw > t.w + 1e-6;
        if (clip) {
            cairo_save(cr);
            // The clip is at least one line high, so a box lower than the font cuts the text at
            // the sides but not for its height.
            cairo_rectangle(cr, t.x, t.y, t.w, std::max(t.h, fe.height));
            cairo_clip(cr);
        }
        color(cr, t.font.color);
        double top = t.y;
        if (t.verticalAlignment == VerticalAlignment::Middle)
            top = t.y + (t.h - fe.height) / 2;
        else if (t.verticalAlignment == VerticalAlignment::Bottom)
            top = t.y + t.h - fe.height;
        // cairo_show_text places text by its baseline, while the boxes are given by their top
        // edge; the ascent is the distance between the two.
        double baseline = top + fe.ascent;
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, t.text.c_str());
        if (t.font.underline) {
            cairo_set_line_width(cr, t.font.size * unitsPerPoint_ / 15);
            cairo_move_to(cr, x, baseline + fe.descent / 2);
            cairo_line_to(cr, x + tw, baseline + fe.descent / 2);
            cairo_stroke(cr);
        }
        if (clip) {
            cairo_restore(cr);
            // cairo_restore brings back the font state saved earlier, so the key is cleared and
            // the next text selects its font afresh.
            current_ = FontKey {"", -1, false, false};
        }
    }

    void draw(cairo_t* cr, const LineOp& l)
    {
        color(cr, l.color);
        cairo_set_line_width(cr, l.width);
        cairo_move_to(cr, l.x1, l.y1);
        cairo_line_to(cr, l.x2, l.y2);
        cairo_stroke(cr);
    }

    // Only builds the path; the caller fills or strokes it.
    void path(cairo_t* cr, const ShapeOp& s)
    {
        if (s.shape == ShapeKind::Ellipse) {
            cairo_save(cr);
            cairo_translate(cr, s.x + s.w / 2, s.y + s.h / 2);
            // An ellipse is a unit circle under a stretched scale. The minimum keeps the scale
            // from being zero, which cairo treats as an error that disables the context for
            // further drawing.
            cairo_scale(cr, std::max(s.w, 1e-6) / 2, std::max(s.h, 1e-6) / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            // Restored before the caller strokes, so that the pen keeps an even width; the path
            // already built is not affected by this.
            cairo_restore(cr);
        } else if (s.shape == ShapeKind::RoundRect) {
            // The corner radius is a quarter of the shorter side, so 40 x 20 gives 5. The four
            // arcs start at the top right corner, and cairo joins them with the straight sides.
            double r = std::min({s.w, s.h}) / 4;
            cairo_new_sub_path(cr);
            cairo_arc(cr, s.x + s.w - r, s.y + r, r, -M_PI / 2, 0);
            cairo_arc(cr, s.x + s.w - r, s.y + s.h - r, r, 0, M_PI / 2);
            cairo_arc(cr, s.x + r, s.y + s.h - r, r, M_PI / 2, M_PI);
            cairo_arc(cr, s.x + r, s.y + r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
        } else {
            cairo_rectangle(cr, s.x, s.y, s.w, s.h);
        }
    }

    // The path is built twice because cairo_fill and cairo_stroke each consume it. The outline
    // comes last, so the fill does not cover its inner half.
    void draw(cairo_t* cr, const ShapeOp& s)
    {
        if (s.fill) {
            path(cr, s);
            color(cr, *s.fill);
            cairo_fill(cr);
        }
        if (s.pen) {
            path(cr, s);
            color(cr, *s.pen);
            cairo_set_line_width(cr, s.penWidth);
            cairo_stroke(cr);
        }
    }

    // Caches by the picture's address, so pictures must stay alive while the Painter does. A
    // failed decoding is stored as nullptr and is not tried again for later uses.
    cairo_surface_t* surface(const Picture& p)
    {
        auto it = images_.find(&p);
        if (it != images_.end())
            return it->second;
        cairo_surface_t* s = nullptr;
        if (p.format() == Picture::Format::Png) {
            PngReader r {&p.bytes()};
            s = cairo_image_surface_create_from_png_stream(readPng, &r);
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(s);
                s = nullptr;
            }
        } else if (p.format() == Picture::Format::Jpeg) {
            s = decodeJpeg(p);
        } else {
            s = decodeBmp(p);
        }
        images_[&p] = s;
        return s;
    }

    void draw(cairo_t* cr, const ImageOp& im)
    {
        if (!im.picture || im.w <= 0 || im.h <= 0)
            return;
        cairo_surface_t* s = surface(*im.picture);
        if (!s)
            return; // a picture that does not decode prints as an empty area
        double pw = cairo_image_surface_get_width(s), ph = cairo_image_surface_get_height(s);
        cairo_save(cr);
        cairo_rectangle(cr, im.x, im.y, im.w, im.h);
        cairo_clip(cr);
        cairo_translate(cr, im.x, im.y);
        if (im.fit == ImageFit::Stretch) {
            cairo_scale(cr, im.w / pw, im.h / ph);
        } else if (im.fit == ImageFit::Proportional) {
            // The smaller ratio makes the whole picture fit, and the remainder is split evenly:
            // 200 x 100 pixels in a 50 x 50 box get f 0.25 and sit 12.5 down from the top.
            double f = std::min(im.w / pw, im.h / ph);
            cairo_translate(cr, (im.w - pw * f) / 2, (im.h - ph * f) / 2);
            cairo_scale(cr, f, f);
        } else {
            // Natural size at 96 pixels an inch, from the top left corner; what goes beyond the
            // box is cut off by the clip.
            cairo_scale(cr, 25.4 / 96, 25.4 / 96);
        }
        // The source has to be set after the scaling, because cairo fixes a pattern to the
        // coordinate system in force at this call.
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    double unitsPerPoint_;
    FontKey current_ {"", -1, false, false};
    std::unordered_map<const Picture*, cairo_surface_t*> images_;
};

} // namespace

std::unique_ptr<TextMeasurer> makeCairoMeasurer() { return std::make_unique<CairoMeasurer>(); }

// Turns a failure from writeFile into ReportError, so that callers get the same error type for
// drawing and writing.
void writeWhole(const std::string& path, const std::string& bytes)
{
    try {
        sys::writeFile(path, bytes);
    } catch (const std::runtime_error& e) {
        throw ReportError(e.what());
    }
}

void writePdf(const Document& document, const std::string& path)
{
    if (document.pages.empty())
        throw ReportError("the report has no page to write");
    const Page& first = document.pages.front();
    // Drawn in memory, then written whole by writeFile, which checks every write: cairo does not
    // always report a failed write to a file of its own.
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(writeToVector, &bytes, first.width * kPointsPerMm,
                                                                   first.height * kPointsPerMm);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw ReportError("cannot draw the PDF file: " + path);
    }
    if (!document.title.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, document.title.c_str());
    cairo_t* cr = cairo_create(surface);
    unhinted(cr);
    {
        // One Painter serves the whole document, so a picture repeated on many pages, such as a
        // logo, is decoded once.
        Painter painter(25.4 / 72.0);
        for (const Page& p : document.pages) {
            // Must come before anything is drawn on the page. It lets pages of one document differ
            // in size.
            cairo_pdf_surface_set_size(surface, p.width * kPointsPerMm, p.height * kPointsPerMm);
            // Save and restore keep the scale from multiplying from one page to the next.
            cairo_save(cr);
            cairo_scale(cr, kPointsPerMm, kPointsPerMm);
            painter.page(cr, p);
            cairo_restore(cr);
            cairo_show_page(cr);
        }
    }
    cairo_destroy(cr);
    // Finishing makes cairo send the rest of the file to the vector, so both the status and the
    // bytes are complete only after this.
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw ReportError(std::string("cannot draw the PDF file: ") + cairo_status_to_string(status));
    writeWhole(path, std::string(bytes.begin(), bytes.end()));
}

// Rounds after applying the zoom, so doubling the zoom need not double the pixels exactly: an A4
// width of 793.7 gives 794 at zoom 1 but 1587 at zoom 2.
PixelSize pixelSize(const Page& page, double zoom)
{
    double f = zoom * toPixels(1);
    return {static_cast<int>(std::lround(page.width * f)), static_cast<int>(std::lround(page.height * f))};
}

namespace {
// Draws a page on a white image surface; the caller destroys it.
cairo_surface_t* drawPage(const Document& document, int pageIndex, double zoom)
{
    if (pageIndex < 0 || pageIndex >= document.pageCount())
        throw ReportError("no such page");
    // Written as a negation so that NaN is refused too, since each comparison with it is false.
    if (!(zoom > 0) || zoom > 16)
        throw ReportError("zoom out of range");
    const Page& p = document.pages[static_cast<std::size_t>(pageIndex)];
    PixelSize size = pixelSize(p, zoom);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(size.width, 1), std::max(size.height, 1));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw ReportError("cannot draw the page: out of memory");
    }
    cairo_t* cr = cairo_create(surface);
    unhinted(cr);
    // A new RGB24 surface starts out black, so the paper has to be painted before the page.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double f = zoom * toPixels(1);
    cairo_scale(cr, f, f);
    {
        Painter painter(25.4 / 72.0);
        painter.page(cr, p);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}
} // namespace

// The pixels are copied out because the surface and its memory go away before the return. Rows
// must be stepped through by stride, which is cairo's choice.
PageImage renderImage(const Document& document, int pageIndex, double zoom)
{
    cairo_surface_t* surface = drawPage(document, pageIndex, zoom);
    PageImage img;
    img.width = cairo_image_surface_get_width(surface);
    img.height = cairo_image_surface_get_height(surface);
    img.stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    img.pixels.assign(data, data + static_cast<std::size_t>(img.stride) * static_cast<std::size_t>(img.height));
    cairo_surface_destroy(surface);
    return img;
}

std::vector<std::uint8_t> renderPng(const Document& document, int pageIndex, double zoom)
{
    cairo_surface_t* surface = drawPage(document, pageIndex, zoom);
    std::vector<std::uint8_t> out;
    cairo_status_t status = cairo_surface_write_to_png_stream(surface, writeToVector, &out);
    // Destroyed before the status is checked, so the surface is released when this throws as well.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw ReportError(std::string("cannot draw the page: ") + cairo_status_to_string(status));
    return out;
}

void writePng(const Document& document, int pageIndex, double zoom, const std::string& path)
{
    auto bytes = renderPng(document, pageIndex, zoom);
    writeWhole(path, std::string(bytes.begin(), bytes.end()));
}

// When the layout yields no page it returns before touching the path, so a file already there
// stays as it was.
bool exportPdf(Report& report, const std::string& path, const LayoutOptions& options)
{
    auto measurer = makeCairoMeasurer();
    Document doc = layout(report, *measurer, options);
    if (doc.pages.empty())
        return false;
    writePdf(doc, path);
    return true;
}

} // namespace platform::report
