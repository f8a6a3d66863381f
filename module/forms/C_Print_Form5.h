#pragma once
// The print-parameter form base: a small window where a screen collects a report's parameters and
// then shows it ("&Visualiza") or prints it ("&Imprime"). It ignores a second click on either
// button while the first one runs, moves through the fields with Enter, previews a page report,
// and exports a query to a spreadsheet file and a page report to a PDF file, directly or through
// the export dialog (TF_RelatorioExportar).
//
// Spreadsheet cells are written by the field's type: numbers as numbers, dates as dates, every
// other field as its text (codes keep their leading zeros); an empty value stays an empty cell.
#include "module/forms/C_Global_Form5.h"

#include <string>

namespace platform::db {
class DataSet;
}
namespace platform::report {
class Report;
}

namespace zepta::forms {

class TF_Print_Form5 : public TF_Global_Form5 {
public:
    ZEPTA_UI_CLASS(TF_Print_Form5, TF_Global_Form5)
    explicit TF_Print_Form5(platform::ui::Component* owner);
    ~TF_Print_Form5() override;

    platform::ui::TSpeedButton* B_Visualiza;
    platform::ui::TSpeedButton* B_Imprime;
    platform::ui::TSpeedButton* B_Exportar;
    platform::ui::TSpeedButton* B_Envia;
    platform::ui::TSpeedButton* B_Sair;
    platform::ui::TPrintDialog* PrintDialog1;

    // A Visualiza or Imprime click is running.
    bool BotaoClicado = false;
    // The click handlers the derived form bound to the two buttons, called by the guard.
    platform::ui::NotifyEvent EventoVisualizaFilho;
    platform::ui::NotifyEvent EventoImprimeFilho;

    // Kept for the derived forms; the base does not read them.
    platform::db::DataSet* MainTable = nullptr;
    platform::report::Report* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    std::string caminho;

    virtual void FormCreate(platform::ui::Component* Sender);
    virtual void FormShow(platform::ui::Component* Sender);
    virtual void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);
    virtual void B_VisualizaClick(platform::ui::Component* Sender);
    virtual void B_ImprimeClick(platform::ui::Component* Sender);
    void B_SairClick(platform::ui::Component* Sender);

    // Shows the report in the preview dialog.
    void Preview(platform::ui::Component* Sender, platform::report::Report& Report);
    // The query's first NumeroTotalColunas fields (0: all) to a spreadsheet at `caminho`, after
    // asking before an existing file is replaced; headers in the first row, column widths from
    // the longest text.
    void exportar_excel(platform::db::DataSet& Q_Registro, const std::string& caminho, int NumeroTotalColunas);
    // Every field to a spreadsheet at `caminho` (sheet "Relatório"), then offers to open it.
    static void exportar_excel2(platform::db::DataSet& Q_Registro, const std::string& caminho);
    // The report to a PDF file at `caminho`, after asking before an existing file is replaced.
    static void exportar_pdf(platform::report::Report& ppRelatorio, const std::string& caminho);
    // The export dialog for the query and the report.
    void exportar_relatorio(platform::db::DataSet& Q_Registro, platform::report::Report& ppRelatorio,
                            int NumeroTotalColunas);
    // Opens a spreadsheet file with the desktop's program for it.
    static void AbrePlanilha(const std::string& caminho);

private:
    // Runs a button's kept handler unless one is already running.
    void Guarda(platform::ui::NotifyEvent& evento, platform::ui::Component* Sender);
    // Whether the file may be written: absent, or the user agreed to replace it.
    static bool PodeGravar(const std::string& caminho);
};

extern TF_Print_Form5* F_Print_Form5;

} // namespace zepta::forms
