#pragma once
// A small form with data-aware controls, a banded grid and a planner over in-memory datasets.
// The model tests drive it and the Qt front end's tests render it.
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/UI.h"
#include "platform/ui/data/Data.h"

namespace sample {

using namespace platform::ui;

class TSampleDataForm : public TForm {
public:
    ZEPTA_UI_CLASS(TSampleDataForm, TForm)
    explicit TSampleDataForm(Component* owner);

    platform::db::MemoryDataSet MainTable; // orders: one per calendar item and grid row
    platform::db::DataSource DS_Main;
    platform::db::MemoryDataSet Q_Empresa; // production lines for the lookup box
    platform::db::DataSource DS_Empresa;

    TPanel* Panel_Dados;
    TLabel* Label_Linha;
    TDBLookupComboBox* DBLookupComboBox1;
    TLabel* Label_Pecuarista;
    TDBEdit* DBEdit1; // "Pecuarista"
    TDBEdit* DBEdit2; // "Cabeças"
    TDBText* DBText1; // "Valor Total"
    TDBCheckBox* DBCheckBox1; // "1" / "0"
    TDBRadioGroup* DBRadioGroup1; // "C" / "P"
    TDBDateEdit* DBDateEdit1; // "Data Abate"

    TcxGrid* cxGrid1;
    TcxGridDBBandedTableView* cxGrid1DBBandedTableView1;
    TcxGridDBBandedColumn* colOrdem;
    TcxGridDBBandedColumn* colPecuarista;
    TcxGridDBBandedColumn* colCabeca;
    TcxGridDBBandedColumn* colValor;
    TcxGridDBBandedColumn* colSituacao;

    TDBPeriodSource* DBPeriodSource1;
    TDBPlanner* DBPlanner2;
    int DoubleClicks = 0;
    std::string LastKey;
};

// The sample's base date: the planner shows 14 days either side of it.
double SampleBaseDate();

} // namespace sample
