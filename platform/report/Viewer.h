#pragma once
// The page viewer behind a report preview: the document's pages, the shown page, the zoom
// (page width, whole page or a percentage) and the scroll position, in screen pixels at 96 per
// inch, with a margin of `gap` pixels around the page. No drawing toolkit here: the front end
// asks for the shown page as pixels and mirrors the scroll position.
#include "platform/report/Render.h"
#include <functional>
#include <string>

namespace platform::report {

enum class ZoomMode { PageWidth, WholePage, Percent };

class Viewer {
public:
    Viewer();
    int gap = 30;
    int verticalIncrement = 8, horizontalIncrement = 8;

    // The document to show; the viewer goes to its first page, scrolled to the top.
    void setDocument(Document document);
    const Document& document() const { return document_; }
    int pageCount() const { return document_.pageCount(); }
    int page() const { return page_; } // 1-based; 0 when there is no page

    void firstPage() { goToPage(1); }
    void priorPage() { goToPage(page_ - 1); }
    void nextPage() { goToPage(page_ + 1); }
    void lastPage() { goToPage(pageCount()); }
    // Numbers outside the document go to its first or last page.
    void goToPage(int number);

    void setViewport(int width, int height);
    int viewportWidth() const { return viewW_; }
    int viewportHeight() const { return viewH_; }
    void setZoom(ZoomMode mode, int percent = 100);
    ZoomMode zoomMode() const { return mode_; }
    double zoom() const; // 1 = 100 %
    int zoomPercent() const;

    // The page with its margin, in pixels at the current zoom.
    int verticalRange() const;
    int horizontalRange() const;
    int verticalPosition() const { return vPos_; }
    int horizontalPosition() const { return hPos_; }
    void scrollTo(int horizontal, int vertical); // kept inside the ranges
    void scrollBy(int dx, int dy) { scrollTo(hPos_ + dx, vPos_ + dy); }
    void scrollToTop() { scrollTo(hPos_, 0); }
    void scrollToBottom() { scrollTo(hPos_, verticalRange()); }
    bool atTop() const { return vPos_ == 0; }
    bool atBottom() const { return vPos_ >= maxV(); }

    // The shown page at the current zoom.
    PageImage image() const;
    std::string status() const; // "Página N de M"

    std::function<void(int page)> onPageChange;
    std::function<void(const std::string& status)> onStatusChange;

private:
    int maxV() const;
    int maxH() const;
    void changed();
    Document document_;
    int page_ = 0;
    int viewW_ = 800, viewH_ = 600;
    ZoomMode mode_ = ZoomMode::PageWidth;
    int percent_ = 100;
    int vPos_ = 0, hPos_ = 0;
};

} // namespace platform::report
