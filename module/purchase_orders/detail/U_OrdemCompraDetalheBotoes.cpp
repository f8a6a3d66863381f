// The order detail's action buttons: see U_OrdemCompraDetalheBotoes.h.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheBotoes.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/common/U_Recusa.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraCicloVida.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Files.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// How a case sets one control.
enum class Regra : unsigned char {
    // aplica turns this into an empty optional, which means "do not touch". The three life-cycle
    // buttons cannot use it: ciclo would turn the empty value into disabled.
    Mantem, // left as it was
    Liga,
    Desliga,
    DireitoCancelar,
    Aprovador,
    DireitoDesconto,
    Inclui, // items may still be added under supervision
};
// The test on the order's ID_MODIFICA_OC: Nula needs it null, Pendente needs it above zero. An id
// of 0 satisfies neither, so a closed order holding 0 matches no case.
enum class Modificacao : unsigned char { Qualquer, Nula, Pendente };

// Desfazer does not change what the click does; it only makes AtivaBotoes show the undo glyph. The
// hint is chosen separately, so a new case has to keep the two in step.
struct BotaoCiclo {
    Regra Estado;
    bool Desfazer;
    const char* Dica;
};
// The rows of kCasos fill this struct by position, so reordering or inserting a field silently
// shifts the rules of every row that follows the change, as many fields share the type Regra.
struct CasoBotoes {
    const char* Situacao;
    Modificacao Modifica;
    BotaoCiclo Fechar, Cancelar, Aprovar;
    Regra Modificar, ItemInclui, ItemAltera, PagamentoBotoes, PagamentoGrade, TabelaDesconto, MercadoFuturo;
};

// The hints are the order list's (the situation table's): the buttons' own and their undo hints.
constexpr const char* kFecha = kDicasBotoes[0];
// The second argument is the button's position, the same index as in kDicasBotoes: 0 for close, 1
// for cancel, 3 for approve.
constexpr const char* kDesfazFecha = DicaSituacao(kFechada, 0);
constexpr const char* kCancela = kDicasBotoes[1];
constexpr const char* kDesfazCancela = DicaSituacao(kCancelada, 1);
constexpr const char* kAprova = kDicasBotoes[3];
constexpr const char* kDesfazAprova = DicaSituacao(kAprovada, 3);

using R = Regra;
// Tested in this order: the first case that matches applies.
constexpr CasoBotoes kCasos[] = {
    {kPendente,
     Modificacao::Qualquer,
     {R::Liga, false, kFecha},
     {R::Liga, false, kCancela},
     {R::Desliga, false, kAprova},
     R::Mantem,
     R::Liga,
     R::Liga,
     R::Liga,
     R::Liga,
     R::Liga,
     R::Liga},
    {kFechada,
     Modificacao::Nula,
     {R::Liga, true, kDesfazFecha},
     {R::DireitoCancelar, false, kCancela},
     {R::Aprovador, false, kAprova},
     R::Desliga,
     R::Mantem,
     R::Mantem,
     R::Mantem,
     R::Mantem,
     R::DireitoDesconto,
     R::Desliga},
    {kCancelada,
     Modificacao::Qualquer,
     {R::Desliga, false, kFecha},
     {R::Liga, true, kDesfazCancela},
     {R::Desliga, false, kAprova},
     R::Desliga,
     R::Mantem,
     R::Mantem,
     R::Mantem,
     R::Mantem,
     R::Liga,
     R::Desliga},
    {kCalculada,
     Modificacao::Qualquer,
     {R::Desliga, false, kFecha},
     {R::Desliga, false, kCancela},
     {R::Desliga, false, kAprova},
     R::Desliga,
     R::Mantem,
     R::Mantem,
     R::Mantem,
     R::Mantem,
     R::Liga,
     R::Desliga},
    {kFechada,
     Modificacao::Pendente,
     {R::Desliga, false, kDesfazFecha},
     {R::DireitoCancelar, false, kCancela},
     {R::Aprovador, true, kAprova},
     R::Desliga,
     R::Liga,
     R::Liga,
     R::Liga,
     R::Mantem,
     R::DireitoDesconto,
     R::Desliga},
    {kAprovada,
     Modificacao::Qualquer,
     {R::Desliga, false, kFecha},
     {R::DireitoCancelar, false, kCancela},
     {R::Aprovador, true, kDesfazAprova},
     R::Liga,
     R::Mantem,
     R::Mantem,
     R::Mantem,
     R::Mantem,
     R::DireitoDesconto,
     R::Desliga},
    {kRecebida,
     Modificacao::Qualquer,
     {R::Desliga, false, kFecha},
     {R::Desliga, false, kCancela},
     {R::Desliga, false, kAprova},
     R::Liga,
     R::Inclui,
     R::Liga,
     R::Mantem,
     R::Mantem,
     R::DireitoDesconto,
     R::Desliga},
};

