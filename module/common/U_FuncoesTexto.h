#pragma once
// Fixed-width text helpers of the weighing slips and the check digits of bank slips.
// Pure functions, no database. Widths count characters (UTF-8 code points), and "blank" is the
// space character only.
#include <string>

namespace zepta {

std::string SomenteDigitos(const std::string& Texto);
std::string TiraEspacosEsquerda(const std::string& Texto);
std::string TiraEspacosDireita(const std::string& Texto);
std::string TiraEspacos(const std::string& Texto);
std::string ReplicaCaracter(const std::string& Caracter, int Quantidade);
std::string ReplicaCaracter(char Caracter, int Quantidade);

// The padding counts of these helpers use the length of Texto as passed in, before its blanks
// are trimmed: a text with surrounding blanks comes out that many characters short. The slips
// are laid out with this rule.
std::string AlinhaDireita(const std::string& Texto, int Tamanho);
std::string AlinhaEsquerda(const std::string& Texto, int Tamanho);
std::string CompletaDireita(const std::string& Texto, int Tamanho);
std::string CentralizaTexto(const std::string& Texto, int Tamanho);
std::string ZerosEsquerda(const std::string& Texto, int Tamanho);

// The general check digit (position 5) of a 44-digit bank-slip bar code.
// A non-digit raises platform::sys::ConvertError; a text longer than 44 characters is false.
bool ValidaDVCodigoBarras(const std::string& CodigoBarras);
// The three field check digits (positions 10, 21, 32) of a 47-digit typeable line.
bool ValidaDVLinhaDigitavel(const std::string& LinhaDigitavel);
// Check digit of an agency or account number of up to 7 digits (weights 2, 7, 6, 5, 4, 3, 2).
std::string DigitoModulo11Peso7(const std::string& Numero);
// Generic modulus-10 or modulus-11 check digit; non-digits are skipped.
int DigitoVerificador(const std::string& Numero, int Modulo);

} // namespace zepta
