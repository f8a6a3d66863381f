#include "platform/sys/Documents.h"

#include <optional>

namespace platform::sys {

namespace {

std::optional<std::string> digitsOf(const std::string& text, std::size_t count)
{
    std::string d;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            d.push_back(c);
        else if (c != '.' && c != '-' && c != '/' && c != ' ')
            return std::nullopt;
    }
    if (d.size() != count)
        return std::nullopt;
    // A run of one digit passes the arithmetic but is no real number.
    if (d.find_first_not_of(d[0]) == std::string::npos)
        return std::nullopt;
    return d;
}

// Modulus-11 check digit of the first n digits with the given weights (left to right).
int checkDigit(const std::string& d, const int* weights, std::size_t n)
{
    int sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += (d[i] - '0') * weights[i];
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

bool isValidCpf(const std::string& text)
{
    const auto d = digitsOf(text, 11);
    if (!d)
        return false;
    static const int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(*d, w1, 9) == (*d)[9] - '0' && checkDigit(*d, w2, 10) == (*d)[10] - '0';
}

std::string cnpjCharacters(const std::string& text)
{
    std::string d;
    for (char c : text) {
        if (c == '.' || c == '-' || c == '/' || c == ' ')
            continue;
        const bool digit = c >= '0' && c <= '9';
        const bool letter = c >= 'A' && c <= 'Z';
        // Letters only among the first twelve; the check digits are always digits.
        if (!digit && !(letter && d.size() < 12))
            return {};
        d.push_back(c);
    }
    if (d.size() != 14)
        return {};
    return d;
}

bool isValidCnpj(const std::string& text)
{
    const std::string d = cnpjCharacters(text);
    if (d.empty() || d.find_first_not_of(d[0]) == std::string::npos)
        return false;
    static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // checkDigit values each character as its code minus '0': a letter counts from 17 (A).
    return checkDigit(d, w1, 12) == d[12] - '0' && checkDigit(d, w2, 13) == d[13] - '0';
}

namespace {

std::string onlyDigits(const std::string& text)
{
    std::string d;
    for (char c : text)
        if (c >= '0' && c <= '9')
            d += c;
    return d;
}

} // namespace

std::string formatCnpj(const std::string& text)
{
    std::string d = cnpjCharacters(text);
    if (d.empty())
        d = onlyDigits(text);
    if (d.size() != 14)
        return text;
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
}

std::string formatCpfCnpj(const std::string& text)
{
    const std::string d = onlyDigits(text);
    if (d.empty())
        return text;
    if (d.size() > 11 || cnpjCharacters(text).size() == 14)
        return formatCnpj(text);
    const std::string c = std::string(11 - d.size(), '0') + d;
    return c.substr(0, 3) + "." + c.substr(3, 3) + "." + c.substr(6, 3) + "-" + c.substr(9, 2);
}

} // namespace platform::sys