// Three outcomes matter to the callers: true, false, and empty for "leave the control as it is".
// Rights are read from the input gathered by AtivaBotoes, so this stays free of database access.
std::optional<bool> aplica(Regra r, const EntradaBotoesDetalhe& e)
{
    switch (r) {
    case R::Mantem:
        return std::nullopt;
    case R::Liga:
        return true;
    case R::Desliga:
        return false;
    case R::DireitoCancelar:
        return e.DireitoCancelar;
    case R::Aprovador:
        return e.Aprovador;
    case R::DireitoDesconto:
        return e.DireitoDesconto;
    case R::Inclui:
        return e.IncluiSupervisionado;
    }
    return std::nullopt;
}

// A closed order is split by its modification id: null picks the first closed case, where closing
// can be undone, and 15, for example, picks the second, where the close button is disabled.
bool casa(const CasoBotoes& c, const EntradaBotoesDetalhe& e)
{
    if (e.Situacao != c.Situacao)
        return false;
    switch (c.Modifica) {
    case Modificacao::Qualquer:
        return true;
    case Modificacao::Nula:
        return !e.IdModificaOc.has_value();
    case Modificacao::Pendente:
        return e.IdModificaOc.has_value() && *e.IdModificaOc > 0;
    }
    return false;
}

// A life-cycle button needs a definite state, so an empty rule result counts as disabled.
EstadoBotao ciclo(const BotaoCiclo& b, const EntradaBotoesDetalhe& e)
{
    return EstadoBotao {aplica(b.Estado, e).value_or(false), b.Desfazer, b.Dica};
}

// Newest card first, with the higher id deciding between equal inclusion dates. The readers look
// only at the first row, so this ordering is what selects the current card.
const char* const kCartaoAssinatura[] = {
    "select /*PRG# 3362*/ a.data_vigencia, a.cartao_assinatura_nome, a.cartao_assinatura_arquivo,",
    "       a.id_pecuarista, p.id_entidade",
    "  from zepta_pec.pecuarista_assinatura a, zepta_pec.pecuarista p",
    " where p.id_pecuarista = a.id_pecuarista",
    "   and p.id_entidade = :id_entidade_proprietario",
    " order by a.data_inclusao desc, a.id_pecuarista_assinatura desc",
};

// The settlement button: disabled while no lot price of the order is complete or no settlement has
// an entry invoice; for a calculated order the first settlement group decides; otherwise no change.
std::optional<bool> estadoAcerto(double id, const std::string& situacao)
{
    // First condition: at least one lot price with all five columns filled. The count returns a
    // row even when nothing matches, so it is compared with zero instead of testing for an empty
    // result.
    db::Query precos;
    PreparaConsulta(precos,
                    "select /*PRG# 3362*/ count(1) quantidade"
                    "  from zepta_pec.lote_abate_preco p, zepta_pec.lote_abate l"
                    " where l.id_lote_abate = p.id_lote_abate"
                    "   and l.id_ordem_compra_gado = :id_ordem_compra_gado"
                    "   and p.valor_unitario is not null and p.id_especie_gado_nota is not null"
                    "   and p.especie_pauta is not null and p.desconto is not null and p.peso_liquido is not null");
    precos.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(id);
    precos.Open();
    if (precos.FieldByName("QUANTIDADE").AsInteger() == 0)
        return false;
    // A settlement with no row in acerto_nota_fiscal drops out of the join. The rest are grouped
    // by the closed flag and ordered by the highest invoice number of each group, so the first row
    // read below is the group with the lowest such number.
    db::Query acertos;
    PreparaConsulta(acertos,
                    "select /*PRG# 3362*/ ac.encerrado, max(anf.sequencial_nota_entrada) nota"
                    "  from zepta_pec.acerto ac, zepta_pec.acerto_nota_fiscal anf"
                    " where anf.id_acerto = ac.id_acerto"
                    "   and ac.id_ordem_compra_gado = :id_ordem_compra_gado"
                    " group by ac.encerrado"
                    " order by 2");
    acertos.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(id);
    acertos.Open();
    if (acertos.IsEmpty())
        return false;
    // In any other situation the two checks above can only disable the button; passing them leaves
    // it unchanged.
    if (situacao != kCalculada)
        return std::nullopt;
    // Example for a calculated order: groups (closed 1, invoice 120) and (closed 0, invoice 300)
    // give true, as the first is closed. With the flags swapped the first group is open and has an
    // invoice, so the button is left unchanged.
    const bool semNota = acertos.FieldByName("NOTA").IsNull();
    if (semNota || acertos.FieldByName("ENCERRADO").AsInteger() == 1)
        return true;
    return std::nullopt;
}

