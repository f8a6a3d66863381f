#pragma once
// The order detail screen: the record edit dialog of one purchase order of the main screen. It
// edits the order row it is given at creation (ContextoDetalhe: the list's row, company and
// parameters) and holds the order's lists in tabs. The main screen opens it for New, Alter and
// Delete, and creates it without showing it for the life-cycle steps.
#include "module/purchase_orders/C_OrdemCompraDetalhe.h"
#include "platform/db/dataset/DatasetLayer.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::ui {
class TcxGridDBColumn;
}

namespace zepta::integrations {
class TF_OrdemCompraDetalhePrioridadeMonitoramento;
}

namespace zepta::purchase_orders {

class TF_OrdemCompraDetalhe;
class TF_OrdemCompra;
class TF_OrdemCompraAdiantamento;
class TOrdemCompraServico;
struct ContaFavorecido;

// What the detail works on, given by the screen that creates it: the order rows (the current one
// is the order edited) with the data source its controls show, the selected company's row, the
// company's purchase and general parameters, and the order service whose checks and steps on the
// current order the detail runs.
struct ContextoDetalhe {
    platform::db::Query& Ordem;
    platform::db::DataSource& FonteOrdem;
    platform::db::Query& Empresa;
    platform::db::Query& ParametroCompra;
    platform::db::Query& Parametros;
    TOrdemCompraServico& Servico;
};
// The context of the detail opened from the main screen: its order rows, company, parameters and
// service.
ContextoDetalhe ContextoDaLista(TF_OrdemCompra& lista);

// The module variable holding the order detail while it exists.
extern TF_OrdemCompraDetalhe* F_OrdemCompraDetalhe;

// True while the detail rewrites the situation it has just re-read: the save rules of the order
// row and of its payment forms skip their checks then. False when no detail exists.
bool DetalheAtualizandoSituacao();

class TF_OrdemCompraDetalhe : public TCF_OrdemCompraDetalhe {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraDetalhe, TCF_OrdemCompraDetalhe)
    TF_OrdemCompraDetalhe(platform::ui::Component* owner, const ContextoDetalhe& contexto);
    ~TF_OrdemCompraDetalhe() override;
    const ContextoDetalhe& Contexto() const { return contexto_; }

    // ---- datasets, all on "Data_Base"; the order id is "Número Ordem Compra" of MainTable ----
    platform::db::Query Q_Item_Ordem_Compra_Gado;
    platform::db::UpdateSQL Upd_Item_Ordem_Compra;
    platform::db::DataSource DS_Item_Ordem_Compra_Gado;
    platform::db::Query Q_Forma_Pagamento;
    platform::db::UpdateSQL UpdForma_Pagamento;
    platform::db::DataSource DS_Forma_Pagamento;
    platform::db::Query Q_Tipo_Entidade;
    platform::db::Query Q_Recebimento;
    platform::db::DataSource DS_Recebimento;
    platform::db::Query Q_GadoRecebido;
    platform::db::DataSource DS_GadoRecebido;
    platform::db::Query Q_LoteAbate;
    platform::db::UpdateSQL Upd_LoteAbate_obsAcerto;
    platform::db::DataSource DS_LoteAbate;
    platform::db::Query Q_LoteAbatePreco;
    platform::db::UpdateSQL Upd_LoteAbatePreco;
    platform::db::DataSource DS_LoteAbatePreco;
    platform::db::Query Q_LoteAbateNegociacao;
    platform::db::UpdateSQL UPDSQL_LoteAbateNefociacao;
    platform::db::DataSource DS_LoteAbateNegociacao;
    platform::db::Query Q_Consulta_Acerto;
    platform::db::Query Q_EspecieGado;
    platform::db::Query Q_EspecieGadoPauta;
    platform::db::Query Q_AtualizaItem;
    platform::db::Query Q_Atualiza_Pesos;
    platform::db::Query Q_TabelaDesconto;
    platform::db::UpdateSQL UDT_TabelaDesconto;
    platform::db::DataSource DS_TabelaDesconto;
    platform::db::Query Q_AcertoContasBancarias;
    platform::db::DataSource DS_AcertoContasBancarias;
    platform::db::Query Q_Adiantamento;
    platform::db::DataSource DS_Adiantamento;
    platform::db::Query Q_OrdemCompraMonitoramento;
    platform::db::DataSource DS_OrdemCompraMonitoramento;
    platform::db::Query Q_PropriedadeRural;
    platform::db::DataSource DS_PropriedadeRural;
    platform::db::Query Q_ContratoVenda;
    platform::db::UpdateSQL UpdContratoVenda;
    platform::db::Query Qr_OrdemComprasGuia;
    platform::db::DataSource DS_OrdemComprasGuia;
    platform::db::Query Q_Parametros;
    platform::db::Query Q_Funcionario;

