#pragma once
// The cash of the next seven working days under the daily purchase authority of a company: per
// day the forecast cash, the value bought and invoiced for it and the cash still available, with
// their sums. Read only. On creation the company is the connection's and the base date the
// server's day; the order detail opens it through Consulta, on the company of the order and the
// due date of a payment form.
#include "module/forms/C_Consult_Form5.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/DateTime.h"

namespace platform::ui {
class TcxGrid;
class TcxGridDBBandedTableView;
class TcxGridDBBandedColumn;
class TDateEdit;
}

namespace zepta::purchase_orders {

class TF_DisponibilidadeCaixaDetalhe : public forms::TF_Consult_Form5 {
public:
    ZEPTA_UI_CLASS(TF_DisponibilidadeCaixaDetalhe, forms::TF_Consult_Form5)
    explicit TF_DisponibilidadeCaixaDetalhe(platform::ui::Component* owner);
    ~TF_DisponibilidadeCaixaDetalhe() override;

    // Creates the dialog on the company and base date, runs its search, shows it modally and
    // releases it, also on error.
    static void Consulta(platform::ui::Component* owner, double CodigoEmpresa, platform::sys::DateTime DataBase);

    double vCodigoEmpresa = 0;

    platform::ui::TPanel* Panel_DataBase;
    platform::ui::TLabel* lblDataBase;
    platform::ui::TDateEdit* cxDatalInicioVigencia;
    platform::ui::TcxGrid* grd_AlcadaCompraDiaria;
    platform::ui::TcxGridDBBandedTableView* grd_AlcadaCompraDiariaDBBandedTableView1;
    platform::ui::TcxGridDBBandedColumn* grd_AlcadaCompraDiariaDBBandedTableView1DATA;
    platform::ui::TcxGridDBBandedColumn* grd_AlcadaCompraDiariaDBBandedTableView1CAIXA_PREVISTO;
    platform::ui::TcxGridDBBandedColumn* grd_AlcadaCompraDiariaDBBandedTableView1VALOR_COMPRADO;
    platform::ui::TcxGridDBBandedColumn* grd_AlcadaCompraDiariaDBBandedTableView1VALOR_FATURADO;
    platform::ui::TcxGridDBBandedColumn* grd_AlcadaCompraDiariaDBBandedTableView1VALOR_TOTAL;
    platform::ui::TcxGridDBBandedColumn* grd_AlcadaCompraDiariaDBBandedTableView1CAIXA_DISPONIVEL;
    platform::ui::TcxGridDBBandedColumn* grd_AlcadaCompraDiariaDBBandedTableView1ALCADA_COMPRA;

    // Per working day: DATA, CAIXA_PREVISTO, VALOR_COMPRADO, VALOR_FATURADO, CAIXA_DISPONIVEL and
    // VALOR_TOTAL (bought plus invoiced), ordered by date. Parameters CODIGO_EMPRESA, DATA_BASE.
    platform::db::Query Q_AlcadaCompraDiaria;
    platform::db::DataSource DS_AlcadaCompraDiaria {&Q_AlcadaCompraDiaria};

    void FormCreate(platform::ui::Component* Sender) override;
    void B_LocalizaClick(platform::ui::Component* Sender) override;
    // The base date the user left in the field: a day before today goes back to today.
    void cxDatalInicioVigenciaPropertiesEditValueChanged(platform::ui::Component* Sender);
    void cxDatalInicioVigenciaChange(platform::ui::Component* Sender);

private:
    void criaGrade();
    void criaConsulta();
    bool verificandoData_ = false;
};

extern TF_DisponibilidadeCaixaDetalhe* F_DisponibilidadeCaixaDetalhe;

// The registry's sample: the dialog of the connection's company from today, searched.
platform::ui::TForm* DisponibilidadeCaixaDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
