#pragma once
// Small steps the title header's objects share: the focus on a field that can take it, and the
// search buttons that fill a field of the title row from the global search.
#include "module/common/U_FuncoesBanco.h"

#include <string>

namespace platform::db {
class Query;
}
namespace platform::ui {
class TWinControl;
class TSpeedButton;
class TDBEdit;
} // namespace platform::ui

namespace zepta::payables {

// The search of `botao` over `sql` (the current bar, "Iniciado" by word, opened on column
// `campo`): the value of column `resultado` goes into the title's field of `edit`, whose exit
// then runs when `executaSaida`.
void PesquisaNoCampo(platform::db::Query& titulo, platform::ui::TSpeedButton* botao, platform::ui::TDBEdit* edit,
                     const std::string& sql, int resultado, int campo, const ParametrosSQL& valores, bool executaSaida);
// The older search dialog over `sql`, the second column going into the title's field of `edit`
// (searched by word when `palavra`), whose exit then runs.
void PesquisaAntigaNoCampo(platform::db::Query& titulo, platform::ui::TSpeedButton* botao, platform::ui::TDBEdit* edit,
                           const std::string& sql, bool palavra, const ParametrosSQL& valores);

} // namespace zepta::payables
