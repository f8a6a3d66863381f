#pragma once
// The weighing slip of a lot as a text file, per slip layout: the settlement e-mail attaches one
// such file per chosen lot, written by the writer of the installation's layout: layouts G, I and J
// their own, layout H (a page report) none, every other layout the default slip's.
#include "module/purchase_orders/slips/U_OrdemCompraRomaneio.h"

#include <functional>
#include <string>

namespace zepta::purchase_orders {

// Writes the slip of lot `idLoteAbate` to the file `arquivo`.
using EscritorArquivoRomaneio = std::function<void(double idLoteAbate, const std::string& arquivo)>;

// The writer of `layout`, or an empty function when the layout writes no text file.
EscritorArquivoRomaneio ArquivoRomaneioDoLayout(LayoutRomaneio layout);

// The default slip of the lot as a text file, in the variant of layout_pesagem_carcaca.
void GeraArquivoRomaneioPadrao(double idLoteAbate, const std::string& arquivo);

} // namespace zepta::purchase_orders
