/*
 * Lays out small reports in memory and checks the resulting pages: which bands they hold, where
 * these sit in millimetres and which texts are drawn. Each test fills a Report, passes it to
 * layout with a fixed measurer and print time, and reads the pages of the returned Document. Fixed
 * character widths let wrapping and page breaks be worked out by hand. A report only points at its
 * row source, and some events capture locals by reference, so these must stay alive through the
 * layout call.
 */
#include "platform/report/Layout.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// 10 pt: characters 2 mm wide, lines 5 mm high.
const FixedMeasurer kMeasure;
const LayoutOptions kAt {45356.5}; // 05/03/2024 12:00

// Builds rows with N from 1 to n and VALOR = 1.5 * N. Integer division assigns the groups: with
// size 3, row 3 gives (3 - 1) / 3 + 1 = G1 and row 4 gives G2. Size 0 skips that division and
// leaves GRUPO empty.
MemoryRowSource numbered(int n, int groupSize = 0)
{
    MemoryRowSource rows({"N", "GRUPO", "VALOR"});
    for (int i = 1; i <= n; ++i)
        rows.addRow({i, groupSize ? "G" + std::to_string((i - 1) / groupSize + 1) : "", i * 1.5});
    return rows;
}

// Adds up the comparison itself, which is 1 for a matching band and 0 otherwise.
int count(const Page& p, BandKind kind)
{
    int n = 0;
    for (auto& b : p.bands)
        n += b.kind == kind;
    return n;
}

// Keeps page order and repeats, so comparing the result also checks the sequence of the bands.
std::vector<std::string> bandNames(const Page& p)
{
    std::vector<std::string> out;
    for (auto& b : p.bands)
        out.push_back(b.name);
    return out;
}

// A4 with 10 mm margins: 277 mm of body; a 20 mm header and a 10 mm footer leave 247 mm.
void frame(Report& r)
{
    r.pageHeader().height = 20;
    r.pageHeader().addLabel("Cabeçalho", 0, 0, 100, 5);
    r.pageFooter().height = 10;
    auto& pages = r.pageFooter().add<SystemField>("paginas");
    pages.variable = SystemVariable::PageNofM;
    pages.setBounds(100, 0, 80, 5);
    auto& date = r.pageFooter().add<SystemField>("emissao");
    date.variable = SystemVariable::PrintDateTime;
    date.setBounds(0, 0, 60, 5);
    r.detail().height = 10;
    // Padding to four digits gives each row a distinct text to look for, such as 0024.
    r.detail().addField("N", 0, 0, 20, 5, "0000");
}

} // namespace

TEST(ReportLayout, DetailSpillsToTheNextPageWithHeaderAndFooterOnEach)
{
    // Thirty rows of 10 mm need 300 mm, more than one page's 247, so 24 stay and 6 move on. The 10
    // mm summary still fits under those six.
    auto rows = numbered(30);
    Report r;
    r.source = &rows;
    frame(r);
    r.summary().height = 10;
    r.summary().addLabel("Fim", 0, 0, 20, 5);

    Document doc = layout(r, kMeasure, kAt);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(count(doc.pages[0], BandKind::Detail), 24); // 247 mm / 10 mm
    EXPECT_EQ(count(doc.pages[1], BandKind::Detail), 6);
    for (auto& p : doc.pages) {
        EXPECT_EQ(count(p, BandKind::PageHeader), 1);
        EXPECT_EQ(count(p, BandKind::PageFooter), 1);
        EXPECT_TRUE(p.hasText("Cabeçalho"));
        EXPECT_TRUE(p.hasText("05/03/2024 12:00"));
        EXPECT_EQ(p.bands.front().kind, BandKind::PageHeader);
        EXPECT_DOUBLE_EQ(p.bands.front().top, 10);
    }
    // The page total is known only once the last page exists, so the first page's text has to be
    // completed after that.
    EXPECT_TRUE(doc.pages[0].hasText("Página 1 de 2"));
    EXPECT_TRUE(doc.pages[1].hasText("Página 2 de 2"));
    EXPECT_TRUE(doc.pages[0].hasText("0024"));
    EXPECT_TRUE(doc.pages[1].hasText("0025"));
    // Rows count from 0, so the 25th row, printed as 0025, has index 24. Band 0 is the repeated
    // header.
    EXPECT_EQ(doc.pages[1].bands[1].row, 24);
    EXPECT_DOUBLE_EQ(doc.pages[1].bands[1].top, 30); // under the header
    EXPECT_EQ(count(doc.pages[1], BandKind::Summary), 1);
    // The footer sits on the bottom margin.
    EXPECT_DOUBLE_EQ(doc.pages[0].bands.back().top, 297 - 10 - 10);
}

