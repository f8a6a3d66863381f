#pragma once
// Amounts written out in Portuguese, as receipts and cheques print them:
// 1234.78 -> "mil, duzentos e trinta e quatro reais e setenta e oito centavos".
#include <string>

namespace platform::sys {

struct CurrencyWords {
    std::string unitSingular = "real";
    std::string unitPlural = "reais";
    std::string centSingular = "centavo";
    std::string centPlural = "centavos";
};

// Lower case; the value is rounded to centavos (halves away from zero). Zero is "zero reais";
// a negative amount starts with "menos ". Throws std::invalid_argument from 10^15 on.
std::string amountInWords(double value, const CurrencyWords& words = {});

// A whole number in words, masculine: 21 -> "vinte e um", 1000 -> "mil".
std::string numberInWords(long long value);

} // namespace platform::sys
