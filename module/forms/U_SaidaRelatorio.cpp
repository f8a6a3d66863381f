/*
 * Sends reports to the screen, a printer or a PDF file, and builds the page header and footer that
 * the report base classes share. The print dialog step is common to the preview and to text
 * documents: both pass a PrinterChoice through EscolheImpressora. The logo is loaded separately
 * from the page building, when a before-print event asks for it.
 */
#include "module/forms/U_SaidaRelatorio.h"
#include "module/common/U_Dialogo.h"

#include <algorithm>

#include "module/common/U_FuncoesBanco.h"
#include "module/forms/U_Preview.h"
#include "platform/report/Picture.h"
#include "platform/report/Printing.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextPrinter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace rpt = platform::report;

void VisualizaRelatorio(rpt::Report& relatorio, int zoomInicial)
{
    ComDialogo<TF_Preview>(&ui::Application(), [&](TF_Preview& preview) {
        preview.ZoomInicial = zoomInicial;
        preview.Execute(relatorio);
    });
}

bool ImprimeRelatorio(rpt::Report& relatorio)
{
    rpt::PrintJob job;
    job.title = relatorio.title;
    return rpt::printReport(relatorio, job);
}

// The choice is both input and output: it fills the dialog and is overwritten only when the dialog
// is accepted. On false the caller finds it unchanged.
bool EscolheImpressora(ui::TPrintDialog& dialogo, rpt::PrinterChoice& escolha)
{
    dialogo.Printers = escolha.printers;
    dialogo.Printer = escolha.printer;
    dialogo.Copies = escolha.copies;
    if (!dialogo.Execute())
        return false;
    escolha.printer = dialogo.Printer;
    // A count of zero or less becomes one copy.
    escolha.copies = std::max(dialogo.Copies, 1);
    return true;
}

bool ImprimeTexto(rpt::TextDocument& documento)
{
    DialogoTemporario<ui::TPrintDialog> dialogo(&ui::Application());
    dialogo->SetName("PrintDialogTexto");
    try {
        // The document gets the dialog as a callback and decides when to call it. The callback
        // holds the dialog by reference, so it must not be kept after setup returns.
        return documento.setup([&dialogo](rpt::PrinterChoice& c) { return EscolheImpressora(*dialogo, c); });
    } catch (const rpt::ReportError& e) {
        ui::MessageDlg(e.what(), ui::MsgDlgType::Warning, ui::mbOK);
        return false;
    }
}

bool ExportaRelatorioPdf(rpt::Report& relatorio, const std::string& caminho)
{
    return rpt::exportPdf(relatorio, caminho);
}

void CarregaLogotipo(rpt::Image& imagem)
{
    // The tag marks an image already dealt with. A hidden image is left unmarked, so it can still
    // get its logo if it is made visible later.
    if (!imagem.visible || imagem.tag != 0)
        return;
    // Marked before the attempt, so that a missing or failing logo is not looked up again at every
    // before-print event.
    imagem.tag = 1;
    try {
        if (auto logo = LogotipoEmpresa())
            imagem.setPicture(logo->bytes());
    } catch (const std::exception&) {
        // A logo that cannot be shown leaves its area empty.
    }
}

// Fills the given report with the common header and footer and returns pointers to the elements.
// These belong to the report's bands, so they are valid only as long as the report is.
PaginaBase MontaPaginaBase(rpt::Report& r, const char* fonteTitulo, double alturaRodape, const std::string& legenda,
                           const char* nomeLinhaCabecalho, const char* nomeLinhaRodape)
{
    auto u = [](double px) { return rpt::fromPixels(px); };
    PaginaBase p {};
    r.name = "QuickRep1";
    r.page = rpt::PageSetup::a4(10);
    // A4 is 210 mm wide; less 10 mm on each side this leaves 190 mm, about 718 pixels at 96 per
    // inch.
    const double largura = r.page.bodyWidth();

    rpt::Band& cab = r.pageHeader();
    cab.name = "QRBand2";
    cab.height = u(56);
    cab.printOnFirstPage = true;
    p.logo = &cab.add<rpt::Image>("QRImage1");
    p.logo->setBounds(u(4), u(2), u(145), u(47));
    p.logo->fit = rpt::ImageFit::Stretch;
    p.titulo = &cab.add<rpt::Label>("QRLabel1");
    p.titulo->text = "Título do Relatório";
    p.titulo->font.family = fonteTitulo;
    p.titulo->font.size = 14;
    p.titulo->alignment = rpt::Alignment::Right;
    // The title box spans the whole body and is aligned right, so a longer title grows leftwards,
    // towards the logo.
    p.titulo->setBounds(0, u(16), largura, u(24));
    p.linhaCabecalho = &cab.add<rpt::Line>(nomeLinhaCabecalho);
    p.linhaCabecalho->position = rpt::LinePosition::Bottom;
    // The box is as high as the band, which puts a line at its bottom on the band's lower edge;
    // the band's height must be set before this.
    p.linhaCabecalho->setBounds(0, 0, largura, cab.height);

    rpt::Band& rod = r.pageFooter();
    rod.name = "QRBand4";
    rod.height = u(alturaRodape);
    rod.printOnLastPage = true;
    p.linhaRodape = &rod.add<rpt::Line>(nomeLinhaRodape);
    p.linhaRodape->position = rpt::LinePosition::Top;
    p.linhaRodape->setBounds(0, 0, largura, u(2));
    const double topo = u(10), altura = u(17);
    p.legenda = &rod.addLabel(legenda, u(4), topo, 0, altura);
    p.legenda->name = "QRLabel4";
    p.emissao = &rod.addLabel("Emissão:", u(250), topo, 0, altura);
    p.emissao->name = "QRLabel5";
    p.dataHora = &rod.add<rpt::SystemField>("QRSysData1");
    p.dataHora->variable = rpt::SystemVariable::PrintDateTime;
    p.dataHora->setBounds(u(306), topo, 0, altura);
    p.pagina = &rod.addLabel("Página:", u(560), topo, 0, altura);
    p.pagina->name = "QRLabel6";
    p.numero = &rod.add<rpt::SystemField>("QRSysData2");
    p.numero->variable = rpt::SystemVariable::PageNumber;
    p.numero->alignment = rpt::Alignment::Right;
    // The width is what remains of the body, about 718 - 618 = 100 pixels, so the right-aligned
    // number ends at the band's edge.
    p.numero->setBounds(u(618), topo, largura - u(618), altura);
    return p;
}

rpt::BandRow LinhaSistema(const char* rotulo, const char* nomeRotulo, rpt::SystemVariable v, const char* nome, double x,
                          double w)
{
    // Describes a system field with its caption, set at column x on the current line. Designated
    // initializers must follow the order in which BandRow declares its members.
    return rpt::BandRow {.caption = rotulo,
                         .width = w,
                         .sameLine = true,
                         .column = x,
                         .system = v,
                         .captionName = nomeRotulo,
                         .fieldName = nome};
}

} // namespace zepta::forms
