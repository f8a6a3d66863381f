#pragma once
// The situations of a cattle purchase order, written once: code, name, calendar colour, legend
// caption and the order list's lower buttons per situation; beside them, the life-cycle steps as
// the table of their allowed transitions. The database's package reads the names and the steps,
// the screens read the rest. Kept apart from the screens so that the suite's database can read it
// without them.
#include "platform/ui/Events.h"

#include <string_view>

namespace zepta::purchase_orders {

// When a lower button of the order list is enabled in a situation.
enum class Habilitacao {
    Nunca,
    Sempre,
    Aprovador,   // when the company requires approval and the user approves its orders
};

// One lower button of the order list in a situation.
struct BotaoSituacao {
    Habilitacao Habilita = Habilitacao::Nunca;
    bool Desfazer = false;          // shows the undo glyph instead of its own
    const char* Dica = nullptr;     // nullptr: the button's own hint
};

// The order list's lower buttons, in order: SpeedButton1 to SpeedButton4.
inline constexpr int kBotoesSituacao = 4;
// Their captions and their own hints (the ones they show unless a situation gives another).
inline constexpr const char* kLegendasBotoes[kBotoesSituacao] = {"&Fechar", "&Cancelar", "C&alcular", "A&provar"};
inline constexpr const char* kDicasBotoes[kBotoesSituacao] = {"Fecha Ordem Compra", "Cancela Aprovação",
                                                              "Calcula Ordem Compra", "Aprova Ordem Compra"};

struct Situacao {
    const char* Codigo;             // "PE", stored in SITUACAO
    const char* Descricao;          // "Pendente": the package's DESCRICAO_SITUACAO
    const char* Legenda;            // "Pendentes": the legend's caption and the filter's check box
    platform::ui::Color Cor;        // the calendar item's font colour and the legend's
    int PosicaoLegenda;             // place in the legend, from 0
    BotaoSituacao Botoes[kBotoesSituacao];
};

// In the order of the list's parameters SITUACAO1 to SITUACAO6 (the default list holds them all).
inline constexpr Situacao kSituacoes[] = {
    {"PE", "Pendente", "Pendentes", platform::ui::clBlack, 0,
     {{Habilitacao::Sempre}, {Habilitacao::Sempre}, {}, {}}},
    {"FE", "Fechada", "Fechadas", platform::ui::clRed, 1,
     {{Habilitacao::Sempre, true, "Desfazer fechamento"}, {}, {}, {Habilitacao::Aprovador}}},
    {"RE", "Recebida", "Recebidas", platform::ui::clGreen, 3, {{}, {}, {}, {}}},
    {"AC", "Calculada", "Calculadas", platform::ui::clPurple, 4,
     {{}, {}, {Habilitacao::Nunca, true, "Desfazer calculo de acerto"}, {}}},
    {"AP", "Aprovada", "Aprovadas", platform::ui::clBlue, 2,
     {{}, {}, {}, {Habilitacao::Aprovador, true, "Desfazer aprovação"}}},
    {"CA", "Cancelada", "Canceladas", platform::ui::clFuchsia, 5,
     {{}, {Habilitacao::Sempre, true, "Desfazer cancelamento"}, {}, {}}},
};

// The row of a code; nullptr for a code the table does not list.
const Situacao* BuscaSituacao(std::string_view codigo);

// One step of the life cycle: the package's procedure, the situations it starts from, the one it
// records in the order's history, whether it stores that one in the order, and the refusal.
struct PassoCicloVida {
    const char* Nome;               // ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.<Nome>
    const char* De[2];              // nullptr where fewer
    const char* Para;
    bool Grava;                     // false: the screen that calls it stores the situation
    const char* Recusa;
};

inline constexpr PassoCicloVida kPassosCicloVida[] = {
    {"FECHAR", {"PE"}, "FE", true, "Somente ordens de compra pendentes podem ser fechadas."},
    {"DESFAZER_FECHAR", {"FE"}, "PE", true, "Somente ordens de compra fechadas podem ter o fechamento desfeito."},
    {"CANCELAR", {"PE", "FE"}, "CA", true, "Somente ordens de compra pendentes ou fechadas podem ser canceladas."},
    {"DESFAZER_CANCELAR", {"CA"}, "PE", true, "Somente ordens de compra canceladas podem ter o cancelamento desfeito."},
    {"APROVAR", {"FE"}, "AP", false, "Somente ordens de compra fechadas podem ser aprovadas."},
    {"DESFAZER_APROVAR", {"AP"}, "FE", false, "Somente ordens de compra aprovadas podem ter a aprovação desfeita."},
    {"CALCULAR", {"RE"}, "AC", true, "Somente ordens de compra recebidas podem ter o acerto calculado."},
    {"DESFAZER_CALCULAR", {"AC"}, "RE", true, "Somente ordens de compra calculadas podem ter o cálculo desfeito."},
};

// Whether the step starts from that situation.
bool ParteDe(const PassoCicloVida& passo, std::string_view situacao);

} // namespace zepta::purchase_orders
