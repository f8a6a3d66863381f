#pragma once
// Showing, printing and exporting the page report of a report base page, and the company logo
// those pages carry.
#include "platform/report/Report.h"

#include <string>

namespace platform::report {
struct PrinterChoice;
class TextDocument;
class Report;
class Image;
class Label;
class Line;
class SystemField;
}

namespace platform::ui {
class TPrintDialog;
}

namespace zepta::forms {

// Through the preview dialog, opened on the zoom item given ("Página Inteira" is 1).
void VisualizaRelatorio(platform::report::Report& relatorio, int zoomInicial);
// To the default printer; false when the report prints nothing.
bool ImprimeRelatorio(platform::report::Report& relatorio);
// The print dialog on the printers, the printer and the copies of `escolha`; true and the
// person's choice in `escolha` when confirmed.
bool EscolheImpressora(platform::ui::TPrintDialog& dialogo, platform::report::PrinterChoice& escolha);
// A text-printer document through the print dialog over the system's printers, then raw to the
// printer and copies chosen. With no printer configured the message says so. False when nothing
// was sent (cancelled, or no printer).
bool ImprimeTexto(platform::report::TextDocument& documento);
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
