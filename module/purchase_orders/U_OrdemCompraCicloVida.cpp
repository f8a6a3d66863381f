// The order's life cycle: close, cancel and approve and their undo, from the main screen's lower
// buttons and from the detail's own buttons, with the closing checks, the approval history, the
// re-login of the approver, the approval's webhook document and the approval attachment.
//
// The package's procedures store the situation of a close or a cancel themselves; every step
// takes what the database holds into the order row (keyed writes, no post of the row), so that
// the row and the database never disagree and no later save of the row trips its optimistic
// check. A close and an approval run in one transaction with everything they write.
#include "module/base/ConfiguracaoInstalacao.h"
#include "module/common/U_PastaPrivada.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_Formatos.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/common/U_Recusa.h"
#include "module/integrations/Webhooks.API.OrdemCompraAnimais.h"
#include "platform/net/Json.h"
#include "module/purchase_orders/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_orders/U_LoginOrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/U_OrdemCompraJustificativaPreco.h"
#include "module/purchase_orders/U_OrdemCompraRelatorio.h"
#include "module/purchase_orders/SituacaoOrdemCompra.h"
#include "platform/report/Render.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Files.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace db = platform::db;
namespace sys = platform::sys;
namespace ui = platform::ui;
namespace rpt = platform::report;

namespace zepta::purchase_orders {

namespace {

double ordemDe(db::DataSet& linha) { return linha.FieldByName("Número Ordem Compra").AsFloat(); }

bool confirma(const std::string& pergunta)
{
    return ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation, ui::mbYesNo) == ui::mrYes;
}

// Runs a step in one transaction on the shared connection; on any failure the transaction is
// rolled back and the row takes the stored values again.
template <class Passo> auto naTransacao(db::DataSet& linha, Passo passo)
{
    db::DatabaseComponent& base = *db::DatabaseComponent::FindDatabase("Data_Base");
    db::OwnTransaction transacao(base);
    try {
        auto resultado = passo();
        transacao.commit();
        return resultado;
    } catch (...) {
        transacao.rollback();
        try {
            tomaSituacaoGravada(linha);
        } catch (...) {
            // The step's own error is the one to report.
        }
        throw;
    }
}

// The detail created without showing it, for one click of the main screen; released after it.
template <class Passo> void comDetalheOculto(const ContextoDetalhe& contexto, Passo passo)
{
    ui::Application().CreateForm(F_OrdemCompraDetalhe, contexto);
    TF_OrdemCompraDetalhe* detalhe = F_OrdemCompraDetalhe;
    try {
        passo(*detalhe);
    } catch (...) {
        detalhe->Free();
        throw;
    }
    detalhe->Free();
}

} // namespace

// ---- the detail's steps ----

std::string TF_OrdemCompraDetalhe::situacao_ordem_compra(double ordem)
{
    db::Query q;
    PreparaConsulta(
        q, "SELECT SITUACAO FROM zepta_pec.ordem_compra_gado WHERE id_ordem_compra_gado = :id_ordem_compra_gado");
    q.ParamByName("id_ordem_compra_gado").SetAsFloat(ordem);
    q.Open();
    return q.IsEmpty() ? std::string() : q.FieldByName("SITUACAO").AsString();
}

bool TF_OrdemCompraDetalhe::Fechar(db::Query& Query)
{
    const double ordem = ordemDe(Query);
    if (Query.FieldByName("Situação").AsString() == kFechada) {
        if (!confirma("Deseja desfazer o fechamento?"))
            return false;
        executaPasso("DESFAZER_FECHAR", ordem);
    } else {
        if (!confirma("Deseja fechar a ordem selecionada?"))
            return false;
        bool temLinhas = false;
        const sys::PercentageSum soma = somaPercentuaisPagamento(ordem, temLinhas);
        if (!temLinhas)
            Recusar("É necessário cadastrar as Formas de Pagamento! ", ui::MsgDlgType::Error);
        if (soma.belowHundred())
            Recusar("A soma dos Percentuais das Formas de Pagamento não atingiu 100%! ", ui::MsgDlgType::Error);
        if (soma.aboveHundred())
            Recusar("A soma dos Percentuais das Formas de Pagamento ultrapassou 100%! ", ui::MsgDlgType::Error);
        if (!Monitoramento.ValidaNumeroMonitoramentoTAC())
            sys::Abort();
        executaPasso("FECHAR", ordem);
    }
    GravaSituacaoAtual();
    return true;
}

