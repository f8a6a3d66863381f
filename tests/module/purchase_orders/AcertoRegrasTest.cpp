// The settlement report's rules from literal tables: the lots the detail hands the report, layout
// A's summary values, the settled Funrural's remainder, the seller's recipients, the grand
// total's currency format and the e-mail template's placeholders.
#include "module/purchase_orders/settlement/U_OrdemCompraAcertoRegras.h"
#include "platform/sys/LocalFormat.h"

#include <gtest/gtest.h>

using namespace zepta::purchase_orders;
namespace sys = platform::sys;

namespace {

TEST(AcertoRegras, TheLotsTheReportTakes)
{
    struct Caso {
        const char* nome;
        EntradaLotesAcerto e;
        std::vector<double> lotes;
    };
    const std::vector<double> lista {11, 12, 13, 14};
    const Caso casos[] = {
        {"single receipt, nothing selected: every lot", {true, lista, {}, 12}, lista},
        {"single receipt, one selected: every lot", {true, lista, {13}, 13}, lista},
        {"single receipt, three selected: those", {true, lista, {14, 11, 12}, 12}, {14, 11, 12}},
        {"not checked: the focused lot", {false, lista, {14, 11}, 12}, {12}},
        {"not checked and nothing focused", {false, {}, {}, std::nullopt}, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LotesDoAcerto(c.e), c.lotes) << c.nome;
}

TEST(AcertoRegras, LayoutASummary)
{
    // two lots, 150 000,00 and 82 800,00 over 14 400 kg net at 1,5 % Funrural
    const auto lotes = [] {
        return std::vector<LoteAcertoA> {{.Valor = 150000, .FunruralCalculado = 2250},
                                         {.Valor = 82800, .FunruralCalculado = 1242}};
    };
    struct Caso {
        const char* nome;
        EntradaAcertoA e;
        double funrural, fundepec, total, bonus;
    };
    EntradaAcertoA semAcerto {.Lotes = lotes(), .PesoLiquido = 14400, .Adiantamento = 10000, .Fundepec = 120};
    EntradaAcertoA inss = semAcerto;
    inss.ImprimeInss = true;
    EntradaAcertoA liquidado = inss;
    liquidado.Lotes[0].FunruralLiquidado = 2000;
    liquidado.Lotes[0].Despesas = 300;
    liquidado.Lotes[1].Irrf = 50;
    EntradaAcertoA fundesa = inss;
    fundesa.Lotes[1].Fundesa = 45;
    EntradaAcertoA bonus = inss;
    bonus.ProgramaBonus = true;
    bonus.Lotes[0].BonusFidelidade = 1; // on 150 000 - 2 250
    bonus.Lotes[1].BonusUe = 2; // not enabled for the EU: nothing
    EntradaAcertoA tfsa = inss;
    tfsa.DescontoTfsa = 10.5;
    const Caso casos[] = {
        // without settlements the computed Funrural shows but is deducted only with IMPRIME_INSS
        {"computed Funrural, not deducted", semAcerto, 3492, 120, 232800 - 10000 - 120, 0},
        {"computed Funrural deducted", inss, 3492, 120, 232800 - 10000 - 3492 - 120, 0},
        // a lot without a settled value counts 0 once another lot has one
        {"settled Funrural, expenses, IRRF", liquidado, 2000, 120, 232800 - 300 - 10000 - 2000 - 50 - 120, 0},
        {"Fundesa replaces the shown Fundepec; both are deducted", fundesa, 3492, 45, 232800 - 10000 - 3492 - 120 - 45,
         0},
        {"bonus on the amount net of the lot's Funrural", bonus, 3492, 120, 232800 - 10000 - 3492 + 1477.5 - 120,
         1477.5},
        {"TFSA goes with the Funrural", tfsa, 3492 + 10.5, 120, 232800 - 10000 - 3492 - 10.5 - 120, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TotaisAcertoA t = CalculaTotaisAcertoA(c.e);
        EXPECT_DOUBLE_EQ(t.TotalGeral, 232800);
        EXPECT_NEAR(t.Funrural, c.funrural, 1e-9);
        EXPECT_DOUBLE_EQ(t.Fundepec, c.fundepec);
        EXPECT_NEAR(t.ValorTotalGeral, c.total, 1e-6);
        EXPECT_NEAR(t.BonusFidelidade + t.BonusQualidade + t.BonusUe, c.bonus, 1e-9);
        EXPECT_DOUBLE_EQ(t.ValorUnitarioMedio, 242.5) << "232 800 x 15 / 14 400";
    }
    EntradaAcertoA quilo = semAcerto;
    quilo.PorArroba = false;
    EXPECT_DOUBLE_EQ(CalculaTotaisAcertoA(quilo).ValorUnitarioMedio, 16.1667);
}

TEST(AcertoRegras, TheSmallestLotTakesTheSettledFunruralsRemainder)
{
    const auto lotes = FunruralPorLote({{7, 1000.33}, {3, 2000.33}}, 1.5, 45.10);
    ASSERT_EQ(lotes.size(), 2u);
    EXPECT_NEAR(lotes.at(7), 15.00, 1e-9);
    EXPECT_NEAR(lotes.at(3), 45.10 - 15.00, 1e-9) << "30,00 and the remainder 0,10";
    EXPECT_TRUE(FunruralPorLote({}, 1.5, 10).empty());
}

TEST(AcertoRegras, TheSellersRecipients)
{
    EXPECT_EQ(DestinatariosPecuarista(" joao@fazenda.com ", {"maria@fazenda.com", " ", "jose@x.com"}),
              "joao@fazenda.com;maria@fazenda.com;jose@x.com");
    EXPECT_EQ(DestinatariosPecuarista("joao@fazenda.com", {}), "joao@fazenda.com") << "no trailing separator";
    EXPECT_EQ(DestinatariosPecuarista("", {"maria@fazenda.com"}), "maria@fazenda.com");
    EXPECT_EQ(DestinatariosPecuarista("  ", {}), "");
    // a long list is kept whole: no address cut in half
    std::vector<std::string> muitos(30, "endereco.longo@fazenda.com.br");
    EXPECT_EQ(DestinatariosPecuarista("", muitos).size(), 30 * 29 + 29u);
}

TEST(AcertoRegras, TheGrandTotalsFormatByCurrency)
{
    EXPECT_EQ(sys::formatFloat(FormatoTotalGeral("DOLAR"), 1234.56789), "USD 1.234,5679");
    EXPECT_EQ(sys::formatFloat(FormatoTotalGeral("GUARANI"), 1234.56789), "GS 1.235");
    EXPECT_EQ(sys::formatFloat(FormatoTotalGeral("REAL"), 1234.5), "1.234,50");
}

TEST(AcertoRegras, ThePlaceholdersOfTheTemplate)
{
    const ValoresEmail v {"16/12/2026", "Zepta Carnes", "Campo Grande", "MS", "João da Silva"};
    const TextoEmail t = SubstituiModelo("Acerto <DATA_ABATE> <NOME_PECUARISTA> <UF_EMPRESA>",
                                         "Prezado <NOME_PECUARISTA>, <NOME_FANTASIA_EMPRESA> de <CIDADE_EMPRESA> - "
                                         "<UF_EMPRESA>, abate <DATA_ABATE> e <DATA_ABATE>.",
                                         v);
    EXPECT_EQ(t.Assunto, "Acerto 16/12/2026 <NOME_PECUARISTA> MS") << "the seller only in the message";
    EXPECT_EQ(t.Mensagem, "Prezado João da Silva, Zepta Carnes de Campo Grande - MS, abate 16/12/2026 e 16/12/2026.");
}

} // namespace
