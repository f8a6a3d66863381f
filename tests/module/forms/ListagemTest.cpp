// Listings built from grid views: which columns print, where they go, when the page turns to
// landscape, the alignments, the company logo read once, and the listing as a PDF.
#include "module/forms/U_Listagem.h"
#include "module/forms/U_Listagem5.h"
#include "module/forms/U_Preview.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/report/Layout.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/GridView.h"
#include "tests/module/common/BancoFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace rpt = platform::report;
namespace fs = std::filesystem;
using zepta::forms::TF_Listagem5;

// A 1 x 1 PNG.
const db::Blob kPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                       0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                       0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
                       0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
                       0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Gives each test a listing form and 80 rows in memory; the database serves just the logo test.
// Tests build a view or grid on source, pass it to CriaRelatorio and check either Colunas or the
// pages that layout returns.
class ListagemTest : public zepta::test::BancoTest {
protected:
    void SetUp() override
    {
        BancoTest::SetUp();
        ui::Application().Reset();
        // The driver is installed before any form is created, so a dialog or message in a test
        // goes to the script.
        ui::Application().SetDriver(&driver);
        owner = ui::TForm::Create<ui::TForm>(&ui::Application());
        rows.AddFieldDef("CODIGO", db::FieldType::Integer);
        rows.AddFieldDef("NOME", db::FieldType::String, 40);
        rows.AddFieldDef("VALOR", db::FieldType::Float);
        rows.AddFieldDef("DATA", db::FieldType::Date);
        // The field definitions have to be complete before this call, which builds the dataset
        // from them; the display format is set later, on the field that exists by then.
        rows.CreateDataSet();
        // 80 rows are enough to spill onto a second page. Row 1 has VALOR 10.5, which prints as
        // "10,50", and DATA is null in all of them.
        for (int i = 1; i <= 80; ++i)
            rows.AppendRecord({db::Variant(std::int64_t(i)), db::Variant("Vendedor " + std::to_string(i)),
                               db::Variant(i * 10.5), db::Variant()});
        rows.FieldByName("VALOR").SetDisplayFormat("#,##0.00");
        source.SetDataSet(&rows);
        listagem = ui::TForm::Create<TF_Listagem5>(&ui::Application());
    }
    void TearDown() override
    {
        // Fails the test if a queued answer or dialog script was never used, so it has to come
        // before the application is reset.
        driver.VerifyAllUsed();
        ui::Application().Reset();
        // The driver is a member of the fixture and is destroyed with it, so the application must
        // not keep the pointer.
        ui::Application().SetDriver(nullptr);
        BancoTest::TearDown();
    }
    ui::TcxGridDBColumn* coluna(ui::TcxGridDBTableView* v, const char* field, const char* caption, int width,
                                bool visible = true)
    {
        // The counter keeps component names unique, since a test may put several columns on the
        // same field.
        static int serie = 0;
        auto* c = v->CreateColumn(std::string("col") + field + std::to_string(++serie));
        c->SetFieldName(field);
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetVisible(visible);
        return c;
    }
    ui::TcxGridDBTableView* tabela()
    {
        static int serie = 0;
        auto* v = ui::Make<ui::TcxGridDBTableView>(owner, "cxGridTV" + std::to_string(++serie));
        v->SetDataSource(&source);
        return v;
    }
    // Reads the headings in print order, which is what most of the tests compare.
    static std::vector<std::string> titulos(const TF_Listagem5& l)
    {
        std::vector<std::string> t;
        for (const auto& c : l.Colunas())
            t.push_back(c.Titulo->text);
        return t;
    }
    // Lays the report out in memory, without a printer or a file.
    rpt::Document layout() { return rpt::layout(listagem->QuickRep1, measurer); }

    // Whatever the driver reports through this callback becomes a test failure.
    ui::ScriptedDriver driver {[](const std::string& w) { ADD_FAILURE() << w; }};
    ui::TForm* owner = nullptr;
    db::MemoryDataSet rows;
    // Declared after rows and therefore destroyed before it, so the source never points to a
    // dataset that is gone.
    db::DataSource source;
    TF_Listagem5* listagem = nullptr;
    rpt::FixedMeasurer measurer;
};

