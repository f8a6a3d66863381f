#pragma once
// The title detail's payment modality rows: made with the detail, given what they need of its
// title, and opened from its modality buttons through the detail's Dialogos ("Modalidade" alters
// the current row, "Modalidade.Nova" adds one, "Modalidade.Exclui" deletes it).
#include <string>

namespace platform::ui {
class Component;
class TForm;
} // namespace platform::ui

namespace zepta::payables {

class TF_Titulo_Pagar_Detalhe;
class TModalidadesTitulo;

// The detail's modality rows (made with the detail).
TModalidadesTitulo& ModalidadesDoTitulo(TF_Titulo_Pagar_Detalhe& detalhe);

// Makes the detail's modality rows and sets its openers in Dialogos; the detail's constructor
// calls it once.
void PreparaModalidades(TF_Titulo_Pagar_Detalhe& detalhe);

// The modality screen on a row of bank `banco` (kept in the dataset only) of a title being typed
// in the demo database, ready to be shown (the layout name "CNAB 240" for the newer Bradesco tab).
platform::ui::TForm* TituloPagarModalidadeDemonstracao(platform::ui::Component* owner, int banco,
                                                       const std::string& leiaute = "");

} // namespace zepta::payables
