// The header rules of a title as tables: the number's replacements on UTF-8 text, the charges
// from their percentages, the amounts of a new title per currency and the net value on a day.
#include "module/payables/titles/TituloPagarCabecalhoRegras.h"
#include "module/payables/titles/TituloPagarCustoRegras.h"

#include <gtest/gtest.h>

namespace zepta::payables {
namespace {

using platform::sys::encodeDate;

TEST(TituloPagarCabecalhoRegras, NumeroTrocaSinaisEAcentos)
{
    struct Caso {
        const char *entrada, *saida;
    };
    const Caso casos[] = {
        {"Nº 12ª$3", "N. 12..3"},
        {"AÇÃO-ÉÍÓÚ", "AÇAO-EIOU"},
        {"àáâãä èéêë ìíîï òóôõö ùúûü", "aaaaa eeee iiii ooooo uuuu"},
        {"ç Ç ñ Ñ", "ç Ç ñ Ñ"},
        {"a@b^c`d~e´f", "a.b.c.d.e.f"},
        {"OC-77/2025", "OC-77/2025"},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LimpaNumeroTitulo(c.entrada), c.saida) << c.entrada;
}

TEST(TituloPagarCabecalhoRegras, EncargosPelosPercentuaisEJurosExclusivos)
{
    Encargos e {.Valor = 1000, .JurosMulta = 2};
    EXPECT_DOUBLE_EQ(AplicaMultaPercentual(e).Multa, 20);
    // No per cent: the typed fine stays.
    EXPECT_DOUBLE_EQ(AplicaMultaPercentual({.Valor = 1000, .Multa = 7}).Multa, 7);

    const Encargos mora = AplicaMoraPercentual({.Valor = 1000, .JurosMora = 0.1, .ValorJuros = 5});
    EXPECT_DOUBLE_EQ(mora.MoraDiaria, 1);
    EXPECT_DOUBLE_EQ(mora.ValorJuros, 0);

    const Encargos juros = AplicaJuros({.Valor = 1000, .JurosMora = 0.1, .MoraDiaria = 1, .ValorJuros = 5});
    EXPECT_DOUBLE_EQ(juros.MoraDiaria, 0);
    EXPECT_DOUBLE_EQ(juros.JurosMora, 0);
    EXPECT_DOUBLE_EQ(juros.ValorJuros, 5);
}

TEST(TituloPagarCabecalhoRegras, ValoresDoTituloNovoPelaMoeda)
{
    const ValoresMoeda estrangeira = ValoresDoTituloNovo(100, 2, 5.2);
    EXPECT_DOUBLE_EQ(estrangeira.ValorTitulo, 520);
    EXPECT_DOUBLE_EQ(estrangeira.ValorTotal, 100);
    EXPECT_DOUBLE_EQ(estrangeira.ValorAtualizado, 520);
    EXPECT_DOUBLE_EQ(estrangeira.ValorAberto, 100);
    const ValoresMoeda nacional = ValoresDoTituloNovo(100, 1, 1);
    EXPECT_DOUBLE_EQ(nacional.ValorTitulo, 100);
    EXPECT_DOUBLE_EQ(nacional.ValorTotal, 100);
    // A missing quote keeps the title's value instead of making it 0.
    EXPECT_DOUBLE_EQ(ValoresDoTituloNovo(100, 2, IndiceHojeOuUm(std::nullopt)).ValorTitulo, 100);
    EXPECT_DOUBLE_EQ(IndiceHojeOuUm(5.2), 5.2);
}

TEST(TituloPagarCabecalhoRegras, ValorLiquidoPorCaso)
{
    const double segunda = encodeDate(2025, 3, 10), terca = encodeDate(2025, 3, 11);
    const double sabado = encodeDate(2025, 3, 8), domingo = encodeDate(2025, 3, 9);
    const double daqui5 = segunda + 5;
    struct Caso {
        const char* nome;
        EntradaValorLiquido e;
        double esperado;
    };
    const Caso casos[] = {
        {"monday after a saturday due day",
         {.Valor = 1000, .VencimentoOriginal = sabado, .Multa = 20, .MoraDiaria = 1, .Hoje = segunda},
         1000},
        {"monday after a sunday due day",
         {.Valor = 1000, .VencimentoOriginal = domingo, .Multa = 20, .MoraDiaria = 1, .Hoje = segunda},
         1000},
        {"tuesday, three days late",
         {.Valor = 1000, .VencimentoOriginal = sabado, .Multa = 20, .MoraDiaria = 1, .Hoje = terca},
         1023},
        {"rebate with discount: the daily discount is ignored",
         {.Valor = 1000,
          .Abatimento = 100,
          .VencimentoOriginal = daqui5,
          .DataDesconto = daqui5,
          .Desconto = 10,
          .TipoDesconto = "$",
          .DescontoDiario = 1,
          .Hoje = segunda},
         890},
        {"rebate without discount: the daily discount counts",
         {.Valor = 1000, .Abatimento = 100, .VencimentoOriginal = daqui5, .DescontoDiario = 1, .Hoje = segunda},
         895},
        {"no rebate: both discounts count",
         {.Valor = 1000,
          .VencimentoOriginal = daqui5,
          .DataDesconto = daqui5,
          .Desconto = 10,
          .TipoDesconto = "$",
          .DescontoDiario = 1,
          .Hoje = segunda},
         985},
        {"discount in per cent",
         {.Valor = 500, .DataDesconto = daqui5, .Desconto = 10, .TipoDesconto = "%", .Hoje = segunda},
         450},
        {"discount date passed",
         {.Valor = 500, .DataDesconto = segunda - 1, .Desconto = 10, .TipoDesconto = "$", .Hoje = segunda},
         500},
        {"settled", {.Liquidado = true, .Valor = 1000, .Hoje = segunda}, 0},
        {"slip fee added", {.Valor = 1000, .TaxaBoleto = 3.5, .Hoje = segunda}, 1003.5},
        {"interest always counts",
         {.Valor = 1000, .VencimentoOriginal = daqui5, .ValorJuros = 5, .Hoje = segunda},
         1005},
        {"no due date: not late", {.Valor = 1000, .Multa = 20, .MoraDiaria = 1, .Hoje = segunda}, 1000},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(ValorLiquidoCalculado(c.e), c.esperado) << c.nome;
}

} // namespace
} // namespace zepta::payables