TEST(ReportLayout, FirstAndLastPageOptionsAndTitleOnce)
{
    // 300 mm of detail cannot fit in a 277 mm body, with or without header and footer. The first
    // and last pages therefore differ, and each option shows on its own.
    auto rows = numbered(30);
    Report r;
    r.source = &rows;
    frame(r);
    r.titleBand().height = 15;
    r.titleBand().addLabel("Título", 0, 0, 50, 5);
    r.pageHeader().printOnFirstPage = false;
    r.pageFooter().printOnLastPage = false;
    Document doc = layout(r, kMeasure, kAt);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(count(doc.pages[0], BandKind::PageHeader), 0);
    EXPECT_EQ(count(doc.pages[0], BandKind::Title), 1);
    EXPECT_EQ(count(doc.pages[1], BandKind::Title), 0);
    EXPECT_EQ(count(doc.pages[1], BandKind::PageHeader), 1);
    EXPECT_EQ(count(doc.pages[0], BandKind::PageFooter), 1);
    EXPECT_EQ(count(doc.pages[1], BandKind::PageFooter), 0);
}

TEST(ReportLayout, GroupsBreakOnTheirFieldWithTotals)
{
    auto rows = numbered(7, 3); // G1: 1-3, G2: 4-6, G3: 7
    Report r;
    r.source = &rows;
    r.detail().height = 5;
    r.detail().addField("N", 0, 0, 20, 5);
    auto& g = r.addGroup("grupo", "GRUPO");
    g.header.height = 5;
    g.header.addField("GRUPO", 0, 0, 20, 5);
    g.footer.height = 5;
    // No function is set here, so the default has to be the sum. The count below names its
    // function but needs no field.
    auto& sum = g.footer.add<AggregateField>("soma");
    sum.field = "VALOR";
    sum.displayFormat = "#,##0.00";
    sum.setBounds(0, 0, 30, 5);
    auto& cnt = g.footer.add<AggregateField>("qtde");
    cnt.function = AggregateFunction::Count;
    cnt.setBounds(40, 0, 30, 5);
    // The footer sees the last row of its group.
    g.footer.addField("N", 80, 0, 20, 5, "\"ultimo \"0");
    r.summary().height = 5;
    // Outside a group the same kind of field runs over all rows: 1.5 * (1 + 2 + ... + 7) = 42. The
    // group totals must start again with each group.
    auto& total = r.summary().add<AggregateField>("total");
    total.field = "VALOR";
    total.displayFormat = "#,##0.00";
    total.setBounds(0, 0, 30, 5);

    Document doc = layout(r, kMeasure, kAt);
    ASSERT_EQ(doc.pageCount(), 1);
    // A change of GRUPO closes the old group before the next header prints, and the end of the
    // rows closes the last group before the summary.
    EXPECT_EQ(bandNames(doc.pages[0]),
              (std::vector<std::string> {"grupo.header", "detail", "detail", "detail", "grupo.footer", "grupo.header",
                                         "detail", "detail", "detail", "grupo.footer", "grupo.header", "detail",
                                         "grupo.footer", "summary"}));
    auto texts = doc.pages[0].texts();
    // Elements are drawn in the order they were added, so the sum and the count come right before
    // each "ultimo" text. Reordering the footer's fields would break the i - 2 and i - 1 lookups.
    // Those two earlier texts also keep the unsigned index from wrapping below zero.
    std::vector<std::string> footers;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i].rfind("ultimo", 0) == 0)
            footers.push_back(texts[i - 2] + "|" + texts[i - 1] + "|" + texts[i]);
    // The sums are 1.5 + 3 + 4.5 = 9, then 6 + 7.5 + 9 = 22.5, then 10.5 alone.
    EXPECT_EQ(footers, (std::vector<std::string> {"9,00|3|ultimo 3", "22,50|3|ultimo 6", "10,50|1|ultimo 7"}));
    EXPECT_TRUE(doc.pages[0].hasText("42,00"));
}

