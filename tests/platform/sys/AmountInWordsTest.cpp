/*
 * Pins the Portuguese wording of numbers and money amounts, and the check digits and printed
 * layout of the Brazilian CPF and CNPJ tax numbers. The checks run mostly from tables: a loop
 * feeds each row to the function under test and streams the input into the failure message, so a
 * failed row names itself and the rows after it still run. Checks that do not fit the row shape,
 * such as another currency or a refused amount, follow the loops. The tests share no state and can
 * run in any order.
 */
#include "platform/sys/AmountInWords.h"
#include "platform/sys/Documents.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::sys;

TEST(AmountInWords, ReaisAndCentavos)
{
    struct Case {
        double v;
        const char* expected;
    };
    // The joining words depend on the group that follows: 1100 and 1001 take "e" after "mil",
    // while 1234.78 takes a comma because 234 already has an "e" inside. Whole millions put "de"
    // before the currency, and 1000001 loses it again.
    const Case cases[] = {
        {1.50, "um real e cinquenta centavos"},
        {1, "um real"},
        {2, "dois reais"},
        {0.01, "um centavo"},
        {0.5, "cinquenta centavos"},
        {0, "zero reais"},
        {0.004, "zero reais"},
        {0.005, "um centavo"}, // rounds to centavos, halves away from zero
        {2.675, "dois reais e sessenta e oito centavos"},
        {100, "cem reais"},
        {101, "cento e um reais"},
        {115.16, "cento e quinze reais e dezesseis centavos"},
        {1000, "mil reais"},
        {1001, "mil e um reais"},
        {1100, "mil e cem reais"},
        {1234.78, "mil, duzentos e trinta e quatro reais e setenta e oito centavos"},
        {2000000, "dois milhões de reais"},
        {1000000, "um milhão de reais"},
        {1000001, "um milhão e um reais"},
        {1500000, "um milhão e quinhentos mil reais"},
        {21345678.9,
         "vinte e um milhões, trezentos e quarenta e cinco mil, seiscentos e setenta e oito reais e noventa centavos"},
        {3000000000.0, "três bilhões de reais"},
        {-12, "menos doze reais"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(amountInWords(c.v), c.expected) << c.v;
    // The forms go in as singular then plural, first for the unit and then for the hundredth; 1.01
    // needs both singulars.
    CurrencyWords dollars {"dólar", "dólares", "centavo", "centavos"};
    EXPECT_EQ(amountInWords(1.01, dollars), "um dólar e um centavo");
    EXPECT_EQ(numberInWords(999), "novecentos e noventa e nove");
    EXPECT_EQ(numberInWords(14), "quatorze");
    // An amount too large for the wording must throw, not come back as a shortened text.
    EXPECT_THROW(amountInWords(1e15), std::invalid_argument);
}

TEST(Documents, CpfAndCnpjCheckDigits)
{
    // Each text goes to both validators, so a valid CPF must also be refused as a CNPJ and the
    // other way round.
    struct Case {
        const char* text;
        bool cpf;
        bool cnpj;
    };
    // For 529.982.247 the weights 10 down to 2 sum to 295, which leaves 9 modulo 11, so the first
    // check digit is 11 - 9 = 2; the next round sums to 347, leaves 6 and gives 5. A run such as
    // 111.111.111-11 satisfies this arithmetic too, so it has to be refused by a rule of its own.
    const Case cases[] = {
        {"529.982.247-25", true, false},
        {"52998224725", true, false},
        {"529.982.247-24", false, false}, // last digit wrong
        {"529.982.247-15", false, false}, // first check digit wrong
        {"111.444.777-35", true, false},
        {"111.111.111-11", false, false}, // a run of one digit
        {"000.000.000-00", false, false},
        {"5299822472", false, false}, // ten digits
        {"529x982.247-25", false, false},
        {"", false, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"11.222.333/0001-80", false, false},
        {"11.444.777/0001-61", false, true},
        {"11.111.111/1111-11", false, false},
        {"00.000.000/0000-00", false, false},
        // The alphanumeric CNPJ: letters count as their code minus 48 (A = 17).
        {"12.ABC.345/01DE-35", false, true},
        {"12ABC34501DE35", false, true},
        {"12ABC34501DE36", false, false}, // check digit wrong
        {"12ABC34501DF35", false, false}, // one letter changed
        {"12abc34501de35", false, false}, // lower case is no CNPJ character
        {"AB1234560001-10", false, true},
        {"12ABC34501DE3A", false, false}, // a letter among the check digits
        {"AAAAAAAAAAAA00", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidCpf(c.text), c.cpf) << c.text;
        EXPECT_EQ(isValidCnpj(c.text), c.cnpj) << c.text;
    }
    EXPECT_EQ(cnpjCharacters("12.ABC.345/01DE-35"), "12ABC34501DE35");
    EXPECT_EQ(cnpjCharacters("11.222.333/0001-81"), "11222333000181");
    // Text that does not hold a CNPJ's characters gives an empty string, and so do the eleven
    // digits of a CPF.
    EXPECT_EQ(cnpjCharacters("ISENTO"), "");
    EXPECT_EQ(cnpjCharacters("529.982.247-25"), "");
}

TEST(Documents, CpfAndCnpjAsPrinted)
{
    const struct {
        const char *text, *printed;
    } cases[] = {
        {"52998224725", "529.982.247-25"},
        {"529.982.247-25", "529.982.247-25"},
        {"1234567890", "012.345.678-90"}, // a CPF that lost its leading zero
        {"11444777000161", "11.444.777/0001-61"},
        {"11.444.777/0001-61", "11.444.777/0001-61"},
        {"12ABC34501DE35", "12.ABC.345/01DE-35"}, // the alphanumeric CNPJ keeps its letters
        {"1234567890123", "1234567890123"}, // neither: as it is
        {"ISENTO", "ISENTO"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatCpfCnpj(c.text), c.printed) << c.text;
    // Unlike formatCpfCnpj, this one does not fall back to the CPF layout: eleven digits come back
    // untouched.
    EXPECT_EQ(formatCnpj("52998224725"), "52998224725");
}
