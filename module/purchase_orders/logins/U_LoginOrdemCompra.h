#pragma once
// The supervisor re-login before a supervised step of an order (approval and its undo, a change
// of the negotiated value and term, the supervised lot-price editing). The caller creates it,
// shows it modally, reads conectou (and current_user, which it compares with the database user
// itself) and releases it. A refused login shows "Senha e usuário não combinam !" and keeps the
// dialog open for another try; conectou is false after a close only when no try succeeded.
#include "module/purchase_orders/logins/C_Login.h"

namespace zepta::purchase_orders {

class TF_LoginOrdemCompra : public TCF_Login {
public:
    ZEPTA_UI_CLASS(TF_LoginOrdemCompra, TCF_Login)
    explicit TF_LoginOrdemCompra(platform::ui::Component* owner);
    ~TF_LoginOrdemCompra() override;

    void FormActivate(platform::ui::Component* Sender) override;
    void B_OkClick(platform::ui::Component* Sender) override;
};

extern TF_LoginOrdemCompra* F_LoginOrdemCompra;

// The one supervisor check: shows the re-login dialog owned by `dono` and says whether a login
// succeeded and whether it was the session's own database user (names compared trimmed and
// ignoring case). The caller checks the user's right for its step and shows its own messages.
enum class Relogin { NaoConectou, OutroUsuario, MesmoUsuario };
Relogin ConfirmaSupervisor(platform::ui::Component* dono);

} // namespace zepta::purchase_orders
