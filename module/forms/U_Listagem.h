#pragma once
// The older listing, built from a plain data grid's visible columns on the older report base page;
// headings and data texts take the alignments of the grid column's title and cells.
#include "module/common/U_LinhasRelatorio.h"
#include "module/forms/U_ColunasListagem.h"
#include "module/forms/U_Relatorio_Default.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class TDBGrid;
class TColumn;
}

namespace zepta::forms {

class TF_Listagem : public TF_Relatorio_Default {
public:
    ZEPTA_UI_CLASS(TF_Listagem, TF_Relatorio_Default)
    explicit TF_Listagem(platform::ui::Component* owner);
    ~TF_Listagem() override;

    void CriaRelatorio(platform::ui::TDBGrid* Grid);
    void AdicionaColunaListagem(platform::ui::TColumn& Coluna);

    static constexpr double kTopoCabecalhoColunas = 49, kAlturaCabecalhoColunas = 18;
    platform::report::Band& DetailBand1;
    platform::report::Line* LinhaRodape;
    const std::vector<ColunaListagem>& Colunas() const { return colunas_; }

protected:
    void AntesDeImprimir() override;
    void DepoisDeImprimir() override;

private:
    void ParaPaisagem();
    std::unique_ptr<TLinhasDataSet> linhas_;
    std::optional<TParadaDataSet> parada_;
    std::vector<ColunaListagem> colunas_;
};

// The module's listing instance, into which the callers create it.
extern TF_Listagem* F_Listagem;

} // namespace zepta::forms
