#pragma once
// The title detail's "Favorecido" tab: the party paid instead of the supplier, one of the
// favoured entities of the supplier's bank accounts.
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

class TituloPagarAbaFavorecido {
public:
    explicit TituloPagarAbaFavorecido(const ContextoAbaTitulo& contexto);

    // The favoured party and the modality buttons.
    void B_FavorecidoClick(platform::ui::Component* Sender);
    void DBEdit_FavorecidoExit(platform::ui::Component* Sender);
    platform::ui::table::Table linhasFavorecido();
    void rotuloDocumentoFavorecido(const std::string& tipoPessoa);

    // The tab's controls, made by its rows.
    platform::ui::TTabSheet* TS_Favorecido;
    platform::ui::TLabel* Label_Favorecido;
    platform::ui::TDBEdit* DBEdit_Favorecido;
    platform::ui::TSpeedButton* B_Favorecido;
    platform::ui::TLabel* Label_RazaoFavorecido;
    platform::ui::TDBText* DBText_RazaoFavorecido;
    platform::ui::TLabel* Label_CnpjFavorecido;
    platform::ui::TDBText* DBText_CnpjFavorecido;
    platform::ui::TLabel* Label_BancoFavorecido;
    platform::ui::TDBText* DBText_BancoFavorecido;
    platform::ui::TLabel* Label_AgenciaFavorecido;
    platform::ui::TDBText* DBText_AgenciaFavorecido;
    platform::ui::TLabel* Label_ContaFavorecido;
    platform::ui::TDBText* DBText_ContaFavorecido;

private:
    ContextoAbaTitulo c;
};

} // namespace zepta::payables