// Covers the banded view from the choice and order of columns, through their positions, to the two
// printed pages.
TEST_F(ListagemTest, BandedViewListsItsVisibleColumnsBandByBand)
{
    auto* v = ui::Make<ui::TcxGridDBBandedTableView>(owner, "cxGridBDTV");
    v->SetDataSource(&source);
    v->AddBand("Vendedor");
    v->AddBand("Valores");
    auto banded = [&](const char* field, const char* caption, int width, int band, int col, bool visible = true) {
        auto* c = v->CreateBandedColumn(std::string("b") + field, band);
        c->SetFieldName(field);
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetVisible(visible);
        // Band first and ColIndex second decide the print order, not the order of creation. VALOR
        // is created first but prints last, being in band 1, while CODIGO is created third and
        // prints first.
        c->Position.ColIndex = col;
    };
    banded("VALOR", "Valor", 90, 1, 0);
    banded("NOME", "Nome", 200, 0, 1);
    banded("CODIGO", "Código", 60, 0, 0);
    banded("DATA", "Data", 80, 1, 1, false); // hidden: not printed

    listagem->CriaRelatorio(v);
    listagem->QRLabel1->text = "Listagem Vendedores";
    EXPECT_EQ(titulos(*listagem), (std::vector<std::string> {"Código", "Nome", "Valor"}));
    const auto& c = listagem->Colunas();
    // The first column starts at 1 and the next ones at left + width + 10: 1 + 60 + 10 = 71, then
    // 71 + 200 + 10 = 281.
    EXPECT_EQ(c[0].Esquerda, 1);
    EXPECT_EQ(c[1].Esquerda, 71); // 10 right of the previous heading
    EXPECT_EQ(c[2].Esquerda, 281);
    // Esquerda and Largura are in the grid's units, while the printed elements hold lengths
    // converted by Unidades.
    EXPECT_DOUBLE_EQ(c[1].Titulo->width, TF_Listagem5::Unidades(200));
    // The data cell sits exactly under its heading.
    EXPECT_DOUBLE_EQ(c[1].Dado->left, c[1].Titulo->left);
    EXPECT_TRUE(c[0].Titulo->font.bold);
    // In a view a text column is right-aligned as the numbers are.
    EXPECT_EQ(c[1].Titulo->alignment, rpt::Alignment::Right);
    EXPECT_EQ(static_cast<rpt::TextElement*>(c[1].Dado)->alignment, rpt::Alignment::Right);
    EXPECT_EQ(listagem->QuickRep1.page.orientation, rpt::Orientation::Portrait);

    // 80 rows: two pages with the headings and the footer on each.
    rpt::Document d = layout();
    // A fatal check, as both pages are indexed below.
    ASSERT_EQ(d.pageCount(), 2);
    for (const rpt::Page& p : d.pages) {
        EXPECT_TRUE(p.hasText("Listagem Vendedores"));
        EXPECT_TRUE(p.hasText("Nome"));
        EXPECT_TRUE(p.hasText("Emissão:"));
        EXPECT_TRUE(p.hasText("Página:"));
    }
    EXPECT_TRUE(d.pages[0].hasText("Vendedor 1"));
    EXPECT_TRUE(d.pages[0].hasText("10,50")); // the field's display format
    EXPECT_TRUE(d.pages[1].hasText("Vendedor 80"));
    EXPECT_TRUE(d.pages[1].hasText("2")); // page number
    EXPECT_FALSE(d.pages[0].hasText("Data"));
}