    // ---- state kept between events ----
    bool v_atualizando_situacao = false;
    bool vLiberandoFaturamento = false;
    double quantidade_inicial = 0;
    double quantidade_anterior = 0;
    double v_aliquota_funrural = 0;
    double v_id_modifica_oc = 0;
    int vAssessorAnterior = 0;
    int gera_faturamento_ordem_compra = 0;
    bool digita_comissao = false;
    bool permite_alterar_precos_lote = false;
    bool login_alteracao_LoteAbatePreco = false;
    std::string GuardaEntradaUF;
    std::string GuardaSaidaUF;

    // ---- steps other screens call ----
    // Writes the situation stored for the order (and the closing columns and the pending
    // modification the package wrote) into the edited row and stores only those columns, by key;
    // other pending edits of the row stay pending. Only for a shown detail whose row is in edit.
    void GravaSituacaoAtual();
    void AtivaQuery();
    // Sets the situation of every item of the order (the main screen's current order).
    void AtualizaSituacaoItens(const std::string& situacao);
    void HabilitaContasBancarias();
    // Deletes the current sales-contract link of the order (no control of the screen shows them).
    void b_exclui_contratoClick(platform::ui::Component* Sender);

    // ---- the frame ----
    void FormCreate(platform::ui::Component* Sender) override;
    void FormShow(platform::ui::Component* Sender) override;
    void FormClose(platform::ui::Component* Sender, platform::ui::CloseAction& Action) override;
    void FormKeyPress(platform::ui::Component* Sender, char32_t& Key) override;
    void B_NovoClick(platform::ui::Component* Sender) override;
    // Saves the order row and its pending payment forms, lots and lot prices in one transaction,
    // then closes.
    void B_GravaClick(platform::ui::Component* Sender) override;
    void B_SairClick(platform::ui::Component* Sender) override;
    void PageControl2Change(platform::ui::Component* Sender);
    void pageControlItensChange(platform::ui::Component* Sender);
    void PageControlPrecosLoteChange(platform::ui::Component* Sender);
    void PageControl1Change(platform::ui::Component* Sender);
    // Opens the detail as Alter does, without the modal loop: the caller shows it.
    void PreparaAlteracao(platform::db::Query& MTable);
    // The order's value of a field of the edited row.
    double IdOrdem() const;

    // ---- quota and price-table checks ----
    // Sets SITUACAO and DESCRICAO_SITUACAO of the item row being saved (`item`, in insert or
    // edit) by the company's price control, or refuses the save with its message.
    void StatusPrecoItem(platform::db::DataSet& item);
    // Checks the lot prices before the lots are released for billing; aborts when they fail.
    void ValidaPrecoLotesLiberacao();
    // The lot-price grid's columns made neither editable nor focusable.
    void BloqueiaGradeCarcaca();
    // The latest quota prices of a day, company, species and state; the releases of an order's
    // species, payment kind and day together with those of one lot price, latest first; the
    // base price and negotiation margin of a species in an origination price table.
    platform::db::Query Q_ValorCota;
    platform::db::Query Q_LiberacaoCota;
    platform::db::Query QPrecoOriginacaoItem;
    void criaConsultasCotas();
    // The quota day: the order's issue date or its slaughter date, by the company's parameter.
    platform::db::Variant diaCota();
    // Q_ValorCota and Q_LiberacaoCota opened on the edited order; true when they have a row.
    bool abreValorCota(const platform::db::Variant& empresa, const platform::db::Variant& especie);
    bool abreLiberacaoCota(const platform::db::Variant& empresa, const platform::db::Variant& especie,
                           const platform::db::Variant& lotePreco, const std::string& forma);

