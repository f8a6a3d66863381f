#pragma once
// The title detail's "Modalidade Pagamento" tab: the title's payment modality rows with their
// totals. The tab holds the rows (TModalidadesTitulo) and opens them in the modality screen.
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <functional>
#include <string>

namespace zepta::payables {

class TModalidadesTitulo;

// What the modality tab reads beyond the common context.
struct ContextoAbaModalidades {
    ContextoAbaTitulo Aba;
    // The payments of the title that no modality row carries, reversed ones taken off.
    std::function<double()> TotalPagoSemModalidade;
    // The title's net value recomputed.
    std::function<void()> CalculaValorLiquido;
    // The detail's row stored without the title's own checks (before a new title's first
    // modality, which needs the title stored).
    std::function<void()> GravaLinha;
    // Enables or disables the favoured party's code and search (on the "Favorecido" tab).
    std::function<void(bool)> HabilitaFavorecido;
};

class TituloPagarAbaModalidades {
public:
    explicit TituloPagarAbaModalidades(ContextoAbaModalidades contexto);

    // The title's modality rows, made by ligaModalidades with the detail as their owner.
    TModalidadesTitulo& Linhas();

    void B_AdicionaModalidadeClick(platform::ui::Component* Sender);
    void B_ModificaModalidadeClick(platform::ui::Component* Sender);
    void B_ExcluiModalidadeClick(platform::ui::Component* Sender);
    void DBGridModalidadeDblClick(platform::ui::Component* Sender);
    // Reopens the modality rows and their totals.
    void ReabreModalidades();
    platform::ui::table::Table linhasModalidades();
    void ligaModalidades();

    // The tab's controls, made by its rows.
    platform::ui::TTabSheet* TS_Modalidade;
    platform::ui::TSpeedButton* B_AdicionaModalidade;
    platform::ui::TSpeedButton* B_ModificaModalidade;
    platform::ui::TSpeedButton* B_ExcluiModalidade;
    platform::ui::TDBGrid* DBGridModalidade;
    platform::ui::TLabel* Label_ValorCarteira;
    platform::ui::TDBEdit* DBEdit_ValorCarteira;
    platform::ui::TLabel* Label_TotalModalidade;
    platform::ui::TLabel* lblTotalModalidade;
    platform::ui::TLabel* Label_ModalidadeBaixada;
    platform::ui::TLabel* lblModalidadeBaixada;

private:
    ContextoAbaTitulo c;
    ContextoAbaModalidades m_;
    TModalidadesTitulo* linhas_ = nullptr;
};

} // namespace zepta::payables
