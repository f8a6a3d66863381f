#pragma once
// The title detail's "Nota Entrada" tab: the entry invoices behind the title (its own invoice,
// the invoices whose due dates it pays, and those of the cattle settlements it is a form of
// payment of). For an advance the tab is "Compensação": it adds the totals of what compensated
// or refunded the advance and the titles the advance paid.
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

class TituloPagarAbaNotas {
public:
    explicit TituloPagarAbaNotas(const ContextoAbaTitulo& contexto);

    platform::db::Query Q_NotaEntrada;
    platform::db::DataSource DS_NotaEntrada;
    platform::db::Query Q_Total;
    platform::db::Query Q_TipoBaixa;
    platform::db::DataSource DS_TipoBaixa;
    // The compensation of an advance: its totals and the titles it paid, reopened at the show and
    // after the list's alter action; the invoice tab's layout and caption for an advance or not.
    void ReabreTotais();
    void MostraCompensacao(bool adiantamento);
    void ReabreNotasEntrada();
    // Set when a change of origin unlinks the title's invoices: the tab then lists none, until the
    // save stores the unlinking.
    bool desvinculaNotas = false;
    // The due dates and the attachments of the selected invoice.
    void B_VencimentosClick(platform::ui::Component* Sender);
    void B_AnexosNotaClick(platform::ui::Component* Sender);
    platform::ui::table::Table linhasNotas();
    void criaNotas();

    // The tab's controls, made by its rows.
    platform::ui::TTabSheet* TS_NotaEntrada;
    platform::ui::TDBGrid* DBGridNotaEntrada;
    platform::ui::TLabel* Label_TotalNotaPago;
    platform::ui::TLabel* lblTotalNotaPago;
    platform::ui::TPanel* pnlTotal;
    platform::ui::TLabel* Label_ValorAdiantamento;
    platform::ui::TLabel* lblValorAdiantamento;
    platform::ui::TLabel* Label_Compensado;
    platform::ui::TLabel* lblCompensado;
    platform::ui::TLabel* Label_Resarcido;
    platform::ui::TLabel* lblResarcido;
    platform::ui::TLabel* Label_Saldo;
    platform::ui::TLabel* lblSaldo;
    platform::ui::TGroupBox* GB_TipoBaixa;
    platform::ui::TDBGrid* DBGridTipoBaixa;
    platform::ui::TLabel* Label_TotalTipoBaixa;
    platform::ui::TLabel* lblTotalTipoBaixa;
    platform::ui::TSpeedButton* B_Vencimentos;
    platform::ui::TSpeedButton* B_AnexosNota;
    platform::ui::TPopupMenu* PopupNotaEntrada;
    platform::ui::TMenuItem* Vencimentos1;

private:
    ContextoAbaTitulo c;
};

} // namespace zepta::payables