// CriaRelatorio places the columns from left to right. The first one that ends past the portrait
// width turns the page to landscape; one that does not fit there either is left out, and the next
// takes its place.
TEST_F(ListagemTest, ColumnsPastThePageTurnItToLandscapeOrAreLeftOut)
{
    struct Caso {
        const char* what;
        std::vector<int> larguras;
        std::vector<int> mantidas; // indexes of the columns kept
        bool paisagem;
    };
    // With widths 300, 300 and 97 the columns start at 1, 311 and 621, and the last ends at 718,
    // which still fits; 98 ends at 719 and turns the page. In the last case 600 ends at 601, 500
    // would end at 1111 and is dropped, and 100 then starts at 611. It ends at 711, yet the page
    // stays in landscape.
    const Caso casos[] = {
        {"fits in 718 units", {300, 300, 97}, {0, 1, 2}, false},
        {"the first column past 718 turns the page", {300, 300, 98}, {0, 1, 2}, true},
        {"too wide even in landscape: left out, later ones kept", {1100, 200, 300}, {1, 2}, true},
        {"a column left out in the middle", {600, 500, 100}, {0, 2}, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.what);
        // A new form for every case, because a turned page and moved labels would carry over into
        // the next one.
        auto* l = ui::TForm::Create<TF_Listagem5>(&ui::Application());
        auto* v = tabela();
        // Each heading is the column's index, so the headings printed tell which columns were
        // kept.
        for (size_t i = 0; i < caso.larguras.size(); ++i)
            coluna(v, "NOME", std::to_string(i).c_str(), caso.larguras[i]);
        // Taken before CriaRelatorio, which moves these two elements when it turns the page.
        const double emissao = l->QRLabel5->left, pagina = l->QRSysData2->left;
        l->CriaRelatorio(v);
        std::vector<std::string> esperados;
        for (int i : caso.mantidas)
            esperados.push_back(std::to_string(i));
        EXPECT_EQ(titulos(*l), esperados);
        EXPECT_EQ(l->QuickRep1.page.orientation == rpt::Orientation::Landscape, caso.paisagem);
        // In landscape the two elements move right by 328 grid units, converted to report units;
        // in portrait they stay where they are.
        const double desloca = caso.paisagem ? TF_Listagem5::Unidades(328) : 0;
        EXPECT_DOUBLE_EQ(l->QRLabel5->left, emissao + desloca);
        EXPECT_DOUBLE_EQ(l->QRSysData2->left, pagina + desloca);
        // Kept columns follow each other, 10 units apart, and every one fits in the band.
        int esquerda = 1;
        for (const auto& c : l->Colunas()) {
            // The expected left edge follows the kept columns only, so a dropped column must leave
            // no gap.
            EXPECT_EQ(c.Esquerda, esquerda);
            EXPECT_LE(c.Dado->right(), l->LarguraBanda());
            esquerda = c.Esquerda + c.Largura + 10;
        }
        // Nothing of a column left out stays in the bands.
        EXPECT_EQ(int(l->DetailBand1.elements().size()), int(caso.mantidas.size()));
        l->Free();
        v->Free();
    }
}

// Unlike the banded view, a plain table view prints its hidden columns too, in the order in which
// they were created.
TEST_F(ListagemTest, TableViewPrintsHiddenColumnsAndAlignsByFieldKind)
{
    auto* v = tabela();
    coluna(v, "CODIGO", "Código", 60);
    coluna(v, "NOME", "Nome", 200, false); // hidden: printed from a table view
    coluna(v, "DATA", "Data", 80);
    // The dataset has no such field; the column is still listed and keeps its heading.
    coluna(v, "SEM_CAMPO", "Sem campo", 50);
    listagem->CriaRelatorio(v);
    EXPECT_EQ(titulos(*listagem), (std::vector<std::string> {"Código", "Nome", "Data", "Sem campo"}));
    const auto& c = listagem->Colunas();
    EXPECT_EQ(c[0].Titulo->alignment, rpt::Alignment::Right); // integer
    EXPECT_EQ(c[1].Titulo->alignment, rpt::Alignment::Right); // text, in a view
    EXPECT_EQ(c[2].Titulo->alignment, rpt::Alignment::Left); // a date field (not date-time)
    EXPECT_EQ(c[3].Dado->kind(), rpt::ElementKind::Label); // a column without a field prints blank
    rpt::Document d = layout();
    // The names come from the hidden column, so its data prints and not just its heading.
    EXPECT_TRUE(d.pages[0].hasText("Vendedor 3"));
}

