#pragma once
// The order detail's "Lotes Abate" tab: the order's slaughter lots over the focused lot's prices,
// the lot values panel, the lot's settlement remark, the slaughter schedule of the day, and the
// daily purchase authority recomputed after a lot changes. Its parts, given the tab's lists and
// steps, hold the rest: the prices of the focused lot with the price-edit mode, the release for
// billing, the carcass weighings, the weighing slip and the settlements.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAcerto.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheEstado.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLiberacao.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLotesContexto.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhePesagens.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhePrecosLote.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheRomaneio.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <span>
#include <string>
#include <utility>

namespace platform::ui {
class TcxGridDBColumn;
class TcxGridDBTableView;
class TcxGrid;
class TSpeedButton;
class TGroupBox;
class TDBMemo;
class TDBText;
class TPopupMenu;
class TMenuItem;
struct CellStyle;
}

namespace zepta::purchase_orders {

class OrdemCompraDetalheLotes {
public:
    explicit OrdemCompraDetalheLotes(ContextoAbaLotes contexto);
    // The tab's queries, its controls with their handlers (its rows), and its grids' columns once
    // the rows have made them.
    void criaConsultasLotes();
    platform::ui::table::Table linhas();
    void ligaLotes();
    // The lots tab selected: the lots reread, the price-edit mode closed, the focused lot shown.
    void AbaLotes();
    // The lot's cancel and return buttons, as the purchase authority and the focused lot allow.
    void HabilitaBotoesPorAlcada();
    // The settlement buttons by the detail's state.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);
    // A lot left in edit is stored.
    void GravaEmEdicao();
    // The order's lots read again from the database.
    void ReabreLotes();
    // After a step that changed the focused lot in the database: the lot list reread, back on that
    // lot, and (with `botoes`) the focused-lot step run on the stored row.
    void ReleLotes(bool botoes = true);
    // The first lot of the list is released for billing; has a settlement.
    bool FaturamentoLiberado() const;
    bool LoteComAcerto() const;
    // The focused lot's id, null when there is none.
    platform::db::Variant LoteFocado() const;
    // The focused lot's value panel computed again.
    void AbreTotalLAPreco();
    // After a lot is stored or deleted: the order's purchase authority, when it is on and counts the order.
    void reprocessaAlcadaDosLotes();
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
    };

    // The tab's lists, private to it (tests reach them through AcessoAba).
    struct Consultas {
        platform::db::Query Q_LoteAbate;
        platform::db::UpdateSQL Upd_LoteAbate_obsAcerto;
        platform::db::DataSource DS_LoteAbate;
    };

    // The lot buttons' state, private to the tab (tests reach it through AcessoAba).
    struct Estado {
        bool liberado_faturamento = false; // the release button releases (rather than undoes)
        double id_lote_abate = 0; // the lot last clicked alone
    };

    // The tab's parts, private to it (tests reach them through AcessoAba).
    struct Partes {
        OrdemCompraDetalhePrecosLote Precos;
        OrdemCompraDetalheLiberacao Liberacao;
        OrdemCompraDetalhePesagens Pesagens;
        OrdemCompraDetalheRomaneio Romaneio;
        OrdemCompraDetalheAcerto Acerto;
    };

private:
    friend struct AcessoAba;
    ContextoAbaLotes contexto_;
    Controles c_;
    Consultas q_;
    Estado estado_;
    ContextoBotoesLote botoes_;
    Partes partes_;

    bool temLote() const;
    // The company groups settlements by age.
    bool AgruparPorIdade();
    // The focused lot shown: its prices, its buttons, its value panel, its EU flag.
    void cxGrid2DBTableView1FocusedRecordChanged();
    // The lot grid's events.
    void cxGrid2DBTableView1HABILITADO_UEChange();
    void cxGrid2DBTableView1SelectionChanged(platform::ui::TcxGridDBTableView& View);
    void cxGrid2DBTableView1CustomDrawCell(platform::ui::TcxGridDBTableView& View, int Linha,
                                           platform::ui::TcxGridDBColumn& Column, platform::ui::CellStyle& Estilo);
    // The lot buttons by the focused lot; the negotiation data are opened only when `negociacao`.
    void AplicaEstadoBotoesLote(bool negociacao);
    void Q_LoteAbateAfterPost();
    // The daily purchase authority of the order recomputed and committed.
    void ReprocessaAlcada();
    void SpeedButton39Click(platform::ui::Component* Sender); // the slaughter schedule of the day
};

} // namespace zepta::purchase_orders
