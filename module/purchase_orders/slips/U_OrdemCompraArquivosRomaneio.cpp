#include "module/purchase_orders/slips/U_OrdemCompraArquivosRomaneio.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioDados.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioG.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioIJ.h"
#include "platform/report/TextPrinter.h"

#include <map>

namespace zepta::purchase_orders {

namespace {

// Each writer composes on a document of its own, never printed.
template <void (*Layout)(platform::report::TextDocument&, bool, const std::string&, double)>
void grava(double idLoteAbate, const std::string& arquivo)
{
    platform::report::TextDocument documento;
    Layout(documento, false, arquivo, idLoteAbate);
}

} // namespace

void GeraArquivoRomaneioPadrao(double idLoteAbate, const std::string& arquivo)
{
    // read in full before the page opens: a failed read writes no file
    const DadosRomaneio dados = LeDadosRomaneio(platform::db::Variant(idLoteAbate));
    const VarianteRomaneio variante = VarianteDoRomaneio(ValorConfiguracao("layout_pesagem_carcaca").asText());
    platform::report::TextDocument documento;
    ComPaginaRomaneio(documento, 90, [&](PaginaRomaneio& p) {
        CompoeArquivoRomaneioPadrao(p, dados, variante);
        documento.writeTextFile(arquivo);
    });
}

EscritorArquivoRomaneio ArquivoRomaneioDoLayout(LayoutRomaneio layout)
{
    static const std::map<LayoutRomaneio, EscritorArquivoRomaneio> escritores = {
        {LayoutRomaneio::I, grava<ImprimeRomaneioLayoutI>},
        {LayoutRomaneio::J, grava<ImprimeRomaneioLayoutJ>},
        {LayoutRomaneio::G, grava<GeraArquivoRomaneioLayoutG>},
    };
    // the page-report slips have no text file
    if (layout == LayoutRomaneio::H)
        return {};
    const auto e = escritores.find(layout);
    return e == escritores.end() ? EscritorArquivoRomaneio(GeraArquivoRomaneioPadrao) : e->second;
}

} // namespace zepta::purchase_orders
