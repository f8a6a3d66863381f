// Weighing slip layouts I and J of a small lot with accents, two species, a weighing without a
// slaughter record and a weight discount, each compared line by line with its page written out
// from where the layout places every text; the discount figures, the page break under the
// repeated header and an empty lot.
#include "module/purchase_orders/slips/U_OrdemCompraArquivosRomaneio.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioIJ.h"
#include "platform/sys/Text.h"
#include "tests/module/purchase_orders/PaginaTexto.h"

#include <gtest/gtest.h>

#include <initializer_list>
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

const std::string regra90(90, '-');

DadosRomaneioIJ loteIJ()
{
    DadosRomaneioIJ d;
    d.Cabecalho = {.Empresa = "Frigorífico Zepta Alimentos S.A.",
                   .DataAbate = "15/12/2026",
                   .DataImpressa = "16/12/2026",
                   .Lote = 501,
                   .Pecuarista = "João da Silva Conceição Albuquerque Neto",
                   .Usuario = "ZEPTA",
                   .Fazenda = "Fazenda Boa Vista",
                   .Cidade = "São Gabriel do Oeste",
                   .Comprador = "Antônio Corretor",
                   .Contrato = "21"};
    d.Pesagens = {
        {1, "Boi gordo", 120, 118, 2, "TRÊS DENTES", "Até 16 @"},
        {2, "Vaca", 100.5, 99.5, 0, "CONSERVA", "Até 16 @"},
        {std::nullopt, "Boi gordo", 130, 130, 2, "TRÊS DENTES", "Acima de 16 @"},
    };
    return d;
}

std::vector<std::string> cabecalhoIJ()
{
    return {
        em({{2, "Frigorífico Zepta Alimentos S.A."}}),
        em({{25, "ROMANEIO DE ABATE"}}),
        em({{1, "LOTE......:"},
            {13, "00501"},
            {20, "DATA:"},
            {27, "15/12/2026"},
            {50, "IMPRESSO EM:"},
            {63, "16/12/2026"}}),
        em({{1, "PECUARISTA:"}, {13, "João da Silva Conceição Albuquerque "}, {50, "USUARIO....:"}, {63, "ZEPTA"}}),
        em({{1, "FAZENDA...:"}, {13, "Fazenda Boa Vista"}, {50, "CIDADE.....:"}, {63, "São Gabriel do Oeste"}}),
        em({{1, "COMPRADOR.:"}, {13, "Antônio Corretor"}, {50, "CONTRATO...:"}, {63, "21"}}),
        regra90,
    };
}

} // namespace

