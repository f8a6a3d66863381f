#pragma once
// The supplier's bank data written back from a screen that holds newer ones (a title's payment
// modality, an order's advance or payee account), with the audit line of the supplier registry
// that tells each value before and after.
#include "platform/db/engine/Value.h"

#include <string>
#include <vector>

namespace zepta::payables {

// The form whose rights govern the supplier registry, and under whose name its audit lines go.
inline constexpr const char* kFormularioFornecedor = "F_Fornecedor";

// One value of the supplier row written back: its audit label, its column and the new value; a
// check digit kept in a column beside it (agency, account) is shown with it as "number-digit".
struct CampoFornecedor {
    const char* Rotulo;
    const char* Coluna;
    platform::db::Value Valor;
    const char* ColunaDigito = nullptr;
    platform::db::Value Digito = {};
};

// The supplier row whose `chave` column (CODIGO_FORNECEDOR or ID_ENTIDADE) holds `valor` takes the
// fields, bound, and the registry's audit gets "Fornecedor: CODE; Label: before -> after; ...".
// `marca` is the program-number comment the statements carry ("" for none). False, with nothing
// written, when there is no such supplier.
bool GravaNoFornecedor(const char* chave, const platform::db::Value& valor, const std::vector<CampoFornecedor>& campos,
                       const std::string& marca);

} // namespace zepta::payables
