#include "module/forms/U_Relatorio_Default.h"
#include "module/forms/U_NomeForm.h"
#include "module/forms/U_SaidaRelatorio.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace rpt = platform::report;

TF_Relatorio_Default::TF_Relatorio_Default(ui::Component* owner)
    : ui::TForm(owner), QRBand2(QuickRep1.pageHeader()), QRBand4(QuickRep1.pageFooter())
{
    SetName(NomeLivre(owner, "F_Relatorio_Default"));
    QuickRep1.name = "QuickRep1";
    QuickRep1.page = rpt::PageSetup::a4(10);
    QuickRep1.printWhenEmpty = false;
    const double largura = LarguraBanda();

    QRBand2.name = "QRBand2";
    QRBand2.height = Unidades(56);
    QRImage1 = &QRBand2.add<rpt::Image>("QRImage1");
    QRImage1->setBounds(Unidades(4), Unidades(2), Unidades(145), Unidades(47));
    QRImage1->fit = rpt::ImageFit::Stretch;
    QRLabel1 = &QRBand2.add<rpt::Label>("QRLabel1");
    QRLabel1->text = "Título do Relatório";
    QRLabel1->font.family = "Tahoma";
    QRLabel1->font.size = 14;
    QRLabel1->alignment = rpt::Alignment::Right;
    QRLabel1->setBounds(0, Unidades(16), largura, Unidades(24));
    QRShape1 = &QRBand2.add<rpt::Line>("QRShape1");
    QRShape1->position = rpt::LinePosition::Bottom;
    QRShape1->setBounds(0, 0, largura, QRBand2.height);

    QRBand4.name = "QRBand4";
    QRBand4.height = Unidades(34);
    QRShape2 = &QRBand4.add<rpt::Line>("QRShape2");
    QRShape2->position = rpt::LinePosition::Top;
    QRShape2->setBounds(0, 0, largura, Unidades(2));
    const double topo = Unidades(10), altura = Unidades(17);
    QRLabel4 = &QRBand4.addLabel("Zepta - Compra de Gado", Unidades(4), topo, 0, altura);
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
}

void TF_Relatorio_Default::CarregaLogotipo()
{
    zepta::forms::CarregaLogotipo(*QRImage1);
}

// The walk of the report's rows between the two steps, also when it fails.
struct TF_Relatorio_Default::Passos {
    TF_Relatorio_Default& f;
    explicit Passos(TF_Relatorio_Default& form) : f(form) { f.AntesDeImprimir(); }
    ~Passos() { f.DepoisDeImprimir(); }
};

void TF_Relatorio_Default::Preview()
{
    Passos passos(*this);
    VisualizaRelatorio(QuickRep1, 1);  // "Página Inteira"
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
