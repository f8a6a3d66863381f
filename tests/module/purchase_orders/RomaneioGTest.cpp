// Weighing slip layout G of a lot with accents, three species, a missing second half and no start
// time, compared line by line with its page written out from where the layout places every text,
// and its text twin; the two columns balanced at the page boundaries, and a summary group that
// runs onto the next page.
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioG.h"
#include "platform/sys/Text.h"
#include "tests/module/purchase_orders/PaginaTexto.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace zepta::purchase_orders;
namespace report = platform::report;
using zepta::test::confere;
using zepta::test::em;
using zepta::test::pagina;

namespace {

const std::string igualG(80, '=');
const std::string tracoG(80, '-');
const std::string estrelaG(80, '*');
const std::string igual40G(40, '=');

PesagemRomaneioG pesagemG(const char* especie, const char* classe, const char* qualidade, const char* tipificacao,
                          double condenacao, double desconto, double peso1, double peso2)
{
    return {especie, classe, qualidade, tipificacao, condenacao, desconto, 0, peso1, peso2};
}

DadosRomaneioG loteG()
{
    DadosRomaneioG d;
    d.Cabecalho = {.DataAbate = "15/12/2026",
                   .Lote = 37,
                   .Assessor = "Antônio Corretor",
                   .Pecuarista = "João da Conceição",
                   .HoraInicio = "",
                   .HoraFim = ""};
    d.Pesagens = {
        pesagemG("Boi gordo", "Até 16 @", "NORMAL", "TRÊS DENTES", 0, 0, 120.5, 118),
        pesagemG("Vaca", "Até 14 @", "REGULAR", "DENTE DE LEITE", 0, 0, 100, 99.5),
        pesagemG("Boi gordo", "Acima de 16 @", "NORMAL", "TRÊS DENTES", 0, 0, 130, 131),
        pesagemG("Novilha", "Até 14 @", "FRACO", "DENTE DE LEITE", 0, 0, 90, 0), // one half missing
        pesagemG("Boi gordo", "Até 16 @", "NORMAL", "TF", 1, 10, 110, 110),
        pesagemG("Vaca", "Até 14 @", "NORMAL", "CONSERVA", 1, 20, 95, 95),
        pesagemG("Boi gordo", "Até 16 @", "NORMAL", "TRÊS DENTES", 0, 0, 125, 124.5),
    };
    return d;
}

std::vector<std::string> cabecalhoG()
{
    return {
        em({{20, "RELATORIO DE PESAGENS"}}),
        "",
        em({{1, "DATA......:"}, {14, "15/12/2026"}, {60, "LOTE...:"}, {70, "0037"}}),
        em({{1, "FORNECEDOR:"}, {14, "Antônio Corretor"}, {60, "INICIO.:"}}),
        em({{1, "PECUARISTA:"}, {14, "João da Conceição"}}),
    };
}

// The expected page; `qtde` formats the summary's counts as the slip or the text file does.
std::vector<std::string> paginaG(const char* q1, const char* q2, const char* q5, const char* q7)
{
    const std::string cabeca = "SEQ  PRODUTO             PESO KGS";
    std::vector<std::string> p = cabecalhoG();
    const auto titulos = [](std::vector<std::string>& v, int coluna, const char* titulo) {
        v.push_back(em({{coluna, titulo}}));
        v.push_back(igualG);
        v.push_back(em({{1, "TIPO"}, {21, "QTD.ANIMAIS"}, {41, "PESO KGS"}, {60, " MEDIA"}}));
        v.push_back(igualG);
    };
    const auto linha = [](const char* tipo, const std::string& qtde, const char* peso, const char* media) {
        return em({{1, tipo}, {25, qtde}, {41, peso}, {60, media}});
    };
    p.push_back(em({{1, igual40G}, {48, igual40G}}));
    p.push_back(em({{1, cabeca}, {48, cabeca}}));
    p.push_back(em({{1, igual40G}, {48, igual40G}}));
    p.push_back(em({{1, "001  Boi gordo Acima de 1130,0 + 131,0 = 261,0"},
                    {48, "005  Novilha FRACO       090,0 + 000,0 = 090,0"}}));
    p.push_back(em({{1, "002  Boi gordo Até 16 @  125,0 + 124,5 = 249,5"},
                    {48, "006  Boi gordo Até 16 @ T110,0 + 110,0 = 220,0"}}));
    p.push_back(em({{1, "003  Boi gordo Até 16 @  120,5 + 118,0 = 238,5"},
                    {48, "007  Vaca Até 14 @ CONSER095,0 + 095,0 = 190,0"}}));
    p.push_back(em({{1, "004  Vaca REGULAR        100,0 + 099,5 = 199,5"}}));
    p.push_back(igualG); // line 13, under the left column
    titulos(p, 20, "RESUMO DE PESAGENS");
    p.push_back(linha("Boi gordo Acima de 16 @", q1, "00261,0", "0261,0"));
    p.push_back(linha("Boi gordo Até 16 @", q2, "00488,0", "0244,0"));
    p.push_back(linha("Vaca REGULAR", q1, "00199,5", "0199,5"));
    p.push_back(linha("Novilha FRACO", q1, "00090,0", "0090,0"));
    p.push_back(tracoG);
    p.push_back(linha("TOTAIS:", q5, "01038,5", "0207,7"));
    p.push_back(igualG);
    titulos(p, 10, "RESUMO DE ANIMAIS SEQUESTRADOS");
    p.push_back(linha("Boi gordo Até 16 @-TF", q1, "00220,0", "0220,0"));
    p.push_back(linha("Vaca Até 14 @-CONSERVA", q1, "00190,0", "0190,0"));
    p.push_back(tracoG);
    p.push_back(linha("TOTAIS:", q2, "00410,0", "0205,0"));
    p.push_back(igualG);
    p.push_back(linha("TOTAL GERAL:", q7, "01448,5", "0206,9"));
    p.push_back(estrelaG);
    return p;
}

// A row of the list starts at the 0-based character `coluna`: its number and two blanks.
bool ehLinhaG(const std::string& linha, size_t coluna)
{
    const std::string inicio = platform::sys::substrCharacters(linha, coluna, 5);
    return inicio.size() == 5 && std::isdigit(static_cast<unsigned char>(inicio[0])) && inicio.substr(3) == "  ";
}

// Rows of the carcass list on a page: in the left column and in the right one.
std::pair<int, int> colunasG(const report::TextDocument& doc, int numero)
{
    int esquerda = 0, direita = 0;
    for (int l = 9; l <= 64; ++l) {
        const std::string t = doc.lineText(numero, l);
        esquerda += ehLinhaG(t, 0);
        direita += ehLinhaG(t, 47);
    }
    return {esquerda, direita};
}

} // namespace

