#pragma once
// The terms of the order detail's header: the dates, currency, destination and the main
// property's monitoring number, the route, the kinds of slaughter and negotiation with the order's
// flags, the transport page's freight payer and carrier, and the integration origin; their
// controls, lookups and clicks. The slaughter type shows the parties' responsible for slaughter.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheCabecalhoCampos.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheEstado.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Events.h"

#include <functional>
#include <optional>
#include <string>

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

// What the terms ask of the parties beside them: the responsible for slaughter follows the
// slaughter type (`novo`: on a new order, whose responsible's field it also enables), and the
// integration origin edits as the property's field does (its handlers).
struct PartesDosTermos {
    std::function<void(const std::string& tipoAbate, bool novo)> TipoAbate;
    platform::ui::table::Handlers Propriedade;
};

class OrdemCompraDetalheTermos {
public:
    OrdemCompraDetalheTermos(CamposCabecalho& campos, PartesDosTermos partes);

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        platform::ui::TLabel* lblData = nullptr;
        platform::ui::TDBDateEdit* DBDateData = nullptr;
        platform::ui::TLabel* lblEmbarque = nullptr;
        platform::ui::TDBDateEdit* WimbelDBDateTimeEdit1 = nullptr;
        platform::ui::TLabel* lblAbate = nullptr;
        platform::ui::TDBDateEdit* WimbelDBDateTimeEdit2 = nullptr;
        platform::ui::TLabel* lblMoeda = nullptr;
        platform::ui::TDBEdit* DBEdit4 = nullptr;
        platform::ui::TSpeedButton* b_moeda = nullptr;
        platform::ui::TDBText* DBText12 = nullptr;
        platform::ui::TLabel* lblProcedencia = nullptr;
        platform::ui::TDBEdit* DBEdt_Procedencia = nullptr;
        platform::ui::TSpeedButton* b_destino_abate = nullptr;
        platform::ui::TDBText* DBTProcedencia = nullptr;
        platform::ui::TLabel* lblNumeroTAC = nullptr;
        platform::ui::TPanel* pnlNumeroMonitoramentoTac = nullptr; // the header's TAC number of the main property
        platform::ui::TDBEdit* DBEdtNumeroTAC = nullptr;
        platform::ui::TSpeedButton* btnIntegracaoNicePlanet = nullptr;
        platform::ui::TGroupBox* gbRoteiro = nullptr;
        platform::ui::TDBMemo* cxDBRoteiro = nullptr;
        platform::ui::TPanel* pnlTipoAbate = nullptr;
        platform::ui::TDBRadioGroup* cxDBRadioGroup1 = nullptr;
        platform::ui::TDBRadioGroup* cxDBRadioGroupNegociacao = nullptr;
        platform::ui::TDBCheckBox* DBCheckBox2 = nullptr;
        platform::ui::TDBCheckBox* DBCheckBox4 = nullptr;
        platform::ui::TDBCheckBox* DBCheckRastreado = nullptr;
        platform::ui::TDBCheckBox* DBCheckBox1 = nullptr;
        platform::ui::TDBCheckBox* DBCheckBox5 = nullptr;
        platform::ui::TDBCheckBox* DBCheckDesconsideraDespesaAcessoria = nullptr;
        platform::ui::TGroupBox* gbNegociacaoMercadoFuturo = nullptr;
        platform::ui::TDBCheckBox* ckbNegociacaoMercadoFuturo = nullptr;
        platform::ui::TDBText* txtDescricaoSituacaoMercadoFuturo = nullptr;
        platform::ui::TDBMemo* edtJustificativaMercadoFuturo = nullptr;
        platform::ui::TDBRadioGroup* WimbelDBRadioGroup1 = nullptr;
        platform::ui::TLabel* lblTransportadora = nullptr;
        platform::ui::TDBEdit* DBEdit6 = nullptr;
        platform::ui::TSpeedButton* b_transportadora = nullptr;
        platform::ui::TDBText* DBText13 = nullptr;
        platform::ui::TLabel* lblCaminhoes = nullptr;
        platform::ui::TDBEdit* DBEditCaminhoes = nullptr;
        platform::ui::TLabel* lblKmFrete = nullptr;
        platform::ui::TDBEdit* DBEditKmFrete = nullptr;
        platform::ui::TLabel* lblValorFrete = nullptr;
        platform::ui::TDBEdit* DBEditValorFrete = nullptr;
        platform::ui::TLabel* lblOrdemCompraOrigem = nullptr;
        platform::ui::TDBEdit* edtIdOrdemCompraIntegracao = nullptr;
    };

    void cxDBRadioGroup1Click(platform::ui::Component* Sender);
    void cxDBRadioGroupNegociacaoClick(platform::ui::Component* Sender);
    // The freight payer locks the carrier.
    void WimbelDBRadioGroup1Click(platform::ui::Component* Sender);
    void DBEdit4Exit(platform::ui::Component* Sender);
    void b_moedaClick(platform::ui::Component* Sender);
    void DBEdt_ProcedenciaExit(platform::ui::Component* Sender);
    void b_destino_abateClick(platform::ui::Component* Sender);
    void DBEdit6Exit(platform::ui::Component* Sender);
    void b_transportadoraClick(platform::ui::Component* Sender);
    platform::ui::table::Table linhas();
    // The locks of the dates, the kinds of slaughter and negotiation, the destination, the
    // transport and the futures flag.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);
    // The futures negotiation's situation and justification: shown in the situation's colour, or
    // hidden (no colour).
    void MostraMercadoFuturo(std::optional<platform::ui::Color> cor);
    bool MercadoFuturoMarcado() const;
    // The freight payer's lock of the carrier applied again (while the payer may change); the
    // payer enabled.
    void AplicaPagadorFrete();
    void HabilitaPagadorFrete();
    // The flags shown by the parameters: the Funrural flag (its caption: a Funrural rate or a
    // discount), the transfer purchase, the accessory expenses, the bonus programme, the futures
    // negotiation.
    void MostraFunrural(bool mostra);
    void MostraCompraTransferencia(bool mostra);
    void MostraOpcoesDesconto(bool aliquotaFunrural, bool despesasAcessorias);
    void MostraBonus(bool mostra);
    void MostraNegociacaoFutura(bool mostra);
    // The accessory expenses may be left out while no settlement is active.
    void HabilitaDespesaAcessoria(bool habilita);
    // The traced flag is only shown; the kinds of slaughter and negotiation follow the weighings.
    void TravaRastreado();
    void HabilitaTipoAbate(bool habilita);
    // The route shows the property's.
    void MostraRoteiroDe(platform::db::DataSource& propriedade);
    // The search buttons enabled.
    void HabilitaPesquisas();
    // The main property's TAC number shown while the monitoring integration is on, typed on a
    // pending order; its request button's caption.
    void MostraMonitoramento(bool ligada, bool pendente);
    void LegendaSolicitacao(const std::string& legenda);

private:
    friend struct AcessoAba;
    Controles c_;
    CamposCabecalho& campos_;
    const ContextoCabecalho& ctx_;
    PartesDosTermos partes_;
};

} // namespace zepta::purchase_orders
