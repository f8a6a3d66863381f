#pragma once
// The payable-title detail: the record edit dialog of one title of the list form's dataset
// Q_TituloPagar. Opened for a new title, for editing or view only (the list's alter action), or by
// the purchase orders for an advance's title; its show sequence sets which fields may change
// (TituloPagarBloqueios), its save stores the title in the save's transaction, and its close asks
// about unsaved changes and checks the minimum term.
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/C_DetailGrid2.h"
#include "module/payables/titles/TituloPagarAbaAnexos.h"
#include "module/payables/titles/TituloPagarAbaConversao.h"
#include "module/payables/titles/TituloPagarAbaCustos.h"
#include "module/payables/titles/TituloPagarAbaDocumento.h"
#include "module/payables/titles/TituloPagarAbaFavorecido.h"
#include "module/payables/titles/TituloPagarAbaHistoricos.h"
#include "module/payables/titles/TituloPagarAbaModalidades.h"
#include "module/payables/titles/TituloPagarAbaNotas.h"
#include "module/payables/titles/TituloPagarAbaOcorrencias.h"
#include "module/payables/titles/TituloPagarAbaOrigem.h"
#include "module/payables/titles/TituloPagarAbaPagamentos.h"
#include "module/payables/titles/TituloPagarAbaPartes.h"
#include "module/payables/titles/TituloPagarBloqueios.h"
#include "module/payables/titles/TituloPagarCabecalhoRegras.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <functional>
#include <map>
#include <string>

namespace zepta::payables {

struct DadosHistoricoPagamento;

// What the detail reads of the list that opens it, and the list's steps it runs: the list's
// titles (the current one is the detail's row) with their data source, the list's lock query,
// whether the purchase orders drive the list for an advance, the emission-date rule, whether the
// list shows, its audit text, the title searched or reopened after installments, and the value of
// the contract the installments are made for.
struct ContextoDetalheTitulo {
    platform::db::Query& Titulos;
    platform::db::DataSource& FonteTitulos;
    platform::db::Query& BloqueiaAlteracaoTitulo;
    std::function<bool()> TituloDaOrdem;
    std::function<bool(platform::db::DataSet&)> HabilitarDataEmissao;
    std::function<bool()> ListaVisivel;
    std::function<void()> RegistraAuditoria;
    std::function<void(const std::string&)> PesquisaNumero;
    std::function<void(double)> AbreTitulo;
    std::function<double()> ValorContrato;
};

struct ContextoParcelas;

class TF_Titulo_Pagar_Detalhe : public forms::TF_DetailGrid2 {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar_Detalhe, forms::TF_DetailGrid2)
    TF_Titulo_Pagar_Detalhe(platform::ui::Component* owner, const ContextoDetalheTitulo& lista);
    ~TF_Titulo_Pagar_Detalhe() override;

    platform::ui::TToolButton* ToolButton2;
    platform::ui::TSpeedButton* b_parcela;
    platform::ui::TPageControl* PageControl1;

    // The tabs, each with its controls, queries, rows and handlers.
    TituloPagarAbaConversao Conversao {contextoAba()};
    TituloPagarAbaHistoricos Historicos {contextoAba()};
    TituloPagarAbaNotas Notas {contextoAba()};
    TituloPagarAbaOcorrencias Ocorrencias {contextoAba(), [this] { registraAuditoria(); }};
    TituloPagarAbaAnexos Anexos {contextoAba()};
    TituloPagarAbaPagamentos Pagamentos {contextoAba()};
    TituloPagarAbaCustos Custos {contextoAba(), PopupMenu2, [this] { saiDoValor(); }};
    TituloPagarAbaFavorecido Favorecido {contextoAba()};
    TituloPagarAbaModalidades Modalidades {{
        .Aba = contextoAba(),
        .TotalPagoSemModalidade = [this] { return Pagamentos.TotalPagoSemModalidade(); },
        .CalculaValorLiquido = [this] { Documento.Calcula_Valor_Liquido(); },
        .GravaLinha = [this] { TF_DetailGrid2::Grava(); },
        .HabilitaFavorecido =
            [this](bool sim) {
                Favorecido.DBEdit_Favorecido->SetEnabled(sim);
                Favorecido.B_Favorecido->SetEnabled(sim);
            },
    }};
    TituloPagarAbaPartes Partes {contextoAba(), [this] { return Origem.RG_Origem->Value(); }};
    TituloPagarAbaDocumento Documento {contextoAba(), [this] { return Origem.RG_Origem->Value(); },
                                       [this] { Pagamentos.MostraPaineisMoeda(); },
                                       [this] { Custos.GeraCustoTituloPagar(); }};
    TituloPagarAbaOrigem Origem {contextoAba(), Partes, Documento, Notas};
    // @TABS

    // State fields.
    bool AtivaOuDesativa = true;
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
    // The list's audit text of the change, after an occurrence is stored.
    void registraAuditoria();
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
    // The installment dialog's context on the detail's title.
    ContextoParcelas ContextoDasParcelas();

private:
    // Stores the title's pending edit when the detail edits and the title is not settled yet;
    // before the installment dialog opens over it.
    void gravaTituloEmAberto();

    // The list that opened the detail.
    ContextoDetalheTitulo lista_;
    std::map<std::string, platform::ui::Component*> controles_;
    Controles bloqueios_;
};

extern TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe;

} // namespace zepta::payables
