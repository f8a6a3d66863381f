#pragma once
// The slip tests' expected pages: a line written as its texts at their columns, the lines of a
// page of a text document, a page compared line by line, and a page joined from its parts.
#include "platform/report/TextPrinter.h"
#include "platform/sys/Text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zepta::test {

// A page of a slip has 66 lines.
constexpr int kLinhasPagina = 66;

// Each text at its 1-based column, later ones over earlier ones; no blanks at the end.
inline std::string em(std::initializer_list<std::pair<int, std::string>> textos)
{
    namespace sys = platform::sys;
    std::string linha;
    for (const auto& [coluna, texto] : textos) {
        const size_t antes = sys::characterCount(linha);
        if (antes < size_t(coluna - 1))
            linha += std::string(size_t(coluna - 1) - antes, ' ');
        const size_t n = sys::characterCount(texto);
        linha = sys::leftCharacters(linha, size_t(coluna - 1)) + texto + sys::substrCharacters(linha, coluna - 1 + n);
    }
    while (!linha.empty() && linha.back() == ' ')
        linha.pop_back();
    return linha;
}

inline std::vector<std::string> pagina(const platform::report::TextDocument& doc, int numero)
{
    std::vector<std::string> linhas;
    for (int i = 1; i <= kLinhasPagina; ++i)
        linhas.push_back(doc.lineText(numero, i));
    return linhas;
}

inline void confere(const std::vector<std::string>& obtido, std::vector<std::string> esperado)
{
    esperado.resize(kLinhasPagina);
    ASSERT_EQ(obtido.size(), esperado.size());
    for (size_t i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(obtido[i], esperado[i]) << "line " << i + 1;
}

inline std::vector<std::string> junta(std::initializer_list<std::vector<std::string>> partes)
{
    std::vector<std::string> r;
    for (const auto& p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

} // namespace zepta::test
