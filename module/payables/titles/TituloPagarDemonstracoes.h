#pragma once
// The payable-title detail and the entry dialogs of its tabs (the attachments, the cost rows, the
// occurrences) over the list's empty selection on the demo database, each ready to be shown, the
// list form owned by `owner`.
namespace platform::ui {
class Component;
class TForm;
} // namespace platform::ui

namespace zepta::payables {

platform::ui::TForm* TituloPagarDetalheDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* AnexoTituloDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* CustoTituloDemonstracao(platform::ui::Component* owner);
platform::ui::TForm* OcorrenciaTituloDemonstracao(platform::ui::Component* owner);

// The installment dialog over the empty selection of a list, three installments typed.
platform::ui::TForm* GerarParcelasDemonstracao(platform::ui::Component* owner);

} // namespace zepta::payables
