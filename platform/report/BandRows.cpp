// Places a band's rows of captions and fields (Band::addRows) with the report's fonts.
#include "platform/report/Layout.h"

#include <algorithm>

namespace platform::report {

namespace {

double textWidth(const TextMeasurer& m, const Font& f, const std::string& text) { return m.width(f, text); }

} // namespace

void placeRows(Band& band, const TextMeasurer& m)
{
    if (band.rowBlocks().empty())
        return;
    double top = band.rowBlocks().front().style.top;
    double bottom = 0;
    for (Band::RowBlock& block : band.rowBlocks()) {
        const RowStyle& st = block.style;
        top = std::max(top, st.top);
        const double right = st.left + st.width;
        // The caption column: as wide as the widest caption that starts a line at the left edge.
        double column = 0;
        for (std::size_t i = 0; i < block.rows.size(); ++i) {
            const BandRow& r = block.rows[i];
            const bool hasField = block.cells[i].field != nullptr;
            if (!r.sameLine && !r.column && hasField && block.cells[i].caption)
                column =
                    std::max(column, textWidth(m, block.cells[i].caption->font, block.cells[i].caption->text) + st.gap);
        }
        double y = top, x = st.left, lineHeight = 0;
        bool lineOpen = false;
        std::vector<Line*> rules;
        auto closeLine = [&] {
            if (!lineOpen)
                return;
            for (Line* l : rules)
                l->setBounds(st.left, y, st.width, lineHeight);
            rules.clear();
            y += lineHeight + st.lineGap;
            lineOpen = false;
        };
        for (std::size_t i = 0; i < block.rows.size(); ++i) {
            const BandRow& r = block.rows[i];
            Band::RowBlock::Cell& c = block.cells[i];
            // The caption as it prints (an event may have changed its text).
            const double captionW = c.caption ? textWidth(m, c.caption->font, c.caption->text) : 0;
            double h = st.lineHeight;
            if (c.caption)
                h = std::max(h, m.lineHeight(c.caption->font));
            if (c.field)
                h = std::max(h, m.lineHeight(c.field->font));
            // Where the cell starts and how much it needs (a field without a width takes what is left).
            auto start = [&](bool newLine) {
                if (r.column)
                    return st.left + *r.column;
                return newLine ? st.left : x + st.gap;
            };
            bool newLine = !r.sameLine || !lineOpen;
            double cx = start(newLine);
            const double fieldOffset =
                c.field && c.caption ? (newLine && !r.column ? column : captionW + st.gap / 2) : 0;
            const double need = fieldOffset + (c.field ? (r.width > 0 ? r.width : 1) : captionW);
            if (!newLine && cx + need > right + 1e-9) {
                // Past the right edge: the cell goes to a line of its own, under the captions' column.
                closeLine();
                newLine = true;
                cx = r.column ? st.left + *r.column : st.left + column;
            }
            if (newLine) {
                closeLine();
                lineOpen = true;
                lineHeight = 0;
            }
            lineHeight = std::max(lineHeight, h);
            if (c.caption) {
                // A caption alone is as wide as its text, or as asked; centred or to the right, it
                // spans the rest of its line.
                double w = captionW;
                if (!c.field && r.width > 0)
                    w = r.width;
                else if (!c.field && r.alignment != Alignment::Left)
                    w = right - cx;
                c.caption->setBounds(cx, y, std::max(w, captionW), h);
            }
            double end = cx + (c.caption ? captionW : 0);
            if (c.field) {
                const double fx = c.caption ? cx + fieldOffset : cx;
                const double fw = r.width > 0 ? r.width : std::max(0.0, right - fx);
                c.field->setBounds(fx, y, fw, h);
                end = fx + fw;
            } else if (c.caption) {
                end = cx + c.caption->width;
            }
            if (c.rule)
                rules.push_back(c.rule);
            x = end;
        }
        closeLine();
        top = y;
        bottom = std::max(bottom, y);
    }
    band.height = std::max(band.declaredHeight, bottom);
}

} // namespace platform::report
