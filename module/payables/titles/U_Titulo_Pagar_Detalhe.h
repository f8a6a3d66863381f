#pragma once
// The payable-title detail: the record edit dialog of one title of the list form's dataset
// Q_TituloPagar. Opened for a new title, for editing or view only (the list's alter action), or by
// the purchase orders for an advance's title; its show sequence sets which fields may change
// (TituloPagarBloqueios), its save stores the title in the save's transaction, and its close asks
// about unsaved changes and checks the minimum term.
#include "module/forms/C_DetailGrid2.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/payables/titles/TituloPagarBloqueios.h"
#include "module/payables/titles/TituloPagarCabecalhoRegras.h"
#include "module/payables/titles/TituloPagarAbaCabecalho.h"
#include "module/payables/titles/TituloPagarAbaModalidades.h"
#include "module/payables/titles/TituloPagarAbaFavorecido.h"
#include "module/payables/titles/TituloPagarAbaCustos.h"
#include "module/payables/titles/TituloPagarAbaPagamentos.h"
#include "module/payables/titles/TituloPagarAbaAnexos.h"
#include "module/payables/titles/TituloPagarAbaOcorrencias.h"
#include "module/payables/titles/TituloPagarAbaNotas.h"
#include "module/payables/titles/TituloPagarAbaHistoricos.h"
#include "module/payables/titles/TituloPagarAbaConversao.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/ui/ControlTable.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <functional>
#include <map>
#include <string>

namespace zepta::payables {

struct DadosHistoricoPagamento;
class TF_Titulo_Pagar;

class TF_Titulo_Pagar_Detalhe : public forms::TF_DetailGrid2 {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar_Detalhe, forms::TF_DetailGrid2)
    explicit TF_Titulo_Pagar_Detalhe(platform::ui::Component* owner);
    ~TF_Titulo_Pagar_Detalhe() override;

