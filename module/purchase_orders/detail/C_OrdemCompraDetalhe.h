#pragma once
// The class form of the order detail: the frame written as one table (the tool bar's order
// actions, the order number and situation, the tabs and sub-tabs, the order's totals, and the
// receipts, notes and ICMS guides pages) and the members of every control of the detail. Each
// tab object of the screen derived from it (U_OrdemCompraDetalhe) makes the controls of its own
// pages with their handlers: header, items, payment forms, discount tables, advances, slaughter
// lots with their prices, payee bank accounts, live-weight negotiation and monitoring.
#include "module/forms/C_DetailGrid5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/Data.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zepta::purchase_orders {

// The settings the detail's control rows share: the class form's table and the rows of its tabs.
namespace controles {
// A check box of the order row: "1" checked, "0" unchecked.
std::function<void(platform::ui::TDBCheckBox&)> Marca(std::string nome);
// A radio group of the order row: its items and the value each stores.
std::function<void(platform::ui::TDBRadioGroup&)>
Opcoes(std::string nome, std::vector<std::pair<std::string, std::string>> itens, int colunas);
void BotaoDeLista(platform::ui::TSpeedButton& b);
void SomenteLeitura(platform::ui::TDBGrid& g);
void Negrito(platform::ui::TDBText& t);
// A field of the order row that is computed, shown only.
std::function<void(platform::ui::TDBEdit&)> Calculado(std::string nome);
// A field shown in a fixed width.
std::function<void(platform::ui::TDBText&)> Nome(std::string campo);
// A total shown right-justified in bold.
std::function<void(platform::ui::TDBText&)> Total(std::string campo);
} // namespace controles

