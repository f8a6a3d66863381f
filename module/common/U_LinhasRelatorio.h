#pragma once
// A dataset as the rows of a page report: the report's cursor moves the dataset itself, and the
// fields are read by name with their types (numbers, dates, texts, pictures). And the one builder
// of a report table: its column titles and its cells as band rows at fixed columns.
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::db {
class DataSet;
}

namespace zepta {

// A report font of the given size (points), bold or not, in the report's family.
platform::report::Font FonteRelatorio(double tamanho, bool negrito);

// A report table's column: title, field, place and width (mm), display format (empty: a text)
// and alignment (none: right for a formatted column, left for a text).
struct ColunaRelatorio {
    const char* titulo;
    const char* campo;
    double x, w;
    const char* formato = "";
    std::optional<platform::report::Alignment> alinhamento = std::nullopt;
};
platform::report::Alignment AlinhamentoColuna(const ColunaRelatorio& c);

// The titles on one line, bold at `tamanho` points, with a rule under the line; the cells on one
// line, at `tamanho` points (none: the band style's field font). Each element is named prefix +
// field.
std::vector<platform::report::BandRow> TitulosColunas(std::span<const ColunaRelatorio> colunas,
                                                      const std::string& prefixo, double tamanho = 7);
std::vector<platform::report::BandRow> CelulasColunas(std::span<const ColunaRelatorio> colunas,
                                                      const std::string& prefixo, std::optional<double> tamanho = 7);

class TLinhasDataSet : public platform::report::RowSource {
public:
    explicit TLinhasDataSet(platform::db::DataSet& dataSet)
        : ds_(&dataSet)
    {
    }
    platform::db::DataSet& DataSet() const { return *ds_; }

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    bool isEmpty() const override;
    bool hasField(std::string_view name) const override;
    // Throws ReportError for a field the dataset does not have.
    platform::report::Value value(std::string_view name) const override;

private:
    platform::db::DataSet* ds_;
};

// Keeps a dataset still for a report walking it: its controls are not told of each move, and
// the row it was on is current again afterwards.
class TParadaDataSet {
public:
    explicit TParadaDataSet(platform::db::DataSet& dataSet);
    ~TParadaDataSet();
    TParadaDataSet(const TParadaDataSet&) = delete;
    TParadaDataSet& operator=(const TParadaDataSet&) = delete;

private:
    platform::db::DataSet& ds_;
    unsigned long long bookmark_ = 0; // the row to come back to (0: none)
};

} // namespace zepta