    platform::ui::TToolButton* ToolButton2;
    platform::ui::TSpeedButton* b_parcela;
    platform::ui::TPanel* pnlCabecalho;
    platform::ui::TLabel* Label_Chave;
    platform::ui::TDBText* DBText_Chave;
    platform::ui::TLabel* Label_Local;
    platform::ui::TDBEdit* DBEdit13;
    platform::ui::TSpeedButton* B_Local;
    platform::ui::TDBText* DBText_Local;
    platform::ui::TLabel* Label_Empresa;
    platform::ui::TDBEdit* DBEdit20;
    platform::ui::TSpeedButton* b_Empresa;
    platform::ui::TDBText* DBText_Empresa;
    platform::ui::TLabel* Label_Especie;
    platform::ui::TDBEdit* DBEdit15;
    platform::ui::TSpeedButton* B_Especie;
    platform::ui::TDBText* DBText_Especie;
    platform::ui::TLabel* Label_Numero;
    platform::ui::TDBEdit* DBEdit1;
    platform::ui::TLabel* Label_Fornecedor;
    platform::ui::TDBEdit* DBEdit2;
    platform::ui::TSpeedButton* b_Fornecedor;
    platform::ui::TDBText* DBText_Fornecedor;
    platform::ui::TLabel* Label_Cnpj;
    platform::ui::TDBText* DBText_Cnpj;
    platform::ui::TLabel* Label_Contrato;
    platform::ui::TDBEdit* DBEdit18;
    platform::ui::TSpeedButton* B_Contrato;
    platform::ui::TLabel* Label_Documento;
    platform::ui::TDBEdit* dbdtDocumento;
    platform::ui::TSpeedButton* b_Matricula;
    platform::ui::TLabel* Label_CotacaoDia;
    platform::ui::TDBText* DBText_CotacaoDia;
    platform::ui::TDBRadioGroup* RG_Origem;
    platform::ui::TPageControl* PageControl1;
    platform::ui::TTabSheet* TS_Documento;
    platform::ui::TLabel* Label_Emissao;
    platform::ui::TDBDateEdit* DBDateEdit1;
    platform::ui::TLabel* Label_VencimentoOriginal;
    platform::ui::TDBDateEdit* DBDateEdit2;
    platform::ui::TLabel* Label_Vencimento;
    platform::ui::TDBDateEdit* DBDateEdit3;
    platform::ui::TLabel* Label_Valor;
    platform::ui::TDBEdit* DBEdit7;
    platform::ui::TLabel* Label_Moeda;
    platform::ui::TDBEdit* DBEdit4;
    platform::ui::TSpeedButton* B_Moeda;
    platform::ui::TDBText* DBText_Moeda;
    platform::ui::TLabel* Label_Desconto;
    platform::ui::TDBEdit* WimbelDBCalcEdit4;
    platform::ui::TDBComboBox* DBComboBox1;
    platform::ui::TLabel* Label_Ate;
    platform::ui::TDBDateEdit* DBDateEdit4;
    platform::ui::TLabel* Label_DescontoDiario;
    platform::ui::TLabel* Label_AteVencimento;
    // Read-only: the rebate of the occurrences, the updated value and who did what when.
    platform::ui::TLabel* Label_Abatimento;
    platform::ui::TDBText* DBText_Abatimento;
    platform::ui::TLabel* Label_ValorAtualizado;
    platform::ui::TDBText* DBText_AtualizadoDocumento;
    // The users' group: its caption beside the creation and endorsement, and an empty one beside
    // the approval and redirection.
    platform::ui::TLabel* Label_Usuarios;
    platform::ui::TLabel* Label_UsuariosAprovacao;
    platform::ui::TLabel* Label_Criacao;
    platform::ui::TDBText* DBText_UsuarioCriacao;
    platform::ui::TDBText* DBText_DataCriacao;
    platform::ui::TLabel* Label_Visto;
    platform::ui::TDBText* DBText_UsuarioVisto;
    platform::ui::TDBText* DBText_DataVisto;
    platform::ui::TLabel* Label_Aprovacao;
    platform::ui::TDBText* DBText_UsuarioAprovacao;
    platform::ui::TDBText* DBText_DataAprovacao;
    platform::ui::TLabel* Label_Redirecionamento;
    platform::ui::TDBText* DBText_UsuarioRedirecionamento;
    platform::ui::TDBText* DBText_DataRedirecionamento;
    platform::ui::TDBEdit* DBEdit16;
    platform::ui::TLabel* Label_Multa;
    platform::ui::TDBEdit* DBEdit8;
    platform::ui::TLabel* Label_MultaPerc;
    platform::ui::TDBEdit* dbMultaPerc;
    platform::ui::TLabel* Label_Mora;
    platform::ui::TDBEdit* DBEdit9;
    platform::ui::TLabel* Label_MoraPerc;
    platform::ui::TDBEdit* dbMoraPerc;
    platform::ui::TLabel* Label_Juros;
    platform::ui::TDBEdit* DBEdit12;
    platform::ui::TLabel* Label_Despesas;
    platform::ui::TDBEdit* DBEdit14;
    platform::ui::TLabel* Label_TaxaBoleto;
    platform::ui::TDBEdit* dbEdtTaxaBoleto;
    platform::ui::TLabel* Label_Banco;
    platform::ui::TDBEdit* DBEdit10;
    platform::ui::TSpeedButton* B_Banco;
    platform::ui::TDBText* DBText_Banco;
    platform::ui::TLabel* Label_NumeroBanco;
    platform::ui::TDBEdit* DBEdit11;
    platform::ui::TLabel* Label_Observacao;
    platform::ui::TDBMemo* edmObservacao;
    platform::ui::TLabel* Label_ObservacaoPagEletronico;
    platform::ui::TDBMemo* edmObservacaoPagEletronico;
    // The exchange closing, shown for a title in a currency other than the national one.
    platform::ui::TPanel* pnlFechamentoCambio;
    platform::ui::TLabel* Label_FechamentoCambio;
    platform::ui::TDBDateEdit* DBDateEdit_FechamentoCambio;
    platform::ui::TLabel* Label_ValorCambio;
    platform::ui::TDBEdit* DBEdit_ValorCambio;
    // The entry invoices behind the title.
    platform::ui::TTabSheet* TS_NotaEntrada;
    platform::ui::TDBGrid* DBGridNotaEntrada;
    platform::ui::TLabel* Label_TotalNotaPago;
    platform::ui::TLabel* lblTotalNotaPago;
    // For an advance, its compensation (Q_Total) and the titles it paid (Q_TipoBaixa).
    platform::ui::TPanel* pnlTotal;
    platform::ui::TLabel* Label_ValorAdiantamento;
    platform::ui::TLabel* lblValorAdiantamento;
    platform::ui::TLabel* Label_Compensado;
    platform::ui::TLabel* lblCompensado;
    platform::ui::TLabel* Label_Resarcido;
    platform::ui::TLabel* lblResarcido;
    platform::ui::TLabel* Label_Saldo;
    platform::ui::TLabel* lblSaldo;
    platform::ui::TGroupBox* GB_TipoBaixa;
    platform::ui::TDBGrid* DBGridTipoBaixa;
    platform::ui::TLabel* Label_TotalTipoBaixa;
    platform::ui::TLabel* lblTotalTipoBaixa;
    // The conversion that consumed or produced the title.
    platform::ui::TTabSheet* TS_Conversao;
    platform::ui::TLabel* Label_Conversao;
    platform::ui::TLabel* lblConversao;
    platform::ui::TLabel* Label_DataConversao;
    platform::ui::TLabel* lblDataConversao;
    platform::ui::TLabel* Label_ValorConversao;
    platform::ui::TLabel* lblValorConversao;
    platform::ui::TGroupBox* GB_ConversaoOrigem;
    platform::ui::TDBGrid* DBGridConversaoOrigem;
    platform::ui::TGroupBox* GB_ConversaoDestino;
    platform::ui::TDBGrid* DBGridConversaoDestino;
    // The advances that paid the title, its cancelled electronic payments and settlements.
    platform::ui::TTabSheet* TS_TitulosAdiantamento;
    platform::ui::TDBGrid* DBGridTitulosAdiantamento;
    platform::ui::TLabel* Label_TotalPagoAdiantamento;
    platform::ui::TLabel* lblTotalPagoAdiantamento;
    platform::ui::TTabSheet* TS_CancelamentoPagFor;
    platform::ui::TLabel* Label_CancelamentoPagFor;
    platform::ui::TDBGrid* DBGridCancelamentoPagFor;
    platform::ui::TTabSheet* TS_CancelamentoBaixa;
    platform::ui::TDBGrid* DBGridCancelamentoBaixa;
    // The payment history with its currency panels and print.
    platform::ui::TTabSheet* TS_HistoricoPagamento;
    platform::ui::TSpeedButton* B_ImprimeHistorico;
    platform::ui::TDBGrid* DBGridBaixa;
    platform::ui::TGroupBox* GB_Legenda;
    platform::ui::TLabel* Label_LegendaLiquidacao;
    platform::ui::TLabel* Label_LegendaEstorno;
    platform::ui::TGroupBox* GB_MoedaNacional;
    platform::ui::TLabel* Label_Original;
    platform::ui::TDBText* DBText_ValorTitulo;
    platform::ui::TLabel* Label_Atualizado;
    platform::ui::TDBText* DBText_ValorAtualizado;
    platform::ui::TLabel* Label_Liquidado;
    platform::ui::TLabel* lblLiquidadoN;
    platform::ui::TLabel* Label_Liquidado1;
    platform::ui::TLabel* lblLiquidado1;
    platform::ui::TLabel* Label_Liquidado2;
    platform::ui::TLabel* lblLiquidado2;
    platform::ui::TLabel* Label_EmAberto;
    platform::ui::TLabel* lblEmAberto;
    platform::ui::TGroupBox* GB_Cotacao;
    platform::ui::TLabel* Label_ValorCambioHistorico;
    platform::ui::TDBText* DBText_ValorCambio;
    platform::ui::TLabel* Label_CotacaoHoje;
    platform::ui::TLabel* lblCotacaoHoje;
    platform::ui::TGroupBox* GB_MoedaEstrangeira;
    platform::ui::TLabel* Label_OriginalEstrangeiro;
    platform::ui::TDBText* DBText_ValorTotal;
    platform::ui::TLabel* Label_AtualizadoEstrangeiro;
    platform::ui::TDBText* DBText_ValorAtualizadoDolar;
    platform::ui::TLabel* Label_LiquidadoEstrangeiro;
    platform::ui::TDBText* DBText_ValorLiquidoDolar;
    // The occurrences.
    platform::ui::TTabSheet* TS_Ocorrencias;
    platform::ui::TSpeedButton* B_AdicionaOcorrencia;
    platform::ui::TSpeedButton* B_ExcluiOcorrencia;
    platform::ui::TDBGrid* DBGridOcorrencia;
    platform::ui::TPopupMenu* PopupOcorrencia;
    platform::ui::TMenuItem* AdicionaOcorrencia1;
    platform::ui::TMenuItem* ExcluiOcorrencia1;
    // The attachments, and the invoice tab's buttons.
    platform::ui::TTabSheet* TS_Anexos;
    platform::ui::TSpeedButton* B_AdicionaAnexo;
    platform::ui::TSpeedButton* B_ModificaAnexo;
    platform::ui::TSpeedButton* B_ExcluiAnexo;
    platform::ui::TDBGrid* DBGridAnexos;
    platform::ui::TPopupMenu* PopupAnexos;
    platform::ui::TMenuItem* AdicionaAnexo1;
    platform::ui::TMenuItem* ModificaAnexo1;
    platform::ui::TMenuItem* ExcluiAnexo1;
    platform::ui::TSpeedButton* B_Vencimentos;
    platform::ui::TSpeedButton* B_AnexosNota;
    platform::ui::TPopupMenu* PopupNotaEntrada;
    platform::ui::TMenuItem* Vencimentos1;
    // The favoured party.
    platform::ui::TTabSheet* TS_Favorecido;
    platform::ui::TLabel* Label_Favorecido;
    platform::ui::TDBEdit* DBEdit_Favorecido;
    platform::ui::TSpeedButton* B_Favorecido;
    platform::ui::TLabel* Label_RazaoFavorecido;
    platform::ui::TDBText* DBText_RazaoFavorecido;
    platform::ui::TLabel* Label_CnpjFavorecido;
    platform::ui::TDBText* DBText_CnpjFavorecido;
    platform::ui::TLabel* Label_BancoFavorecido;
    platform::ui::TDBText* DBText_BancoFavorecido;
    platform::ui::TLabel* Label_AgenciaFavorecido;
    platform::ui::TDBText* DBText_AgenciaFavorecido;
    platform::ui::TLabel* Label_ContaFavorecido;
    platform::ui::TDBText* DBText_ContaFavorecido;
    // The payment modalities.
    platform::ui::TTabSheet* TS_Modalidade;
    platform::ui::TSpeedButton* B_AdicionaModalidade;
    platform::ui::TSpeedButton* B_ModificaModalidade;
    platform::ui::TSpeedButton* B_ExcluiModalidade;
    platform::ui::TDBGrid* DBGridModalidade;
    platform::ui::TLabel* Label_ValorCarteira;
    platform::ui::TDBEdit* DBEdit_ValorCarteira;
    platform::ui::TLabel* Label_TotalModalidade;
    platform::ui::TLabel* lblTotalModalidade;
    platform::ui::TLabel* Label_ModalidadeBaixada;
    platform::ui::TLabel* lblModalidadeBaixada;
    // The cost distribution's tab.
    platform::ui::TTabSheet* TS_Custo;
    platform::ui::TSpeedButton* B_AdicionaCusto;
    platform::ui::TSpeedButton* B_ModificaCusto;
    platform::ui::TSpeedButton* B_ExcluiCusto;
    platform::ui::TDBGrid* DBGridCusto;
    platform::ui::TLabel* Label_ValorTitulo;
    platform::ui::TLabel* lblValorTitulo;
    platform::ui::TLabel* Label_Distribuido;
    platform::ui::TLabel* lblDistribuido;
    platform::ui::TLabel* Label_ADistribuir;
    platform::ui::TLabel* lblADistribuir;
    platform::ui::TPanel* pnlTabelaRateio;
    platform::ui::TLabel* Label_TabelaRateio;
    platform::ui::TEdit* edtTabelaRateio;
    platform::ui::TSpeedButton* B_TabelaRateio;
    platform::ui::TLabel* lblTabelaRateio;
    platform::ui::TSpeedButton* B_AplicaTabelaRateio;

