#pragma once
// Service types on the modality screen: the service-type and purpose choices of a page, and the
// controls and items the row's form of payment opens or shows on its bank's tab.
#include "module/payables/modality/ModalidadePaginasListadasTela.h"
#include "module/payables/modality/ModalidadeTelaContexto.h"

#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::payables {

class ModalidadeServicosTela {
public:
    ModalidadeServicosTela(ContextoTelaModalidade& contexto, ModalidadePaginasListadasTela& listadas);

    void LinhasServico(platform::ui::table::Table& t, const std::string& pagina);
    void AjustaServicos();
    // A listed bank's credit page: its payee bank looked up when the row has one.
    void bancoDoCreditoListado(PaginaControles& p);

private:
    ContextoTelaModalidade& ctx_;
    ModalidadePaginasListadasTela& listadas_;
};

} // namespace zepta::payables
