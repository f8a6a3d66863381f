/*
 * Cleans, pads and cuts texts to a width, and computes or checks the check digits of payment slips
 * and other numbers. Widths are counted in characters, while the digit routines work on single
 * bytes and expect ASCII digits. The check-digit functions share one pattern: multiply digits by
 * cycling weights, add up, and turn the remainder into the expected digit. They differ in the
 * weights, the direction, and how remainders without a one-digit answer are handled.
 */
#include "module/common/U_FuncoesTexto.h"

#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"

#include <cstddef>

namespace zepta {

namespace {

int Caracteres(const std::string& s) { return static_cast<int>(platform::sys::characterCount(s)); }

std::string Primeiros(const std::string& s, int n)
{
    // The test on n also guards the cast: a negative number turned into size_t would become a huge
    // length.
    return n > 0 ? platform::sys::leftCharacters(s, static_cast<std::size_t>(n)) : std::string();
}

std::string Brancos(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

// The digit at a 1-based position; positions past the end read as 0.
int DigitoNaPosicao(const std::string& s, std::size_t posicao)
{
    // A short code is thus read as if filled with zeros on the right, while a character that is no
    // digit raises an error instead of counting as 0. Positions start at 1; 0 is not allowed.
    if (posicao > s.size())
        return 0;
    const char c = s[posicao - 1];
    if (c < '0' || c > '9')
        throw platform::sys::ConvertError("'" + std::string(1, c) + "' is not a valid integer value");
    return c - '0';
}

// Adds the two digits of a product of up to 99: 7 * 2 = 14 gives 5.
int SomaDosAlgarismos(int produto) { return produto / 10 + produto % 10; }

} // namespace

std::string SomenteDigitos(const std::string& Texto)
{
    std::string out;
    for (char c : Texto)
        if (c >= '0' && c <= '9')
            out.push_back(c);
    return out;
}

std::string TiraEspacosEsquerda(const std::string& Texto)
{
    const std::size_t p = Texto.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : Texto.substr(p);
}

std::string TiraEspacosDireita(const std::string& Texto)
{
    const std::size_t p = Texto.find_last_not_of(' ');
    return p == std::string::npos ? std::string() : Texto.substr(0, p + 1);
}

std::string TiraEspacos(const std::string& Texto) { return platform::sys::trim(Texto, " "); }

std::string ReplicaCaracter(const std::string& Caracter, int Quantidade)
{
    std::string out;
    for (int i = 0; i < Quantidade; ++i)
        out += Caracter;
    return out;
}

std::string ReplicaCaracter(char Caracter, int Quantidade)
{
    return ReplicaCaracter(std::string(1, Caracter), Quantidade);
}

std::string AlinhaDireita(const std::string& Texto, int Tamanho)
{
    const std::string T = TiraEspacos(Texto);
    // A text that is too long keeps its first characters, although the alignment is to the right.
    // "ABC" in 5 gives two blanks and then "ABC".
    if (Caracteres(T) > Tamanho)
        return Primeiros(T, Tamanho);
    return Brancos(Tamanho - Caracteres(Texto)) + T;
}

std::string AlinhaEsquerda(const std::string& Texto, int Tamanho)
{
    const std::string T = TiraEspacos(Texto);
    if (Caracteres(T) > Tamanho)
        return Primeiros(T, Tamanho);
    return T + Brancos(Tamanho - Caracteres(Texto));
}

std::string CompletaDireita(const std::string& Texto, int Tamanho)
{
    // Never cuts, unlike AlinhaEsquerda: "ABCDEF" with a width of 4 comes back whole.
    return TiraEspacos(Texto) + Brancos(Tamanho - Caracteres(Texto));
}

std::string CentralizaTexto(const std::string& Texto, int Tamanho)
{
    // Only the left side is padded, with half the free space rounded down: "ABC" in 8 gets two
    // blanks.
    return Brancos((Tamanho - Caracteres(Texto)) / 2) + TiraEspacos(Texto);
}

std::string ZerosEsquerda(const std::string& Texto, int Tamanho)
{
    // "42" with a width of 7 gives "0000042"; a longer text is not cut.
    const int zeros = Tamanho - Caracteres(Texto);
    return (zeros > 0 ? std::string(static_cast<std::size_t>(zeros), '0') : std::string()) + TiraEspacos(Texto);
}

bool ValidaDVCodigoBarras(const std::string& CodigoBarras)
{
    if (CodigoBarras.size() > 44)
        return false;
    int soma = 0;
    int peso = 2;
    // Goes from right to left with weights 2 to 9 and then 2 again. Position 5 holds the check
    // digit itself, so it is left out of the sum and uses up no weight.
    for (std::size_t posicao = 44; posicao >= 1; --posicao) {
        if (posicao == 5)
            continue;
        soma += DigitoNaPosicao(CodigoBarras, posicao) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // A sum of 25 leaves 3, so the digit must be 8. Remainders 0 and 1 would give 11 and 10, which
    // are not single digits, and count as 1.
    const int esperado = (r == 0 || r == 1 || r == 10) ? 1 : 11 - r;
    return DigitoNaPosicao(CodigoBarras, 5) == esperado;
}

bool ValidaDVLinhaDigitavel(const std::string& LinhaDigitavel)
{
    if (LinhaDigitavel.size() > 47)
        return false;
    struct Campo {
        std::size_t inicio, fim, digito;
        int primeiroPeso;
    };
    // Each entry gives the first and last position, the check digit's position and the first
    // weight. The first field has nine digits and the others ten, so the starting weights differ
    // to let the last digit of each field get weight 2.
    const Campo campos[] = {{1, 9, 10, 2}, {11, 20, 21, 1}, {22, 31, 32, 1}};
    bool valido = true;
    // A wrong digit does not stop the loop, so a character that is no digit in a later field still
    // raises its error. Positions 33 to 47 are not examined.
    for (const Campo& campo : campos) {
        int soma = 0;
        int peso = campo.primeiroPeso;
        for (std::size_t p = campo.inicio; p <= campo.fim; ++p) {
            soma += SomaDosAlgarismos(DigitoNaPosicao(LinhaDigitavel, p) * peso);
            peso = peso == 2 ? 1 : 2;
        }
        // A sum of 27 leaves 7, so the digit must be 3; a multiple of 10 needs 0.
        const int esperado = soma % 10 == 0 ? 0 : 10 - soma % 10;
        if (DigitoNaPosicao(LinhaDigitavel, campo.digito) != esperado)
            valido = false;
    }
    return valido;
}

std::string DigitoModulo11Peso7(const std::string& Numero)
{
    const std::string N = ZerosEsquerda(Numero, 7);
    static const int pesos[] = {2, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        // Outer blanks count towards the width in ZerosEsquerda but are then trimmed, so N can end
        // up shorter than seven. That raises an error rather than reading zeros past the end.
        if (i >= N.size())
            throw platform::sys::ConvertError("'' is not a valid integer value");
        // For "123", N is "0000123" and the sum is 1*4 + 2*3 + 3*2 = 16. That leaves 5, and the
        // result is "6". Digits after the seventh are not used.
        soma += DigitoNaPosicao(N, i + 1) * pesos[i];
    }
    const int r = soma % 11;
    return r <= 1 ? "0" : std::to_string(11 - r);
}

int DigitoVerificador(const std::string& Numero, int Modulo)
{
    if (Modulo != 10 && Modulo != 11)
        return 0;
    int soma = 0;
    int peso = 2;
    for (auto it = Numero.rbegin(); it != Numero.rend(); ++it) {
        // Punctuation is skipped without moving the weight on, so "12.345-6" and "123456" give the
        // same digit.
        if (*it < '0' || *it > '9')
            continue;
        const int produto = (*it - '0') * peso;
        if (Modulo == 10) {
            soma += SomaDosAlgarismos(produto);
            peso = peso == 2 ? 1 : 2;
        } else {
            soma += produto;
            peso = peso == 9 ? 2 : peso + 1;
        }
    }
    // No digits at all, or only zeros, end here with 0.
    if (soma == 0)
        return 0;
    // "124" with modulo 10 adds 8 + 2 + 2 = 12, which leaves 2 and gives 8. "123" with modulo 11
    // adds 6 + 6 + 4 = 16, which leaves 5 and gives 6.
    const int r = soma % Modulo;
    if (r == 0)
        return 0;
    if (Modulo == 10)
        return 10 - r;
    // A remainder of 1 would give 10, which does not fit in one digit, so it is returned as 0.
    return r == 1 ? 0 : 11 - r;
}

} // namespace zepta