TEST(RomaneioLayoutG, PrintedSlipAndTextTwinLineByLine)
{
    report::TextDocument doc;
    CompoeRomaneioLayoutG(doc, loteG(), false);
    ASSERT_EQ(doc.pageCount(), 1);
    confere(pagina(doc, 1), paginaG("0001,0", "0002,0", "0005,0", "0007,0"));
    EXPECT_EQ(doc.styleAt(1, 1, 20), report::TextStyle::Expanded);
    EXPECT_EQ(doc.styleAt(1, 9, 1), report::TextStyle::Condensed17);

    // the text twin writes the counts without a decimal; weights and averages keep theirs
    report::TextDocument twin;
    CompoeRomaneioLayoutG(twin, loteG(), true);
    confere(pagina(twin, 1), paginaG("0001", "0002", "0005", "0007"));
    const std::string arquivo = twin.fileText();
    EXPECT_NE(arquivo.find("TOTAL GERAL:            0007            01448,5"), std::string::npos) << arquivo;
    EXPECT_NE(arquivo.find("\r\n"), std::string::npos);
}

TEST(RomaneioLayoutG, EndTimeAndStartTimeWhenSet)
{
    DadosRomaneioG d = loteG();
    d.Cabecalho.HoraInicio = "07:05";
    d.Cabecalho.HoraFim = "09:40";
    report::TextDocument doc;
    CompoeRomaneioLayoutG(doc, d, false);
    EXPECT_EQ(doc.lineText(1, 4), em({{1, "FORNECEDOR:"}, {14, "Antônio Corretor"}, {60, "INICIO.:"}, {70, "07:05"}}));
    EXPECT_EQ(doc.lineText(1, 5), em({{1, "PECUARISTA:"}, {14, "João da Conceição"}, {60, "TERMINO:"}, {70, "09:40"}}));
}

TEST(RomaneioLayoutG, ProductTextAndSortKey)
{
    EXPECT_EQ(OrdenacaoRomaneioG(pesagemG("Boi", "A", "NORMAL", "X", 1, 0, 1, 1)), 0) << "no discount: ordinary";
    EXPECT_EQ(OrdenacaoRomaneioG(pesagemG("Boi", "A", "REGULAR", "X", 0, 5, 1, 1)), 1);
    EXPECT_EQ(OrdenacaoRomaneioG(pesagemG("Boi", "A", "FRACO", "X", 0, 5, 1, 1)), 2);
    EXPECT_EQ(OrdenacaoRomaneioG(pesagemG("Boi", "A", "NORMAL", "TF", 1, 5, 1, 1)), 3);
    EXPECT_EQ(OrdenacaoRomaneioG(pesagemG("Boi", "A", "NORMAL", "CONSERVA", 1, 5, 1, 1)), 4);
    EXPECT_EQ(OrdenacaoRomaneioG(pesagemG("Boi", "A", "OUTRA", "X", 0, 0, 1, 1)), 5);
    EXPECT_EQ(OrdenacaoRomaneioG(pesagemG("Boi", "A", "NORMAL", "X", 1, -3, 1, 1)), 5);
    // 18 characters of the species, cut at 20
    const auto lista = ListaRomaneioG({pesagemG("Bovino macho inteiro", "Até 16 @", "NORMAL", "X", 0, 0, 1, 1)});
    EXPECT_EQ(lista[0].Produto, "Bovino macho intei A");
    // a typing condemned without a positive discount is listed but not summarised
    EXPECT_TRUE(ResumoRomaneioG({pesagemG("Boi", "A", "NORMAL", "X", 1, -3, 1, 1)}).empty());
}

