/*
 * Holds what the report base pages share and the ways to output them. A descendant's constructor
 * has MontaPaginaBase fill QuickRep1 and keeps the elements through TomaPagina; this must happen
 * before any output, as the logo step uses QRImage1.
 */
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

// The band references are taken from QuickRep1, which therefore has to be declared before them.
TRelatorioPadrao::TRelatorioPadrao()
    : QRBand2(QuickRep1.pageHeader())
    , QRBand4(QuickRep1.pageFooter())
{
    QuickRep1.beforePrint = [this](rpt::Report&) { CarregaLogotipo(); };
}

void TRelatorioPadrao::TomaPagina(const PaginaBase& p)
{
    QRImage1 = p.logo;
    QRLabel1 = p.titulo;
    QRLabel4 = p.legenda;
    QRLabel5 = p.emissao;
    QRSysData1 = p.dataHora;
    QRLabel6 = p.pagina;
    QRSysData2 = p.numero;
}

double TRelatorioPadrao::LarguraBanda() const { return QuickRep1.page.bodyWidth(); }

void TRelatorioPadrao::CarregaLogotipo() { zepta::forms::CarregaLogotipo(*QRImage1); }

// The walk of the report's rows between the two steps, also when it fails.
struct TRelatorioPadrao::Passos {
    TRelatorioPadrao& f;
    explicit Passos(TRelatorioPadrao& relatorio)
        : f(relatorio)
    {
        // If this step throws, the object was never completed, so its destructor does not run and
        // DepoisDeImprimir is not called.
        f.AntesDeImprimir();
    }
    ~Passos() { f.DepoisDeImprimir(); }
};

void TRelatorioPadrao::Preview()
{
    Passos passos(*this);
    VisualizaRelatorio(QuickRep1, 1); // "Página Inteira"
}

bool TRelatorioPadrao::Print()
{
    Passos passos(*this);
    return ImprimeRelatorio(QuickRep1);
}

bool TRelatorioPadrao::ExportaPdf(const std::string& caminho)
{
    Passos passos(*this);
    return ExportaRelatorioPdf(QuickRep1, caminho);
}

TF_Relatorio_Default5::TF_Relatorio_Default5(ui::Component* owner)
    : ui::TForm(owner)
{
    SetName(NomeLivre(owner, "F_Relatorio_Default5"));
    const PaginaBase p = MontaPaginaBase(QuickRep1, "Arial", 33, kLinhaProduto, "QRShape2", "ShapeRodape");
    TomaPagina(p);
    QRShape2 = p.linhaCabecalho;
    ShapeRodape = p.linhaRodape;
    QuickRep1.title = "Visualização";
    QuickRep1.printWhenEmpty = true;
    // This hook comes on top of the report's own; the mark set on the image by the first call
    // makes later ones return at once.
    QRBand2.beforePrint = [this](rpt::Band&) { CarregaLogotipo(); };
}

} // namespace zepta::forms
