#include "module/purchase_orders/U_ColunasRelatorio.h"

namespace zepta::purchase_orders {

namespace rpt = platform::report;

std::vector<rpt::BandRow> TitulosColunas(std::span<const ColunaRelatorio> colunas, const std::string& prefixo,
                                         double tamanho)
{
    std::vector<rpt::BandRow> linhas;
    for (const ColunaRelatorio& c : colunas)
        linhas.push_back({.caption = c.titulo,
                          .width = c.w,
                          .sameLine = !linhas.empty(),
                          .alignment = *c.formato ? rpt::Alignment::Right : rpt::Alignment::Left,
                          .column = c.x,
                          .font = FonteRelatorio(tamanho, true),
                          .captionName = prefixo + c.campo});
    linhas.back().ruleBelow = true;
    return linhas;
}

std::vector<rpt::BandRow> CelulasColunas(std::span<const ColunaRelatorio> colunas, const std::string& prefixo,
                                         double tamanho)
{
    std::vector<rpt::BandRow> linhas;
    for (const ColunaRelatorio& c : colunas)
        linhas.push_back({.field = c.campo,
                          .width = c.w,
                          .sameLine = !linhas.empty(),
                          .displayFormat = c.formato,
                          .alignment = *c.formato ? rpt::Alignment::Right : rpt::Alignment::Left,
                          .column = c.x,
                          .font = FonteRelatorio(tamanho, false),
                          .fieldName = prefixo + c.campo});
    return linhas;
}

rpt::BandRow ParRelatorio(const char* rotulo, const std::string& nomeRotulo, const char* campo, double largura,
                          const char* formato)
{
    return {.caption = rotulo,
            .field = campo,
            .width = largura,
            .displayFormat = formato,
            .captionName = nomeRotulo,
            .fieldName = std::string("fld") + campo};
}

rpt::BandRow NaMesmaLinha(rpt::BandRow r)
{
    r.sameLine = true;
    return r;
}

} // namespace zepta::purchase_orders
