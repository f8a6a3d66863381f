/*
 * Keeps the shown page, the zoom and the scroll position consistent with each other. A page,
 * viewport or zoom change ends in scrollTo, which clamps the position against ranges worked out
 * from the current page and zoom, so the new values must be stored before that call. The callbacks
 * fire only from goToPage, once the shown page has changed and the scroll position is valid for
 * it.
 */
#include "platform/report/Viewer.h"

#include <algorithm>
#include <cmath>

namespace platform::report {

Viewer::Viewer() = default;

void Viewer::setDocument(Document document)
{
    document_ = std::move(document);
    // Zero never equals a target page, so goToPage(1) does not return early when page 1 of the
    // previous document was shown.
    page_ = 0;
    vPos_ = hPos_ = 0;
    goToPage(1);
}

void Viewer::goToPage(int number)
{
    if (pageCount() == 0) {
        page_ = 0;
        return;
    }
    int target = std::clamp(number, 1, pageCount());
    if (target == page_)
        return;
    page_ = target;
    scrollTo(hPos_, vPos_);
    changed();
}

void Viewer::changed()
{
    if (onPageChange)
        onPageChange(page_);
    if (onStatusChange)
        onStatusChange(status());
}

std::string Viewer::status() const
{
    if (page_ == 0)
        return {};
    return "Página " + std::to_string(page_) + " de " + std::to_string(pageCount());
}

void Viewer::setViewport(int width, int height)
{
    viewW_ = std::max(width, 1);
    viewH_ = std::max(height, 1);
    scrollTo(hPos_, vPos_);
}

void Viewer::setZoom(ZoomMode mode, int percent)
{
    mode_ = mode;
    percent_ = std::clamp(percent, 1, 1600);
    scrollTo(hPos_, vPos_);
}

double Viewer::zoom() const
{
    if (mode_ == ZoomMode::Percent || page_ == 0)
        return percent_ / 100.0;
    const Page& p = document_.pages[static_cast<std::size_t>(page_ - 1)];
    PixelSize full = pixelSize(p, 1.0);
    // The gap comes off both sides: a viewport 800 wide with gap 30 leaves 740, so a page 1000
    // pixels wide at zoom 1 gives 0.74.
    double byWidth = static_cast<double>(std::max(viewW_ - 2 * gap, 1)) / full.width;
    if (mode_ == ZoomMode::PageWidth)
        return byWidth;
    double byHeight = static_cast<double>(std::max(viewH_ - 2 * gap, 1)) / full.height;
    return std::min(byWidth, byHeight);
}

int Viewer::zoomPercent() const { return static_cast<int>(std::lround(zoom() * 100)); }

int Viewer::verticalRange() const
{
    if (page_ == 0)
        return 0;
    // The margin is added after scaling, so it keeps its size at every zoom.
    return pixelSize(document_.pages[static_cast<std::size_t>(page_ - 1)], zoom()).height + 2 * gap;
}

int Viewer::horizontalRange() const
{
    if (page_ == 0)
        return 0;
    return pixelSize(document_.pages[static_cast<std::size_t>(page_ - 1)], zoom()).width + 2 * gap;
}

int Viewer::maxV() const { return std::max(verticalRange() - viewH_, 0); }
int Viewer::maxH() const { return std::max(horizontalRange() - viewW_, 0); }

void Viewer::scrollTo(int horizontal, int vertical)
{
    hPos_ = std::clamp(horizontal, 0, maxH());
    vPos_ = std::clamp(vertical, 0, maxV());
}

PageImage Viewer::image() const
{
    if (page_ == 0)
        return {};
    return renderImage(document_, page_ - 1, zoom());
}

} // namespace platform::report
