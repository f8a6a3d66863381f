#pragma once
// The adviser's commission as the order reads it: the order's commission is typed by hand when
// the adviser's commission type calculates by a fixed value (method "F").
#include "platform/db/dataset/Params.h"

#include <string>

namespace zepta::purchase_orders {

// The rule: a commission type with this method of calculation has its value typed on the order.
bool ComissaoDigitada(const std::string& metodoCalculo);

// The method of calculation of the commission type of the adviser (by his entity id); empty when
// he has none.
std::string MetodoCalculoComissao(const platform::db::Variant& idEntidadeAssessor);

// Whether the order's commission is typed for this adviser.
bool AssessorDigitaComissao(const platform::db::Variant& idEntidadeAssessor);

} // namespace zepta::purchase_orders