class TCF_OrdemCompraDetalhe : public zepta::forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TCF_OrdemCompraDetalhe, zepta::forms::TF_DetailGrid5)
    explicit TCF_OrdemCompraDetalhe(platform::ui::Component* owner);

    // ---- tool bar: the base's New, Save and Leave, then the order's own actions ----
    platform::ui::TSpeedButton* bVisualizarCartaoAssinatura;
    platform::ui::TSpeedButton* SpeedButton25; // Fechar
    platform::ui::TSpeedButton* SpeedButton38; // Aprovar
    platform::ui::TSpeedButton* SpeedButton28; // Cancelar
    platform::ui::TSpeedButton* btnModificar;

    // ---- order number and situation ----
    platform::ui::TPanel* pnlCabecalho;
    platform::ui::TLabel* lblNumero;
    platform::ui::TDBText* DBTextNumero;
    platform::ui::TLabel* lblSituacao;
    platform::ui::TDBText* DBTextSituacao;
    platform::ui::TLabel* lblValidadeOc;
    platform::ui::TDBText* DBTextValidade;

    platform::ui::TPageControl* PageControl2;
    platform::ui::TTabSheet* TabSheet2; // Negociação
    platform::ui::TTabSheet* TabSheet5; // Adiantamentos
    platform::ui::TTabSheet* TabSheet12; // Lotes Abate
    platform::ui::TTabSheet* TabSheet9; // Recebimento
    platform::ui::TTabSheet* tabContaBancaria;
    platform::ui::TTabSheet* tabApiIntegracao;
    platform::ui::TTabSheet* TabSheet3; // Observação
    platform::ui::TTabSheet* tabMonitoramento;
    platform::ui::TTabSheet* TbS_GuiaRecolhimentoICMS;

    // ---- negotiation: the header's sub-tabs ----
    platform::ui::TPageControl* PageControl1;
    platform::ui::TTabSheet* TabGeral;
    platform::ui::TTabSheet* TabPesoVivo;
    platform::ui::TTabSheet* tbPropriedadeRecebimento;
    platform::ui::TTabSheet* TabPesoVivoLote;

    // parties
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
    platform::ui::TPanel* PNL_ResponsavelAbate;
    platform::ui::TLabel* lblResponsavelAbate;
    platform::ui::TDBEdit* DBEDT_ResponsavelAbate;
    platform::ui::TSpeedButton* BTN_ResponsavelAbate;
    platform::ui::TDBText* DBTXT_ResponsavelAbate;
    platform::ui::TPanel* Panel5; // buyer
    platform::ui::TLabel* lblComprador;
    platform::ui::TDBEdit* DBEdit7;
    platform::ui::TSpeedButton* SpeedButton14;
    platform::ui::TDBText* DBText26;
    platform::ui::TLabel* lblMoeda;
    platform::ui::TDBEdit* DBEdit4;
    platform::ui::TSpeedButton* b_moeda;
    platform::ui::TDBText* DBText12;
    platform::ui::TLabel* lblProcedencia;
    platform::ui::TDBEdit* DBEdt_Procedencia;
    platform::ui::TSpeedButton* b_destino_abate;
    platform::ui::TDBText* DBTProcedencia;
    // dates and terms
    platform::ui::TLabel* lblData;
    platform::ui::TDBDateEdit* DBDateData;
    platform::ui::TLabel* lblEmbarque;
    platform::ui::TDBDateEdit* WimbelDBDateTimeEdit1;
    platform::ui::TLabel* lblAbate;
    platform::ui::TDBDateEdit* WimbelDBDateTimeEdit2;
    platform::ui::TPanel* pnlTipoAbate;
    platform::ui::TDBRadioGroup* cxDBRadioGroup1;
    platform::ui::TDBRadioGroup* cxDBRadioGroupNegociacao;
    platform::ui::TDBCheckBox* DBCheckBox2;
    platform::ui::TDBCheckBox* DBCheckBox4;
    platform::ui::TDBCheckBox* DBCheckBox1;
    platform::ui::TDBCheckBox* DBCheckBox5;
    platform::ui::TDBCheckBox* DBCheckDesconsideraDespesaAcessoria;
    platform::ui::TDBCheckBox* DBCheckRastreado;
    platform::ui::TGroupBox* gbNegociacaoMercadoFuturo;
    platform::ui::TDBCheckBox* ckbNegociacaoMercadoFuturo;
    platform::ui::TDBText* txtDescricaoSituacaoMercadoFuturo;
    platform::ui::TDBMemo* edtJustificativaMercadoFuturo;
    platform::ui::TPanel* pnlOrdemRecebimento;
    platform::ui::TLabel* lblOrdemRecebimento;
    platform::ui::TDBEdit* DBEditOrdemRecebimento;
    platform::ui::TSpeedButton* bPesquisaOrdemRecebimento;
    platform::ui::TDBText* DBTextOrdemRecebimento;
    platform::ui::TSpeedButton* b_vincularOrdemRecebimento;
    platform::ui::TPanel* pnlCartaoAssinatura;
    platform::ui::TLabel* lblCartaoAssinatura;
    platform::ui::TGroupBox* gbRoteiro;
    platform::ui::TDBMemo* cxDBRoteiro;
    // receipt parties
    platform::ui::TLabel* lblPecuaristaReceb;
    platform::ui::TDBEdit* DBEditPecuaristaReceb;
    platform::ui::TSpeedButton* btnPecuaristaReceb;
    platform::ui::TDBText* DBTextPecuaristaReceb;
    platform::ui::TLabel* lblPropriedadeReceb;
    platform::ui::TDBEdit* DBEditPropriedadeReceb;
    platform::ui::TSpeedButton* btnPropriedadeReceb;
    platform::ui::TDBText* DBTextPropriedadeReceb;
    // live-weight negotiation: the order's (its fields) and its lots' (a list)
    platform::ui::TLabel* lblPesoOrigem;
    platform::ui::TDBEdit* edtPesoOrigem;
    platform::ui::TLabel* lblPesoLiquidoBalancao;
    platform::ui::TDBEdit* edtPesoLiquidoBalancao;
    platform::ui::TLabel* lblRendimentoNegociado;
    platform::ui::TDBEdit* edtRendimentoNegociado;
    platform::ui::TLabel* lblRendimentoReal;
    platform::ui::TDBEdit* edtRendimentoReal;
    platform::ui::TLabel* lblQuebraPesoViagem;
    platform::ui::TDBEdit* edtQuebraPesoViagem;
    platform::ui::TLabel* lblQuebraSobra;
    platform::ui::TDBEdit* edtQuebraSobra;
    platform::ui::TLabel* lblLucroLote;
    platform::ui::TDBEdit* edtLucroLote;
    platform::ui::TLabel* lblReducaoCusto;
    platform::ui::TDBEdit* edtReducaoCusto;
    platform::ui::TcxGrid* cxGrid6;
    platform::ui::TcxGridDBBandedTableView* cxGrid6DBBandedTableView1;
    platform::ui::TSpeedButton* bNegociacaoPesoVivoLote;

    // ---- negotiation: the order's lists ----
    platform::ui::TPageControl* pageControlItens;
    platform::ui::TTabSheet* tabItens;
    platform::ui::TTabSheet* tabFormaPagamento;
    platform::ui::TTabSheet* tabTransporte;
    platform::ui::TTabSheet* tabTabelaDesconto;
    platform::ui::TcxGrid* grd_FormaPagamento;
    platform::ui::TcxGridDBTableView* view_FormaPagamento;
    platform::ui::TSpeedButton* SpeedButton15;
    platform::ui::TSpeedButton* SpeedButton16;
    platform::ui::TSpeedButton* btnDisponibilidadeCaixa;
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
    platform::ui::TDBGrid* DBGridTabelaDesconto;
    platform::ui::TSpeedButton* btnIncluirTabelaDesconto;
    platform::ui::TSpeedButton* btnAlterarTabelaDesconto;

    // totals of the order
    platform::ui::TPanel* pnlTotais;
    platform::ui::TLabel* Label75;
    platform::ui::TDBText* DBText18;
    platform::ui::TLabel* Label26;
    platform::ui::TDBText* DBText19;
    platform::ui::TLabel* lblCabecas;
    platform::ui::TDBText* DBText20;
    platform::ui::TLabel* lblFunrural;
    platform::ui::TLabel* Label27;
    platform::ui::TLabel* Label31;
    platform::ui::TLabel* lb_Comissao;
    platform::ui::TDBEdit* DBE_Comissao;
    platform::ui::TDBText* DBText23;
    platform::ui::TPanel* Panel3; // quality bonus
    platform::ui::TLabel* Label21;
    platform::ui::TDBText* DBText21;
    platform::ui::TLabel* Label28;
    platform::ui::TLabel* Label24;
    platform::ui::TDBText* DBText22;
    platform::ui::TLabel* Label29;
    platform::ui::TDBText* DBText16;
    platform::ui::TDBText* DBText17;

    // ---- advances ----
    platform::ui::TDBGrid* DBGridAdiantamento;
    platform::ui::TSpeedButton* SpeedButton18;
    platform::ui::TSpeedButton* SpeedButton19;
    platform::ui::TSpeedButton* SpeedButton20;
    platform::ui::TSpeedButton* SpeedButton7;
    platform::ui::TSpeedButton* SpeedButton8;
    platform::ui::TLabel* lblTotalAdiantamento;
    platform::ui::TDBText* DBTextTotalAdiantamento;
    platform::ui::TLabel* lblTotalDeducao;
    platform::ui::TDBText* DBTextTotalDeducao;

    // ---- slaughter lots and their prices ----
    platform::ui::TcxGrid* cxGrid2;
    platform::ui::TcxGridDBTableView* cxGrid2DBTableView1;
    platform::ui::TSpeedButton* SpeedButton39;
    platform::ui::TSpeedButton* btnCancelaLote;
    platform::ui::TSpeedButton* btnRetornaLote;
    platform::ui::TSpeedButton* b_LiberaFaturamento;
    platform::ui::TSpeedButton* SpeedButton1;
    platform::ui::TSpeedButton* SpeedButton2;
    platform::ui::TSpeedButton* SpeedButton4;
    platform::ui::TSpeedButton* SpeedButton3;
    platform::ui::TSpeedButton* SpeedButton5;
    platform::ui::TCheckBox* chkReciboUnico; // "Imprimir recibo único"
    platform::ui::TSpeedButton* btnAcerto;
    platform::ui::TPageControl* PageControlPrecosLote;
    platform::ui::TTabSheet* TabSheetPesoMorto;
    platform::ui::TTabSheet* TabSheetPesoVivo;
    platform::ui::TcxGrid* cxGrid1;
    platform::ui::TcxGridDBBandedTableView* cxGrid1DBBandedTableView1;

    // ---- receipts ----
    platform::ui::TGroupBox* gbRecebimentoProcedencia;
    platform::ui::TDBGrid* DBGridRecebimento;
    platform::ui::TGroupBox* gbGadoRecebido;
    platform::ui::TDBGrid* DBGridGadoRecebido;

    // ---- payee bank accounts ----
    platform::ui::TDBGrid* DBGridContaBancaria;
    platform::ui::TSpeedButton* btn_NovoContaBancaria;
    platform::ui::TSpeedButton* btn_ExcluiContaBancaria;

    // ---- integration origin ----
    platform::ui::TLabel* lblOrdemCompraOrigem;
    platform::ui::TDBEdit* edtIdOrdemCompraIntegracao;

    // ---- notes ----
    platform::ui::TGroupBox* gbObsAcerto; // the focused lot's settlement remark
    platform::ui::TDBMemo* DBMemoObsAcerto;
    platform::ui::TGroupBox* gbObsRecebimento;
    platform::ui::TDBMemo* DBMemoRecebimento;
    platform::ui::TGroupBox* gbObsGeral;
    platform::ui::TDBMemo* DBMemoGeral;
    platform::ui::TGroupBox* gbObsTransporte;
    platform::ui::TDBMemo* DBMemoTransporte;

    // ---- monitoring ----
    platform::ui::TPanel* pnlNumeroMonitoramentoTac; // the header's TAC number of the main property
    platform::ui::TLabel* lblNumeroTAC;
    platform::ui::TDBEdit* DBEdtNumeroTAC;
    platform::ui::TSpeedButton* btnIntegracaoNicePlanet;
    platform::ui::TLabel* lblMonitTacReceb; // the receipt property's, on its tab
    platform::ui::TDBEdit* edtMonitTacReceb;
    platform::ui::TSpeedButton* btnSolicitacaoReceb;
    platform::ui::TGroupBox* gbSolicitacao;
    platform::ui::TSpeedButton* bNovaSolicitacao;
    platform::ui::TSpeedButton* btnAtualizaSolicitacao;
    platform::ui::TDBGrid* grdSolicitacao;
    platform::ui::TGroupBox* gbMonitoramento;
    platform::ui::TDBGrid* grdMonitoramento;

    // ---- ICMS collection guides ----
    platform::ui::TDBGrid* DBGridGuiaRecolhimento;

    // ---- grid menus (PopupMenu2 with Adiciona1, Modifica1 and Exclui1 comes from the base) ----
    platform::ui::TMenuItem* Detalhe1;
    platform::ui::TPopupMenu* PopupMenu3; // payment forms
    platform::ui::TMenuItem* Adiciona2;
    platform::ui::TMenuItem* Modifica2;
    platform::ui::TMenuItem* Exclui2;
    platform::ui::TMenuItem* Detalhe2;
    platform::ui::TPopupMenu* PopupMenu4; // receipts
    platform::ui::TMenuItem* Adiciona3;
    platform::ui::TMenuItem* Modifica3;
    platform::ui::TMenuItem* Exclui3;
    platform::ui::TPopupMenu* PopupMenu5; // advances
    platform::ui::TMenuItem* Adiciona4;
    platform::ui::TMenuItem* Modifica4;
    platform::ui::TMenuItem* Exclui4;
    platform::ui::TMenuItem* MenuItem7;
    platform::ui::TPopupMenu* PopupMenu6; // lots
    platform::ui::TMenuItem* Adiciona5;
    platform::ui::TMenuItem* Exclui5;
    platform::ui::TMenuItem* Detalhes1;
    platform::ui::TMenuItem* MenuItem12;
    platform::ui::TMenuItem* Visualizar1;

private:
    void criaControles();
    void criaMenus();
};

} // namespace zepta::purchase_orders
