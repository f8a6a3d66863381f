#include "module/frame/U_ProcessarContabilizacaoInconsistencia.h"

#include "module/common/U_FuncoesBanco.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/data/GridView.h"

namespace zepta::frame {

namespace ui = platform::ui;
namespace rp = platform::report;
using platform::db::Query;

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// The report's rows, read from the query as it stands.
rp::MemoryRowSource Linhas(Query& q)
{
    rp::MemoryRowSource linhas({"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"});
    q.First();
    while (!q.Eof()) {
        auto numero = [&](const char* c) {
            auto& f = q.FieldByName(c);
            return f.IsNull() ? rp::Value() : rp::Value(f.AsFloat());
        };
        auto& data = q.FieldByName("DATA");
        linhas.addRow({numero("CODIGO_EMPRESA"), data.IsNull() ? rp::Value() : rp::Value::date(data.AsDateTime()),
                       numero("CHAVE"), rp::Value(q.FieldByName("ESPECIE").AsString()),
                       rp::Value(q.FieldByName("DOCUMENTO").AsString()),
                       rp::Value(q.FieldByName("DESCRICAO_ERRO").AsString())});
        q.Next();
    }
    q.First();
    return linhas;
}

// "Relação Inconsistências Contabilização" on A4, one row per inconsistency, the description
// in full.
void MontaRelatorio(rp::Report& r, const std::string& empresa, const std::string& periodo)
{
    r.title = "Relação Inconsistências Contabilização";
    r.page = rp::PageSetup::a4();
    r.page.setMargins(6.35, 6.35, 6.35, 19.05);

    rp::Band& cab = r.pageHeader();
    cab.height = 30;
    rp::Label& titulo = cab.addLabel("Relação Inconsistências Contabilização", 0, 0, 0, 7);
    titulo.font.family = "Arial";
    titulo.font.size = 14;
    titulo.font.bold = true;
    cab.addLabel("Empresa:", 0, 9, 18, 5);
    cab.addLabel(empresa, 19, 9, 150, 5).name = "L_Empresa";
    cab.addLabel("Período:", 0, 15, 18, 5);
    cab.addLabel(periodo, 19, 15, 150, 5).name = "L_Periodo";
    struct Coluna {
        const char* titulo;
        double esquerda, largura;
    };
    for (Coluna c : {Coluna {"Empresa", 0, 15}, Coluna {"Espécie", 17, 25}, Coluna {"Documento", 44, 30},
                     Coluna {"Descrição", 76, 80}, Coluna {"Data", 158, 18}, Coluna {"Chave", 178, 18}})
        cab.addLabel(c.titulo, c.esquerda, 23, c.largura, 5).font.bold = true;

    rp::Band& det = r.detail();
    det.height = 5;
    det.addField("CODIGO_EMPRESA", 0, 0, 15, 5).alignment = rp::Alignment::Right;
    det.addField("ESPECIE", 17, 0, 25, 5);
    det.addField("DOCUMENTO", 44, 0, 30, 5);
    rp::Memo& descricao = det.add<rp::Memo>("DESCRICAO_ERRO");
    descricao.field = "DESCRICAO_ERRO";
    descricao.setBounds(76, 0, 80, 5);
    det.addField("DATA", 158, 0, 18, 5, "dd/mm/yyyy");
    det.addField("CHAVE", 178, 0, 18, 5).alignment = rp::Alignment::Right;

    rp::Band& rod = r.pageFooter();
    rod.height = 6;
    rod.addLabel("Emissão:", 0, 0, 16, 5);
    rp::SystemField& emissao = rod.add<rp::SystemField>();
    emissao.variable = rp::SystemVariable::PrintDate;
    emissao.setBounds(17, 0, 25, 5);
    rod.addLabel("Pag.:", 170, 0, 10, 5);
    rp::SystemField& pagina = rod.add<rp::SystemField>();
    pagina.variable = rp::SystemVariable::PageNumber;
    pagina.setBounds(181, 0, 15, 5);
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(ui::Component* owner)
    : forms::TF_Single_Form5(owner)
{
    SetName("F_ProcessarContabilizacaoInconsistencia");
    SetCaption("Inconsistências Contábeis");
    SetBounds(0, 0, 885, 560);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize | ui::biMaximize);

    ToolButton_Divisor = ui::Make<ui::TToolButton>(this, "ToolButton_Divisor", ToolBar1);
    ToolButton_Divisor->SetStyle(ui::TToolButton::Style::Divider);

    B_Imprime = ui::Make<ui::TSpeedButton>(this, "B_Imprime", ToolBar1);
    B_Imprime->SetCaption("&Imprime");
    B_Imprime->SetHint("Imprimir o relatório");
    B_Imprime->SetShowHint(true);
    B_Imprime->SetFlat(true);
    B_Imprime->SetBounds(78, 0, 70, 26);
    B_Imprime->Font().SetColor(ui::clNavy);
    B_Imprime->Font().SetStyle(ui::fsBold);
    ui::table::Build(
        *this,
        {ui::table::Bind("B_Imprime", ui::table::On(&TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick))});

    Q_Inconsistencia = std::make_unique<Query>();
    NaBaseDados(*Q_Inconsistencia);
    for (const char* linha : {"select i.*,", "substr(i.descricao_erro, 1, 250) descricao",
                              "from zepta_fis.inconsistencia_contabilizacao i", "order by i.data,", "i.especie"})
        Q_Inconsistencia->SQL().Add(linha);
    DS_Inconsistencia = std::make_unique<platform::db::DataSource>(Q_Inconsistencia.get());

    cxGrid1 = ui::Make<ui::TcxGrid>(this, "cxGrid1", this);
    cxGrid1->SetAlign(ui::Align::Client);
    cxGrid1DBTableView1 = ui::Make<ui::TcxGridDBTableView>(this, "cxGrid1DBTableView1");
    cxGrid1DBTableView1->SetDataSource(DS_Inconsistencia.get());
    cxGrid1DBTableView1->OptionsData.Editing = false;
    cxGrid1DBTableView1->OptionsData.Inserting = false;
    cxGrid1DBTableView1->OptionsData.Deleting = false;
    cxGrid1DBTableView1->OptionsView.Footer = true;
    cxGrid1DBTableView1->OptionsView.GroupByBox = false;
    struct Coluna {
        const char* nome;
        const char* campo;
        const char* titulo;
    };
    for (Coluna c :
         {Coluna {"cxGrid1DBTableView1CODIGO_EMPRESA", "CODIGO_EMPRESA", "Empresa"},
          Coluna {"cxGrid1DBTableView1DATA", "DATA", "Data"}, Coluna {"cxGrid1DBTableView1CHAVE", "CHAVE", "Chave"},
          Coluna {"cxGrid1DBTableView1ESPECIE", "ESPECIE", "Espécie"},
          Coluna {"cxGrid1DBTableView1DOCUMENTO", "DOCUMENTO", "Documento"},
          Coluna {"cxGrid1DBTableView1DESCRICAO", "DESCRICAO", "Descrição"}}) {
        ui::TcxGridDBColumn* col = cxGrid1DBTableView1->CreateColumn(c.nome);
        col->SetFieldName(c.campo);
        col->SetCaption(c.titulo);
        col->HeaderAlignmentHorz = ui::Alignment::Center;
    }
    ui::TcxGridDBColumn* empresa = cxGrid1DBTableView1->Columns(0);
    empresa->Summary.FooterKind = ui::SummaryKind::Count;
    empresa->Summary.FooterFormat = "Total:,0";
    cxGrid1->SetActiveView(cxGrid1DBTableView1);
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    cxGrid1DBTableView1->SetDataSource(nullptr);
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormCreate(Sender);
    Q_Inconsistencia->Open();
    sEmpresaContabil = DescricaoEmpresa(EmpresaAtual().asNumber());
    const std::string inicio = platform::sys::formatDateTime("dd/mm/yyyy", DataHoraServidor());
    const std::string fim = platform::sys::formatDateTime("dd/mm/yyyy", DataHoraServidor());
    sPeriodoContabil = inicio + " a " + fim;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(ui::Component*)
{
    rp::MemoryRowSource linhas = Linhas(*Q_Inconsistencia);
    rp::Report relatorio;
    MontaRelatorio(relatorio, sEmpresaContabil, sPeriodoContabil);
    relatorio.source = &linhas;
    rp::PrintJob job;
    job.title = relatorio.title;
    rp::printReport(relatorio, job);
}

} // namespace zepta::frame
