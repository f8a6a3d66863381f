#pragma once
// Check digits of Brazilian taxpayer numbers: CPF (people, 11 digits) and CNPJ (companies,
// 14 digits). The text may carry the usual marks ("123.456.789-09", "12.345.678/0001-95").
#include <string>

namespace platform::sys {

// True for 11 digits (after dropping '.', '-', '/' and blanks) whose two check digits match.
// Any other character, another count of digits or eleven equal digits is false.
bool isValidCpf(const std::string& text);
// The same for 14 digits.
bool isValidCnpj(const std::string& text);

} // namespace platform::sys
