#pragma once
// The order detail's "Lotes Abate" tab: the order's slaughter lots over the focused lot's prices
// (dead weight or live weight), the price-edit mode under the supervisor's re-login, the lot
// values panel, the carcass-weighing generation and reclassification, the lot's settlements and
// the slaughter schedule of the day, and the daily purchase authority recomputed after a lot
// changes. The lot buttons of the billing, the weighing slip and the settlement report are objects
// the tab holds, given the tab's lists and steps.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAcerto.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheEstado.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLiberacao.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLotesContexto.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheRomaneio.h"
#include "module/purchase_orders/lots/U_OrdemCompraLotesRegras.h"
#include "module/purchase_orders/lots/U_ReclassificacaoPesagens.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <span>
#include <string>
#include <utility>

namespace platform::ui {
class TcxGridDBColumn;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
class TcxGrid;
class TSpeedButton;
class TGroupBox;
class TDBMemo;
class TDBText;
class TPageControl;
class TTabSheet;
class TPopupMenu;
class TMenuItem;
struct CellStyle;
}

namespace zepta::purchase_orders {

class OrdemCompraDetalheLotes {
    ContextoAbaLotes contexto_;

public:
    explicit OrdemCompraDetalheLotes(ContextoAbaLotes contexto);
    // The lot's cancel and return buttons, as the purchase authority and the focused lot allow.
    void HabilitaBotoesPorAlcada();
    // The settlement button by the detail's state.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);
    // A lot left in edit is stored.
    void GravaEmEdicao();
    // The order's lots read again from the database.
    void ReabreLotes();
    // The first lot of the list is released for billing; has a settlement.
    bool FaturamentoLiberado() const;
    bool LoteComAcerto() const;
    // The focused lot's id, null when there is none.
    platform::db::Variant LoteFocado() const;
    // The live-weight prices page shown or not; the dead-weight page made the current one.
    void MostraPesoVivo(bool mostra);
    void MostraPrecosPesoMorto();
    // The detail's totals strip: each text shows its field of the focused lot's value panel.
    void LigaPainelTotais(std::span<const std::pair<platform::ui::TDBText*, const char*>> painel);
    // The control shows one of the tab's own lists, not the order row.
    bool MostraListaDaAba(const platform::ui::Component* controle) const;
    // The shortcut of "Visualizar Tudo" (the key text of the company's parameter).
    void DefineAtalhoVisualizar(const std::string& tecla);
    // The lot prices' Funrural discount column, as the company types the Funrural or not.
    void MostraDescontoFunrural(bool mostra);
    // The lots' EU-bonus column and the species column's width, by the bonus programme.
    void MostraProgramaBonus(bool bonus);
    // Both grids usable again.
    void HabilitaGrades();
    // A price edit no longer starts from the heads of the last one.
    void ZeraQuantidadeInicial();
    // The lot-price grid's columns made neither editable nor focusable.
    void BloqueiaGradeCarcaca();
    // The lots and the focused lot's prices in edit or with updates pending stored, in the
    // caller's transaction (the detail's save).
    void GravaPendentesNaTransacao();
    // A price row or a lot left in edit posted as the detail closes.
    void PostaPendentes();
    // Lots or lot prices posted that a failed save left unstored; dropped (as read again).
    bool NaoGravados() const;
    void DescartaNaoGravados();
    // A price row left in edit stored.
    void GravaPrecoEmEdicao();
    // The focus on the lots' grid, when it can take it.
    void FocaLotes();

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- the tab's controls (on the page "TabSheet12"), made by its rows ----
        platform::ui::TSpeedButton* SpeedButton39 = nullptr; // the slaughter schedule of the day
        platform::ui::TSpeedButton* btnAcerto = nullptr;
        platform::ui::TcxGrid* cxGrid2 = nullptr; // the lots
        platform::ui::TcxGridDBTableView* cxGrid2DBTableView1 = nullptr;
        platform::ui::TPopupMenu* PopupMenu6 = nullptr; // the lots' menu
        platform::ui::TMenuItem* Adiciona5 = nullptr;
        platform::ui::TMenuItem* Exclui5 = nullptr;
        platform::ui::TMenuItem* Detalhes1 = nullptr;
        platform::ui::TMenuItem* MenuItem12 = nullptr;
        platform::ui::TMenuItem* Visualizar1 = nullptr;
        platform::ui::TGroupBox* gbObsAcerto = nullptr; // the focused lot's settlement remark
        platform::ui::TDBMemo* DBMemoObsAcerto = nullptr;
        platform::ui::TSpeedButton* SpeedButton1 = nullptr; // price-edit mode
        platform::ui::TSpeedButton* SpeedButton2 = nullptr; // carcass-weighing generation
        platform::ui::TSpeedButton* SpeedButton4 = nullptr; // reclassification
        platform::ui::TPageControl* PageControlPrecosLote = nullptr;
        platform::ui::TTabSheet* TabSheetPesoMorto = nullptr;
        platform::ui::TTabSheet* TabSheetPesoVivo = nullptr;
        platform::ui::TcxGrid* cxGrid1 = nullptr; // the focused lot's prices
        platform::ui::TcxGridDBBandedTableView* cxGrid1DBBandedTableView1 = nullptr;
    };

