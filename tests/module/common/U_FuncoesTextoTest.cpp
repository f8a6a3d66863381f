/*
 * Pins down text helpers for trimming, padding and check digits by comparing literal inputs with
 * expected results. The tests share no state and can run in any order. Widths count characters and
 * not bytes, so accented letters are mixed into the alignment cases. The bar code and typeable
 * line tests start from a valid number, change one position at a time and expect a refusal.
 * Characters that are not digits are treated differently by each helper: some throw ConvertError,
 * while others skip them.
 */
#include "module/common/U_FuncoesTexto.h"

#include "platform/sys/LocalFormat.h"

#include <gtest/gtest.h>

using namespace zepta;

TEST(U_FuncoesTexto, TrimsBlanksOnly)
{
    EXPECT_EQ(TiraEspacos("  a b  "), "a b");
    EXPECT_EQ(TiraEspacos("\ta\t"), "\ta\t"); // tabs are not blanks
    EXPECT_EQ(TiraEspacos("   "), "");
    EXPECT_EQ(TiraEspacosEsquerda("  a "), "a ");
    EXPECT_EQ(TiraEspacosDireita("  a "), "  a");
    EXPECT_EQ(SomenteDigitos("123.456.789-09"), "12345678909");
    // The superscript two is a character of its own and not a decimal digit, so only the 3 is
    // kept.
    EXPECT_EQ(SomenteDigitos("R$ ²3"), "3");
    EXPECT_EQ(ReplicaCaracter('-', 4), "----");
    EXPECT_EQ(ReplicaCaracter('-', -1), "");
    EXPECT_EQ(ReplicaCaracter("─", 3), "───");
}

TEST(U_FuncoesTexto, AlignsToAWidthInCharacters)
{
    struct Case {
        // Picks the function under test in the loop below; whatever is not AD, AE, CD or CT runs
        // ZerosEsquerda.
        const char* fn;
        const char* texto;
        int tamanho;
        const char* expected;
    };
    // Padding is computed from the untrimmed length and then added to the trimmed text, so results
    // can be shorter than the width. " 12" to 5 has length 3, gets two zeros and gives "0012",
    // four characters. Centring adds only the left half: (8 - 3) / 2 = 2 blanks before "abc" and
    // none after it.
    const Case cases[] = {
        {"AD", "abc", 5, "  abc"},
        {"AD", "abcdefg", 5, "abcde"},
        {"AD", " abc ", 6, " abc"}, // blanks counted from the text as passed in
        {"AD", " abc ", 5, "abc"},
        {"AD", "abcde", 5, "abcde"},
        {"AD", "abc", -2, ""},
        {"AD", "açúcar", 8, "  açúcar"}, // accented letters are one character each
        {"AD", "Número Carcaça", 6, "Número"},
        {"AE", "abc", 5, "abc  "},
        {"AE", "abcdefg", 5, "abcde"},
        {"AE", " abc ", 6, "abc "},
        {"AE", "FÊMEA", 8, "FÊMEA   "},
        {"CD", "abc", 5, "abc  "},
        {"CD", "abcdefg", 5, "abcdefg"}, // never cut
        {"CD", " abc ", 6, "abc "},
        {"CT", "abc", 8, "  abc"},
        {"CT", "abc", 2, "abc"},
        {"CT", "ção", 7, "  ção"},
        {"ZE", "123", 7, "0000123"},
        {"ZE", "123456789", 7, "123456789"},
        {"ZE", " 12", 5, "0012"},
    };
    for (const Case& c : cases) {
        const std::string fn = c.fn;
        const std::string got = fn == "AD" ? AlinhaDireita(c.texto, c.tamanho)
            : fn == "AE"                   ? AlinhaEsquerda(c.texto, c.tamanho)
            : fn == "CD"                   ? CompletaDireita(c.texto, c.tamanho)
            : fn == "CT"                   ? CentralizaTexto(c.texto, c.tamanho)
                                           : ZerosEsquerda(c.texto, c.tamanho);
        EXPECT_EQ(got, c.expected) << c.fn << "('" << c.texto << "', " << c.tamanho << ")";
    }
}

