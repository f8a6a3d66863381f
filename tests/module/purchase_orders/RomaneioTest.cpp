// The weighing slips: the layout chosen by the installation's values, the page check, and the
// default slip of a small lot in its variants, each compared line by line with its page written
// out from where the slip places every text.
#include "module/purchase_orders/slips/U_OrdemCompraRomaneio.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "tests/module/purchase_orders/PaginaTexto.h"

#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace zepta::purchase_orders;
namespace sys = platform::sys;
namespace report = platform::report;
using zepta::test::confere;
using zepta::test::em;
using zepta::test::junta;
using zepta::test::pagina;

namespace {

// Variant D rules its page with 80 dashes, the other slips compared here with 74.
const std::string regra74(74, '-');
const std::string regra80(80, '-');

// Three weighings of 260, 280 and 241 kg, 781 in all. The second has its own typing and quality on
// side B, which is what produces half heads in the summaries. The slaughter date is a day before
// the start date, so a test can tell which of the two was printed.
DadosRomaneio lote()
{
    DadosRomaneio d;
    d.Cabecalho = {.Empresa = "Frigorífico Zepta Alimentos S.A.",
                   .Pecuarista = "João da Silva",
                   .Propriedade = "Fazenda Boa Vista",
                   .Cidade = "Campo Grande",
                   .Cabecas = "3",
                   .Especie = "Boi gordo",
                   .Destino = "MI - Mercado Interno",
                   .Observacoes = "Lote sem ocorrências",
                   .Uf = "MS",
                   .NumeroLote = "501",
                   .Sequencia = "1",
                   .OrdemCompra = "21",
                   .DataInicio = "16/12/2026",
                   .HoraInicio = "07:30",
                   .DataAbate = "15/12/2026"};
    // An empty typing or quality for side B means that the side follows side A; the expected
    // summaries count such a weighing whole under side A's values.
    const auto carcaca = [](double c1, double p1, double c2, double p2, const char* sigla, double seq,
                            const char* classif, const char* tip, const char* tipB, const char* qual,
                            const char* qualB) {
        CarcacaRomaneio c;
        c.IdEspecie = 1;
        c.Especie = "Boi gordo";
        c.Carcaca1 = c1, c.Peso1 = p1, c.Carcaca2 = c2, c.Peso2 = p2;
        c.Sigla = sigla, c.SequenciaAbate = seq;
        c.Classificacao = classif, c.Tipificacao = tip, c.TipificacaoB = tipB, c.Qualidade = qual, c.QualidadeB = qualB;
        return c;
    };
    d.Carcacas = {
        carcaca(1, 130.5, 2, 129.5, "TD", 1, "Até 16 @", "TRÊS DENTES", "", "Boa", ""),
        carcaca(3, 140.25, 4, 139.75, "N", 2, "Acima de 16 @", "TRÊS DENTES", "CONSERVA", "Boa", "Regular"),
        carcaca(5, 120, 6, 121, "CO", 3, "Até 16 @", "CONSERVA", "", "Regular", ""),
    };
    return d;
}

// Composes the default slip on a page 90 columns wide and returns the lines of page 1. The
// document belongs to the caller, who can still ask it for its size and page count after it has
// been closed.
std::vector<std::string> compoe(const DadosRomaneio& d, VarianteRomaneio v, report::TextDocument& doc)
{
    ComPaginaRomaneio(doc, 90, [&](PaginaRomaneio& p) { ImprimeRomaneioPadrao(p, d, v); });
    return pagina(doc, 1);
}

// The header of the plain, B, C and D variants (lines 1 to 8).
std::vector<std::string> cabecalho()
{
    // Columns count from 1: a text at 14 has 13 characters before it. The leading empty string is
    // the blank first line, which variant A fills with the company.
    return {
        "",
        em({{1, "PECUARISTA:"}, {14, "João da Silva"}, {65, "LOTE:"}, {70, "501"}}),
        em({{1, "PROPRIEDADE:"}, {14, "Fazenda Boa Vista"}, {60, "SEQUENCIA:"}, {70, "1"}}),
        em({{1, "CIDADE:"}, {14, "Campo Grande"}, {65, "OC:"}, {70, "21"}}),
        em({{1, "QUANTIDADE:"}, {14, "3"}, {65, "UF:"}, {70, "MS"}}),
        em({{1, "ESPECIE:"}, {14, "Boi gordo"}, {65, "DATA:"}, {70, "16/12/2026"}}),
        em({{1, "DESTINO:"}, {14, "MI - Mercado Interno"}, {65, "HORA:"}, {70, "07:30"}}),
        em({{1, "OBS:"}, {14, "Lote sem ocorrências"}}),
    };
}
// One weighing per line: number and weight of each side, their sum, the species, the code at 68
// and the slaughter sequence at 71. The second row has nothing at 68 although its Sigla is "N", so
// that code is expected to stay off the page.
std::vector<std::string> listaUmaPorLinha()
{
    return {
        em({{1, "0001"},
            {9, "130,50"},
            {32, "0002"},
            {40, "129,50"},
            {47, "="},
            {49, "260,00"},
            {58, "Boi gordo"},
            {68, "TD"},
            {71, "0001"}}),
        em({{1, "0003"},
            {9, "140,25"},
            {32, "0004"},
            {40, "139,75"},
            {47, "="},
            {49, "280,00"},
            {58, "Boi gordo"},
            {71, "0002"}}),
        em({{1, "0005"},
            {9, "120,00"},
            {32, "0006"},
            {40, "121,00"},
            {47, "="},
            {49, "241,00"},
            {58, "Boi gordo"},
            {68, "CO"},
            {71, "0003"}}),
    };
}
// The text starts at column 35.
const std::string totalGeral = std::string(34, ' ') + "TOTAL GERAL";
// 781 kg over 3 heads gives 260,33. Both weights are right-aligned in ten characters, so the
// spaces inside the literals are part of what is compared.
const std::string totais = em({{1, "QUANT. DE ANIMAIS:"},
                               {20, "00003,0"},
                               {29, "TOTAL:"},
                               {35, "    781,00"},
                               {47, "Kg"},
                               {51, "MEDIA:"},
                               {57, "    260,33"},
                               {69, "Kg"}});
// Pieces are sides, two for each of the three weighings. The arroba average is per head: 781 / 15
// / 3 = 17,36.
const std::string totaisItens =
    em({{1, "Total Pecas: 00006,0"}, {20, "         781,00  Kg"}, {42, "Media Arroba:    17,36"}});

// Per species, as the plain, A and C variants print them, from the species line on.
std::vector<std::string> resumosSimples()
{
    // "Até 16 @" takes the first and third weighings, 260 + 241 = 501. Typing and quality split
    // the second by side: TRÊS DENTES gets 260 + 140,25 = 400,25 over 1,5 heads and CONSERVA 241 +
    // 139,75 = 380,75. The averages divide by the same half-head counts, so Boa shows 400,25 / 1,5
    // = 266,83.
    return {
        "Boi gordo",
        regra74,
        totais,
        "",
        "CLASSIFICACAO      QTD.           PESO          MEDIA",
        regra74,
        em({{1, "Até 16 @"}, {16, "  0002,0"}, {24, "         501,00"}, {39, "         250,50"}}),
        em({{1, "Acima de 16 @"}, {16, "  0001,0"}, {24, "         280,00"}, {39, "         280,00"}}),
        "",
        "TIPIFICACAO        QTD.           PESO",
        regra74,
        em({{1, "TRÊS DENTES"}, {16, "  0001,5"}, {24, "         400,25"}}),
        em({{1, "CONSERVA"}, {16, "  0001,5"}, {24, "         380,75"}}),
        "",
        "QUALIDADE          QTD.           PESO          MEDIA",
        regra74,
        em({{1, "Boa"}, {16, "  0001,5"}, {24, "         400,25"}, {39, "         266,83"}}),
        em({{1, "Regular"}, {16, "  0001,5"}, {24, "         380,75"}, {39, "         253,83"}}),
        "",
        "",
        "RESUMO",
        regra74,
        totais,
    };
}

} // namespace

