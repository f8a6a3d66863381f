#pragma once
// What a field may hold beyond its column's type, declared once on its dataset: checked where a
// person types the value and again when the row is stored, refused naming the field's caption.
#include "platform/db/dataset/DataSet.h"

#include <functional>
#include <string>

namespace zepta {

// A number above zero: a weight or a yield a price is computed from ("Valor deve ser maior que
// zero: -300").
void DominioPositivo(platform::db::DataSet& d, const std::string& campo);
// A code that names a row of its lookup: `sql` selects a row for the code bound as :CODIGO, its
// other parameters taking the row's fields of their names ("Código não cadastrado: 99").
void DominioCodigo(platform::db::DataSet& d, const std::string& campo, std::string sql);
// A text of digits only, as an agency, an account or a bank number ("Informe somente números:
// 34x6").
void DominioDigitos(platform::db::DataSet& d, const std::string& campo);
// A text that is a number or a date by the kind its row names: `tipo` gives the kind of the row
// being edited ("N" a number, "D" a date typed as day, month and year; any other kind takes any
// text). `legenda` names the field when no control of the screen is bound to it.
void DominioPorTipo(platform::db::DataSet& d, const std::string& campo, std::function<std::string()> tipo,
                    std::string legenda);

// A text the database reads as a number (TO_NUMBER), and one that is a real date as day, month
// and year, with or without its slashes ("32012027" is none).
bool TextoNumero(const std::string& texto);
bool TextoData(const std::string& texto);

} // namespace zepta
