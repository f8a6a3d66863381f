#pragma once
// The order detail's "Tabela de Descontos" tab: the company's discount rows linked to the order
// for the species of its items (linked when an item is stored, unlinked when its species leaves the
// order), the insert dialog of the company's rows and the change of a row's percentage.
#include "module/common/U_Consulta.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheEstado.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBGrid.h"

#include <functional>
#include <optional>
#include <string>

namespace zepta::purchase_orders {

// What the discount tables tab is given by the detail: the owner of its dialogs, the order row it
// edits and its number, the company's purchase and general parameters, and the lots' step after
// a row's percentage is stored.
struct ContextoAbaTabelaDesconto {
    platform::ui::Component& Dono;
    OrdemEditada Ordem;
    std::function<double()> IdOrdem;
    std::function<platform::db::Query&()> ParametroCompra;
    platform::db::Query& Parametros;
    // The lots' values panel reread and the purchase authority reprocessed (when it is on).
    std::function<void()> DescontoGravado;
};

class OrdemCompraDetalheTabelaDesconto {
public:
    explicit OrdemCompraDetalheTabelaDesconto(ContextoAbaTabelaDesconto contexto);

    platform::db::Query Q_TabelaDesconto;
    platform::db::UpdateSQL UDT_TabelaDesconto;
    platform::db::DataSource DS_TabelaDesconto;
    platform::db::Query Q_ConsultaTabelaDesconto;
    // Links every company row of the species not yet linked to the order; reloads the list.
    void InsereTabelaDescontoEspecie(double empresa, double especie, double ordem);
    // Unlinks the order's rows of the species and company unless another item of the order has
    // the species; reloads the list.
    void RemoveTabelaDescontoEspecie(double empresa, double especie, double ordem, double item);
    // The item being saved asks for its species' links (the discount control on, a new item or
    // a changed species); they are made by VinculaDescontoDoItem once the item is stored.
    void AnotaDescontoDoItem(platform::db::DataSet& item);
    void VinculaDescontoDoItem();
    // Nothing noted from an earlier item is left to link (an item's add or change begins).
    void EsqueceDescontoPendente() { descontoPendente_.reset(); }
    bool ControleDesconto();
    void AbreTabelaDesconto();
    void btnIncluirTabelaDescontoClick(platform::ui::Component* Sender);
    void btnAlterarTabelaDescontoClick(platform::ui::Component* Sender);
    void ligaTabelaDesconto();
    // Both buttons by the detail's state.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);
    // Q_ConsultaTabelaDesconto opened for the kind ('I' or 'D') and keys.
    platform::db::Query& consultaTabelaDesconto(const char* tipo, double empresa, double especie, double ordem,
                                                double item);
    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- the tab's controls (on the page "tabTabelaDesconto"), made by its rows ----
        platform::ui::TDBGrid* DBGridTabelaDesconto = nullptr;
        platform::ui::TSpeedButton* btnIncluirTabelaDesconto = nullptr;
        platform::ui::TSpeedButton* btnAlterarTabelaDesconto = nullptr;
    };

    // The tab's rows, with their handlers.
    platform::ui::table::Table linhas();

private:
    friend struct AcessoAba;
    Controles c_;
    ContextoAbaTabelaDesconto contexto_;
    struct VinculoDescontoPendente {
        double Item = 0;
        double EspecieAnterior = 0; // 0: a new item
        double Especie = 0;
    };
    std::optional<VinculoDescontoPendente> descontoPendente_;
};

} // namespace zepta::purchase_orders