// The order number is carried as a double throughout, matching the SetAsFloat used to bind it in
// the queries.
double ordemDe(db::DataSet& linha) { return linha.FieldByName("Número Ordem Compra").AsFloat(); }

constexpr ui::Color kCorAceita = 7978398, kCorRecusada = 7762365, kCorPendente = 9696511;
constexpr ui::Color kCorCartaoVigente = 47360;

} // namespace

// Works on its input alone, without database or controls. Example: a closed order with no
// modification id, seen by a user who may cancel but is not an approver, gives close enabled as an
// undo, cancel enabled, approve disabled, modify off and the item buttons untouched.
EstadoBotoesDetalhe EstadoBotoesDetalhePorSituacao(const EntradaBotoesDetalhe& e)
{
    EstadoBotoesDetalhe r;
    const auto c = std::find_if(std::begin(kCasos), std::end(kCasos), [&](const CasoBotoes& k) { return casa(k, e); });
    // With no matching case, Alterou is not set, and AtivaBotoes then leaves the life-cycle
    // buttons and the modify button alone.
    if (c == std::end(kCasos))
        return r;
    r.Alterou = true;
    r.Fechar = ciclo(c->Fechar, e);
    r.Cancelar = ciclo(c->Cancelar, e);
    r.Aprovar = ciclo(c->Aprovar, e);
    r.Modificar = aplica(c->Modificar, e);
    r.ItemInclui = aplica(c->ItemInclui, e);
    r.ItemAltera = aplica(c->ItemAltera, e);
    r.PagamentoBotoes = aplica(c->PagamentoBotoes, e);
    r.PagamentoGrade = aplica(c->PagamentoGrade, e);
    r.TabelaDesconto = aplica(c->TabelaDesconto, e);
    r.MercadoFuturo = aplica(c->MercadoFuturo, e);
    return r;
}

// ---- wiring ----

using Botoes = OrdemCompraDetalheBotoes;

Botoes::OrdemCompraDetalheBotoes(const ContextoAbaBotoes& contexto)
    : contexto_(contexto)
{
}

ui::table::Table Botoes::linhas()
{
    using namespace ui::table;
    return {
        Bind("SpeedButton25", On(*this, &Botoes::SpeedButton25Click)),
        Bind("SpeedButton28", On(*this, &Botoes::SpeedButton28Click)),
        Bind("SpeedButton38", On(*this, &Botoes::SpeedButton38Click)),
        Bind("btnModificar", On(*this, &Botoes::btnModificarClick)),
        Bind("ckbNegociacaoMercadoFuturo", On(*this, &Botoes::ckbNegociacaoMercadoFuturoClick)),
        Bind("bVisualizarCartaoAssinatura", On(*this, &Botoes::bVisualizarCartaoAssinaturaClick)),
    };
}

// Call once, before ExibeCartaoAssinatura: the SQL lines are appended, so a second call would
// double the statement. The query is only prepared here; it is opened when an order's card is
// shown.
void Botoes::liga()
{
    Q_PecuaristaCartaoAssinatura.Name = "Q_PecuaristaCartaoAssinatura";
    NaBaseDados(Q_PecuaristaCartaoAssinatura);
    for (const char* l : kCartaoAssinatura)
        Q_PecuaristaCartaoAssinatura.SQL().Add(l);
    ui::table::Build(contexto_.Dono, linhas());
}

// ---- the life-cycle buttons ----

