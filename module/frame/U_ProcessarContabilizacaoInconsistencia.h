#pragma once
// The report of the inconsistencies that a failed accounting posting left in the session's
// inconsistency table: a list on screen and a printed page report.
#include "module/forms/C_Form5.h"

#include <memory>
#include <string>

namespace platform::db {
class DataSource;
class Query;
}
namespace platform::ui {
class TcxGrid;
class TcxGridDBTableView;
}

namespace zepta::frame {

class TF_ProcessarContabilizacaoInconsistencia : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_ProcessarContabilizacaoInconsistencia, forms::TF_Single_Form5)
    explicit TF_ProcessarContabilizacaoInconsistencia(platform::ui::Component* owner);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    std::string sEmpresaContabil;
    std::string sPeriodoContabil;
    std::unique_ptr<platform::db::Query> Q_Inconsistencia;
    std::unique_ptr<platform::db::DataSource> DS_Inconsistencia;
    platform::ui::TcxGrid* cxGrid1;
    platform::ui::TcxGridDBTableView* cxGrid1DBTableView1;
    platform::ui::TToolButton* ToolButton_Divisor;
    platform::ui::TSpeedButton* B_Imprime;

    void FormCreate(platform::ui::Component* Sender) override;
    void B_ImprimeClick(platform::ui::Component* Sender);
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

} // namespace zepta::frame
