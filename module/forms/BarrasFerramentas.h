#pragma once
// The tool bars the module's dialogs share, as rows of their tables of controls: the look of a
// record dialog's bar button and divider, and the OK/Cancel bar of the search and filter dialogs.
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"

#include <string>
#include <utility>

namespace zepta::forms {

// A button of a record dialog's tool bar: flat, 70 by 26, bold navy text.
void BotaoDeBarra(platform::ui::TSpeedButton& b);
// The divider between groups of a tool bar's buttons.
void DivisorDeBarra(platform::ui::TToolButton& t);
// A search button beside an edit ("...", flat), and a panel that only groups (no border, no caption).
void BotaoLupa(platform::ui::TSpeedButton& b);
void PainelSemBorda(platform::ui::TPanel& p);
// A data-aware control's settings: bound to the field `nome`; a label of a field that keeps its
// width (no auto size).
inline auto Campo(std::string nome)
{
    return [nome = std::move(nome)](auto& c) { c.SetDataField(nome); };
}
inline auto TextoDe(std::string nome)
{
    return [nome = std::move(nome)](auto& t) {
        t.SetDataField(nome);
        t.SetAutoSize(false);
    };
}

// The OK/Cancel tool bar: `barra` (named ToolBar1, showing captions) placed on the form at
// `lugar`, with B_OK ("&OK") and B_Cancela ("&Cancela") tied to the dialog's handlers. A bar
// without a place is not laid out by the table (an aligned bar arranges its own buttons).
platform::ui::table::Table BarraOKCancela(platform::ui::TToolBar*& barra, platform::ui::TSpeedButton*& ok,
                                          platform::ui::TSpeedButton*& cancela, platform::ui::table::Handler clicaOK,
                                          platform::ui::table::Handler clicaCancela,
                                          platform::ui::table::Place lugar = {});

} // namespace zepta::forms
