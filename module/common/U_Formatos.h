#pragma once
// The display formats that the module's screens and reports share, named once.

namespace zepta {

// Amounts, rates and distances: two decimals with thousands grouping.
inline constexpr const char* FormatoValor = "##,###,##0.00";
// Weights: three decimals with thousands grouping.
inline constexpr const char* FormatoPeso = "##,###,##0.000";

} // namespace zepta
