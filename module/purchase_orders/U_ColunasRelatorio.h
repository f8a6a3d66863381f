#pragma once
// The tables of the settlement report and of the slaughter slips: column titles and cells at
// fixed places, and captions with their fields, as band rows.
#include "module/common/U_LinhasRelatorio.h"
#include "platform/report/Report.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace zepta::purchase_orders {

// A table's column: title, field, place and width (mm), format (empty: a text, left-aligned).
struct ColunaRelatorio {
    const char* titulo;
    const char* campo;
    double x, w;
    const char* formato;
};

// The titles on one line with a rule under it; the cells on one line. Elements are named
// prefix + field.
std::vector<platform::report::BandRow> TitulosColunas(std::span<const ColunaRelatorio> colunas,
                                                      const std::string& prefixo, double tamanho = 7);
std::vector<platform::report::BandRow> CelulasColunas(std::span<const ColunaRelatorio> colunas,
                                                      const std::string& prefixo, double tamanho = 7);
// A caption and its field on a new line (the field named "fld" + field).
platform::report::BandRow ParRelatorio(const char* rotulo, const std::string& nomeRotulo, const char* campo,
                                       double largura = 0, const char* formato = "");
// The row on the line of the row before.
platform::report::BandRow NaMesmaLinha(platform::report::BandRow r);

// One row of values a band prints beside its captions (summaries, footers), by field name.
class ValoresRelatorio : public platform::report::RowSource {
public:
    std::map<std::string, platform::report::Value, std::less<>> campos;
    void first() override { }
    void next() override { }
    void prior() override { }
    bool eof() const override { return false; }
    bool isEmpty() const override { return false; }
    bool hasField(std::string_view n) const override { return campos.count(n) > 0; }
    platform::report::Value value(std::string_view n) const override
    {
        const auto c = campos.find(n);
        return c == campos.end() ? platform::report::Value() : c->second;
    }
};

} // namespace zepta::purchase_orders