// The two readers treat their value differently: the layout is recognised in either case, while
// the variant must match exactly. An empty value gives the default layout and the plain variant,
// and an unknown layout name also falls back to the default.
TEST(Romaneio, LayoutAndVariantFromTheInstallationValues)
{
    EXPECT_EQ(LayoutDoRomaneio("layout_k"), LayoutRomaneio::K) << "upper-cased";
    EXPECT_EQ(LayoutDoRomaneio("LAYOUT_G"), LayoutRomaneio::G);
    EXPECT_EQ(LayoutDoRomaneio(""), LayoutRomaneio::Padrao);
    EXPECT_EQ(LayoutDoRomaneio("LAYOUT_Z"), LayoutRomaneio::Padrao);
    EXPECT_EQ(VarianteDoRomaneio("LAYOUT_B"), VarianteRomaneio::B);
    EXPECT_EQ(VarianteDoRomaneio("layout_b"), VarianteRomaneio::Simples) << "compared as stored";
    EXPECT_EQ(VarianteDoRomaneio(""), VarianteRomaneio::Simples);
}

TEST(Romaneio, PageCheckStartsTheNextPageOnLineTwo)
{
    report::TextDocument doc;
    ComPaginaRomaneio(doc, 90, [](PaginaRomaneio& p) {
        p.Linha = 63;
        p.VerificaQuebraPagina();
        p.Imp(1, "linha 63");
        p.Linha = 64;
        p.VerificaQuebraPagina();
        p.Imp(1, "depois");
    });
    EXPECT_FALSE(doc.isOpen()) << "the document is closed";
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.lineText(1, 63), "linha 63");
    EXPECT_EQ(doc.lineText(2, 1), "");
    EXPECT_EQ(doc.lineText(2, 2), "depois");
    // the document is closed also when the composition fails
    report::TextDocument falha;
    // The exception has to reach the caller as it was thrown, and the document must be closed on
    // that path too.
    EXPECT_THROW(ComPaginaRomaneio(falha, 90, [](PaginaRomaneio&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_FALSE(falha.isOpen());
}

TEST(Romaneio, PlainVariant)
{
    report::TextDocument doc;
    const auto linhas = compoe(lote(), VarianteRomaneio::Simples, doc);
    EXPECT_EQ(doc.columns, 90);
    EXPECT_EQ(doc.lines, 66);
    // The expected page has 40 lines, well below the limit of 63, so the whole slip can be
    // compared on page 1 without a page break in the way.
    EXPECT_EQ(doc.pageCount(), 1);
    confere(linhas,
            junta({cabecalho(), {regra74}, listaUmaPorLinha(), {regra74, "", totalGeral, "", ""}, resumosSimples()}));
}

TEST(Romaneio, VariantAPrintsTheCompanyAndTwoWeighingsALine)
{
    report::TextDocument doc;
    const auto linhas = compoe(lote(), VarianteRomaneio::A, doc);
    std::vector<std::string> cab = cabecalho();
    // The company name starts at column 26 and is cut to 30 characters, which is why it ends in
    // "S." instead of "S.A.". The blank line inserted after it pushes the rest of the header down
    // by one line.
    cab[0] = std::string(25, ' ') + "Frigorífico Zepta Alimentos S.";
    cab.insert(cab.begin() + 1, "");
    // Two weighings share a line, the second starting 39 columns after the first, and the species
    // is cut to two letters to make room. With three weighings the last line is half filled, which
    // covers an odd count.
    confere(linhas,
            junta({cab,
                   {regra74,
                    em({{1, "0001"},
                        {6, "130,50"},
                        {13, "0002"},
                        {18, "129,50"},
                        {25, "="},
                        {27, "260,00"},
                        {34, "Bo"},
                        {37, "TD"},
                        {40, "0003"},
                        {45, "140,25"},
                        {52, "0004"},
                        {57, "139,75"},
                        {64, "="},
                        {66, "280,00"},
                        {73, "Bo"}}),
                    em({{1, "0005"},
                        {6, "120,00"},
                        {13, "0006"},
                        {18, "121,00"},
                        {25, "="},
                        {27, "241,00"},
                        {34, "Bo"},
                        {37, "CO"}}),
                    regra74, "", totalGeral, "", ""},
                   resumosSimples()}));
}

TEST(Romaneio, VariantCAddsTheItemsTotals)
{
    report::TextDocument doc;
    // The page differs from the plain one by a single line, the item totals directly under the
    // rule that closes the list.
    confere(compoe(lote(), VarianteRomaneio::C, doc),
            junta({cabecalho(),
                   {regra74},
                   listaUmaPorLinha(),
                   {regra74, totaisItens, "", totalGeral, "", ""},
                   resumosSimples()}));
}

TEST(Romaneio, VariantBHasWiderColumnsAndNoQuality)
{
    report::TextDocument doc;
    // The list and the totals keep the columns of the plain variant; the count, weight and average
    // columns of the summaries are what widen. With no quality table, three blank lines separate
    // the typings from RESUMO, where the variants with that table have two.
    confere(
        compoe(lote(), VarianteRomaneio::B, doc),
        junta({cabecalho(),
               {regra74},
               listaUmaPorLinha(),
               {regra74,
                totaisItens,
                "",
                totalGeral,
                "",
                "",
                "Boi gordo",
                regra74,
                totais,
                "",
                "CLASSIFICACAO          QTD.              PESO                MEDIA",
                regra74,
                em({{1, "Até 16 @"}, {16, "      0002,0"}, {28, "            501,00"}, {46, "               250,50"}}),
                em({{1, "Acima de 16 @"},
                    {16, "      0001,0"},
                    {28, "            280,00"},
                    {46, "               280,00"}}),
                "",
                "TIPIFICACAO            QTD.              PESO",
                regra74,
                em({{1, "TRÊS DENTES"}, {16, "      0001,5"}, {28, "            400,25"}}),
                em({{1, "CONSERVA"}, {16, "      0001,5"}, {28, "            380,75"}}),
                "",
                "",
                "",
                "RESUMO",
                regra74,
                totais}}));
}

TEST(Romaneio, VariantDHasOneTableAndWiderRules)
{
    report::TextDocument doc;
    // Builds one row of the single table, which groups by species, classification, typing and
    // quality together instead of printing a table for each.
    const auto linhaD = [](const char* clas, const char* tip, const char* qual, const char* qtd, const char* peso,
                           const char* media) {
        return em({{1, "Boi gordo"}, {16, clas}, {31, tip}, {43, qual}, {53, qtd}, {59, peso}, {69, media}});
    };
    // The second weighing makes two rows of half a head, side A's 140,25 under TRÊS DENTES and
    // side B's 139,75 under CONSERVA. Both rows carry side A's quality, Boa, and the average of a
    // half head is its own weight, not doubled. Rows come in order of classification and then
    // typing, whatever the order of the weighings.
    confere(compoe(lote(), VarianteRomaneio::D, doc),
            junta({cabecalho(),
                   {regra80},
                   listaUmaPorLinha(),
                   {regra80, totaisItens, "", totalGeral, "",
                    "ESPECIE        CLASSIFICACAO  TIPIFICACAO QUALIDADE   QTD.      PESO     MEDIA", regra80,
                    linhaD("Acima de 16 @", "CONSERVA", "Boa", "0000,5", "    139,75", "    139,75"),
                    linhaD("Acima de 16 @", "TRÊS DENTES", "Boa", "0000,5", "    140,25", "    140,25"),
                    linhaD("Até 16 @", "CONSERVA", "Regular", "0001,0", "    241,00", "    241,00"),
                    linhaD("Até 16 @", "TRÊS DENTES", "Boa", "0001,0", "    260,00", "    260,00"), "", "", "RESUMO",
                    regra80, totais}}));
}

TEST(Romaneio, RemarksPastSeventyFiveCharactersGoOnASecondLine)
{
    DadosRomaneio d = lote();
    // The 76th character is an accented one, which takes two bytes in UTF-8, so the cut has to
    // count characters: it must move whole to the second line.
    d.Cabecalho.Observacoes = std::string(75, 'a') + "é" + std::string(10, 'b');
    // A date holding a single space counts as blank just as an empty one does. The default slip
    // then prints the slaughter date, 15/12/2026, and 00:00 for the hour.
    d.Cabecalho.DataInicio = " ";
    d.Cabecalho.HoraInicio = "";
    report::TextDocument doc;
    const auto linhas = compoe(d, VarianteRomaneio::Simples, doc);
    EXPECT_EQ(linhas[5], em({{1, "ESPECIE:"}, {14, "Boi gordo"}, {65, "DATA:"}, {70, "15/12/2026"}}));
    EXPECT_EQ(linhas[6], em({{1, "DESTINO:"}, {14, "MI - Mercado Interno"}, {65, "HORA:"}, {70, "00:00"}}));
    EXPECT_EQ(linhas[7], "OBS:" + std::string(9, ' ') + std::string(75, 'a'));
    // The continuation is indented to column 14, under the first part, and the rule moves down one
    // line, from index 8 to 9.
    EXPECT_EQ(linhas[8], std::string(13, ' ') + "é" + std::string(10, 'b'));
    EXPECT_EQ(linhas[9], regra74);
}

TEST(Romaneio, ALongListBreaksThePageWithoutRepeatingTheHeader)
{
    DadosRomaneio d = lote();
    // The modulo makes each added weighing a copy of one of the first three in turn, so position n
    // repeats number n % 3 counted from zero. The 54th, index 53, copies the third and starts with
    // "0005"; the 55th copies the first and starts with "0001".
    while (d.Carcacas.size() < 60)
        d.Carcacas.push_back(d.Carcacas[d.Carcacas.size() % 3]);
    report::TextDocument doc;
    ComPaginaRomaneio(doc, 90, [&](PaginaRomaneio& p) { ImprimeRomaneioPadrao(p, d, VarianteRomaneio::Simples); });
    ASSERT_GE(doc.pageCount(), 2);
    // lines 10 to 63 of page 1 hold 54 weighings; the 55th is on line 2 of page 2
    EXPECT_EQ(doc.lineText(1, 63).substr(0, 4), "0005"); // the 54th, a copy of the third
    EXPECT_EQ(doc.lineText(1, 64), "");
    EXPECT_EQ(doc.lineText(2, 1), "");
    EXPECT_EQ(doc.lineText(2, 2).substr(0, 4), "0001");
}

namespace {

// Like compoe, but for a layout passed as a function, and it returns all 66 lines of page 1, blank
// ones included. Index i is therefore line i + 1, and the tests can address a line by position.
std::vector<std::string> compoeCom(const std::function<void(PaginaRomaneio&)>& layout, report::TextDocument& doc)
{
    ComPaginaRomaneio(doc, 90, layout);
    std::vector<std::string> linhas;
    for (int i = 1; i <= 66; ++i)
        linhas.push_back(doc.lineText(1, i));
    return linhas;
}

// Layout K's header: no sequence, no destination, the start on the heads line.
std::vector<std::string> cabecalhoK(const char* data, const char* hora)
{
    // Seven lines where the default header has eight. The date and hour are parameters because the
    // heads line is where the tests make them vary.
    return {
        "",
        em({{1, "PECUARISTA:"}, {14, "João da Silva"}, {65, "LOTE:"}, {70, "501"}}),
        em({{1, "PROPRIEDADE:"}, {14, "Fazenda Boa Vista"}, {65, "OC:"}, {70, "21"}}),
        em({{1, "CIDADE:"}, {14, "Campo Grande"}, {65, "UF:"}, {70, "MS"}}),
        em({{1, "QUANTIDADE:"}, {14, "3"}, {35, "DATA:"}, {41, data}, {65, "HORA:"}, {70, hora}}),
        em({{1, "ESPECIE:"}, {14, "Boi gordo"}}),
        em({{1, "OBS:"}, {14, "Lote sem ocorrências"}}),
    };
}

// A heavy lot: 12,345.67 kg in all, over two classifications.
DadosRomaneio lotePesado()
{
    DadosRomaneio d = lote();
    // A single weighing is kept, so the lot has one classification, one typing and one quality.
    // Its sides, 6000 and 6345.67, add up to 12345.67, enough to need a thousands separator where
    // the layout prints one.
    d.Carcacas.resize(1);
    d.Carcacas[0].Peso1 = 6000, d.Carcacas[0].Peso2 = 6345.67;
    return d;
}

} // namespace

TEST(RomaneioLayoutK, CompactHeaderNoSequenceAndNoThousandsSeparators)
{
    report::TextDocument doc;
    const DadosRomaneio d = lotePesado();
    const auto linhas =
        compoeCom([&](PaginaRomaneio& p) { ImprimeRomaneioLayoutK(p, d, VarianteRomaneio::Simples); }, doc);
    // With one head the total and the average are equal. Both are padded to ten characters with no
    // thousands point, so "12345,67" has two spaces before it.
    const std::string totaisK = em({{1, "QUANT. DE ANIMAIS:"},
                                    {20, "00001,0"},
                                    {29, "TOTAL:"},
                                    {35, "  12345,67"},
                                    {47, "Kg"},
                                    {51, "MEDIA:"},
                                    {57, "  12345,67"},
                                    {69, "Kg"}});
    // In the weighing line the code stands at 69, one column to the right of the default slip's,
    // and nothing follows it because this layout leaves out the slaughter sequence.
    confere(linhas,
            junta({cabecalhoK("16/12/2026", "07:30"),
                   {regra74,
                    em({{1, "0001"},
                        {9, "6000,00"},
                        {32, "0002"},
                        {40, "6345,67"},
                        {47, "="},
                        {49, "12345,67"},
                        {58, "Boi gordo"},
                        {69, "TD"}}),
                    regra74,
                    "",
                    totalGeral,
                    "",
                    "",
                    "Boi gordo",
                    regra74,
                    totaisK,
                    "",
                    "CLASSIFICACAO      QTD.           PESO          MEDIA",
                    regra74,
                    em({{1, "Até 16 @"}, {16, "  0001,0"}, {24, "       12345,67"}, {39, "       12345,67"}}),
                    "",
                    "TIPIFICACAO        QTD.           PESO",
                    regra74,
                    em({{1, "TRÊS DENTES"}, {16, "  0001,0"}, {24, "       12345,67"}}),
                    "",
                    "QUALIDADE          QTD.           PESO          MEDIA",
                    regra74,
                    em({{1, "Boa"}, {16, "  0001,0"}, {24, "       12345,67"}, {39, "       12345,67"}}),
                    "",
                    "",
                    "RESUMO",
                    regra74,
                    totaisK}}));
    // the default slip prints the same weights with the separator
    report::TextDocument padrao;
    const auto linhasPadrao = compoe(d, VarianteRomaneio::Simples, padrao);
    // Index 17 is the species totals line: eight header lines, a rule, one weighing, then the
    // closing rule, the grand total title and its blanks, the species and another rule come before
    // it. Offset 34 is column 35, where the total starts.
    EXPECT_EQ(linhasPadrao[17].substr(34, 10), " 12.345,67");
}

TEST(RomaneioLayoutK, VariantBCountsClassesWholeAndALotNotStartedPrintsBlanks)
{
    DadosRomaneio d = lote();
    // The six copies join the first and third weighings to make eight heads of "Até 16 @". TRÊS
    // DENTES gets seven whole heads and side A of the second weighing, 7,5 in all, which shows
    // that the typing counts keep halves while the class counts do not.
    for (int i = 0; i < 6; ++i)
        d.Carcacas.push_back(d.Carcacas[0]); // eight "Até 16 @" weighings in all
    d.Cabecalho.DataInicio = "";
    d.Cabecalho.HoraInicio = "";
    report::TextDocument doc;
    const auto linhas = compoeCom([&](PaginaRomaneio& p) { ImprimeRomaneioLayoutK(p, d, VarianteRomaneio::B); }, doc);
    EXPECT_EQ(linhas[4], em({{1, "QUANTIDADE:"}, {14, "3"}, {35, "DATA:"}, {65, "HORA:"}}))
        << "no fallback to the order's date, and no failure";
    // Looks for the first line that starts with the class name. The weighing lines start with a
    // number, so the match falls in the summary, wherever its position on the page.
    const auto classe =
        std::find_if(linhas.begin(), linhas.end(), [](const std::string& l) { return l.rfind("Até 16 @", 0) == 0; });
    ASSERT_NE(classe, linhas.end());
    // Cuts by characters because the accent in "Até" takes two bytes, and a byte offset would land
    // one column too early. Offset 15 is column 16, where the twelve-character count field begins.
    EXPECT_EQ(sys::substrCharacters(*classe, 15, 12), "        0008");
    const auto tipificacao =
        std::find_if(linhas.begin(), linhas.end(), [](const std::string& l) { return l.rfind("TRÊS DENTES", 0) == 0; });
    ASSERT_NE(tipificacao, linhas.end());
    EXPECT_NE(tipificacao->find("0007,5"), std::string::npos) << "the typing counts keep their decimal";
}

TEST(RomaneioLayoutL, PricedClassesArrobasAndTheCompanyOnTop)
{
    DadosRomaneio d = lote();
    // Prices are looked up by classification id, which lote leaves unset, so ids are given here
    // from the class names.
    for (CarcacaRomaneio& c : d.Carcacas)
        c.IdClassificacao = c.Classificacao == "Até 16 @" ? 1 : 2;
    d.Carcacas[2].Peso1 = 251.7, d.Carcacas[2].Peso2 = 251.7; // 503.4 kg: 33.56 @
    // The price with id 3 belongs to no weighing of the lot, and class 2 has no price. The
    // expected page therefore has no "Acima de 16 @" row in the classification table, while its
    // 280 kg still count in the totals, typings and qualities.
    d.Precos = {{1, 310.5}, {3, 999}}; // "Acima de 16 @" has no price row
    report::TextDocument doc;
    const auto linhas = compoeCom([&](PaginaRomaneio& p) { ImprimeRomaneioLayoutL(p, d); }, doc);
    // One weighing line under the column titles. Weights, total and arrobas are given as finished
    // text, so the expected rounding is written out by hand: 260 / 15 = 17,33, 280 / 15 = 18,67
    // and 503,40 / 15 = 33,56.
    const auto linha = [](const char* item, double c1, const char* p1, double c2, const char* p2, const char* total,
                          const char* arroba) {
        return em({{1, item},
                   {7, "Boi gordo"},
                   {20, sys::formatFloat("0000", c1)},
                   {29, p1},
                   {38, sys::formatFloat("0000", c2)},
                   {46, p2},
                   {53, "="},
                   {56, total},
                   {68, arroba}});
    };
    // 260 + 280 + 503,40 = 1043,40 kg, or 347,80 a head. In arrobas that is 69,56 for the lot and
    // 23,19 a head.
    const std::string totaisL = em({{1, "QUANT. DE ANIMAIS:"},
                                    {20, "00003,0"},
                                    {29, "TOTAL:"},
                                    {35, "   1043,40"},
                                    {47, "Kg"},
                                    {51, "MEDIA:"},
                                    {57, "    347,80"},
                                    {69, "Kg"}});
    // The priced class holds the first and third weighings: 260 + 503,40 = 763,40 kg, 381,70 a
    // head, which is 25,45 arrobas. The last column shows the price itself, 310,50, not a price
    // times a weight. CONSERVA and Regular take the third weighing and side B of the second,
    // 643,15 kg.
    confere(linhas,
            {std::string(25, ' ') + "Frigorífico Zepta Alimentos S.",
             "",
             em({{1, "PECUARISTA:"}, {14, "João da Silva"}, {65, "LOTE:"}, {70, "501"}}),
             em({{1, "PROPRIEDADE:"}, {14, "Fazenda Boa Vista"}, {65, "OC:"}, {70, "21"}}),
             em({{1, "CIDADE:"}, {14, "Campo Grande"}, {65, "UF:"}, {70, "MS"}}),
             em({{1, "QUANTIDADE:"}, {14, "3"}, {35, "DATA:"}, {41, "16/12/2026"}, {65, "HORA:"}, {70, "07:30"}}),
             em({{1, "ESPECIE:"}, {14, "Boi gordo"}}),
             em({{1, "DESTINO:"}, {14, "MI - Mercado Interno"}}),
             em({{1, "OBS:"}, {14, "Lote sem ocorrências"}}),
             regra74,
             em({{1, "Seq."},
                 {7, "Especie"},
                 {20, "Banda A"},
                 {29, "Peso A"},
                 {38, "Banda B"},
                 {46, "Peso B"},
                 {53, "="},
                 {56, "Total(KG)"},
                 {68, "Peso @"}}),
             regra74,
             linha("1", 1, "130,50", 2, "129,50", "260,00", "17,33 @"),
             linha("2", 3, "140,25", 4, "139,75", "280,00", "18,67 @"),
             linha("3", 5, "251,70", 6, "251,70", "503,40", "33,56 @"),
             regra74,
             "",
             totalGeral,
             "",
             "",
             "Boi gordo",
             regra74,
             totaisL,
             em({{29, "TOTAL@:"}, {35, "     69,56"}, {47, "@"}, {51, "MÉDIA POR CAB.:"}, {63, "     23,19@"}}),
             "",
             "CLASSIFICACAO      QTD.        PESO       MEDIA      MEDIA@      VALOR@",
             regra74,
             em({{1, "Até 16 @"},
                 {16, "    0002"},
                 {24, "      763,40"},
                 {36, "      381,70"},
                 {48, "       25,45"},
                 {60, "      310,50"}}),
             "",
             "TIPIFICACAO        QTD.           PESO",
             regra74,
             em({{1, "TRÊS DENTES"}, {16, "  0001,5"}, {24, "         400,25"}}),
             em({{1, "CONSERVA"}, {16, "  0001,5"}, {24, "         643,15"}}),
             "",
             "QUALIDADE          QTD.           PESO          MEDIA",
             regra74,
             em({{1, "Boa"}, {16, "  0001,5"}, {24, "         400,25"}, {39, "         266,83"}}),
             em({{1, "Regular"}, {16, "  0001,5"}, {24, "         643,15"}, {39, "         428,77"}}),
             "",
             "",
             "RESUMO",
             regra74,
             totaisL});
}

namespace {

// Composes the text file version of the default slip. The text is taken inside the callback, while
// the document is still open, since ComPaginaRomaneio closes it on return.
std::string arquivoDe(const DadosRomaneio& d, VarianteRomaneio v)
{
    report::TextDocument doc;
    std::string texto;
    ComPaginaRomaneio(doc, 90, [&](PaginaRomaneio& p) {
        CompoeArquivoRomaneioPadrao(p, d, v);
        texto = doc.fileText();
    });
    return texto;
}

// Reads in binary so that the line ends are compared byte for byte. A file that cannot be opened
// gives an empty string, and the comparison then fails instead of throwing.
std::string leArquivo(const std::string& caminho)
{
    std::ifstream in(caminho, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// The settlement e-mail's text file of the default slip against its expected file: the compact
// header with the date on the quantity line, the typing at 69 and no slaughter sequence, whole
// heads ("00003", "0002") and typing and quality per whole weighing under side A's.
TEST(RomaneioArquivo, PlainVariantAgainstItsExpectedFile)
{
    const std::string obtido = arquivoDe(lote(), VarianteRomaneio::Simples);
    const std::string caminho = std::string(ZEPTA_MODULE_TESTS_DIR) + "/purchase_orders/esperado/romaneio_padrao.txt";
    // With the variable set to a non-empty value the run rewrites the expected file from the
    // current output, and the comparison below passes by construction, so the changed file has to
    // be looked over before it is kept. The temporary stream closes at the end of its statement,
    // before the file is read back.
    if (const char* grava = std::getenv("ZEPTA_GRAVA_ESPERADO"); grava && *grava)
        std::ofstream(caminho, std::ios::binary) << obtido;
    EXPECT_EQ(obtido, leArquivo(caminho));
    // These three checks do not rely on the expected file, so they still hold the output to its
    // rules in a run that has just rewritten it.
    EXPECT_EQ(obtido.find("SEQUENCIA:"), std::string::npos);
    EXPECT_EQ(obtido.find('\t'), std::string::npos);
    EXPECT_EQ(obtido.find(" \r\n"), std::string::npos) << "trailing blanks cut";
}

TEST(RomaneioArquivo, AnEmptyLotHasTheFrameTheItemTotalsAndNoSummary)
{
    DadosRomaneio vazio = lote();
    // The weighings go but the header data stays, so the frame is still printed with the lot's
    // names.
    vazio.Carcacas.clear();
    const std::string simples = arquivoDe(vazio, VarianteRomaneio::Simples);
    EXPECT_NE(simples.find("TOTAL GERAL"), std::string::npos);
    EXPECT_EQ(simples.find("RESUMO"), std::string::npos);
    EXPECT_EQ(simples.find("Total Pecas"), std::string::npos);
    for (VarianteRomaneio v : {VarianteRomaneio::B, VarianteRomaneio::C, VarianteRomaneio::D}) {
        const std::string t = arquivoDe(vazio, v);
        // The search stops at the comma, so it fixes a count of zero pieces without tying the test
        // to the decimals.
        EXPECT_NE(t.find("Total Pecas: 00000,"), std::string::npos) << int(v);
        EXPECT_EQ(t.find("RESUMO"), std::string::npos) << int(v);
    }
}

TEST(RomaneioArquivo, VariantDGroupsWholeWeighingsUnderTheirOwnTyping)
{
    const std::string t = arquivoDe(lote(), VarianteRomaneio::D);
    // the second weighing stays whole under TRÊS DENTES, although its side B is CONSERVA
    EXPECT_NE(t.find("Acima de 16 @  TRÊS DENTES Boa         0001    280,00    280,00"), std::string::npos) << t;
    // Weights have two decimals, so a comma, a 5 and a blank can come from a half-head count but
    // not from a weight such as 130,50.
    EXPECT_EQ(t.find(",5 "), std::string::npos) << "no half heads";
}
