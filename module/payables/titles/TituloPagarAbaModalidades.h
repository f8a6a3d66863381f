#pragma once
// The title detail's "Modalidade Pagamento" tab: the title's payment modality rows with their
// totals, opened in the modality screen through the detail's Dialogos.
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

class TituloPagarAbaModalidades {
public:
    explicit TituloPagarAbaModalidades(TF_Titulo_Pagar_Detalhe& detalhe);

    void B_AdicionaModalidadeClick(platform::ui::Component* Sender);
    void B_ModificaModalidadeClick(platform::ui::Component* Sender);
    void B_ExcluiModalidadeClick(platform::ui::Component* Sender);
    void DBGridModalidadeDblClick(platform::ui::Component* Sender);
    // Reopens the modality rows and their totals.
    void ReabreModalidades();
    platform::ui::table::Table linhasModalidades();
    void ligaModalidades();
    void abreDialogo(const char* nome);

private:
    TF_Titulo_Pagar_Detalhe& f;
};

} // namespace zepta::payables
