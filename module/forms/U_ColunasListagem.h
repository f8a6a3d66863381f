#pragma once
// Placing the columns of a listing built from a grid: a heading in the column-header area and a
// data text in the detail band, side by side 10 units apart. A column past the band's width turns
// the page to landscape; one past even that is left out.
#include "platform/report/Report.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::db {
class DataSet;
class Field;
}

namespace zepta::forms {

struct ColunaListagem {
    platform::report::Label* Titulo;
    platform::report::TextElement* Dado; // a data text, or an empty label for a column without a field
    int Esquerda, Largura; // units (96-dpi pixels)
};

struct PaginaListagem {
    platform::report::Report* relatorio;
    platform::report::Band* cabecalho; // the band holding the headings
    double topoCabecalho, alturaCabecalho; // units, inside that band
    platform::report::Band* detalhe;
    double alturaDetalhe;
    const platform::db::DataSet* dataset;
    std::vector<ColunaListagem>* colunas;
    std::function<void()> paraPaisagem; // turns the page and moves what follows the band
    std::optional<double> fonteDado; // points; none: the report's font
};

// Returns whether the column was kept.
bool AdicionaColunaListagem(PaginaListagem& pagina, const std::string& titulo, int largura, const std::string& campo,
                            platform::db::Field* field, platform::report::Alignment alinhamentoTitulo,
                            platform::report::Alignment alinhamentoDado);

} // namespace zepta::forms
