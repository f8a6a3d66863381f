// The layout audit: every form of the module's registry, made on the demo database and shown
// offscreen through the Qt front end at its own size, on each of its tab pages in turn. No two
// visible sibling controls overlap, nothing sticks out of its parent, no caption or button text
// is cut, the form fits a 1366 x 768 screen; a picture of each form is written to the build tree and shows its captions
// drawn. Opened as the active window, each form marks the control that has the keyboard.
#include "module/forms/C_EntryGrid5.h"
#include "module/forms/U_Listagem5.h"
#include "module/frame/Formularios.h"
#include "module/frame/U_Library.h"
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/TituloPagarModalidades.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/db/engine/Connection.h"
#include "platform/qt/FormView.h"
#include "platform/qt/FrontEnd.h"
#include "platform/report/Layout.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StandardPictures.h"
#include "platform/ui/Text.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TelaOffscreen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ui = platform::ui;
namespace pq = platform::qt;

namespace {

using zepta::test::kTelaAltura;
using zepta::test::kTelaLargura;
// The frame a desktop's window manager puts round a window (its sides, title bar and bottom
// edge): offscreen there is none, so the audit puts it where the window manager would, the
// window's position being the frame's corner and the window inside it.
const QMargins kMoldura(1, 20, 1, 5);

// The window with its frame and title bar, where a person sees it.
QRect Moldura(const QWidget* w)
{
    if (w->frameGeometry() != w->geometry())
        return w->frameGeometry();
    return QRect(w->pos(), w->size().grownBy(kMoldura));
}

pq::FrontEnd& Front()
{
    static pq::FrontEnd* front = [] {
        // Qt's offscreen screen made that screen, so the forms are placed on it as on a desktop;
        // without the thin frame it would draw (see kMoldura).
        zepta::test::TelaOffscreen(ZEPTA_LAYOUT_OUTPUT, kTelaLargura, kTelaAltura, false);
        return new pq::FrontEnd(true); // lives as long as the process
    }();
    return *front;
}

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

std::string Rect(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
        std::to_string(r.y());
}

std::string Name(const ui::TControl& c) { return c.Name() + " (" + c.ClassName() + ")"; }

// The text a control shows in one line, without its accelerator mark; empty when it shows none
// that can be cut (word-wrapped labels wrap instead).
QString ShownText(const ui::TControl& c, const QWidget* w)
{
    if (auto* l = dynamic_cast<const ui::TLabel*>(&c); l && l->WordWrap())
        return {};
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title().remove(QLatin1Char('&'));
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text().remove(QLatin1Char('&'));
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text().remove(QLatin1Char('&'));
    return {};
}

// The width the widget needs for its text: the text's advance in the widget's font and what its
// style draws around it (a button's frame, a box's indicator).
int NeededWidth(const QWidget* w, const QString& text)
{
    const int advance = QFontMetrics(w->font()).horizontalAdvance(text);
    QStyle* st = w->style();
    if (qobject_cast<const QCheckBox*>(w))
        return advance + st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
            st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    if (qobject_cast<const QRadioButton*>(w))
        return advance + st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
            st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    if (auto* b = qobject_cast<const QToolButton*>(w); b && !b->icon().isNull())
        return advance + b->iconSize().width();
    if (qobject_cast<const QAbstractButton*>(w))
        return advance + 2 * st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) / 2;
    if (qobject_cast<const QGroupBox*>(w))
        return advance + 2 * st->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, w);
    return advance;
}

bool IsBackground(const ui::TWinControl& parent, const ui::TControl& c)
{
    if (!parent.GetLayout())
        return false;
    for (const ui::LayoutItem& i : parent.GetLayout()->items)
        if (i.kind == ui::LayoutItem::Kind::Background && i.control == &c)
            return true;
    return false;
}

// What is wrong with the layout as it shows now, one line per fault.
void Audit(const ui::TWinControl& container, std::vector<std::string>& faults)
{
    struct Shown {
        const ui::TControl* control;
        QWidget* widget;
        QRect rect; // in the area that holds it
    };
    std::vector<Shown> shown;
    for (ui::TControl* c : container.ControlList()) {
        QWidget* w = Front().WidgetOf(*c);
        if (!w || !w->isVisible() || w->isWindow())
            continue;
        shown.push_back({c, w, w->geometry()});
        const QWidget* area = w->parentWidget();
        // A page taller than its window scrolls: it stands in its scroll area's viewport.
        const bool scrolls = area->parentWidget() && qobject_cast<const QScrollArea*>(area->parentWidget());
        if (!scrolls && !area->rect().contains(w->geometry()) && !w->geometry().isEmpty())
            faults.push_back(Name(*c) + " sticks out of " + container.Name() + ": " + Rect(w->geometry()) + " in " +
                             Rect(area->rect()));
        const QString text = ShownText(*c, w);
        if (!text.isEmpty()) {
            const int needed = NeededWidth(w, text);
            if (w->width() < needed)
                faults.push_back(Name(*c) + " cuts \"" + text.toStdString() + "\": " + std::to_string(w->width()) +
                                 " px for " + std::to_string(needed));
            if (w->height() < QFontMetrics(w->font()).height())
                faults.push_back(Name(*c) + " is lower than its text");
        }
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown &a = shown[i], &b = shown[j];
            if (a.widget->parentWidget() != b.widget->parentWidget() || IsBackground(container, *a.control) ||
                IsBackground(container, *b.control))
                continue;
            if (a.rect.intersects(b.rect))
                faults.push_back(Name(*a.control) + " " + Rect(a.rect) + " overlaps " + Name(*b.control) + " " +
                                 Rect(b.rect));
        }
    for (const Shown& s : shown)
        if (s.control->IsWindowed())
            Audit(static_cast<const ui::TWinControl&>(*s.control), faults);
}

