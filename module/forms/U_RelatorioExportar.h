#pragma once
// The export dialog: the format (spreadsheet or PDF) and the path of the file, then "&Salvar"
// writes the caller's query or page report there through a hidden print form.
#include "module/forms/C_Consult_Form5.h"

namespace platform::db {
class DataSet;
}
namespace platform::report {
class Report;
}

namespace zepta::forms {

class TF_Print_Form5;

class TF_RelatorioExportar : public TF_Consult_Form5 {
public:
    ZEPTA_UI_CLASS(TF_RelatorioExportar, TF_Consult_Form5)
    explicit TF_RelatorioExportar(platform::ui::Component* owner);
    ~TF_RelatorioExportar() override;

    platform::db::DataSet* Q_Registro = nullptr;
    platform::report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0; // carried for the caller; the exports take every column

    platform::ui::TPanel* Panel1;
    platform::ui::TLabel* Label1;
    platform::ui::TComboBox* cxComboFormaExportar;
    platform::ui::TLabel* Label2;
    platform::ui::TEdit* caminho;
    platform::ui::TSpeedButton* b_arquivo;
    platform::ui::TSaveDialog* SaveDialog1;

    void FormCreate(platform::ui::Component* Sender) override;
    void FormShow(platform::ui::Component* Sender) override;
    void FormDestroy(platform::ui::Component* Sender) override;
    // "&Salvar": the file written in the chosen format; the dialog stays open.
    void B_LocalizaClick(platform::ui::Component* Sender) override;
    void b_arquivoClick(platform::ui::Component* Sender);

private:
    bool Pdf() const;
};

extern TF_RelatorioExportar* F_RelatorioExportar;

} // namespace zepta::forms