    // ---- steps of the later work on the detail: each does nothing until it is built ----
    void WimbelDBRadioGroup1Click(platform::ui::Component* Sender); // freight payer locks the carrier
    void AtualizaComissaoItens(); // commission display and item commission rates
    void AtivaVinculoRecebimento(bool MostraMensagem = false); // receipt-order link panel
    void VinculaOrdemRecebimento(const platform::db::Variant& IdOrdemCompra,
                                 const platform::db::Variant& IdOrdemRecebimento);
    void DBEditOrdemRecebimentoExit(platform::ui::Component* Sender);
    void bPesquisaOrdemRecebimentoClick(platform::ui::Component* Sender);
    void b_vincularOrdemRecebimentoClick(platform::ui::Component* Sender);
    void btnPecuaristaRecebClick(platform::ui::Component* Sender);
    void DBEditPecuaristaRecebExit(platform::ui::Component* Sender);
    void btnPropriedadeRecebClick(platform::ui::Component* Sender);
    void DBEditPropriedadeRecebExit(platform::ui::Component* Sender);
    void AtivaBotoes(); // action buttons by situation and rights
    // After a step of the life cycle: the buttons, glyphs and locks of the stored situation.
    void mostraSituacao();
    void BloqueioAprovacao(); // header locked once approval is required
    void liberaDadosNegociacao(bool libera); // negotiation data editable or not
    void ExibeFunrural(); // Funrural check box, label and rate
    void VerificaPecuaristaAoMostrar(); // the seller's relationship and Funrural flag
    void ExibeCartaoAssinatura(); // signature-card panel
    void HabilitaNegociacaoMercadoFuturo(bool habilitar); // futures negotiation display
    void BloqueiaEdicaoPorAlcada(); // items and payment forms locked by the authority
    void HabilitaBotoesLoteAlcada(); // lot cancel and return buttons by the authority
    void AtualizaAdiantamentos(); // the advances tab's refresh
    bool AgruparPorIdade(); // the company groups settlements by age
    // The main screen's checks on the current order.
    bool VerificaExisteAbate();
    bool VerificaExisteEscalaAbate();