    // The tabs, each with its queries, rows and handlers.
    TituloPagarAbaConversao Conversao {ContextoAbaTitulo {*this}};
    TituloPagarAbaHistoricos Historicos {ContextoAbaTitulo {*this}};
    TituloPagarAbaNotas Notas {ContextoAbaTitulo {*this}};
    TituloPagarAbaOcorrencias Ocorrencias {ContextoAbaTitulo {*this}};
    TituloPagarAbaAnexos Anexos {ContextoAbaTitulo {*this}};
    TituloPagarAbaPagamentos Pagamentos {ContextoAbaTitulo {*this}};
    TituloPagarAbaCustos Custos {ContextoAbaTitulo {*this}};
    TituloPagarAbaFavorecido Favorecido {ContextoAbaTitulo {*this}};
    TituloPagarAbaModalidades Modalidades {ContextoAbaTitulo {*this}};
    TituloPagarAbaCabecalho Cabecalho {ContextoAbaTitulo {*this}};
    // @TABS

    // State fields.
    bool AtivaOuDesativa = true;
    int oldOrigem = -1;
    int gerou_parcela = 0;
    std::string numero;
    bool aprovacao = false;
    bool altera_distribuicao = false;
    int plano_contas_unificado = 0;
    bool nao_gravou = false;
    bool AdiantamentoFornecedorDetalhe = false;
    bool UtilizaAcademico = false;

