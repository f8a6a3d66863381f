#pragma once
// The title detail's "Conversão" tab: the conversion that consumed or produced the title, with its
// origin titles (each with the value the conversion took from it) and its destination titles
// (each with its own value). The tab is shown only for a title that a conversion names.
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

class TituloPagarAbaConversao {
public:
    explicit TituloPagarAbaConversao(const ContextoAbaTitulo& contexto);

    platform::db::Query Q_ConversaoOrigem;
    platform::db::DataSource DS_ConversaoOrigem;
    platform::db::Query Q_ConversaoDestino;
    platform::db::DataSource DS_ConversaoDestino;
    // The conversion tab: its titles reopened, the tab shown when a conversion names the title.
    void ReabreConversao();

    // The tab's rows, built with the form's; its grids and query set up once they are made.
    platform::ui::table::Table linhasConversao();
    void criaConversao();

    // The tab's controls, made by its rows.
    platform::ui::TTabSheet* TS_Conversao;
    platform::ui::TLabel* Label_Conversao;
    platform::ui::TLabel* lblConversao;
    platform::ui::TLabel* Label_DataConversao;
    platform::ui::TLabel* lblDataConversao;
    platform::ui::TLabel* Label_ValorConversao;
    platform::ui::TLabel* lblValorConversao;
    platform::ui::TGroupBox* GB_ConversaoOrigem;
    platform::ui::TDBGrid* DBGridConversaoOrigem;
    platform::ui::TGroupBox* GB_ConversaoDestino;
    platform::ui::TDBGrid* DBGridConversaoDestino;

private:
    // The conversion grids draw the title being edited in navy bold; the history draws a reversal
    // in red.
    void DBGridConversaoDrawColumnCell(platform::ui::TDBGrid& Grade, int Row, platform::ui::TColumn& Column,
                                       platform::ui::CellStyle& Style);
    ContextoAbaTitulo c;
};

} // namespace zepta::payables
