#include "module/forms/U_Relatorio_Default5.h"
#include "module/forms/U_NomeForm.h"
#include "module/forms/U_SaidaRelatorio.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace rpt = platform::report;

namespace {
// The suite's product-line caption of the footers.
constexpr const char* kLinhaProduto = " Zepta - Compra de Gado";
}

TF_Relatorio_Default5::TF_Relatorio_Default5(ui::Component* owner)
    : ui::TForm(owner)
    , QRBand2(QuickRep1.pageHeader())
    , QRBand4(QuickRep1.pageFooter())
{
    SetName(NomeLivre(owner, "F_Relatorio_Default5"));
    const PaginaBase p = MontaPaginaBase(QuickRep1, "Arial", 33, kLinhaProduto, "QRShape2", "ShapeRodape");
    QRImage1 = p.logo;
    QRLabel1 = p.titulo;
    QRShape2 = p.linhaCabecalho;
    ShapeRodape = p.linhaRodape;
    QRLabel4 = p.legenda;
    QRLabel5 = p.emissao;
    QRSysData1 = p.dataHora;
    QRLabel6 = p.pagina;
    QRSysData2 = p.numero;
    QuickRep1.title = "Visualização";
    QuickRep1.printWhenEmpty = true;

    QuickRep1.beforePrint = [this](rpt::Report&) { CarregaLogotipo(); };
    QRBand2.beforePrint = [this](rpt::Band&) { CarregaLogotipo(); };
}

double TF_Relatorio_Default5::LarguraBanda() const { return QuickRep1.page.bodyWidth(); }

void TF_Relatorio_Default5::CarregaLogotipo() { zepta::forms::CarregaLogotipo(*QRImage1); }

// The walk of the report's rows between the two steps, also when it fails.
struct TF_Relatorio_Default5::Passos {
    TF_Relatorio_Default5& f;
    explicit Passos(TF_Relatorio_Default5& form)
        : f(form)
    {
        f.AntesDeImprimir();
    }
    ~Passos() { f.DepoisDeImprimir(); }
};

void TF_Relatorio_Default5::Preview()
{
    Passos passos(*this);
    VisualizaRelatorio(QuickRep1, 1); // "Página Inteira"
}

bool TF_Relatorio_Default5::Print()
{
    Passos passos(*this);
    return ImprimeRelatorio(QuickRep1);
}

bool TF_Relatorio_Default5::ExportaPdf(const std::string& caminho)
{
    Passos passos(*this);
    return ExportaRelatorioPdf(QuickRep1, caminho);
}

} // namespace zepta::forms
