// The workspace's forecast and rescheduling buttons: each opens its dialog on the current order,
// and the list is read again afterwards, also when the dialog ended in an error. The forecast
// button acts on the order whose card is marked on a day the calendar shows.
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraFecharPrevisaoEscala.h"
#include "module/purchase_orders/U_OrdemCompraReprogramar.h"
#include "module/common/U_Recusa.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/data/Planner.h"

#include <cmath>

namespace zepta::purchase_orders {

namespace ui = platform::ui;

namespace {

// Reads the list again when it goes out of scope, back on the order that was current.
struct Relista {
    TF_OrdemCompra& tela;
    platform::db::Variant ordem = tela.MainTable.FieldByName("Número Ordem Compra").Value();
    ~Relista()
    {
        tela.B_LocalizaClick(tela.B_Localiza);
        if (tela.MainTable.Active())
            tela.MainTable.Locate("Número Ordem Compra", ordem);
    }
};

// The marked card, when its day is one of the columns in view: a card scrolled out of view is
// not what the person sees marked.
const ui::TPlannerItem* cartaoMarcadoNaTela(ui::TPlanner& calendario)
{
    calendario.ItemCount(); // the cards of the rows as they are now
    const ui::TPlannerItem* cartao = calendario.SelectedItem();
    if (!cartao)
        return nullptr;
    const int coluna = calendario.ColumnOfDate(std::floor(cartao->ItemStartTime));
    const int primeira = calendario.FirstVisibleColumn();
    // the whole columns in view and the one cut at the right edge
    if (coluna < primeira || coluna > primeira + calendario.VisibleColumns())
        return nullptr;
    return cartao;
}

} // namespace

void TF_OrdemCompra::ligaEscala()
{
    using namespace ui::table;
    using F = TF_OrdemCompra;
    Build(*this,
          {
              Bind("btnFecharPrevisao", On(&F::btnFecharPrevisaoClick)),
              Bind("btnReprogramar", On(&F::btnReprogramarClick)),
          });
}

void TF_OrdemCompra::btnFecharPrevisaoClick(ui::Component*)
{
    if (!MainTable.Active() || MainTable.IsEmpty())
        return;
    const ui::TPlannerItem* cartao = cartaoMarcadoNaTela(*DBPlanner2);
    if (!cartao || cartao->DBKey != MainTable.FieldByName("Número Ordem Compra").AsString())
        Recusar("Marque no calendário a ordem de compra cuja previsão de abate deseja fechar ou reabrir.",
                ui::MsgDlgType::Information);
    Relista relista {*this};
    TF_OrdemCompraFecharPrevisaoEscala::Executa(this,
                                                {MainTable.FieldByName("Data Abate").AsDateTime(),
                                                 MainTable.FieldByName("ID_LINHA_PRODUCAO").AsFloat(),
                                                 btnFecharPrevisao->Caption(), btnFecharPrevisao->Hint()});
}

void TF_OrdemCompra::btnReprogramarClick(ui::Component*)
{
    if (!MainTable.Active() || MainTable.IsEmpty())
        return;
    Relista relista {*this};
    TF_OrdemCompraReprogramar::Executa(this, MainTable.FieldByName("Número Ordem Compra").AsFloat());
}

} // namespace zepta::purchase_orders
