#include "module/purchase_orders/order/U_OrdemCompraJustificativaPreco.h"

#include "module/forms/BarrasFerramentas.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;

TF_OrdemCompraJustificativaPreco* F_OrdemCompraJustificativaPreco = nullptr;

TF_OrdemCompraJustificativaPreco::TF_OrdemCompraJustificativaPreco(ui::Component* owner)
    : forms::TF_Single_Form5(owner)
{
    SetName("F_OrdemCompraJustificativaPreco");
    SetCaption("Justifique Negociação Acima da Tabela de Preços");
    B_Sair->SetCaption("&Confirmar");
    // Esc cancels: the base would press the bar's first button, which confirms here.
    ui::table::Build(*this, {ui::table::Bind("Sair1", ui::table::On([this](ui::Component*) { bCancelar->Click(); }))});

    using namespace ui::table;
    Build(*this,
          {
              {New(bCancelar, forms::BotaoDeBarra),
               "bCancelar",
               "ToolBar1",
               "C&ancelar",
               "Fechar a tela",
               {},
               On(&TF_OrdemCompraJustificativaPreco::bCancelarClick)},
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(MemoJustificativa, [](ui::TMemo& m) { m.SetScrollBars(ui::TMemo::ScrollBars::Vertical); }),
               "MemoJustificativa", "Corpo", "", "", Fill(6, 60)},
          },
          Flush());
}

TF_OrdemCompraJustificativaPreco::~TF_OrdemCompraJustificativaPreco()
{
    if (F_OrdemCompraJustificativaPreco == this)
        F_OrdemCompraJustificativaPreco = nullptr;
}

void TF_OrdemCompraJustificativaPreco::FormShow(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormShow(Sender);
    vConfirmaJustificativa = false;
}

void TF_OrdemCompraJustificativaPreco::B_SairClick(ui::Component* Sender)
{
    // The memo hands its text over before the dialog ends.
    SetActiveControl(nullptr);
    vConfirmaJustificativa = true;
    forms::TF_Single_Form5::B_SairClick(Sender);
}

void TF_OrdemCompraJustificativaPreco::bCancelarClick(ui::Component*) { Close(); }

} // namespace zepta::purchase_orders
