/*
 * Lays out small reports and checks what the renderer makes of them as PDF files, PNG bytes and
 * raw page images. A report goes through layout with a measurer to become a Document, which
 * renderPng, renderImage and writePdf then draw; exportPdf goes from report to file in one call.
 * The checks read the results back by simple means: object markers in the PDF, the PNG header,
 * single pixels, and pdftotext where it is installed. Failures must surface as ReportError, and a
 * failed export must leave no file behind.
 */
#include "platform/report/Render.h"

#include "platform/sys/Files.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>
#include <sstream>
#include <unistd.h>

using namespace platform::report;
namespace fs = std::filesystem;

namespace {

// The name depends only on the process id, so two of these alive at once in one process would
// share a folder, and the first to go would empty it for the other.
struct TempDir {
    fs::path path;
    TempDir()
    {
        path = fs::temp_directory_path() / ("report-test-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempDir()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A zero exit status means the tool is there; the text checks are skipped otherwise.
bool havePoppler() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

// Gives an empty string when the tool fails. The text file is written beside the PDF, so it goes
// away with the caller's temporary folder.
std::string pdfText(const fs::path& pdf)
{
    fs::path txt = pdf;
    txt.replace_extension(".txt");
    std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
    if (std::system(cmd.c_str()) != 0)
        return {};
    // Runs of blanks of the page layout become one blank.
    std::string out;
    // Only blanks are joined. Line ends and form feeds stay, and the caller counts the form feeds
    // as pages.
    for (char c : readAll(txt))
        if (c != ' ' || out.empty() || out.back() != ' ')
            out.push_back(c);
    return out;
}

// Pages of a PDF counted from its page objects.
int pdfPages(const std::string& pdf)
{
    int n = 0;
    // The search text also matches the start of "/Type /Pages", the page tree node, so those hits
    // are compared over 12 characters and left out. The step of 11 is the length of the search
    // text.
    for (std::size_t at = 0; (at = pdf.find("/Type /Page", at)) != std::string::npos; at += 11)
        if (pdf.compare(at, 12, "/Type /Pages") != 0)
            ++n;
    return n;
}

// Width and height are big-endian 32-bit numbers at offsets 16 and 20 of a PNG, after the
// signature and the start of the IHDR chunk. Bytes 00 00 03 1A give 3 * 256 + 26 = 794. The caller
// must pass at least 24 bytes.
std::pair<int, int> pngSize(const std::vector<std::uint8_t>& png)
{
    auto be = [&](std::size_t i) { return (png[i] << 24) | (png[i + 1] << 16) | (png[i + 2] << 8) | png[i + 3]; };
    return {be(16), be(20)};
}

void listing(Report& r, MemoryRowSource& rows)
{
    r.title = "Listagem de Teste";
    // The report keeps the address, so the rows must outlive each layout of it.
    r.source = &rows;
    r.page = PageSetup::a4(6.35);
    r.pageHeader().height = 15;
    auto& title = r.pageHeader().addLabel("Relação de Teste", 0, 0, 190, 8);
    title.font.size = 14;
    title.font.bold = true;
    title.alignment = Alignment::Right;
    auto& rule = r.pageHeader().add<Line>();
    rule.setBounds(0, 14, 197, 1);
    r.detail().height = 6;
    r.detail().addField("NOME", 0, 0, 80, 5);
    auto& v = r.detail().addField("VALOR", 100, 0, 40, 5, "#,##0.00");
    v.alignment = Alignment::Right;
    r.pageFooter().height = 8;
    r.pageFooter().addLabel("Pag.:", 150, 1, 12, 5);
    auto& pn = r.pageFooter().add<SystemField>();
    pn.variable = SystemVariable::PageNofM;
    // Follows the "Pag.:" label, so the first of three pages reads "Pag.: 1/3".
    pn.displayFormat = "{page}/{pages}";
    pn.setBounds(163, 1, 20, 5);
}

// A 16 x 8 JPEG, all one colour.
std::vector<std::uint8_t> jpeg(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it, and must live as long as info.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // A null buffer and zero size make the library allocate the memory itself, which is why it is
    // released with free below.
    jpeg_mem_dest(&info, &mem, &size);
    info.image_width = 16;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality comes
    // after, or the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < 16; ++x)
        row.insert(row.end(), {r, g, b});
    // The same row of 48 bytes serves for all 8 lines; jpeg_write_scanlines advances
    // next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last bytes and sets mem and size, so the copy can only be taken
    // afterwards.
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&info);
    std::free(mem);
    return out;
}

} // namespace

TEST(ReportRender, PdfHasItsPagesAndTexts)
{
    TempDir dir;
    MemoryRowSource rows({"NOME", "VALOR"});
    // At 41 lines a page, 100 rows fill pages of 41, 41 and 18.
    for (int i = 1; i <= 100; ++i)
        rows.addRow({"Pecuarista " + std::to_string(i), i * 1000.5});
    Report r;
    listing(r, rows);
    fs::path pdf = dir.path / "listagem.pdf";
    ASSERT_TRUE(exportPdf(r, pdf.string(), LayoutOptions {45356.0}));
    std::string bytes = readAll(pdf);
    ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
    // 271.3 mm of body less header and footer: 41 lines of 6 mm a page.
    EXPECT_EQ(pdfPages(bytes), 3);
    if (!havePoppler())
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Relação de Teste"), std::string::npos);
    EXPECT_NE(text.find("Pecuarista 100"), std::string::npos);
    // Row 100 holds 100 * 1000.5 = 100050, printed with a dot for thousands and a comma for
    // decimals.
    EXPECT_NE(text.find("100.050,00"), std::string::npos);
    EXPECT_NE(text.find("Pag.: 1/3"), std::string::npos);
    EXPECT_NE(text.find("Pag.: 3/3"), std::string::npos);
    // pdftotext ends each page with a form feed.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
}

TEST(ReportRender, NoPdfForAReportThatPrintsNothing)
{
    TempDir dir;
    MemoryRowSource rows({"NOME", "VALOR"});
    Report r;
    listing(r, rows);
    r.printWhenEmpty = false;
    fs::path pdf = dir.path / "vazio.pdf";
    EXPECT_FALSE(exportPdf(r, pdf.string()));
    EXPECT_FALSE(fs::exists(pdf));
    // An export with nothing to print is a plain false, but writing a document without pages is an
    // error.
    EXPECT_THROW(writePdf(Document {}, pdf.string()), ReportError);
}

TEST(ReportRender, PdfToAnUnwritablePathIsAnError)
{
    Report r;
    r.detail().height = 5;
    r.detail().addLabel("x", 0, 0, 5, 5);
    EXPECT_THROW(exportPdf(r, "/nonexistent-dir/x.pdf"), ReportError);
}

// A PDF whose write fails half-way (a full disk) is an error and leaves no file: it once left a
// short one behind and reported success.
TEST(ReportRender, PdfWrittenWholeOrNotAtAll)
{
    Report r;
    r.detail().height = 5;
    for (int i = 0; i < 40; ++i)
        r.detail().addLabel("linha " + std::to_string(i), 0, i * 5, 50, 5);
    TempDir dir;
    const fs::path pdf = dir.path / "ordem.pdf";
    // A limit of 0 fails at the first byte, 1000 part of the way through. An empty folder shows
    // that no temporary file stays behind either.
    for (std::size_t limit : {std::size_t {0}, std::size_t {1000}}) {
        platform::sys::ScopedWriteLimit full(limit);
        EXPECT_THROW(exportPdf(r, pdf.string()), ReportError) << limit;
        EXPECT_TRUE(fs::is_empty(dir.path)) << limit;
    }
    EXPECT_TRUE(exportPdf(r, pdf.string()));
    EXPECT_EQ(readAll(pdf).rfind("%PDF", 0), 0u);
    EXPECT_NE(readAll(pdf).find("%%EOF"), std::string::npos);
}

TEST(ReportRender, PngPagesHaveTheSizeOfTheZoom)
{
    MemoryRowSource rows({"NOME", "VALOR"});
    rows.addRow({"Um", 1.0});
    Report r;
    listing(r, rows);
    auto measurer = makeCairoMeasurer();
    Document doc = layout(r, *measurer);
    auto png = renderPng(doc, 0, 1.0);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // A4 at 96 dots an inch: 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5. At half zoom
    // the height is 561.3, hence 561.
    EXPECT_EQ(pngSize(png), (std::pair<int, int> {794, 1123}));
    EXPECT_EQ(pngSize(renderPng(doc, 0, 0.5)), (std::pair<int, int> {397, 561}));
    r.setOrientation(Orientation::Landscape);
    Document wide = layout(r, *measurer);
    EXPECT_EQ(pngSize(renderPng(wide, 0, 1.0)), (std::pair<int, int> {1123, 794}));
    // Pages are numbered from 0 here, so 1 is past the end of this one-page document.
    EXPECT_THROW(renderPng(doc, 1, 1.0), ReportError);
    PageImage img = renderImage(doc, 0, 0.5);
    EXPECT_EQ(img.width, 397);
    EXPECT_EQ(img.height, 561);
    EXPECT_EQ(img.pixels.size(), static_cast<std::size_t>(img.stride) * 561);
    EXPECT_EQ(img.pixels[0], 0xFF); // white paper at the corner
}

TEST(ReportRender, PicturesFromBytesAndBlobs)
{
    // A small page drawn by the renderer serves as the picture.
    Report tiny;
    tiny.page.paperWidth = 20;
    tiny.page.paperHeight = 10;
    tiny.page.setMargins(1, 1, 1, 1);
    tiny.detail().height = 5;
    auto& box = tiny.detail().add<Shape>();
    box.setBounds(0, 0, 10, 5);
    box.fill = Color::silver();
    FixedMeasurer fixed;
    auto logoBytes = renderPng(layout(tiny, fixed), 0, 1.0);

    Image probe;
    probe.setPicture(logoBytes);
    EXPECT_TRUE(probe.hasPicture());
    EXPECT_THROW(probe.setPicture({'n', 'o', 'p', 'e'}), ReportError);
    probe.setPicture({}); // a company without a logo
    EXPECT_FALSE(probe.hasPicture());

    MemoryRowSource rows({"LOGOTIPO"});
    rows.addRow({Value::Blob(std::make_shared<std::vector<std::uint8_t>>(logoBytes))});
    rows.addRow({Value()});
    Report r;
    r.source = &rows;
    r.detail().height = 20;
    auto& img = r.detail().add<Image>();
    img.field = "LOGOTIPO";
    img.fit = ImageFit::Proportional;
    img.setBounds(0, 0, 40, 15);
    Document doc = layout(r, fixed);
    int images = 0;
    // Both rows of 20 mm fall on the first page, so its operations are enough to count.
    for (auto& op : doc.pages[0].ops)
        images += std::holds_alternative<ImageOp>(op);
    EXPECT_EQ(images, 1); // the row without a logo prints an empty area
    TempDir dir;
    EXPECT_NO_THROW(writePdf(doc, (dir.path / "logo.pdf").string()));
    EXPECT_GT(renderPng(doc, 0, 0.25).size(), 100u);
}

TEST(ReportRender, JpegPicturesDrawAndEmbed)
{
    Report r;
    r.detail().height = 20;
    auto& img = r.detail().add<Image>();
    img.setPicture(jpeg(200, 0, 0));
    img.setBounds(0, 0, 40, 20);
    std::vector<std::uint8_t> broken = jpeg(0, 0, 200);
    // Half the bytes keep the header, so setPicture accepts the picture and the damage shows only
    // when it is drawn.
    broken.resize(broken.size() / 2);
    auto& bad = r.detail().add<Image>();
    bad.setPicture(broken); // a truncated picture prints as an empty area
    bad.setBounds(50, 0, 40, 20);
    FixedMeasurer fixed;
    Document doc = layout(r, fixed);
    PageImage page = renderImage(doc, 0, 1.0);
    // Takes millimetres from the paper's corner, margins included, at the 96 dots an inch of zoom
    // 1.0: 30 mm is column 113. The mask drops the top byte and leaves red, green and blue.
    auto pixel = [&](double xmm, double ymm) {
        int x = static_cast<int>(xmm * 96 / 25.4), y = static_cast<int>(ymm * 96 / 25.4);
        std::uint32_t v;
        std::memcpy(
            &v, page.pixels.data() + static_cast<std::size_t>(y) * page.stride + static_cast<std::size_t>(x) * 4, 4);
        return v & 0xFFFFFF;
    };
    std::uint32_t red = pixel(30, 20);
    // The bounds are loose because JPEG does not keep 200, 0, 0 exactly.
    EXPECT_GT((red >> 16) & 0xFF, 180u);
    EXPECT_LT(red & 0xFF, 40u);
    EXPECT_EQ(pixel(80, 20), 0xFFFFFFu);
    TempDir dir;
    fs::path pdf = dir.path / "jpeg.pdf";
    writePdf(doc, pdf.string());
    EXPECT_NE(readAll(pdf).find("/DCTDecode"), std::string::npos); // embedded as a JPEG
    // Starting like a JPEG is not enough when no picture follows.
    EXPECT_THROW(img.setPicture({0xFF, 0xD8, 0xFF, 0x00}), ReportError);
}
