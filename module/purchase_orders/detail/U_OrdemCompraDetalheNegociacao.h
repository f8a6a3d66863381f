#pragma once
// The order detail's live-weight negotiation, on the header's two "Peso Vivo" pages: per lot (farm
// weight and negotiated yield, the lot's prices regenerated from them) and for the whole order
// (origin weight and negotiated yield, the real yield and the losses per head computed into the
// order row).
#include "module/purchase_orders/detail/U_OrdemCompraDetalheEstado.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <functional>

namespace platform::ui {
class TcxGrid;
class TcxGridDBBandedTableView;
class TDBEdit;
class TForm;
class TLabel;
class TSpeedButton;
} // namespace platform::ui

namespace zepta::purchase_orders {

// What the negotiation is given by the detail: the detail itself only as the owner of the lots'
// grid view (and of the rows that bind its cells), the order row it computes into and its number.
struct ContextoAbaNegociacao {
    platform::ui::TForm& Dono;
    OrdemEditada Ordem;
    std::function<double()> IdOrdem;
};

class OrdemCompraDetalheNegociacao {
public:
    explicit OrdemCompraDetalheNegociacao(ContextoAbaNegociacao contexto);
    // The negotiated figures editable or not by the detail's state.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);
    // The order's lots read again.
    void ReabreLotes();
    // A lot left in edit posted as the detail closes.
    void PostaPendente();

    // One row per lot: its farm weight, discounts, slaughter weight and yields.
    platform::db::Query Q_LoteAbateNegociacao;
    platform::db::UpdateSQL UPDSQL_LoteAbateNefociacao;
    platform::db::DataSource DS_LoteAbateNegociacao;
    // The order's carcasses against the typed origin weight and negotiated yield.
    platform::db::Query Q_TotaisNegociacaoPesoVivo;

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- the controls of the pages "TabPesoVivo" (the order's) and "TabPesoVivoLote" (its lots') ----
        platform::ui::TLabel* lblPesoOrigem = nullptr;
        platform::ui::TDBEdit* edtPesoOrigem = nullptr;
        platform::ui::TLabel* lblPesoLiquidoBalancao = nullptr;
        platform::ui::TDBEdit* edtPesoLiquidoBalancao = nullptr;
        platform::ui::TLabel* lblRendimentoNegociado = nullptr;
        platform::ui::TDBEdit* edtRendimentoNegociado = nullptr;
        platform::ui::TLabel* lblRendimentoReal = nullptr;
        platform::ui::TDBEdit* edtRendimentoReal = nullptr;
        platform::ui::TLabel* lblQuebraPesoViagem = nullptr;
        platform::ui::TDBEdit* edtQuebraPesoViagem = nullptr;
        platform::ui::TLabel* lblQuebraSobra = nullptr;
        platform::ui::TDBEdit* edtQuebraSobra = nullptr;
        platform::ui::TLabel* lblLucroLote = nullptr;
        platform::ui::TDBEdit* edtLucroLote = nullptr;
        platform::ui::TLabel* lblReducaoCusto = nullptr;
        platform::ui::TDBEdit* edtReducaoCusto = nullptr;
        platform::ui::TcxGrid* cxGrid6 = nullptr;
        platform::ui::TcxGridDBBandedTableView* cxGrid6DBBandedTableView1 = nullptr;
        platform::ui::TSpeedButton* bNegociacaoPesoVivoLote = nullptr;
    };

    // The two pages' controls, with their handlers.
    platform::ui::table::Table linhas();
    void ligaNegociacao();
    void bNegociacaoPesoVivoLoteClick(platform::ui::Component* Sender);
    void Q_LoteAbateNegociacaoBeforePost(platform::db::DataSet& DataSet);
    void Q_LoteAbateNegociacaoAfterPost(platform::db::DataSet& DataSet);
    // The order row's real yield, scale net weight and losses per head from its carcasses.
    void CalculaNegociacaoPesoVivo();
    void edtPesoOrigemExit(platform::ui::Component* Sender);
    void edtRendimentoNegociadoExit(platform::ui::Component* Sender);
    void edtLucroLoteExit(platform::ui::Component* Sender);
    void edtReducaoCustoExit(platform::ui::Component* Sender);

private:
    friend struct AcessoAba;
    Controles c_;
    ContextoAbaNegociacao contexto_;
};

} // namespace zepta::purchase_orders
