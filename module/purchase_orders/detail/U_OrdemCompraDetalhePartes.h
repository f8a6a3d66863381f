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

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        platform::ui::TPanel* Panel5 = nullptr; // buyer
        platform::ui::TLabel* lblComprador = nullptr;
        platform::ui::TDBEdit* DBEdit7 = nullptr;
        platform::ui::TSpeedButton* SpeedButton14 = nullptr;
        platform::ui::TDBText* DBText26 = nullptr;
        platform::ui::TPanel* PNL_ResponsavelAbate = nullptr;
        platform::ui::TLabel* lblResponsavelAbate = nullptr;
        platform::ui::TDBEdit* DBEDT_ResponsavelAbate = nullptr;
        platform::ui::TSpeedButton* BTN_ResponsavelAbate = nullptr;
        platform::ui::TDBText* DBTXT_ResponsavelAbate = nullptr;
        platform::ui::TPanel* pnlCartaoAssinatura = nullptr;
        platform::ui::TLabel* lblCartaoAssinatura = nullptr;
        platform::ui::TLabel* lblAssessor = nullptr;
        platform::ui::TDBEdit* DBEdit1 = nullptr;
        platform::ui::TSpeedButton* SpeedButton12 = nullptr;
        platform::ui::TDBText* DBText3 = nullptr;
        platform::ui::TLabel* lblPecuarista = nullptr;
        platform::ui::TDBEdit* DBEdit2 = nullptr;
        platform::ui::TSpeedButton* SpeedButton9 = nullptr;
        platform::ui::TDBText* DBText4 = nullptr;
        platform::ui::TLabel* lblPropriedade = nullptr;
        platform::ui::TDBEdit* DBEdit3 = nullptr;
        platform::ui::TSpeedButton* SpeedButton10 = nullptr;
        platform::ui::TDBText* DBText5 = nullptr;
        platform::ui::TLabel* LbCar = nullptr;
        platform::ui::TDBText* DBCar = nullptr;
    };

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
    friend struct AcessoAba;
    Controles c_;
    // The UF of the property as it was on entering its field, and on leaving it.
    std::string GuardaEntradaUF;
    std::string GuardaSaidaUF;
    CamposCabecalho& campos_;
    const ContextoCabecalho& ctx_;
    std::function<void(bool)> mostraFunrural_;
};

} // namespace zepta::purchase_orders