// Where a widget stands in its window.
QRect InWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// The widget that shows a control (the front end's lookup takes no const).
QWidget* WidgetOf(const ui::TControl& c) { return Front().WidgetOf(const_cast<ui::TControl&>(c)); }

bool Shows(const ui::TControl* c)
{
    const QWidget* w = c ? WidgetOf(*c) : nullptr;
    return w && w->isVisible();
}

// Caption and editor pairs: the editor starts beside the longest caption of its column, not far
// to the right of it (a buyer reads a caption as the name of what stands next to it).
void CheckCaptionsBesideEditors(const ui::TWinControl& container, std::vector<std::string>& faults)
{
    std::function<void(const ui::LayoutItem&)> walk = [&](const ui::LayoutItem& item) {
        if (item.kind == ui::LayoutItem::Kind::Fields) {
            int column = 0;
            for (size_t i = 0; i + 1 < item.items.size(); i += 2)
                if (const ui::TControl* c = item.items[i].control; Shows(c)) {
                    const QWidget* w = WidgetOf(*c);
                    const QString text = ShownText(*c, w);
                    column =
                        std::max(column, text.isEmpty() ? w->width() : QFontMetrics(w->font()).horizontalAdvance(text));
                }
            for (size_t i = 0; i + 1 < item.items.size(); i += 2) {
                const ui::TControl* caption = item.items[i].control;
                if (!Shows(caption))
                    continue;
                std::vector<ui::TControl*> editor;
                item.items[i + 1].CollectControls(editor);
                int left = INT_MAX;
                for (const ui::TControl* e : editor)
                    if (Shows(e))
                        left = std::min(left, InWindow(WidgetOf(*e)).left());
                if (left == INT_MAX)
                    continue;
                const QWidget* w = WidgetOf(*caption);
                const int gap = left - (InWindow(w).left() + column);
                const int allowed = 4 * QFontMetrics(w->font()).averageCharWidth();
                if (gap > allowed)
                    faults.push_back(Name(*caption) + " stands " + std::to_string(gap) +
                                     " px before its editor (at most " + std::to_string(allowed) + ")");
            }
        }
        for (const ui::LayoutItem& i : item.items)
            walk(i);
    };
    if (container.GetLayout())
        walk(*container.GetLayout());
    for (ui::TControl* c : container.ControlList())
        if (c->IsWindowed() && Shows(c))
            CheckCaptionsBesideEditors(static_cast<const ui::TWinControl&>(*c), faults);
}

// Every shown grid's header captions show whole.
void CheckGridHeaders(const ui::TWinControl& container, std::vector<std::string>& faults)
{
    for (ui::TControl* c : container.ControlList()) {
        if (!Shows(c))
            continue;
        if (auto* t = qobject_cast<QTableView*>(Front().WidgetOf(*c));
            t && t->model() && t->horizontalHeader()->isVisible()) {
            QHeaderView* h = t->horizontalHeader();
            const int margins = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int s = 0; s < h->count(); ++s) {
                if (h->isSectionHidden(s))
                    continue;
                const QString text = t->model()->headerData(s, Qt::Horizontal).toString();
                const int need = QFontMetrics(h->font()).horizontalAdvance(text) + margins;
                if (h->sectionSize(s) < need)
                    faults.push_back(Name(*c) + " cuts its header \"" + text.toStdString() +
                                     "\": " + std::to_string(h->sectionSize(s)) + " px for " + std::to_string(need));
            }
        }
        if (c->IsWindowed())
            CheckGridHeaders(static_cast<const ui::TWinControl&>(*c), faults);
    }
}

// A control shows something: a grid without columns is an empty box.
bool ShowsSomething(const ui::TWinControl& container)
{
    for (ui::TControl* c : container.ControlList()) {
        if (!Shows(c))
            continue;
        if (auto* t = qobject_cast<QTableView*>(Front().WidgetOf(*c));
            t && (!t->model() || t->model()->columnCount() == 0))
            continue;
        return true;
    }
    return false;
}

// A tab page a buyer turns to shows something.
void CheckPageNotEmpty(const ui::TPageControl& pc, std::vector<std::string>& faults)
{
    if (ui::TTabSheet* page = pc.ActivePage(); page && Shows(&pc) && !ShowsSomething(*page))
        faults.push_back("the page \"" + page->Caption() + "\" (" + page->Name() + ") of " + pc.Name() +
                         " shows nothing");
}

