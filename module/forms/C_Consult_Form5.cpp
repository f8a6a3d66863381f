#include "module/forms/C_Consult_Form5.h"

#include "module/forms/C_DetailGrid5.h"
#include "module/forms/C_EntryGrid5.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;

TF_Consult_Form5::TF_Consult_Form5(ui::Component* owner) : TF_Single_Form5(owner)
{
    ToolButton1 = ui::Make<ui::TToolButton>(this, "ToolButton1");
    ToolButton1->SetParent(ToolBar1);
    ToolButton1->SetStyle(ui::TToolButton::Style::Divider);
    B_Localiza = BotaoBarra(this, ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro");
    b_detalhe = BotaoBarra(this, ToolBar1, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado");
    b_imprime = BotaoBarra(this, ToolBar1, "b_imprime", "&Imprime", "Imprimir os dados da consulta");
    b_grafico = BotaoBarra(this, ToolBar1, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta");
    b_grafico->SetVisible(false);
    B_Localiza->OnClick = [this](ui::Component* s) { B_LocalizaClick(s); };
    PrintDialog1 = ui::Make<ui::TPrintDialog>(this, "PrintDialog1");
}

void TF_Consult_Form5::B_LocalizaClick(ui::Component*) { SetActiveControl(nullptr); }

void TF_Consult_Form5::CliqueTitulo(ui::TColumn& Column)
{
    auto* q = dynamic_cast<db::Query*>(Column.Grid().DataSet());
    if (q == nullptr)
        return;
    // The column may go with the query's close: keep the name.
    const std::string campo = Column.FieldName;
    OrdenaPorTitulo(*q, campo, MarcadorWhere::QuandoSemOrderBy);
}

} // namespace zepta::forms
