#pragma once
// The order detail's "Itens" tab: the items grid and its update statements, the item buttons (add,
// change and delete through the items dialog) with the item row's defaults and save rule; the
// order totals computed from the items, the seller's Funrural rate and its display, and the
// assessor's commission on the order and on each item.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheEstado.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "module/purchase_orders/order/U_OrdemCompraItens.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/data/DBGrid.h"

#include <functional>
#include <string>

namespace zepta::purchase_orders {

class TOrdemCompraServico;

// What the items tab is given by the detail that holds it.
struct ContextoAbaItens {
    platform::ui::TForm& Dono; // owns the tab's controls and the items dialog
    OrdemEditada Ordem; // the order row edited
    std::function<double()> IdOrdem;
    platform::db::Query& Parametros; // the company's general parameters
    platform::db::Query& ParametroCompra; // the company's purchase parameters
    TOrdemCompraServico& Servico;
    platform::ui::TPopupMenu& MenuGrade; // the items grid's menu (Adiciona1, Modifica1, Exclui1)
    // The commission and Funrural controls of the detail's totals.
    platform::ui::TLabel& lb_Comissao;
    platform::ui::TDBEdit& DBE_Comissao;
    platform::ui::TLabel& Label27;
    platform::ui::TLabel& Label31;
    platform::ui::TLabel& lblFunrural;
    // The detail's state the tab reads.
    const bool& LiberandoFaturamento; // a release for billing posts the items
    // What an item's steps update elsewhere in the detail: the discount link waiting for the item
    // being edited (forgotten, noted from the item as it is posted, made once it is stored), the
    // discount rows of a species whose last item went (where the company controls discounts), the
    // advances, and the price status the quotas give an item as it is posted.
    std::function<void()> EsqueceDescontoPendente;
    std::function<void(platform::db::DataSet&)> AnotaDescontoDoItem;
    std::function<void()> VinculaDescontoDoItem;
    std::function<void(double empresa, double especie, double ordem, double item)> RemoveDescontoDaEspecie;
    std::function<void()> AtualizaAdiantamentos;
    std::function<void(platform::db::DataSet&)> StatusPrecoItem;
    // Steps of the detail: saves the order row; reopens the payment forms.
    std::function<void()> GravaOrdem;
    std::function<void()> ReabreFormasPagamento;
    // The buttons' rules: items may still be added under supervision; the negotiated value may
    // change (false after a message).
    std::function<bool()> IncluiSupervisionado;
    std::function<bool()> AutorizaAlteracaoNegociacao;
};

class OrdemCompraDetalheItens {
public:
    explicit OrdemCompraDetalheItens(const ContextoAbaItens& contexto);
    // The add, change and delete buttons and the grid's editing by the detail's state.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- the tab's controls ----
        platform::ui::TDBGrid* DBGrid13 = nullptr;
        platform::ui::TSpeedButton* SpeedButton6 = nullptr; // add
        platform::ui::TSpeedButton* SpeedButton11 = nullptr; // change
        platform::ui::TSpeedButton* SpeedButton13 = nullptr; // delete
        platform::ui::TLabel* lblCabecasItens = nullptr; // the order's heads and total
        platform::ui::TDBText* DBTextCabecasItens = nullptr;
        platform::ui::TLabel* lblTotalCompra = nullptr;
        platform::ui::TDBText* DBTextTotalCompra = nullptr;
    };

    // ---- the commission and Funrural state the tab keeps ----
    // The assessor types the commission value or not.
    void PermiteDigitarComissao(bool digita) { digitaComissao_ = digita; }
    // The assessor the item commission rates follow.
    int AssessorAnterior() const { return assessorAnterior_; }
    void GuardaAssessorAnterior(int codigo) { assessorAnterior_ = codigo; }
    // The seller's Funrural rate shown; none until it is read again.
    double AliquotaFunrural() const { return aliquotaFunrural_; }
    void ZeraAliquotaFunrural() { aliquotaFunrural_ = 0; }
    // The order's items read again; whether there are any.
    void ReabreItens();
    bool TemItens() const { return Q_Item_Ordem_Compra_Gado.Active() && !Q_Item_Ordem_Compra_Gado.IsEmpty(); }

    platform::db::Query Q_Item_Ordem_Compra_Gado;
    platform::db::UpdateSQL Upd_Item_Ordem_Compra;
    platform::db::DataSource DS_Item_Ordem_Compra_Gado;
    using TComissaoEspecie = purchase_orders::TComissaoEspecie;
    // The assessor's commission type and whether it is a percentage per species.
    TComissaoEspecie ComissaoEspecie(const std::string& codigoAssessor);
    // The species' rate under the commission type; an error naming the type when it has none.
    double aliquotaComissaoEspecie(int idTipoComissao, int idEspecieGado);
    // False, after a warning, when the company validates negotiated species and a lot is closed.
    bool validarLoteEncerradoComNegociacaoOC();
    // Stores the order's value, heads, tax-table value, ICMS and Funrural, and its instalments,
    // from its stored items (the order's totals step), and shows them on the order row. Runs in
    // the save of every item change.
    void CalculaTotais();
    void atualizaAliquotaFunrural();
    void DigitaValorComissao();
    void HabilitaValorComissao(bool habilita);
    void ligaItens();
    void AtualizaComissaoItens(); // commission display and item commission rates
    void ExibeFunrural(); // Funrural check box, label and rate
    // ---- the item buttons and the item row's defaults and save rule ----
    platform::db::Query Q_AtualizaPauta;
    void SpeedButton6Click(platform::ui::Component* Sender); // new item
    void SpeedButton11Click(platform::ui::Component* Sender); // change the current item
    void SpeedButton13Click(platform::ui::Component* Sender); // delete the current item
    void Q_Item_Ordem_Compra_GadoAfterInsert(platform::db::DataSet& DataSet);
    void Q_Item_Ordem_Compra_GadoBeforePost(platform::db::DataSet& DataSet);
    // The audit text of the current item.
    std::string textoAuditoriaItem();
    // Saves the order row being inserted or edited and puts it back in edit.
    void gravaOrdemAntesDoItem(bool reabreFormas);
    void ligaItensDialogo();
    // What the items dialog is given: the item rows of this tab and the order's.
    ContextoItensDialogo ContextoDoDialogo();

    // The tab's controls and the grid menu, with their handlers.
    platform::ui::table::Table linhas();

private:
    friend struct AcessoAba;
    Controles c_;
    ContextoAbaItens contexto_;
    bool digitaComissao_ = false;
    int assessorAnterior_ = 0;
    double aliquotaFunrural_ = 0;
    // The items dialog while one of the tab's actions shows it.
    TF_OrdemCompraItens* dialogo_ = nullptr;
    template <class Acao> void usaDialogo(Acao acao);
};

} // namespace zepta::purchase_orders