// A button given a glyph shows it beside or instead of its caption.
void CheckGlyphsShown(const ui::TWinControl& container, std::vector<std::string>& faults)
{
    for (ui::TControl* c : container.ControlList()) {
        if (!Shows(c))
            continue;
        const ui::Picture* glyph = nullptr;
        if (auto* b = dynamic_cast<ui::TSpeedButton*>(c))
            glyph = &b->Glyph();
        else if (auto* t = dynamic_cast<ui::TToolButton*>(c))
            glyph = &t->Glyph();
        else if (auto* bb = dynamic_cast<ui::TBitBtn*>(c))
            glyph = &bb->Glyph();
        if (glyph && !glyph->Empty()) {
            auto* w = qobject_cast<QAbstractButton*>(Front().WidgetOf(*c));
            auto* t = qobject_cast<QToolButton*>(w);
            if (!w || w->icon().isNull() || (t && t->toolButtonStyle() == Qt::ToolButtonTextOnly))
                faults.push_back(Name(*c) + " does not show its glyph " + glyph->fileName);
        }
        if (c->IsWindowed())
            CheckGlyphsShown(static_cast<const ui::TWinControl&>(*c), faults);
    }
}

// Where each shown control stands, to see what moves.
std::map<const ui::TControl*, QRect> Places(const ui::TWinControl& container)
{
    std::map<const ui::TControl*, QRect> out;
    for (ui::TControl* c : container.ControlList()) {
        if (!Shows(c))
            continue;
        out[c] = InWindow(Front().WidgetOf(*c));
        if (c->IsWindowed())
            out.merge(Places(static_cast<const ui::TWinControl&>(*c)));
    }
    return out;
}

void DataTexts(const ui::TWinControl& container, std::vector<ui::TDBText*>& out)
{
    for (ui::TControl* c : container.ControlList()) {
        if (!Shows(c))
            continue;
        if (auto* t = dynamic_cast<ui::TDBText*>(c))
            out.push_back(t);
        if (c->IsWindowed())
            DataTexts(static_cast<const ui::TWinControl&>(*c), out);
    }
}

// Every name a lookup shows filled with a long one, as picking a party does: no other control
// moves, grows or goes. The names go back afterwards.
void CheckNothingMovesOnLookup(ui::TWinControl& container, std::vector<std::string>& faults)
{
    std::vector<ui::TDBText*> textos;
    DataTexts(container, textos);
    if (textos.empty())
        return;
    const auto antes = Places(container);
    std::vector<std::string> guardados;
    for (ui::TDBText* t : textos) {
        guardados.push_back(t->Caption());
        t->SetCaption("Agropecuária Nome Comprido de Cadastro Ltda");
    }
    Settle();
    const auto depois = Places(container);
    for (const auto& [c, r] : antes) {
        if (std::find(textos.begin(), textos.end(), c) != textos.end())
            continue;
        const auto it = depois.find(c);
        if (it == depois.end())
            faults.push_back(Name(*c) + " goes when a lookup fills");
        else if (it->second.topLeft() != r.topLeft())
            faults.push_back(Name(*c) + " moves when a lookup fills: " + Rect(r) + " to " + Rect(it->second));
    }
    for (size_t i = 0; i < textos.size(); ++i)
        textos[i]->SetCaption(guardados[i]);
    Settle();
}

void CheckFrameSize(ui::TForm& form, std::vector<std::string>& faults);

void CheckPlacedOnScreen(ui::TForm& form, std::vector<std::string>& faults)
{
    if (form.GetWindowState() == ui::WindowState::Maximized)
        return;
    const QWidget* w = Front().WidgetOf(form);
    const QRect area = w->screen()->availableGeometry();
    if (!area.contains(Moldura(w)))
        faults.push_back(form.Name() + " opens at " + Rect(Moldura(w)) + ", off the screen's " + Rect(area));
}

// A title bar shows the window's icon and buttons beside its title, in the title's bold font.
int TitleNeeds(const QWidget* w)
{
    QFont bold = w->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 110;
}

void CheckTitleFits(ui::TForm& form, std::vector<std::string>& faults)
{
    const QWidget* w = Front().WidgetOf(form);
    if (w->windowTitle().isEmpty() || form.GetBorderStyle() == ui::BorderStyle::None)
        return;
    if (w->frameGeometry().width() < TitleNeeds(w))
        faults.push_back(form.Name() + " is " + std::to_string(w->frameGeometry().width()) +
                         " px wide, narrower than its title \"" + w->windowTitle().toStdString() + "\" (" +
                         std::to_string(TitleNeeds(w)) + " px)");
}

// The space a caption keeps from its window's edges.
constexpr int kMargemBorda = 4;

void CheckCaptionsOffTheEdge(const ui::TForm& form, const ui::TWinControl& container, std::vector<std::string>& faults)
{
    const QWidget* window = WidgetOf(form);
    for (ui::TControl* c : container.ControlList()) {
        if (!Shows(c))
            continue;
        const QWidget* w = WidgetOf(*c);
        if (dynamic_cast<const ui::TLabel*>(c) && !dynamic_cast<const ui::TDBText*>(c)) {
            const QString text = ShownText(*c, w);
            const QRect r = InWindow(w);
            const auto* label = qobject_cast<const QLabel*>(w);
            const bool right = label && (label->alignment() & Qt::AlignRight);
            const int advance = QFontMetrics(w->font()).horizontalAdvance(text);
            const int textRight = text.isEmpty() || right ? r.right() : r.left() + advance;
            const int textLeft = right && !text.isEmpty() ? r.right() - advance : r.left();
            if (!(label && label->text().isEmpty()) &&
                (textRight > window->width() - kMargemBorda || textLeft < kMargemBorda))
                faults.push_back(Name(*c) + " touches the edge of " + form.Name() + ": " + Rect(r) + " in " +
                                 std::to_string(window->width()) + " px");
        }
        if (c->IsWindowed())
            CheckCaptionsOffTheEdge(form, static_cast<const ui::TWinControl&>(*c), faults);
    }
}

