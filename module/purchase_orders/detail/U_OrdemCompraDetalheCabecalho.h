#pragma once
// The order detail's header: the parties, dates and terms of the order (the "Geral" page), the
// transport page's carrier and freight payer, the receipt's own seller, property and receipt
// order link, and the integration origin; their controls, lookups and the checks run on leaving
// their fields.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAba.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <functional>
#include <map>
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

class TOrdemCompraServico;

// What the header reads and whom it tells: the order row it edits (the detail's MainTable, null
// until the detail opens an order) and the list's order rows, the detail's entity types,
// property, receipts and species rows, the items tab's rows, the order service, and the steps of
// the detail it runs when a field changes.
struct ContextoCabecalho {
    platform::db::Query* const& Registro;
    std::function<platform::db::Query&()> Ordem;
    platform::db::Query& TiposEntidade;
    platform::db::Query& PropriedadeRural;
    platform::db::Query& Recebimento;
    platform::db::Query& GadoRecebido;
    platform::db::Query& EspecieGado;
    std::function<platform::db::Query&()> ItensOrdem;
    std::function<TOrdemCompraServico&()> Servico;
    std::function<double()> IdOrdem;
    // The seller's signature card panel follows the seller and the destination.
    std::function<void()> ExibeCartaoAssinatura;
    // The live-weight page of the lot prices shows for a live-weight negotiation.
    std::function<void(bool)> MostraPesoVivo;
    // The assessor types the commission in (the items' commission column shows).
    std::function<void(bool)> DigitaComissao;
    // The items' commission follows a new assessor.
    std::function<void()> AtualizaComissaoItens;
    // The assessor's code as it was on entering its field.
    std::function<void(int)> GuardaAssessorAnterior;
};

class OrdemCompraDetalheCabecalho {
public:
    explicit OrdemCompraDetalheCabecalho(ContextoCabecalho contexto);

    platform::ui::TPanel* Panel5; // buyer
    platform::ui::TLabel* lblComprador;
    platform::ui::TDBEdit* DBEdit7;
    platform::ui::TSpeedButton* SpeedButton14;
    platform::ui::TDBText* DBText26;
    platform::ui::TPanel* PNL_ResponsavelAbate;
    platform::ui::TLabel* lblResponsavelAbate;
    platform::ui::TDBEdit* DBEDT_ResponsavelAbate;
    platform::ui::TSpeedButton* BTN_ResponsavelAbate;
    platform::ui::TDBText* DBTXT_ResponsavelAbate;
    platform::ui::TPanel* pnlCartaoAssinatura;
    platform::ui::TLabel* lblCartaoAssinatura;
    platform::ui::TPanel* pnlOrdemRecebimento;
    platform::ui::TLabel* lblOrdemRecebimento;
    platform::ui::TDBEdit* DBEditOrdemRecebimento;
    platform::ui::TSpeedButton* bPesquisaOrdemRecebimento;
    platform::ui::TDBText* DBTextOrdemRecebimento;
    platform::ui::TSpeedButton* b_vincularOrdemRecebimento;
    platform::ui::TLabel* lblAssessor;
    platform::ui::TDBEdit* DBEdit1;
    platform::ui::TSpeedButton* SpeedButton12;
    platform::ui::TDBText* DBText3;
    platform::ui::TLabel* lblPecuarista;
    platform::ui::TDBEdit* DBEdit2;
    platform::ui::TSpeedButton* SpeedButton9;
    platform::ui::TDBText* DBText4;
    platform::ui::TLabel* lblPropriedade;
    platform::ui::TDBEdit* DBEdit3;
    platform::ui::TSpeedButton* SpeedButton10;
    platform::ui::TDBText* DBText5;
    platform::ui::TLabel* LbCar;
    platform::ui::TDBText* DBCar;
    platform::ui::TLabel* lblData;
    platform::ui::TDBDateEdit* DBDateData;
    platform::ui::TLabel* lblEmbarque;
    platform::ui::TDBDateEdit* WimbelDBDateTimeEdit1;
    platform::ui::TLabel* lblAbate;
    platform::ui::TDBDateEdit* WimbelDBDateTimeEdit2;
    platform::ui::TLabel* lblMoeda;
    platform::ui::TDBEdit* DBEdit4;
    platform::ui::TSpeedButton* b_moeda;
    platform::ui::TDBText* DBText12;
    platform::ui::TLabel* lblProcedencia;
    platform::ui::TDBEdit* DBEdt_Procedencia;
    platform::ui::TSpeedButton* b_destino_abate;
    platform::ui::TDBText* DBTProcedencia;
    platform::ui::TLabel* lblNumeroTAC;
    platform::ui::TPanel* pnlNumeroMonitoramentoTac; // the header's TAC number of the main property
    platform::ui::TDBEdit* DBEdtNumeroTAC;
    platform::ui::TSpeedButton* btnIntegracaoNicePlanet;
    platform::ui::TGroupBox* gbRoteiro;
    platform::ui::TDBMemo* cxDBRoteiro;
    platform::ui::TPanel* pnlTipoAbate;
    platform::ui::TDBRadioGroup* cxDBRadioGroup1;
    platform::ui::TDBRadioGroup* cxDBRadioGroupNegociacao;
    platform::ui::TDBCheckBox* DBCheckBox2;
    platform::ui::TDBCheckBox* DBCheckBox4;
    platform::ui::TDBCheckBox* DBCheckRastreado;
    platform::ui::TDBCheckBox* DBCheckBox1;
    platform::ui::TDBCheckBox* DBCheckBox5;
    platform::ui::TDBCheckBox* DBCheckDesconsideraDespesaAcessoria;
    platform::ui::TGroupBox* gbNegociacaoMercadoFuturo;
    platform::ui::TDBCheckBox* ckbNegociacaoMercadoFuturo;
    platform::ui::TDBText* txtDescricaoSituacaoMercadoFuturo;
    platform::ui::TDBMemo* edtJustificativaMercadoFuturo;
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
    platform::ui::TDBRadioGroup* WimbelDBRadioGroup1;
    platform::ui::TLabel* lblTransportadora;
    platform::ui::TDBEdit* DBEdit6;
    platform::ui::TSpeedButton* b_transportadora;
    platform::ui::TDBText* DBText13;
    platform::ui::TLabel* lblCaminhoes;
    platform::ui::TDBEdit* DBEditCaminhoes;
    platform::ui::TLabel* lblKmFrete;
    platform::ui::TDBEdit* DBEditKmFrete;
    platform::ui::TLabel* lblValorFrete;
    platform::ui::TDBEdit* DBEditValorFrete;
    platform::ui::TLabel* lblOrdemCompraOrigem;
    platform::ui::TDBEdit* edtIdOrdemCompraIntegracao;

