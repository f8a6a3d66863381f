#include "module/purchase_orders/U_OrdemCompraArquivosRomaneio.h"

#include "module/purchase_orders/U_OrdemCompraRomaneioIJ.h"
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

EscritorArquivoRomaneio ArquivoRomaneioDoLayout(LayoutRomaneio layout)
{
    static const std::map<LayoutRomaneio, EscritorArquivoRomaneio> escritores = {
        {LayoutRomaneio::I, grava<ImprimeRomaneioLayoutI>},
        {LayoutRomaneio::J, grava<ImprimeRomaneioLayoutJ>},
    };
    const auto e = escritores.find(layout);
    return e == escritores.end() ? EscritorArquivoRomaneio() : e->second;
}

} // namespace zepta::purchase_orders
