#pragma once
// Drawing laid-out pages through cairo: PDF files for export and printing, PNG images for the
// preview. cairo stays inside the .cpp.
#include "platform/report/Layout.h"
#include <cstdint>
#include <string>
#include <vector>

namespace platform::report {

// Writes every page into one PDF file. Throws ReportError when the file cannot be written or
// the document has no page.
void writePdf(const Document& document, const std::string& path);

// One page as a PNG image. zoom 1 is 96 pixels per inch (an A4 page is 794 x 1123 pixels).
std::vector<std::uint8_t> renderPng(const Document& document, int pageIndex, double zoom = 1.0);
void writePng(const Document& document, int pageIndex, double zoom, const std::string& path);
struct PixelSize {
    int width = 0, height = 0;
};
PixelSize pixelSize(const Page& page, double zoom);

// One page as pixels for a screen: 32 bits a pixel, native-endian 0xFFRRGGBB words (the layout
// of QImage::Format_RGB32), `stride` bytes a row.
struct PageImage {
    int width = 0, height = 0, stride = 0;
    std::vector<std::uint8_t> pixels;
};
PageImage renderImage(const Document& document, int pageIndex, double zoom = 1.0);

// Lays the report out with the machine's fonts and writes it as a PDF. Returns whether a file
// was produced: a report that prints nothing (no rows and printWhenEmpty off) writes no file.
bool exportPdf(Report& report, const std::string& path, const LayoutOptions& options = {});

} // namespace platform::report
