#pragma once
// The rules of the payable-title list screen, as functions over what its controls hold: the
// operators a search field offers, the case of the search text, the status boxes' interplay, the
// colour of a grid row and the edit lock of the alter action. The screen reads the controls and
// the rows; nothing here touches them.
#include "module/payables/titles/TituloPagarRegras.h"
#include "platform/sys/DateTime.h"

#include <string>
#include <vector>

namespace zepta::payables {

// The texts of the operator list for the field at `campo` (0..13): the key, the dates and the value
// compare only ("=", "<", "<=", ">", ">=", "<>"); every other field offers "Contendo", "Iniciado" and
// "Finalizado" first.
const std::vector<std::string>& OperadoresDoCampo(int campo);
// The operator of one of those texts; an unknown text is "=" (the statement never takes the text).
OperadorPesquisa OperadorDoTexto(const std::string& texto);

enum class CaixaPesquisa { Maiusculas, Minusculas, Identico };
// The search text trimmed and put into the chosen case.
std::string TextoNaCaixa(const std::string& texto, CaixaPesquisa caixa);

// The status boxes of the list.
struct StatusLista {
    bool Abertos = true, Liquidados = false, Vencidos = false, PagFor = false;
    bool operator==(const StatusLista&) const = default;
};
// "PagFor" clicked (its new state in `s`): checking it checks "Abertos" and "Vencidos" and clears
// "Liquidados".
StatusLista AoClicarPagFor(StatusLista s);
// "Liquidados" clicked: "PagFor" cleared.
StatusLista AoClicarLiquidados(StatusLista s);

// The text colour of a grid cell.
enum class CorLinha { Padrao, Selecionada, Vencida, AVencer };
CorLinha CorDaLinha(bool selecionada, bool liquidado, platform::sys::DateTime vencimento, platform::sys::DateTime hoje);

// The edit lock: a title opens for editing when it has neither approval nor visto rows, or when the
// company allows changing approved titles; otherwise view only.
bool AbreParaEdicao(int aprovacoes, int vistos, bool alteraAprovados);

} // namespace zepta::payables
