#pragma once
// The lots tab's prices of the focused lot: the dead-weight and live-weight pages of the lot-price
// grid, its cells with net weight, total and Funrural recomputed, the lot price's save rule, the
// focused lot's value panel and the supervised price-edit mode.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLotesContexto.h"
#include "module/purchase_orders/lots/U_OrdemCompraLotesRegras.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <span>
#include <utility>

namespace platform::ui {
class TcxGridDBColumn;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
class TcxGrid;
class TSpeedButton;
class TDBText;
class TPageControl;
class TTabSheet;
struct CellStyle;
}

namespace zepta::purchase_orders {

class OrdemCompraDetalhePrecosLote {
public:
    explicit OrdemCompraDetalhePrecosLote(ContextoPrecosLote contexto);

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- its button (on the lot prices' bar) and its pages, made by its rows ----
        platform::ui::TSpeedButton* SpeedButton1 = nullptr; // price-edit mode
        platform::ui::TPageControl* PageControlPrecosLote = nullptr;
        platform::ui::TTabSheet* TabSheetPesoMorto = nullptr;
        platform::ui::TTabSheet* TabSheetPesoVivo = nullptr;
        platform::ui::TcxGrid* cxGrid1 = nullptr; // the focused lot's prices
        platform::ui::TcxGridDBBandedTableView* cxGrid1DBBandedTableView1 = nullptr;
    };

    // The price edit's state, private to the tab (tests reach it through AcessoAba).
    struct Estado {
        bool permite_alterar_precos_lote = false; // the supervisor may change the carcass unit value
        bool login_alteracao_LoteAbatePreco = false; // the price-edit mode is open
        // The lot's heads at the price edit's start and the settled heads before it: the bases of
        // the save's check.
        double quantidade_inicial = 0;
        double quantidade_anterior = 0;
    };

    // ---- what the lots tab asks of its prices ----
    // Its button's row, in the lot prices' bar; its pages and grid, below the bar.
    platform::ui::table::Table linhasBotao();
    platform::ui::table::Table linhasPaginas();
    void criaConsultas();
    // The grid's columns and cells, once the rows have made it.
    void ligaGrade();
    // A lot focused, its prices read (AbrePrecosLote): its value panel read, the heads check's base
    // taken from it.
    void FocaLote(bool temLote);
    // The lots tab selected: the price-edit mode closed, the age column as the company groups
    // settlements, the grid locked.
    void AbreAba(bool agrupaPorIdade);
    // The focused lot has prices on the page shown; the lot of the focused price (0 for none); its
    // settlements not cancelled.
    bool TemPrecos() const;
    double LoteDosPrecos() const;
    int AcertosDoLote() const;
    // The price-edit mode's button usable or not.
    void HabilitaAlteracao(bool habilita);
    // A price row in edit posted.
    void PostaEmEdicao();
    void MostraPesoVivo(bool mostra);
    void MostraPrecosPesoMorto();
    void LigaPainelTotais(std::span<const std::pair<platform::ui::TDBText*, const char*>> painel);
    void MostraDescontoFunrural(bool mostra);
    void HabilitaGrade();
    void ZeraQuantidadeInicial() { estado_.quantidade_inicial = 0; }
    void GravaPendentesNaTransacao();
    void PostaPendentes();
    bool NaoGravados() const;
    void DescartaNaoGravados();
    void GravaPrecoEmEdicao();

    platform::db::Query Q_LoteAbatePreco;
    platform::db::UpdateSQL Upd_LoteAbatePreco;
    platform::db::DataSource DS_LoteAbatePreco;
    platform::db::Query Q_TotalLoteAbatePreco; // QUANTIDADE (settled), PESO, QUANTIDADE_TOTAL of a lot
    platform::db::Query Q_AdiantamentoAcerto; // VALOR_ADIANTAMENTO of a lot's settlements
    platform::db::Query Q_BuscaPeso; // PESO of the carcass weighings of a lot-price row
    // The focused lot's value panel: TOTAL_CABECAS, TOTAL_GERAL, VALOR_FUNRURAL, the fidelity, EU
    // and quality bonuses with their percentages, VALOR_LIQUIDO (one row, computed here).
    platform::db::MemoryDataSet Q_TotalLAPreco;
    platform::db::DataSource DS_TotalLAPreco;
    void AbreTotalLAPreco();
    // The focused lot's prices, with its settlements' advance.
    void AbrePrecosLote();
    void ligaCelulasPreco();
    void EscolheClassificacao(); // the pickers of a live-weight order's row
    void EscolheTipificacao();
    void EscolheQualidade();
    void cxGrid1DBBandedTableView1FocusedItemChanged(platform::ui::TcxGridDBColumn* Focada);
    void cxGrid1DBBandedTableView1CustomDrawCell(platform::ui::TcxGridDBTableView& View, int Linha,
                                                 platform::ui::TcxGridDBColumn& Column,
                                                 platform::ui::CellStyle& Estilo);
    // The price-edit mode's column rules on the current lot price (`inicio`: as the mode starts).
    void AplicaRegrasColunasPreco(bool inicio);
    // The lot-price grid's columns made neither editable nor focusable.
    void BloqueiaGradeCarcaca();
    // Recomputes the net weight of the current lot price.
    void AtualizaPesoLiquido();
    double CalculaDescontoFunrural();
    // The Funrural inputs of the current price row: the order's rate and switches, the row's total and discount.
    FunruralLinha funruralDaLinha();
    void Q_LoteAbatePrecoBeforePost();
    void Q_LoteAbatePrecoAfterPost();
    // The supervisor's re-login for lot prices: true after a good login of a user with the right,
    // which leaves an audit row of `acao`.
    bool SupervisorPodeAlterarPrecos(const char* acao);
    // The prices of the page chosen (dead or live weight), with its columns.
    void PageControlPrecosLoteChange(platform::ui::Component* Sender);
    void SpeedButton1Click(platform::ui::Component* Sender); // price-edit mode
    bool porArroba();
    void abreTotalLote();

private:
    friend struct AcessoAba;
    friend class OrdemCompraDetalheLotes; // the lots tab hands its parts the price-edit mode's button and state
    Controles c_;
    Estado estado_;
    const ContextoAbaLotes& detalhe_;
    platform::db::Query& lotes_;
};

} // namespace zepta::purchase_orders