// Every shown edit is wide enough for the longest text of its format (a date, a date and time, a
// typed line, a number in its display format): the box less what the edit keeps round its text.
void CheckEditsHoldTheirFormat(const ui::TWinControl& container, std::vector<std::string>& faults)
{
    for (ui::TControl* c : container.ControlList()) {
        if (!Shows(c))
            continue;
        auto* edit = dynamic_cast<const ui::TCustomEdit*>(c);
        auto* line = qobject_cast<const QLineEdit*>(WidgetOf(*c));
        if (edit && line) {
            const QString longest = QString::fromStdString(edit->LongestText());
            const QFontMetrics fm(line->font());
            const int room = line->width() - platform::qt::LineEditChrome(line);
            if (!longest.isEmpty() && room < fm.horizontalAdvance(longest))
                faults.push_back(Name(*c) + " cuts \"" + longest.toStdString() + "\": " + std::to_string(room) +
                                 " px for " + std::to_string(fm.horizontalAdvance(longest)));
        }
        if (c->IsWindowed())
            CheckEditsHoldTheirFormat(static_cast<const ui::TWinControl&>(*c), faults);
    }
}

// Every caption of the report fits its box, measured in its font as the report is drawn (a
// caption as wide as its text, or one that wraps, cannot be cut).
void CheckReportCaptionsFit(const std::string& nome, const platform::report::Report& r,
                            std::vector<std::string>& faults)
{
    static const std::unique_ptr<platform::report::TextMeasurer> medidor = platform::report::makeCairoMeasurer();
    for (const platform::report::Band* b : r.bands())
        for (const auto& e : b->elements()) {
            const auto* l = dynamic_cast<const platform::report::Label*>(e.get());
            if (!l || !l->visible || l->wordWrap || l->width <= 0 || l->text.empty())
                continue;
            const double largura = medidor->width(l->font, l->text);
            if (largura > l->width + 0.01)
                faults.push_back(nome + " cuts its caption \"" + l->text + "\": " + std::to_string(l->width) +
                                 " mm for " + std::to_string(largura));
        }
}

// A list screen's printed listing (its print button's) shows each column's heading whole.
void CheckListingCaptions(ui::TForm& form, std::vector<std::string>& faults)
{
    auto* lista = dynamic_cast<zepta::forms::TEntryGridComum*>(&form);
    if (!lista)
        return;
    ui::Component dono(nullptr);
    auto* listagem = ui::TForm::Create<zepta::forms::TF_Listagem5>(&dono);
    if (zepta::forms::MontaListagem5(*listagem, lista->Grid, lista->cxGridTV, lista->cxGridBandTV,
                                     "Listagem " + form.Caption()))
        CheckReportCaptionsFit("the listing of " + form.Name(), listagem->QuickRep1, faults);
    listagem->Free();
}

// A name or value a data-aware text shows on the demo data shows whole.
void CheckFieldTextsWhole(const ui::TWinControl& container, std::vector<std::string>& faults)
{
    std::vector<ui::TDBText*> textos;
    DataTexts(container, textos);
    for (ui::TDBText* t : textos) {
        const QWidget* w = WidgetOf(*t);
        const auto* l = qobject_cast<const QLabel*>(w);
        if (!l || l->wordWrap() || l->text().isEmpty())
            continue;
        const int need = QFontMetrics(w->font()).horizontalAdvance(l->text());
        if (w->width() < need)
            faults.push_back(Name(*t) + " cuts \"" + l->text().toStdString() + "\": " + std::to_string(w->width()) +
                             " px for " + std::to_string(need));
    }
}

// Fits the screen (see kTelaLargura), opens within its available area, is as wide as its
// title needs, and no caption of it reaches its edge.
void CheckFitsScreen(ui::TForm& form, std::vector<std::string>& faults)
{
    CheckFrameSize(form, faults);
    CheckPlacedOnScreen(form, faults);
    CheckTitleFits(form, faults);
    CheckCaptionsOffTheEdge(form, form, faults);
}

void CheckFrameSize(ui::TForm& form, std::vector<std::string>& faults)
{
    if (form.GetWindowState() == ui::WindowState::Maximized)
        return; // it takes the screen it is on
    const QWidget* w = Front().WidgetOf(form);
    const QSize s = Moldura(w).size();
    if (s.width() > kTelaLargura || s.height() > kTelaAltura)
        faults.push_back(form.Name() + " is " + std::to_string(s.width()) + "x" + std::to_string(s.height()) +
                         ", larger than a screen of " + std::to_string(kTelaLargura) + "x" +
                         std::to_string(kTelaAltura));
}

