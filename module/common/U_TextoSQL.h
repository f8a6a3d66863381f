#pragma once
// The texts of the statements the dialogs and browse lists rewrite, pure text without a database:
// - the marker lines: a statement the module rewrites carries the comment lines
//   "/* Clausula WHERE */" (the filter part follows) and "/* Clausula ORDER BY */" (the sort part
//   follows), in that order;
// - a column name as a quoted identifier;
// - the LIKE patterns of a search by the start, the end or any part of a text.
// A rewritten statement is set on its query whole (StringList::SetLines or SetText), so the query
// closes and parses it once.
#include <string>

namespace zepta {

inline constexpr const char* kMarcaWhere = "/* Clausula WHERE */";
inline constexpr const char* kMarcaOrderBy = "/* Clausula ORDER BY */";

// A column name between double quotes, a double quote inside it doubled.
std::string NomeEntreAspas(const std::string& nome);

// Where the searched text stands in the values it matches.
enum class PosicaoLike { Iniciado, Finalizado, Contendo };
// The LIKE pattern of the text: "text%", "%text" or "%text%".
std::string PadraoLike(const std::string& texto, PosicaoLike posicao);

} // namespace zepta
