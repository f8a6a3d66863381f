#pragma once
// A drop-down list whose opening and closing its owner hears of: a combo box, a lookup box, a list
// cell's editor.
#include <QComboBox>
#include <functional>

namespace platform::qt {

class DropDownWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> dropped, closed;
    void showPopup() override {
        if (dropped) dropped();
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (closed) closed();
    }
};

} // namespace platform::qt
