#pragma once
// The main purchase-order screen: the orders of one production line on the planner calendar,
// coloured by situation, with the company's parameters and approvers; its order service
// (U_OrdemCompraServico.h) runs the checks and steps on the current order for it and for the detail.
#include "module/forms/C_EntryGrid5.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/UI.h"
#include "platform/ui/data/Data.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zepta::purchase_orders {

class TRelatorioOrdemCompra;
class TOrdemCompraCicloVida;
class TGravacaoOrdemCompra;

struct ContextoPesquisa;
class TF_OrdemCompra;

// The screen is a browse list: MainTable (with its update object and data source), the upper
// toolbar's New, Alter, Delete, Locate, Search, Filter, Print and Exit buttons and the pop-up
// menu come from TF_EntryGrid5.
class TF_OrdemCompra : public zepta::forms::TF_EntryGrid5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompra, zepta::forms::TF_EntryGrid5)
    explicit TF_OrdemCompra(platform::ui::Component* owner);
    ~TF_OrdemCompra() override;

    // ---- datasets (MainTable, UPD_MainTable and DS_MainTable come from the base) ----
    platform::db::Query Q_Empresa;
    platform::db::DataSource DS_Empresa;
    platform::db::Query Q_Parametro_Compra;
    platform::db::Query Q_Parametros;
    platform::db::Query Q_Permissao;
    // The printed order: Q_Relatorio, Q_RelatorioAdiantamento and ppReport1.
    std::unique_ptr<TRelatorioOrdemCompra> Relatorio;

    // ---- controls added to the base's toolbar ----
    platform::ui::TSpeedButton* b_enviar;
    platform::ui::TSpeedButton* btnReprogramar;
    platform::ui::TSpeedButton* btnFecharPrevisao;

    platform::ui::TPanel* Panel_Linha;
    platform::ui::TLabel* Label_Linha;
    platform::ui::TDBLookupComboBox* DBLookupComboBox1;
    platform::ui::TLabel* Label_DataBase;
    platform::ui::TDateEdit* cxDatePeriodo;

    platform::ui::TDBPeriodSource* DBPeriodSource1;
    platform::ui::TDBPlanner* DBPlanner2;

    platform::ui::TPanel* Panel_Botoes;
    platform::ui::TSpeedButton* SpeedButton1;
    platform::ui::TSpeedButton* SpeedButton2;
    platform::ui::TSpeedButton* SpeedButton3;
    platform::ui::TSpeedButton* SpeedButton4;
    platform::ui::TLabel* Label_Legenda;
    platform::ui::TLabel* Label_Pendentes;
    platform::ui::TLabel* Label_Fechadas;
    platform::ui::TLabel* Label_Aprovadas;
    platform::ui::TLabel* Label_Recebidas;
    platform::ui::TLabel* Label_Calculadas;
    platform::ui::TLabel* Label_Canceladas;

    platform::ui::TImage* ImageFechar;
    platform::ui::TImage* ImageCancelar;
    platform::ui::TImage* ImageCalcular;
    platform::ui::TImage* ImageAprovar;
    platform::ui::TImage* ImageRetorna;

    // "O" once the screen is shown.
    std::string form;
    // MainTable holds LeOrdem's text rather than the list's.
    bool umaOrdem_ = false;
    // The calendar's base date (server date at show, or the date typed in cxDatePeriodo).
    platform::sys::DateTime DataBase = 0;

    // ---- steps ----
    void FormShow(platform::ui::Component* Sender) override;
    void B_LocalizaClick(platform::ui::Component* Sender) override;
    // The orders show on the calendar.
    platform::ui::TWinControl* ListaDaTela() const override;
    // New, Alter and Delete: the order detail on MainTable, released afterwards.
    void B_NovoClick(platform::ui::Component* Sender);
    void B_AlteraClick(platform::ui::Component* Sender) override;
    void B_ExcluiClick(platform::ui::Component* Sender) override;
    // Prints the current order through the preview dialog.
    void B_PrintClick(platform::ui::Component* Sender) override;
    void AtivaBotoes(platform::db::DataSet& Query);
    // The current order when its card is the one marked on the calendar in the days in view:
    // what acts on an order acts on that one.
    bool OrdemMarcada();
    // Whatever moved the list or the days (a refresh, a search, a filter, a reschedule, a scroll,
    // a click on a card or beside them): the buttons that act on an order follow the marked card,
    // and are off while none is marked in view.
    void AcompanhaCartaoMarcado();
    // MainTable on one order read by its key, with the company's filter alone (the detail opened
    // by its number, and the reloads of its saves); the next B_LocalizaClick puts the list back.
    void LeOrdem(double idOrdem);
    void ReposicionarCalendario();
    void MainTableAfterOpen(platform::db::DataSet& ds);
    void MainTableAfterScroll(platform::db::DataSet& ds);
    // The defaults of a new order, when MainTable enters insert state.
    void MainTableNewRecord(platform::db::DataSet& ds);
    void DBPlanner2ViewChange(platform::ui::TPlanner& sender);
    void DBPlanner2ItemDblClick(platform::ui::TPlanner& sender, platform::ui::TPlannerItem& item);
    void DBPeriodSource1FieldsToItem(platform::ui::TDBPeriodSource& sender, platform::db::DataSet& fields,
                                     platform::ui::TPlannerItem& item);

    // The company of the selected production line (0 when none).
    double EmpresaSelecionada() const { return Servico().EmpresaSelecionada(); }
    double LinhaSelecionada();
    // The filter dialog's context on this screen: its list query, company and line.
    ContextoPesquisa ContextoDaPesquisa();

    // ---- the order's save on the order row (order/U_OrdemCompraGravacao.h) ----
    // The latest block-history row of a property (parameter ID_PROPRIEDADE_RURAL).
    platform::db::Query Q_VerificaSituacao;
    // The order's save, hung on MainTable; the detail saves the row through it.
    TGravacaoOrdemCompra& Gravacao() { return *gravacao_; }
    // The order detail opened on MainTable, kept until it is freed (the save events put a
    // refusal's control on it).
    void AcompanhaDetalhe(platform::ui::TForm& detalhe);
    // The checks and life-cycle steps on the current order, which the order detail runs too.
    TOrdemCompraServico& Servico() const { return *servico_; }

    // ---- the order's life cycle ----
    // The lower buttons: close or undo close, cancel or undo cancel, approve or undo approval,
    // each step run by the screen's life-cycle object (U_OrdemCompraCicloVida.h) on MainTable.
    void SpeedButton1Click(platform::ui::Component* Sender);
    void SpeedButton2Click(platform::ui::Component* Sender);
    void SpeedButton3Click(platform::ui::Component* Sender); // calculate, or undo it
    void SpeedButton4Click(platform::ui::Component* Sender);
    // "&Enviar": the current order's PDF by e-mail to its seller (U_OrdemCompraEmail.cpp).
    void b_enviarClick(platform::ui::Component* Sender);
    // "&Pesquisa": the screen's filter dialog, shown without blocking (U_OrdemCompraPesquisa.cpp).
    void B_Pesquisa_PrincipalClick(platform::ui::Component* Sender);