TEST(ReportLayout, GroupOnAMissingFieldIsOneGroupAndNewPageGroupsStartPages)
{
    {
        auto rows = numbered(4, 2);
        Report r;
        r.source = &rows;
        r.detail().height = 5;
        r.detail().addField("N", 0, 0, 20, 5);
        // The rows have no such column. All four must then fall into one group, although GRUPO
        // changes after the second.
        auto& g = r.addGroup("tudo", "DESCRICAO_ESPECIE_GADO");
        g.footer.height = 5;
        auto& sum = g.footer.add<AggregateField>();
        sum.field = "VALOR";
        sum.setBounds(0, 0, 30, 5);
        Document doc = layout(r, kMeasure, kAt);
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(count(doc.pages[0], BandKind::GroupFooter), 1);
        // 1.5 + 3 + 4.5 + 6 = 15, printed without decimals because the field has no display
        // format.
        EXPECT_TRUE(doc.pages[0].hasText("15"));
    }
    {
        auto rows = numbered(5, 2);
        Report r;
        r.source = &rows;
        r.titleBand().height = 10;
        r.titleBand().addLabel("Acerto", 0, 0, 30, 5);
        r.detail().height = 5;
        r.detail().addField("N", 0, 0, 20, 5);
        auto& g = r.addGroup("seq", "GRUPO");
        // The break applies from the second group on. The first stays under the title, so five
        // rows in groups of two give three pages, not four.
        g.newPage = true;
        g.header.height = 5;
        g.header.addField("GRUPO", 0, 0, 20, 5);
        Document doc = layout(r, kMeasure, kAt);
        ASSERT_EQ(doc.pageCount(), 3);
        // Bands that were never filled, such as this group's footer, leave no entry in the list.
        EXPECT_EQ(bandNames(doc.pages[0]), (std::vector<std::string> {"title", "seq.header", "detail", "detail"}));
        EXPECT_TRUE(doc.pages[1].hasText("G2"));
        EXPECT_TRUE(doc.pages[2].hasText("G3"));
    }
}

TEST(ReportLayout, GrowingMemoPushesTheElementsUnderItAndTheBand)
{
    MemoryRowSource rows({"TEXTO"});
    rows.addRow({"curto"});
    rows.addRow({"uma descricao bem longa que ocupa varias linhas"});
    Report r;
    r.source = &rows;
    r.detail().height = 10;
    auto& memo = r.detail().add<Memo>("memo");
    memo.field = "TEXTO";
    memo.setBounds(0, 0, 20, 5); // 10 characters a line
    r.detail().addLabel("abaixo", 0, 5, 20, 5);
    r.detail().addLabel("ao lado", 30, 0, 20, 5);

    Document doc = layout(r, kMeasure, kAt);
    ASSERT_EQ(doc.pageCount(), 1);
    const auto& bands = doc.pages[0].bands;
    ASSERT_EQ(bands.size(), 2u);
    // The short text needs one line, so the band keeps the height it was given.
    EXPECT_DOUBLE_EQ(bands[0].height, 10);
    // "uma / descricao / bem longa / que ocupa / varias / linhas": 6 lines of 5 mm.
    EXPECT_DOUBLE_EQ(bands[1].height, 35);
    EXPECT_DOUBLE_EQ(bands[1].top, 20);
    // The first row's texts lie at 10 and 15 mm, so the limit of 20 keeps only those of the second
    // row.
    std::vector<std::pair<std::string, double>> placed;
    for (auto& op : doc.pages[0].ops)
        if (auto* t = std::get_if<TextOp>(&op); t && t->y >= 20)
            placed.push_back({t->text, t->y});
    // Five extra lines add 25 mm. The label at 5 mm starts where the memo's box ended, so it moves
    // to 20 + 5 + 25 = 50. The label beside the memo starts at the band's top and stays at 20; it
    // is listed last because it was added last.
    EXPECT_EQ(placed,
              (std::vector<std::pair<std::string, double>> {{"uma", 20},
                                                            {"descricao", 25},
                                                            {"bem longa", 30},
                                                            {"que ocupa", 35},
                                                            {"varias", 40},
                                                            {"linhas", 45},
                                                            {"abaixo", 50},
                                                            {"ao lado", 20}}));
}