void PageControls(const ui::TWinControl& container, std::vector<ui::TPageControl*>& out)
{
    for (ui::TControl* c : container.ControlList()) {
        if (auto* pc = dynamic_cast<ui::TPageControl*>(c))
            out.push_back(pc);
        if (c->IsWindowed())
            PageControls(static_cast<const ui::TWinControl&>(*c), out);
    }
}

// Pixels of the region that stand out from its background (its top-left pixel): text, lines.
int DrawnPixels(const QImage& img, const QRect& r)
{
    const QRect in = r.intersected(img.rect());
    if (in.isEmpty())
        return 0;
    const QRgb bg = img.pixel(in.topLeft());
    int n = 0;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(bg)) + std::abs(qGreen(p) - qGreen(bg)) + std::abs(qBlue(p) - qBlue(bg)) > 150)
                ++n;
        }
    return n;
}

// Every enabled caption and button text of the form that shows is drawn in the picture.
void CheckDrawn(const ui::TWinControl& container, const QImage& img, std::vector<std::string>& faults)
{
    for (ui::TControl* c : container.ControlList()) {
        QWidget* w = Front().WidgetOf(*c);
        if (!w || !w->isVisible())
            continue;
        // Scrolled out of a page taller than its window: not in the picture.
        if (w->visibleRegion().isEmpty())
            continue;
        if (c->EnabledInParents() && !ShownText(*c, w).isEmpty() && !qobject_cast<QGroupBox*>(w)) {
            const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
            if (DrawnPixels(img, r) < 3)
                faults.push_back(Name(*c) + " shows no text in the picture");
        }
        if (c->IsWindowed())
            CheckDrawn(static_cast<const ui::TWinControl&>(*c), img, faults);
    }
}

std::string Script(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class LayoutAudit : public zepta::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Front();
        // The calendar's demo month, as the stand-in host's demo database has it.
        const auto demo = std::filesystem::path(ZEPTA_SOURCE_ROOT) / "suitedb" / "demo_calendario" / "ordem_compra.sql";
        platform::db::Database::runScript(folder(), Script(demo));
        // What the library's entry does, then the binding to the demo database.
        zepta::frame::RegistraBiblioteca();
        zepta::frame::CarregaBiblioteca();
        zepta::frame::DBSync(&db());
    }
    void TearDown() override
    {
        zepta::frame::LibExit();
        ui::Application().Reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        DbTest::TearDown();
    }
};

TEST_F(LayoutAudit, EveryRegisteredFormShowsWithoutOverlapsCutTextsOrControlsOutsideTheirParent)
{
    const auto& registrados = zepta::frame::FormulariosRegistrados();
    ASSERT_FALSE(registrados.empty());
    for (const auto& registrado : registrados) {
        SCOPED_TRACE(registrado.nome);
        // An owner of its own: the library's global dialogs already hold their names.
        ui::Component dono(nullptr);
        ui::TForm* form = registrado.fabrica(&dono);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ClassName(), registrado.nome);
        EXPECT_TRUE(form->GetLayout()) << "a registered form says how its controls are arranged";
        form->ShowForm();
        Settle();
        QWidget* window = Front().WidgetOf(*form);
        ASSERT_TRUE(window->isVisible());

        std::vector<std::string> faults;
        CheckNothingMovesOnLookup(*form, faults);
        // On each page too: a page's content may ask for a larger window.
        const auto audita = [&] {
            Audit(*form, faults);
            CheckCaptionsBesideEditors(*form, faults);
            CheckGridHeaders(*form, faults);
            CheckGlyphsShown(*form, faults);
            CheckFieldTextsWhole(*form, faults);
            CheckEditsHoldTheirFormat(*form, faults);
            CheckFitsScreen(*form, faults);
        };
        audita();
        CheckListingCaptions(*form, faults);
        std::vector<ui::TPageControl*> pages;
        PageControls(*form, pages);
        for (ui::TPageControl* pc : pages)
            for (int i = 0; i < pc->PageCount(); ++i) {
                if (!pc->Pages(i)->TabVisible())
                    continue;
                // turned as a buyer turns it (its change handlers run), or set where it is off
                if (pc->ActivePage() != pc->Pages(i) && !pc->UserSelectPage(pc->Pages(i)))
                    pc->SetActivePage(pc->Pages(i));
                Settle();
                audita();
                CheckPageNotEmpty(*pc, faults);
            }
        for (const std::string& f : faults)
            ADD_FAILURE() << f;

        const std::string png = std::string(ZEPTA_LAYOUT_OUTPUT) + "/" + registrado.nome + ".png";
        Front().RenderToPng(*form, png);
        QImage img(QString::fromStdString(png));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), window->size() * window->devicePixelRatio());
        std::vector<std::string> blank;
        CheckDrawn(*form, img, blank);
        for (const std::string& f : blank)
            ADD_FAILURE() << f;

        form->Close();
        form->Free();
        Settle();
    }
}

