#pragma once
// The class form of the order detail: the frame written as one table (the tool bar's order
// actions, the order number and situation, the tabs and sub-tabs, the order's totals, and the
// receipts, notes and ICMS guides pages) and the members of the frame's controls. Each
// tab object of the screen derived from it (U_OrdemCompraDetalhe) makes the controls of its own
// pages with their handlers: header, items, payment forms, discount tables, advances, slaughter
// lots with their prices, payee bank accounts, live-weight negotiation and monitoring.
#include "module/forms/C_DetailGrid5.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/Data.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zepta::purchase_orders {

class TCF_OrdemCompraDetalhe : public zepta::forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TCF_OrdemCompraDetalhe, zepta::forms::TF_DetailGrid5)
    explicit TCF_OrdemCompraDetalhe(platform::ui::Component* owner);

    // ---- tool bar: the base's New, Save and Leave, then the order's own actions ----
    platform::ui::TSpeedButton* bVisualizarCartaoAssinatura;
    platform::ui::TSpeedButton* SpeedButton25; // Fechar
    platform::ui::TSpeedButton* SpeedButton38; // Aprovar
    platform::ui::TSpeedButton* SpeedButton28; // Cancelar
    platform::ui::TSpeedButton* btnModificar;

    // ---- order number and situation ----
    platform::ui::TPanel* pnlCabecalho;
    platform::ui::TLabel* lblNumero;
    platform::ui::TDBText* DBTextNumero;
    platform::ui::TLabel* lblSituacao;
    platform::ui::TDBText* DBTextSituacao;
    platform::ui::TLabel* lblValidadeOc;
    platform::ui::TDBText* DBTextValidade;

    platform::ui::TPageControl* PageControl2;
    platform::ui::TTabSheet* TabSheet2; // Negociação
    platform::ui::TTabSheet* TabSheet5; // Adiantamentos
    platform::ui::TTabSheet* TabSheet12; // Lotes Abate
    platform::ui::TTabSheet* TabSheet9; // Recebimento
    platform::ui::TTabSheet* tabContaBancaria;
    platform::ui::TTabSheet* tabApiIntegracao;
    platform::ui::TTabSheet* TabSheet3; // Observação
    platform::ui::TTabSheet* tabMonitoramento;
    platform::ui::TTabSheet* TbS_GuiaRecolhimentoICMS;

    // ---- negotiation: the header's sub-tabs ----
    platform::ui::TPageControl* PageControl1;
    platform::ui::TTabSheet* TabGeral;
    platform::ui::TTabSheet* TabPesoVivo;
    platform::ui::TTabSheet* tbPropriedadeRecebimento;
    platform::ui::TTabSheet* TabPesoVivoLote;

    // ---- negotiation: the order's lists ----
    platform::ui::TPageControl* pageControlItens;
    platform::ui::TTabSheet* tabItens;
    platform::ui::TTabSheet* tabFormaPagamento;
    platform::ui::TTabSheet* tabTransporte;
    platform::ui::TTabSheet* tabTabelaDesconto;

    // totals of the order
    platform::ui::TPanel* pnlTotais;
    platform::ui::TLabel* Label75;
    platform::ui::TDBText* DBText18;
    platform::ui::TLabel* Label26;
    platform::ui::TDBText* DBText19;
    platform::ui::TLabel* lblCabecas;
    platform::ui::TDBText* DBText20;
    platform::ui::TLabel* lblFunrural;
    platform::ui::TLabel* Label27;
    platform::ui::TLabel* Label31;
    platform::ui::TLabel* lb_Comissao;
    platform::ui::TDBEdit* DBE_Comissao;
    platform::ui::TDBText* DBText23;
    platform::ui::TPanel* Panel3; // quality bonus
    platform::ui::TLabel* Label21;
    platform::ui::TDBText* DBText21;
    platform::ui::TLabel* Label28;
    platform::ui::TLabel* Label24;
    platform::ui::TDBText* DBText22;
    platform::ui::TLabel* Label29;
    platform::ui::TDBText* DBText16;
    platform::ui::TDBText* DBText17;

    // ---- receipts ----
    platform::ui::TGroupBox* gbRecebimentoProcedencia;
    platform::ui::TDBGrid* DBGridRecebimento;
    platform::ui::TGroupBox* gbGadoRecebido;
    platform::ui::TDBGrid* DBGridGadoRecebido;

    // ---- notes ----
    platform::ui::TGroupBox* gbObsRecebimento;
    platform::ui::TDBMemo* DBMemoRecebimento;
    platform::ui::TGroupBox* gbObsGeral;
    platform::ui::TDBMemo* DBMemoGeral;
    platform::ui::TGroupBox* gbObsTransporte;
    platform::ui::TDBMemo* DBMemoTransporte;

    // ---- ICMS collection guides ----
    platform::ui::TDBGrid* DBGridGuiaRecolhimento;

    // ---- grid menus (PopupMenu2 with Adiciona1, Modifica1 and Exclui1 comes from the base) ----
    platform::ui::TMenuItem* Detalhe1;
    platform::ui::TPopupMenu* PopupMenu3; // payment forms
    platform::ui::TMenuItem* Adiciona2;
    platform::ui::TMenuItem* Modifica2;
    platform::ui::TMenuItem* Exclui2;
    platform::ui::TMenuItem* Detalhe2;
    platform::ui::TPopupMenu* PopupMenu4; // receipts
    platform::ui::TMenuItem* Adiciona3;
    platform::ui::TMenuItem* Modifica3;
    platform::ui::TMenuItem* Exclui3;

private:
    void criaControles();
    void criaMenus();
};

} // namespace zepta::purchase_orders
