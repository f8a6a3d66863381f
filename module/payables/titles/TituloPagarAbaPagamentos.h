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
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

struct DadosHistoricoPagamento;

class TituloPagarAbaPagamentos {
public:
    explicit TituloPagarAbaPagamentos(const ContextoAbaTitulo& contexto);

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

    // The tab's controls, made by its rows.
    platform::ui::TTabSheet* TS_HistoricoPagamento;
    platform::ui::TSpeedButton* B_ImprimeHistorico;
    platform::ui::TDBGrid* DBGridBaixa;
    platform::ui::TGroupBox* GB_Legenda;
    platform::ui::TLabel* Label_LegendaLiquidacao;
    platform::ui::TLabel* Label_LegendaEstorno;
    platform::ui::TGroupBox* GB_MoedaNacional;
    platform::ui::TLabel* Label_Original;
    platform::ui::TDBText* DBText_ValorTitulo;
    platform::ui::TLabel* Label_Atualizado;
    platform::ui::TDBText* DBText_ValorAtualizado;
    platform::ui::TLabel* Label_Liquidado;
    platform::ui::TLabel* lblLiquidadoN;
    platform::ui::TLabel* Label_Liquidado1;
    platform::ui::TLabel* lblLiquidado1;
    platform::ui::TLabel* Label_Liquidado2;
    platform::ui::TLabel* lblLiquidado2;
    platform::ui::TLabel* Label_EmAberto;
    platform::ui::TLabel* lblEmAberto;
    platform::ui::TGroupBox* GB_Cotacao;
    platform::ui::TLabel* Label_ValorCambioHistorico;
    platform::ui::TDBText* DBText_ValorCambio;
    platform::ui::TLabel* Label_CotacaoHoje;
    platform::ui::TLabel* lblCotacaoHoje;
    platform::ui::TGroupBox* GB_MoedaEstrangeira;
    platform::ui::TLabel* Label_OriginalEstrangeiro;
    platform::ui::TDBText* DBText_ValorTotal;
    platform::ui::TLabel* Label_AtualizadoEstrangeiro;
    platform::ui::TDBText* DBText_ValorAtualizadoDolar;
    platform::ui::TLabel* Label_LiquidadoEstrangeiro;
    platform::ui::TDBText* DBText_ValorLiquidoDolar;

private:
    ContextoAbaTitulo c;
};

} // namespace zepta::payables
