#pragma once
// The title detail's "Histórico Pagamento" tab: the payments and reversals of the title, its
// invoice settlements (approved and awaiting approval) with the totals per currency in the panels
// under the grid, and the printed history.
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Params.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

struct DadosHistoricoPagamento;

class TituloPagarAbaPagamentos {
public:
    explicit TituloPagarAbaPagamentos(TF_Titulo_Pagar_Detalhe& detalhe);

    platform::db::Query Q_Baixa;
    platform::db::DataSource DS_Baixa;
    platform::db::Query Q_ConfigZepta;
    platform::db::Query Q_Resumo;
    // The currency panels of the payment history, after a change of currency.
    void MostraPaineisMoeda();

    // The payment history: its queries reopened for the title, the currency captions of the
    // show, the tab's entry, the print and the payments no modality row carries.
    void ReabreHistoricoPagamento();
    void CaptionsMoeda();
    std::string CifraMoeda(const platform::db::Variant& codigo);
    double TotalPagoSemModalidade();
    void B_ImprimeHistoricoClick(platform::ui::Component* Sender);
    // The printed history's header and summary, as the tab shows them (its rows are Q_Baixa).
    DadosHistoricoPagamento DadosRelatorioHistorico();
    void DBGridBaixaDrawColumnCell(platform::ui::TDBGrid& Grade, int Row, platform::ui::TColumn& Column,
                                   platform::ui::CellStyle& Style);
    platform::ui::table::Table linhasPagamentos();
    void criaPagamentos();
    std::string sqlBaixa_;

private:
    TF_Titulo_Pagar_Detalhe& f;
};

} // namespace zepta::payables