TEST(ReportLayout, MemoTallerThanAPageSplitsBetweenItsLines)
{
    Report r;
    r.page.setMargins(10, 10, 10, 10); // 277 mm: 55 lines of 5 mm
    auto& memo = r.detail().add<Memo>();
    std::string text;
    for (int i = 1; i <= 80; ++i)
        text += "linha" + std::to_string(i) + "\n";
    memo.text = text;
    memo.setBounds(0, 0, 100, 5);
    r.detail().height = 5;
    Document doc = layout(r, kMeasure, kAt);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.pages[0].hasText("linha55"));
    EXPECT_FALSE(doc.pages[0].hasText("linha56"));
    EXPECT_TRUE(doc.pages[1].hasText("linha56"));
    EXPECT_TRUE(doc.pages[1].hasText("linha80"));
}

TEST(ReportLayout, BeforePrintEventsHideBandsAndChangeTexts)
{
    auto rows = numbered(4);
    Report r;
    r.source = &rows;
    r.detail().height = 5;
    auto& label = r.detail().addLabel("", 0, 0, 30, 5);
    // Runs before each row's detail is placed, with the source already standing on that row, which
    // is why rows.value gives the right N. Both properties are set on every call because one band
    // and one label serve all rows: if visible were only ever cleared, row 4 would stay hidden
    // after row 3.
    r.detail().beforePrint = [&](Band& band) {
        int n = static_cast<int>(rows.value("N").asNumber());
        band.visible = n != 3;
        label.text = n % 2 ? "impar" : "par";
    };
    int started = 0;
    // The report's own event must run once for the whole layout, not once per row.
    r.beforePrint = [&](Report&) { ++started; };
    Document doc = layout(r, kMeasure, kAt);
    EXPECT_EQ(started, 1);
    // Row 3 is hidden, so only row 1 leaves an "impar".
    EXPECT_EQ(doc.pages[0].texts(), (std::vector<std::string> {"impar", "par", "par"}));
}

TEST(ReportLayout, SubReportPrintsOnlyWithRowsAndKeepsTogether)
{
    MemoryRowSource items({"N"});
    items.addRow({1});
    // Empty at first. The sub-report holds a pointer to this source, so rows added later appear at
    // the next layout without rebuilding the report.
    MemoryRowSource advances({"VALOR"});
    Report r;
    r.source = &items;
    r.detail().height = 5;
    r.detail().addField("N", 0, 0, 20, 5);
    r.summary().height = 5;
    r.summary().addLabel("Totais", 0, 0, 20, 5);
    auto& sub = r.summary().addSubReport("Adiantamentos", &advances);
    sub.left = 10;
    sub.keepTogether = true;
    sub.report.titleBand().height = 5;
    sub.report.titleBand().addLabel("Adiantamentos", 0, 0, 40, 5);
    sub.report.detail().height = 10;
    sub.report.detail().addField("VALOR", 0, 0, 30, 5, "#,##0.00");

    // The same report goes through layout three times, so each run must read its sources from the
    // first row again and carry nothing over.
    Document empty = layout(r, kMeasure, kAt);
    ASSERT_EQ(empty.pageCount(), 1);
    EXPECT_FALSE(empty.pages[0].hasText("Adiantamentos"));

    for (int i = 0; i < 20; ++i)
        advances.addRow({100.0 + i});
    Document doc = layout(r, kMeasure, kAt);
    ASSERT_EQ(doc.pageCount(), 1);
    // One detail and the summary, then the sub-report's title and its 20 details, which are listed
    // among the page's own bands.
    EXPECT_EQ(bandNames(doc.pages[0]).size(), 2u + 1 + 20);
    for (auto& op : doc.pages[0].ops)
        if (auto* t = std::get_if<TextOp>(&op); t && t->text == "100,00") {
            // 10 mm of page margin plus the sub-report's own left offset of 10.
            EXPECT_DOUBLE_EQ(t->x, 20);
        }

    // 20 items push the sub-report (205 mm) past the end of the first page: it moves whole.
    for (int i = 2; i <= 20; ++i)
        items.addRow({i});
    // Twenty items and the summary take 105 mm. The sub-report would bring that to 310, over the
    // 277 available.
    Document moved = layout(r, kMeasure, kAt);
    ASSERT_EQ(moved.pageCount(), 2);
    // Only the sub-report moves; the summary band that holds it still prints its label under the
    // rows.
    EXPECT_TRUE(moved.pages[0].hasText("Totais"));
    EXPECT_FALSE(moved.pages[0].hasText("Adiantamentos"));
    EXPECT_TRUE(moved.pages[1].hasText("Adiantamentos"));
    EXPECT_TRUE(moved.pages[1].hasText("119,00"));
}

