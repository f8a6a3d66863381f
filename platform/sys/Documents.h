#pragma once
// Check digits of Brazilian taxpayer numbers: CPF (people, 11 digits) and CNPJ (companies,
// 14 characters). The text may carry the usual marks ("123.456.789-09", "12.345.678/0001-95").
#include <string>

namespace platform::sys {

// True for 11 digits (after dropping '.', '-', '/' and blanks) whose two check digits match.
// Any other character, another count of digits or eleven equal digits is false.
bool isValidCpf(const std::string& text);
// The same for a CNPJ: 14 digits, or the alphanumeric form (the first twelve characters digits
// or upper-case letters, each valued as its character code minus 48; the two check digits
// numeric).
bool isValidCnpj(const std::string& text);
// The 14 characters of a CNPJ text with its marks dropped, when the text has the shape of one
// (numeric or alphanumeric, check digits not tested); empty otherwise.
std::string cnpjCharacters(const std::string& text);
// A CNPJ with its marks, "12.345.678/0001-95" (the alphanumeric form keeps its letters); a text
// that is not the shape of one comes back as it is.
std::string formatCnpj(const std::string& text);
// A taxpayer number as printed: with everything but digits dropped, up to 11 digits are a CPF
// "999.999.999-99" (zeros in front); more go through formatCnpj; a text without digits stays.
std::string formatCpfCnpj(const std::string& text);

} // namespace platform::sys
