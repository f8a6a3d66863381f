#pragma once
// The title detail's origin, the last field of the header: what each origin shows of the header
// and of the invoice tab, the company and collection place it fixes, and the change of origin
// that unlinks the title's entry invoices (asked, then done inside the title's save).
#include "module/payables/titles/TituloPagarAba.h"
#include "module/payables/titles/TituloPagarAbaDocumento.h"
#include "module/payables/titles/TituloPagarAbaNotas.h"
#include "module/payables/titles/TituloPagarAbaPartes.h"

#include "platform/ui/ControlTable.h"
#include "platform/ui/data/DBControls.h"

#include <string>

namespace zepta::payables {

class TituloPagarAbaOrigem {
public:
    // The origin shows and hides fields of `partes` and `documento` and the invoice tab `notas`.
    TituloPagarAbaOrigem(const ContextoAbaTitulo& contexto, TituloPagarAbaPartes& partes,
                         TituloPagarAbaDocumento& documento, TituloPagarAbaNotas& notas);

    void RG_OrigemEnter(platform::ui::Component* Sender);
    void RG_OrigemChange(platform::ui::Component* Sender);
    void RG_OrigemClick(platform::ui::Component* Sender);
    void RG_OrigemExit(platform::ui::Component* Sender);
    // What the origin shows: the invoice tab, the contract and the enrolment fields.
    void MostraPorOrigem(const std::string& origem);
    // The emission label and the invoice tab, shown for the origins that have an invoice.
    void MostraEmissaoENotas(const std::string& origem);
    // Whether the title has entry invoices (its own or due dates it pays), a pending unlink aside.
    bool TemNotasEntrada();
    // Inside the title's save: the unlinking of its entry invoices the user confirmed on a change
    // of origin.
    void DesvinculaNotasNaGravacao();
    // The origin's row, the last of the header above the tabs.
    platform::ui::table::Table linhasOrigem();

    platform::ui::TDBRadioGroup* RG_Origem;

private:
    ContextoAbaTitulo c;
    TituloPagarAbaPartes& partes_;
    TituloPagarAbaDocumento& documento_;
    TituloPagarAbaNotas& notas_;
    // The origin's position as the user entered the origins, put back when a change is refused.
    int oldOrigem_ = -1;
};

} // namespace zepta::payables