TEST(RomaneioLayoutJ, DiscountedWeightsInBoldAndTheSummaryPerClass)
{
    report::TextDocument doc;
    CompoeRomaneioLayoutIJ(doc, loteIJ(), LayoutIJ::J);
    EXPECT_FALSE(doc.isOpen());
    EXPECT_EQ(doc.pitch, report::Pitch::Cpi12);
    EXPECT_EQ(doc.columns, 90);
    EXPECT_EQ(doc.pageCount(), 1);
    const auto linha = [](const char* seq, const char* especie, const char* p1, const char* p2, const char* t,
                          const char* d1, const char* d2, const char* dt, const char* arroba, const char* tip,
                          const char* faixa) {
        return em({{1, seq},
                   {5, especie},
                   {15, p1},
                   {22, p2},
                   {29, t},
                   {36, d1},
                   {43, d2},
                   {50, dt},
                   {57, arroba},
                   {63, tip},
                   {73, faixa}});
    };
    const auto resumo = [](const char* especie, const char* tip, const char* faixa, const char* cab, const char* bruto,
                           const char* quebra, const char* liquido, const char* media, const char* arroba) {
        return em({{1, especie},
                   {9, tip},
                   {19, faixa},
                   {37, cab},
                   {42, bruto},
                   {54, quebra},
                   {62, liquido},
                   {76, media},
                   {84, arroba}});
    };
    confere(
        pagina(doc, 1),
        junta(
            {cabecalhoIJ(),
             {em({{1, "SEQ"},
                  {5, "DESCRICAO"},
                  {15, "BANDA1"},
                  {22, "BANDA2"},
                  {29, "PESO"},
                  {36, "BANDA1"},
                  {43, "BANDA2"},
                  {50, "PESO"},
                  {57, "@/CAB"},
                  {63, "DESTINO"},
                  {73, "CLASSIFICACAO"}}),
              regra90,
              linha("001", "Boi gordo", "120,00", "118,00", "238,00", "117,60", "115,64", "233,24", "15,55",
                    "TRÊS DENT", "Até 16 @"),
              linha("002", "Vaca", "100,50", "099,50", "200,00", "100,50", "099,50", "200,00", "13,33", "CONSERVA",
                    "Até 16 @"),
              linha("000", "Boi gordo", "130,00", "130,00", "260,00", "127,40", "127,40", "254,80", "16,99",
                    "TRÊS DENT", "Acima de 16 @"),
              regra90, "", em({{36, "RESUMO DO ROMANEIO"}}),
              em({{1, "ESPECIE"},
                  {9, "DESTINO"},
                  {19, "CLASSIFICACAO"},
                  {37, "CBCS"},
                  {42, "PESO BRUTO"},
                  {54, "QUEBRA"},
                  {62, "PESO LIQUIDO"},
                  {76, "MED. KG"},
                  {84, "MED. @"}}),
              resumo("Boi gord", "TRÊS DENT", "Acima de 16 @", "0001", "0260,00", "005,20", "0254,80", "254,80",
                     "16,99"),
              resumo("Boi gord", "TRÊS DENT", "Até 16 @", "0001", "0238,00", "004,76", "0233,24", "233,24", "15,55"),
              resumo("Vaca", "CONSERVA", "Até 16 @", "0001", "0200,00", "000,00", "0200,00", "200,00", "13,33"),
              regra90,
              em({{19, "TOTAL:"}, {37, "0003"}, {42, "0698,00"}, {54, "009,96"}, {62, "0688,04"}, {76, "229,35"}})}}));
    EXPECT_EQ(doc.styleAt(1, 1, 2), report::TextStyle::Expanded);
    EXPECT_EQ(doc.styleAt(1, 10, 36), report::TextStyle::Bold) << "the discounted weights";
    EXPECT_EQ(doc.styleAt(1, 10, 29), report::TextStyle::Normal);
    EXPECT_EQ(doc.styleAt(1, 21, 19), report::TextStyle::Bold) << "TOTAL:";
}

TEST(RomaneioLayoutJ, TenHeadsAtTwoPerCentAndAnEmptyLot)
{
    DadosRomaneioIJ d = loteIJ();
    d.Pesagens.assign(10, {7, "Boi gordo", 120, 120, 2, "TRÊS DENTES", "Até 16 @"});
    report::TextDocument doc;
    CompoeRomaneioLayoutIJ(doc, d, LayoutIJ::J);
    EXPECT_EQ(doc.lineText(1, 24),
              em({{1, "Boi gord"},
                  {9, "TRÊS DENT"},
                  {19, "Até 16 @"},
                  {37, "0010"},
                  {42, "2400,00"},
                  {54, "048,00"},
                  {62, "2352,00"},
                  {76, "235,20"},
                  {84, "15,68"}}));
    // an empty lot: titles, rules, the summary's title and headings, and a total of zeros
    d.Pesagens.clear();
    report::TextDocument vazio;
    CompoeRomaneioLayoutIJ(vazio, d, LayoutIJ::J);
    EXPECT_EQ(vazio.lineText(1, 10), regra90);
    EXPECT_EQ(vazio.lineText(1, 12), em({{36, "RESUMO DO ROMANEIO"}}));
    EXPECT_EQ(vazio.lineText(1, 14), regra90);
    EXPECT_EQ(vazio.lineText(1, 15),
              em({{19, "TOTAL:"}, {37, "0000"}, {42, "0000,00"}, {54, "000,00"}, {62, "0000,00"}, {76, "000,00"}}));
}