TEST(ReportLayout, EmptyRowsPrintNothingUnlessAskedTo)
{
    MemoryRowSource rows({"N"});
    Report r;
    r.source = &rows;
    frame(r);
    Document doc = layout(r, kMeasure, kAt);
    ASSERT_EQ(doc.pageCount(), 1); // headers and footers only
    EXPECT_EQ(count(doc.pages[0], BandKind::Detail), 0);
    EXPECT_TRUE(doc.pages[0].hasText("Página 1 de 1"));
    // With this off, the same report gives no page at all, not even one with header and footer.
    r.printWhenEmpty = false;
    EXPECT_EQ(layout(r, kMeasure, kAt).pageCount(), 0);
}

TEST(ReportLayout, ReportWithoutRowsPrintsItsDetailOnce)
{
    // Having no source differs from having an empty one: here the detail prints once, without any
    // row behind it.
    Report r;
    r.detail().height = 50;
    r.detail().addLabel("Recibo", 0, 0, 40, 5);
    r.summary().height = 50;
    r.summary().addLabel("2ª Via", 0, 0, 40, 5);
    Document doc = layout(r, kMeasure, kAt);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].texts(), (std::vector<std::string> {"Recibo", "2ª Via"}));
}

TEST(ReportLayout, LandscapeWidensThePage)
{
    Report r;
    // A4's sides are swapped and the margins stay at 10 mm, so the body is 297 - 20 = 277 mm wide.
    r.setOrientation(Orientation::Landscape);
    r.detail().height = 5;
    r.detail().addLabel("x", 0, 0, 5, 5);
    Document doc = layout(r, kMeasure, kAt);
    EXPECT_DOUBLE_EQ(doc.pages[0].width, 297);
    EXPECT_DOUBLE_EQ(doc.pages[0].height, 210);
    EXPECT_DOUBLE_EQ(r.page.bodyWidth(), 277);
    EXPECT_NEAR(fromPixels(718), 190, 0.05);
}

TEST(ReportLayout, HeaderAndFooterFillingThePageAreAnError)
{
    Report r;
    // 150 + 130 = 280 mm is more than the 277 between the margins. No row could ever be placed, so
    // layout has to throw instead of adding pages without end.
    r.pageHeader().height = 150;
    r.pageHeader().addLabel("a", 0, 0, 5, 5);
    r.pageFooter().height = 130;
    r.pageFooter().addLabel("b", 0, 0, 5, 5);
    r.detail().height = 5;
    r.detail().addLabel("x", 0, 0, 5, 5);
    EXPECT_THROW(layout(r, kMeasure, kAt), ReportError);
}

TEST(ReportLayout, UnknownFieldIsAnError)
{
    auto rows = numbered(1);
    Report r;
    r.source = &rows;
    r.detail().height = 5;
    // The name is accepted here and fails only in layout. A group on a missing column is tolerated
    // instead.
    r.detail().addField("NAO_EXISTE", 0, 0, 20, 5);
    EXPECT_THROW(layout(r, kMeasure, kAt), ReportError);
}

namespace {
// Returns the first op whose text matches exactly, or null when there is none. The pointer leads
// into the page's own ops, so the page must outlive it.
const TextOp* textOp(const Page& p, const std::string& text)
{
    for (const DrawOp& op : p.ops)
        if (auto* t = std::get_if<TextOp>(&op); t && t->text == text)
            return t;
    return nullptr;
}
// Every text drawn in a box of its own fits in it.
void nothingCut(const Page& p, const TextMeasurer& m)
{
    // Texts without a width have no box to overflow and are skipped. The small margin absorbs
    // rounding in the computed widths.
    for (const DrawOp& op : p.ops)
        if (auto* t = std::get_if<TextOp>(&op); t && t->w > 0) {
            EXPECT_LE(m.width(t->font, t->text), t->w + 1e-6) << t->text;
        }
}
} // namespace

