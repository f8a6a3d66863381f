#pragma once
// A listing built at run time from what a grid view shows: one column per grid column (its title
// as the heading, its width, its field as the data), under the report base page's header and
// above its footer. A column past the page's width turns the page to landscape; one that does not
// fit even then is left out, and later narrower columns are still placed after the last kept.
#include "module/common/U_LinhasRelatorio.h"
#include "module/forms/U_ColunasListagem.h"
#include "module/forms/U_Relatorio_Default5.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class TDBGrid;
class TColumn;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
class TcxGridDBColumn;
class TcxGridDBBandedColumn;
}
namespace platform::db {
class DataSet;
class Field;
}

namespace zepta::forms {

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    ZEPTA_UI_CLASS(TF_Listagem5, TF_Relatorio_Default5)
    explicit TF_Listagem5(platform::ui::Component* owner);
    ~TF_Listagem5() override;

    // Builds the columns: every column of a data grid or a table view (hidden ones too), only the
    // visible columns of a banded view (band by band). Without a dataset the listing has no columns.
    void CriaRelatorio(platform::ui::TDBGrid* Grid);
    void CriaRelatorio(platform::ui::TcxGridDBTableView* cxGridTV);
    void CriaRelatorio(platform::ui::TcxGridDBBandedTableView* cxGridBDTV);

    void AdicionaColunaGrid(platform::ui::TColumn& Coluna);
    void AdicionaColunaCxGrid(platform::ui::TcxGridDBColumn* Coluna);
    void AdicionaColunaCxGridBanda(platform::ui::TcxGridDBBandedColumn* Coluna);

    // The column-header band lies under the page header's own elements, in the same band.
    static constexpr double kTopoCabecalhoColunas = 66, kAlturaCabecalhoColunas = 20;
    platform::report::Band& DetailBand1;
    platform::report::Line* LinhaRodape; // the footer band's top edge

    const std::vector<ColunaListagem>& Colunas() const { return colunas_; }

protected:
    void AntesDeImprimir() override;
    void DepoisDeImprimir() override;

private:
    void Vincula(platform::db::DataSet* ds);
    void AdicionaColuna(const std::string& titulo, int largura, const std::string& campo, platform::db::Field* field,
                        bool direita);
    void ParaPaisagem();
    std::unique_ptr<TLinhasDataSet> linhas_;
    std::optional<TParadaDataSet> parada_;
    std::vector<ColunaListagem> colunas_;
};

} // namespace zepta::forms
