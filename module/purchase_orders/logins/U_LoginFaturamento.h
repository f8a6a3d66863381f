#pragma once
// The re-login behind the order detail's hidden "Visualizar Tudo": as the order's re-login, but it
// stays on top, starts in the password box (which keeps its design text until something is
// typed), shows only a blank strip of its window while shown, and closes after OK whatever the
// outcome, without a message when the credentials are refused.
#include "module/purchase_orders/logins/C_Login.h"

namespace zepta::purchase_orders {

class TF_LoginFaturamento : public TCF_Login {
public:
    ZEPTA_UI_CLASS(TF_LoginFaturamento, TCF_Login)
    explicit TF_LoginFaturamento(platform::ui::Component* owner);
    ~TF_LoginFaturamento() override;

    // The part of the window shown while the dialog is up: a strip 199 wide and 18 high, under
    // all of the dialog's controls.
    static constexpr platform::ui::Rect kRegiao {200, 182, 399, 200};

    void FormShow(platform::ui::Component* Sender);
    void B_OkClick(platform::ui::Component* Sender) override;
};

extern TF_LoginFaturamento* F_LoginFaturamento;

} // namespace zepta::purchase_orders
