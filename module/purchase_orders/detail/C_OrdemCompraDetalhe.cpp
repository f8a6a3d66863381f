#include "module/purchase_orders/detail/C_OrdemCompraDetalhe.h"

#include "module/forms/BarrasFerramentas.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Menus.h"

#include <string>
#include <utility>
#include <vector>

namespace zepta::purchase_orders {

namespace ui = platform::ui;

namespace {
using namespace controles;
// the short names the table below uses
const auto somenteLeitura = SomenteLeitura;
const auto negrito = Negrito;
} // namespace

TCF_OrdemCompraDetalhe::TCF_OrdemCompraDetalhe(ui::Component* owner)
    : TF_DetailGrid5(owner)
{
    SetName("CF_OrdemCompraDetalhe");
    SetCaption("Detalhe das Ordens de Compra de Gado");
    SetBorderStyle(ui::BorderStyle::Sizeable);
    SetClientWidth(1180);
    SetClientHeight(740);
    criaControles();
    criaMenus();
}

void TCF_OrdemCompraDetalhe::criaControles()
{
    using namespace ui::table;
    using forms::BotaoDeBarra;
    const auto texto = [](ui::TDBText& t) { t.SetAutoSize(false); };
    const auto nome = Nome;

    Table t = {
        // The order's own actions after the base's New, Save and Leave.
        {New(bVisualizarCartaoAssinatura, BotaoDeBarra), "bVisualizarCartaoAssinatura", "ToolBar1",
         "&Cartão Assinatura", "Visualizar Cartão de Assinatura"},
        {New(SpeedButton25, BotaoDeBarra), "SpeedButton25", "ToolBar1", "&Fechar", "Fechar a ordem de compra"},
        {New(SpeedButton38, BotaoDeBarra), "SpeedButton38", "ToolBar1", "A&provar", "Aprovar a ordem de compra"},
        {New(SpeedButton28, BotaoDeBarra), "SpeedButton28", "ToolBar1", "&Cancelar", "Cancelar a ordem de compra"},
        {New(btnModificar, BotaoDeBarra), "btnModificar", "ToolBar1", "&Modificar",
         "Modificar a ordem de compra aprovada"},
        {Existing(), "Panel_ToolBar", "", "", "", Line()},

        // Order number, situation and validity.
        {New(pnlCabecalho, forms::PainelSemBorda), "pnlCabecalho", "", "", "", Line()},
        {New(lblNumero), "lblNumero", "pnlCabecalho", "Ordem de Compra", "", Beside()},
        {New(DBTextNumero,
             [](ui::TDBText& t) {
                 t.SetDataField("Número Ordem Compra");
                 t.Font().SetStyle(ui::fsBold);
             }),
         "DBTextNumero", "pnlCabecalho", "", "", Beside(10)},
        {Gap(2), "", "pnlCabecalho", "", "", Beside()},
        {New(lblSituacao), "lblSituacao", "pnlCabecalho", "Situação", "", Beside()},
        {New(DBTextSituacao,
             [](ui::TDBText& t) {
                 t.SetDataField("Descrição Situação");
                 t.Font().SetStyle(ui::fsBold);
             }),
         "DBTextSituacao", "pnlCabecalho", "", "", Beside(12)},
        {Gap(2), "", "pnlCabecalho", "", "", Beside()},
        {New(lblValidadeOc), "lblValidadeOc", "pnlCabecalho", "Validade", "", Beside()},
        {New(DBTextValidade, nome("DATA_VALIDADE")), "DBTextValidade", "pnlCabecalho", "", "", Beside(10)},
        {Spring(), "", "pnlCabecalho", "", "", Beside()},

        {New(PageControl2), "PageControl2", "", "", "", Fill(20)},
        {New(TabSheet2), "TabSheet2", "PageControl2", "Negociação"},
        {New(TabSheet5), "TabSheet5", "PageControl2", "Adiantamentos"},
        {New(TabSheet12), "TabSheet12", "PageControl2", "Lotes Abate"},
        {New(TabSheet9), "TabSheet9", "PageControl2", "Recebimento"},
        {New(tabContaBancaria), "tabContaBancaria", "PageControl2", "Contas Bancárias"},
        {New(tabApiIntegracao), "tabApiIntegracao", "PageControl2", "API Integração"},
        {New(TabSheet3), "TabSheet3", "PageControl2", "Observação"},
        {New(tabMonitoramento), "tabMonitoramento", "PageControl2", "Monitoramento"},
        {New(TbS_GuiaRecolhimentoICMS), "TbS_GuiaRecolhimentoICMS", "PageControl2", "Guia Recolhimento ICMS"},

        // ---- Negociação: the header's sub-tabs over the order's lists and totals ----
        {New(PageControl1), "PageControl1", "TabSheet2", "", "", Line()},
        {New(TabGeral), "TabGeral", "PageControl1", "Geral"},
        {New(TabPesoVivo), "TabPesoVivo", "PageControl1", "Peso Vivo"},
        {New(tbPropriedadeRecebimento), "tbPropriedadeRecebimento", "PageControl1", "Propriedade Recebimento"},
        {New(TabPesoVivoLote), "TabPesoVivoLote", "PageControl1", "Peso Vivo"},

        // Geral: the header's own rows (U_OrdemCompraDetalheCabecalho).

        // Live-weight negotiation of the order and of its lots: the negotiation's own rows
        // (U_OrdemCompraDetalheNegociacao).

        // Propriedade Recebimento: the header's own rows (U_OrdemCompraDetalheCabecalho).

        // The order's lists under the header, and its totals.
        {New(pageControlItens), "pageControlItens", "TabSheet2", "", "", Fill(7)},
        {New(tabItens), "tabItens", "pageControlItens", "&Itens"},
        {New(tabFormaPagamento), "tabFormaPagamento", "pageControlItens", "Forma de Pagamento"},
        {New(tabTransporte), "tabTransporte", "pageControlItens", "Transporte"},
        {New(tabTabelaDesconto), "tabTabelaDesconto", "pageControlItens", "&Tabela de Descontos"},

        // Itens: the items tab's own rows (U_OrdemCompraDetalheItens).
        // Forma de Pagamento: the payment tab's own rows (U_OrdemCompraDetalhePagamento).

        // Transporte: the header's own rows (U_OrdemCompraDetalheCabecalho).

        // Tabela de Descontos: the discount tab's own rows (U_OrdemCompraDetalheTabelaDesconto).

        {New(pnlTotais, forms::PainelSemBorda), "pnlTotais", "TabSheet2", "", "", Line()},
        {Group(), "grpTotais", "pnlTotais", "", "", Line()},
        {New(Label75), "Label75", "grpTotais", "Valor Total", "", Beside()},
        {New(DBText18, negrito), "DBText18", "grpTotais", "", "", Beside(12)},
        {New(Label26), "Label26", "grpTotais", "Valor Líquido", "", Beside()},
        {New(DBText19, negrito), "DBText19", "grpTotais", "", "", Beside(12)},
        {New(lblCabecas), "lblCabecas", "grpTotais", "Cabeças", "", Beside()},
        {New(DBText23, negrito), "DBText23", "grpTotais", "", "", Beside(6)},
        {New(Label27), "Label27", "grpTotais", "Desconto", "", Beside()},
        {New(lblFunrural), "lblFunrural", "grpTotais", "2.3", "", Beside()},
        {New(Label31), "Label31", "grpTotais", "%", "", Beside()},
        {New(DBText20, negrito), "DBText20", "grpTotais", "", "", Beside(10)},
        {New(lb_Comissao), "lb_Comissao", "grpTotais", "Valor Comissão", "", Beside()},
        {New(DBE_Comissao, forms::Campo("VALOR_COMISSAO")), "DBE_Comissao", "grpTotais", "", "", Beside(10)},
        {Spring(), "", "grpTotais", "", "", Beside()},
        {New(Panel3, forms::PainelSemBorda), "Panel3", "pnlTotais", "", "", Line()},
        {New(Label21), "Label21", "Panel3", "Bônus Fidelidade", "", Beside()},
        {New(DBText21, texto), "DBText21", "Panel3", "", "", Beside(8)},
        {New(Label28), "Label28", "Panel3", "%", "", Beside()},
        {New(DBText16, texto), "DBText16", "Panel3", "", "", Beside(10)},
        {Gap(2), "", "Panel3", "", "", Beside()},
        {New(Label24), "Label24", "Panel3", "Bônus U.E.", "", Beside()},
        {New(DBText22, texto), "DBText22", "Panel3", "", "", Beside(8)},
        {New(Label29), "Label29", "Panel3", "%", "", Beside()},
        {New(DBText17, texto), "DBText17", "Panel3", "", "", Beside(10)},
        {Spring(), "", "Panel3", "", "", Beside()},

        // Adiantamentos: the advances tab's own rows (U_OrdemCompraDetalheAdiantamento).

        // Lotes Abate: the lots tab's own rows (U_OrdemCompraDetalheLotes).

        // ---- Recebimento ----
        {New(gbRecebimentoProcedencia), "gbRecebimentoProcedencia", "TabSheet9", "Recebimento / Procedência", "",
         Fill(5)},
        {New(DBGridRecebimento, somenteLeitura), "DBGridRecebimento", "gbRecebimentoProcedencia", "", "", Fill(5, 80)},
        {New(gbGadoRecebido), "gbGadoRecebido", "TabSheet9", "Gado Recebido", "", Fill(4)},
        {New(DBGridGadoRecebido, somenteLeitura), "DBGridGadoRecebido", "gbGadoRecebido", "", "", Fill(4, 80)},

        // Contas Bancárias: the accounts tab's own rows (U_OrdemCompraDetalheContas).

        // API Integração: the header's own rows (U_OrdemCompraDetalheCabecalho).

        // ---- Observação ----
        {New(gbObsRecebimento), "gbObsRecebimento", "TabSheet3", "Recebimento", "", Fill()},
        {New(DBMemoRecebimento, forms::Campo("Observação Recebimento")), "DBMemoRecebimento", "gbObsRecebimento", "",
         "", Fill(3, 80)},
        {New(gbObsGeral), "gbObsGeral", "TabSheet3", "Geral", "", Fill()},
        {New(DBMemoGeral, forms::Campo("Observação")), "DBMemoGeral", "gbObsGeral", "", "", Fill(3, 80)},
        {New(gbObsTransporte), "gbObsTransporte", "TabSheet3", "Transporte", "", Fill()},
        {New(DBMemoTransporte, forms::Campo("OBSERVACAO_TRANSPORTE")), "DBMemoTransporte", "gbObsTransporte", "", "",
         Fill(3, 80)},

        // Monitoramento: the monitoring tab's own rows (U_OrdemCompraDetalheMonitoramento).

        // ---- Guia Recolhimento ICMS ----
        {New(DBGridGuiaRecolhimento, somenteLeitura), "DBGridGuiaRecolhimento", "TbS_GuiaRecolhimentoICMS", "", "",
         Fill(8, 80)},
    };
    Build(*this, t, Flush());

    // The tool bar shows the base's buttons, then the order's actions, then Leave.
    ToolButton1->BringToFront();
    B_Sair->BringToFront();
}

void TCF_OrdemCompraDetalhe::criaMenus()
{
    Detalhe1 = PopupMenu2->AddItem("Detalhe1", "&Detalhe");

    PopupMenu3 = ui::Make<ui::TPopupMenu>(this, "PopupMenu3");
    Adiciona2 = PopupMenu3->AddItem("Adiciona2", "&Adiciona", ui::VK_INSERT);
    Modifica2 = PopupMenu3->AddItem("Modifica2", "&Modifica", ui::VK_RETURN);
    Exclui2 = PopupMenu3->AddItem("Exclui2", "&Exclui", ui::TextToShortCut("Ctrl+Del"));
    Detalhe2 = PopupMenu3->AddItem("Detalhe2", "&Detalhe");

    PopupMenu4 = ui::Make<ui::TPopupMenu>(this, "PopupMenu4");
    Adiciona3 = PopupMenu4->AddItem("Adiciona3", "&Adiciona", ui::VK_INSERT);
    Modifica3 = PopupMenu4->AddItem("Modifica3", "&Modifica", ui::VK_RETURN);
    Exclui3 = PopupMenu4->AddItem("Exclui3", "&Exclui", ui::TextToShortCut("Ctrl+Del"));
    DBGridGadoRecebido->SetPopupMenu(PopupMenu4);
}

} // namespace zepta::purchase_orders