// A modification of an approved (or received) order: the package records it and sets the
// order's modification id; an approved order goes back to closed, to be edited and approved
// again. The step and the row's columns are written in one transaction.
void Botoes::btnModificarClick(ui::Component*)
{
    // The order of checks matters: an existing receipt refuses the change before anyone is asked
    // to log in, and nothing is written until the supervisor's login has passed.
    db::Query& m = contexto_.Ordem();
    const double ordem = ordemDe(m);
    if (Consulta("SELECT 1 FROM ZEPTA_PEC.RECEBIMENTO_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID")
            .num("ID", ordem)
            .temLinha()) {
        ui::MessageBox("Operação não permitida. A ordem de compra já possui recebimento, exclua o recebimento para "
                       "modificar!",
                       contexto_.Dono.Caption(), ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The result is not tested because a refusal does not come back as false. The call stays
    // outside the try so that its refusal is not replaced by the failure message below.
    AutorizaAlteracaoNegociacao();
    try {
        NaTransacao(m, [&] {
            // Must run before the BuscaCampo below, which reads back the modification id this step
            // has just stored, so that the row on screen carries the same value.
            executaPasso("GERA_LOG_MODIFICAO_OC", ordem);
            std::vector<ColunaGravada> colunas = {{"ID_MODIFICA_OC", nullptr,
                                                   BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "ID_MODIFICA_OC",
                                                              "ID_ORDEM_COMPRA_GADO", db::Variant(ordem))}};
            // Read before gravaColunas, because for an approved order the columns added next move
            // it back to closed. The kept flag also decides whether the undone approval is logged.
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
        // A silent abort passes on untouched; without this handler ahead of the general one it
        // could end in the failure message.
        throw;
    } catch (const std::exception&) {
        ui::MessageDlg("Operação Cancelada! Falha ao habilitar Ordem de Compra para modificação.",
                       ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    // Reached only after the transaction succeeded. The new modification id now selects another
    // case, so the buttons have to be worked out again.
    AtivaBotoes();
}

// One button closes a pending order and reopens a closed one. Pending edits are saved first, then
// come the checks, the confirmation and the justification, and only then the transaction, so a
// refusal or a "no" leaves the situation as it was.
void Botoes::SpeedButton25Click(ui::Component*)
{
    db::Query& m = contexto_.Ordem();
    contexto_.GravaPagamentoEmEdicao();
    // Unsaved changes are stored before the checks, which partly go through the order service.
    // Edit then puts the row back in the editing state the user had.
    if (m.InEditMode() && m.Modified()) {
        contexto_.Grava();
        m.Edit();
    }
    // The direction is fixed here, before the step changes the situation. A closed order is being
    // undone, and only then can the plannings refuse.
    const bool desfaz = m.FieldByName("Situação").AsString() == kFechada;
    if (const auto r = desfaz ? contexto_.Servico.RecusaPlanejamentos() : std::nullopt) {
        MostraRecusa(*r);
        contexto_.BloqueiaEdicaoPorAlcada();
        return;
    }
    // The payment form is checked in both directions, while the check on prices above the table
    // applies only when closing.
    RecusaSe(contexto_.Servico.RecusaFormaPagamento(contexto_.IdOrdem()), &contexto_.Dono);
    contexto_.GravaLoteEmEdicao();
    if (!desfaz)
        RecusaSe(contexto_.Servico.RecusaParametrizacaoAprovacaoPrecoAcimaTabela(), &contexto_.Dono);
    if (!contexto_.CicloVida.ConfirmaFechar(m))
        return;
    // Stays empty on an undo, since the short-circuit below skips the question.
    // RecusaJustificativa therefore also has to accept the empty value.
    std::optional<std::string> justificativa;
    if (!desfaz && !contexto_.Servico.JustificaAcimaTabela(&contexto_.Dono, justificativa))
        return;
    RecusaSe(RecusaJustificativa(justificativa), &contexto_.Dono);
    // The situation is read again after Fechar: pending means the order was reopened and its
    // futures data is reset, anything else means it was closed. The service's closing and the
    // approval attachment share the transaction, so they stand or fall with the step.
    const bool feito = NaTransacao(m, [&] {
        contexto_.CicloVida.Fechar(m);
        if (m.FieldByName("Situação").AsString() == kPendente) {
            reabreMercadoFuturo(m, contexto_.ParametroCompra);
        } else {
            contexto_.Servico.fecharOrdemCompraGado(justificativa);
            contexto_.Servico.gerarAnexoParaAprovacao();
        }
        return true;
    });
    if (!feito)
        return;
    // The PDF is stored after the transaction, and only for an order that ended up closed, with
    // the parameter on and the futures flag set.
    if (m.FieldByName("Situação").AsString() != kPendente &&
        parametro(contexto_.ParametroCompra, "ACEITE_NEGOCIACAO_FUTURA", 1) &&
        m.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1)
        contexto_.Servico.gravaPDFOrdemCompra(contexto_.IdOrdem());
    mostraSituacao();
}

// Shared by close, cancel and approve. The calls go from general to specific, and each may
// overrule the one before. For a locked order with BLOQ_NEGOCIACAO_OC_APROVADA at 1,
// liberaDadosNegociacao(false) turns the dates off and BloqueioAprovacao, coming last, turns them
// on again.
void Botoes::mostraSituacao()
{
    // A row saved and not edited since (a new order after "Grava") is not written back by the
    // step: it takes what the step stored, so that labels and buttons follow it.
    if (contexto_.Ordem().State() == db::DataSetState::Browse)
        tomaSituacaoGravada(contexto_.Ordem());
    AtivaBotoes();
    const std::string s = contexto_.Ordem().FieldByName("Situação").AsString();
    const bool pendente = s == kPendente;
    liberaDadosNegociacao(pendente);
    // a closed, approved or cancelled order's parties stay as they were; an undo frees them again
    HabilitaDadosPrincipais(pendente);
    contexto_.BloqueiaEdicaoPorAlcada();
    // as the detail opens on an order the approval locks
    if (parametro(contexto_.Parametros, "APROVACAO_ORDEM_COMPRA", 1) && TravadaPelaAprovacao(s))
        BloqueioAprovacao();
}

// The same button also undoes a cancellation; the direction is left to the life-cycle object, so
// this handler does not look at the situation.
void Botoes::SpeedButton28Click(ui::Component*)
{
    if (!contexto_.CicloVida.ConfirmaCancelar(contexto_.Ordem()))
        return;
    contexto_.CicloVida.Cancelar(contexto_.Ordem());
    mostraSituacao();
}

// The right is checked again at the click, for the order's own company, and not just when the
// button was enabled.
void Botoes::SpeedButton38Click(ui::Component*)
{
    RecusaSe(contexto_.Servico.RecusaAprovador(&contexto_.Dono, contexto_.Ordem().FieldByName("Empresa").AsFloat()),
             &contexto_.Dono);
    if (!contexto_.CicloVida.Aprovar(contexto_.Ordem()))
        return;
    mostraSituacao();
    if (parametro(contexto_.ParametrosDaLista, "APROVACAO_ORDEM_COMPRA", 1))
        BloqueioAprovacao();
}

// ---- buttons and locks ----

bool Botoes::habilitaBotaoInclui()
{
    // With no order open nothing may be added. The result feeds both the Inclui rule of the case
    // table and the item lock in travasAprovacao.
    if (!contexto_.Ordem.Aberta() || !contexto_.Ordem().Active())
        return false;
    const std::string s = contexto_.Ordem().FieldByName("Situação").AsString();
    return ItensSobSupervisao(s, parametro(contexto_.ParametroCompra, "VALIDAR_COTA_OC", 1),
                              parametro(contexto_.Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC", 1));
}

// Builds the input, picks the case, lets the approval locks overwrite part of the result and then
// applies it. The narrower states that follow each fill one field and come later so that they win
// over the case.
void Botoes::AtivaBotoes()
{
    contexto_.AtivaMonitoramento();
    // Aberta has to come first: before the detail opens an order there is no row for Ordem() to
    // give.
    if (contexto_.Ordem.Aberta() && contexto_.Ordem().Active() && !contexto_.Ordem().IsEmpty()) {
        db::Query& m = contexto_.Ordem();
        const std::string situacao = m.FieldByName("Situação").AsString();
        const bool aprovacao = parametro(contexto_.Parametros, "APROVACAO_ORDEM_COMPRA", 1);
        EntradaBotoesDetalhe e;
        e.Situacao = situacao;
        // A null id stays an empty optional instead of becoming 0, since casa tells null from a
        // number.
        if (!m.FieldByName("ID_MODIFICA_OC").IsNull())
            e.IdModificaOc = m.FieldByName("ID_MODIFICA_OC").AsFloat();
        e.DireitoCancelar = parametro(contexto_.Funcionario, "CANCELAR_ORDEM_COMPRA_GADO", 1);
        // The approval right is judged for the order's own company, by the exact user name.
        e.Aprovador = aprovacao && contexto_.Servico.UsuarioAprovador(m.FieldByName("Empresa").AsFloat());
        e.DireitoDesconto = parametro(contexto_.Funcionario, "ALTERA_TAB_DESCONTO_GADO", 1);
        e.IncluiSupervisionado = habilitaBotaoInclui();
        EstadoBotoesDetalhe r = EstadoBotoesDetalhePorSituacao(e);
        if (r.Alterou) { // the life-cycle buttons: enabled, glyph (undo where the step goes back) and hint
            // Inside this block the lambda hides the function aplica of the same name; it sets a
            // button and does not evaluate a rule.
            const auto aplica = [](ui::TSpeedButton& b, const EstadoBotao& estado, FiguraPasso propria) {
                b.SetEnabled(estado.Habilitado);
                b.SetGlyph(estado.Desfazer ? FiguraCicloVida(FiguraPasso::Retorna) : FiguraCicloVida(propria));
                b.SetHint(estado.Dica);
            };
            aplica(*contexto_.SpeedButton25, r.Fechar, FiguraPasso::Fechar);
            aplica(*contexto_.SpeedButton28, r.Cancelar, FiguraPasso::Cancelar);
            aplica(*contexto_.SpeedButton38, r.Aprovar, FiguraPasso::Aprovar);
            HabilitaSe(r.Modificar, contexto_.btnModificar);
        }
        // approval required: an approved, received or closed order keeps its locks
        if (aprovacao && (AprovadaOuRecebida(situacao) || Eh(situacao, kFechada))) {
            // These replace what the case chose. Example: a received order's case turns item
            // changes on, but with approval required ItemAltera ends up false.
            const EstadoBotoesDetalhe t = travasAprovacao();
            r.ItemInclui = t.ItemInclui;
            r.ItemAltera = t.ItemAltera;
            r.Assessor = t.Assessor;
            r.Partes = t.Partes;
            r.Prazos = t.Prazos;
            r.Negociacao = t.Negociacao;
            r.PagamentoBotoes = r.PagamentoGrade = t.Negociacao;
        }
        contexto_.AplicaEstado(r);
        contexto_.ReabreLotes();
        if (contexto_.FaturamentoLiberado()) {
            EstadoBotoesDetalhe liberado;
            // Applied after the main state, so it switches the discount table off even for a user
            // who has the right to change it.
            liberado.TabelaDesconto = false;
            contexto_.AplicaEstado(liberado);
        }
        if (contexto_.GeraFaturamento == 1) { // a billing order: the settlement button follows the order's settlement
            EstadoBotoesDetalhe acerto;
            acerto.Acerto = estadoAcerto(contexto_.IdOrdem(), situacao);
            contexto_.AplicaEstado(acerto);
        }
    }
}

// What every lock of an order whose approval is required sets: the items are only added under
// supervision, the parties stay, and the negotiation or else the dates may still change.
EstadoBotoesDetalhe Botoes::travasAprovacao()
{
    EstadoBotoesDetalhe t;
    t.ItemInclui = habilitaBotaoInclui();
    t.ItemAltera = t.Assessor = t.Partes = false;
    // Exactly one of the two stays open: with the parameter at 1 the dates are on and the
    // negotiation off, otherwise the reverse.
    const bool bloqueia = parametro(contexto_.Parametros, "BLOQ_NEGOCIACAO_OC_APROVADA", 1);
    t.Prazos = bloqueia;
    t.Negociacao = !bloqueia;
    return t;
}

// Approval required: an approved, received, closed or cancelled order keeps its parties and terms.
void Botoes::BloqueioAprovacao()
{
    const std::string situacao = contexto_.Ordem().FieldByName("Situação").AsString();
    // travasAprovacao fills Negociacao on each call, which is why it can be dereferenced below
    // without a test. PagamentoBotoes starts empty, so unless the condition holds the payment
    // buttons keep their earlier state.
    EstadoBotoesDetalhe t = travasAprovacao();
    t.Transporte = false;
    t.PagamentoGrade = false;
    // no payment buttons once approved, a received lot settled, or the negotiation locked
    if ((contexto_.LoteComAcerto() && situacao == kRecebida) || situacao == kAprovada || !*t.Negociacao)
        t.PagamentoBotoes = false;
    contexto_.AplicaEstado(t);
}

// Has an effect only where orders need approval. mostraSituacao calls it after
// liberaDadosNegociacao, so its value for the parties then replaces the one set there.
void Botoes::HabilitaDadosPrincipais(bool habilitaDados)
{
    if (!parametro(contexto_.Parametros, "APROVACAO_ORDEM_COMPRA", 1))
        return;
    EstadoBotoesDetalhe e;
    e.Assessor = e.Partes = habilitaDados;
    contexto_.AplicaEstado(e);
}

void Botoes::liberaDadosNegociacao(bool libera)
{
    EstadoBotoesDetalhe e;
    e.Assessor = libera;
    // The parties do not follow the argument: they depend only on whether ExisteEscalaAbate is
    // true, even when the rest is being released.
    e.Partes = !contexto_.ExisteEscalaAbate();
    e.Prazos = e.Negociacao = e.Destino = e.PagamentoBotoes = e.ValoresNegociados = libera;
    e.Colore = true;
    contexto_.AplicaEstado(e);
}

// True is the only value returned; an active settlement, a failed login or a missing right ends
// the action instead. Callers rely on that and do not test the result.
bool Botoes::AutorizaAlteracaoNegociacao()
{
    if (contexto_.ExisteAcertoAtivo()) {
        Recusar("Operação não permitida! Já existe(m) acerto(s) relacionado(s) a esta Ordem de Compra!");
    }
    const Relogin login = ConfirmaSupervisor(&contexto_.Dono);
    // A login that did not connect ends the action quietly, with no permission message.
    if (login == Relogin::NaoConectou)
        sys::Abort();
    // Stays false when the login was made as a different user, so that case falls into the same
    // refusal as a missing right.
    bool permitido = false;
    if (login == Relogin::MesmoUsuario) {
        // The staff row of that user, by the exact user name.
        db::Query funcionario;
        PreparaConsulta(funcionario,
                        "select /*PRG# 3362*/ nvl(f.alterar_valor_negociado, 0) alterar_valor_negociado"
                        "  from zepta_rh.funcionario f where f.username = :username");
        funcionario.ParamByName("USERNAME").SetAsString(UsuarioBanco());
        funcionario.Open();
        // A user with no staff row is refused, and a null right was already read as 0 by the
        // query.
        permitido = !funcionario.IsEmpty() && funcionario.FieldByName("ALTERAR_VALOR_NEGOCIADO").AsInteger() == 1;
    }
    if (!permitido) {
        Recusar("Usuário sem permissão para alterar o Valor e Prazo Negociado! Verifique as permissões no "
                "cadastro de funcionário.");
    }
    return true;
}

// ---- futures-market flag ----

void Botoes::HabilitaNegociacaoMercadoFuturo(bool habilitar)
{
    db::Query& m = contexto_.Ordem();
    // This also runs just to show an order, so the row's fields are written only if it is already
    // being edited.
    const bool editando = m.InEditMode();
    if (habilitar) {
        // Only an empty status is started as pending; an answer already recorded, such as "A" or
        // "R", survives a repeated call.
        if (editando && m.FieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").IsNull()) { // a flag just set starts pending
            m.FieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").SetAsString("P");
            m.FieldByName("DESCR_SIT_NEGOCIACAO_M_FUTURO").SetAsString("Pendente");
            m.FieldByName("RESPOSTA_NEGOCIACAO_M_FUTURO").Clear();
            m.FieldByName("JUSTIFICA_RECUSA_NEGOCIACAO").Clear();
        }
        // the flag's colour follows its status
        const std::string s = m.FieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").AsString();
        // Any status other than "A" or "R" gets the pending colour, including a null one on a row
        // that is not being edited.
        contexto_.MostraMercadoFuturo(s == "A" ? kCorAceita : s == "R" ? kCorRecusada : kCorPendente);
    } else {
        contexto_.MostraMercadoFuturo(std::nullopt);
        // The description is the list's text of the status: with no status, answer or
        // justification stored there is nothing to clear, and showing the order changes nothing.
        const auto guardado = [&m] {
            for (const char* campo :
                 {"SITUACAO_NEGOCIACAO_M_FUTURO", "RESPOSTA_NEGOCIACAO_M_FUTURO", "JUSTIFICA_RECUSA_NEGOCIACAO"})
                if (!m.FieldByName(campo).IsNull())
                    return true;
            return false;
        };
        if (editando && guardado())
            for (const char* campo : {"SITUACAO_NEGOCIACAO_M_FUTURO", "RESPOSTA_NEGOCIACAO_M_FUTURO",
                                      "DESCR_SIT_NEGOCIACAO_M_FUTURO", "JUSTIFICA_RECUSA_NEGOCIACAO"})
                m.FieldByName(campo).Clear();
    }
}

void Botoes::ckbNegociacaoMercadoFuturoClick(ui::Component*)
{
    HabilitaNegociacaoMercadoFuturo(contexto_.MercadoFuturoMarcado());
}

// ---- signature card ----

void Botoes::ExibeCartaoAssinatura()
{
    db::Query& m = contexto_.Ordem();
    // Hidden first, so that each early return below leaves the button hidden; only the last line
    // shows it again.
    contexto_.bVisualizarCartaoAssinatura->SetVisible(false);
    const bool exige = m.FieldByName("EXIGE_CONFERENCIA_ASSINATURA").AsInteger() == 1;
    contexto_.MostraCartaoAssinatura({.Mostra = exige});
    if (!exige || m.FieldByName("ID_PECUARISTA").IsNull())
        return;
    // Closed before the owner is bound, so that Open reads the cards of the current order and not
    // those of the one shown before.
    Q_PecuaristaCartaoAssinatura.Close();
    Q_PecuaristaCartaoAssinatura.ParamByName("ID_ENTIDADE_PROPRIETARIO")
        .SetValue(m.FieldByName("ID_ENTIDADE_PROPRIETARIO").Value());
    Q_PecuaristaCartaoAssinatura.Open();
    if (Q_PecuaristaCartaoAssinatura.IsEmpty()) {
        contexto_.MostraCartaoAssinatura(
            {.Mostra = true, .Cor = ui::clRed, .Texto = "Cartão de Assinatura não Anexado no Cadastro de Pecuarista"});
        return;
    }
    const db::Field& vigencia = Q_PecuaristaCartaoAssinatura.FieldByName("DATA_VIGENCIA");
    // Only a null DATA_VIGENCIA counts as a current card. A filled date gives the red label and
    // the button stays hidden.
    if (!vigencia.IsNull()) {
        contexto_.MostraCartaoAssinatura(
            {.Mostra = true, .Cor = ui::clRed, .Texto = "Cartão de Assinatura Expirado em " + vigencia.AsString()});
        return;
    }
    contexto_.MostraCartaoAssinatura(
        {.Mostra = true, .Cor = kCorCartaoVigente, .Texto = "Cartão de Assinatura Anexado"});
    // The card button goes last on the tool bar, right after Leave.
    if (ui::TWinControl* barra = contexto_.B_Sair->Parent()) {
        // Both buttons are detached and added back, Leave first, since the position follows the
        // order of adding. Example: Leave, X, card becomes X, Leave, card.
        contexto_.bVisualizarCartaoAssinatura->SetParent(nullptr);
        contexto_.B_Sair->SetParent(nullptr);
        contexto_.B_Sair->SetParent(barra);
        contexto_.bVisualizarCartaoAssinatura->SetParent(barra);
    }
    contexto_.bVisualizarCartaoAssinatura->SetVisible(true);
}

// Uses the row that ExibeCartaoAssinatura left open, so that method has to run first for the
// current order. A closed or empty query gives an empty name and ends in the "not attached"
// message.
void Botoes::AbreCartaoAssinatura()
{
    db::Query& q = Q_PecuaristaCartaoAssinatura;
    const std::string guardado = q.Active() && !q.IsEmpty() ? q.FieldByName("CARTAO_ASSINATURA_NOME").AsString() : "";
    if (guardado.empty()) {
        ui::MessageDlg("Cartão de Assinatura não Anexado! Verifique.", ui::MsgDlgType::Information, ui::mbOK);
        return;
    }
    // Only a document or picture is opened, always inside a private folder of its own.
    const std::string nome = NomeArquivoSeguro(guardado);
    // The type is judged on the cleaned name, the same one the file is written under, so the check
    // and the opened file cannot differ.
    if (nome.empty() || !TipoCartaoPermitido(nome)) {
        ui::MessageDlg("Cartão de Assinatura em formato não permitido! Somente PDF ou imagem podem ser abertos.",
                       ui::MsgDlgType::Warning, ui::mbOK);
        return;
    }
    // The folder stays for the viewer once it opened; a card that did not open leaves none behind.
    std::string pasta;
    try {
        // The folder is assigned before anything is written, so the handler can tell whether there
        // is one to remove: an empty pasta means that creating it failed.
        pasta = sys::createTempDirectory("QUORVANT");
        const std::string arquivo = pasta + "/" + nome;
        q.FieldByName("CARTAO_ASSINATURA_ARQUIVO").SaveToFile(arquivo);
        sys::openWithAssociatedProgram(arquivo);
    } catch (const std::exception& e) {
        if (!pasta.empty()) {
            // The error code overload keeps a failed removal from throwing, which would hide the
            // error that really stopped the card from opening.
            std::error_code ignorado;
            std::filesystem::remove_all(pasta, ignorado);
        }
        throw std::runtime_error(std::string("Erro ao Carregar o Cartão de Assinatura!") + e.what());
    }
}

void Botoes::bVisualizarCartaoAssinaturaClick(ui::Component*) { AbreCartaoAssinatura(); }

} // namespace zepta::purchase_orders
