#pragma once
// The title detail's cost distribution: the "Distribuição Financeira" tab with its rows, totals
// and apportionment table, the cost row's defaults and checks, the check that the rows add up to
// the title's value and the generation of the rows of a title made from an entry invoice.
#include "module/payables/titles/TituloPagarAba.h"
#include "module/payables/titles/TituloPagarCustoRegras.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/DBGrid.h"

#include <functional>
#include <string>

namespace zepta::payables {

struct ContextoCustoTitulo;

class TituloPagarAbaCustos {
public:
    // `menuLinhas` is the detail's row menu, shown by the cost grid too; `saiDoValor` takes the
    // focus off the title's value field before the rows are generated from it.
    TituloPagarAbaCustos(const ContextoAbaTitulo& contexto, platform::ui::TPopupMenu* const& menuLinhas,
                         std::function<void()> saiDoValor);

    platform::db::Query Q_Custo_Titulo_Pagar;
    platform::db::UpdateSQL Upd_Custo_Titulo_Pagar;
    platform::db::DataSource DS_Custo_Titulo_Pagar;
    platform::db::Query Q_Total_Custo;
    // Whether the title's cost distribution holds rows.
    bool TemCustos();

    // The cost distribution.
    void Verifica_Rateio();
    // Generates the cost rows of a title made from an entry invoice. Inside the title's save
    // (`naGravacao`) the rows are written in its transaction; otherwise the title is stored first.
    void GeraCustoTituloPagar(bool naGravacao = false);
    void PermiteAlterarDistribuicao(int tipo);
    void ReabreCustos();
    // Reads the totals again and shows them in the tab; the texts go to the cost row dialog too.
    TotaisCusto ReabreTotalCusto();
    // What the cost row dialog is given: the rows, the title's company, the totals.
    ContextoCustoTitulo ContextoDialogo();
    double ADistribuir();
    void B_AdicionaCustoClick(platform::ui::Component* Sender);
    void B_ModificaCustoClick(platform::ui::Component* Sender);
    void B_ExcluiCustoClick(platform::ui::Component* Sender);
    void B_TabelaRateioClick(platform::ui::Component* Sender);
    void B_AplicaTabelaRateioClick(platform::ui::Component* Sender);
    void edtTabelaRateioExit(platform::ui::Component* Sender);
    void Q_Custo_Titulo_PagarAfterInsert(platform::db::DataSet& DataSet);
    void Q_Custo_Titulo_PagarBeforePost(platform::db::DataSet& DataSet);
    void Q_Custo_Titulo_PagarAfterPost(platform::db::DataSet& DataSet);
    void Q_Custo_Titulo_PagarBeforeDelete(platform::db::DataSet& DataSet);
    void criaCustos();
    platform::ui::table::Table linhasCustos();
    bool custosDaNota();

    // The tab's controls, made by its rows.
    platform::ui::TTabSheet* TS_Custo;
    platform::ui::TSpeedButton* B_AdicionaCusto;
    platform::ui::TSpeedButton* B_ModificaCusto;
    platform::ui::TSpeedButton* B_ExcluiCusto;
    platform::ui::TDBGrid* DBGridCusto;
    platform::ui::TLabel* Label_ValorTitulo;
    platform::ui::TLabel* lblValorTitulo;
    platform::ui::TLabel* Label_Distribuido;
    platform::ui::TLabel* lblDistribuido;
    platform::ui::TLabel* Label_ADistribuir;
    platform::ui::TLabel* lblADistribuir;
    platform::ui::TPanel* pnlTabelaRateio;
    platform::ui::TLabel* Label_TabelaRateio;
    platform::ui::TEdit* edtTabelaRateio;
    platform::ui::TSpeedButton* B_TabelaRateio;
    platform::ui::TLabel* lblTabelaRateio;
    platform::ui::TSpeedButton* B_AplicaTabelaRateio;

private:
    // Whether the title's value changed since its edit began.
    bool valorDoTituloMudou();
    ContextoAbaTitulo c;
    platform::ui::TPopupMenu* const& menuLinhas_;
    std::function<void()> saiDoValor_;
};

} // namespace zepta::payables