TEST_F(ListagemTest, WithoutADatasetOnlyHeadersAndFooters)
{
    // Made directly and not through tabela, which would connect it to the dataset.
    auto* v = ui::Make<ui::TcxGridDBTableView>(owner, "semDados");
    coluna(v, "NOME", "Nome", 100);
    listagem->CriaRelatorio(v);
    // Without a dataset no column is created at all, although the view has one, so its heading is
    // missing from the page as well.
    EXPECT_TRUE(listagem->Colunas().empty());
    rpt::Document d = layout();
    ASSERT_EQ(d.pageCount(), 1);
    // The default title, as the test does not set one.
    EXPECT_TRUE(d.pages[0].hasText("Título do Relatório"));
    EXPECT_FALSE(d.pages[0].hasText("Nome"));
}

TEST_F(ListagemTest, LogoIsReadOncePerReport)
{
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
    // The picture is bound as a parameter, and the row updated is that of the same company 1
    // passed to SET_EMPRESA.
    db().execute("UPDATE ZEPTA_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 1", {{"l", db::Value(kPng)}});
    auto* v = tabela();
    coluna(v, "NOME", "Nome", 100);
    listagem->CriaRelatorio(v);
    // The logo is looked at after a layout, since printing is what brings it in.
    layout();
    EXPECT_TRUE(listagem->QRImage1->hasPicture());
    // The tag is 1 once the logo has been read.
    EXPECT_EQ(listagem->QRImage1->tag, 1);
    // The second print (a preview, then the print) does not read it again.
    db().execute("UPDATE ZEPTA_FIS.EMPRESA SET LOGOTIPO = NULL WHERE CODIGO_EMPRESA = 1");
    layout();
    EXPECT_TRUE(listagem->QRImage1->hasPicture());

    // A company without a logo: an empty logo area and no error.
    auto* outra = ui::TForm::Create<TF_Listagem5>(&ui::Application());
    outra->CriaRelatorio(v);
    rpt::Document d = rpt::layout(outra->QuickRep1, measurer);
    EXPECT_FALSE(outra->QRImage1->hasPicture());
    EXPECT_EQ(d.pageCount(), 2);
}

// Laying out the report walks the dataset from end to end, so Preview has to put the current row
// back for the screen that called it.
TEST_F(ListagemTest, PreviewShowsTheWholePageAndKeepsTheDatasetRow)
{
    auto* v = tabela();
    coluna(v, "NOME", "Nome", 100);
    listagem->CriaRelatorio(v);
    rows.First();
    // Four rows on from the first is record 5, the one expected after the preview closes.
    rows.MoveBy(4);
    driver.OnModal("F_Preview", [](ui::TForm& f) {
        auto& p = static_cast<zepta::forms::TF_Preview&>(f);
        EXPECT_EQ(p.CB_Zoom->ItemIndex(), 1); // "Página Inteira"
        EXPECT_EQ(p.ppViewer1.zoomMode(), rpt::ZoomMode::WholePage);
        EXPECT_EQ(p.ppViewer1.pageCount(), 2);
        // The script has to close the dialog, or Preview would not return.
        p.B_Sair->UserClick();
    });
    listagem->Preview();
    EXPECT_EQ(rows.RecNo(), 5);
}

