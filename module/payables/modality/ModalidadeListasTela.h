#pragma once
// The older Bradesco list's and the HSBC list's effects around the page on the modality screen:
// after a choice in the list, or as the tab is shown (then nothing is written to a stored row).
#include "module/payables/modality/ModalidadeTelaContexto.h"

#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::payables {

class ModalidadeListasTela {
public:
    explicit ModalidadeListasTela(ContextoTelaModalidade& contexto);

    void AjustaEfeitosListaFixa(bool Escolha);
    // A balance-enquiry time left: refused, and the focus kept, unless empty or a time of day.
    void HoraConsultaSaldoExit(platform::ui::Component* Sender);
    // The older Bradesco credit page's instruction, document type and balance time.
    void linhasListaFixa(platform::ui::table::Table& t, const std::string& pagina);

private:
    ContextoTelaModalidade& ctx_;
};

} // namespace zepta::payables
