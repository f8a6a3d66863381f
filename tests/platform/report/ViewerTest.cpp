/*
 * Drives the viewer without a window: it is given a document and a viewport size, then asked for
 * its page, zoom and scroll position. Pages count from 1, with 0 for an empty document, and
 * requests out of range are clamped.
 */
#include "platform/report/Viewer.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {
Document pages(int n)
{
    Document d;
    for (int i = 0; i < n; ++i)
        d.pages.push_back(Page {210, 297, {}, {}});
    return d;
}
} // namespace

TEST(ReportViewer, PagesAreClampedAndReported)
{
    Viewer v;
    std::vector<int> seen;
    std::string status;
    // Set before the document, so that the move to page 1 is reported too.
    v.onPageChange = [&](int p) { seen.push_back(p); };
    v.onStatusChange = [&](const std::string& s) { status = s; };
    v.setDocument(pages(3));
    EXPECT_EQ(v.page(), 1);
    v.nextPage();
    v.nextPage();
    v.nextPage(); // no page after the last
    EXPECT_EQ(v.page(), 3);
    v.goToPage(0);
    EXPECT_EQ(v.page(), 1);
    v.goToPage(99);
    EXPECT_EQ(v.page(), 3);
    v.priorPage();
    // The third nextPage changed nothing and so reported nothing.
    EXPECT_EQ(seen, (std::vector<int> {1, 2, 3, 1, 3, 2}));
    EXPECT_EQ(status, "Página 2 de 3");
    Viewer empty;
    empty.setDocument(Document {});
    EXPECT_EQ(empty.page(), 0);
    EXPECT_EQ(empty.verticalRange(), 0);
}

TEST(ReportViewer, ZoomModesAndScrolling)
{
    Viewer v;
    v.setDocument(pages(2));
    v.setViewport(854, 600); // 794 pixels of page width plus the 30-pixel gaps
    v.setZoom(ZoomMode::PageWidth);
    EXPECT_EQ(v.zoomPercent(), 100);
    v.setZoom(ZoomMode::Percent, 100);
    EXPECT_DOUBLE_EQ(v.zoom(), 1.0);
    EXPECT_EQ(v.verticalRange(), 1123 + 60);
    v.setZoom(ZoomMode::WholePage);
    // The 600 pixels less two gaps of 30 leave 540 for a page 1123 high. The range then equals the
    // viewport, so top and bottom coincide.
    EXPECT_NEAR(v.zoom(), 540.0 / 1123, 1e-9);
    EXPECT_EQ(v.verticalRange(), 600);
    EXPECT_TRUE(v.atBottom());
    v.setZoom(ZoomMode::Percent, 50);
    EXPECT_EQ(v.image().width, 397);

    v.setZoom(ZoomMode::Percent, 100);
    EXPECT_TRUE(v.atTop());
    v.scrollBy(0, 10 * v.verticalIncrement);
    // Ten steps make 80, so one increment is 8 pixels.
    EXPECT_EQ(v.verticalPosition(), 80);
    v.scrollToBottom();
    EXPECT_EQ(v.verticalPosition(), 1183 - 600);
    EXPECT_TRUE(v.atBottom());
    v.scrollBy(0, 1000);
    EXPECT_EQ(v.verticalPosition(), 583);
    v.scrollBy(-5, -10000);
    EXPECT_TRUE(v.atTop());
    EXPECT_EQ(v.horizontalPosition(), 0);
}
