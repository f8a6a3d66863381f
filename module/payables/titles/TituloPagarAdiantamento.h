#pragma once
// The payable title of a purchase order's advance: made over a new title of the title list's
// dataset with the advance's data, or the stored one reopened, each shown in the title detail
// locked the way an advance's title is.
#include "platform/db/engine/Value.h"

#include <optional>
#include <string>

namespace platform::ui {
class Component;
}

namespace zepta::payables {

// What the advance gives its title.
struct DadosTituloAdiantamento {
    platform::db::Value Empresa;
    platform::db::Value EmpresaLocal;
    double Fornecedor = 0; // none when 0
    platform::db::Value DataPagamento;
    platform::db::Value Valor;
    std::string Numero;
    double Empenho = 0;
    platform::db::Value Especie;
    bool OrdemAprovada = false;
};

// Shows the detail over a new title of origin "A" with the advance's data; origin, supplier and
// value are locked and no other title is made from there. The key of the title stored, none
// when the user left without storing it (never the dataset's current row).
std::optional<double> CriaTituloAdiantamento(platform::ui::Component* owner, const DadosTituloAdiantamento& dados);

// Shows the stored title `chave` for change, its origin locked and "Novo" hidden; a user who may
// not see it is told so.
void AbreTituloAdiantamento(platform::ui::Component* owner, double chave);

} // namespace zepta::payables
