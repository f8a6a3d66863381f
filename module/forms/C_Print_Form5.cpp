#include "module/forms/C_Print_Form5.h"

#include "module/common/U_Dialogo.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/TeclaEnter.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_RelatorioExportar.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/Render.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Files.h"
#include "platform/sys/ScopedFlag.h"
#include "platform/sys/Spreadsheet.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

// A field's value as a cell of its type; an empty value is an empty cell.
sys::Cell CelulaDoCampo(const db::Field& f)
{
    if (f.IsNull())
        return sys::Cell::blank();
    const db::FieldType t = f.DataType();
    if (db::isDateType(t))
        return sys::Cell::ofDate(f.AsDateTime());
    if (t == db::FieldType::Integer || t == db::FieldType::Smallint || t == db::FieldType::Word ||
        t == db::FieldType::Largeint)
        return sys::Cell::ofInteger(f.AsInteger());
    if (t == db::FieldType::Float || t == db::FieldType::Currency || t == db::FieldType::BCD)
        return sys::Cell::ofNumber(f.AsFloat());
    return sys::Cell::ofText(f.DisplayText());
}

} // namespace

TF_Print_Form5::TF_Print_Form5(ui::Component* owner)
    : TF_Global_Form5(owner)
{
    SetName("F_Print_Form5");
    SetCaption("Relatorio");
    SetClientWidth(481);
    SetClientHeight(199);
    SetBorderStyle(ui::BorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::FormPosition::ScreenCenter);
    SetKeyPreview(true);

    using namespace ui::table;
    using F = TF_Print_Form5;
    Build(*this,
          {
              {New(B_Visualiza, BotaoDeBarra),
               "B_Visualiza",
               "ToolBar1",
               "&Visualiza",
               "Exibir o relatório em vídeo",
               {},
               On(&F::B_VisualizaClick)},
              {New(B_Imprime, BotaoDeBarra),
               "B_Imprime",
               "ToolBar1",
               "&Imprime",
               "Imprimir o relatório",
               {},
               On(&F::B_ImprimeClick)},
              {New(B_Exportar,
                   [](ui::TSpeedButton& b) {
                       BotaoDeBarra(b);
                       b.SetVisible(false);
                   }),
               "B_Exportar", "ToolBar1", "E&xportar", "Exportar"},
              {New(B_Envia,
                   [](ui::TSpeedButton& b) {
                       BotaoDeBarra(b);
                       b.SetVisible(false);
                   }),
               "B_Envia", "ToolBar1", "&Envia", "Enviar E-mail"},
              {New(B_Sair, BotaoDeBarra), "B_Sair", "ToolBar1", "&Sair", "Fechar a janela", {}, On(&F::B_SairClick)},
              // The derived form's parameters go below the tool bar.
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Spring(), "", "", "", "", Fill()},
          },
          Flush());
    PrintDialog1 = ui::Make<ui::TPrintDialog>(this, "PrintDialog1");

    OnCreate = [this](ui::Component* s) { FormCreate(s); };
    OnShow = [this](ui::Component* s) { FormShow(s); };
    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
}

TF_Print_Form5::~TF_Print_Form5()
{
    if (F_Print_Form5 == this)
        F_Print_Form5 = nullptr;
}

void TF_Print_Form5::FormCreate(ui::Component*)
{
    // The derived form has bound its own handlers by now: the guard goes in front of them.
    ui::Application().ProcessMessages();
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](ui::Component* s) { Guarda(EventoVisualizaFilho, s); };
    B_Imprime->OnClick = [this](ui::Component* s) { Guarda(EventoImprimeFilho, s); };
    BotaoClicado = false;
}

void TF_Print_Form5::Guarda(ui::NotifyEvent& evento, ui::Component* Sender)
{
    // The focused editor's exit handler runs first, so its value is stored.
    SetActiveControl(nullptr);
    if (BotaoClicado)
        sys::Abort();
    const sys::ScopedFlag clicado(BotaoClicado);
    if (evento)
        evento(Sender);
}

void TF_Print_Form5::FormShow(ui::Component*) { }

void TF_Print_Form5::B_VisualizaClick(ui::Component*) { }

void TF_Print_Form5::B_ImprimeClick(ui::Component*) { }

void TF_Print_Form5::B_SairClick(ui::Component*) { Close(); }

void TF_Print_Form5::FormKeyPress(ui::Component*, char32_t& Key)
{
    if (Key != 13)
        return;
    ui::TWinControl* ativo = ActiveControl();
    if (dynamic_cast<ui::TMemo*>(ativo) != nullptr)
        return;
    if (EhGrade(ativo)) {
        // The grid still receives the key.
        AvancaColunaGrade(ativo);
        return;
    }
    Key = 0;
    SelectNext(ativo, true, true);
}