TEST(U_FuncoesTexto, BarCodeGeneralCheckDigit)
{
    const std::string codigo = "00193373700000001000500940144816060680935031";
    EXPECT_TRUE(ValidaDVCodigoBarras(codigo));
    // The check digit is the fifth position, index 4, and is 3 here. Each of the other nine digits
    // must be refused.
    for (char d = '0'; d <= '9'; ++d) {
        if (d == '3')
            continue;
        std::string outro = codigo;
        outro[4] = d;
        EXPECT_FALSE(ValidaDVCodigoBarras(outro)) << d;
    }
    std::string trocado = codigo;
    trocado[20] = '9';
    EXPECT_FALSE(ValidaDVCodigoBarras(trocado));
    // Missing trailing positions count as zeros.
    const std::string curto = "0019";
    // Four given digits plus 40 zeros make the full length of 44, with index 4 then overwritten by
    // the candidate check digit.
    std::string completo = curto + std::string(40, '0');
    for (char d = '0'; d <= '9'; ++d) {
        completo[4] = d;
        // Which digit is right does not matter here; the short and the padded code must get the
        // same verdict for all ten.
        if (ValidaDVCodigoBarras(completo)) {
            EXPECT_TRUE(ValidaDVCodigoBarras(curto + d));
        } else {
            EXPECT_FALSE(ValidaDVCodigoBarras(curto + d));
        }
    }
    EXPECT_THROW(ValidaDVCodigoBarras("0019X373700000001000500940144816060680935031"), platform::sys::ConvertError);
    // A digit too many is answered with false, whereas a letter throws.
    EXPECT_FALSE(ValidaDVCodigoBarras(codigo + "0"));
}

TEST(U_FuncoesTexto, TypeableLineFieldCheckDigits)
{
    const std::string linha = "00190500954014481606906809350314337370000000100";
    EXPECT_TRUE(ValidaDVLinhaDigitavel(linha));
    // Positions count from 1 and are the check digits of the three fields. In the first,
    // 001905009, every second digit from the right is doubled: 9 gives 18, counted as 1 + 8, plus
    // 5, 9 and 2 makes 25, so 5 completes 30.
    for (std::size_t posicao : {10u, 21u, 32u}) {
        std::string outra = linha;
        outra[posicao - 1] = outra[posicao - 1] == '0' ? '1' : '0';
        EXPECT_FALSE(ValidaDVLinhaDigitavel(outra)) << posicao;
    }
    std::string campo = linha;
    campo[2] = '2'; // a digit of the first field
    EXPECT_FALSE(ValidaDVLinhaDigitavel(campo));
    std::string semTeste = linha;
    semTeste[40] = '9'; // positions 33 to 47 are not checked here
    EXPECT_TRUE(ValidaDVLinhaDigitavel(semTeste));
    EXPECT_THROW(ValidaDVLinhaDigitavel(linha.substr(0, 20) + "."), platform::sys::ConvertError);
}

TEST(U_FuncoesTexto, AgencyAndAccountDigit)
{
    struct Case {
        const char* numero;
        const char* expected;
    };
    // The weights run from 2 to 7 from the right and start over, and the digit is 11 minus the
    // remainder. "0000005" sums to 10, remainder 10, giving "1"; remainders 0 and 1 both give "0".
    const Case cases[] = {
        {"0000000", "0"}, {"1", "9"}, {"0000005", "1"},
        {"0000003", "5"}, {"6", "0"}, // sum 12, remainder 1: "0", never "10"
        {"1234567", "4"}, // 2+14+18+20+20+18+14 = 106, remainder 7
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitoModulo11Peso7(c.numero), c.expected) << c.numero;
    EXPECT_THROW(DigitoModulo11Peso7("12-34"), platform::sys::ConvertError);
}

TEST(U_FuncoesTexto, GenericCheckDigit)
{
    struct Case {
        const char* numero;
        int modulo;
        int expected;
    };
    // Modulo 10 weighs 2, 1, 2 from the right and adds the digits of each product: 12345 gives 1 +
    // 4 + 6 + 2 + 2 = 15, so 5. Modulo 11 weighs 2, 3, 4 and up: 10 + 12 + 12 + 10 + 6 = 50,
    // remainder 6, so 11 - 6 = 5. Modulus 7 yields 0.
    const Case cases[] = {
        {"12345", 10, 5},    {"1234-5", 10, 5}, // a non-digit uses up no weight
        {"12345", 11, 5},    {"1234-5", 11, 5}, {"0000", 10, 0},
        {"0000", 11, 0},     {"", 11, 0},       {"19", 10, 0}, // 9x2 = 18 adds 1 + 8, then 1x1: 10, a multiple of 10
        {"261533", 10, 4}, // 6 + 3 + 1 + 1 + 3 + 2 = 16
        {"5", 11, 1}, // 10: remainder 10 gives 1
        {"6", 11, 0}, // 12: remainder 1 gives 0
        {"98765432", 11, 2}, // weights 2..9 then 2 again: sum 284, r 9
        {"12345", 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitoVerificador(c.numero, c.modulo), c.expected) << c.numero << " mod " << c.modulo;
}
