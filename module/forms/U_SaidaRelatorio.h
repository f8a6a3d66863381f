#pragma once
// Showing, printing and exporting the page report of a report base page, and the company logo
// those pages carry.
#include <string>

namespace platform::report {
class Report;
class Image;
}

namespace zepta::forms {

// Through the preview dialog, opened on the zoom item given ("Página Inteira" is 1).
void VisualizaRelatorio(platform::report::Report& relatorio, int zoomInicial);
// To the default printer; false when the report prints nothing.
bool ImprimeRelatorio(platform::report::Report& relatorio);
// To a PDF file; whether a file was produced.
bool ExportaRelatorioPdf(platform::report::Report& relatorio, const std::string& caminho);
// The logo step: once per report (the element's tag marks it loaded), the current company's
// logo; none or a failure leaves the element empty.
void CarregaLogotipo(platform::report::Image& imagem);

} // namespace zepta::forms
