#pragma once
// The consult form: the single form with a search button, details, print and chart actions for
// its descendants, and a printer dialog.
#include "module/forms/C_Form5.h"

namespace platform::ui {
class TColumn;
}

namespace zepta::forms {

class TF_Consult_Form5 : public TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_Consult_Form5, TF_Single_Form5)
    explicit TF_Consult_Form5(platform::ui::Component* owner);

    platform::ui::TToolButton* ToolButton1;
    platform::ui::TSpeedButton* B_Localiza;
    platform::ui::TSpeedButton* b_detalhe;
    platform::ui::TSpeedButton* b_imprime;
    platform::ui::TSpeedButton* b_grafico;
    platform::ui::TPrintDialog* PrintDialog1;

    virtual void B_LocalizaClick(platform::ui::Component* Sender);
    // A title click on a grid: sorts the grid's query by the column.
    void CliqueTitulo(platform::ui::TColumn& Column);
};

} // namespace zepta::forms