// The modality screen shows only its bank's tab: each bank's tab, on every one of its pages.
TEST_F(LayoutAudit, ModalityScreenOnEveryBankTabAndPage)
{
    namespace pay = zepta::payables;
    for (const pay::AbaBanco& a : pay::AbasBanco()) {
        SCOPED_TRACE(a.Nome);
        ui::Component dono(nullptr);
        ui::TForm* form = pay::TituloPagarModalidadeDemonstracao(
            &dono, a.Banco, a.Leiaute == pay::LeiauteAba::Cnab240 ? pay::kLeiauteCnab240 : "PAGFOR");
        ASSERT_NE(form, nullptr);
        form->ShowForm();
        Settle();
        auto* aba = form->FindComponent<ui::TTabSheet>(a.Nome);
        ASSERT_NE(aba, nullptr);
        EXPECT_TRUE(aba->TabVisible());
        auto* paginas = form->FindComponent<ui::TPageControl>(a.Paginas);
        ASSERT_NE(paginas, nullptr);
        std::vector<std::string> faults;
        CheckFitsScreen(*form, faults);
        paginas->SetVisible(true); // a listed bank's tab hides it until a form is chosen
        for (int i = 0; i < paginas->PageCount(); ++i) {
            paginas->Pages(i)->SetTabVisible(true);
            paginas->SetActivePage(paginas->Pages(i));
            Settle();
            Audit(*form, faults);
            CheckEditsHoldTheirFormat(*form, faults);
        }
        for (const std::string& f : faults)
            ADD_FAILURE() << f;
        const std::string png =
            std::string(ZEPTA_LAYOUT_OUTPUT) + "/TF_Titulo_Pagar_Detalhe_Modalidade." + a.Nome + ".png";
        Front().RenderToPng(*form, png);
        std::vector<std::string> blank;
        CheckDrawn(*form, QImage(QString::fromStdString(png)), blank);
        for (const std::string& f : blank)
            ADD_FAILURE() << f;
        form->Close();
        form->Free();
        Settle();
    }
}

// The window rules, each on a small form made to break it, and passing once it is mended.
TEST_F(LayoutAudit, FailsOnAWindowTooLargeOffTheScreenNarrowerThanItsTitleOrWithATextAtItsEdge)
{
    using namespace ui::table;
    struct Caso {
        const char* nome;
        // Sets the form up broken (true) or mended (false).
        std::function<void(ui::TForm&, ui::TDBText&, bool)> prepara;
        const char* falta;
        bool rente = false; // its controls flush with the window's edges while broken
        // Once shown, broken: what the window system leaves it (a width it does not widen).
        std::function<void(QWidget&)> mostrada = nullptr;
    };
    const std::vector<Caso> casos = {
        // Asking for more than the screen (kept within it, frame included, when mended), or made
        // larger once shown.
        {"grande", [](ui::TForm& f, ui::TDBText&, bool) { f.SetClientWidth(kTelaLargura + 100); },
         "larger than a screen of 1366x768", false,
         [](QWidget& w) {
             w.move(0, 0);
             w.resize(kTelaLargura + 40, w.height());
         }},
        {"alta", [](ui::TForm& f, ui::TDBText&, bool) { f.SetClientHeight(kTelaAltura); },
         "larger than a screen of 1366x768", false,
         [](QWidget& w) {
             w.move(0, 0);
             w.resize(w.width(), kTelaAltura + 10);
         }},
        // Placed past the screen's corner (moved up and left onto it when mended), or moved
        // there once shown.
        {"fora",
         [](ui::TForm& f, ui::TDBText&, bool) {
             f.SetPosition(ui::FormPosition::Designed);
             f.SetBounds(kTelaLargura - 200, kTelaAltura - 100, 500, 300);
         },
         "off the screen's 1366x768 at 0,0", false, [](QWidget& w) { w.move(kTelaLargura - 200, kTelaAltura - 100); }},
        // The window fits the screen; with its title bar it does not.
        {"moldura", [](ui::TForm&, ui::TDBText&, bool) {}, "larger than a screen of 1366x768", false,
         [](QWidget& w) {
             w.move(0, 0);
             w.resize(w.width(), kTelaAltura - 10);
         }},
        {"titulo",
         [](ui::TForm& f, ui::TDBText& t, bool) {
             t.SetCaption("Boa Vista");
             f.SetCaption("Fechar Previsão de Abate");
             f.SetBorderStyle(ui::BorderStyle::Dialog);
             f.SetClientWidth(238);
         },
         "narrower than its title \"Fechar Previsão de Abate\"", false, [](QWidget& w) { w.setFixedWidth(238); }},
        {"borda", [](ui::TForm&, ui::TDBText&, bool) {}, "Justificativa (TLabel) touches the edge", false,
         [](QWidget& w) {
             w.setFixedWidth(QFontMetrics(w.font()).horizontalAdvance(
                                 QString::fromUtf8("Preço do lote acima do combinado: justifique")) +
                             10);
         }},
        {"campo",
         [](ui::TForm&, ui::TDBText& t, bool q) {
             t.SetCaption(q ? "Fazenda Santa Terezinha do Vale Comprido" : "Fazenda Boa Vista");
         },
         "Origem (TDBText) cuts \"Fazenda Santa"},
    };
    for (const Caso& caso : casos)
        for (const bool quebrada : {true, false}) {
            SCOPED_TRACE(std::string(caso.nome) + (quebrada ? " broken" : " mended"));
            ui::Component dono(nullptr);
            auto* form = ui::TForm::Create<ui::TForm>(&dono);
            form->SetName(std::string("Form_") + caso.nome);
            form->SetCaption("Janela");
            form->SetClientWidth(500);
            form->SetClientHeight(200);
            ui::TLabel* rotulo = nullptr;
            ui::TDBText* origem = nullptr;
            const Table controles = {
                {New(origem), "Origem", "", "", "", Beside(22)},
                {New(rotulo), "Justificativa", "", "Preço do lote acima do combinado: justifique", "", Line()},
            };
            if (caso.rente && quebrada)
                Build(*form, controles, Flush());
            else
                Build(*form, controles);
            origem->SetCaption("Fazenda Boa Vista");
            caso.prepara(*form, *origem, quebrada);
            form->ShowForm();
            Settle();
            if (quebrada && caso.mostrada)
                caso.mostrada(*WidgetOf(*form));
            std::vector<std::string> faults;
            CheckFitsScreen(*form, faults);
            CheckFieldTextsWhole(*form, faults);
            if (quebrada) {
                EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
                    return f.find(caso.falta) != std::string::npos;
                })) << ::testing::PrintToString(faults);
            } else {
                EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
            }
            form->Close();
            form->Free();
            Settle();
        }
}