private:
    std::unique_ptr<TOrdemCompraServico> servico_;
    std::unique_ptr<TOrdemCompraCicloVida> cicloVida_;
    std::unique_ptr<TGravacaoOrdemCompra> gravacao_;
    platform::ui::TForm* detalhe_ = nullptr;
    void Notification(platform::ui::Component* removed) override;
    void criaControles();
    void criaConsultas();
    void abreParametros();
    void ativaBotoesLista();
    // The list's buttons that act on the current order (the lower ones, print, e-mail, ...).
    std::vector<platform::ui::TSpeedButton*> botoesDaOrdem() const;
    void parametrosPadrao(double empresa, double linha);
    void aplicaEstado(platform::ui::TSpeedButton& b, const EstadoBotao& e, platform::ui::TImage& propria);
    void ligaCicloVida();

public:
    // ---- the slaughter forecast and the rescheduling ----
    void btnFecharPrevisaoClick(platform::ui::Component* Sender);
    void btnReprogramarClick(platform::ui::Component* Sender);
    void ligaEscala();
};

// The module variable holding the main purchase-order screen.
extern TF_OrdemCompra* F_OrdemCompra;

// Creates the screen into F_OrdemCompra through the application object.
platform::ui::TForm* CriaOrdemCompra();

// The order detail as the main screen opens it: its order rows, company, parameters and service,
// and the screen told once the detail is built.
struct ContextoDetalhe;
ContextoDetalhe ContextoDaLista(TF_OrdemCompra& lista);
// Opens the detail of the order as Alter opens it on the main screen (made, not shown, by the
// host) and shows it without waiting; false when the order does not exist. For the host's
// screenshot.
bool MostraDetalheDaOrdem(double idOrdem);

} // namespace zepta::purchase_orders
