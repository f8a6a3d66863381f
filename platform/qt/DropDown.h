#pragma once
// A drop-down list whose opening and closing its owner hears of: a combo box, a lookup box, a list
// cell's editor.
#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <functional>

namespace platform::qt {

class DropDownWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> dropped, closed;
    void showPopup() override
    {
        if (dropped)
            dropped();
        // The list as wide as its longest item, whole (two items that differ at their middle
        // are told apart), however narrow the box or the cell it drops from.
        QAbstractItemView* list = view();
        list->setTextElideMode(Qt::ElideNone);
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
        const int room = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) +
            2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() + 16;
        list->setMinimumWidth(widest + room);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (closed)
            closed();
    }
};

} // namespace platform::qt
