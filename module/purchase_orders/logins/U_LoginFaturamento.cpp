#include "module/purchase_orders/logins/U_LoginFaturamento.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;

TF_LoginFaturamento* F_LoginFaturamento = nullptr;

TF_LoginFaturamento::TF_LoginFaturamento(ui::Component* owner)
    : TCF_Login(owner)
{
    SetName("F_LoginFaturamento");
    SetFormStyle(ui::FormStyle::StayOnTop);
    SetActiveControl(Edit2);
    OnShow = [this](ui::Component* s) { FormShow(s); };
}

TF_LoginFaturamento::~TF_LoginFaturamento()
{
    if (F_LoginFaturamento == this)
        F_LoginFaturamento = nullptr;
}

void TF_LoginFaturamento::FormShow(ui::Component*) { SetWindowRegion(kRegiao); }

void TF_LoginFaturamento::B_OkClick(ui::Component*)
{
    ConfereUsuario();
    Close();
}

} // namespace zepta::purchase_orders
