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
    : ui::TForm(owner), QRBand2(QuickRep1.pageHeader()), QRBand4(QuickRep1.pageFooter())
{
    SetName(NomeLivre(owner, "F_Relatorio_Default5"));
    QuickRep1.name = "QuickRep1";
    QuickRep1.title = "Visualização";
    QuickRep1.page = rpt::PageSetup::a4(10);
    QuickRep1.printWhenEmpty = true;
    const double largura = LarguraBanda();

    QRBand2.name = "QRBand2";
    QRBand2.height = Unidades(56);
    QRBand2.printOnFirstPage = true;
    QRImage1 = &QRBand2.add<rpt::Image>("QRImage1");
    QRImage1->setBounds(Unidades(4), Unidades(2), Unidades(145), Unidades(47));
    QRImage1->fit = rpt::ImageFit::Stretch;
    QRLabel1 = &QRBand2.add<rpt::Label>("QRLabel1");
    QRLabel1->text = "Título do Relatório";
    QRLabel1->font.size = 14;
    QRLabel1->alignment = rpt::Alignment::Right;
    QRLabel1->setBounds(0, Unidades(16), largura, Unidades(24));
    QRShape2 = &QRBand2.add<rpt::Line>("QRShape2");
    QRShape2->position = rpt::LinePosition::Bottom;
    QRShape2->setBounds(0, 0, largura, QRBand2.height);

    QRBand4.name = "QRBand4";
    QRBand4.height = Unidades(33);
    QRBand4.printOnLastPage = true;
    ShapeRodape = &QRBand4.add<rpt::Line>("ShapeRodape");
    ShapeRodape->position = rpt::LinePosition::Top;
    ShapeRodape->setBounds(0, 0, largura, Unidades(2));
    const double topo = Unidades(10), altura = Unidades(17);
    QRLabel4 = &QRBand4.addLabel(kLinhaProduto, Unidades(4), topo, 0, altura);
    QRLabel4->name = "QRLabel4";
    QRLabel5 = &QRBand4.addLabel("Emissão:", Unidades(250), topo, 0, altura);
    QRLabel5->name = "QRLabel5";
    QRSysData1 = &QRBand4.add<rpt::SystemField>("QRSysData1");
    QRSysData1->variable = rpt::SystemVariable::PrintDateTime;
    QRSysData1->setBounds(Unidades(306), topo, 0, altura);
    QRLabel6 = &QRBand4.addLabel("Página:", Unidades(560), topo, 0, altura);
    QRLabel6->name = "QRLabel6";
    QRSysData2 = &QRBand4.add<rpt::SystemField>("QRSysData2");
    QRSysData2->variable = rpt::SystemVariable::PageNumber;
    QRSysData2->alignment = rpt::Alignment::Right;
    QRSysData2->setBounds(Unidades(618), topo, largura - Unidades(618), altura);

    QuickRep1.beforePrint = [this](rpt::Report&) { CarregaLogotipo(); };
    QRBand2.beforePrint = [this](rpt::Band&) { CarregaLogotipo(); };
}

double TF_Relatorio_Default5::LarguraBanda() const
{
    return QuickRep1.page.bodyWidth();
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    zepta::forms::CarregaLogotipo(*QRImage1);
}

// The walk of the report's rows between the two steps, also when it fails.
struct TF_Relatorio_Default5::Passos {
    TF_Relatorio_Default5& f;
    explicit Passos(TF_Relatorio_Default5& form) : f(form) { f.AntesDeImprimir(); }
    ~Passos() { f.DepoisDeImprimir(); }
};

void TF_Relatorio_Default5::Preview()
{
    Passos passos(*this);
    VisualizaRelatorio(QuickRep1, 1);  // "Página Inteira"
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