    // ---- items: totals, Funrural rate, commission (U_OrdemCompraDetalheItens.cpp) ----
    struct TComissaoEspecie {
        int idEspecieComissao = 0;
        int utiliza = 0;
        int permite_alterar_aliquota = 0;
    };
    platform::db::Query Q_Totais;
    // The assessor's commission type and whether it is a percentage per species.
    TComissaoEspecie ComissaoEspecie(const std::string& codigoAssessor);
    // The species' rate under the commission type; an error naming the type when it has none.
    double aliquotaComissaoEspecie(int idTipoComissao, int idEspecieGado);
    // An approved or received order whose items may still be negotiated under supervision.
    bool habilitaBotaoInclui();
    // False, after a warning, when the company validates negotiated species and a lot is closed.
    bool validarLoteEncerradoComNegociacaoOC();
    // Recomputes the order's value, heads, tax-table value, ICMS and Funrural from its items.
    void CalculaTotais();
    void atualizaAliquotaFunrural();
    void DigitaValorComissao();
    void HabilitaValorComissao(bool habilita);
    void ligaItens();
    void abreTiposEntidade();
    platform::db::Variant tipoEntidade(const char* nome);
    // ---- the order's life cycle (U_OrdemCompraCicloVida.cpp) ----
    // The steps on the order row `Query`: true when the user confirmed and the step ran, false
    // on a No. Each runs the package's procedure and writes back the stored situation.
    bool Fechar(platform::db::Query& Query); // close, or undo it on a closed order
    bool Cancelar(platform::db::Query& Query); // cancel, or undo it on a cancelled order
    bool Calcular(platform::db::Query& Query); // calculate the settlement, or undo it on a calculated order
    bool Aprovar(platform::db::Query& Query); // approve, or undo it on an approved order, with the webhook
    // The order's SITUACAO as stored.
    std::string situacao_ordem_compra(double ordem);
    // Sends the order's webhook document (operacao "I" or "D") when the resource is enabled;
    // raises "Erro ao comunicar com o WebHooks " and the reason on any failure.
    void EnviaWebhookOrdemCompra(const std::string& ordem, const std::string& operacao);
    // In place of the installation's time limit of the webhook connection, when set (tests
    // shorten it).
    static inline std::optional<std::chrono::milliseconds> TempoLimiteWebhook;
    static inline std::optional<std::chrono::milliseconds> TempoConexaoWebhook;
    void SpeedButton25Click(platform::ui::Component* Sender); // close or undo close
    void SpeedButton28Click(platform::ui::Component* Sender); // cancel or undo cancel
    void SpeedButton38Click(platform::ui::Component* Sender); // approve or undo approval
    void btnModificarClick(platform::ui::Component* Sender); // modification of an approved order
    void ligaCicloVida();
    // ---- action buttons and locks, futures flag, signature card ----
    platform::db::Query Q_PecuaristaCartaoAssinatura;
    void HabilitaDadosPrincipais(bool habilita); // the parties' fields when approval is required
    // True when the negotiated value and term may change; aborts after a message otherwise.
    bool AutorizaAlteracaoNegociacao();
    void AbreCartaoAssinatura(); // writes the seller's latest card and opens it
    void ckbNegociacaoMercadoFuturoClick(platform::ui::Component* Sender);
    void bVisualizarCartaoAssinaturaClick(platform::ui::Component* Sender);
    void ligaBotoes();
    // ---- header fields: their lookups and the checks run on leaving them ----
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
    // ---- payment forms and the daily purchase authority ----
    platform::ui::TcxGridDBColumn* view_FormaPagamentoCodigo = nullptr;
    platform::ui::TcxGridDBColumn* view_FormaPagamentoDescricao = nullptr;
    platform::ui::TcxGridDBColumn* view_FormaPagamentoEspecie = nullptr;
    platform::ui::TcxGridDBColumn* view_FormaPagamentoData = nullptr;
    platform::ui::TcxGridDBColumn* view_FormaPagamentoPercentual = nullptr;
    platform::ui::TcxGridDBColumn* view_FormaPagamentoValorParcela = nullptr;
    platform::ui::TcxGridDBColumn* view_FormaPagamentoCaixaDisponivel = nullptr;
    platform::ui::TcxGridDBColumn* view_FormaPagamentoStatusCx = nullptr;
    platform::db::Query Q_Porcentagem; // "Total": the stored percentages of an order
    platform::db::Query Q_ValidaFormaPagamento; // minimum due days: dias_padrao, dias_conta
    platform::db::Query Q_DiaUtil; // DATA: the working day of a company and date
    platform::db::Query Q_CaixaDisponivel; // CAIXA_DISPONIVEL of a company and date, 0 without a row
    // Instalment value, available cash and status of the payment form in edit (nothing otherwise).
    void CalculaParcelaFormaPagamento();
    // Stores every payment form's instalment value and current available cash, then rereads the list.
    void AtualizaParcelasFormaPagamento();
    void SpeedButton15Click(platform::ui::Component* Sender);
    void SpeedButton16Click(platform::ui::Component* Sender);
    void btnDisponibilidadeCaixaClick(platform::ui::Component* Sender);
    // The payment form `codigo` on the current row (lookup or typed code); the code the row keeps.
    double EscolheFormaPagamento(const platform::db::Variant& codigo);
    // The title kind `codigo` on the current row; refuses when it is not in the registry.
    void EscolheEspecieTitulo(const std::string& codigo);
    void Q_Forma_PagamentoBeforePost(platform::db::DataSet& DataSet);
    void Q_Forma_PagamentoAfterPost(platform::db::DataSet& DataSet);
    void ligaPagamento();
    // The payment grid's events.
    void view_FormaPagamentoCodigoButtonClick();
    void view_FormaPagamentoCodigoValidate(platform::db::Variant& Valor, std::string& Erro, bool& Recusado);
    void view_FormaPagamentoEspecieButtonClick();
    void view_FormaPagamentoEspecieValidate(platform::db::Variant& Valor, std::string& Erro, bool& Recusado);
    void view_FormaPagamentoFocusedItemChanged(platform::ui::TcxGridDBColumn* Anterior,
                                               platform::ui::TcxGridDBColumn* Focada);
    void view_FormaPagamentoCustomDrawCell(platform::ui::TcxGridDBTableView& View, int Linha,
                                           platform::ui::TcxGridDBColumn& Column, platform::ui::CellStyle& Estilo);

    // ---- items dialog: the item buttons and the item row's defaults and save rule ----
    platform::db::Query Q_AtualizaPauta;
    void SpeedButton6Click(platform::ui::Component* Sender); // new item
    void SpeedButton11Click(platform::ui::Component* Sender); // change the current item
    void SpeedButton13Click(platform::ui::Component* Sender); // delete the current item
    void Q_Item_Ordem_Compra_GadoAfterInsert(platform::db::DataSet& DataSet);
    void Q_Item_Ordem_Compra_GadoBeforePost(platform::db::DataSet& DataSet);
    // The audit text of the current item.
    std::string textoAuditoriaItem();
    // Saves the order row being inserted or edited and puts it back in edit.
    void gravaOrdemAntesDoItem(bool reabreFormas);
    void ligaItensDialogo();

