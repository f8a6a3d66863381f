#pragma once
// Showing, printing and exporting the page report of a report base page, and the company logo
// those pages carry.
#include "platform/report/Report.h"

#include <string>

namespace platform::report {
class Report;
class Image;
class Label;
class Line;
class SystemField;
}

namespace zepta::forms {

// Through the preview dialog, opened on the zoom item given ("Página Inteira" is 1).
void VisualizaRelatorio(platform::report::Report& relatorio, int zoomInicial);
// To the default printer; false when the report prints nothing.
bool ImprimeRelatorio(platform::report::Report& relatorio);
// A system field (page number, print date) of a footer line: its caption, at a fixed column, on
// the line of the row before.
platform::report::BandRow LinhaSistema(const char* rotulo, const char* nomeRotulo, platform::report::SystemVariable v,
                                       const char* nome, double x, double w);
// To a PDF file; whether a file was produced.
bool ExportaRelatorioPdf(platform::report::Report& relatorio, const std::string& caminho);
// The logo step: once per report (the element's tag marks it loaded), the current company's
// logo; none or a failure leaves the element empty.
void CarregaLogotipo(platform::report::Image& imagem);

// The page header (56 units: logo, title, line along its bottom) and the page footer (a line along
// its top, the caption, "Emissão:" with the date and time, "Página:" with the page number) of a
// report base page on an A4 page with 10 mm margins. Units are 96-dpi pixels.
struct PaginaBase {
    platform::report::Image* logo;
    platform::report::Label* titulo;
    platform::report::Line* linhaCabecalho;
    platform::report::Line* linhaRodape;
    platform::report::Label* legenda;
    platform::report::Label* emissao;
    platform::report::SystemField* dataHora;
    platform::report::Label* pagina;
    platform::report::SystemField* numero;
};
PaginaBase MontaPaginaBase(platform::report::Report& relatorio, const char* fonteTitulo, double alturaRodape,
                           const std::string& legenda, const char* nomeLinhaCabecalho, const char* nomeLinhaRodape);

} // namespace zepta::forms
