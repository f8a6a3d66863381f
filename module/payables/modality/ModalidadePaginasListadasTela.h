#pragma once
// The pages of the banks whose forms the database lists (41, 422, 637, 756) on the modality screen:
// their clearing-house, document-type and occurrence choices and the service-type, complement and
// TED-purpose lookups over the bank's lists, and what a page's and a new row's routines say of them.
#include "module/payables/modality/ModalidadeLeiauteTela.h"
#include "module/payables/modality/ModalidadePaginasListadas.h"
#include "module/payables/modality/ModalidadeTelaContexto.h"

#include "platform/db/dataset/DataSource.h"

#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::payables {

class ModalidadePaginasListadasTela {
public:
    // `complementos` and `finalidadesTed`: the bank's service-type complements and TED purposes.
    ModalidadePaginasListadasTela(ContextoTelaModalidade& contexto, ModalidadeLeiauteTela& leiaute,
                                  platform::db::Query& complementos, platform::db::Query& finalidadesTed);

    platform::db::DataSource DS_CompTipoServicoPagto, DS_FinalidadeTedPagto;
    void LinhasListadas(platform::ui::table::Table& t, const std::string& pagina);
    // What a listed bank's page and new-row routines say about its choices, lookups and labels.
    void paginaListadaMostrada(AbaControles& a, int banco, const PaginaListada& p);
    void novaLinhaListadaAplicada(AbaControles& a, int banco, const NovaLinhaListada& n);

private:
    ContextoTelaModalidade& ctx_;
    ModalidadeLeiauteTela& leiaute_;
    platform::db::Query& complementos_;
    platform::db::Query& finalidadesTed_;
};

} // namespace zepta::payables
