#pragma once
// The slaughter schedule of a day: the lots of a company's production line in their sequence with
// their head counts, moved one place earlier or later by the lot package, a lot added for the
// current order or deleted when nothing hangs on it. A day whose schedule was exported to the
// plant floor (VEDU's history) only shows; with the company's schedule closing on, the lots stay
// where they are once a carcass of the day is weighed.
#include "module/common/U_Recusa.h"
#include "module/forms/C_EntryGrid5.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/data/GridView.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::ui {
class TDBLookupComboBox;
class TDateEdit;
} // namespace platform::ui

namespace zepta::purchase_orders {

// Whether a lot may be added to the order: refused (with its warning) once the order has received
// cattle or already has a lot.
struct LancamentoLote {
    bool Recebida = false;
    bool TemLote = false;
};
std::optional<Recusa> RecusaLancarLote(const LancamentoLote& l);
// The rule over the order's rows; false after the warning.
bool LancarLoteAbatePreco(double v_idOrdemCompraGado);

// The move buttons: with lots listed, unless the company closes the schedule and a carcass of the
// day is weighed; never on an exported day. New and delete: never on an exported day, and only as
// the user's prohibitions allow.
struct EstadoEscala {
    bool Exportado = false;
    bool TemLotes = false;
    bool FechamentoEscala = false; // the company's FECHAMENTO_ESCALA_ABATE is 1
    double Abatidos = 0; // carcass weighings of the day's lots
    bool NoInsert = false, NoDelete = false;
};
struct BotoesEscala {
    bool Mover = false, Novo = false, Exclui = false;
    bool operator==(const BotoesEscala&) const = default;
};
BotoesEscala BotoesDaEscala(const EstadoEscala& e);

// What the order detail passes: the current order and its line, the date to show (its current
// lot's, else the order's slaughter date).
struct EscalaDaOrdem {
    double Ordem = 0;
    std::string Pecuarista;
    double Linha = 0;
    std::optional<platform::sys::DateTime> Data {};
};

// The class form: the controls only.
class TCF_AlteraEscalaAbate : public forms::TF_EntryGrid5 {
public:
    ZEPTA_UI_CLASS(TCF_AlteraEscalaAbate, forms::TF_EntryGrid5)
    explicit TCF_AlteraEscalaAbate(platform::ui::Component* owner);

    platform::ui::TLabel* Label1;
    platform::ui::TDBLookupComboBox* DBLookupComboBox1; // "Linha Produção"
    platform::ui::TLabel* Label2;
    platform::ui::TDateEdit* WimbelDateTimeEdit1; // "Data do Abate"
    platform::ui::TSpeedButton* SpeedButton3; // earlier
    platform::ui::TSpeedButton* SpeedButton1; // later
    platform::ui::TcxGrid* cxGrid1;
    platform::ui::TcxGridDBTableView* cxGrid1DBTableView1;
    platform::ui::TLabel* Label3;
    platform::ui::TLabel* lblBois;
    platform::ui::TLabel* Label4;
    platform::ui::TLabel* lblVacas;
    platform::ui::TLabel* Label5;
    platform::ui::TLabel* lblTotal;
    platform::ui::TLabel* Label6;
    platform::ui::TLabel* lblPrevisto;
};

class TF_OrdemCompraAlteraEscalaAbate : public TCF_AlteraEscalaAbate {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraAlteraEscalaAbate, TCF_AlteraEscalaAbate)
    explicit TF_OrdemCompraAlteraEscalaAbate(platform::ui::Component* owner);
    ~TF_OrdemCompraAlteraEscalaAbate() override;

    platform::db::Query Q_Empresa; // the active lines the user may see
    platform::db::DataSource DS_Empresa;
    platform::db::Query Q_Parametros;
    platform::db::Query Q_Total;
    platform::db::Query Q_CarcacaPesagem;
    platform::db::Query Q_Sequencia;

    // The order whose day is shown; call before showing it.
    void Prepara(const EscalaDaOrdem& ordem) { ordem_ = ordem; }
    // Called after a lot was deleted (the detail rereads its lots).
    std::function<void()> AoExcluirLote;

    void FormShow(platform::ui::Component* Sender) override;
    void B_LocalizaClick(platform::ui::Component* Sender) override;
    void B_ExcluiClick(platform::ui::Component* Sender) override;
    void B_NovoClick(platform::ui::Component* Sender);
    void SpeedButton1Click(platform::ui::Component* Sender); // later
    void SpeedButton3Click(platform::ui::Component* Sender); // earlier
    void DataEscala();
    void AtivaBotoes();
    void MainTableAfterOpen();
    void MainTableAfterInsert();
    void Reposiciona_Registro(double idLote);
    double UltimaSequencia();
    void Grava();
    // The day's date, company and line as shown.
    double Empresa() const;
    double Linha() const;
    bool Exportado() const { return exportado_; }

private:
    EscalaDaOrdem ordem_;
    bool exportado_ = false;
    bool exportadoDoDia();
    void move(const char* rotina);
};

// The registry's sample: the screen on the demo lot's day.
platform::ui::TForm* EscalaAbateDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