    // The dialogs of the title's other tabs (cost rows, payment modality, installments, occurrences,
    // attachments) come with their own units; each sets its opener here.
    std::map<std::string, std::function<void()>> Dialogos;

    // Posts the row and applies the title's cached updates in the caller's transaction, then puts
    // the row into edit again (also when a step fails, the error going on).
    void Gravar(platform::db::Query& tabela);
    // "G&erar Parcelas": the installment dialog over the stored title (U_GerarParcelasContasPagar).
    void b_parcelaClick(platform::ui::Component* Sender);
    // Re-reads the stored title into the current row without writing anything, then locks the
    // header.
    void AtualizaTituloDoBanco();
    void AtivaDesativaControle();
    void habilita_origem_previsao();
    // Only "Outras Despesas" for a stand-alone title while the list screen shows.
    void desabilita_origem_avulso();
    // An advance's title, shown by the purchase orders: a new one (`novo`) with its origin,
    // supplier and value locked and no new title made from here, or a stored one with its origin
    // locked and "Novo" hidden.
    void TravaParaAdiantamento(bool novo);
    // The view-only mode: a plain modal show, the row in browse state.
    void MostraSomenteConsulta(platform::db::Query& tabela);
    void PageControl1Change(platform::ui::Component* Sender);

    // Called by the list form's dataset events.
    void FocaCampo(const std::string& nome);
    void MarcaDataEmissao(bool aceita);
    void OrigensAposGravar();
    void AposGravarTitulo();

