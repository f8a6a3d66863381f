#pragma once
// The parties of the order detail's header (the "Geral" page): the buyer, the responsible for a
// third party's slaughter, the assessor, the seller with the signature card warning and the
// property; their controls, lookups and the checks run on leaving their fields.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheCabecalhoCampos.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheEstado.h"
#include "platform/ui/ControlTable.h"

#include <functional>
#include <string>

namespace platform::ui {
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBMemo;
class TDBRadioGroup;
class TDBText;
class TGroupBox;
class TLabel;
class TPanel;
class TSpeedButton;
} // namespace platform::ui

namespace zepta::purchase_orders {

class OrdemCompraDetalhePartes {
public:
    // `mostraFunrural` shows the order's Funrural check box (a seller who has it withheld).
    OrdemCompraDetalhePartes(CamposCabecalho& campos, std::function<void(bool)> mostraFunrural);

    platform::ui::TPanel* Panel5; // buyer
    platform::ui::TLabel* lblComprador;
    platform::ui::TDBEdit* DBEdit7;
    platform::ui::TSpeedButton* SpeedButton14;
    platform::ui::TDBText* DBText26;
    platform::ui::TPanel* PNL_ResponsavelAbate;
    platform::ui::TLabel* lblResponsavelAbate;
    platform::ui::TDBEdit* DBEDT_ResponsavelAbate;
    platform::ui::TSpeedButton* BTN_ResponsavelAbate;
    platform::ui::TDBText* DBTXT_ResponsavelAbate;
    platform::ui::TPanel* pnlCartaoAssinatura;
    platform::ui::TLabel* lblCartaoAssinatura;
    platform::ui::TLabel* lblAssessor;
    platform::ui::TDBEdit* DBEdit1;
    platform::ui::TSpeedButton* SpeedButton12;
    platform::ui::TDBText* DBText3;
    platform::ui::TLabel* lblPecuarista;
    platform::ui::TDBEdit* DBEdit2;
    platform::ui::TSpeedButton* SpeedButton9;
    platform::ui::TDBText* DBText4;
    platform::ui::TLabel* lblPropriedade;
    platform::ui::TDBEdit* DBEdit3;
    platform::ui::TSpeedButton* SpeedButton10;
    platform::ui::TDBText* DBText5;
    platform::ui::TLabel* LbCar;
    platform::ui::TDBText* DBCar;

    // The UF of the property as it was on entering its field.
    std::string GuardaEntradaUF;
    std::string GuardaSaidaUF;
    // The responsible-for-slaughter panel by the slaughter type ("T": other owners).
    void DBEdit1Enter(platform::ui::Component* Sender);
    void DBEdit1Exit(platform::ui::Component* Sender);
    void SpeedButton12Click(platform::ui::Component* Sender);
    void DBEdit2Exit(platform::ui::Component* Sender);
    void SpeedButton9Click(platform::ui::Component* Sender);
    void funruralDoPecuarista(bool padrao);
    bool pecuaristaValido();
    void VerificaPecuaristaAoMostrar(); // the seller's relationship and Funrural flag
    void DBEdit3Enter(platform::ui::Component* Sender);
    void DBEdit3Exit(platform::ui::Component* Sender);
    void SpeedButton10Click(platform::ui::Component* Sender);
    void DBEDT_ResponsavelAbateExit(platform::ui::Component* Sender);
    void BTN_ResponsavelAbateClick(platform::ui::Component* Sender);
    void DBEdit7Exit(platform::ui::Component* Sender);
    void SpeedButton14Click(platform::ui::Component* Sender);
    void HabilitaResponsavelAbate(const std::string& tipoAbate);
    // The locks of the assessor and of the other parties, with their search buttons.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);
    void MostraCartaoAssinatura(const AvisoCartaoAssinatura& aviso);
    // The buyer's line shown by the purchase parameters; whether it shows.
    void MostraComprador(bool mostra);
    bool CompradorVisivel() const;
    // The property's CAR shown beside its name.
    void MostraCar();
    // The responsible's panel shows exactly for a third party's slaughter ("T").
    void MostraResponsavelAbate(const std::string& tipoAbate);
    // The focus on the first field: the buyer's, else the assessor's.
    void FocaPrimeiroCampo();
    // A new order: the parties' fields enabled, the focus on the assessor's.
    void HabilitaCamposNovaOrdem();
    // The assessor's field takes the focus, so that the field being left runs its exit step: false
    // when that field refused its value and kept the focus.
    bool DeixaCampoAtual();
    // The search buttons enabled.
    void HabilitaPesquisas();
    // The property field's handlers (the integration origin edits as it does).
    platform::ui::table::Handlers CampoPropriedade();
    // The slaughter type chosen: the responsible's panel follows it, on a new order its field too.
    void TipoAbate(const std::string& tipoAbate, bool novo);
    // The buyer, the responsible and the signature card warning (the first line of the page).
    platform::ui::table::Table linhasPessoas();
    // The assessor, seller and property.
    platform::ui::table::Table linhas();

private:
    CamposCabecalho& campos_;
    const ContextoCabecalho& ctx_;
    std::function<void(bool)> mostraFunrural_;
};

} // namespace zepta::purchase_orders