TEST(RomaneioLayoutG, ColumnsBalanceAtThePageBoundaries)
{
    struct Caso {
        int n;
        int paginas; // of the list and its closing rule
        std::vector<std::pair<int, int>> colunas; // left and right rows per page
        int paginaFecho, linhaFecho;
    };
    const std::vector<Caso> casos = {
        {1, 1, {{1, 0}}, 1, 10},
        {7, 1, {{4, 3}}, 1, 13},
        {112, 2, {{56, 56}, {0, 0}}, 2, 65},
        {113, 2, {{56, 56}, {1, 0}}, 2, 10},
        {150, 2, {{56, 56}, {19, 19}}, 2, 28},
    };
    for (const Caso& c : casos) {
        DadosRomaneioG d = loteG();
        d.Pesagens.assign(size_t(c.n), pesagemG("Boi gordo", "Até 16 @", "NORMAL", "X", 0, 0, 120, 118));
        report::TextDocument doc;
        CompoeRomaneioLayoutG(doc, d, false);
        for (int pg = 1; pg <= c.paginas; ++pg) {
            EXPECT_EQ(colunasG(doc, pg), c.colunas[size_t(pg - 1)]) << c.n << " rows, page " << pg;
            EXPECT_EQ(doc.lineText(pg, 1), em({{20, "RELATORIO DE PESAGENS"}})) << "header on every page";
        }
        EXPECT_EQ(doc.lineText(c.paginaFecho, c.linhaFecho), igualG) << c.n << " rows: closing rule";
        // the summary of the one group follows the closing rule, on a page of its own after 112 rows
        const int pgResumo = c.n == 112 ? 3 : c.paginaFecho;
        const int lnResumo = c.n == 112 ? 7 : c.linhaFecho + 1;
        EXPECT_EQ(doc.pageCount(), pgResumo) << c.n;
        EXPECT_EQ(doc.lineText(pgResumo, lnResumo), em({{20, "RESUMO DE PESAGENS"}})) << c.n;
        EXPECT_EQ(doc.lineText(pgResumo, lnResumo + 9), estrelaG) << c.n;
    }
    // the switch row of the last page
    EXPECT_EQ(IndiceColunaDireitaG(7), 4);
    EXPECT_EQ(IndiceColunaDireitaG(150), 131);
    EXPECT_EQ(IndiceColunaDireitaG(0), 0);
}

TEST(RomaneioLayoutG, SummaryGroupRunsOntoTheNextPageAndKeepsItsTotals)
{
    DadosRomaneioG d = loteG();
    d.Pesagens.clear();
    for (int i = 1; i <= 60; ++i) {
        const std::string especie = std::string("Espécie ") + (i < 10 ? "0" : "") + std::to_string(i);
        d.Pesagens.push_back(pesagemG(especie.c_str(), "Até 16 @", "NORMAL", "X", 0, 0, 100, 100));
    }
    report::TextDocument doc;
    CompoeRomaneioLayoutG(doc, d, false);
    ASSERT_EQ(doc.pageCount(), 2);
    // 30 + 30 rows on lines 9 to 38, the rule on 39, the summary's rows from line 44
    EXPECT_EQ(doc.lineText(1, 39), igualG);
    EXPECT_EQ(doc.lineText(1, 63).substr(0, 11), "Espécie 20");
    EXPECT_EQ(doc.lineText(1, 64), "");
    EXPECT_EQ(doc.lineText(2, 3), em({{1, "DATA......:"}, {14, "15/12/2026"}, {60, "LOTE...:"}, {70, "0037"}}));
    EXPECT_EQ(doc.lineText(2, 7).substr(0, 11), "Espécie 21") << "no titles repeated";
    EXPECT_EQ(doc.lineText(2, 46).substr(0, 11), "Espécie 60");
    EXPECT_EQ(doc.lineText(2, 47), tracoG);
    EXPECT_EQ(doc.lineText(2, 48), em({{1, "TOTAIS:"}, {25, "0060,0"}, {41, "12000,0"}, {60, "0200,0"}}));
    EXPECT_EQ(doc.lineText(2, 50), em({{1, "TOTAL GERAL:"}, {25, "0060,0"}, {41, "12000,0"}, {60, "0200,0"}}));
}

TEST(RomaneioLayoutG, LotWithoutWeighingsPrintsItsHeaderOnly)
{
    DadosRomaneioG d = loteG();
    d.Pesagens.clear();
    report::TextDocument doc;
    CompoeRomaneioLayoutG(doc, d, true);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.lineText(1, 3), cabecalhoG()[2]);
    for (int l = 6; l <= 66; ++l)
        EXPECT_EQ(doc.lineText(1, l), "") << l;
}
