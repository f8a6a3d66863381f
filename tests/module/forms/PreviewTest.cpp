// The report preview: pages laid out once per showing, paging by buttons, the page box and its
// keys, zoom choices, the status line, the shown picture and printing through the print dialog.
#include "module/forms/U_Preview.h"
#include "platform/report/Layout.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "tests/platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace ui = platform::ui;
namespace rpt = platform::report;
using zepta::forms::TF_Preview;

class PreviewTest : public ui::testing::UiFixture {
protected:
    PreviewTest()
        : rows({"N"})
    {
        for (int i = 1; i <= 60; ++i)
            rows.addRow({i});
        report.source = &rows;
        report.title = "Teste";
        report.detail().height = 12; // about 23 lines a page: 3 pages
        report.detail().addField("N", 0, 0, 30, 6);
        report.beforePrint = [this](rpt::Report&) { ++layouts; };
    }
    // Runs the preview; `script` acts on the shown dialog, then Esc closes it.
    void preview(std::function<void(TF_Preview&)> script)
    {
        driver.OnModal("F_Preview", [script](ui::TForm& f) {
            auto& p = static_cast<TF_Preview&>(f);
            script(p);
            p.PressKey(ui::VK_ESCAPE);
        });
        TF_Preview* dialog = ui::Application().CreateForm(zepta::forms::F_Preview);
        dialog->SetMeasurer(&measurer);
        dialog->Execute(report);
        dialog->Free();
    }
    rpt::MemoryRowSource rows;
    rpt::Report report;
    rpt::FixedMeasurer measurer;
    int layouts = 0;
    // A machine with two printers, the second its default.
    rpt::MemoryPrintQueue queue {{"Laser", "Matricial"}, "Matricial"};
    rpt::ScopedPrintQueue usingQueue {queue};
};

TEST_F(PreviewTest, ShowsTheFirstPageWithItsStatus)
{
    preview([&](TF_Preview& p) {
        EXPECT_EQ(p.Caption(), "Visualização");
        EXPECT_EQ(p.GetWindowState(), ui::WindowState::Maximized);
        EXPECT_EQ(p.ActiveControl(), p.NumEdit1);
        ASSERT_EQ(p.ppViewer1.pageCount(), 3);
        EXPECT_EQ(p.ppViewer1.page(), 1);
        EXPECT_EQ(p.NumEdit1->Value(), 1);
        EXPECT_EQ(p.NumEdit1->DisplayText(), "1");
        EXPECT_EQ(p.L_Status->Caption(), "Página 1 de 3");
        EXPECT_EQ(p.CB_Zoom->ItemIndex(), 0);
        EXPECT_EQ(p.ppViewer1.zoomMode(), rpt::ZoomMode::PageWidth);
        // The picture is the whole page at its zoom, inside the viewer's margin; at page width
        // the page with its margin is as wide as the view.
        const auto& bmp = p.ImagemPagina->GetPicture().data;
        ASSERT_GT(bmp.size(), 54u);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(p.ppViewer1.viewportWidth(), p.ImagemPagina->ViewWidth());
        EXPECT_EQ(p.ImagemPagina->Margin(), 30);
        EXPECT_EQ(p.ImagemPagina->ContentWidth(), p.ppViewer1.viewportWidth());
        EXPECT_EQ(bmp[18] | bmp[19] << 8, p.ImagemPagina->ContentWidth() - 60);
        EXPECT_EQ(p.ImagemPagina->ContentHeight(), p.ppViewer1.verticalRange());
        // The page buttons tell their ways apart.
        std::set<std::string> captions;
        for (auto* b : {p.B_Primeira, p.B_Anterior, p.B_Proxima, p.B_Ultima})
            captions.insert(b->Caption());
        EXPECT_EQ(captions.size(), 4u);
        EXPECT_EQ(captions.count(""), 0u);
    });
    EXPECT_EQ(layouts, 1);
}

TEST_F(PreviewTest, PagesAreLaidOutOncePerShowing)
{
    preview([&](TF_Preview& p) {
        p.CB_Zoom->SetFocus();
        p.NumEdit1->SetFocus(); // a second entry to the page box
        driver.AnswerPrint(false);
        p.B_Imprime->Click(); // printing reuses the pages (dialog cancelled)
    });
    EXPECT_EQ(layouts, 1);
    preview([&](TF_Preview& p) { EXPECT_TRUE(p.Executed); });
    EXPECT_EQ(layouts, 2);
}