TEST(RomaneioLayoutI, GrossWeightsOnlyAndArrobasFromTheGrossWeight)
{
    report::TextDocument doc;
    CompoeRomaneioLayoutIJ(doc, loteIJ(), LayoutIJ::I);
    const auto linha = [](const char* seq, const char* especie, const char* p1, const char* p2, const char* t,
                          const char* arroba, const char* faixa) {
        return em({{1, seq}, {5, especie}, {15, p1}, {22, p2}, {29, t}, {36, arroba}, {44, faixa}});
    };
    const auto resumo = [](const char* especie, const char* faixa, const char* cab, const char* bruto,
                           const char* arrobas, const char* media, const char* arroba) {
        return em({{1, especie}, {9, faixa}, {27, cab}, {32, bruto}, {46, arrobas}, {54, media}, {62, arroba}});
    };
    confere(
        pagina(doc, 1),
        junta({cabecalhoIJ(),
               {em({{1, "SEQ"},
                    {5, "DESCRICAO"},
                    {15, "BANDA1"},
                    {22, "BANDA2"},
                    {29, "PESO"},
                    {36, "@/CAB"},
                    {44, "CLASSIFICACAO"}}),
                regra90, linha("001", "Boi gordo", "120,00", "118,00", "238,00", "15,55", "Até 16 @"),
                linha("002", "Vaca", "100,50", "099,50", "200,00", "13,33", "Até 16 @"),
                linha("000", "Boi gordo", "130,00", "130,00", "260,00", "16,99", "Acima de 16 @"), regra90, "",
                em({{36, "RESUMO DO ROMANEIO"}}),
                em({{1, "ESPECIE"},
                    {9, "CLASSIFICACAO"},
                    {27, "CBCS"},
                    {32, "PESO BRUTO"},
                    {46, "@"},
                    {54, "MED. KG"},
                    {62, "MED. @"}}),
                resumo("Boi gord", "Acima de 16 @", "0001", "0260,00", "17,33", "254,80", "16,99"),
                resumo("Boi gord", "Até 16 @", "0001", "0238,00", "15,87", "233,24", "15,55"),
                resumo("Vaca", "Até 16 @", "0001", "0200,00", "13,33", "200,00", "13,33"), regra90,
                em({{9, "TOTAL:"}, {27, "0003"}, {32, "0698,00"}, {46, "46,53"}, {54, "229,35"}, {62, "15,29"}})}}));
}

TEST(RomaneioLayoutIJ, ALongListGoesOnAtLineEightUnderTheRepeatedHeader)
{
    DadosRomaneioIJ d = loteIJ();
    d.Pesagens.clear();
    for (int i = 1; i <= 60; ++i)
        d.Pesagens.push_back({double(i), "Boi gordo", 120, 118, 0, "TRÊS DENTES", "Até 16 @"});
    report::TextDocument doc;
    CompoeRomaneioLayoutIJ(doc, d, LayoutIJ::J);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.lineText(1, 63).substr(0, 3), "054") << "rows on lines 10 to 63 of page 1";
    EXPECT_EQ(doc.lineText(1, 64), "");
    const std::vector<std::string> cab = cabecalhoIJ();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(doc.lineText(2, i + 1), cab[size_t(i)]) << "header line " << i + 1;
    EXPECT_EQ(doc.lineText(2, 8).substr(0, 3), "055") << "no titles on page 2";
}

TEST(RomaneioLayoutIJ, TheTextFileWritersOfTheLayouts)
{
    for (LayoutRomaneio com : {LayoutRomaneio::Padrao, LayoutRomaneio::G, LayoutRomaneio::I, LayoutRomaneio::J,
                               LayoutRomaneio::K, LayoutRomaneio::L, LayoutRomaneio::M, LayoutRomaneio::N})
        EXPECT_TRUE(ArquivoRomaneioDoLayout(com)) << int(com);
    // the page-report slip is attached as a PDF
    EXPECT_FALSE(ArquivoRomaneioDoLayout(LayoutRomaneio::H));
}