    platform::db::Query Q_LoteAbate;
    platform::db::UpdateSQL Upd_LoteAbate_obsAcerto;
    platform::db::DataSource DS_LoteAbate;
    platform::db::Query Q_LoteAbatePreco;
    platform::db::UpdateSQL Upd_LoteAbatePreco;
    platform::db::DataSource DS_LoteAbatePreco;
    bool AgruparPorIdade(); // the company groups settlements by age
    platform::db::Query Q_TotalLoteAbatePreco; // QUANTIDADE (settled), PESO, QUANTIDADE_TOTAL of a lot
    platform::db::Query Q_AdiantamentoAcerto; // VALOR_ADIANTAMENTO of a lot's settlements
    platform::db::Query Q_BuscaPeso; // PESO of the carcass weighings of a lot-price row
    // The order's items with a tolerance reclassification still to do.
    platform::db::Query Q_ConsultaTolerancia;
    // The current tolerance item's heaviest weighings of the focused lot moved to its target class.
    void AtualizaCarcaca_Pesagem();
    // The focused lot's value panel: TOTAL_CABECAS, TOTAL_GERAL, VALOR_FUNRURAL, the fidelity, EU
    // and quality bonuses with their percentages, VALOR_LIQUIDO (one row, computed here).
    platform::db::MemoryDataSet Q_TotalLAPreco;
    platform::db::DataSource DS_TotalLAPreco;
    void AbreTotalLAPreco();
    void criaConsultasLotes();
    void ligaLotes();
    void ligaCelulasPreco();
    // The lots tab selected: the lots reread, the price-edit mode closed, the focused lot shown.
    void AbaLotes();
    // The focused lot's prices, with its settlements' advance.
    void AbrePrecosLote();
    void cxGrid2DBTableView1FocusedRecordChanged();
    // After a step that changed the focused lot in the database: the lot list reread, back on that
    // lot, and (with `botoes`) the focused-lot step run on the stored row.
    void ReleLotes(bool botoes = true);
    // The lot and lot-price grids' events.
    void cxGrid2DBTableView1HABILITADO_UEChange();
    void cxGrid2DBTableView1SelectionChanged(platform::ui::TcxGridDBTableView& View);
    void cxGrid2DBTableView1CustomDrawCell(platform::ui::TcxGridDBTableView& View, int Linha,
                                           platform::ui::TcxGridDBColumn& Column, platform::ui::CellStyle& Estilo);
    void EscolheClassificacao(); // the pickers of a live-weight order's row
    void EscolheTipificacao();
    void EscolheQualidade();
    void cxGrid1DBBandedTableView1FocusedItemChanged(platform::ui::TcxGridDBColumn* Focada);
    void cxGrid1DBBandedTableView1CustomDrawCell(platform::ui::TcxGridDBTableView& View, int Linha,
                                                 platform::ui::TcxGridDBColumn& Column,
                                                 platform::ui::CellStyle& Estilo);
    // The lot buttons by the focused lot; the negotiation data are opened only when `negociacao`.
    void AplicaEstadoBotoesLote(bool negociacao);
    // The price-edit mode's column rules on the current lot price (`inicio`: as the mode starts).
    void AplicaRegrasColunasPreco(bool inicio);
    // Recomputes the net weight of the current lot price.
    void AtualizaPesoLiquido();
    double CalculaDescontoFunrural();
    // The Funrural inputs of the current price row: the order's rate and switches, the row's total and discount.
    FunruralLinha funruralDaLinha();
    void Q_LoteAbatePrecoBeforePost();
    void Q_LoteAbatePrecoAfterPost();
    void Q_LoteAbateAfterPost();
    // after a lot is stored or deleted: the order's purchase authority, when it is on and counts the order
    void reprocessaAlcadaDosLotes();
    // The daily purchase authority of the order recomputed and committed.
    void ReprocessaAlcada();
    // The supervisor's re-login for lot prices: true after a good login of a user with the right,
    // which leaves an audit row of `acao`.
    bool SupervisorPodeAlterarPrecos(const char* acao);
    // The prices of the page chosen (dead or live weight), with its columns.
    void PageControlPrecosLoteChange(platform::ui::Component* Sender);
    void SpeedButton1Click(platform::ui::Component* Sender); // price-edit mode
    void Visualizar1Click(platform::ui::Component* Sender); // shows or hides the weighing generation
    void SpeedButton2Click(platform::ui::Component* Sender); // carcass-weighing generation
    void SpeedButton4Click(platform::ui::Component* Sender); // reclassification of the weighings
    void btnAcertoClick(platform::ui::Component* Sender); // the order's settlements
    void SpeedButton39Click(platform::ui::Component* Sender); // the slaughter schedule of the day
    bool porArroba();
    void abreTotalLote();
    // The tab's controls with their handlers, its grids' views and the lots' menu.
    platform::ui::table::Table linhas();

    // The price edit's state, private to the tab (tests reach it through AcessoAba).
    struct Estado {
        bool permite_alterar_precos_lote = false; // the supervisor may change the carcass unit value
        bool login_alteracao_LoteAbatePreco = false; // the price-edit mode is open
        bool liberado_faturamento = false; // the release button releases (rather than undoes)
        double id_lote_abate = 0; // the lot last clicked alone
        // The lot's heads at the price edit's start and the settled heads before it: the bases of
        // the save's check.
        double quantidade_inicial = 0;
        double quantidade_anterior = 0;
    };

private:
    friend struct AcessoAba;
    Controles c_;
    Estado estado_;
    // The lot the reclassification works on: the focused lot-price's lot, else the focused lot.
    LoteReclassificacao loteReclassificacao() const;
    ContextoBotoesLote botoes_;

public:
    // The objects of the lot buttons.
    OrdemCompraDetalheLiberacao Liberacao {botoes_};
    OrdemCompraDetalheRomaneio Romaneio {botoes_};
    OrdemCompraDetalheAcerto Acerto {botoes_};
};

} // namespace zepta::purchase_orders
