#include "module/common/U_LinhasRelatorio.h"

#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"

#include <memory>

namespace zepta {

namespace db = platform::db;
namespace rpt = platform::report;

rpt::Font FonteRelatorio(double tamanho, bool negrito)
{
    rpt::Font f;
    f.size = tamanho;
    f.bold = negrito;
    return f;
}

rpt::Alignment AlinhamentoColuna(const ColunaRelatorio& c)
{
    if (c.alinhamento)
        return *c.alinhamento;
    return *c.formato ? rpt::Alignment::Right : rpt::Alignment::Left;
}

std::vector<rpt::BandRow> TitulosColunas(std::span<const ColunaRelatorio> colunas, const std::string& prefixo,
                                         double tamanho)
{
    std::vector<rpt::BandRow> linhas;
    for (const ColunaRelatorio& c : colunas)
        linhas.push_back({.caption = c.titulo,
                          .width = c.w,
                          .sameLine = !linhas.empty(),
                          .alignment = AlinhamentoColuna(c),
                          .column = c.x,
                          .font = FonteRelatorio(tamanho, true),
                          .captionName = prefixo + c.campo});
    if (!linhas.empty())
        linhas.back().ruleBelow = true;
    return linhas;
}

std::vector<rpt::BandRow> CelulasColunas(std::span<const ColunaRelatorio> colunas, const std::string& prefixo,
                                         std::optional<double> tamanho)
{
    std::vector<rpt::BandRow> linhas;
    for (const ColunaRelatorio& c : colunas) {
        rpt::BandRow r {.field = c.campo,
                        .width = c.w,
                        .sameLine = !linhas.empty(),
                        .displayFormat = c.formato,
                        .alignment = AlinhamentoColuna(c),
                        .column = c.x,
                        .fieldName = prefixo + c.campo};
        if (tamanho)
            r.font = FonteRelatorio(*tamanho, false);
        linhas.push_back(std::move(r));
    }
    return linhas;
}

void TLinhasDataSet::first() { ds_->First(); }
void TLinhasDataSet::next() { ds_->Next(); }
void TLinhasDataSet::prior() { ds_->Prior(); }
bool TLinhasDataSet::eof() const { return ds_->Eof(); }
bool TLinhasDataSet::isEmpty() const { return !ds_->Active() || ds_->IsEmpty(); }

bool TLinhasDataSet::hasField(std::string_view name) const { return ds_->FindField(name) != nullptr; }

rpt::Value TLinhasDataSet::value(std::string_view name) const
{
    db::Field* f = ds_->FindField(name);
    if (!f)
        throw rpt::ReportError("field not found in the report's dataset: " + std::string(name));
    if (!ds_->Active() || f->IsNull())
        return {};
    switch (f->DataType()) {
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
    case db::FieldType::Word:
    case db::FieldType::Largeint:
        return rpt::Value(f->AsInteger());
    case db::FieldType::Float:
    case db::FieldType::Currency:
    case db::FieldType::BCD:
        return rpt::Value(f->AsFloat());
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::DateTime:
        return rpt::Value::date(f->AsDateTime());
    case db::FieldType::Blob:
        return rpt::Value(std::make_shared<const std::vector<std::uint8_t>>(f->AsBlob()));
    default:
        // a field that gives its own text prints it
        return rpt::Value(f->OnGetText ? f->DisplayText() : f->AsString());
    }
}

TParadaDataSet::TParadaDataSet(db::DataSet& dataSet)
    : ds_(dataSet)
{
    ds_.DisableControls();
    if (ds_.Active() && !ds_.IsEmpty())
        bookmark_ = ds_.GetBookmark().id;
}

TParadaDataSet::~TParadaDataSet()
{
    try {
        db::Bookmark b {bookmark_};
        if (bookmark_ && ds_.Active() && ds_.BookmarkValid(b))
            ds_.GotoBookmark(b);
    } catch (...) {
        // Coming back to the row is a courtesy; the report has already been made.
    }
    ds_.EnableControls();
}

} // namespace zepta
