// The workspace's forecast and rescheduling buttons: each opens its dialog on the current order,
// and the list is read again afterwards, also when the dialog ended in an error.
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraFecharPrevisaoEscala.h"
#include "module/purchase_orders/U_OrdemCompraReprogramar.h"
#include "platform/ui/ControlTable.h"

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
    Relista relista {*this};
    TF_OrdemCompraFecharPrevisaoEscala::Executa(this);
}

void TF_OrdemCompra::btnReprogramarClick(ui::Component*)
{
    if (!MainTable.Active() || MainTable.IsEmpty())
        return;
    Relista relista {*this};
    TF_OrdemCompraReprogramar::Executa(this);
}

} // namespace zepta::purchase_orders
