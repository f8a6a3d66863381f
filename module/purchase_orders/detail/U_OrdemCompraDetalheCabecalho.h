#pragma once
// The order detail's header: the parties, dates and terms of the order (the "Geral" page), the
// transport page's carrier and freight payer, the receipt's own seller, property and receipt
// order link, and the integration origin; their controls, lookups and the checks run on leaving
// their fields.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAba.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <map>
#include <string>

namespace platform::ui {
class TSpeedButton;
class TDBEdit;
}

namespace zepta::purchase_orders {

class OrdemCompraDetalheCabecalho {
public:
    explicit OrdemCompraDetalheCabecalho(const ContextoAba& contexto);

    // The UF of the property as it was on entering its field.
    std::string GuardaEntradaUF;
    std::string GuardaSaidaUF;
    platform::db::Query Q_Entidade;
    // Reopens Q_Entidade on the entity of that code.
    void AtivaEntidade(const platform::db::Variant& codigo);
    // The responsible-for-slaughter panel by the slaughter type ("T": other owners).
    void HabilitaResponsavelAbate(const std::string& tipoAbate);
    void DBEdit1Exit(platform::ui::Component* Sender);
    void DBEdit2Exit(platform::ui::Component* Sender);
    void DBEdit3Enter(platform::ui::Component* Sender);
    void DBEdit1Enter(platform::ui::Component* Sender);
    void SpeedButton12Click(platform::ui::Component* Sender);
    void SpeedButton9Click(platform::ui::Component* Sender);
    void SpeedButton10Click(platform::ui::Component* Sender);
    void BTN_ResponsavelAbateClick(platform::ui::Component* Sender);
    void b_moedaClick(platform::ui::Component* Sender);
    void b_destino_abateClick(platform::ui::Component* Sender);
    void b_transportadoraClick(platform::ui::Component* Sender);
    void DBEdit3Exit(platform::ui::Component* Sender);
    void DBEDT_ResponsavelAbateExit(platform::ui::Component* Sender);
    void DBEdit7Exit(platform::ui::Component* Sender);
    void DBEdit4Exit(platform::ui::Component* Sender);
    void DBEdt_ProcedenciaExit(platform::ui::Component* Sender);
    void DBEdit6Exit(platform::ui::Component* Sender);
    void cxDBRadioGroup1Click(platform::ui::Component* Sender);
    void cxDBRadioGroupNegociacaoClick(platform::ui::Component* Sender);
    void SpeedButton14Click(platform::ui::Component* Sender);
    void ligaCabecalho();
    platform::db::Field& campoCabecalho(const char* nome);
    void editaCabecalho();
    bool temRelacionamento(double idEntidade, const char* tipo);
    double idEntidadeAtiva();
    void pesquisaCabecalho(platform::ui::TSpeedButton* botao, platform::ui::TDBEdit* edit, const char* campo,
                           const std::string& sql, const std::map<std::string, platform::db::Variant>& valores);
    void funruralDoPecuarista(bool padrao);
    bool pecuaristaValido();
    void VerificaPecuaristaAoMostrar(); // the seller's relationship and Funrural flag
    void abreTiposEntidade();
    platform::db::Variant tipoEntidade(const char* nome);
    // ---- the freight payer and the receipt's link ----
    void WimbelDBRadioGroup1Click(platform::ui::Component* Sender); // the freight payer locks the carrier
    void AtivaVinculoRecebimento(bool MostraMensagem = false); // the receipt-order link panel
    void VinculaOrdemRecebimento(const platform::db::Variant& IdOrdemCompra,
                                 const platform::db::Variant& IdOrdemRecebimento);
    void DBEditOrdemRecebimentoExit(platform::ui::Component* Sender);
    void bPesquisaOrdemRecebimentoClick(platform::ui::Component* Sender);
    void b_vincularOrdemRecebimentoClick(platform::ui::Component* Sender);
    void btnPecuaristaRecebClick(platform::ui::Component* Sender);
    void DBEditPecuaristaRecebExit(platform::ui::Component* Sender);
    void btnPropriedadeRecebClick(platform::ui::Component* Sender);
    void DBEditPropriedadeRecebExit(platform::ui::Component* Sender);
    // The controls of the header's pages, with their handlers.
    platform::ui::table::Table linhas();

private:
    TF_OrdemCompraDetalhe& tela;
};

} // namespace zepta::purchase_orders
