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

// Runs a procedure of the order package on the order.
void executaPasso(const char* procedimento, double ordem)
{
    db::Query q;
    PreparaConsulta(
        q, std::string("BEGIN\nZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.") + procedimento + "(:ID_ORDEM_COMPRA_GADO);\nEND;");
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    q.ExecSQL();
}

// A column of the order written by key, with the row's field that shows it.
struct ColunaGravada {
    const char* Campo;
    const char* NaTabela; // nullptr: a field of the list only
    db::Variant Valor;
};

// Writes the columns of the row's order by key and makes them the row's stored values; the
// row's other pending changes stay pending.
void gravaColunas(db::DataSet& linha, const std::vector<ColunaGravada>& colunas)
{
    std::string sets;
    for (const ColunaGravada& c : colunas)
        if (c.NaTabela != nullptr)
            sets += std::string(sets.empty() ? "" : ", ") + c.NaTabela + " = :" + c.NaTabela;
    const double ordem = ordemDe(linha);
    if (!sets.empty()) {
        db::Query q;
        PreparaConsulta(q,
                        "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET " + sets +
                            " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
        for (const ColunaGravada& c : colunas)
            if (c.NaTabela != nullptr)
                q.ParamByName(c.NaTabela).SetValue(c.Valor);
        q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
        q.ExecSQL();
    }
    std::vector<std::pair<std::string, db::Variant>> valores;
    for (const ColunaGravada& c : colunas)
        valores.emplace_back(c.Campo, c.Valor);
    linha.TakeStoredValues(valores);
}

// The situation with its description, as the row shows them.
std::vector<ColunaGravada> situacao(const std::string& codigo)
{
    const Situacao* s = BuscaSituacao(codigo);
    return {{"Situação", "SITUACAO", db::Variant(codigo)},
            {"Descrição Situação", nullptr, db::Variant(s != nullptr ? s->Descricao : "")}};
}

// What the package stored for the order (situation, closing columns, open modification) taken
// into the row; used after each procedure and after a rollback.
void tomaSituacaoGravada(db::DataSet& linha)
{
    db::Query q;
    PreparaConsulta(q,
                    "SELECT SITUACAO, USUARIO_FECHAMENTO, DATA_FECHAMENTO, ID_MODIFICA_OC"
                    "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID");
    q.ParamByName("ID").SetAsFloat(ordemDe(linha));
    q.Open();
    if (q.IsEmpty())
        return;
    const Situacao* s = BuscaSituacao(q.FieldByName("SITUACAO").AsString());
    linha.TakeStoredValues({{"Situação", q.FieldByName("SITUACAO").Value()},
                            {"Descrição Situação", db::Variant(s != nullptr ? s->Descricao : "")},
                            {"USUARIO_FECHAMENTO", q.FieldByName("USUARIO_FECHAMENTO").Value()},
                            {"DATA_FECHAMENTO", q.FieldByName("DATA_FECHAMENTO").Value()},
                            {"ID_MODIFICA_OC", q.FieldByName("ID_MODIFICA_OC").Value()}});
}

// The closing columns of a close made now by the database user.
std::vector<ColunaGravada> fechamentoAgora(std::vector<ColunaGravada> colunas)
{
    colunas.push_back({"DATA_FECHAMENTO", "DATA_FECHAMENTO", db::Variant::date(sys::dateOf(DataHoraServidor()))});
    colunas.push_back({"USUARIO_FECHAMENTO", "USUARIO_FECHAMENTO", db::Variant(UsuarioBanco())});
    return colunas;
}

// The sum of the order's payment percentages, exact at the four decimals they are stored with.
sys::PercentageSum somaPercentuaisPagamento(double ordem, bool& temLinhas)
{
    db::Query q;
    PreparaConsulta(q,
                    "SELECT /*PRG# 7173*/ P.PORCENTAGEM FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA P"
                    " WHERE P.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    q.Open();
    sys::PercentageSum soma;
    temLinhas = !q.IsEmpty();
    for (q.First(); !q.Eof(); q.Next())
        soma.add(q.FieldByName("PORCENTAGEM").AsFloat());
    return soma;
}

// The futures answer of the order back to pending, when the company takes futures acceptances.
void reabreMercadoFuturo(db::DataSet& linha, db::Query& parametroCompra)
{
    if (!parametro(parametroCompra, "ACEITE_NEGOCIACAO_FUTURA", 1) ||
        linha.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() != 1)
        return;
    gravaColunas(linha,
                 {{"SITUACAO_NEGOCIACAO_M_FUTURO", "SITUACAO_NEGOCIACAO_M_FUTURO", db::Variant("P")},
                  {"DESCR_SIT_NEGOCIACAO_M_FUTURO", nullptr, db::Variant("Pendente")},
                  {"RESPOSTA_NEGOCIACAO_M_FUTURO", "RESPOSTA_NEGOCIACAO_M_FUTURO", db::Variant()},
                  {"JUSTIFICA_RECUSA_NEGOCIACAO", "JUSTIFICA_RECUSA_NEGOCIACAO", db::Variant()}});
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

// The approval attachment ppReportAnexo over the printed order's Q_Relatorio: the order's
// header, its items against the price table's value and margin, the justification of a price
// above the table when there is one, the totals, and the footer.
class AnexoAprovacao {
public:
    explicit AnexoAprovacao(db::Query& relatorio)
        : linhas_(relatorio)
    {
        rpt::Report& r = ppReportAnexo;
        r.name = "ppReportAnexo";
        r.title = "Ordem de Compra";
        r.page = rpt::PageSetup::a4(10);
        r.source = &linhas_;
        r.printWhenEmpty = false;
        const double largura = r.page.bodyWidth();

        rpt::Band& cab = r.pageHeader();
        cab.name = "ppHeaderBandAnexo";
        cab.height = 34;
        rotulo(cab, "Ordem de Compra Nº", 0, 0).font.size = 11;
        campo(cab, "ID_ORDEM_COMPRA_GADO", 40, 0, 30).font.size = 11;
        campo(cab, "RAZAO_SOCIAL_EMPRESA", 80, 0, largura - 80);
        const std::pair<const char*, const char*> cabecalho[] = {
            {"Pecuarista:", "NOME_PECUARISTA"}, {"Propriedade:", "PROPRIEDADE_RURAL"}, {"Assessor:", "NOME_ASSESSOR"},
            {"Data Compra:", "DATA_COMPRA"},    {"Data Abate:", "DATA_ABATE"},         {"Frete:", "FRETE"},
        };
        double y = 7;
        for (auto [texto, nome] : cabecalho) {
            rotulo(cab, texto, 0, y);
            campo(cab, nome, 24, y, largura - 24);
            y += 4.5;
        }
        for (const ColunaItem& c : kColunas)
            rotulo(cab, c.titulo, c.x, y + 1, c.w);
        cab.height = y + 6;

        rpt::Band& det = r.detail();
        det.name = "ppDetailBandAnexo";
        det.height = 5;
        for (const ColunaItem& c : kColunas)
            campo(det, c.campo, c.x, 0.25, c.w, c.numero ? FormatoValor : "",
                  c.numero ? rpt::Alignment::Right : rpt::Alignment::Left);
        det.beforePrint = [this](rpt::Band& b) { b.visible = !linhas_.value("ID_ITEM_ORDEM_COMPRA_GADO").isNull(); };

        rpt::Band& sum = r.summary();
        sum.name = "ppSummaryBandAnexo";
        sum.height = 24;
        rotulo(sum, "Totais", 0, 1);
        campo(sum, "TOTAL_CABECAS", kColunas[1].x, 1, kColunas[1].w, FormatoValor, rpt::Alignment::Right);
        campo(sum, "TOTAL_ORDEM", kColunas[4].x, 1, kColunas[4].w, FormatoValor, rpt::Alignment::Right);
        justificativa_ =
            &rotulo(sum, "Justificativa Negociação Acima da Tolerância da Tabela de Preços", 0, 8, largura);
        rpt::Memo& texto = sum.add<rpt::Memo>("ppMemoJustificativa");
        texto.field = "JUSTIFICATIVA_ACIMA_TABELA";
        texto.setBounds(0, 13, largura, 4.5);
        texto.font.size = 8;
        justificativaTexto_ = &texto;
        sum.beforePrint = [this](rpt::Band&) {
            const bool tem = !sys::trim(linhas_.value("JUSTIFICATIVA_ACIMA_TABELA").asText()).empty();
            justificativa_->visible = tem;
            justificativaTexto_->visible = tem;
        };

        rpt::Band& rod = r.pageFooter();
        rod.name = "ppFooterBandAnexo";
        rod.height = 8;
        campo(rod, "USUARIO_BANCO", 0, 2, 40);
        const std::pair<rpt::SystemVariable, double> sistema[] = {{rpt::SystemVariable::PrintDate, 100},
                                                                  {rpt::SystemVariable::PrintTime, 122},
                                                                  {rpt::SystemVariable::PageNumber, 170}};
        for (auto [variavel, x] : sistema) {
            rpt::SystemField& f = rod.add<rpt::SystemField>("ppSystemVariableAnexo" + std::to_string(int(x)));
            f.variable = variavel;
            f.font.size = 8;
            f.setBounds(x, 2, 20, 4.5);
        }
    }
    rpt::Report ppReportAnexo;

private:
    struct ColunaItem {
        const char* titulo;
        const char* campo;
        double x, w;
        bool numero;
    };
    static constexpr ColunaItem kColunas[] = {
        {"Espécie do Gado", "ESPECIE_GADO", 0, 46, false},
        {"Quantidade", "QUANTIDADE", 46, 20, true},
        {"Média de Peso", "PESO_MEDIO", 67, 22, true},
        {"Valor Unitário", "VALOR_ARROBA", 90, 24, true},
        {"Valor Item", "VALOR_ITEM", 115, 26, true},
        {"Valor Tabela", "VALOR_BASE", 142, 24, true},
        {"Tolerância", "VALOR_MARGEM_NEGOCIACAO", 167, 23, true},
    };
    static rpt::Label& rotulo(rpt::Band& b, const char* texto, double x, double y, double w = 0)
    {
        rpt::Label& l = b.addLabel(texto, x, y, w, 4.5);
        l.font.size = 8;
        l.font.bold = true;
        return l;
    }
    static rpt::DataField& campo(rpt::Band& b, const char* nome, double x, double y, double w, const char* formato = "",
                                 rpt::Alignment alinhamento = rpt::Alignment::Left)
    {
        rpt::DataField& f = b.addField(nome, x, y, w, 4.5, formato);
        f.font.size = 8;
        f.alignment = alinhamento;
        return f;
    }
    TLinhasDataSet linhas_;
    rpt::Label* justificativa_ = nullptr;
    rpt::Memo* justificativaTexto_ = nullptr;
};

db::Blob bytesDe(const std::string& arquivo)
{
    const std::string bytes = sys::readFile(arquivo);
    return db::Blob(bytes.begin(), bytes.end());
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
        const bool gravada = MostraDialogo<TF_JustificativaOrdemCompraGado>(
            this, [](TF_JustificativaOrdemCompraGado& d) { return d.vJustificativaGravada; });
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
                gravaColunas(Query, fechamentoAgora(situacao(kFechada)));
            else
                gravaColunas(Query, situacao(kAprovada));
            contexto_.Lista.InsereLog(desfaz ? kHistoricoDesfazAprovacao : kHistoricoAprovacao, ordem);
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
                for (ColunaGravada& c : fechamentoAgora(situacao(kFechada)))
                    colunas.push_back(c);
            gravaColunas(m, colunas);
            if (aprovada)
                contexto_.Lista.InsereLog(kHistoricoDesfazAprovacao, ordem);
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
    if (desfaz && !contexto_.Lista.ValidaPlanejamentos()) {
        Pagamento.BloqueiaEdicaoPorAlcada();
        return;
    }
    contexto_.Lista.validaFormaPagamento(IdOrdem());
    if (Lotes.Q_LoteAbate.Active() && Lotes.Q_LoteAbate.InEditMode()) {
        Lotes.Q_LoteAbate.Post();
        Lotes.Q_LoteAbate.ApplyUpdates();
        Lotes.Q_LoteAbate.CommitUpdates();
    }
    if (!desfaz && !contexto_.Lista.validarParametrizacaoAprovacaoPrecoAcimaTabela())
        return;
    const bool feito = naTransacao(m, [&] {
        if (!Fechar(m))
            return false;
        if (m.FieldByName("Situação").AsString() == kPendente) {
            reabreMercadoFuturo(m, contexto_.ParametroCompra);
        } else {
            contexto_.Lista.fecharOrdemCompraGado();
            contexto_.Lista.gerarAnexoParaAprovacao();
        }
        return true;
    });
    if (!feito)
        return;
    if (m.FieldByName("Situação").AsString() != kPendente &&
        parametro(contexto_.ParametroCompra, "ACEITE_NEGOCIACAO_FUTURA", 1) &&
        m.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1)
        contexto_.Lista.gravaPDFOrdemCompra(IdOrdem());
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
    if (!contexto_.Lista.ConfirmaAprovador(MainTable->FieldByName("Empresa").AsFloat()))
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

void TF_OrdemCompra::InsereLog(const std::string& tipo, double ordem)
{
    db::Query q;
    PreparaConsulta(q,
                    "INSERT INTO ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA (id_historico_aprovacao_compra,"
                    " id_ordem_compra_gado, tipo) VALUES (zepta_pec.sq_historico_aprovacao_compra.NEXTVAL,"
                    " :id_ordem_compra_gado, :tipo)");
    q.ParamByName("id_ordem_compra_gado").SetAsFloat(ordem);
    q.ParamByName("tipo").SetAsString(tipo);
    q.ExecSQL();
}

bool TF_OrdemCompra::ValidaPlanejamentos()
{
    db::Query q;
    PreparaConsulta(q,
                    "SELECT /*PRG# 3356*/ COUNT(1) QUANTIDADE FROM ZEPTA_PEC.TRANSPORTE_ANIMAL"
                    " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND DATA_ENCERRAMENTO IS NOT NULL");
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordemDe(MainTable));
    q.Open();
    if (q.FieldByName("QUANTIDADE").AsInteger() == 0)
        return true;
    ui::MessageDlg("ATENÇÃO: Não será possível reabrir esta ordem de compra, pois há planejamento de transporte "
                   "finalizado para a mesma.\rPara realizar essa operação será necessário desfazer a finalização "
                   "do(s) planejamento(s) de transporte desta ordem de compra!",
                   ui::MsgDlgType::Warning, ui::mbOK);
    return false;
}

void TF_OrdemCompra::validaFormaPagamento(double ordem)
{
    bool temLinhas = false;
    const sys::PercentageSum soma = somaPercentuaisPagamento(ordem, temLinhas);
    if (soma.belowHundred())
        Recusar("Somente é permitido fazer o fechamento da ordem de compra caso o percentual de pagamento seja igual "
                "a 100%! \rPercentual informado na Ordem de Compra: " +
                    sys::floatToStr(soma.value()) + "%!",
                ui::MsgDlgType::Error);
    if (!parametro(Q_Parametros, "ATIVA_ALCADA_COMPRA", 1))
        return;
    // The instalment against the cash stored on its own row, compared in cents.
    db::Query q;
    PreparaConsulta(
        q,
        "SELECT /*PRG# 3362*/ F.DATA, NVL(F.VALOR_PARCELA, 0) VALOR_PARCELA, NVL(F.CAIXA_DISPONIVEL, 0) CAIXA_LINHA,"
        "       NVL((SELECT A.CAIXA_DISPONIVEL FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA A"
        "             WHERE A.CODIGO_EMPRESA = O.CODIGO_EMPRESA AND A.DATA = F.DATA), 0) CAIXA_DISPONIVEL,"
        "       O.CODIGO_EMPRESA"
        "  FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
        " WHERE O.ID_ORDEM_COMPRA_GADO = F.ID_ORDEM_COMPRA_GADO AND F.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
        " ORDER BY F.DATA, F.ID_FORMA_PAGAMEN_ORDEM_COMPRA");
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const double parcela = q.FieldByName("VALOR_PARCELA").AsFloat();
        if (!sys::centsExceed(parcela, q.FieldByName("CAIXA_LINHA").AsFloat()))
            continue;
        Recusar("Não foi possível fechar a Ordem de Compra, porque o \"Valor da Parcela\" com vencimento " +
                    sys::dateToStr(q.FieldByName("DATA").AsDateTime()) +
                    " excedeu o \"Caixa Disponível\" para esta data na empresa " +
                    q.FieldByName("CODIGO_EMPRESA").AsString() +
                    "!\rValor Parcela: " + sys::formatFloat(",0.00", parcela) +
                    ", Caixa Disponível: " + sys::formatFloat(",0.00", q.FieldByName("CAIXA_DISPONIVEL").AsFloat()),
                ui::MsgDlgType::Warning);
    }
}

bool TF_OrdemCompra::validarParametrizacaoAprovacaoPrecoAcimaTabela()
{
    db::Query q;
    PreparaConsulta(q,
                    "SELECT 1 FROM ZEPTA_PEC.PARAMETROS P, ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO C"
                    " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND C.CODIGO_EMPRESA = P.CODIGO_EMPRESA"
                    "   AND NVL(P.APROVACAO_ORDEM_COMPRA, 0) = 0 AND C.APROVACAO_PRECO_ACIMA_WF = 1"
                    "   AND C.VALIDAR_COTA_OC = 2");
    q.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaSelecionada());
    q.Open();
    if (q.IsEmpty())
        return true;
    ui::MessageDlg("Atenção! Está configurada Aprovar Automaticamente O.C. com Preços dentro da Tolerância. É "
                   "ncessário habilitar \"Utiliza Aprovação de Ordens de Compra\" nos Parâmetros de Compra de "
                   "Matéria-Prima",
                   ui::MsgDlgType::Warning, ui::mbOK);
    return false;
}

void TF_OrdemCompra::fecharOrdemCompraGado()
{
    const double ordem = ordemDe(MainTable);
    db::Query q;
    PreparaConsulta(q,
                    "SELECT 1 Justificar FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO"
                    " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND SITUACAO = 'AM'");
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    q.Open();
    if (!q.IsEmpty()) {
        const auto [confirmada, texto] =
            MostraDialogo<TF_OrdemCompraJustificativaPreco>(this, [](TF_OrdemCompraJustificativaPreco& d) {
                return std::pair {d.vConfirmaJustificativa, d.MemoJustificativa->Text()};
            });
        // "Cancelar" ends the close; the caller's transaction undoes it.
        if (!confirmada)
            sys::Abort();
        if (sys::trim(texto).empty())
            Recusar("Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços", ui::MsgDlgType::Warning);
        auto colunas = fechamentoAgora(situacao(kFechada));
        colunas.push_back({"JUSTIFICATIVA_ACIMA_TABELA", "JUSTIFICATIVA_ACIMA_TABELA", db::Variant(texto)});
        gravaColunas(MainTable, colunas);
    } else if (!parametro(Q_Parametro_Compra, "VALIDAR_COTA_OC", 2) ||
               !parametro(Q_Parametro_Compra, "APROVACAO_PRECO_ACIMA_WF", 1)) {
        gravaColunas(MainTable, fechamentoAgora(situacao(kFechada)));
    } else {
        // Automatic approval: the closing date and user stay as they were.
        gravaColunas(MainTable, situacao(kAprovada));
        InsereLog(kHistoricoAprovacao, ordem);
    }
}

void TF_OrdemCompra::gerarAnexoParaAprovacao()
{
    const double ordem = ordemDe(MainTable);
    const std::string chave = sys::floatToStr(ordem);
    struct Fecha {
        TRelatorioOrdemCompra& r;
        ~Fecha() { r.Fecha(); }
    } fecha {*Relatorio};
    Relatorio->Abre(ordem);
    db::Query& relatorio = Relatorio->Q_Relatorio;
    if (relatorio.IsEmpty() || relatorio.FieldByName("APROVACAO_ORDEM_COMPRA").AsInteger() != 1)
        return;
    const std::string nome = "OC_MATERIA_PRIMA" + chave;
    PastaPrivada pasta;
    const std::string arquivo = (pasta.caminho / (nome + ".pdf")).string();
    AnexoAprovacao anexo(relatorio);
    if (!rpt::exportPdf(anexo.ppReportAnexo, arquivo))
        return;
    // One attachment per order: a new close replaces the last one.
    db::Query apaga;
    PreparaConsulta(apaga, "DELETE FROM ZEPTA_GER.WORKFLOW_ANEXO WHERE id_tabela_base = 8 AND chave = :chave");
    apaga.ParamByName("chave").SetAsString(chave);
    apaga.ExecSQL();
    db::Query insere;
    PreparaConsulta(insere,
                    "INSERT INTO ZEPTA_GER.WORKFLOW_ANEXO (id_workflow_anexo, id_tabela_base, chave, data_criacao,"
                    " usuario_criacao, nome_anexo, anexo) VALUES (:id_workflow_anexo, 8, :chave, :data_criacao,"
                    " :usuario_criacao, :nome_anexo, :anexo)");
    insere.ParamByName("id_workflow_anexo").SetAsFloat(ProximoSequencial("zepta_ger.sq_workflow_anexo"));
    insere.ParamByName("chave").SetAsString(chave);
    insere.ParamByName("data_criacao").SetAsDateTime(DataHoraServidor());
    insere.ParamByName("usuario_criacao").SetAsString(UsuarioBanco());
    insere.ParamByName("nome_anexo").SetAsString(nome);
    insere.ParamByName("anexo").SetAsBlob(bytesDe(arquivo));
    insere.ExecSQL();
}

void TF_OrdemCompra::gravaPDFOrdemCompra(double ordem)
{
    PastaPrivada pasta;
    const std::string arquivo = (pasta.caminho / ("OrdemCompraGado_" + sys::floatToStr(ordem) + ".pdf")).string();
    if (!Relatorio->ExportaPdf(ordem, arquivo))
        return;
    db::Query q;
    PreparaConsulta(q,
                    "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PDF_ACEITE_NEGOCIACAO_M_FUTURO = :PDF"
                    " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
    q.ParamByName("PDF").SetAsBlob(bytesDe(arquivo));
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    q.ExecSQL();
}

bool TF_OrdemCompra::ConfirmaAprovador(double empresa)
{
    const Relogin login = ConfirmaSupervisor(this);
    if (login == Relogin::NaoConectou) {
        ui::MessageDlg("Usuário e Senha não conferem!", ui::MsgDlgType::Warning, ui::mbOK);
        return false;
    }
    if (login != Relogin::MesmoUsuario || !UsuarioAprovador(empresa)) {
        ui::MessageDlg("Usuário sem permissão para esta operação!", ui::MsgDlgType::Warning, ui::mbOK);
        return false;
    }
    return true;
}

void TF_OrdemCompra::SpeedButton1Click(ui::Component*)
{
    const bool desfaz = MainTable.FieldByName("Situação").AsString() == kFechada;
    if (desfaz && !ValidaPlanejamentos())
        return;
    comDetalheOculto(ContextoDaLista(*this), [&](TF_OrdemCompraDetalhe& detalhe) {
        const double ordem = ordemDe(MainTable);
        validaFormaPagamento(ordem);
        if (!desfaz && !validarParametrizacaoAprovacaoPrecoAcimaTabela())
            return;
        const bool feito = naTransacao(MainTable, [&] {
            if (!detalhe.Fechar(MainTable))
                return false;
            tomaSituacaoGravada(MainTable);
            if (desfaz) {
                reabreMercadoFuturo(MainTable, Q_Parametro_Compra);
            } else {
                fecharOrdemCompraGado();
                gerarAnexoParaAprovacao();
            }
            return true;
        });
        if (!feito)
            return;
        if (!desfaz && parametro(Q_Parametro_Compra, "ACEITE_NEGOCIACAO_FUTURA", 1) &&
            MainTable.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1)
            gravaPDFOrdemCompra(ordem);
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
    if (!ConfirmaAprovador(MainTable.FieldByName("Empresa").AsFloat()))
        return;
    comDetalheOculto(ContextoDaLista(*this), [&](TF_OrdemCompraDetalhe& detalhe) {
        if (detalhe.Aprovar(MainTable))
            AtivaBotoes(MainTable);
    });
}

} // namespace zepta::purchase_orders