TEST_F(ListagemTest, TwoPageListingAsPdf)
{
    auto* v = tabela();
    coluna(v, "CODIGO", "Código", 60);
    coluna(v, "NOME", "Nome", 200);
    listagem->CriaRelatorio(v);
    listagem->QRLabel1->text = "Listagem de Vendedores";
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("listagem-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path pdf = dir / "listagem.pdf";
    ASSERT_TRUE(listagem->ExportaPdf(pdf.string()));
    ASSERT_TRUE(fs::exists(pdf));
    // Reading the text back needs the pdftotext tool. Without it the test has still checked that
    // the file is written, and it removes its folder first because GTEST_SKIP returns at once.
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    }
    const fs::path txt = dir / "listagem.txt";
    ASSERT_EQ(std::system(("pdftotext '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
    std::ifstream in(txt);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // The text is in memory by now, so the files go before the checks and a failed check leaves
    // nothing behind.
    fs::remove_all(dir);
    // pdftotext ends each page with a form feed, so the count is the number of pages.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
    EXPECT_NE(text.find("Listagem de Vendedores"), std::string::npos);
    EXPECT_NE(text.find("Vendedor 80"), std::string::npos);
    EXPECT_NE(text.find("Página:"), std::string::npos);
}

// The same grid goes to both listing forms, which differ in the treatment of hidden columns,
// alignments and empty datasets.
TEST_F(ListagemTest, DataGridColumnsInBothListings)
{
    auto* grid = ui::Make<ui::TDBGrid>(owner, "Grid1");
    grid->SetDataSource(&source);
    grid->AddColumn("CODIGO", "Código").Width = 60;
    ui::TColumn& nome = grid->AddColumn("NOME", "Nome");
    nome.Width = 200;
    // Heading and data get different alignments, so the older listing can be seen to take each
    // from its own setting.
    nome.Title.Alignment = ui::Alignment::Center;
    nome.Alignment = ui::Alignment::RightJustify;
    ui::TColumn& valor = grid->AddColumn("VALOR", "Valor");
    valor.SetVisible(false);

    // The newer listing: hidden columns too; a text column left-aligned, numbers right.
    listagem->CriaRelatorio(grid);
    EXPECT_EQ(titulos(*listagem), (std::vector<std::string> {"Código", "Nome", "Valor"}));
    EXPECT_EQ(listagem->Colunas()[0].Titulo->alignment, rpt::Alignment::Right);
    // The newer listing ignores the grid column's alignments and goes by the field's type. Text
    // from a data grid is left-aligned, whereas text from a view is right-aligned.
    EXPECT_EQ(listagem->Colunas()[1].Titulo->alignment, rpt::Alignment::Left);
    EXPECT_EQ(listagem->Colunas()[2].Dado->alignment, rpt::Alignment::Right);

    // The older listing: visible columns only, alignments from the grid column, 9-point data.
    zepta::forms::TF_Listagem* antiga = ui::Application().CreateForm(zepta::forms::F_Listagem);
    antiga->CriaRelatorio(grid);
    const auto& c = antiga->Colunas();
    // VALOR is hidden, so two of the three columns are left; the check is fatal because c[1] is
    // read next.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].Titulo->text, "Nome");
    EXPECT_EQ(c[1].Titulo->alignment, rpt::Alignment::Center);
    EXPECT_EQ(c[1].Dado->alignment, rpt::Alignment::Right);
    EXPECT_EQ(c[1].Dado->font.size, 9);
    // The same spacing as in the newer listing: 1 + 60 + 10.
    EXPECT_EQ(c[1].Esquerda, 71);
    rpt::Document d = rpt::layout(antiga->QuickRep1, measurer);
    EXPECT_TRUE(d.pages[0].hasText("Vendedor 1"));
    EXPECT_FALSE(d.pages[0].hasText("Valor"));

    // The older base page prints nothing for no rows.
    rows.EmptyDataSet();
    const fs::path pdf = fs::temp_directory_path() / ("vazia-" + std::to_string(::getpid()) + ".pdf");
    // False means that nothing was printed; the next check makes sure no empty file was left at
    // that path, which the newer listing then uses.
    EXPECT_FALSE(antiga->ExportaPdf(pdf.string()));
    EXPECT_FALSE(fs::exists(pdf));
    // The newer one prints its headers and footers.
    EXPECT_TRUE(listagem->ExportaPdf(pdf.string()));
    fs::remove(pdf);
}

} // namespace