bool TF_OrdemCompraDetalhe::Cancelar(db::Query& Query)
{
    const double ordem = ordemDe(Query);
    if (Query.FieldByName("Situação").AsString() == kCancelada) {
        if (!confirma("Deseja desfazer o cancelamento?"))
            return false;
        executaPasso("DESFAZER_CANCELAR", ordem);
    } else {
        db::Query lancados;
        PreparaConsulta(
            lancados,
            "SELECT 1 FROM zepta_pec.recebimento_gado WHERE id_ordem_compra_gado = :id_ordem_compra_gado"
            " UNION SELECT 1 FROM zepta_pec.nota_fiscal_produtor WHERE id_ordem_compra_gado = :id_ordem_compra_gado");
        lancados.ParamByName("id_ordem_compra_gado").SetAsFloat(ordem);
        lancados.Open();
        if (!lancados.IsEmpty())
            Recusar("Atenção! Existe Recebimento Gado e/ou Nota Fiscal do Produtor lançados para esta Ordem de "
                    "Compra,antes de Cancelar a Ordem de Compra é necessário que o Recebimento e/ou Notas Fiscais "
                    "sejam excluídos!",
                    ui::MsgDlgType::Information);
        if (!confirma("Deseja cancelar a ordem selecionada?"))
            return false;
        // Only a stored justification lets the cancellation go on.
        const bool gravada = ComDialogo<TF_JustificativaOrdemCompraGado>(this, [&](TF_JustificativaOrdemCompraGado& d) {
            d.LigaAoPedido(Query, contexto_.FonteOrdem);
            d.ShowModal();
            return d.vJustificativaGravada;
        });
        if (!gravada)
            return false;
        executaPasso("CANCELAR", ordem);
    }
    GravaSituacaoAtual();
    return true;
}

bool TF_OrdemCompraDetalhe::Calcular(db::Query& Query)
{
    const double ordem = ordemDe(Query);
    if (Query.FieldByName("Situação").AsString() == kCalculada) {
        if (!confirma("Deseja desfazer o calculo de acerto?"))
            return false;
        executaPasso("DESFAZER_CALCULAR", ordem);
    } else {
        if (!confirma("Deseja calcular a ordem selecionada?"))
            return false;
        db::Query q;
        PreparaConsulta(
            q, "BEGIN\nZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.CALCULAR(:ID_ORDEM_COMPRA_GADO,:CODIGO_EMPRESA);\nEND;");
        q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
        q.ParamByName("CODIGO_EMPRESA").SetAsFloat(Query.FieldByName("Empresa").AsFloat());
        q.ExecSQL();
    }
    GravaSituacaoAtual();
    return true;
}

namespace {

// The limits of one call of the webhook document: to connect, and for the whole call.
struct LimitesWebhook {
    std::chrono::milliseconds conexao;
    std::chrono::milliseconds total;
};

LimitesWebhook limitesWebhook()
{
    const auto cfg = base::ConfiguracaoInstalacao::Le();
    return {TF_OrdemCompraDetalhe::TempoConexaoWebhook.value_or(cfg.TempoConexaoWebhook),
            TF_OrdemCompraDetalhe::TempoLimiteWebhook.value_or(cfg.TempoLimiteWebhook)};
}

// The order's webhook document for an operation. `talvezAceito` tells a failure after which the
// service may hold the document (nothing readable came back).
struct EnvioWebhook {
    std::string retorno = "OK";
    bool talvezAceito = false;
};
EnvioWebhook enviaDocumento(const std::string& ordem, const std::string& operacao, const LimitesWebhook& limites)
{
    EnvioWebhook e;
    if (!RecursoApiHabilitado("QuorvantWebhooks", "OrdemCompraAnimais"))
        return e;
    try {
        integrations::TOrdemCompraAnimais documento;
        documento.TempoConexao = std::min(limites.conexao, limites.total);
        documento.TempoLimite = limites.total;
        e.retorno = documento.Post_OrdemCompraAnimais(ordem, operacao, "N");
        e.talvezAceito = e.retorno != "OK" && documento.TalvezAceito();
    } catch (const std::exception& x) {
        e.retorno = x.what();
    }
    return e;
}

// The reason of a failed call as the user reads it: the service's message, else the text it gave.
std::string motivo(const std::string& retorno)
{
    std::string r = sys::trim(retorno);
    try {
        const platform::net::Json j = platform::net::ParseJsonObject(r);
        if (j.contains("message"))
            r = sys::trim(platform::net::TextMember(j, "message"));
    } catch (const std::exception&) {
        // not a JSON object: the text itself
    }
    return r.empty() ? "resposta vazia" : r;
}

constexpr const char* kPrefixoWebhook = "Erro ao comunicar com o WebHooks \r";
constexpr const char* kSituacaoMudou =
    "ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro processo!";
constexpr const char* kContrarioEnviado = "\rO documento contrário foi enviado ao WebHooks.";

} // namespace