TEST_F(PreviewTest, PagingWithButtonsBoxAndKeys)
{
    preview([&](TF_Preview& p) {
        auto& v = p.ppViewer1;
        p.B_Ultima->UserClick();
        EXPECT_EQ(v.page(), 3);
        EXPECT_EQ(p.NumEdit1->Value(), 3);
        EXPECT_EQ(p.L_Status->Caption(), "Página 3 de 3");
        p.B_Anterior->UserClick();
        EXPECT_EQ(v.page(), 2);
        p.B_Primeira->UserClick();
        p.B_Proxima->UserClick();
        EXPECT_EQ(v.page(), 2);

        // A typed number and Enter: that page, the box keeps the number.
        p.NumEdit1->SelectAll();
        p.TypeText("3");
        p.PressKey(ui::VK_RETURN);
        EXPECT_EQ(v.page(), 3);
        EXPECT_EQ(p.NumEdit1->Text(), "3");
        // A number past the last page: the last page, shown in the box.
        p.NumEdit1->SelectAll();
        p.TypeText("9");
        p.PressKey(ui::VK_RETURN);
        EXPECT_EQ(v.page(), 3);
        EXPECT_EQ(p.NumEdit1->Value(), 3);

        // Page Down at the bottom of the last page: stays there, scrolled to the top.
        p.PressKey(ui::VK_END);
        ASSERT_TRUE(v.atBottom());
        ASSERT_GT(v.verticalPosition(), 0);
        p.PressKey(ui::VK_NEXT);
        EXPECT_EQ(v.page(), 3);
        EXPECT_EQ(v.verticalPosition(), 0);
        // Page Down away from the bottom scrolls by ten increments.
        p.PressKey(ui::VK_NEXT);
        EXPECT_EQ(v.verticalPosition(), 10 * v.verticalIncrement);
        p.PressKey(ui::VK_UP);
        EXPECT_EQ(v.verticalPosition(), 9 * v.verticalIncrement);

        // Ctrl+Home jumps; Page Up at the top of page 1 stays and scrolls to its bottom.
        p.PressKey(ui::VK_HOME, ui::ssCtrl);
        EXPECT_EQ(v.page(), 1);
        p.PressKey(ui::VK_HOME);
        EXPECT_EQ(v.verticalPosition(), 0);
        p.PressKey(ui::VK_PRIOR);
        EXPECT_EQ(v.page(), 1);
        EXPECT_TRUE(v.atBottom());
        // Page Down at the bottom of page 1: page 2 from its top; Page Up there: page 1's bottom.
        p.PressKey(ui::VK_NEXT);
        EXPECT_EQ(v.page(), 2);
        EXPECT_EQ(v.verticalPosition(), 0);
        p.PressKey(ui::VK_PRIOR);
        EXPECT_EQ(v.page(), 1);
        EXPECT_TRUE(v.atBottom());

        // Ctrl+End jumps to the last page; Shift+Ctrl+End only scrolls.
        p.PressKey(ui::VK_HOME);
        p.PressKey(ui::VK_END, ui::ssShift | ui::ssCtrl);
        EXPECT_EQ(v.page(), 1);
        EXPECT_TRUE(v.atBottom());
        p.PressKey(ui::VK_END, ui::ssCtrl);
        EXPECT_EQ(v.page(), 3);

        // Leaving the box goes to the page it holds.
        p.NumEdit1->SetText("2");
        p.CB_Zoom->SetFocus();
        EXPECT_EQ(v.page(), 2);
    });
}

// The view's size and a person's scrolling come from the front end: the page width follows the
// view, and the scroll position goes to the viewer (kept inside the page).
TEST_F(PreviewTest, TheViewsSizeAndScrollingReachTheViewer)
{
    preview([&](TF_Preview& p) {
        auto& v = p.ppViewer1;
        p.ImagemPagina->UserResize(1200, 700);
        EXPECT_EQ(v.viewportWidth(), 1200);
        EXPECT_EQ(p.ImagemPagina->ContentWidth(), 1200);
        const auto& bmp = p.ImagemPagina->GetPicture().data;
        EXPECT_EQ(bmp[18] | bmp[19] << 8, 1200 - 60);
        p.ImagemPagina->UserScroll(0, 300);
        EXPECT_EQ(v.verticalPosition(), 300);
        EXPECT_EQ(p.ImagemPagina->VertPosition(), 300);
        p.ImagemPagina->UserScroll(50, 1000000);
        EXPECT_TRUE(v.atBottom());
        EXPECT_EQ(v.horizontalPosition(), 0); // nothing to scroll across at page width
        EXPECT_EQ(p.ImagemPagina->VertPosition(), v.verticalPosition());
        p.PressKey(ui::VK_HOME);
        EXPECT_EQ(p.ImagemPagina->VertPosition(), 0);
    });
}

