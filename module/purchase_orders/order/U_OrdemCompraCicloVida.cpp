// The order's life cycle: see U_OrdemCompraCicloVida.h.
//
// The package's procedures store the situation of a close or a cancel themselves; every step
// takes what the database holds into the order row (keyed writes, no post of the row), so that
// the row and the database never disagree and no later save of the row trips its optimistic
// check. A close and an approval run in one transaction with everything they write.
#include "module/purchase_orders/order/U_OrdemCompraCicloVida.h"

#include "module/base/ConfiguracaoInstalacao.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/integrations/Webhooks.API.Conn.h"
#include "module/integrations/Webhooks.API.OrdemCompraAnimais.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/db/engine/Connection.h"
#include "platform/net/Json.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Lease.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include "platform/sys/Workstation.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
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
EnvioWebhook enviaDocumento(const std::string& ordem, const std::string& operacao, const LimitesWebhook& limites,
                            std::optional<std::int64_t> idLog = std::nullopt)
{
    EnvioWebhook e;
    if (!RecursoApiHabilitado("QuorvantWebhooks", "OrdemCompraAnimais"))
        return e;
    try {
        integrations::TOrdemCompraAnimais documento;
        documento.TempoConexao = std::min(limites.conexao, limites.total);
        documento.TempoLimite = limites.total;
        documento.IdLog = idLog;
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
constexpr const char* kContrarioEnviado = "\rO documento contrário foi enviado ao WebHooks.";
constexpr const char* kContrarioNaoEnviado = "\rO documento contrário não pôde ser enviado ao WebHooks.";
constexpr const char* kContrarioPendente =
    "\rO documento contrário não pôde ser enviado ao WebHooks; ele será enviado na próxima vez que a Ordem de "
    "Compra for aprovada ou a tela de Ordens de Compra for aberta.";

// ---- the approval waiting for the service ----
//
// An approval or its undo that sends a document is written as a pending row and committed before
// the document goes; the step is stored, and the row removed, in one transaction after the
// service's "OK". No transaction is open while the service answers. The process making the step
// holds the order's lease (on the database folder) from before it reads the pending rows until
// the step is over, so another process tells a step under way from a row left behind by testing
// the lease, never by comparing its clock with the row's. A row whose lease is free was left
// behind (its process died, or could not tell the service the opposite); it is settled before
// anything else is done with the order: the step is stored when the log shows the service
// accepted its document, else the opposite document is sent.

struct Pendente {
    double ordem = 0;
    std::string operacao; // "I" approval, "D" its undo
    std::string anterior; // the order's situation before the step
    std::int64_t idLog = 0;
    std::string sessao, usuario;
    sys::DateTime data = 0;
    bool desfaz() const { return operacao == "D"; }
};

// This workstation and process, as the pending rows name it (for whoever reads the row).
std::string sessaoAtual() { return sys::workstationName() + "/" + std::to_string(sys::processId()); }

// The order's lease, or none while another process (or another session of this one) holds it.
std::optional<sys::Lease> arrendamento(double ordem)
{
    db::Connection* c = BaseDados().connection();
    if (c == nullptr)
        throw std::logic_error("Não há conexão com o banco de dados.");
    return c->tryLease("APROVACAO_WEBHOOK_PENDENTE", static_cast<std::int64_t>(ordem));
}

constexpr const char* kSqlPendente = "SELECT ID_ORDEM_COMPRA_GADO, OPERACAO, SITUACAO_ANTERIOR, ID_INTEGRACAO_LOG,"
                                     " SESSAO, USUARIO, DATA FROM ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE";

std::vector<Pendente> lePendentes(const std::optional<double>& ordem)
{
    db::Query q;
    PreparaConsulta(q,
                    std::string(kSqlPendente) + (ordem ? " WHERE ID_ORDEM_COMPRA_GADO = :ID" : "") +
                        " ORDER BY ID_ORDEM_COMPRA_GADO");
    if (ordem)
        q.ParamByName("ID").SetAsFloat(*ordem);
    q.Open();
    std::vector<Pendente> r;
    for (q.First(); !q.Eof(); q.Next())
        r.push_back({q.FieldByName("ID_ORDEM_COMPRA_GADO").AsFloat(), q.FieldByName("OPERACAO").AsString(),
                     q.FieldByName("SITUACAO_ANTERIOR").AsString(),
                     static_cast<std::int64_t>(q.FieldByName("ID_INTEGRACAO_LOG").AsFloat()),
                     q.FieldByName("SESSAO").AsString(), q.FieldByName("USUARIO").AsString(),
                     q.FieldByName("DATA").AsDateTime()});
    return r;
}

// A transaction of its own on the shared connection.
void emTransacao(const std::function<void()>& passo)
{
    db::OwnTransaction transacao(*db::DatabaseComponent::FindDatabase("Data_Base"));
    passo();
    transacao.commit();
}

// Removes the pending row of that step (its document's log row), while it is still its holder's
// (a settling that took it over made it its own); false when it is not there.
bool apagaPendente(const Pendente& p)
{
    db::Query q;
    PreparaConsulta(q,
                    "DELETE FROM ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE WHERE ID_ORDEM_COMPRA_GADO = :ID"
                    " AND ID_INTEGRACAO_LOG = :ID_LOG AND SESSAO = :SESSAO");
    q.ParamByName("ID").SetAsFloat(p.ordem);
    q.ParamByName("ID_LOG").SetAsFloat(static_cast<double>(p.idLog));
    q.ParamByName("SESSAO").SetAsString(p.sessao);
    q.ExecSQL();
    return q.RowsAffected() > 0;
}

// Takes a left-over row over for the settling that sends its opposite: the row becomes this
// settling's, only while it is as it was read. A step still under way that this process took
// for left over (its lease file removed or replaced, the lease not seen) then finds its row gone
// and stores nothing, so the opposite is sent only where the step is not stored; a settling that
// dies after taking the row leaves it for the next one.
std::optional<Pendente> tomaPendente(const Pendente& p)
{
    static std::atomic<unsigned> acertos {0};
    Pendente tomado = p;
    tomado.sessao = sessaoAtual() + " acerto " + std::to_string(++acertos);
    bool tomou = false;
    emTransacao([&] {
        db::Query q;
        PreparaConsulta(q,
                        "UPDATE ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE SET SESSAO = :NOVA"
                        " WHERE ID_ORDEM_COMPRA_GADO = :ID AND ID_INTEGRACAO_LOG = :ID_LOG AND SESSAO = :SESSAO");
        q.ParamByName("NOVA").SetAsString(tomado.sessao);
        q.ParamByName("ID").SetAsFloat(p.ordem);
        q.ParamByName("ID_LOG").SetAsFloat(static_cast<double>(p.idLog));
        q.ParamByName("SESSAO").SetAsString(p.sessao);
        q.ExecSQL();
        tomou = q.RowsAffected() > 0;
    });
    if (!tomou)
        return std::nullopt;
    return tomado;
}

// The step's pending row was no longer there when its "OK" came: nothing of the step is stored.
struct PendenteSumiu : std::runtime_error {
    PendenteSumiu()
        : std::runtime_error(kPendenteSumiu)
    {
    }
    static constexpr const char* kPendenteSumiu =
        "ATENÇÃO! A etapa desta Ordem de Compra não foi gravada: enquanto o WebHooks respondia, outro processo "
        "acertou a etapa pendente.";
};

// Stores the step of a pending row whose document the service accepted, as the user of the row
// made it, and removes the row; in the caller's transaction. Only while the row is there.
void gravaAprovacao(const Pendente& p)
{
    if (p.idLog != 0 && !apagaPendente(p))
        throw PendenteSumiu();
    executaPasso(p.desfaz() ? "DESFAZER_APROVAR" : "APROVAR", p.ordem);
    // The approval procedures store no situation: the step writes it, with its history row.
    db::Query q;
    PreparaConsulta(q,
                    p.desfaz() ? "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :SITUACAO,"
                                 " DATA_FECHAMENTO = TRUNC(:DATA), USUARIO_FECHAMENTO = :USUARIO"
                                 " WHERE ID_ORDEM_COMPRA_GADO = :ID"
                               : "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :SITUACAO"
                                 " WHERE ID_ORDEM_COMPRA_GADO = :ID");
    q.ParamByName("SITUACAO").SetAsString(p.desfaz() ? kFechada : kAprovada);
    if (p.desfaz()) {
        q.ParamByName("DATA").SetAsDateTime(p.data);
        q.ParamByName("USUARIO").SetAsString(p.usuario);
    }
    q.ParamByName("ID").SetAsFloat(p.ordem);
    q.ExecSQL();
    db::Query h;
    PreparaConsulta(h,
                    "INSERT INTO ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA (id_historico_aprovacao_compra,"
                    " id_ordem_compra_gado, tipo, usuario) VALUES (zepta_pec.sq_historico_aprovacao_compra.NEXTVAL,"
                    " :id_ordem_compra_gado, :tipo, :usuario)");
    h.ParamByName("id_ordem_compra_gado").SetAsFloat(p.ordem);
    h.ParamByName("tipo").SetAsString(p.desfaz() ? kHistoricoDesfazAprovacao : kHistoricoAprovacao);
    h.ParamByName("usuario").SetAsString(p.usuario);
    h.ExecSQL();
}

// Writes in the integration log how a left-over row was settled.
void registraRetomada(const Pendente& p, const std::string& mensagem)
{
    try {
        integrations::TConexao conexao;
        conexao.RegistraRetomada("QuorvantWebhooks",
                                 conexao.RetornaNomeServico("QuorvantWebhooks", "OrdemCompraAnimais"), p.operacao,
                                 sys::floatToStr(p.ordem), mensagem);
    } catch (const std::exception&) {
        // the settling itself is done; only its note is missing
    }
}

// Settles a left-over row, its lease held by the caller: nothing when it is gone, else why the
// service could not settle it.
std::optional<std::string> acerta(const Pendente& p, const LimitesWebhook& limites)
{
    const std::string numero = sys::floatToStr(p.ordem);
    const char* const passo = p.desfaz() ? "O desfazer da aprovação" : "A aprovação";
    bool aceito = false;
    try {
        integrations::TConexao conexao;
        aceito = integrations::TConexao::DocumentoAceito(conexao.Conexao(), db::Value(p.idLog));
    } catch (const std::exception& e) {
        return motivo(e.what());
    }
    if (aceito) {
        try {
            emTransacao([&] { gravaAprovacao(p); });
            registraRetomada(p,
                             std::string(passo) + " da Ordem de Compra " + numero +
                                 " foi concluído(a) na retomada: o WebHooks havia aceitado o documento.");
            return std::nullopt;
        } catch (const std::exception&) {
            // the step cannot be stored: the service is told the opposite below
        }
    }
    const auto tomado = tomaPendente(p);
    if (!tomado)
        return std::nullopt; // stored or settled meanwhile by its own step or another settling
    const EnvioWebhook desfeito = enviaDocumento(numero, p.desfaz() ? "I" : "D", limites);
    if (desfeito.retorno != "OK")
        return motivo(desfeito.retorno);
    emTransacao([&] { apagaPendente(*tomado); });
    registraRetomada(p,
                     std::string(passo) + " da Ordem de Compra " + numero +
                         " não foi concluído(a): na retomada o documento contrário foi enviado ao WebHooks.");
    return std::nullopt;
}

constexpr const char* kPendenteNaoAcertado =
    "\rA etapa pendente desta Ordem de Compra não pôde ser acertada; ela será acertada na próxima vez que a Ordem "
    "de Compra for aprovada ou a tela de Ordens de Compra for aberta.";

// Before a step on the order, its lease held: the rows left behind are settled first; one the
// service cannot settle now refuses the step, saying so.
void acertaAntesDoPasso(double ordem, const LimitesWebhook& limites)
{
    for (const Pendente& p : lePendentes(ordem))
        if (const auto falha = acerta(p, limites))
            throw std::runtime_error(kPrefixoWebhook + *falha + kPendenteNaoAcertado);
}

// Writes the step as pending; a row another process wrote meanwhile refuses it.
void gravaPendente(const Pendente& p)
{
    db::Query q;
    PreparaConsulta(q,
                    "INSERT INTO ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE (ID_ORDEM_COMPRA_GADO, OPERACAO,"
                    " SITUACAO_ANTERIOR, ID_INTEGRACAO_LOG, SESSAO, USUARIO, DATA) VALUES (:ID, :OPERACAO,"
                    " :ANTERIOR, :ID_LOG, :SESSAO, :USUARIO, :DATA)");
    q.ParamByName("ID").SetAsFloat(p.ordem);
    q.ParamByName("OPERACAO").SetAsString(p.operacao);
    q.ParamByName("ANTERIOR").SetAsString(p.anterior);
    q.ParamByName("ID_LOG").SetAsFloat(static_cast<double>(p.idLog));
    q.ParamByName("SESSAO").SetAsString(p.sessao);
    q.ParamByName("USUARIO").SetAsString(p.usuario);
    q.ParamByName("DATA").SetAsDateTime(p.data);
    try {
        q.ExecSQL();
    } catch (const db::DatabaseError& e) {
        if (e.code() == 1) // the key: the order's step is pending already
            throw std::runtime_error(kSituacaoAtualizadaPorOutro);
        throw;
    }
}

} // namespace

void TOrdemCompraCicloVida::AcertaPendentes()
{
    try {
        LimitesWebhook limites = limitesWebhook();
        const auto inicio = std::chrono::steady_clock::now();
        for (const Pendente& linha : lePendentes(std::nullopt)) {
            // The workspace waits for the service at most this long in all: what is left then
            // stays pending, to be settled next time.
            const auto resta = PrazoAcertoAoAbrir -
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
            if (resta <= std::chrono::milliseconds(0))
                break;
            limites = {std::min(limites.conexao, resta), std::min(limites.total, resta)};
            const auto lease = arrendamento(linha.ordem);
            if (!lease)
                continue; // a step under way elsewhere
            for (const Pendente& p : lePendentes(linha.ordem))
                acerta(p, limites);
        }
    } catch (const std::exception&) {
        // the workspace opens all the same; what is left is settled next time
    }
}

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
    // The stored step written as this click makes it: the detail's row and the list's row take it.
    const auto grava = [&](const Pendente& p) {
        gravaAprovacao(p);
        gravaSituacao();
        tomaSituacaoGravada(Query);
        return true;
    };
    Pendente pendente {ordem, operacao, de, 0, sessaoAtual(), UsuarioBanco(), 0};
    bool enviar = false;
    std::optional<sys::Lease> lease;
    try {
        // Held until the step is over: another process that holds it is making a step of the
        // order now, and this one is refused as stale.
        lease = arrendamento(ordem);
        if (!lease)
            throw std::runtime_error(kSituacaoAtualizadaPorOutro);
        acertaAntesDoPasso(ordem, limites);
        // A short transaction: it locks the order before its stored situation is read, so a step
        // another workstation made meanwhile is refused before anything is sent. Without the
        // resource the step is stored at once; with it, only the pending row.
        const bool feito = NaTransacao(Query, [&] {
            const db::Variant gravada =
                BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "SITUACAO", "ID_ORDEM_COMPRA_GADO", db::Variant(ordem));
            if (gravada.asText() != de)
                throw std::runtime_error(kSituacaoAtualizadaPorOutro);
            pendente.data = DataHoraServidor();
            if (!RecursoApiHabilitado("QuorvantWebhooks", "OrdemCompraAnimais"))
                return grava(pendente);
            db::Query seq;
            PreparaConsulta(seq, "SELECT zepta_mat.sq_integracao_log.NEXTVAL SEQUENCIAL FROM DUAL");
            seq.Open();
            pendente.idLog = static_cast<std::int64_t>(seq.FieldByName("SEQUENCIAL").AsFloat());
            gravaPendente(pendente);
            enviar = true;
            return true;
        });
        if (!enviar)
            return feito;
    } catch (const std::exception&) {
        tomaSituacaoGravada(Query);
        throw;
    }

    // The document, with no transaction open.
    const auto inicioEnvio = std::chrono::steady_clock::now();
    const EnvioWebhook envio = enviaDocumento(numero, operacao, limites, pendente.idLog);
    std::string mensagem;
    bool pendenteSumiu = false;
    if (envio.retorno == "OK") {
        try {
            return NaTransacao(Query, [&] { return grava(pendente); });
        } catch (const PendenteSumiu& e) {
            mensagem = e.what();
            pendenteSumiu = true;
        } catch (const std::exception& e) {
            mensagem = e.what();
        }
    } else {
        mensagem = kPrefixoWebhook + motivo(envio.retorno);
        if (!envio.talvezAceito) {
            // the service refused the document: nothing of the step is anywhere
            emTransacao([&] { apagaPendente(pendente); });
            throw std::runtime_error(mensagem);
        }
    }
    // The service may hold a step the database does not (it accepted the document and the store
    // failed, or its answer was lost): tell it the opposite, within what is left of the call's
    // time limit, plus the time to connect. When that fails too, the pending row stays, and the
    // opposite is sent when the order is next approved or the workspace next opens.
    const auto gasto =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicioEnvio);
    const auto resta = std::max(limites.total - gasto, std::chrono::milliseconds(0));
    const EnvioWebhook desfeito = enviaDocumento(numero, contraria, {limites.conexao, resta + limites.conexao});
    if (desfeito.retorno == "OK") {
        emTransacao([&] { apagaPendente(pendente); });
        mensagem += kContrarioEnviado;
    } else {
        // with its row gone nothing is left to send it later
        mensagem += pendenteSumiu ? kContrarioNaoEnviado : kContrarioPendente;
    }
    throw std::runtime_error(mensagem);
}

void TOrdemCompraCicloVida::EnviaWebhookOrdemCompra(const std::string& ordem, const std::string& operacao)
{
    const EnvioWebhook e = enviaDocumento(ordem, operacao, limitesWebhook());
    if (e.retorno != "OK")
        throw std::runtime_error(kPrefixoWebhook + motivo(e.retorno));
}

} // namespace zepta::purchase_orders