    // ---- discount tables (U_OrdemCompraDetalheTabelaDesconto.cpp) ----
    platform::db::Query Q_ConsultaTabelaDesconto;
    // Links every company row of the species not yet linked to the order; reloads the list.
    void InsereTabelaDescontoEspecie(double empresa, double especie, double ordem);
    // Unlinks the order's rows of the species and company unless another item of the order has
    // the species; reloads the list.
    void RemoveTabelaDescontoEspecie(double empresa, double especie, double ordem, double item);
    // The item being saved asks for its species' links (the discount control on, a new item or
    // a changed species); they are made by VinculaDescontoDoItem once the item is stored.
    void AnotaDescontoDoItem(platform::db::DataSet& item);
    void VinculaDescontoDoItem();
    bool ControleDesconto();
    void AbreTabelaDesconto();
    void btnIncluirTabelaDescontoClick(platform::ui::Component* Sender);
    void btnAlterarTabelaDescontoClick(platform::ui::Component* Sender);
    void ligaTabelaDesconto();
    // Q_ConsultaTabelaDesconto opened for the kind ('I' or 'D') and keys.
    platform::db::Query& consultaTabelaDesconto(const char* tipo, double empresa, double especie, double ordem,
                                                double item);
    struct VinculoDescontoPendente {
        double Item = 0;
        double EspecieAnterior = 0; // 0: a new item
        double Especie = 0;
    };
    std::optional<VinculoDescontoPendente> descontoPendente_;

    // ---- live-weight negotiation (U_OrdemCompraDetalheNegociacao.cpp) ----
    // The order's carcasses against the typed origin weight and negotiated yield.
    platform::db::Query Q_TotaisNegociacaoPesoVivo;
    void bNegociacaoPesoVivoLoteClick(platform::ui::Component* Sender);
    void Q_LoteAbateNegociacaoBeforePost(platform::db::DataSet& DataSet);
    void Q_LoteAbateNegociacaoAfterPost(platform::db::DataSet& DataSet);
    // The order row's real yield, scale net weight and losses per head from its carcasses.
    void CalculaNegociacaoPesoVivo();
    void edtPesoOrigemExit(platform::ui::Component* Sender);
    void edtRendimentoNegociadoExit(platform::ui::Component* Sender);
    void edtLucroLoteExit(platform::ui::Component* Sender);
    void edtReducaoCustoExit(platform::ui::Component* Sender);
    void ligaNegociacao();

    // ---- slaughter lots and lot prices (U_OrdemCompraDetalheLotes.cpp) ----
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
    bool liberado_faturamento = false; // the release button releases (rather than undoes)
    double id_lote_abate = 0; // the lot last clicked alone
    void criaConsultasLotes();
    void ligaLotes();
    void ligaCelulasPreco();
    // The lots tab selected: the lots reread, the price-edit mode closed, the focused lot shown.
    void AbaLotes();
    // The focused lot's prices, with its settlements' advance.
    void AbrePrecosLote();
    void cxGrid2DBTableView1FocusedRecordChanged();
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
    void SpeedButton1Click(platform::ui::Component* Sender); // price-edit mode
    void Visualizar1Click(platform::ui::Component* Sender); // shows or hides the weighing generation
    void SpeedButton2Click(platform::ui::Component* Sender); // carcass-weighing generation
    void SpeedButton4Click(platform::ui::Component* Sender); // reclassification of the weighings
    void btnAcertoClick(platform::ui::Component* Sender); // the order's settlements
    void SpeedButton39Click(platform::ui::Component* Sender); // the slaughter schedule of the day
    // ---- release for billing, lot return and cancellation (U_OrdemCompraDetalheLiberacao.cpp) ----
    void b_LiberaFaturamentoClick(platform::ui::Component* Sender);
    void btnCancelaLoteClick(platform::ui::Component* Sender);
    void btnRetornaLoteClick(platform::ui::Component* Sender);
    // ---- the weighing slip of the focused lot (U_OrdemCompraDetalheRomaneio.cpp) ----
    void SpeedButton3Click(platform::ui::Component* Sender);
    // ---- the settlement report of the chosen lots (U_OrdemCompraDetalheAcerto.cpp) ----
    // The lots of every settlement, not calculated ("C"), that includes the lot (ID_LOTE_ABATE).
    platform::db::Query Q_AcertoLote;
    void ligaAcerto();
    void SpeedButton5Click(platform::ui::Component* Sender);

