#include "module/forms/U_ColunasListagem.h"

#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"

#include "platform/report/Layout.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zepta::forms {

namespace db = platform::db;
namespace rpt = platform::report;

bool AdicionaColunaListagem(PaginaListagem& p, const std::string& titulo, int largura, const std::string& campo,
                            db::Field* field, rpt::Alignment alinhamentoTitulo, rpt::Alignment alinhamentoDado)
{
    auto u = [](double px) { return rpt::fromPixels(px); };
    // 10 units right of the rightmost heading kept (the first at 1).
    int esquerda = 1;
    for (const ColunaListagem& c : *p.colunas)
        esquerda = std::max(esquerda, c.Esquerda + c.Largura + 10);

    rpt::Font negrito;
    negrito.bold = true;
    // The heading shows whole: its column is at least as wide as it is in its bold font.
    static const std::unique_ptr<rpt::TextMeasurer> medidor = rpt::makeCairoMeasurer();
    largura = std::max(largura, static_cast<int>(std::ceil(rpt::toPixels(medidor->width(negrito, titulo)))) + 2);
    rpt::Label& cab =
        p.cabecalho->addLabel(titulo, u(esquerda), u(p.topoCabecalho + 2), u(largura), u(p.alturaCabecalho - 4));
    cab.font = negrito;
    cab.alignment = alinhamentoTitulo;
    rpt::TextElement* dado;
    // Bound by name; a closed dataset is bound too and reads its fields when the report walks it.
    if (!campo.empty() && (field || !p.dataset || !p.dataset->Active())) {
        dado = &p.detalhe->addField(field ? field->FieldName() : campo, u(esquerda), u(2), u(largura),
                                    u(p.alturaDetalhe - 4), field ? field->DisplayFormat() : "");
    } else {
        // A column without a field (or with one the dataset lacks) prints nothing under its heading.
        dado = &p.detalhe->addLabel("", u(esquerda), u(2), u(largura), u(p.alturaDetalhe - 4));
    }
    dado->alignment = alinhamentoDado;
    if (p.fonteDado)
        dado->font.size = *p.fonteDado;

    rpt::Report& r = *p.relatorio;
    if (dado->right() > r.page.bodyWidth() && r.page.orientation == rpt::Orientation::Portrait) {
        r.setOrientation(rpt::Orientation::Landscape);
        if (p.paraPaisagem)
            p.paraPaisagem();
    }
    if (dado->right() > r.page.bodyWidth()) {
        // Too wide even for a landscape page: the column is left out.
        p.cabecalho->remove(cab);
        p.detalhe->remove(*dado);
        return false;
    }
    p.colunas->push_back({&cab, dado, esquerda, largura});
    return true;
}

} // namespace zepta::forms
