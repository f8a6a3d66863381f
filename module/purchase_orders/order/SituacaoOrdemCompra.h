#pragma once
// The situations of a cattle purchase order, written once: code, name, legend caption and the
// order list's lower buttons per situation; beside them, the life-cycle steps as the table of
// their allowed transitions, and the named rules over an order's situation that the screens ask.
// No situation code is written anywhere else in the module: code compares with the constants
// and predicates here. The database's package reads the names and the steps, the screens read
// the rest; the calendar colours are the screens' own (SituacaoOrdemCompraCores.h), so that the
// suite's database reads this without any screen layer.
#include <string>
#include <string_view>

namespace zepta::purchase_orders {

// The codes stored in SITUACAO.
inline constexpr const char* kPendente = "PE";
inline constexpr const char* kFechada = "FE";
inline constexpr const char* kRecebida = "RE";
inline constexpr const char* kCalculada = "AC";
inline constexpr const char* kAprovada = "AP";
inline constexpr const char* kCancelada = "CA";

// When a lower button of the order list is enabled in a situation.
enum class Habilitacao {
    Nunca,
    Sempre,
    Aprovador, // when the company requires approval and the user approves its orders
};

// One lower button of the order list in a situation.
struct BotaoSituacao {
    Habilitacao Habilita = Habilitacao::Nunca;
    bool Desfazer = false; // shows the undo glyph instead of its own
    const char* Dica = nullptr; // nullptr: the button's own hint
};

// The order list's lower buttons, in order: SpeedButton1 to SpeedButton4.
inline constexpr int kBotoesSituacao = 4;
// Their captions and their own hints (the ones they show unless a situation gives another).
inline constexpr const char* kLegendasBotoes[kBotoesSituacao] = {"&Fechar", "&Cancelar", "Calc&ular", "A&provar"};
inline constexpr const char* kDicasBotoes[kBotoesSituacao] = {"Fecha Ordem Compra", "Cancela Aprovação",
                                                              "Calcula Ordem Compra", "Aprova Ordem Compra"};

struct Situacao {
    const char* Codigo; // "PE", stored in SITUACAO
    const char* Descricao; // "Pendente": the package's DESCRICAO_SITUACAO
    const char* TextoDetalhe; // "Fechado": the order detail's header on show; nullptr keeps the list's
    const char* Legenda; // "Pendentes": the legend's caption and the filter's check box
    int PosicaoLegenda; // place in the legend, from 0
    BotaoSituacao Botoes[kBotoesSituacao];
};

// In the order of the list's parameters SITUACAO1 to SITUACAO6 (the default list holds them all).
inline constexpr Situacao kSituacoes[] = {
    {kPendente, "Pendente", "Pendente", "Pendentes", 0, {{Habilitacao::Sempre}, {Habilitacao::Sempre}, {}, {}}},
    {kFechada,
     "Fechada",
     "Fechado",
     "Fechadas",
     1,
     {{Habilitacao::Sempre, true, "Desfazer fechamento"}, {}, {}, {Habilitacao::Aprovador}}},
    {kRecebida, "Recebida", nullptr, "Recebidas", 3, {{}, {}, {Habilitacao::Sempre}, {}}},
    {kCalculada,
     "Calculada",
     "Calculado",
     "Calculadas",
     4,
     {{}, {}, {Habilitacao::Sempre, true, "Desfazer calculo de acerto"}, {}}},
    {kAprovada,
     "Aprovada",
     "Aprovado",
     "Aprovadas",
     2,
     {{}, {}, {}, {Habilitacao::Aprovador, true, "Desfazer aprovação"}}},
    {kCancelada,
     "Cancelada",
     "Cancelado",
     "Canceladas",
     5,
     {{}, {Habilitacao::Sempre, true, "Desfazer cancelamento"}, {}, {}}},
};

// The hint a situation gives the list's lower button `botao` (its undo hint); nullptr when none.
constexpr const char* DicaSituacao(std::string_view codigo, int botao)
{
    for (const Situacao& s : kSituacoes)
        if (codigo == s.Codigo)
            return s.Botoes[botao].Dica;
    return nullptr;
}

// The kinds of a row of the approval history: an approval and its undo.
inline constexpr const char* kHistoricoAprovacao = "AP";
inline constexpr const char* kHistoricoDesfazAprovacao = "CA";

// The row of a code; nullptr for a code the table does not list.
const Situacao* BuscaSituacao(std::string_view codigo);

// The state of one lower-toolbar button for an order's situation.
struct EstadoBotao {
    bool Habilitado = false;
    bool Desfazer = false; // shows the undo glyph
    std::string Dica;
};
struct EstadoBotoes {
    bool Alterou = false; // false: a situation the table does not list (nothing changes)
    EstadoBotao Botao[kBotoesSituacao];
};
// The buttons' states for a situation, and whether the user approves orders of the company
// when approval is required.
EstadoBotoes EstadoBotoesPorSituacao(std::string_view situacao, bool aprovacaoExigida, bool aprovador);

// The description of a situation code; "" for an unknown code.
std::string DescricaoSituacao(std::string_view situacao);

// One step of the life cycle: the package's procedure, the situations it starts from, the one it
// records in the order's history, whether it stores that one in the order, and the refusal.
struct PassoCicloVida {
    const char* Nome; // ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.<Nome>
    const char* De[2]; // nullptr where fewer
    const char* Para;
    bool Grava; // false: the screen that calls it stores the situation
    const char* Recusa;
};

inline constexpr PassoCicloVida kPassosCicloVida[] = {
    {"FECHAR", {kPendente}, kFechada, true, "Somente ordens de compra pendentes podem ser fechadas."},
    {"DESFAZER_FECHAR",
     {kFechada},
     kPendente,
     true,
     "Somente ordens de compra fechadas podem ter o fechamento desfeito."},
    {"CANCELAR",
     {kPendente, kFechada},
     kCancelada,
     true,
     "Somente ordens de compra pendentes ou fechadas podem ser canceladas."},
    {"DESFAZER_CANCELAR",
     {kCancelada},
     kPendente,
     true,
     "Somente ordens de compra canceladas podem ter o cancelamento desfeito."},
    {"APROVAR", {kFechada}, kAprovada, false, "Somente ordens de compra fechadas podem ser aprovadas."},
    {"DESFAZER_APROVAR",
     {kAprovada},
     kFechada,
     false,
     "Somente ordens de compra aprovadas podem ter a aprovação desfeita."},
    {"CALCULAR", {kRecebida}, kCalculada, true, "Somente ordens de compra recebidas podem ter o acerto calculado."},
    {"DESFAZER_CALCULAR",
     {kCalculada},
     kRecebida,
     true,
     "Somente ordens de compra calculadas podem ter o cálculo desfeito."},
};

// Whether the step starts from that situation.
bool ParteDe(const PassoCicloVida& passo, std::string_view situacao);

// ---- the rules over an order's situation that screens ask, each written once ----

// Whether `codigo` is that situation.
inline bool Eh(std::string_view codigo, const char* situacao) { return codigo == situacao; }
// An approved or received order: its items may still be added under supervision when the company
// validates quotas or the negotiated species (ItensSobSupervisao).
bool AprovadaOuRecebida(std::string_view codigo);
// Items are added to an approved or received order under supervision: the company validates the
// order's quotas (VALIDAR_COTA_OC = 1) or its negotiated species (VALIDAR_ESPECIE_NEGOCIADA_OC = 1).
bool ItensSobSupervisao(std::string_view codigo, bool validaCota, bool validaEspecieNegociada);
// A closed order with a modification of the approved order pending (ID_MODIFICA_OC > 0).
bool ModificacaoPendente(std::string_view codigo, double idModificaOc);
// The situations whose orders the approval locks, where the company requires approval: closed,
// approved, received or cancelled (every one but pending and calculated).
bool TravadaPelaAprovacao(std::string_view codigo);
// Settled enough for the day's slaughter forecast to close: closed, approved, received or
// cancelled.
bool ProntaParaFecharPrevisao(std::string_view codigo);
// The order's advances can no longer be added, changed or deleted: approved where the company
// requires approval, or received or cancelled.
bool AdiantamentosTravados(std::string_view codigo, bool aprovacaoOrdemCompra);

} // namespace zepta::purchase_orders
