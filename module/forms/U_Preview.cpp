/*
 * Shows a report's pages in a modal window and prints them from there. Execute keeps the report's
 * address, FormShow sets the first zoom and clears Executed, and the layout waits until the page
 * box gets the focus or a print is asked for. Page buttons, zoom changes, scrolling and the
 * handled keys change the viewer first and then call MostraPagina, which copies the viewer's state
 * to the image control. Page, zoom and scroll position therefore live in ppViewer1, and the
 * controls mirror them.
 */
#include "module/forms/U_Preview.h"
#include "module/forms/U_NomeForm.h"
#include "module/forms/U_SaidaRelatorio.h"

#include "platform/report/Layout.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zepta::forms {

namespace ui = platform::ui;
namespace rpt = platform::report;

TF_Preview* F_Preview = nullptr;

namespace {

// One line of the zoom list; mode and percent go to the viewer together, for the two fitting modes
// as well.
struct ZoomItem {
    const char* caption;
    rpt::ZoomMode mode;
    int percent;
};

// The row number is shared by the combo box, CB_ZoomChange and ZoomInicial, so moving a row
// changes what callers get: 0 must stay the page width and 1 the whole page, which the report
// classes ask for.
const ZoomItem kZoomItems[] = {
    {"Largura da Página", rpt::ZoomMode::PageWidth, 100},
    {"Página Inteira", rpt::ZoomMode::WholePage, 100},
    {"Tamanho Normal", rpt::ZoomMode::Percent, 100},
    {"10%", rpt::ZoomMode::Percent, 10},
    {"25%", rpt::ZoomMode::Percent, 25},
    {"50%", rpt::ZoomMode::Percent, 50},
    {"75%", rpt::ZoomMode::Percent, 75},
    {"100%", rpt::ZoomMode::Percent, 100},
    {"150%", rpt::ZoomMode::Percent, 150},
};

// Writes the lowest byte first whatever the machine's own byte order: 54 in four bytes comes out
// as 36 00 00 00 in hexadecimal.
void PutLE(std::vector<unsigned char>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The shown page at its zoom as a 32-bit bitmap file; the page view scrolls it.
std::vector<unsigned char> Bitmap(const rpt::PageImage& page)
{
    const int w = page.width, h = page.height;
    // At four bytes a pixel each row is already a multiple of four, as the bitmap format demands,
    // so no padding is added. A page of 100 by 50 pixels has rows of 400 bytes and 20000 bytes in
    // all.
    const std::uint32_t rowBytes = std::uint32_t(w) * 4, size = rowBytes * std::uint32_t(h);
    std::vector<unsigned char> out;
    out.reserve(54 + size);
    out.push_back('B');
    out.push_back('M');
    // The file size counts the 14-byte file header and the 40-byte information header before the
    // pixels; their sum, 54, is also the pixel offset written below.
    PutLE(out, 54 + size, 4);
    PutLE(out, 0, 4);
    PutLE(out, 54, 4);
    PutLE(out, 40, 4);
    PutLE(out, std::uint32_t(w), 4);
    PutLE(out, std::uint32_t(h), 4); // bottom-up rows
    PutLE(out, 1, 2);
    PutLE(out, 32, 2);
    PutLE(out, 0, 4);
    PutLE(out, size, 4);
    // Pixels per metre, across and then down: 3780 * 0.0254 is about 96 per inch.
    PutLE(out, 3780, 4);
    PutLE(out, 3780, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    const size_t pixels = out.size();
    out.resize(pixels + size);
    for (int row = 0; row < h; ++row) {
        // A positive height means the file starts with the bottom row, so the rows are turned
        // over: with h = 3, source row 0 lands in file row 2.
        unsigned char* dst = out.data() + pixels + size_t(h - 1 - row) * rowBytes;
        // Source rows are stepped by the image's own stride, which need not equal rowBytes.
        const unsigned char* src = page.pixels.data() + size_t(row) * size_t(page.stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t px;
            // The copy avoids reading a 32-bit value through a byte pointer, and the shifts below
            // split it by value, so its lowest eight bits land in the byte the format reads as
            // blue.
            std::memcpy(&px, src + size_t(x) * 4, 4);
            dst[x * 4 + 0] = static_cast<unsigned char>(px);
            dst[x * 4 + 1] = static_cast<unsigned char>(px >> 8);
            dst[x * 4 + 2] = static_cast<unsigned char>(px >> 16);
            // The source's top byte is dropped and the pixel made opaque, so that a reader
            // honouring transparency still shows the whole page.
            dst[x * 4 + 3] = 0xFF;
        }
    }
    return out;
}

} // namespace

TF_Preview::TF_Preview(ui::Component* owner)
    : ui::TForm(owner)
{
    SetName(NomeLivre(owner, "F_Preview"));
    SetCaption("Visualização");
    SetPosition(ui::FormPosition::ScreenCenter);
    SetWindowState(ui::WindowState::Maximized);
    SetBounds(0, 0, 800, 600);

    // The tool bar (exit, print, the page group, the zoom group), the page filling the window
    // and the status line under it. The page buttons show which way they go.
    using namespace ui::table;
    using F = TF_Preview;
    // Makes the click handler of a page button from a viewer method: it calls the method on
    // ppViewer1 and then redraws, so the four buttons differ only in the pointer passed.
    auto pagina = [this](void (rpt::Viewer::*passo)()) {
        return On([this, passo](ui::Component*) {
            (ppViewer1.*passo)();
            MostraPagina();
        });
    };
    Build(*this,
          {
              {New(ToolBar1), "ToolBar1", "", "", "", Line(), {}, Bar()},
              {New(B_Sair), "B_Sair", "ToolBar1", "&Sair", "Fechar a janela", {}, On(&F::B_SairClick)},
              {New(B_Imprime), "B_Imprime", "ToolBar1", "&Imprime", "Imprimir o relatório", {}, On(&F::B_ImprimeClick)},
              {New(GB_Paginacao), "GB_Paginacao", "ToolBar1", "Paginação"},
              {New(B_Primeira), "B_Primeira", "GB_Paginacao", "|◀", "Primeira página", Beside(),
               pagina(&rpt::Viewer::firstPage)},
              {New(B_Anterior), "B_Anterior", "GB_Paginacao", "◀", "Página anterior", Beside(),
               pagina(&rpt::Viewer::priorPage)},
              {New(NumEdit1,
                   [](TNumEdit& e) {
                       e.SetDecimals(0);
                       e.SetShowSeparator(true);
                       e.SetAlignment(ui::Alignment::Center);
                       e.SetValue(1);
                       e.SetTabOrder(0);
                   }),
               "NumEdit1",
               "GB_Paginacao",
               "",
               "Ir para a página ...",
               Beside(8),
               {Enter(&F::NumEdit1Enter), Exit(&F::NumEdit1Exit), ui::table::KeyDown(&F::NumEdit1KeyDown)}},
              {New(B_Proxima), "B_Proxima", "GB_Paginacao", "▶", "Próxima página", Beside(),
               pagina(&rpt::Viewer::nextPage)},
              {New(B_Ultima), "B_Ultima", "GB_Paginacao", "▶|", "Última página", Beside(),
               pagina(&rpt::Viewer::lastPage)},
              {New(GB_Zoom), "GB_Zoom", "ToolBar1", "Zoom"},
              {New(CB_Zoom,
                   [](ui::TComboBox& c) {
                       c.SetStyle(ui::TComboBox::Style::DropDownList);
                       c.SetTabOrder(1);
                       std::vector<std::string> items;
                       for (const ZoomItem& z : kZoomItems)
                           items.push_back(z.caption);
                       c.SetItems(items);
                   }),
               "CB_Zoom", "GB_Zoom", "", "Zoom", Beside(22), When(&ui::TComboBox::OnChange, &F::CB_ZoomChange)},
              {New(L_Status), "L_Status", "", "...", "", {}},
              // The view's size sets the zoom of "Largura da Página" and "Página Inteira"; a person's
              // scrolling moves the viewer.
              {New(ImagemPagina, [](ui::TScrollImage& i) { i.SetBounds(0, 44, 800, 536); }),
               "ImagemPagina",
               "",
               "",
               "",
               Fill(),
               {When(&ui::TScrollImage::OnResize, &F::MostraPagina),
                When(&ui::TScrollImage::OnScroll, &F::ImagemPaginaScroll)}},
              {Existing(), "L_Status", "", "", "", Line()},
          },
          Flush());

    PopupMenu1 = ui::Make<ui::TPopupMenu>(this, "PopupMenu1");
    Imprime1 = PopupMenu1->AddItem("Imprime1", "Imprime", ui::TextToShortCut("Ctrl+P"),
                                   [this](ui::Component* s) { B_ImprimeClick(s); });
    IrParaPagina1 = PopupMenu1->AddItem("IrParaPagina1", "Ir para página ...", ui::TextToShortCut("Ctrl+G"),
                                        [this](ui::Component*) { NumEdit1->SetFocus(); });
    Zoom1 = PopupMenu1->AddItem("Zoom1", "Zoom", ui::TextToShortCut("Ctrl+Z"),
                                [this](ui::Component*) { CB_Zoom->SetFocus(); });
    Sair1 = PopupMenu1->AddItem("Sair1", "Sair", ui::VK_ESCAPE, [this](ui::Component* s) { B_SairClick(s); });
    SetPopupMenu(PopupMenu1);

    PrintDialog1 = ui::Make<ui::TPrintDialog>(this, "PrintDialog1");

    // MostraPagina hands this same gap to the image control, so that both sides work with one
    // value.
    ppViewer1.gap = 30;
    ppViewer1.setZoom(rpt::ZoomMode::PageWidth);
    // Keeps the box in step when a button or a key turns the page; it uses NumEdit1, so it is set
    // after Build has created the controls.
    ppViewer1.onPageChange = [this](int page) { NumEdit1->SetValue(page); };
    ppViewer1.onStatusChange = [this](const std::string& status) { L_Status->SetCaption(status); };

    OnShow = [this](ui::Component* s) { FormShow(s); };
    // The page box starts as the active control because its enter event lays out the report, and
    // because the scrolling keys are handled there.
    SetActiveControl(NumEdit1);
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::Execute(rpt::Report& Report)
{
    // Only the address is kept, so the report must stay alive until ShowModal returns.
    report_ = &Report;
    ShowModal();
}

void TF_Preview::FormShow(ui::Component*)
{
    // Makes the next entry into the page box, or the next print, lay the report out afresh for
    // this showing.
    Executed = false;
    // A start value outside the table falls back to its nearest end: -3 gives row 0 and 20 gives
    // row 8.
    const int i = std::clamp(ZoomInicial, 0, int(std::size(kZoomItems)) - 1);
    CB_Zoom->SetItemIndex(i);
    ppViewer1.setZoom(kZoomItems[i].mode, kZoomItems[i].percent);
}

// Lays the report out with the measurer that was set or, failing that, with one made on first need
// and kept for later layouts. Without a report it leaves the viewer as it is.
void TF_Preview::GeraPaginas()
{
    if (!report_)
        return;
    const rpt::TextMeasurer* m = measurer_;
    if (!m) {
        if (!ownMeasurer_)
            ownMeasurer_ = rpt::makeCairoMeasurer();
        m = ownMeasurer_.get();
    }
    rpt::Document document = rpt::layout(*report_, *m);
    // A new document can show the same page number at the same zoom as the old one, and
    // MostraPagina would then keep the old picture. Page 0 never matches there, so the picture is
    // drawn again.
    cachedPage_ = 0;
    ppViewer1.setDocument(std::move(document));
    MostraPagina();
}

void TF_Preview::ImagemPaginaScroll()
{
    // The control's position goes to the viewer first; MostraPagina then writes back the position
    // the viewer holds.
    ppViewer1.scrollTo(ImagemPagina->HorzPosition(), ImagemPagina->VertPosition());
    MostraPagina();
}

void TF_Preview::MostraPagina()
{
    // The size goes in before the cache test because it can change the zoom of the fitting modes.
    // A view without width or height is not passed on.
    if (ImagemPagina->ViewWidth() > 0 && ImagemPagina->ViewHeight() > 0)
        ppViewer1.setViewport(ImagemPagina->ViewWidth(), ImagemPagina->ViewHeight());
    if (ppViewer1.page() == 0) {
        ImagemPagina->SetPicture({});
        ImagemPagina->SetContent(0, 0, ppViewer1.gap);
        return;
    }
    // Drawing the page is the costly part, so plain scrolling skips it. The exact comparison of
    // the zoom works because cachedZoom_ is a copy of the viewer's own value.
    if (cachedPage_ != ppViewer1.page() || cachedZoom_ != ppViewer1.zoom()) {
        ui::Picture p;
        p.data = Bitmap(ppViewer1.image());
        ImagemPagina->SetPicture(std::move(p));
        cachedPage_ = ppViewer1.page();
        cachedZoom_ = ppViewer1.zoom();
    }
    // The ranges are set before the position, which is measured against them.
    ImagemPagina->SetContent(ppViewer1.horizontalRange(), ppViewer1.verticalRange(), ppViewer1.gap);
    ImagemPagina->SetScrollPosition(ppViewer1.horizontalPosition(), ppViewer1.verticalPosition());
}

void TF_Preview::B_ImprimeClick(ui::Component*)
{
    // Printing can be asked for before the page box was entered, so the layout is made here if
    // this showing has none yet.
    if (!Executed) {
        GeraPaginas();
        Executed = true;
    }
    const rpt::Document& document = ppViewer1.document();
    if (document.pageCount() == 0)
        return;
    // Without a printer there is nothing to choose: say so rather than offer an empty dialog.
    rpt::PrinterChoice escolha;
    try {
        escolha = rpt::offerPrinters(rpt::printQueue(), "");
    } catch (const rpt::ReportError& e) {
        ui::MessageDlg(e.what(), ui::MsgDlgType::Warning, ui::mbOK);
        return;
    }
    // The dialog object is reused between prints, so its range is set back to the whole document
    // each time.
    PrintDialog1->MinPage = 1;
    PrintDialog1->MaxPage = document.pageCount();
    PrintDialog1->FromPage = 1;
    PrintDialog1->ToPage = document.pageCount();
    PrintDialog1->PageRange = false;
    if (!EscolheImpressora(*PrintDialog1, escolha))
        return;
    rpt::Document chosen;
    chosen.title = document.title;
    int from = 1, to = document.pageCount();
    if (PrintDialog1->PageRange) {
        // The second limit starts at the first one, so the range is never empty or reversed: of 5
        // pages, "4 to 2" prints page 4 and "0 to 9" prints pages 1 to 5.
        from = std::clamp(PrintDialog1->FromPage, 1, document.pageCount());
        to = std::clamp(PrintDialog1->ToPage, from, document.pageCount());
    }
    // Page numbers count from 1 and the vector from 0. The pages are copied as already laid out,
    // without walking the report again.
    for (int i = from; i <= to; ++i)
        chosen.pages.push_back(document.pages[size_t(i - 1)]);
    rpt::PrintJob job;
    job.printer = escolha.printer;
    job.copies = escolha.copies;
    job.title = document.title;
    rpt::printDocument(chosen, job);
}

void TF_Preview::B_SairClick(ui::Component*) { Close(); }

void TF_Preview::CB_ZoomChange(ui::Component*)
{
    int i = CB_Zoom->ItemIndex();
    // An index outside the table, such as -1 for no selection, leaves the zoom alone.
    if (i >= 0 && i < int(std::size(kZoomItems))) {
        ppViewer1.setZoom(kZoomItems[i].mode, kZoomItems[i].percent);
        MostraPagina();
    }
    // The focus goes back to the page box, whose key handler does the scrolling.
    NumEdit1->SetFocus();
}

void TF_Preview::NumEdit1Enter(ui::Component*)
{
    // Coming back to the box, for instance from the zoom list, must not lay the report out again.
    if (Executed)
        return;
    GeraPaginas();
    Executed = true;
}

void TF_Preview::VaiParaPaginaDoQuadro()
{
    // The box can hold a fraction, which is rounded: 2.6 asks for page 3.
    ppViewer1.goToPage(int(std::lround(NumEdit1->Value())));
    // Typing 3.4 while on page 3 changes no page, so the page-change callback cannot be relied on
    // to correct the box. Without pages the box keeps its value.
    if (ppViewer1.page() > 0 && NumEdit1->Value() != ppViewer1.page())
        NumEdit1->SetValue(ppViewer1.page()); // a number outside the pages shows the page reached
    MostraPagina();
}

void TF_Preview::NumEdit1Exit(ui::Component*) { VaiParaPaginaDoQuadro(); }

void TF_Preview::NumEdit1KeyDown(ui::Component*, ui::Key& Key, ui::ShiftState Shift)
{
    rpt::Viewer& v = ppViewer1;
    const int dy = v.verticalIncrement, dx = v.horizontalIncrement;
    // Ctrl must be held alone: Ctrl+Home goes to the first page, while Ctrl+Shift+Home scrolls to
    // the top like Home.
    const bool ctrlOnly = Shift == ui::ssCtrl;
    switch (Key) {
    case ui::VK_RETURN:
        VaiParaPaginaDoQuadro();
        // Returns instead of breaking, since the call above has already redrawn the page.
        return;
    case ui::VK_PRIOR:
        // Moves ten steps up while there is page above, then continues at the bottom of the
        // previous page, so that reading backwards is continuous.
        if (v.verticalPosition() > 0) {
            v.scrollBy(0, -10 * dy);
        } else {
            v.priorPage();
            v.scrollToBottom();
        }
        break;
    case ui::VK_NEXT:
        // The mirror of the case above: the next page is opened at its top once the bottom has
        // been reached.
        if (v.atBottom()) {
            v.nextPage();
            v.scrollToTop();
        } else {
            v.scrollBy(0, 10 * dy);
        }
        break;
    case ui::VK_HOME:
        if (ctrlOnly)
            v.firstPage();
        else
            v.scrollToTop();
        break;
    case ui::VK_END:
        if (ctrlOnly)
            v.lastPage();
        else
            v.scrollToBottom();
        break;
    case ui::VK_UP:
        v.scrollBy(0, -dy);
        break;
    case ui::VK_DOWN:
        v.scrollBy(0, dy);
        break;
    case ui::VK_LEFT:
        v.scrollBy(-dx, 0);
        break;
    case ui::VK_RIGHT:
        v.scrollBy(dx, 0);
        break;
    default:
        // Other keys, digits among them, belong to the box itself and need no redraw.
        return;
    }
    MostraPagina();
}

} // namespace zepta::forms
