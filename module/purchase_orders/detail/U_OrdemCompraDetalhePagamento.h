#pragma once
// The order detail's "Forma de Pagamento" tab: the order's payment forms (code, title kind, due
// date, percentage) typed in the grid, their instalment value against the day's available cash
// under the daily purchase authority, and the authority's locks on the items, the payment forms
// and the lot buttons.
#include "module/common/U_Consulta.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheEstado.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "module/purchase_orders/order/U_EscopoGravacao.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/ControlTable.h"

#include <functional>
#include <string>

namespace platform::ui {
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;
class TForm;
class TPopupMenu;
class TSpeedButton;
struct CellStyle;
} // namespace platform::ui

namespace zepta::purchase_orders {

class TOrdemCompraServico;

// What the payment forms tab is given by the detail that holds it.
struct ContextoAbaPagamento {
    platform::ui::TForm& Dono; // owns the tab's controls and its dialogs
    OrdemEditada Ordem; // the order row edited
    std::function<double()> IdOrdem;
    platform::db::Query& Empresa; // the selected company's row
    platform::db::Query& Parametros; // the company's general parameters
    TOrdemCompraServico& Servico;
    const EscopoGravacao& Gravacao; // what the save in progress tells the forms' save rules
    platform::db::Query& ConsultaAcerto; // the settlements of a lot (parameter ID_LOTE_ABATE)
    platform::ui::TPopupMenu& MenuGrade; // the grid's menu (Adiciona2, Modifica2, Exclui2)
    // The focused slaughter lot's id (null when there is none), whose settlements lock the forms.
    std::function<platform::db::Variant()> LoteFocado;
    std::function<void(const EstadoBotoesDetalhe&)> AplicaEstado; // every tab sets its own controls
    std::function<void()> Grava; // saves the order row
};

class OrdemCompraDetalhePagamento {
public:
    explicit OrdemCompraDetalhePagamento(const ContextoAbaPagamento& contexto);

    // The controls, made by the rows; private to the tab (tests reach them through AcessoAba).
    struct Controles {
        // ---- the tab's controls ----
        platform::ui::TSpeedButton* SpeedButton15 = nullptr; // add
        platform::ui::TSpeedButton* SpeedButton16 = nullptr; // delete
        platform::ui::TSpeedButton* btnDisponibilidadeCaixa = nullptr;
        platform::ui::TcxGrid* grd_FormaPagamento = nullptr;
        platform::ui::TcxGridDBTableView* view_FormaPagamento = nullptr;
        platform::ui::TcxGridDBColumn* view_FormaPagamentoCodigo = nullptr;
        platform::ui::TcxGridDBColumn* view_FormaPagamentoDescricao = nullptr;
        platform::ui::TcxGridDBColumn* view_FormaPagamentoEspecie = nullptr;
        platform::ui::TcxGridDBColumn* view_FormaPagamentoData = nullptr;
        platform::ui::TcxGridDBColumn* view_FormaPagamentoPercentual = nullptr;
        platform::ui::TcxGridDBColumn* view_FormaPagamentoValorParcela = nullptr;
        platform::ui::TcxGridDBColumn* view_FormaPagamentoCaixaDisponivel = nullptr;
        platform::ui::TcxGridDBColumn* view_FormaPagamentoStatusCx = nullptr;
    };

    platform::db::Query Q_Forma_Pagamento;
    platform::db::UpdateSQL UpdForma_Pagamento;
    platform::db::DataSource DS_Forma_Pagamento;
    platform::db::Query Q_Porcentagem; // "Total": the stored percentages of an order
    platform::db::Query Q_ValidaFormaPagamento; // minimum due days: dias_padrao, dias_conta
    platform::db::Query Q_DiaUtil; // DATA: the working day of a company and date
    platform::db::Query Q_CaixaDisponivel; // CAIXA_DISPONIVEL of a company and date, 0 without a row
    // Instalment value, available cash and status of the payment form in edit (nothing otherwise).
    void CalculaParcelaFormaPagamento();
    void SpeedButton15Click(platform::ui::Component* Sender);
    void SpeedButton16Click(platform::ui::Component* Sender);
    void btnDisponibilidadeCaixaClick(platform::ui::Component* Sender);
    // The payment form `codigo` on the current row (lookup or typed code); the code the row keeps.
    double EscolheFormaPagamento(const platform::db::Variant& codigo);
    // The title kind `codigo` on the current row; refuses when it is not in the registry.
    void EscolheEspecieTitulo(const std::string& codigo);
    void Q_Forma_PagamentoBeforePost(platform::db::DataSet& DataSet);
    void Q_Forma_PagamentoAfterPost(platform::db::DataSet& DataSet);
    void ligaPagamento();
    // The payment grid's events.
    void view_FormaPagamentoCodigoButtonClick();
    void view_FormaPagamentoCodigoValidate(platform::db::Variant& Valor, std::string& Erro, bool& Recusado);
    void view_FormaPagamentoEspecieButtonClick();
    void view_FormaPagamentoEspecieValidate(platform::db::Variant& Valor, std::string& Erro, bool& Recusado);
    void view_FormaPagamentoFocusedItemChanged(platform::ui::TcxGridDBColumn* Anterior,
                                               platform::ui::TcxGridDBColumn* Focada);
    void view_FormaPagamentoCustomDrawCell(platform::ui::TcxGridDBTableView& View, int Linha,
                                           platform::ui::TcxGridDBColumn& Column, platform::ui::CellStyle& Estilo);

    // The tab's controls and the grid menu, with their handlers.
    platform::ui::table::Table linhas();
    // The items and payment forms locked by the authority, on a pending order only.
    void BloqueiaEdicaoPorAlcada();
    // The add and delete buttons and the grid's editing by the detail's state.
    void AplicaEstado(const EstadoBotoesDetalhe& estado);
    // A payment form left in edit is stored.
    void GravaEmEdicao();
    // The order's payment forms of the company opened; read again; opened when closed.
    void AbreFormas(const platform::db::Variant& empresa);
    void ReabreFormas();
    void AbreFormasSeFechadas();
    // A payment form in edit or with updates pending stored, in the caller's transaction (the
    // detail's save).
    void GravaPendentesNaTransacao();
    // A payment form left in edit with its code posted as the detail closes.
    void PostaPendente();
    // Payment forms posted that a failed save left unstored; dropped (as read again).
    bool NaoGravados() const;
    void DescartaNaoGravados();
    // The control is the payment grid, which keeps Enter for its own cells.
    bool GuardaEnter(const platform::ui::Component* controle) const;
    // The instalment, cash and status columns and the cash button, under the purchase authority.
    void MostraAlcada(bool alcada);

private:
    friend struct AcessoAba;
    Controles c_;
    ContextoAbaPagamento contexto_;
};

} // namespace zepta::purchase_orders