// A report whose captions fit, but for one label narrower than its text: that one caption is
// the one fault. A caption that wraps, one as wide as its text and a hidden one are not cut;
// widened to its text, the narrow one is not either.
TEST_F(LayoutAudit, FailsOnAReportCaptionNarrowerThanItsText)
{
    platform::report::Report r;
    platform::report::Band& cabecalho = r.pageHeader();
    cabecalho.height = 10;
    cabecalho.addLabel("Código", 0, 0, 40, 5);
    platform::report::Label& estreita = cabecalho.addLabel("Quantidade de Cabeças", 45, 0, 10, 5);
    cabecalho.addLabel("Peso Médio da Carcaça", 60, 0, 8, 10).wordWrap = true;
    cabecalho.addLabel("Valor Total da Ordem de Compra", 70, 0, 0, 5);
    cabecalho.addLabel("Fornecedor Escondido", 110, 0, 5, 5).visible = false;
    r.detail().addLabel("Lote", 0, 0, 30, 5);
    std::vector<std::string> faults;
    CheckReportCaptionsFit("RelatorioEstreito", r, faults);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("RelatorioEstreito cuts its caption \"Quantidade de Cabeças\""), std::string::npos)
        << faults[0];
    estreita.width = 80;
    faults.clear();
    CheckReportCaptionsFit("RelatorioEstreito", r, faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// A date, a date and time and a typed line of 47 digits, each in an edit as narrow as the table
// asks: the edits are built wide enough for them; narrowed by hand, each is cut.
TEST_F(LayoutAudit, FailsOnAnEditNarrowerThanTheLongestTextOfItsFormat)
{
    using namespace ui::table;
    ui::Component dono(nullptr);
    auto* form = ui::TForm::Create<ui::TForm>(&dono);
    form->SetName("FormEdicoes");
    form->SetCaption("Edições");
    ui::TLabel *l1 = nullptr, *l2 = nullptr, *l3 = nullptr;
    ui::TDateEdit* data = nullptr;
    ui::TDateTimeEdit* dataHora = nullptr;
    ui::TEdit* linha = nullptr;
    Build(*form,
          {
              {New(l1), "L1", "", "Data Inicial", "", ui::table::Caption()},
              {New(data), "Data", "", "", "", Editor(8)},
              {New(l2), "L2", "", "Data Abate", "", ui::table::Caption()},
              {New(dataHora), "DataHora", "", "", "", Editor(12)},
              {New(l3), "L3", "", "Código de Barra", "", ui::table::Caption()},
              {New(linha, [](ui::TEdit& e) { e.SetMaxLength(47); }), "Linha", "", "", "", Editor(40)},
          });
    form->ShowForm();
    Settle();
    std::vector<std::string> faults;
    CheckEditsHoldTheirFormat(*form, faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    for (ui::TCustomEdit* e : std::initializer_list<ui::TCustomEdit*> {data, dataHora, linha}) {
        SCOPED_TRACE(e->Name());
        WidgetOf(*e)->setFixedWidth(WidgetOf(*e)->width() - 12);
        Settle();
        faults.clear();
        CheckEditsHoldTheirFormat(*form, faults);
        ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
        EXPECT_NE(faults[0].find(e->Name() + " (" + e->ClassName() + ") cuts \"" + e->LongestText() + "\""),
                  std::string::npos)
            << faults[0];
        WidgetOf(*e)->setFixedWidth(WidgetOf(*e)->width() + 12);
    }
    form->Close();
    form->Free();
    Settle();
}

// A small form that breaks each of the other rules once: a caption far from its editor, a cut
// grid header, a tab page with nothing on it, a name whose lookup pushes its neighbour away, a
// button whose glyph does not show.
TEST_F(LayoutAudit, FailsOnAFarCaptionACutHeaderAnEmptyPageAMoveOnALookupAndAHiddenGlyph)
{
    using namespace ui::table;
    ui::Component dono(nullptr);
    auto* form = ui::TForm::Create<ui::TForm>(&dono);
    form->SetName("FormQuebrada");
    form->SetClientWidth(900);
    form->SetClientHeight(500);
    ui::TLabel *longe = nullptr, *perto = nullptr;
    ui::TEdit *editorLonge = nullptr, *editorPerto = nullptr, *vizinho = nullptr;
    ui::TDBText* nome = nullptr;
    ui::TPageControl* paginas = nullptr;
    ui::TTabSheet *cheia = nullptr, *vazia = nullptr;
    ui::TDBGrid* grade = nullptr;
    ui::TSpeedButton *comFigura = nullptr, *semFigura = nullptr;
    Build(*form,
          {
              {New(comFigura, [](ui::TSpeedButton& b) { b.SetGlyph(ui::StandardPicture("back")); }), "ComFigura", "",
               "Fechar", "", Line()},
              {New(semFigura,
                   [](ui::TSpeedButton& b) {
                       ui::Picture p;
                       p.fileName = "figura-que-nao-existe.png";
                       b.SetGlyph(p);
                   }),
               "SemFigura", "", "Aprovar", "", Beside()},
              {New(perto), "Perto", "", "Caminhões", "", ui::table::Caption()},
              {New(editorPerto), "EditorPerto", "", "", "", Editor(8)},
              {New(longe), "Longe", "", "Transportadora", "", ui::table::Caption()},
              {Group(), "grpLonge", "", "", "", Editor()},
              {Gap(60), "", "grpLonge", "", "", Beside()},
              {New(editorLonge), "EditorLonge", "grpLonge", "", "", Beside(8)},
              {Group(), "grpNome", "", "", "", Line()},
              {New(nome), "Nome", "grpNome", "", "", Beside()},
              {New(vizinho), "Vizinho", "grpNome", "", "", Beside(8)},
              {Spring(), "", "grpNome", "", "", Beside()},
              {New(paginas), "Paginas", "", "", "", Fill(6)},
              {New(cheia), "Cheia", "Paginas", "Cheia"},
              {New(vazia), "Vazia", "Paginas", "Vazia"},
              {New(grade, [](ui::TDBGrid& g) { g.AddColumn("DESC_PROPRIEDADE", "Propriedade Rural").Width = 30; }),
               "Grade", "Cheia", "", "", Fill(4, 40)},
          },
          Flush());
    nome->SetCaption("Ana");
    form->ShowForm();
    Settle();
    auto* tabela = qobject_cast<QTableView*>(Front().WidgetOf(*grade));
    ASSERT_NE(tabela, nullptr);

    std::vector<std::string> faults;
    CheckGlyphsShown(*form, faults);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0], "SemFigura (TSpeedButton) does not show its glyph figura-que-nao-existe.png");

    faults.clear();
    CheckCaptionsBesideEditors(*form, faults);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("Longe (TLabel) stands"), std::string::npos) << faults[0];

    // The grid layer widens a column to its header caption; one narrowed by hand is cut.
    faults.clear();
    CheckGridHeaders(*form, faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_GE(tabela->columnWidth(0),
              QFontMetrics(tabela->horizontalHeader()->font()).horizontalAdvance("Propriedade Rural"));
    tabela->setColumnWidth(0, 40);
    CheckGridHeaders(*form, faults);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("cuts its header \"Propriedade Rural\""), std::string::npos) << faults[0];

    faults.clear();
    CheckPageNotEmpty(*paginas, faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    paginas->SetActivePage(vazia);
    Settle();
    CheckPageNotEmpty(*paginas, faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "the page \"Vazia\" (Vazia) of Paginas shows nothing");
    paginas->SetActivePage(cheia);
    Settle();

    // The name grows with what the lookup fills in and pushes its neighbour; it shows its old
    // name again afterwards.
    faults.clear();
    CheckNothingMovesOnLookup(*form, faults);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("Vizinho (TEdit) moves when a lookup fills"), std::string::npos) << faults[0];
    EXPECT_EQ(nome->Caption(), "Ana");

    form->Close();
    form->Free();
    Settle();
}

} // namespace

