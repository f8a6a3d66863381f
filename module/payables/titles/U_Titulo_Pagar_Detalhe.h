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
    // For an advance, its compensation (Q_Total) and the titles it paid (Q_TipoBaixa).
    // The conversion that consumed or produced the title.
    // The advances that paid the title, its cancelled electronic payments and settlements.
    // The payment history with its currency panels and print.
    // The occurrences.
    // The attachments, and the invoice tab's buttons.
    // The favoured party.
    // The payment modalities.
    // The cost distribution's tab.

    // The tabs, each with its controls, queries, rows and handlers.
    TituloPagarAbaConversao Conversao {contextoAba()};
    TituloPagarAbaHistoricos Historicos {contextoAba()};
    TituloPagarAbaNotas Notas {contextoAba()};
    TituloPagarAbaOcorrencias Ocorrencias {contextoAba()};
    TituloPagarAbaAnexos Anexos {contextoAba()};
    TituloPagarAbaPagamentos Pagamentos {contextoAba()};
    TituloPagarAbaCustos Custos {contextoAba(), PopupMenu2, [this] { saiDoValor(); }};
    TituloPagarAbaFavorecido Favorecido {contextoAba()};
    TituloPagarAbaModalidades Modalidades {{
        .Aba = contextoAba(),
        .TotalPagoSemModalidade = [this] { return Pagamentos.TotalPagoSemModalidade(); },
        .CalculaValorLiquido = [this] { Cabecalho.Calcula_Valor_Liquido(); },
        .GravaLinha = [this] { TF_DetailGrid2::Grava(); },
        .HabilitaFavorecido =
            [this](bool sim) {
                Favorecido.DBEdit_Favorecido->SetEnabled(sim);
                Favorecido.B_Favorecido->SetEnabled(sim);
            },
    }};
    TituloPagarAbaCabecalho Cabecalho {*this};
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

    // What a tab is given of the detail: its owner, the title row and the steps it calls.
    ContextoAbaTitulo contextoAba();
    // Takes the focus off the title's value field (to the fine's percentage), so that what was
    // typed there counts.
    void saiDoValor();

    // The steps the form and its tabs share.
    void criaControles();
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
