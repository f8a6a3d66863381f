#include "module/forms/U_SaidaRelatorio.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/forms/U_Preview.h"
#include "platform/report/Printing.h"
#include "platform/report/Render.h"
#include "platform/report/detail/Picture.h"
#include "platform/ui/Application.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace rpt = platform::report;

void VisualizaRelatorio(rpt::Report& relatorio, int zoomInicial)
{
    TF_Preview* preview = nullptr;
    ui::Application().CreateForm(preview);
    struct Libera {
        TF_Preview* f;
        ~Libera() { f->Free(); }
    } libera{preview};
    preview->ZoomInicial = zoomInicial;
    preview->Execute(relatorio);
}

bool ImprimeRelatorio(rpt::Report& relatorio)
{
    rpt::PrintJob job;
    job.title = relatorio.title;
    return rpt::printReport(relatorio, job);
}

bool ExportaRelatorioPdf(rpt::Report& relatorio, const std::string& caminho)
{
    return rpt::exportPdf(relatorio, caminho);
}

void CarregaLogotipo(rpt::Image& imagem)
{
    if (!imagem.visible || imagem.tag != 0)
        return;
    imagem.tag = 1;
    try {
        if (auto logo = LogotipoEmpresa())
            imagem.setPicture(logo->bytes());
    } catch (const std::exception&) {
        // A logo that cannot be shown leaves its area empty.
    }
}

} // namespace zepta::forms
