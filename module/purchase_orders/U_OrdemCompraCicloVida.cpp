// The order's life cycle: see U_OrdemCompraCicloVida.h.
//
// The package's procedures store the situation of a close or a cancel themselves; every step
// takes what the database holds into the order row (keyed writes, no post of the row), so that
// the row and the database never disagree and no later save of the row trips its optimistic
// check. A close and an approval run in one transaction with everything they write.
#include "module/purchase_orders/U_OrdemCompraCicloVida.h"

#include "module/base/ConfiguracaoInstalacao.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/integrations/Webhooks.API.OrdemCompraAnimais.h"
#include "module/purchase_orders/SituacaoOrdemCompra.h"
#include "module/purchase_orders/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_orders/U_OrdemCompraServico.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/net/Json.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace db = platform::db;
namespace sys = platform::sys;
namespace ui = platform::ui;

namespace zepta::purchase_orders {

namespace {

double ordemDe(db::DataSet& linha) { return linha.FieldByName("Número Ordem Compra").AsFloat(); }

bool confirma(const std::string& pergunta)
{
    return ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation, ui::mbYesNo) == ui::mrYes;
}

} // namespace

bool NaTransacao(db::DataSet& linha, const std::function<bool()>& passo)
{
    db::DatabaseComponent& base = *db::DatabaseComponent::FindDatabase("Data_Base");
    db::OwnTransaction transacao(base);
    try {
        const bool resultado = passo();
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

TOrdemCompraCicloVida::TOrdemCompraCicloVida(TOrdemCompraServico& servico, Tela tela)
    : servico_(servico)
    , tela_(std::move(tela))
{
}

void TOrdemCompraCicloVida::gravaSituacao()
{
    if (tela_.GravaSituacao)
        tela_.GravaSituacao();
}

std::string TOrdemCompraCicloVida::situacao_ordem_compra(double ordem)
{
    db::Query q;
    PreparaConsulta(
        q, "SELECT SITUACAO FROM zepta_pec.ordem_compra_gado WHERE id_ordem_compra_gado = :id_ordem_compra_gado");
    q.ParamByName("id_ordem_compra_gado").SetAsFloat(ordem);
    q.Open();
    return q.IsEmpty() ? std::string() : q.FieldByName("SITUACAO").AsString();
}

bool TOrdemCompraCicloVida::ConfirmaFechar(db::Query& Query)
{
    return confirma(Query.FieldByName("Situação").AsString() == kFechada ? "Deseja desfazer o fechamento?"
                                                                         : "Deseja fechar a ordem selecionada?");
}

void TOrdemCompraCicloVida::Fechar(db::Query& Query)
{
    const double ordem = ordemDe(Query);
    if (Query.FieldByName("Situação").AsString() == kFechada) {
        executaPasso("DESFAZER_FECHAR", ordem);
    } else {
        bool temLinhas = false;
        const sys::PercentageSum soma = somaPercentuaisPagamento(ordem, temLinhas);
        if (!temLinhas)
            Recusar("É necessário cadastrar as Formas de Pagamento! ", ui::MsgDlgType::Error);
        if (soma.belowHundred())
            Recusar("A soma dos Percentuais das Formas de Pagamento não atingiu 100%! ", ui::MsgDlgType::Error);
        if (soma.aboveHundred())
            Recusar("A soma dos Percentuais das Formas de Pagamento ultrapassou 100%! ", ui::MsgDlgType::Error);
        RecusaSe(servico_.RecusaNumeroMonitoramentoTAC(), tela_.Dono);
        executaPasso("FECHAR", ordem);
    }
    gravaSituacao();
}

bool TOrdemCompraCicloVida::ConfirmaCancelar(db::Query& Query)
{
    if (Query.FieldByName("Situação").AsString() == kCancelada)
        return confirma("Deseja desfazer o cancelamento?");
    db::Query lancados;
    PreparaConsulta(
        lancados,
        "SELECT 1 FROM zepta_pec.recebimento_gado WHERE id_ordem_compra_gado = :id_ordem_compra_gado"
        " UNION SELECT 1 FROM zepta_pec.nota_fiscal_produtor WHERE id_ordem_compra_gado = :id_ordem_compra_gado");
    lancados.ParamByName("id_ordem_compra_gado").SetAsFloat(ordemDe(Query));
    lancados.Open();
    if (!lancados.IsEmpty())
        Recusar("Atenção! Existe Recebimento Gado e/ou Nota Fiscal do Produtor lançados para esta Ordem de "
                "Compra,antes de Cancelar a Ordem de Compra é necessário que o Recebimento e/ou Notas Fiscais "
                "sejam excluídos!",
                ui::MsgDlgType::Information);
    if (!confirma("Deseja cancelar a ordem selecionada?"))
        return false;
    // Only a stored justification lets the cancellation go on.
    return ComDialogo<TF_JustificativaOrdemCompraGado>(tela_.Dono, [&](TF_JustificativaOrdemCompraGado& d) {
        d.LigaAoPedido(Query, tela_.FonteOrdem);
        d.ShowModal();
        return d.vJustificativaGravada;
    });
}

void TOrdemCompraCicloVida::Cancelar(db::Query& Query)
{
    const double ordem = ordemDe(Query);
    executaPasso(Query.FieldByName("Situação").AsString() == kCancelada ? "DESFAZER_CANCELAR" : "CANCELAR", ordem);
    gravaSituacao();
}

bool TOrdemCompraCicloVida::ConfirmaCalcular(db::Query& Query)
{
    return confirma(Query.FieldByName("Situação").AsString() == kCalculada ? "Deseja desfazer o calculo de acerto?"
                                                                           : "Deseja calcular a ordem selecionada?");
}

void TOrdemCompraCicloVida::Calcular(db::Query& Query)
{
    const double ordem = ordemDe(Query);
    if (Query.FieldByName("Situação").AsString() == kCalculada) {
        executaPasso("DESFAZER_CALCULAR", ordem);
    } else {
        db::Query q;
        PreparaConsulta(
            q, "BEGIN\nZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.CALCULAR(:ID_ORDEM_COMPRA_GADO,:CODIGO_EMPRESA);\nEND;");
        q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
        q.ParamByName("CODIGO_EMPRESA").SetAsFloat(Query.FieldByName("Empresa").AsFloat());
        q.ExecSQL();
    }
    gravaSituacao();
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
    return {TOrdemCompraCicloVida::TempoConexaoWebhook.value_or(cfg.TempoConexaoWebhook),
            TOrdemCompraCicloVida::TempoLimiteWebhook.value_or(cfg.TempoLimiteWebhook)};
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

bool TOrdemCompraCicloVida::Aprovar(db::Query& Query)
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
        return NaTransacao(Query, [&] {
            const db::Variant gravada =
                BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "SITUACAO", "ID_ORDEM_COMPRA_GADO", db::Variant(ordem));
            if (gravada.asText() != de)
                throw std::runtime_error(kSituacaoMudou);
            executaPasso(desfaz ? "DESFAZER_APROVAR" : "APROVAR", ordem);
            gravaSituacao();
            // The approval procedures store no situation: the step writes it, in the same
            // transaction, with its history row.
            if (desfaz)
                gravaColunas(Query, fechamentoAgora(ColunasSituacao(kFechada)));
            else
                gravaColunas(Query, ColunasSituacao(kAprovada));
            servico_.InsereLog(desfaz ? kHistoricoDesfazAprovacao : kHistoricoAprovacao, ordem);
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

void TOrdemCompraCicloVida::EnviaWebhookOrdemCompra(const std::string& ordem, const std::string& operacao)
{
    const EnvioWebhook e = enviaDocumento(ordem, operacao, limitesWebhook());
    if (e.retorno != "OK")
        throw std::runtime_error(kPrefixoWebhook + motivo(e.retorno));
}

} // namespace zepta::purchase_orders