bool TF_OrdemCompraDetalhe::Aprovar(db::Query& Query)
{
    const std::string de = Query.FieldByName("Situação").AsString();
    const bool desfaz = de == kAprovada;
    if (!confirma(desfaz ? "Deseja desfazer aprovação?" : "Deseja aprovar a ordem selecionada?"))
        return false;
    const double ordem = ordemDe(Query);
    const std::string numero = sys::floatToStr(ordem);
    const std::string operacao = desfaz ? "D" : "I", contraria = desfaz ? "I" : "D";
    const LimitesWebhook limites = limitesWebhook();
    std::optional<std::chrono::steady_clock::time_point> inicioEnvio;
    EnvioWebhook envio;
    try {
        // One transaction: it locks the order before its stored situation is read, so a step another
        // workstation made meanwhile is refused before anything is sent; the document goes last,
        // and its failure takes the step back.
        return naTransacao(Query, [&] {
            const db::Variant gravada =
                BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "SITUACAO", "ID_ORDEM_COMPRA_GADO", db::Variant(ordem));
            if (gravada.asText() != de)
                throw std::runtime_error(kSituacaoMudou);
            executaPasso(desfaz ? "DESFAZER_APROVAR" : "APROVAR", ordem);
            GravaSituacaoAtual();
            // The approval procedures store no situation: the step writes it, in the same
            // transaction, with its history row.
            if (desfaz)
                gravaColunas(Query, fechamentoAgora(ColunasSituacao(kFechada)));
            else
                gravaColunas(Query, ColunasSituacao(kAprovada));
            contexto_.Servico.InsereLog(desfaz ? kHistoricoDesfazAprovacao : kHistoricoAprovacao, ordem);
            inicioEnvio = std::chrono::steady_clock::now();
            envio = enviaDocumento(numero, operacao, limites);
            if (envio.retorno != "OK")
                throw std::runtime_error(kPrefixoWebhook + motivo(envio.retorno));
            return true;
        });
    } catch (const std::exception& e) {
        std::string mensagem = e.what();
        // The service may hold a step the database does not (it accepted the document and the
        // commit failed, or its answer was lost): tell it the opposite, within what is left of the
        // call's time limit, plus the time to connect.
        if (inicioEnvio && (envio.retorno == "OK" || envio.talvezAceito)) {
            const auto gasto =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *inicioEnvio);
            const auto resta = std::max(limites.total - gasto, std::chrono::milliseconds(0));
            const EnvioWebhook desfeito = enviaDocumento(numero, contraria, {limites.conexao, resta + limites.conexao});
            mensagem += desfeito.retorno == "OK" ? kContrarioEnviado
                                                 : "\r" + std::string(kPrefixoWebhook) + motivo(desfeito.retorno);
        }
        throw std::runtime_error(mensagem);
    }
}

void TF_OrdemCompraDetalhe::EnviaWebhookOrdemCompra(const std::string& ordem, const std::string& operacao)
{
    const EnvioWebhook e = enviaDocumento(ordem, operacao, limitesWebhook());
    if (e.retorno != "OK")
        throw std::runtime_error(kPrefixoWebhook + motivo(e.retorno));
}

// ---- the detail's buttons ----

void TF_OrdemCompraDetalhe::ligaCicloVida()
{
    using namespace ui::table;
    using F = TF_OrdemCompraDetalhe;
    Build(*this,
          {
              Bind("SpeedButton25", On(&F::SpeedButton25Click)),
              Bind("SpeedButton28", On(&F::SpeedButton28Click)),
              Bind("SpeedButton38", On(&F::SpeedButton38Click)),
              Bind("btnModificar", On(&F::btnModificarClick)),
          });
}