// Each registered form, opened and made the active window, shows where the keyboard is: its first
// stop has the focus mark round it (a grid with rows marks its own cell), whole within the window.
TEST_F(LayoutAudit, EveryRegisteredFormMarksItsFirstStopWhenItOpens)
{
    for (const auto& registrado : zepta::frame::FormulariosRegistrados()) {
        SCOPED_TRACE(registrado.nome);
        ui::Component dono(nullptr);
        ui::TForm* form = registrado.fabrica(&dono);
        ASSERT_NE(form, nullptr);
        form->ShowForm();
        QWidget* window = Front().WidgetOf(*form);
        QApplication::setActiveWindow(window);
        Settle();
        if (ui::TWinControl* primeiro = form->ActiveControl()) {
            SCOPED_TRACE(Name(*primeiro));
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr) << "the keyboard is nowhere";
            EXPECT_EQ(foco->window(), window);
            auto* grade = qobject_cast<QAbstractItemView*>(foco);
            if (!grade || grade->model()->rowCount() == 0) {
                const QWidget* mark = window->findChild<QWidget*>(QStringLiteral("zeptaFocusMark"));
                ASSERT_TRUE(mark && mark->isVisible()) << "no mark";
                EXPECT_TRUE(window->rect().contains(mark->geometry())) << Rect(mark->geometry());
                EXPECT_TRUE(mark->geometry().contains(foco->mapTo(window, foco->rect().center())));
            }
        }
        form->Close();
        form->Free();
        Settle();
    }
}
