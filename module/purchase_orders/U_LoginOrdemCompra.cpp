#include "module/purchase_orders/U_LoginOrdemCompra.h"

#include "platform/ui/Dialogs.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;

TF_LoginOrdemCompra* F_LoginOrdemCompra = nullptr;

TF_LoginOrdemCompra::TF_LoginOrdemCompra(ui::Component* owner) : TCF_Login(owner)
{
    SetName("F_LoginOrdemCompra");
    Edit1->Clear();
    Edit2->Clear();
}

TF_LoginOrdemCompra::~TF_LoginOrdemCompra()
{
    if (F_LoginOrdemCompra == this)
        F_LoginOrdemCompra = nullptr;
}

void TF_LoginOrdemCompra::FormActivate(ui::Component* Sender)
{
    Edit2->Clear();
    TCF_Login::FormActivate(Sender);
}

void TF_LoginOrdemCompra::B_OkClick(ui::Component*)
{
    if (ConfereUsuario()) {
        Close();
        return;
    }
    ui::MessageDlg("Senha e usuário não combinam !", ui::MsgDlgType::Error, ui::mbOK);
    FocusControl(Edit2);
}

} // namespace zepta::purchase_orders
