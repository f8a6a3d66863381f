#pragma once
// The tax guides on the payment-modality screen: the controls of the tax and vehicle pages, the
// FGTS boxes and HSBC's payment code, the panels the page set-up shows per form of payment, the
// payment-code lookups and searches, the Unibanco social-security searches and the FGTS boxes.
#include "module/payables/modality/ModalidadeTelaContexto.h"
#include "module/payables/modality/ModalidadeTributos.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::payables {

class ModalidadeTributosTela {
public:
    explicit ModalidadeTributosTela(ContextoTelaModalidade& contexto);

    // The fixed tax service types of the bank whose tab shows.
    platform::db::Query Q_TipoServicoTributo;
    platform::db::DataSource DS_TipoServicoTributo;
    // The social-security code list of the Unibanco tab, as the search dialog's statement.
    const std::string SQL_CodigosGps = SqlCodigosGps();

    // The rows of page `p` of bank tab `a`.
    void LinhasTributo(platform::ui::table::Table& t, const AbaBanco& a, const PaginaBanco& p);
    // The panels of the row's form of payment.
    void AjustaPaineisTributo();
    void CodigoPagamentoExit(platform::ui::Component* Sender);
    void CodigoPagamentoClick(platform::ui::Component* Sender);
    void CodigoPagamentoKeyDown(platform::ui::Component* Sender, platform::ui::Key& Key,
                                platform::ui::ShiftState Shift);
    void psqCodPagGPSUnbClick(platform::ui::Component* Sender);
    void psqTipoDocUnbClick(platform::ui::Component* Sender);
    void dbeCodReceitaUnbKeyDown(platform::ui::Component* Sender, platform::ui::Key& Key,
                                 platform::ui::ShiftState Shift);
    void dbeTipoDocUnbKeyDown(platform::ui::Component* Sender, platform::ui::Key& Key, platform::ui::ShiftState Shift);
    void CaixaFgtsChange(platform::ui::Component* Sender);

private:
    void pesquisaCodigosGps(const char* edicao, int coluna, const char* campo);
    ContextoTelaModalidade& ctx_;
};

} // namespace zepta::payables
