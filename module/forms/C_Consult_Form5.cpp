/*
 * Builds the consult screen's toolbar from a table of controls and reacts to two actions. The
 * search click makes the focused control give up the focus, and a title click passes the grid's
 * query and the column's field name to the shared sorting function. The detail, print and chart
 * buttons get no click handler here, so a descendant has to supply theirs.
 */
#include "module/forms/C_Consult_Form5.h"
#include "module/forms/BarrasFerramentas.h"

#include "module/forms/C_DetailGrid5.h"
#include "module/forms/C_EntryGrid5.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;

TF_Consult_Form5::TF_Consult_Form5(ui::Component* owner)
    : TF_Single_Form5(owner)
{
    using namespace ui::table;
    using F = TF_Consult_Form5;
    Build(
        *this,
        {
            {New(ToolButton1, DivisorDeBarra), "ToolButton1", "ToolBar1"},
            {New(B_Localiza, BotaoDeBarra),
             "B_Localiza",
             "ToolBar1",
             "&Localizar",
             "Localiza um registro",
             {},
             On(&F::B_LocalizaClick)},
            {New(b_detalhe, BotaoDeBarra), "b_detalhe", "ToolBar1", "&Detalhes", "Exibir detalhes do item selecionado"},
            {New(b_imprime, BotaoDeBarra), "b_imprime", "ToolBar1", "&Imprime", "Imprimir os dados da consulta"},
            {New(b_grafico, BotaoDeBarra), "b_grafico", "ToolBar1", "&Gráfico", "Exibir o gráfico da consulta"},
        });
    // Built but hidden: a form that offers a chart has to show the button itself.
    b_grafico->SetVisible(false);
    PrintDialog1 = ui::Make<ui::TPrintDialog>(this, "PrintDialog1");
}

void TF_Consult_Form5::B_LocalizaClick(ui::Component*) { SetActiveControl(nullptr); }

void TF_Consult_Form5::CliqueTitulo(ui::TColumn& Column)
{
    // The cast also gives null for a grid with no dataset, and the click then does nothing.
    auto* q = dynamic_cast<db::Query*>(Column.Grid().DataSet());
    if (q == nullptr)
        return;
    // The column may go with the query's close: keep the name.
    const std::string campo = Column.FieldName;
    OrdenaPorTitulo(*q, campo, MarcadorWhere::QuandoSemOrderBy);
}

} // namespace zepta::forms
