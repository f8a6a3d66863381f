#pragma once
// The title detail's "Favorecido" tab: the party paid instead of the supplier, one of the
// favoured entities of the supplier's bank accounts.
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

class TituloPagarAbaFavorecido {
public:
    explicit TituloPagarAbaFavorecido(TF_Titulo_Pagar_Detalhe& detalhe);

    // The favoured party and the modality buttons.
    void B_FavorecidoClick(platform::ui::Component* Sender);
    void DBEdit_FavorecidoExit(platform::ui::Component* Sender);
    platform::ui::table::Table linhasFavorecido();
    void rotuloDocumentoFavorecido(const std::string& tipoPessoa);

private:
    TF_Titulo_Pagar_Detalhe& f;
};

} // namespace zepta::payables
