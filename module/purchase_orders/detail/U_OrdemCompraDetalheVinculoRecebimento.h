#pragma once
// The receipt order's link of the order detail's header (its panel on the "Geral" page) and the
// receipt's own seller, property and monitoring number (the "Propriedade Recebimento" page);
// their controls, lookups and the checks run on leaving their fields.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheCabecalhoCampos.h"
#include "platform/ui/ControlTable.h"

namespace platform::ui {
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBMemo;
class TDBRadioGroup;
class TDBText;
class TGroupBox;
class TLabel;
class TPanel;
class TSpeedButton;
} // namespace platform::ui

namespace zepta::purchase_orders {

class OrdemCompraDetalheVinculoRecebimento {
public:
    explicit OrdemCompraDetalheVinculoRecebimento(CamposCabecalho& campos);

    platform::ui::TPanel* pnlOrdemRecebimento;
    platform::ui::TLabel* lblOrdemRecebimento;
    platform::ui::TDBEdit* DBEditOrdemRecebimento;
    platform::ui::TSpeedButton* bPesquisaOrdemRecebimento;
    platform::ui::TDBText* DBTextOrdemRecebimento;
    platform::ui::TSpeedButton* b_vincularOrdemRecebimento;
    platform::ui::TLabel* lblPecuaristaReceb;
    platform::ui::TDBEdit* DBEditPecuaristaReceb;
    platform::ui::TSpeedButton* btnPecuaristaReceb;
    platform::ui::TDBText* DBTextPecuaristaReceb;
    platform::ui::TLabel* lblPropriedadeReceb;
    platform::ui::TDBEdit* DBEditPropriedadeReceb;
    platform::ui::TSpeedButton* btnPropriedadeReceb;
    platform::ui::TDBText* DBTextPropriedadeReceb;
    platform::ui::TLabel* lblMonitTacReceb; // the receipt property's, on its tab
    platform::ui::TDBEdit* edtMonitTacReceb;
    platform::ui::TSpeedButton* btnSolicitacaoReceb;

    // The link panel follows the order's stored link.
    void AtivaVinculoRecebimento(bool MostraMensagem = false);
    // The receipt order's panel shown when the company links receipt orders.
    void MostraOrdemRecebimento(bool mostra);
    // The receipt property's TAC number typed on a pending order; its request button's caption.
    void MostraMonitoramento(bool pendente);
    void LegendaSolicitacao(const std::string& legenda);
    void VinculaOrdemRecebimento(const platform::db::Variant& IdOrdemCompra,
                                 const platform::db::Variant& IdOrdemRecebimento);
    void DBEditOrdemRecebimentoExit(platform::ui::Component* Sender);
    void bPesquisaOrdemRecebimentoClick(platform::ui::Component* Sender);
    void b_vincularOrdemRecebimentoClick(platform::ui::Component* Sender);
    void btnPecuaristaRecebClick(platform::ui::Component* Sender);
    void DBEditPecuaristaRecebExit(platform::ui::Component* Sender);
    void btnPropriedadeRecebClick(platform::ui::Component* Sender);
    void DBEditPropriedadeRecebExit(platform::ui::Component* Sender);
    platform::ui::table::Table linhas();

private:
    CamposCabecalho& campos_;
    const ContextoCabecalho& ctx_;
};

} // namespace zepta::purchase_orders