    // The controls' marks as the rules gave them at the last show, by name.
    const Controles& Bloqueios() const { return bloqueios_; }

    void FormShow(platform::ui::Component* Sender) override;
    void FormClose(platform::ui::Component* Sender, platform::ui::CloseAction& Action) override;
    void Grava() override;
    void B_GravaClick(platform::ui::Component* Sender) override;
    void B_NovoClick(platform::ui::Component* Sender) override;

    // The steps the form and its tabs share.
    void criaControles();
    bool desvinculaNotas_ = false;
    void aplica(const Controles& c);
    EntradaBloqueios entradaBloqueios();
    void liberaControles();
    // The minimum term on closing, for a title whose changes are still in the cache.
    void verificaPrazoMinimo();
    // After a refresh of the row: the cost rows again, the header locked, the origin's tab shown.
    void aposAtualizarTitulo();

private:
    // The list form that owns the detail (none when another owner made it).
    TF_Titulo_Pagar* lista_ = nullptr;
    std::map<std::string, platform::ui::Component*> controles_;
    Controles bloqueios_;
};

extern TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe;

// The detail over the list's empty selection on the demo database, its list form owned by `owner`.
platform::ui::TForm* TituloPagarDetalheDemonstracao(platform::ui::Component* owner);

} // namespace zepta::payables
