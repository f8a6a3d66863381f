#pragma once
// The title detail's "Anexos" tab (the files attached to the title: added, changed and deleted
// through the attachment dialog, opened from the grid's "Arquivo" link) and the invoice tab's
// buttons (the invoice's due dates and its attachments).
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

class TituloPagarAbaAnexos {
public:
    explicit TituloPagarAbaAnexos(const ContextoAbaTitulo& contexto);

    platform::db::Query Q_TituloPagarAnexos;
    platform::db::UpdateSQL Upd_TituloPagarAnexos;
    platform::db::DataSource DS_TituloPagarAnexos;

    // The attachments: their rows reopened for the title, the tab's buttons (the attachment dialog
    // stores the chosen file with its row) and the file's link.
    void ReabreAnexos();
    void MostraAbaAnexos();
    void B_AdicionaAnexoClick(platform::ui::Component* Sender);
    void B_ModificaAnexoClick(platform::ui::Component* Sender);
    void B_ExcluiAnexoClick(platform::ui::Component* Sender);
    void DBGridAnexosCellClick(platform::ui::TColumn& Column);
    platform::ui::table::Table linhasAnexos();
    void criaAnexos();

    // The tab's controls, made by its rows.
    platform::ui::TTabSheet* TS_Anexos;
    platform::ui::TSpeedButton* B_AdicionaAnexo;
    platform::ui::TSpeedButton* B_ModificaAnexo;
    platform::ui::TSpeedButton* B_ExcluiAnexo;
    platform::ui::TDBGrid* DBGridAnexos;
    platform::ui::TPopupMenu* PopupAnexos;
    platform::ui::TMenuItem* AdicionaAnexo1;
    platform::ui::TMenuItem* ModificaAnexo1;
    platform::ui::TMenuItem* ExcluiAnexo1;

private:
    ContextoAbaTitulo c;
};

} // namespace zepta::payables