    // ---- socio-environmental monitoring (U_OrdemCompraDetalheMonitoramento.cpp) ----
    // The requests of a monitoring by its id (the current request's), with their descriptions.
    platform::db::Query Q_Monitoramento;
    platform::db::DataSource DS_Monitoramento;
    // The TAC panel, the receipt tab and the monitoring tab by the purchase parameters; the list
    // of the order's requests reopened.
    void AtivaMonitoramento();
    // The captions of the two request buttons by the newest request of their property.
    void AtualizaBotoesMonitoramento();
    // True unless the integration is on and the order has no TAC number (after a warning).
    bool ValidaNumeroMonitoramentoTAC();
    // A new request, or the refresh of a pending one (btnIntegracaoNicePlanet, btnSolicitacaoReceb
    // and bNovaSolicitacao).
    void btnIntegracaoNicePlanetClick(platform::ui::Component* Sender);
    void btnAtualizaSolicitacaoClick(platform::ui::Component* Sender);
    void ligaMonitoramento();

    // ---- advances and their payable titles (U_OrdemCompraDetalheAdiantamento.cpp) ----
    platform::db::UpdateSQL UpdAdiantamento;
    platform::db::Query Q_Total_Adiantamento; // "Valor Total" and "TOTAL SIM" (the deducted ones)
    platform::db::DataSource DS_Total_Adiantamento;
    // True unless the seller has the account (bank, branch, account) registered as inactive.
    bool ValidaContaFavorecido(double CodEntidade, double Banco, const std::string& Agencia, const std::string& Conta);
    // Add, change or delete of an advance (SpeedButton18-20, the grid's menu and double click).
    void AdiantamentoClick(platform::ui::Component* Sender);
    void SpeedButton7Click(platform::ui::Component* Sender); // the advance's payable title
    void Q_AdiantamentoNewRecord(platform::db::DataSet& DataSet);
    void Q_AdiantamentoBeforePost(platform::db::DataSet& DataSet);
    void Q_AdiantamentoAfterPost(platform::db::DataSet& DataSet);
    void Q_AdiantamentoBeforeDelete(platform::db::DataSet& DataSet);
    // The order's company (parameter CODIGO_EMPRESA): RAZAO_SOCIAL, UF, "Filial", "Endereço",
    // CIDADE, FAX (the phone), CGC, INSCRICAO_ESTADUAL, ID_PAIS; reopened by the receipt.
    platform::db::Query Q_Empresa;
    void SpeedButton8Click(platform::ui::Component* Sender); // the advance receipt
    // ---- the settlement's payee bank accounts (U_OrdemCompraDetalheContas.cpp) ----
    platform::db::UpdateSQL UpdAcertoContasBancarias;
    void btn_NovoContaBancariaClick(platform::ui::Component* Sender);
    void btn_ExcluiContaBancariaClick(platform::ui::Component* Sender);
    void Q_AcertoContasBancariasNewRecord(platform::db::DataSet& DataSet);
    void ligaContasBancarias();
    // The payee's bank data into the seller's supplier row (with an audit row; only when
    // `fornecedor`) and the person type into the payee's own account; inside the caller's
    // transaction.
    void GravaContaNoFornecedor(const ContaFavorecido& conta, const std::string& tipoPessoa, bool fornecedor = true);
    bool aprovacaoOrdemCompra();
    void ligaAdiantamentos();

private:
    TF_OrdemCompraAdiantamento* adiantamento_ = nullptr;
    void criaDialogoAdiantamento();
    void liberaDialogoAdiantamento();
    void dicaTitulo();
    bool acertoComAdiantamento();
    void geraTituloAdiantamento();
    void abreTituloAdiantamento(double chave);
    ContextoDetalhe contexto_;
    zepta::integrations::TF_OrdemCompraDetalhePrioridadeMonitoramento* prioridade_ = nullptr;
    void criaConsultas();
    void presetComprador();
    void ligaControles();
    void desativaNaoConstruidos();
    void reabre(platform::db::Query& q, const std::string& parametro, const platform::db::Variant& valor);
    bool existeAcertoAtivo();
    void bloqueioAcertoEncerrado();
    void divergenciaDePesos();
    void postaPendentes();
    void pedeAprovacaoModificacao();
    void atualizaListaPrincipal();
    bool porArroba();
    void abreTotalLote();
    void mudaSituacaoLote(const char* situacao, const std::string& pergunta);
};

// Opens the main screen (not shown) and the detail of the order as Alter opens it, and shows the
// detail without waiting; false when the order does not exist. For the host's screenshot.
bool MostraDetalheDaOrdem(double idOrdem);
// The registry's demo: the detail of the first pending order of the demo company, as Alter
// opens it, not yet shown.
platform::ui::TForm* DetalheDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
