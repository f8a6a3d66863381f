#include "module/forms/U_Relatorio_Default.h"
#include "module/forms/U_NomeForm.h"
#include "module/forms/U_SaidaRelatorio.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace rpt = platform::report;

TF_Relatorio_Default::TF_Relatorio_Default(ui::Component* owner)
    : ui::TForm(owner)
    , QRBand2(QuickRep1.pageHeader())
    , QRBand4(QuickRep1.pageFooter())
{
    SetName(NomeLivre(owner, "F_Relatorio_Default"));
    const PaginaBase p = MontaPaginaBase(QuickRep1, "Tahoma", 34, "Zepta - Compra de Gado", "QRShape1", "QRShape2");
    QRImage1 = p.logo;
    QRLabel1 = p.titulo;
    QRShape1 = p.linhaCabecalho;
    QRShape2 = p.linhaRodape;
    QRLabel4 = p.legenda;
    QRLabel5 = p.emissao;
    QRSysData1 = p.dataHora;
    QRLabel6 = p.pagina;
    QRSysData2 = p.numero;
    QuickRep1.title = "";
    QuickRep1.printWhenEmpty = false;

    QuickRep1.beforePrint = [this](rpt::Report&) { CarregaLogotipo(); };
}

void TF_Relatorio_Default::CarregaLogotipo() { zepta::forms::CarregaLogotipo(*QRImage1); }

// The walk of the report's rows between the two steps, also when it fails.
struct TF_Relatorio_Default::Passos {
    TF_Relatorio_Default& f;
    explicit Passos(TF_Relatorio_Default& form)
        : f(form)
    {
        f.AntesDeImprimir();
    }
    ~Passos() { f.DepoisDeImprimir(); }
};

void TF_Relatorio_Default::Preview()
{
    Passos passos(*this);
    VisualizaRelatorio(QuickRep1, 1); // "Página Inteira"
}

bool TF_Relatorio_Default::Print()
{
    Passos passos(*this);
    return ImprimeRelatorio(QuickRep1);
}

bool TF_Relatorio_Default::ExportaPdf(const std::string& caminho)
{
    Passos passos(*this);
    return ExportaRelatorioPdf(QuickRep1, caminho);
}

} // namespace zepta::forms
