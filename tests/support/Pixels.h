#pragma once
// Pixel counts of a rendered widget or page, for the tests that look at what was drawn.
#include <QImage>
#include <QRect>

#include <algorithm>

namespace zepta::test {

// Pixels that are clearly darker than the background: text, lines, frames.
inline int DarkPixels(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            if (qGray(img.pixel(x, y)) < 110)
                ++n;
    return n;
}

} // namespace zepta::test
