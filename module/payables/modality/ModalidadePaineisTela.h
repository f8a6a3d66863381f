#pragma once
// Panels some banks add on the modality screen: Santander's observation on its tab, Itaú's payer
// and drawer on its boleto page; the Banco do Brasil list's values for the chosen item (nothing
// unless the modality bank is 1); Santander's page by the form chosen; the show steps of the older
// Bradesco credit page's payee bank and of the layout choices on the bar code.
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/ModalidadeTelaContexto.h"

#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::payables {

class ModalidadePaineisTela {
public:
    explicit ModalidadePaineisTela(ContextoTelaModalidade& contexto);

    void LinhasObservacao(platform::ui::table::Table& t, const AbaBanco& a);
    void LinhasPaineis(platform::ui::table::Table& t, const std::string& pagina);
    void AplicaFormaLancamentoBB();
    // Santander's tab made the active one and its page captioned by the form chosen.
    void paginaSantander(AbaControles& a, std::size_t pagina);
    void bancoBradescoAoMostrar();
    void leiautesAoMostrar();

private:
    ContextoTelaModalidade& ctx_;
};

} // namespace zepta::payables
