#pragma once
// The settings the order detail's control rows share: the class form's table and the rows of its
// tabs.
#include "platform/ui/Controls.h"
#include "platform/ui/data/Data.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zepta::purchase_orders {

namespace controles {
// A check box of the order row: "1" checked, "0" unchecked.
std::function<void(platform::ui::TDBCheckBox&)> Marca(std::string nome);
// A radio group of the order row: its items and the value each stores.
std::function<void(platform::ui::TDBRadioGroup&)>
Opcoes(std::string nome, std::vector<std::pair<std::string, std::string>> itens, int colunas);
void BotaoDeLista(platform::ui::TSpeedButton& b);
void SomenteLeitura(platform::ui::TDBGrid& g);
void Negrito(platform::ui::TDBText& t);
// A field of the order row that is computed, shown only.
std::function<void(platform::ui::TDBEdit&)> Calculado(std::string nome);
// A field shown in a fixed width.
std::function<void(platform::ui::TDBText&)> Nome(std::string campo);
// The characters a party's name beside its code is given: room for a registered name as the
// usual ones run ("Fazenda Santa Rita Agropecuária Ltda" whole), fixed so that nothing moves
// when a search fills it.
inline constexpr int kLarguraNome = 40;
// A total shown right-justified in bold.
std::function<void(platform::ui::TDBText&)> Total(std::string campo);
} // namespace controles

} // namespace zepta::purchase_orders
