#pragma once
// The order detail's "Adiantamentos" tab: the order's advances with their totals, the add, change
// and delete of an advance through the advance dialog, the defaults, save rules and delete guard
// of an advance, the registering of its payee account, the payable title of an advance (made or
// opened through the title's own service) and the advance receipt.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAba.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <string>

namespace zepta::purchase_orders {

class TF_OrdemCompraAdiantamento;
struct ContaFavorecido;

class OrdemCompraDetalheAdiantamento {
public:
    explicit OrdemCompraDetalheAdiantamento(const ContextoAba& contexto);

    platform::db::Query Q_Adiantamento;
    platform::db::UpdateSQL UpdAdiantamento;
    platform::db::DataSource DS_Adiantamento;
    platform::db::Query Q_Total_Adiantamento; // "Valor Total" and "TOTAL SIM" (the deducted ones)
    platform::db::DataSource DS_Total_Adiantamento;
    // The order's company (parameter CODIGO_EMPRESA): RAZAO_SOCIAL, UF, "Filial", "Endereço",
    // CIDADE, FAX (the phone), CGC, INSCRICAO_ESTADUAL, ID_PAIS; reopened by the receipt.
    platform::db::Query Q_Empresa;

    // The tab's controls, with their handlers.
    platform::ui::table::Table linhas();
    // Prepares the tab's datasets and ties its controls to them.
    void liga();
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
    TF_OrdemCompraDetalhe& tela;
    TF_OrdemCompraAdiantamento* dialogo_ = nullptr;
    bool aprovacaoOrdemCompra();
    void dicaTitulo();
    bool acertoComAdiantamento();
    void geraTituloAdiantamento();
};

} // namespace zepta::purchase_orders
