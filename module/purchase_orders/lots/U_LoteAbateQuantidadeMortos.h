#pragma once
// The checks of the dead-animal counts typed when a lot's weighing is closed: the company must
// name the typings of animals dead in transit and in sequestration, the counts must match the
// weighings with those typings, and the lot cannot have more weighings than heads received.
// The dialog that takes the counts (the sequestration one typed) and stores them on the lot.
#include "module/common/U_Recusa.h"
#include "module/forms/C_DetailGrid5.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/data/DBControls.h"

#include <optional>

namespace zepta::purchase_orders {

struct MortosLote {
    double TipificacaoMortos = 0; // the company's typing of animals dead in transit (0: none)
    double TipificacaoSequestro = 0; // and in sequestration
    double MortosViagem = 0, MortosSequestro = 0; // as typed
    double PesagensViagem = 0, PesagensSequestro = 0; // the lot's weighings with those typings
    double Recebidos = 0; // heads of the lot's corral allocations, dead ones included
    double Pesadas = 0; // the lot's weighings
};
// The first check that fails, in their order (warnings).
std::optional<Recusa> RecusaMortosLote(const MortosLote& m);

// What the reclassification hands the dialog from the lot's weighings.
struct MortosDoLote {
    double IdLote = 0;
    double MortosViagem = 0; // dead in the lot's corral allocations
    double MortosSequestro = 0; // weighings with the sequestration typing
    double PesoViagem = 0, PesoSequestro = 0;
    double Empresa = 0;
    double Pesadas = 0;
};

class TF_LoteAbateQuantidadeMortos : public forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TF_LoteAbateQuantidadeMortos, forms::TF_DetailGrid5)
    explicit TF_LoteAbateQuantidadeMortos(platform::ui::Component* owner);
    ~TF_LoteAbateQuantidadeMortos() override;

    platform::ui::TGroupBox* grpQuantidade; // "Quantidade Animais"
    platform::ui::TLabel* Label1;
    platform::ui::TDBEdit* DBEdit1; // dead in transit (read-only)
    platform::ui::TLabel* Label2;
    platform::ui::TDBEdit* DBEdit9; // dead in sequestration
    platform::ui::TLabel* Label3;
    platform::ui::TDBEdit* DBEdit3; // total
    platform::ui::TGroupBox* grpPeso; // "Peso"
    platform::ui::TLabel* Label4;
    platform::ui::TDBEdit* DBEdit4;
    platform::ui::TLabel* Label5;
    platform::ui::TDBEdit* DBEdit5;
    platform::ui::TLabel* Label6;
    platform::ui::TDBEdit* DBEdit6;

    // The lot's counts (cached; its update writes the two counts by lot).
    platform::db::Query Q_Lote;
    platform::db::UpdateSQL Upd_Lote;
    platform::db::DataSource DS_Lote;
    // A save passed the checks.
    bool vConfirmado = false;

    // Opens the lot and puts it into edit with the counts and weights of its weighings.
    void Prepara(const MortosDoLote& m);
    // Prepared, shown as the edit of the lot; whether the counts were saved.
    bool Executa(const MortosDoLote& m);

    void FormShow(platform::ui::Component* Sender) override;
    void B_SairClick(platform::ui::Component* Sender) override;
    void DBEdit9Exit(platform::ui::Component* Sender);
    void MainTableBeforePost(platform::db::DataSet& DataSet);
};

// The registry's sample: the dialog on the demo lot.
platform::ui::TForm* MortosLoteDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