    // The UF of the property as it was on entering its field.
    std::string GuardaEntradaUF;
    std::string GuardaSaidaUF;
    platform::db::Query Q_Entidade;
    // Reopens Q_Entidade on the entity of that code.
    void AtivaEntidade(const platform::db::Variant& codigo);
    // The responsible-for-slaughter panel by the slaughter type ("T": other owners).
    void HabilitaResponsavelAbate(const std::string& tipoAbate);
    void DBEdit1Exit(platform::ui::Component* Sender);
    void DBEdit2Exit(platform::ui::Component* Sender);
    void DBEdit3Enter(platform::ui::Component* Sender);
    void DBEdit1Enter(platform::ui::Component* Sender);
    void SpeedButton12Click(platform::ui::Component* Sender);
    void SpeedButton9Click(platform::ui::Component* Sender);
    void SpeedButton10Click(platform::ui::Component* Sender);
    void BTN_ResponsavelAbateClick(platform::ui::Component* Sender);
    void b_moedaClick(platform::ui::Component* Sender);
    void b_destino_abateClick(platform::ui::Component* Sender);
    void b_transportadoraClick(platform::ui::Component* Sender);
    void DBEdit3Exit(platform::ui::Component* Sender);
    void DBEDT_ResponsavelAbateExit(platform::ui::Component* Sender);
    void DBEdit7Exit(platform::ui::Component* Sender);
    void DBEdit4Exit(platform::ui::Component* Sender);
    void DBEdt_ProcedenciaExit(platform::ui::Component* Sender);
    void DBEdit6Exit(platform::ui::Component* Sender);
    void cxDBRadioGroup1Click(platform::ui::Component* Sender);
    void cxDBRadioGroupNegociacaoClick(platform::ui::Component* Sender);
    void SpeedButton14Click(platform::ui::Component* Sender);
    void ligaCabecalho();
    platform::db::Field& campoCabecalho(const char* nome);
    void editaCabecalho();
    bool temRelacionamento(double idEntidade, const char* tipo);
    double idEntidadeAtiva();
    void pesquisaCabecalho(platform::ui::TSpeedButton* botao, platform::ui::TDBEdit* edit, const char* campo,
                           const std::string& sql, const std::map<std::string, platform::db::Variant>& valores);
    void funruralDoPecuarista(bool padrao);
    bool pecuaristaValido();
    void VerificaPecuaristaAoMostrar(); // the seller's relationship and Funrural flag
    void abreTiposEntidade();
    platform::db::Variant tipoEntidade(const char* nome);
    // ---- the freight payer and the receipt's link ----
    void WimbelDBRadioGroup1Click(platform::ui::Component* Sender); // the freight payer locks the carrier
    void AtivaVinculoRecebimento(bool MostraMensagem = false); // the receipt-order link panel
    void VinculaOrdemRecebimento(const platform::db::Variant& IdOrdemCompra,
                                 const platform::db::Variant& IdOrdemRecebimento);
    void DBEditOrdemRecebimentoExit(platform::ui::Component* Sender);
    void bPesquisaOrdemRecebimentoClick(platform::ui::Component* Sender);
    void b_vincularOrdemRecebimentoClick(platform::ui::Component* Sender);
    void btnPecuaristaRecebClick(platform::ui::Component* Sender);
    void DBEditPecuaristaRecebExit(platform::ui::Component* Sender);
    void btnPropriedadeRecebClick(platform::ui::Component* Sender);
    void DBEditPropriedadeRecebExit(platform::ui::Component* Sender);
    // The controls of the header's pages, with their handlers.
    platform::ui::table::Table linhas();

private:
    ContextoCabecalho ctx_;
};

} // namespace zepta::purchase_orders