// A modification of an approved (or received) order: the package records it and sets the
// order's modification id; an approved order goes back to closed, to be edited and approved
// again. The step and the row's columns are written in one transaction.
void TF_OrdemCompraDetalhe::btnModificarClick(ui::Component*)
{
    db::Query& m = *MainTable;
    const double ordem = ordemDe(m);
    if (Consulta("SELECT 1 FROM ZEPTA_PEC.RECEBIMENTO_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID")
            .num("ID", ordem)
            .temLinha()) {
        ui::MessageBox("Operação não permitida. A ordem de compra já possui recebimento, exclua o recebimento para "
                       "modificar!",
                       Caption(), ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    AutorizaAlteracaoNegociacao();
    try {
        naTransacao(m, [&] {
            executaPasso("GERA_LOG_MODIFICAO_OC", ordem);
            std::vector<ColunaGravada> colunas = {{"ID_MODIFICA_OC", nullptr,
                                                   BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "ID_MODIFICA_OC",
                                                              "ID_ORDEM_COMPRA_GADO", db::Variant(ordem))}};
            const bool aprovada = m.FieldByName("Situação").AsString() == kAprovada;
            if (aprovada)
                for (ColunaGravada& c : fechamentoAgora(ColunasSituacao(kFechada)))
                    colunas.push_back(c);
            gravaColunas(m, colunas);
            if (aprovada)
                contexto_.Servico.InsereLog(kHistoricoDesfazAprovacao, ordem);
            return true;
        });
    } catch (const sys::SilentAbort&) {
        throw;
    } catch (const std::exception&) {
        ui::MessageDlg("Operação Cancelada! Falha ao habilitar Ordem de Compra para modificação.",
                       ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    AtivaBotoes();
}

void TF_OrdemCompraDetalhe::SpeedButton25Click(ui::Component*)
{
    db::Query& m = *MainTable;
    if (Pagamento.Q_Forma_Pagamento.Active() && Pagamento.Q_Forma_Pagamento.InEditMode()) {
        Pagamento.Q_Forma_Pagamento.Post();
        Pagamento.Q_Forma_Pagamento.ApplyUpdates();
        Pagamento.Q_Forma_Pagamento.CommitUpdates();
    }
    if (m.InEditMode() && m.Modified()) {
        Grava();
        m.Edit();
    }
    const bool desfaz = m.FieldByName("Situação").AsString() == kFechada;
    if (desfaz && !contexto_.Servico.ValidaPlanejamentos()) {
        Pagamento.BloqueiaEdicaoPorAlcada();
        return;
    }
    contexto_.Servico.validaFormaPagamento(IdOrdem());
    if (Lotes.Q_LoteAbate.Active() && Lotes.Q_LoteAbate.InEditMode()) {
        Lotes.Q_LoteAbate.Post();
        Lotes.Q_LoteAbate.ApplyUpdates();
        Lotes.Q_LoteAbate.CommitUpdates();
    }
    if (!desfaz && !contexto_.Servico.validarParametrizacaoAprovacaoPrecoAcimaTabela())
        return;
    const bool feito = naTransacao(m, [&] {
        if (!Fechar(m))
            return false;
        if (m.FieldByName("Situação").AsString() == kPendente) {
            reabreMercadoFuturo(m, contexto_.ParametroCompra);
        } else {
            contexto_.Servico.fecharOrdemCompraGado(this);
            contexto_.Servico.gerarAnexoParaAprovacao();
        }
        return true;
    });
    if (!feito)
        return;
    if (m.FieldByName("Situação").AsString() != kPendente &&
        parametro(contexto_.ParametroCompra, "ACEITE_NEGOCIACAO_FUTURA", 1) &&
        m.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1)
        contexto_.Servico.gravaPDFOrdemCompra(IdOrdem());
    mostraSituacao();
}

void TF_OrdemCompraDetalhe::mostraSituacao()
{
    // A row saved and not edited since (a new order after "Grava") is not written back by the
    // step: it takes what the step stored, so that labels and buttons follow it.
    if (MainTable->State() == db::DataSetState::Browse)
        tomaSituacaoGravada(*MainTable);
    AtivaBotoes();
    const std::string s = MainTable->FieldByName("Situação").AsString();
    const bool pendente = s == kPendente;
    liberaDadosNegociacao(pendente);
    // a closed, approved or cancelled order's parties stay as they were; an undo frees them again
    HabilitaDadosPrincipais(pendente);
    Pagamento.BloqueiaEdicaoPorAlcada();
    // as the detail opens on an order the approval locks
    if (parametro(Q_Parametros, "APROVACAO_ORDEM_COMPRA", 1) && TravadaPelaAprovacao(s))
        BloqueioAprovacao();
}

void TF_OrdemCompraDetalhe::SpeedButton28Click(ui::Component*)
{
    if (Cancelar(*MainTable))
        mostraSituacao();
}

void TF_OrdemCompraDetalhe::SpeedButton38Click(ui::Component*)
{
    if (!contexto_.Servico.ConfirmaAprovador(this, MainTable->FieldByName("Empresa").AsFloat()))
        return;
    if (!Aprovar(*MainTable))
        return;
    mostraSituacao();
    if (parametro(contexto_.Parametros, "APROVACAO_ORDEM_COMPRA", 1))
        BloqueioAprovacao();
}

// ---- the main screen ----

void TF_OrdemCompra::ligaCicloVida()
{
    using namespace ui::table;
    using F = TF_OrdemCompra;
    Build(*this,
          {
              Bind("SpeedButton1", On(&F::SpeedButton1Click)),
              Bind("SpeedButton2", On(&F::SpeedButton2Click)),
              Bind("SpeedButton3", On(&F::SpeedButton3Click)),
              Bind("SpeedButton4", On(&F::SpeedButton4Click)),
          });
}

void TF_OrdemCompra::SpeedButton1Click(ui::Component*)
{
    const bool desfaz = MainTable.FieldByName("Situação").AsString() == kFechada;
    if (desfaz && !Servico().ValidaPlanejamentos())
        return;
    comDetalheOculto(ContextoDaLista(*this), [&](TF_OrdemCompraDetalhe& detalhe) {
        const double ordem = ordemDe(MainTable);
        Servico().validaFormaPagamento(ordem);
        if (!desfaz && !Servico().validarParametrizacaoAprovacaoPrecoAcimaTabela())
            return;
        const bool feito = naTransacao(MainTable, [&] {
            if (!detalhe.Fechar(MainTable))
                return false;
            tomaSituacaoGravada(MainTable);
            if (desfaz) {
                reabreMercadoFuturo(MainTable, Q_Parametro_Compra);
            } else {
                Servico().fecharOrdemCompraGado(this);
                Servico().gerarAnexoParaAprovacao();
            }
            return true;
        });
        if (!feito)
            return;
        if (!desfaz && parametro(Q_Parametro_Compra, "ACEITE_NEGOCIACAO_FUTURA", 1) &&
            MainTable.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1)
            Servico().gravaPDFOrdemCompra(ordem);
        AtivaBotoes(MainTable);
    });
}

void TF_OrdemCompra::SpeedButton2Click(ui::Component*)
{
    comDetalheOculto(ContextoDaLista(*this), [&](TF_OrdemCompraDetalhe& detalhe) {
        const bool feito = naTransacao(MainTable, [&] {
            if (!detalhe.Cancelar(MainTable))
                return false;
            tomaSituacaoGravada(MainTable);
            // A cancelled order, or one reopened from its cancellation, holds no close.
            gravaColunas(MainTable,
                         {{"DATA_FECHAMENTO", "DATA_FECHAMENTO", db::Variant()},
                          {"USUARIO_FECHAMENTO", "USUARIO_FECHAMENTO", db::Variant()}});
            // The justification's save leaves the row in edit with nothing pending.
            if (MainTable.State() == db::DataSetState::Edit)
                MainTable.Cancel();
            return true;
        });
        if (feito)
            AtivaBotoes(MainTable);
    });
}

// Calculates a received order's settlement, or undoes it; the package stores the situation.
void TF_OrdemCompra::SpeedButton3Click(ui::Component*)
{
    comDetalheOculto(ContextoDaLista(*this), [&](TF_OrdemCompraDetalhe& detalhe) {
        const bool feito = naTransacao(MainTable, [&] {
            if (!detalhe.Calcular(MainTable))
                return false;
            tomaSituacaoGravada(MainTable);
            return true;
        });
        if (feito)
            AtivaBotoes(MainTable);
    });
}

void TF_OrdemCompra::SpeedButton4Click(ui::Component*)
{
    if (!Servico().ConfirmaAprovador(this, MainTable.FieldByName("Empresa").AsFloat()))
        return;
    comDetalheOculto(ContextoDaLista(*this), [&](TF_OrdemCompraDetalhe& detalhe) {
        if (detalhe.Aprovar(MainTable))
            AtivaBotoes(MainTable);
    });
}

} // namespace zepta::purchase_orders