TEST_F(PreviewTest, ZoomList)
{
    preview([&](TF_Preview& p) {
        auto& v = p.ppViewer1;
        const double pageWidth = v.zoom();
        p.CB_Zoom->SetFocus();
        p.CB_Zoom->UserSelect(2); // "Tamanho Normal"
        EXPECT_EQ(p.CB_Zoom->Text(), "Tamanho Normal");
        EXPECT_DOUBLE_EQ(v.zoom(), 1.0);
        EXPECT_EQ(p.ActiveControl(), p.NumEdit1); // back to the page box
        const auto normal = p.ImagemPagina->GetPicture();
        p.CB_Zoom->UserSelect(7); // "100%"
        EXPECT_DOUBLE_EQ(v.zoom(), 1.0);
        EXPECT_EQ(p.ImagemPagina->GetPicture(), normal); // the same view
        p.CB_Zoom->UserSelect(5); // "50%"
        EXPECT_DOUBLE_EQ(v.zoom(), 0.5);
        p.CB_Zoom->UserSelect(1); // "Página Inteira": the whole page fits the view
        EXPECT_LE(v.verticalRange(), v.viewportHeight());
        EXPECT_LT(v.zoom(), pageWidth);
        p.CB_Zoom->UserSelect(0);
        EXPECT_DOUBLE_EQ(v.zoom(), pageWidth);
        // Ctrl+Z puts the focus on the zoom list, Ctrl+G back on the page box.
        p.PressKey('Z', ui::ssCtrl);
        EXPECT_EQ(p.ActiveControl(), p.CB_Zoom);
        p.PressKey('G', ui::ssCtrl);
        EXPECT_EQ(p.ActiveControl(), p.NumEdit1);
    });
}

// Printing: the print dialog proposes every page, one copy and the default printer; the pages,
// copies and printer chosen reach the queue.
TEST_F(PreviewTest, PrintsThroughThePrintDialog)
{
    preview([&](TF_Preview& p) {
        driver.AnswerPrint(false);
        p.PressKey('P', ui::ssCtrl); // cancelled: nothing printed
        driver.AnswerPrint(true, [](ui::PrintDialogRequest& r) {
            r.pageRange = true;
            r.fromPage = 2;
            r.toPage = 3;
            r.copies = 2;
            r.printer = "Laser";
        });
        p.B_Imprime->UserClick();
    });
    ASSERT_EQ(driver.PrintDialogs().size(), 2u);
    const ui::PrintDialogRequest& asked = driver.PrintDialogs()[0];
    EXPECT_EQ(asked.minPage, 1);
    EXPECT_EQ(asked.maxPage, 3);
    EXPECT_EQ(asked.fromPage, 1);
    EXPECT_EQ(asked.toPage, 3);
    EXPECT_EQ(asked.copies, 1);
    EXPECT_FALSE(asked.pageRange);
    EXPECT_EQ(asked.printer, "Matricial");
    ASSERT_EQ(queue.sent.size(), 1u);
    EXPECT_EQ(queue.sent[0].pages, 2);
    EXPECT_EQ(queue.sent[0].job.copies, 2);
    EXPECT_EQ(queue.sent[0].job.printer, "Laser");
    EXPECT_EQ(queue.sent[0].job.title, "Teste");
    EXPECT_EQ(layouts, 1);
}

// Without a printer the preview says so plainly and offers no dialog.
TEST_F(PreviewTest, WithoutAPrinterSaysSo)
{
    queue.names.clear();
    queue.fallback.clear();
    driver.Answer(ui::mrOk, "Nenhuma impressora está configurada neste computador.");
    preview([&](TF_Preview& p) { p.B_Imprime->UserClick(); });
    EXPECT_TRUE(driver.PrintDialogs().empty());
    EXPECT_TRUE(queue.sent.empty());
    ASSERT_EQ(driver.Messages().size(), 1u);
    EXPECT_EQ(driver.Messages()[0].request.type, ui::MsgDlgType::Warning);
}

} // namespace
