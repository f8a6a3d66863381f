#pragma once
// The order detail screen: the record edit dialog of one purchase order of the main screen. It
// edits the order row it is given at creation (ContextoDetalhe: the list's row, company and
// parameters) and holds the order's lists in tabs. The main screen opens it for New, Alter and
// Delete; both screens run the order's life-cycle steps (U_OrdemCompraCicloVida.h) on the order
// service.
#include "module/purchase_orders/detail/C_OrdemCompraDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAdiantamento.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheBotoes.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheCabecalho.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheContas.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheCotas.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheItens.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheLotes.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheMonitoramento.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheNegociacao.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhePagamento.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheTabelaDesconto.h"
#include "module/purchase_orders/order/U_OrdemCompraCicloVida.h"
#include "platform/db/dataset/DatasetLayer.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zepta::purchase_orders {

class TF_OrdemCompraDetalhe;
class TGravacaoOrdemCompra;
class TOrdemCompraServico;

// What the detail works on, given by the screen that creates it: the order rows (the current one
// is the order edited) with the data source its controls show, the selected company's row, the
// company's purchase and general parameters, the order service whose checks and steps on the
// current order the detail runs, and the order's save, which stores the row and checks it.
struct ContextoDetalhe {
    platform::db::Query& Ordem;
    platform::db::DataSource& FonteOrdem;
    platform::db::Query& Empresa;
    platform::db::Query& ParametroCompra;
    platform::db::Query& Parametros;
    TOrdemCompraServico& Servico;
    TGravacaoOrdemCompra& Gravacao;
    // Told once the detail is built, with the detail (the list keeps it while it exists).
    std::function<void(platform::ui::TForm&)> Aberto;
};
// The module variable holding the order detail while it exists.
extern TF_OrdemCompraDetalhe* F_OrdemCompraDetalhe;

