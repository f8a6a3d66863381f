#pragma once
// The title detail's read-only lists: the advance titles that paid the title ("Títulos de
// Adiantamento", with the total paid), its cancelled electronic payments ("Histórico
// Cancelamento PagFor") and its cancelled settlements ("Hist. Cancelamento Baixa").
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

class TituloPagarAbaHistoricos {
public:
    explicit TituloPagarAbaHistoricos(const ContextoAbaTitulo& contexto);

    platform::db::Query Q_TitulosAdiantamento;
    platform::db::DataSource DS_TitulosAdiantamento;
    platform::db::Query Q_HistoricoCancelamentoPagFor;
    platform::db::DataSource DS_HistoricoCancelamentoPagFor;
    platform::db::Query Q_HistoricoCancelamento;
    platform::db::DataSource DS_HistoricoCancelamento;
    // Reopens the read-only lists (advances used, cancelled electronic payments and settlements).
    void ReabreHistoricos();
    platform::ui::table::Table linhasHistoricos();
    void criaHistoricos();

    // The tab's controls, made by its rows.
    platform::ui::TTabSheet* TS_TitulosAdiantamento;
    platform::ui::TDBGrid* DBGridTitulosAdiantamento;
    platform::ui::TLabel* Label_TotalPagoAdiantamento;
    platform::ui::TLabel* lblTotalPagoAdiantamento;
    platform::ui::TTabSheet* TS_CancelamentoPagFor;
    platform::ui::TLabel* Label_CancelamentoPagFor;
    platform::ui::TDBGrid* DBGridCancelamentoPagFor;
    platform::ui::TTabSheet* TS_CancelamentoBaixa;
    platform::ui::TDBGrid* DBGridCancelamentoBaixa;

private:
    ContextoAbaTitulo c;
};

} // namespace zepta::payables
