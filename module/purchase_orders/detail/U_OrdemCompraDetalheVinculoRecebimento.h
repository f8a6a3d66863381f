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

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        platform::ui::TPanel* pnlOrdemRecebimento = nullptr;
        platform::ui::TLabel* lblOrdemRecebimento = nullptr;
        platform::ui::TDBEdit* DBEditOrdemRecebimento = nullptr;
        platform::ui::TSpeedButton* bPesquisaOrdemRecebimento = nullptr;
        platform::ui::TDBText* DBTextOrdemRecebimento = nullptr;
        platform::ui::TSpeedButton* b_vincularOrdemRecebimento = nullptr;
        platform::ui::TLabel* lblPecuaristaReceb = nullptr;
        platform::ui::TDBEdit* DBEditPecuaristaReceb = nullptr;
        platform::ui::TSpeedButton* btnPecuaristaReceb = nullptr;
        platform::ui::TDBText* DBTextPecuaristaReceb = nullptr;
        platform::ui::TLabel* lblPropriedadeReceb = nullptr;
        platform::ui::TDBEdit* DBEditPropriedadeReceb = nullptr;
        platform::ui::TSpeedButton* btnPropriedadeReceb = nullptr;
        platform::ui::TDBText* DBTextPropriedadeReceb = nullptr;
        platform::ui::TLabel* lblMonitTacReceb = nullptr; // the receipt property's, on its tab
        platform::ui::TDBEdit* edtMonitTacReceb = nullptr;
        platform::ui::TSpeedButton* btnSolicitacaoReceb = nullptr;
    };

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
    friend struct AcessoAba;
    Controles c_;
    CamposCabecalho& campos_;
    const ContextoCabecalho& ctx_;
};

} // namespace zepta::purchase_orders