class TF_OrdemCompraDetalhe : public TCF_OrdemCompraDetalhe {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraDetalhe, TCF_OrdemCompraDetalhe)
    TF_OrdemCompraDetalhe(platform::ui::Component* owner, const ContextoDetalhe& contexto);
    ~TF_OrdemCompraDetalhe() override;
    const ContextoDetalhe& Contexto() const { return contexto_; }

    // ---- the tabs ----
    OrdemCompraDetalheCabecalho Cabecalho {ContextoCabecalho {
        .Ordem = OrdemEditada(MainTable),
        .TiposEntidade = Q_Tipo_Entidade,
        .PropriedadeRural = Q_PropriedadeRural,
        .Recebimento = Q_Recebimento,
        .GadoRecebido = Q_GadoRecebido,
        .EspecieGado = Q_EspecieGado,
        .TemItens = [this] { return Itens.TemItens(); },
        .ReabreItens = [this] { Itens.ReabreItens(); },
        .Servico = [this]() -> TOrdemCompraServico& { return Contexto().Servico; },
        .IdOrdem = [this] { return IdOrdem(); },
        .ExibeCartaoAssinatura = [this] { Botoes.ExibeCartaoAssinatura(); },
        .MostraPesoVivo = [this](bool mostra) { Lotes.MostraPesoVivo(mostra); },
        .DigitaComissao = [this](bool digita) { Itens.PermiteDigitarComissao(digita); },
        .AtualizaComissaoItens = [this] { Itens.AtualizaComissaoItens(); },
        .GuardaAssessorAnterior = [this](int codigo) { Itens.GuardaAssessorAnterior(codigo); },
        .SolicitaMonitoramento =
            [this](bool recebimento) {
                Monitoramento.Solicita(recebimento ? OrigemSolicitacao::Recebimento : OrigemSolicitacao::Propriedade);
            },
    }};
    OrdemCompraDetalheContas Contas {ContextoAbaContas {*this, OrdemEditada(MainTable), [this] { return IdOrdem(); }}};
    OrdemCompraDetalheMonitoramento Monitoramento; // given the detail's context in the constructor
    OrdemCompraDetalheNegociacao Negociacao {
        ContextoAbaNegociacao {*this, OrdemEditada(MainTable), [this] { return IdOrdem(); }}};
    OrdemCompraDetalhePagamento Pagamento; // given the detail's context in the constructor
    OrdemCompraDetalheItens Itens; // given the detail's context in the constructor
    OrdemCompraDetalheCotas Cotas; // given the detail's context in the constructor
    OrdemCompraDetalheLotes Lotes {ContextoAbaLotes {
        .Dono = *this,
        .Ordem = OrdemEditada(MainTable),
        .IdOrdem = [this] { return IdOrdem(); },
        .Empresa = [this]() -> platform::db::Query& { return contexto_.Empresa; },
        .ParametroCompra = [this]() -> platform::db::Query& { return contexto_.ParametroCompra; },
        .Parametros = Q_Parametros,
        .Funcionario = Q_Funcionario,
        .AtualizaItem = Q_AtualizaItem,
        .AliquotaFunrural = [this] { return Itens.AliquotaFunrural(); },
        .Grava = [this] { Grava(); },
        .ExisteAcertoAtivo = [this] { return existeAcertoAtivo(); },
        .LiberandoFaturamento = vLiberandoFaturamento,
        .ComissaoVisivel = [this] { return DBE_Comissao->Visible(); },
        .LiberaDadosNegociacao = [this](bool libera) { Botoes.liberaDadosNegociacao(libera); },
        .HabilitaValorComissao = [this](bool habilita) { Itens.HabilitaValorComissao(habilita); },
        .DigitaValorComissao = [this] { Itens.DigitaValorComissao(); },
        .ValidaPrecoLotesLiberacao =
            [this](platform::db::Query& precos) { return Cotas.ValidaPrecoLotesLiberacao(precos); },
        .AtivaVinculoRecebimento = [this] { Cabecalho.Recebimento.AtivaVinculoRecebimento(); },
    }};
    OrdemCompraDetalheTabelaDesconto TabelaDesconto {
        ContextoAbaTabelaDesconto {*this, OrdemEditada(MainTable), [this] { return IdOrdem(); },
                                   [this]() -> platform::db::Query& { return contexto_.ParametroCompra; }, Q_Parametros,
                                   [this] {
                                       Lotes.AbreTotalLAPreco();
                                       Lotes.reprocessaAlcadaDosLotes();
                                   }}};
    OrdemCompraDetalheAdiantamento Adiantamentos; // given the detail's context in the constructor
    // The action buttons and locks, and the order's life-cycle steps they run on the edited row.
    OrdemCompraDetalheBotoes Botoes; // given the detail's context in the constructor
    TOrdemCompraCicloVida CicloVida;

    // ---- datasets, all on "Data_Base"; the order id is "Número Ordem Compra" of MainTable ----
    platform::db::Query Q_Tipo_Entidade;
    platform::db::Query Q_Recebimento;
    platform::db::DataSource DS_Recebimento;
    platform::db::Query Q_GadoRecebido;
    platform::db::DataSource DS_GadoRecebido;
    platform::db::Query Q_Consulta_Acerto;
    platform::db::Query Q_EspecieGado;
    platform::db::Query Q_EspecieGadoPauta;
    platform::db::Query Q_AtualizaItem;
    platform::db::Query Q_Atualiza_Pesos;
    platform::db::Query Q_PropriedadeRural;
    platform::db::DataSource DS_PropriedadeRural;
    platform::db::Query Q_ContratoVenda;
    platform::db::UpdateSQL UpdContratoVenda;
    platform::db::Query Qr_OrdemComprasGuia;
    platform::db::DataSource DS_OrdemComprasGuia;
    platform::db::Query Q_Parametros;
    platform::db::Query Q_Funcionario;

    // ---- state kept between events ----
    bool vLiberandoFaturamento = false;
    double v_id_modifica_oc = 0;
    int gera_faturamento_ordem_compra = 0;

    // ---- steps other screens call ----
    // Saves the order row; a seller or property change that reaches the receipts is confirmed
    // first, before the save's transaction begins.
    void Grava() override;
    // Writes the situation stored for the order (and the closing columns and the pending
    // modification the package wrote) into the edited row and stores only those columns, by key;
    // other pending edits of the row stay pending. Only for a shown detail whose row is in edit.
    void GravaSituacaoAtual();
    void AtivaQuery();
    // Sets the situation of every item of the order (the main screen's current order).
    void AtualizaSituacaoItens(const std::string& situacao);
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
    void PageControl1Change(platform::ui::Component* Sender);
    // Opens the detail as Alter does, without the modal loop: the caller shows it.
    void PreparaAlteracao(platform::db::Query& MTable);
    // The order's value of a field of the edited row.
    double IdOrdem() const;
    // The order has a settlement not cancelled.
    bool existeAcertoAtivo();

    // Every tab sets its own controls from the state the buttons worked out.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);
    // The main screen's checks on the current order.
    bool VerificaExisteAbate();
    bool VerificaExisteEscalaAbate();

private:
    // The order row and every row its lists hold in edit or left unstored, stored in one
    // transaction; on an error nothing is stored and every row stays as it was, to be saved again.
    void gravaComListas();
    // Leaving with rows of the lists that a failed save left unstored: the close question asks
    // about them with the order row; Yes stores them all as the save button does, No drops them.
    void perguntaPorNaoGravados(platform::ui::CloseAction& Action);
    ContextoDetalhe contexto_;
    void criaConsultas();
    void presetComprador();
    void ligaControles();
    void bloqueioAcertoEncerrado();
    void divergenciaDePesos();
    void postaPendentes();
    void pedeAprovacaoModificacao();
    void atualizaListaPrincipal();
    ContextoAbaItens contextoItens(const ContextoDetalhe& contexto);
};

} // namespace zepta::purchase_orders
