#include "module/common/U_Recusa.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_HabilitaControles.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Control.h"

#include <stdexcept>

namespace zepta {

namespace ui = platform::ui;

namespace {

unsigned icone(ui::MsgDlgType tipo)
{
    switch (tipo) {
    case ui::MsgDlgType::Error:
        return ui::MB_ICONERROR;
    case ui::MsgDlgType::Information:
        return ui::MB_ICONINFORMATION;
    case ui::MsgDlgType::Confirmation:
        return ui::MB_ICONQUESTION;
    default:
        return ui::MB_ICONWARNING;
    }
}

// The event ends with the refusal and the save's transaction with it: taken back before the
// message waits on the user, so that no write lock is held while the box is open (another
// workstation's write would wait for it, or fail).
void EncerraTransacao()
{
    auto* base = platform::db::DatabaseComponent::FindDatabase(kBaseDados);
    if (base != nullptr && base->Connected() && base->InTransaction())
        base->Rollback();
}

} // namespace

void MostraRecusa(const Recusa& recusa, ui::Component* tela)
{
    if (recusa.Caixa)
        ui::MessageBox(recusa.Mensagem, recusa.Titulo.empty() ? "Atenção" : recusa.Titulo,
                       ui::MB_OK | icone(recusa.Tipo));
    else
        ui::MessageDlg(recusa.Mensagem, recusa.Tipo, ui::mbOK);
    if (tela == nullptr || recusa.Foco.empty())
        return;
    // A control that cannot take the focus now is left as it is.
    try {
        FocaSePuder(tela->FindComponent<ui::TWinControl>(recusa.Foco));
    } catch (const std::exception&) {
    }
}

void Recusar(const Recusa& recusa, ui::Component* tela)
{
    EncerraTransacao();
    MostraRecusa(recusa, tela);
    platform::sys::Abort();
}

void Recusar(const std::string& mensagem, ui::MsgDlgType tipo) { Recusar(Recusa {mensagem, tipo}); }

void RecusaSe(const std::optional<Recusa>& recusa, ui::Component* tela)
{
    if (recusa)
        Recusar(*recusa, tela);
}

std::string MensagemValorNaoPositivo(const std::string& valor, const std::string& campo)
{
    const std::string nome = " (campo \"" + campo + "\")";
    return valor.empty() ? "Informe um valor maior que zero" + nome : "Valor deve ser maior que zero: " + valor + nome;
}

} // namespace zepta
