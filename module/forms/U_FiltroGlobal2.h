#pragma once
// The criteria-grid filter dialog of the newer browse lists: the user lists criteria (connector,
// column, operator, one or two values); on OK they become the WHERE part of the list's query,
// the new statement is checked by a dry run that returns no rows, and only then the list takes
// it and reopens. Columns come only from the list's own fields and operators only from the
// fixed list; every typed value is a bound parameter of the type of its column.
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/data/CtrlGrid.h"
#include "platform/ui/data/DBControls.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zepta::forms {

// One criterion as the criteria table holds it.
struct Criterio {
    std::string conector, campo, operador, valor1, valor2;
};

// The operators of the dialog, as its list shows them (sorted).
const std::vector<std::string>& OperadoresFiltro();

// A value typed for a date column that does not read as day/month/year.
struct DataInvalida : std::runtime_error {
    DataInvalida()
        : std::runtime_error("Data Inválida!\nFormato válido : DD/MM/AAAA")
    {
    }
};

// The WHERE part built from criteria: the marker and condition lines, and the values bound to
// their parameters. `valido` is false when a criterion cannot make a usable statement (a column
// the list does not have, an unknown operator, a value its numeric column cannot take).
struct FiltroMontado {
    std::vector<std::string> linhas;
    std::vector<std::pair<std::string, platform::db::Variant>> valores;
    bool valido = true;
};
// Builds the filter part for the list `tabela` (its fields give the columns and their types).
// Throws DataInvalida for a value of a date column that is not a date.
FiltroMontado MontaFiltro(const std::vector<Criterio>& criterios, const platform::db::DataSet& tabela);

class TF_FiltroGlobal2 : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_FiltroGlobal2, platform::ui::TForm)
    explicit TF_FiltroGlobal2(platform::ui::Component* owner);

    // Shows the dialog over the list's open query; on OK with a statement that the dry run
    // accepts, gives `MTable` the new filter part, reopens it and sets OK.
    void Filtro(platform::db::Query& MTable);

    bool OK = false;
    std::string CampoDefault;
    std::vector<platform::db::Variant> ParametersValues;

    platform::db::Query Q_Criterio;
    platform::db::UpdateSQL Upd_Criterio;
    platform::db::DataSource DS_Criterio;
    platform::db::Query QryTeste;

    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;
    platform::ui::TPanel* Panel_Cabecalho;
    platform::ui::TLabel* Label_Titulo;
    platform::ui::TLabel* Label_Campo;
    platform::ui::TLabel* Label_Operador;
    platform::ui::TLabel* Label_Valor;
    platform::ui::TDBNavigator* DBNavigator1;
    platform::ui::TDBCtrlGrid* DBCtrlGrid1;
    platform::ui::TDBComboBox* DBCB_Conector;
    platform::ui::TDBComboBox* DBCB_Campo;
    platform::ui::TDBComboBox* DBCB_Operador;
    platform::ui::TDBEdit* DBE_Valor1;
    platform::ui::TDBEdit* DBE_Valor2;

    void B_OKClick(platform::ui::Component* Sender);
    void B_CancelaClick(platform::ui::Component* Sender);
    void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);

private:
    void NovoCriterio();
    void Valor1Clique();
    void Valor2Clique();
    void OperadorMudou();
    std::vector<Criterio> Criterios();
    void DefineParametros(platform::db::Query& q, const platform::db::Params& originais, const FiltroMontado& filtro);
};

} // namespace zepta::forms
