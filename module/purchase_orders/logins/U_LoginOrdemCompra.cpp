#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"

#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;

TF_LoginOrdemCompra* F_LoginOrdemCompra = nullptr;

TF_LoginOrdemCompra::TF_LoginOrdemCompra(ui::Component* owner)
    : TCF_Login(owner)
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

Relogin ConfirmaSupervisor(ui::Component* dono)
{
    const auto [conectou, usuario] = MostraDialogo<TF_LoginOrdemCompra>(dono, [](TF_LoginOrdemCompra& d) {
        return std::pair {d.conectou, d.current_user};
    });
    if (!conectou)
        return Relogin::NaoConectou;
    namespace sys = platform::sys;
    return sys::upperCase(sys::trim(usuario)) == sys::upperCase(sys::trim(UsuarioBanco())) ? Relogin::MesmoUsuario
                                                                                           : Relogin::OutroUsuario;
}

} // namespace zepta::purchase_orders
