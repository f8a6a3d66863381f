/*
 * Builds a form in which one in-memory table of four orders feeds single-field editors, a banded
 * grid and a day planner, so all of them show the same data. The constructor fills the two
 * datasets first, connects each to its data source, and then creates the controls that bind to
 * those sources by field name. The grid and the editors read the orders through the same source,
 * and the planner reads them through a period source that turns each record into an item. Dates
 * derive from one fixed base day, which keeps the contents the same on every run. Double clicks in
 * the planner are recorded in members of the form.
 */
#include "tests/platform/ui/data/SampleDataForm.h"
#include "platform/sys/DateTime.h"

namespace sample {

namespace db = platform::db;

// A fixed day in place of today's date. The value counts in days, so adding 2 gives 13 March 2024
// and subtracting 3 gives 8 March.
double SampleBaseDate() { return platform::sys::encodeDate(2024, 3, 11); }

namespace {
// Composes the planner item's text as small markup paragraphs, separated by line breaks, with the
// order number, seller and head count filled in.
std::string note(int order, const std::string& seller, int heads)
{
    return "<P align=\"center\" bgcolor=\"clSilver\"><B><FONT color=\"clGreen\">Liberado</FONT></B></P>\r\n"
           "<P align=\"left\">O.C: Nº " +
        std::to_string(order) +
        "</P>\r\n"
        "<P align=\"left\">Pec: " +
        seller +
        "</P>\r\n"
        "<P align=\"left\">Cabeças: " +
        std::to_string(heads) + "</P>";
}
} // namespace

TSampleDataForm::TSampleDataForm(Component* owner)
    : TForm(owner)
{
    SetName("F_SampleData");
    SetCaption("Ordens de Compra de Matéria Prima");
    SetBounds(0, 0, 885, 560);

    // The lookup list: its key is what an order stores, its description what the user sees.
    Q_Empresa.Name = "Q_Empresa";
    Q_Empresa.AddFieldDef("ID_LINHA_PRODUCAO", db::FieldType::Integer);
    Q_Empresa.AddFieldDef("DESCRICAO", db::FieldType::String, 40);
    Q_Empresa.CreateDataSet();
    Q_Empresa.AppendRecord({1, "Bovinos"});
    Q_Empresa.AppendRecord({2, "Suínos"});
    // Appending moves through the records, so the cursor is put back on the first one before
    // anything is bound.
    Q_Empresa.First();
    DS_Empresa.SetDataSet(&Q_Empresa);

    MainTable.Name = "MainTable";
    // The order of these definitions is a contract: the records below are appended by position, so
    // a field inserted here needs a value at the same place there.
    MainTable.AddFieldDef("Número Ordem Compra", db::FieldType::Integer);
    MainTable.AddFieldDef("Pecuarista", db::FieldType::String, 40);
    MainTable.AddFieldDef("CABECA", db::FieldType::Integer);
    MainTable.AddFieldDef("Valor Total", db::FieldType::Float);
    MainTable.AddFieldDef("Situação", db::FieldType::String, 2);
    MainTable.AddFieldDef("Data Abate", db::FieldType::DateTime);
    MainTable.AddFieldDef("CAMPO_RESOURCE", db::FieldType::Integer);
    MainTable.AddFieldDef("NUMERO_DESCRICAO_OC", db::FieldType::Memo);
    MainTable.AddFieldDef("PESO_MORTO", db::FieldType::String, 1);
    MainTable.AddFieldDef("FRETE", db::FieldType::String, 1);
    MainTable.AddFieldDef("ID_LINHA_PRODUCAO", db::FieldType::Integer);
    MainTable.CreateDataSet();
    struct Row {
        int order;
        const char* seller;
        int heads;
        double value;
        const char* situation;
        // Offset in days from the base date, negative for earlier days.
        int day;
        // Goes into the field the planner uses as resource. Orders 1001 and 1002 fall on the same
        // day and differ here, 0 and 1, so they get separate positions.
        int pos;
    };
    const Row rows[] = {
        {1001, "João da Silva", 40, 98500.0, "PE", 0, 0},
        {1002, "Maria Souza", 25, 61250.5, "FE", 0, 1},
        {1003, "Pedro Lima", 60, 150200.0, "AP", 2, 0},
        {1004, "Ana Costa", 12, 30100.0, "CA", -3, 0},
    };
    // The last three values are the same for each order: "1" matches the check box's checked
    // value, "C" the first radio choice, and 1 the key of "Bovinos" in the lookup list.
    for (const Row& r : rows)
        MainTable.AppendRecord({r.order, r.seller, r.heads, r.value, r.situation,
                                db::Variant::date(SampleBaseDate() + r.day), r.pos, note(r.order, r.seller, r.heads),
                                "1", "C", 1});
    // Set on the field and not on a control, so it belongs to the data that several controls
    // share.
    MainTable.FieldByName("Valor Total").SetDisplayFormat("##,###,##0.00");
    // Makes order 1001 the current record, the one the single-field editors show.
    MainTable.First();
    DS_Main.SetDataSet(&MainTable);

    // Make gives the control its owner and name; the parent, which decides where it appears, is
    // set separately.
    Panel_Dados = Make<TPanel>(this, "Panel_Dados");
    Panel_Dados->SetParent(this);
    // The panel takes 120 at the top and the grid 180 at the bottom; the planner, aligned to the
    // client area, gets what is left of the form's 560.
    Panel_Dados->SetAlign(Align::Top);
    Panel_Dados->SetHeight(120);
    Label_Linha = Make<TLabel>(this, "Label_Linha");
    Label_Linha->SetParent(Panel_Dados);
    Label_Linha->SetCaption("Linha Produção");
    DBLookupComboBox1 = Make<TDBLookupComboBox>(this, "DBLookupComboBox1");
    DBLookupComboBox1->SetParent(Panel_Dados);
    // Two sources meet here: the list source supplies the choices, and the data source further
    // down names the order field that holds the chosen key. Both fields happen to have the same
    // name.
    DBLookupComboBox1->SetListSource(&DS_Empresa);
    DBLookupComboBox1->SetKeyField("ID_LINHA_PRODUCAO");
    DBLookupComboBox1->SetListField("DESCRICAO");
    DBLookupComboBox1->SetDataSource(&DS_Main);
    DBLookupComboBox1->SetDataField("ID_LINHA_PRODUCAO");
    Label_Pecuarista = Make<TLabel>(this, "Label_Pecuarista");
    Label_Pecuarista->SetParent(Panel_Dados);
    Label_Pecuarista->SetCaption("Pecuarista");
    DBEdit1 = Make<TDBEdit>(this, "DBEdit1");
    DBEdit1->SetParent(Panel_Dados);
    DBEdit1->SetDataSource(&DS_Main);
    DBEdit1->SetDataField("Pecuarista");
    DBEdit2 = Make<TDBEdit>(this, "DBEdit2");
    DBEdit2->SetParent(Panel_Dados);
    DBEdit2->SetDataSource(&DS_Main);
    DBEdit2->SetDataField("CABECA");
    DBText1 = Make<TDBText>(this, "DBText1");
    DBText1->SetParent(Panel_Dados);
    DBText1->SetDataSource(&DS_Main);
    DBText1->SetDataField("Valor Total");
    DBCheckBox1 = Make<TDBCheckBox>(this, "DBCheckBox1");
    DBCheckBox1->SetParent(Panel_Dados);
    DBCheckBox1->SetCaption("Peso Morto");
    // These strings must match what the table stores, since PESO_MORTO is a one-character text
    // field and not a boolean.
    DBCheckBox1->SetValueChecked("1");
    DBCheckBox1->SetValueUnchecked("0");
    DBCheckBox1->SetDataSource(&DS_Main);
    DBCheckBox1->SetDataField("PESO_MORTO");
    DBRadioGroup1 = Make<TDBRadioGroup>(this, "DBRadioGroup1");
    DBRadioGroup1->SetParent(Panel_Dados);
    DBRadioGroup1->SetCaption("Frete");
    DBRadioGroup1->SetItems({"A Cargo do Comprador", "A Cargo do Produtor"});
    // Paired with the captions by position: a stored "C" selects "A Cargo do Comprador" and "P"
    // selects "A Cargo do Produtor".
    DBRadioGroup1->SetValues({"C", "P"});
    DBRadioGroup1->SetDataSource(&DS_Main);
    DBRadioGroup1->SetDataField("FRETE");
    DBDateEdit1 = Make<TDBDateEdit>(this, "DBDateEdit1");
    DBDateEdit1->SetParent(Panel_Dados);
    DBDateEdit1->SetDataSource(&DS_Main);
    DBDateEdit1->SetDataField("Data Abate");

    cxGrid1 = Make<TcxGrid>(this, "cxGrid1");
    cxGrid1->SetParent(this);
    cxGrid1->SetAlign(Align::Bottom);
    cxGrid1->SetHeight(180);
    // The local name is an alias for the member, so both refer to the same view.
    auto* view = cxGrid1DBBandedTableView1 = Make<TcxGridDBBandedTableView>(this, "cxGrid1DBBandedTableView1");
    view->SetDataSource(&DS_Main);
    view->OptionsView.Footer = true;
    view->OptionsView.GroupByBox = false;
    // Bands are numbered in the order they are added, and the columns below refer to them by that
    // number: 0 for "Ordem", 1 for "Valor a Pagar".
    view->AddBand("Ordem", 397);
    view->AddBand("Valor a Pagar", 696);
    colOrdem = view->CreateBandedColumn("colOrdem", 0);
    colOrdem->SetFieldName("Número Ordem Compra");
    colOrdem->SetCaption("O.C.");
    colOrdem->SetEditable(false);
    // Counts records, while the head count and value columns below show sums.
    colOrdem->Summary.FooterKind = SummaryKind::Count;
    colOrdem->Summary.FooterFormat = "Total:,0";
    colPecuarista = view->CreateBandedColumn("colPecuarista", 0);
    colPecuarista->SetFieldName("Pecuarista");
    colPecuarista->SetCaption("Pecuarista");
    colPecuarista->Properties.CharCase = CharCase::UpperCase;
    colCabeca = view->CreateBandedColumn("colCabeca", 1);
    colCabeca->SetFieldName("CABECA");
    colCabeca->SetCaption("Cabeças");
    // Refuses text that isn't a number as well as zero and negative values, and supplies the
    // message to show. The entered value itself is left untouched.
    colCabeca->Properties.OnValidate = [](TcxGridDBColumn&, db::Variant& v, std::string& error, bool& refused) {
        auto n = platform::sys::tryStrToFloat(v.asText());
        if (!n || *n <= 0) {
            refused = true;
            error = "Informe a quantidade de cabeças";
        }
    };
    colCabeca->Summary.FooterKind = SummaryKind::Sum;
    colCabeca->Summary.FooterFormat = ",0";
    colValor = view->CreateBandedColumn("colValor", 1);
    colValor->SetFieldName("Valor Total");
    colValor->SetCaption("Valor Total");
    colValor->Properties.Alignment = Alignment::RightJustify;
    colValor->Summary.FooterKind = SummaryKind::Sum;
    colValor->Summary.FooterFormat = "##,###,##0.00";
    colSituacao = view->CreateBandedColumn("colSituacao", 1);
    colSituacao->SetFieldName("Situação");
    colSituacao->SetCaption("Situação");
    colSituacao->Properties.Kind = EditorKind::ComboBox;
    // Offers all six situation codes that the planner colours, including "AC" and "RE", which no
    // sample order uses.
    colSituacao->Properties.Items = {"PE", "FE", "AP", "AC", "RE", "CA"};
    // Ignores which cell is being drawn and looks only at the row's situation, so every cell of a
    // "CA" row, here order 1004, gets the colour. It looks the column up by field name, so the
    // view must keep a column for that field.
    view->OnCustomDrawCell = [](TcxGridDBTableView& v, int row, TcxGridDBColumn&, CellStyle& s) {
        if (v.DisplayText(row, *v.GetColumnByFieldName("Situação")) == "CA")
            s.fontColor = clFuchsia;
    };
    cxGrid1->SetActiveView(view);

    DBPeriodSource1 = Make<TDBPeriodSource>(this, "DBPeriodSource1");
    DBPeriodSource1->SetDataSource(&DS_Main);
    // Start and end read the same field, so each order occupies a single day.
    DBPeriodSource1->StartTimeField = "Data Abate";
    DBPeriodSource1->EndTimeField = "Data Abate";
    DBPeriodSource1->KeyField = "Número Ordem Compra";
    DBPeriodSource1->ResourceField = "CAMPO_RESOURCE";
    DBPeriodSource1->NotesField = "NUMERO_DESCRICAO_OC";
    DBPeriodSource1->ReadOnly = true;
    // Called with a record's fields and the item made from it. A situation outside the chain
    // leaves the item's font colour as it was. With the sample data, 1001 is black, 1002 red, 1003
    // blue and 1004 fuchsia.
    DBPeriodSource1->OnFieldsToItem = [](TDBPeriodSource&, db::DataSet& fields, TPlannerItem& item) {
        std::string s = fields.FieldByName("Situação").AsString();
        if (s == "PE")
            item.Font.Color = clBlack;
        else if (s == "FE")
            item.Font.Color = clRed;
        else if (s == "RE")
            item.Font.Color = clGreen;
        else if (s == "AP")
            item.Font.Color = clBlue;
        else if (s == "AC")
            item.Font.Color = clPurple;
        else if (s == "CA")
            item.Font.Color = clFuchsia;
    };
    DBPlanner2 = Make<TDBPlanner>(this, "DBPlanner2");
    DBPlanner2->SetParent(this);
    DBPlanner2->SetAlign(Align::Client);
    DBPlanner2->SetPlannerType(PlannerType::DayPeriod);
    DBPlanner2->DateFormat = "DD/MM/YYYY";
    DBPlanner2->DayNames = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    DBPlanner2->SetPositions(100);
    DBPlanner2->SetPositionWidth(90);
    DBPlanner2->DefaultItem.Color = 8454143;
    // Month and year are taken from the base date, so they can't drift from the period set below.
    auto civil = platform::sys::decodeDateTime(SampleBaseDate());
    DBPlanner2->SetMonth(civil.month);
    DBPlanner2->SetYear(civil.year);
    // Covers 26 February to 25 March 2024, fourteen days either side of the base date, which
    // includes the offsets from -3 to 2 of the sample orders.
    DBPlanner2->SetPeriod(SampleBaseDate() - 14, SampleBaseDate() + 14);
    // The same fourteen as in the period's start, so the view opens at the base date and not at
    // the beginning of the period.
    DBPlanner2->SetFirstVisibleColumn(14);
    DBPlanner2->SetItemSource(DBPeriodSource1);
    // Counts the double clicks and keeps the key of the last item, so a test can see that the
    // event arrived and for which order.
    DBPlanner2->OnItemDblClick = [this](TPlanner&, TPlannerItem& item) {
        ++DoubleClicks;
        LastKey = item.DBKey;
    };
}

} // namespace sample
