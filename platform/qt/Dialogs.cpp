/*
 * Puts up the application's modal dialogs with Qt: message box, text prompt, print settings and
 * file choice. Each function builds its dialog on the stack, passes it through StandOver, blocks
 * in exec() and turns the answer into plain values, so the widgets are gone when the call returns.
 * Dismissing the text prompt or file dialog gives nullopt, dismissing the print dialog gives
 * false, and a message box falls back to the request's escape result. QtFileFilter rewrites the
 * caller's filter string before the file dialog is built.
 */
#include "platform/qt/Dialogs.h"

#include "platform/qt/Convert.h"
#include "platform/qt/Internal.h"
#include "platform/ui/Application.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::qt {

namespace {

// A dialog stands over the window it is opened from (its parent); where a window that stays on
// top is up, it stays on top too, so that none covers it.
void StandOver(QDialog& dialog, QWidget* parent)
{
    // The flag has to be set before exec(), because changing window flags on a widget already
    // shown hides it.
    if (StaysOnTopOver(parent, true))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

} // namespace

// Returns the caller's own code for the pressed button, found by matching the button pointer
// against the pairs gathered while adding buttons.
int ShowMessageBox(QWidget* parent, const MessageRequest& r)
{
    QMessageBox box(parent);
    StandOver(box, parent);
    switch (r.icon) {
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    box.setWindowTitle(ToQt(r.title));
    box.setText(MessageText(r.text));
    // Qt would otherwise guess the format, and text that looks like HTML would be rendered instead
    // of shown literally.
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, int>> results;
    for (const MessageButton& b : r.buttons) {
        QPushButton* button = box.addButton(ToQt(b.caption), QMessageBox::AcceptRole);
        results.emplace_back(button, b.result);
        // The size is 1 only just after the first button is added, so that one answers Enter.
        if (results.size() == 1)
            box.setDefaultButton(button);
    }
    // With no buttons requested, a lone OK carries the escape result, so pressing it and closing
    // the box answer alike.
    if (results.empty()) {
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        results.emplace_back(ok, r.escapeResult);
    }
    // Esc or the window's close button answers with the escape result.
    QAbstractButton* escape = nullptr;
    // There is no early exit, so if several buttons share the escape result the last of them
    // becomes the escape button.
    for (auto& [button, result] : results)
        if (result == r.escapeResult)
            escape = button;
    // All buttons have AcceptRole, so among several Qt can't tell by role which one Esc should
    // press; it has to be named.
    if (escape)
        box.setEscapeButton(escape);
    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    for (auto& [button, result] : results)
        if (button == pressed)
            return result;
    return r.escapeResult;
}

// An accepted empty text comes back as an empty string, distinct from the nullopt of a cancel.
std::optional<std::string> ShowInputBox(QWidget* parent, const std::string& title, const std::string& prompt,
                                        const std::string& defaultText)
{
    QInputDialog dialog(parent);
    StandOver(dialog, parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(ToQt(title));
    dialog.setLabelText(ToQt(prompt));
    dialog.setTextValue(ToQt(defaultText));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FromQt(dialog.textValue());
}

// The request is both input and output: it supplies the initial values and is written only after
// OK, so a cancel leaves it as it was.
bool ShowPrintDialog(QWidget* parent, PrintRequest& r)
{
    QDialog dialog(parent);
    StandOver(dialog, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    auto* form = new QFormLayout;
    auto* printer = new QComboBox(&dialog);
    printer->setObjectName(QStringLiteral("impressora"));
    std::vector<std::string> names = r.printers;
    // Putting an unlisted printer first ensures the later search finds it. Printers A and B with C
    // requested give C, A, B and index 0; with B requested the list stays and the index is 1.
    if (std::find(names.begin(), names.end(), r.printer) == names.end())
        names.insert(names.begin(), r.printer);
    // Items follow the order of names, so the combo index also indexes names. An empty name shows
    // a label here but is still returned empty.
    for (const std::string& n : names)
        printer->addItem(n.empty() ? QStringLiteral("Impressora padrão") : ToQt(n));
    printer->setCurrentIndex(int(std::find(names.begin(), names.end(), r.printer) - names.begin()));
    form->addRow(QStringLiteral("&Impressora:"), printer);
    auto* copies = new QSpinBox(&dialog);
    copies->setObjectName(QStringLiteral("copias"));
    copies->setRange(1, 999);
    copies->setValue(std::max(r.copies, 1));
    form->addRow(QStringLiteral("&Cópias:"), copies);
    // Stays null when there is no positive maxPage; the code after exec() tests it before touching
    // the page fields.
    QRadioButton* range = nullptr;
    QSpinBox *from = nullptr, *to = nullptr;
    if (r.maxPage > 0) {
        // Both radio buttons have the dialog as parent, which makes them mutually exclusive, so
        // reading one of them later is enough.
        auto* all = new QRadioButton(QStringLiteral("&Todas"), &dialog);
        range = new QRadioButton(QStringLiteral("&Páginas"), &dialog);
        range->setObjectName(QStringLiteral("intervalo"));
        from = new QSpinBox(&dialog);
        to = new QSpinBox(&dialog);
        from->setObjectName(QStringLiteral("de"));
        to->setObjectName(QStringLiteral("ate"));
        for (QSpinBox* b : {from, to})
            b->setRange(std::max(r.minPage, 1), r.maxPage);
        // With minPage 0 and maxPage 12 the boxes run from 1 to 12, so a fromPage of 0 becomes 1
        // and a toPage of 40 becomes 12.
        from->setValue(std::clamp(r.fromPage, from->minimum(), r.maxPage));
        to->setValue(std::clamp(r.toPage, from->minimum(), r.maxPage));
        (r.pageRange ? range : all)->setChecked(true);
        auto* pages = new QHBoxLayout;
        pages->addWidget(all);
        pages->addWidget(range);
        pages->addWidget(from);
        pages->addWidget(new QLabel(QStringLiteral("até"), &dialog));
        pages->addWidget(to);
        form->addRow(QStringLiteral("Intervalo:"), pages);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    // Its own letter: "Cópias" has the C.
    buttons->addButton(QStringLiteral("C&ancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* column = new QVBoxLayout(&dialog);
    // The form was created without a parent; adding it here hands it to the dialog's layout, which
    // owns it from then on.
    column->addLayout(form);
    column->addWidget(buttons);
    // It opens on the printer, marked as the screens' controls are.
    MarkFocus(dialog);
    printer->setFocus(Qt::OtherFocusReason);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    r.printer = names[std::size_t(std::max(printer->currentIndex(), 0))];
    r.copies = copies->value();
    if (range) {
        r.pageRange = range->isChecked();
        // Ends typed in reverse are swapped: 9 to 4 is stored as 4 to 9. When all pages are
        // chosen, the old page numbers are kept.
        if (r.pageRange) {
            r.fromPage = std::min(from->value(), to->value());
            r.toPage = std::max(from->value(), to->value());
        }
    }
    return true;
}

// Turns caption and pattern pairs split by bars into Qt's form: "Text|*.txt;*.log|All|*.*" becomes
// "Text (*.txt *.log);;All (*.*)".
std::string QtFileFilter(const std::string& filter)
{
    if (filter.empty())
        return {};
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::string out;
    // Steps by pairs; a last part without a partner, such as the empty one after a trailing bar,
    // is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        for (char& c : patterns)
            if (c == ';')
                c = ' ';
        if (!out.empty())
            out += ";;";
        out += parts[i] + " (" + patterns + ")";
    }
    // Holds only for a filter with no bar at all, which is passed on unchanged.
    if (parts.size() % 2 == 1 && out.empty())
        out = parts.back();
    return out;
}

namespace {

// The file list's column titles in the screens' language, whatever translations Qt has.
class FileColumnTitles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The section check keeps the index inside the four titles of a row; other requests go to
        // the base class.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4) {
            static const char* const kTitles[][4] = {
                {"Nome", "Tamanho", "Tipo", "Data de modificação"},
                {"Nombre", "Tamaño", "Tipo", "Fecha de modificación"},
            };
            // Language 1 picks the first row and 2 the second; other values keep Qt's own titles.
            const int language = ui::Application().Language();
            if (language == 1 || language == 2)
                return QString::fromUtf8(kTitles[language - 1][section]);
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

std::optional<std::string> ShowFileDialog(QWidget* parent, const FileRequest& r)
{
    QFileDialog dialog(parent, ToQt(r.title), ToQt(r.initialDir), ToQt(QtFileFilter(r.filter)));
    StandOver(dialog, parent);
    // Qt's own dialog behaves the same on every platform, offscreen included.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
    const QStringList filters = dialog.nameFilters();
    // filterIndex counts from 1; a value outside the list leaves Qt's initial choice.
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[r.filterIndex - 1]);
    if (!r.defaultExt.empty())
        dialog.setDefaultSuffix(ToQt(r.defaultExt));
    if (!r.fileName.empty())
        dialog.selectFile(ToQt(r.fileName));
    // This needs Qt's own dialog, chosen above, and must precede the width loop, which measures
    // the titles this proxy supplies.
    dialog.setProxyModel(new FileColumnTitles(&dialog));
    // Each column at least as wide as its title.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* h = details->header();
        for (int i = 0; i < h->count(); ++i) {
            const QString title = details->model()->headerData(i, Qt::Horizontal).toString();
            // Title width plus the style's margin on both sides and 16 spare pixels; columns
            // already wider are left alone.
            const int need = h->fontMetrics().horizontalAdvance(title) +
                2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 16;
            if (h->sectionSize(i) < need)
                h->resizeSection(i, need);
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FromQt(dialog.selectedFiles().front());
}

} // namespace platform::qt
