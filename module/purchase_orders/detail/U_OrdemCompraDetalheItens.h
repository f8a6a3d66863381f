#pragma once
// The order detail's "Itens" tab: the items grid and its update statements, the item buttons (add,
// change and delete through the items dialog) with the item row's defaults and save rule; the
// order totals computed from the items, the seller's Funrural rate and its display, and the
// assessor's commission on the order and on each item.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAba.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::purchase_orders {

class TF_OrdemCompraItens;

class OrdemCompraDetalheItens {
public:
    explicit OrdemCompraDetalheItens(const ContextoAba& contexto);

    platform::db::Query Q_Item_Ordem_Compra_Gado;
    platform::db::UpdateSQL Upd_Item_Ordem_Compra;
    platform::db::DataSource DS_Item_Ordem_Compra_Gado;
    struct TComissaoEspecie {
        int idEspecieComissao = 0;
        int utiliza = 0;
        int permite_alterar_aliquota = 0;
    };
    platform::db::Query Q_Totais;
    // The assessor's commission type and whether it is a percentage per species.
    TComissaoEspecie ComissaoEspecie(const std::string& codigoAssessor);
    // The species' rate under the commission type; an error naming the type when it has none.
    double aliquotaComissaoEspecie(int idTipoComissao, int idEspecieGado);
    // False, after a warning, when the company validates negotiated species and a lot is closed.
    bool validarLoteEncerradoComNegociacaoOC();
    // Recomputes the order's value, heads, tax-table value, ICMS and Funrural from its items.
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

    // The tab's controls and the grid menu, with their handlers.
    platform::ui::table::Table linhas();

private:
    TF_OrdemCompraDetalhe& tela;
    // The items dialog while one of the tab's actions shows it.
    TF_OrdemCompraItens* dialogo_ = nullptr;
};

} // namespace zepta::purchase_orders