void TF_Print_Form5::Preview(ui::Component*, platform::report::Report& Report)
{
    ComDialogo(F_Preview, &ui::Application(), [&](TF_Preview& p) { p.Execute(Report); });
}

bool TF_Print_Form5::PodeGravar(const std::string& arquivo)
{
    if (!sys::fileExists(arquivo))
        return true;
    return ui::MessageDlg("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?",
                          ui::MsgDlgType::Warning, ui::mbYesNo) == ui::mrYes;
}

void TF_Print_Form5::exportar_excel(db::DataSet& Q_Registro, const std::string& arquivo, int NumeroTotalColunas)
{
    if (!PodeGravar(arquivo))
        return;
    {
        ui::ScopedCursor espera(ui::crSQLWait);
        sys::SpreadsheetWriter planilha(arquivo);
        sys::Worksheet& folha = planilha.addSheet();
        const int colunas =
            NumeroTotalColunas == 0 ? Q_Registro.FieldCount() : std::min(NumeroTotalColunas, Q_Registro.FieldCount());
        int linha = 0;
        for (Q_Registro.First(); !Q_Registro.Eof(); Q_Registro.Next()) {
            ++linha;
            for (int c = 0; c < colunas; ++c) {
                const db::Field& f = Q_Registro.Fields(c);
                if (linha == 1) {
                    const int titulo = int(sys::characterCount(f.DisplayName()));
                    if (folha.columnWidth(c) < titulo)
                        folha.setColumnWidth(c, titulo + 3);
                    folha.writeText(0, c, f.DisplayName());
                }
                if (!f.IsNull()) {
                    const int texto = int(sys::characterCount(f.DisplayText()));
                    if (folha.columnWidth(c) < texto)
                        folha.setColumnWidth(c, texto + 10);
                }
                folha.write(linha, c, CelulaDoCampo(f));
            }
        }
        planilha.save();
    }
    ui::MessageDlg("Relatório exportado com sucesso", ui::MsgDlgType::Information, ui::mbOK);
}

void TF_Print_Form5::exportar_excel2(db::DataSet& Q_Registro, const std::string& arquivo)
{
    try {
        sys::SpreadsheetWriter planilha(arquivo);
        sys::Worksheet& folha = planilha.addSheet("Relatório");
        planilha.addSheet();
        for (int c = 0; c < Q_Registro.FieldCount(); ++c)
            folha.writeText(0, c, Q_Registro.Fields(c).DisplayName());
        int linha = 0;
        for (Q_Registro.First(); !Q_Registro.Eof(); Q_Registro.Next()) {
            ++linha;
            for (int c = 0; c < Q_Registro.FieldCount(); ++c)
                folha.write(linha, c, CelulaDoCampo(Q_Registro.Fields(c)));
        }
        planilha.save();
    } catch (const std::exception&) {
        ui::MessageDlg("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.",
                       ui::MsgDlgType::Information, ui::mbOK);
        return;
    }
    if (ui::MessageBox("Exportação concluída! \nDeseja visualizar a planilha?", ".:: Processo Concluído ::.",
                       ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        AbrePlanilha(arquivo);
}

void TF_Print_Form5::AbrePlanilha(const std::string& arquivo)
{
    try {
        sys::openWithAssociatedProgram(arquivo);
    } catch (const std::exception&) {
        ui::MessageBox("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes "
                       "softwares estão instalado!",
                       ".:: Advertência ::.", ui::MB_OK | ui::MB_ICONWARNING);
    }
}

void TF_Print_Form5::exportar_pdf(platform::report::Report& relatorio, const std::string& arquivo)
{
    if (!PodeGravar(arquivo))
        return;
    bool gerado = false;
    {
        ui::ScopedCursor espera(ui::crHourGlass);
        gerado = platform::report::exportPdf(relatorio, arquivo);
    }
    if (!gerado) {
        ui::MessageDlg("O relatório não tem páginas: nenhum arquivo foi gerado.", ui::MsgDlgType::Warning, ui::mbOK);
        return;
    }
    ui::MessageDlg("Relatório exportado com sucesso", ui::MsgDlgType::Information, ui::mbOK);
}

void TF_Print_Form5::exportar_relatorio(db::DataSet& Q_Registro, platform::report::Report& relatorio,
                                        int NumeroTotalColunas)
{
    ComDialogo(F_RelatorioExportar, &ui::Application(), [&](TF_RelatorioExportar& d) {
        d.Q_Registro = &Q_Registro;
        d.ppRelatorio = &relatorio;
        d.NumeroTotalColunas = NumeroTotalColunas;
        d.ShowModal();
    });
}

} // namespace zepta::forms
