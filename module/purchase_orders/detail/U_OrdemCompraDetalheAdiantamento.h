#pragma once
// The order detail's "Adiantamentos" tab: the order's advances with their totals, the add, change
// and delete of an advance through the advance dialog, the defaults, save rules and delete guard
// of an advance, the registering of its payee account, the payable title of an advance (made or
// opened through the title's own service) and the advance receipt.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheEstado.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <functional>
#include <string>

namespace platform::ui {
class TDBGrid;
class TDBText;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
} // namespace platform::ui

namespace zepta::purchase_orders {

class TF_OrdemCompraAdiantamento;
class TOrdemCompraServico;

// What the advances tab is given by the detail: the detail itself only as the owner of the dialogs
// and titles it opens and the screen whose unbuilt controls are switched off, the order service
// (its situation check), the order row (the member that holds it: none before the detail opens
// an order) and its number, the general parameters read (whether
// orders are approved), and the detail's save of the order row.
struct ContextoAbaAdiantamento {
    platform::ui::Component& Dono;
    TOrdemCompraServico& Servico;
    OrdemEditada Ordem;
    std::function<double()> IdOrdem;
    std::function<platform::db::Query&()> Parametros;
    std::function<void()> Grava;
};

class OrdemCompraDetalheAdiantamento {
public:
    explicit OrdemCompraDetalheAdiantamento(ContextoAbaAdiantamento contexto);

    platform::db::Query Q_Adiantamento;
    platform::db::UpdateSQL UpdAdiantamento;
    platform::db::DataSource DS_Adiantamento;
    platform::db::Query Q_Total_Adiantamento; // "Valor Total" and "TOTAL SIM" (the deducted ones)
    platform::db::DataSource DS_Total_Adiantamento;
    // The order's company (parameter CODIGO_EMPRESA): RAZAO_SOCIAL, UF, "Filial", "Endereço",
    // CIDADE, FAX (the phone), CGC, INSCRICAO_ESTADUAL, ID_PAIS; reopened by the receipt.
    platform::db::Query Q_Empresa;

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- the tab's controls (on the page "TabSheet5") and the grid's menu, made by its rows ----
        platform::ui::TSpeedButton* SpeedButton18 = nullptr; // add
        platform::ui::TSpeedButton* SpeedButton19 = nullptr; // change
        platform::ui::TSpeedButton* SpeedButton20 = nullptr; // delete
        platform::ui::TSpeedButton* SpeedButton7 = nullptr; // the payable title
        platform::ui::TSpeedButton* SpeedButton8 = nullptr; // the receipt
        platform::ui::TDBGrid* DBGridAdiantamento = nullptr;
        platform::ui::TLabel* lblTotalAdiantamento = nullptr;
        platform::ui::TDBText* DBTextTotalAdiantamento = nullptr;
        platform::ui::TLabel* lblTotalDeducao = nullptr;
        platform::ui::TDBText* DBTextTotalDeducao = nullptr;
        platform::ui::TPopupMenu* PopupMenu5 = nullptr;
        platform::ui::TMenuItem* Adiciona4 = nullptr;
        platform::ui::TMenuItem* Modifica4 = nullptr;
        platform::ui::TMenuItem* Exclui4 = nullptr;
        platform::ui::TMenuItem* MenuItem7 = nullptr;
    };

    // The tab's controls, with their handlers.
    platform::ui::table::Table linhas();
    // Prepares the tab's datasets and ties its controls to them.
    void liga();
    // A closed settlement: the advances' menu is off.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);
    // The advance dialog, made when the detail is created and freed with it.
    void criaDialogo();
    void liberaDialogo();
    // The advances and totals reread for the detail's order, the buttons by its situation.
    void AtualizaAdiantamentos();
    // Add, change or delete of an advance (SpeedButton18-20, the grid's menu and double click).
    void AdiantamentoClick(platform::ui::Component* Sender);
    void SpeedButton7Click(platform::ui::Component* Sender); // the advance's payable title
    void SpeedButton8Click(platform::ui::Component* Sender); // the advance receipt
    void Q_AdiantamentoNewRecord(platform::db::DataSet& DataSet);
    void Q_AdiantamentoBeforePost(platform::db::DataSet& DataSet);
    void Q_AdiantamentoAfterPost(platform::db::DataSet& DataSet);
    void Q_AdiantamentoBeforeDelete(platform::db::DataSet& DataSet);

private:
    friend struct AcessoAba;
    Controles c_;
    ContextoAbaAdiantamento contexto_;
    TF_OrdemCompraAdiantamento* dialogo_ = nullptr;
    bool aprovacaoOrdemCompra();
    void dicaTitulo();
    bool acertoComAdiantamento();
    void geraTituloAdiantamento();
};

} // namespace zepta::purchase_orders
