#pragma once
// The buyer's confirmation of a new socio-environmental monitoring request: the rural property
// (asked only when the order offers more than one, through the IN-list key 26), the priority
// and an observation. The order detail creates the dialog once, fills key 26, presets the
// priority, shows it modally and then reads vConfirmaSolicitacao, Prioridade(), the observation
// and ID_PROPRIEDADE_RURAL of the current row of Q_Propriedade.
#include "module/forms/C_Form5.h"
#include "platform/ui/data/DBControls.h"

#include <memory>

namespace platform::db {
class DataSource;
class Query;
}

namespace zepta::integrations {

// The IN-list key through which the caller offers the properties.
inline constexpr int kChavePropriedadesMonitoramento = 26;

class TF_OrdemCompraDetalhePrioridadeMonitoramento : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraDetalhePrioridadeMonitoramento, forms::TF_Single_Form5)
    explicit TF_OrdemCompraDetalhePrioridadeMonitoramento(platform::ui::Component* owner);
    ~TF_OrdemCompraDetalhePrioridadeMonitoramento() override;

    // The user pressed "Solicitar" during the last show.
    bool vConfirmaSolicitacao = false;
    bool vNovaSolicitacao = false;

    platform::ui::TSpeedButton* btnSolicitar;
    platform::ui::TPanel* pnlPropriedade;
    platform::ui::TLabel* lblPropriedade;
    platform::ui::TDBLookupComboBox* cmbPropriedade;
    platform::ui::TRadioGroup* rdgPrioridade;
    platform::ui::TGroupBox* gbObservacao;
    platform::ui::TMemo* edtObservacao;
    // The offered properties: id_propriedade_rural, "Descrição", "Cep", "Endereço", "Telefone".
    std::unique_ptr<platform::db::Query> Q_Propriedade;
    std::unique_ptr<platform::db::DataSource> DS_Propriedade;

    // The value of the chosen priority item: 0 "Normal", 1 "Urgente".
    int Prioridade() const;
    void SetPrioridade(int valor);

    void FormCreate(platform::ui::Component* Sender) override;
    void FormShow(platform::ui::Component* Sender) override;
    void btnSolicitarClick(platform::ui::Component* Sender);
};

extern TF_OrdemCompraDetalhePrioridadeMonitoramento* F_OrdemCompraDetalhePrioridadeMonitoramento;

// The registry's sample: the dialog over the demo database with two properties of one seller
// offered, so the property panel shows.
platform::ui::TForm* PrioridadeMonitoramentoDemonstracao(platform::ui::Component* owner);

} // namespace zepta::integrations