TEST(ReportLayout, RowsLineCaptionsUpInAMeasuredColumnAndKeepEveryTextWhole)
{
    MemoryRowSource rows({"NOME", "CODIGO", "CIDADE", "UF", "OBS"});
    rows.addRow({"Fazenda Boa Vista", 12, "Dourados", "MS", "linha um linha dois linha três linha quatro"});
    Report r;
    r.source = &rows;
    Band& d = r.detail();
    // 8 pt: characters 1.6 mm wide; "Propriedade:" (12) is the widest caption of a line start.
    d.addRows({{.caption = "Nome:", .field = "NOME", .width = 40, .captionName = "lNome", .fieldName = "fNome"},
               {.caption = "Código:", .field = "CODIGO", .width = 10, .sameLine = true},
               {.caption = "Propriedade:", .field = "CIDADE", .width = 30},
               {.field = "UF", .width = 8, .sameLine = true},
               // Past the right edge (100 mm): on a line of its own, under the captions' column.
               {.caption = "Estado:", .field = "UF", .width = 30, .sameLine = true},
               {.caption = "Observações"},
               {.field = "OBS", .width = 30, .memo = true},
               {.caption = "Fim", .captionName = "lFim"}},
              {.width = 100});
    ASSERT_NE(d.find("lNome"), nullptr); // made when the rows are given
    const Document doc = layout(r, kMeasure, kAt);
    const Page& p = doc.pages.at(0);
    // Twelve characters and a 2 mm gap make 21.2 mm, so the fields start at 31.2 on the page.
    const double coluna = 12 * 1.6 + 2;
    const TextOp* nome = textOp(p, "Fazenda Boa Vista");
    ASSERT_NE(nome, nullptr);
    EXPECT_NEAR(nome->x, 10 + coluna, 1e-6); // the page's margin, then the column
    EXPECT_NEAR(textOp(p, "Dourados")->x, 10 + coluna, 1e-6);
    const TextOp* codigo = textOp(p, "Código:");
    EXPECT_NEAR(codigo->y, nome->y, 1e-6);
    EXPECT_GT(codigo->x, nome->x + 40);
    // Kept on its line, this field would end at 21.2 + 30 + 8 + 11.2 + 30 = 100.4 mm even without
    // gaps, over the 100 allowed. The caption wraps to where the fields start, not to the left
    // edge of the captions.
    const TextOp* estado = textOp(p, "Estado:");
    EXPECT_GT(estado->y, textOp(p, "Dourados")->y);
    EXPECT_NEAR(estado->x, 10 + coluna, 1e-6);
    // The memo wraps and pushes the caption under it down; the band grows with it.
    const TextOp* fim = textOp(p, "Fim");
    ASSERT_NE(fim, nullptr);
    // At 18 characters a line the memo breaks into "linha um linha", "dois linha três" and "linha
    // quatro". The prefix test misses the middle line but finds the last, which is the lowest.
    double ultima = 0;
    for (const DrawOp& op : p.ops)
        if (auto* t = std::get_if<TextOp>(&op); t && t->text.rfind("linha", 0) == 0)
            ultima = std::max(ultima, t->y);
    EXPECT_GT(fim->y, ultima);
    nothingCut(p, kMeasure);
    // Laid out again (another measurer), the same elements move: none is added.
    const std::size_t elementos = d.elements().size();
    // Other character widths move the columns, so positions have to be worked out at each layout
    // and not when the rows are given.
    layout(r, FixedMeasurer(3.0), kAt);
    EXPECT_EQ(d.elements().size(), elementos);
}

TEST(ReportLayout, RowCaptionsChangedBeforePrintAreMeasuredAsTheyPrint)
{
    MemoryRowSource rows({"CIDADE"});
    rows.addRow({"Dourados"});
    Report r;
    r.source = &rows;
    Band& d = r.detail();
    // The blank caption makes the label that beforePrint finds by name. Designated initializers
    // must follow the order in which the members are declared, so sameLine comes before
    // captionName.
    d.addRows({{.field = "CIDADE", .width = 20}, {.caption = " ", .sameLine = true, .captionName = "lData"}},
              {.width = 100});
    // The cast is not checked at run time, so this name must stay on a Label.
    d.beforePrint = [](Band& b) { static_cast<Label*>(b.find("lData"))->text = ", 10 de Janeiro de 2025"; };
    const Document doc = layout(r, kMeasure, kAt);
    const TextOp* data = textOp(doc.pages.at(0), ", 10 de Janeiro de 2025");
    ASSERT_NE(data, nullptr);
    // 23 characters at 1.6 mm need 36.8 mm, while the blank caption needs only 1.6. The box must
    // therefore be measured after the event has run.
    EXPECT_GE(data->w + 1e-6, kMeasure.width(data->font, data->text));
    nothingCut(doc.pages.at(0), kMeasure);
}
