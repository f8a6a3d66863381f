#pragma once
// Small steps the title's units share: a number that reads NULL as 0, a statement run with its
// values bound, and the first column of a query's first row.
#include "module/common/U_FuncoesBanco.h"

#include <string>

namespace zepta::payables {

double Numero(const Variant& v);
void ExecutaSQL(const std::string& sql, const ParametrosSQL& valores);
// Null when the query returns no row.
Variant ValorSQL(const std::string& sql, const ParametrosSQL& valores);

} // namespace zepta::payables
