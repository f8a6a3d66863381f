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
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

class TituloPagarAbaNotas {
public:
    explicit TituloPagarAbaNotas(TF_Titulo_Pagar_Detalhe& detalhe);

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
    platform::ui::table::Table linhasNotas();
    void criaNotas();

private:
    TF_Titulo_Pagar_Detalhe& f;
};

} // namespace zepta::payables
