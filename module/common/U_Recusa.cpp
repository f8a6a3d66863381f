#include "module/common/U_Recusa.h"

#include "platform/sys/Errors.h"

namespace zepta {

void Recusar(const Recusa& recusa)
{
    platform::ui::MessageDlg(recusa.Mensagem, recusa.Tipo, platform::ui::mbOK);
    platform::sys::Abort();
}

void Recusar(const std::string& mensagem, platform::ui::MsgDlgType tipo) { Recusar(Recusa {mensagem, tipo}); }

void RecusaSe(const std::optional<Recusa>& recusa)
{
    if (recusa)
        Recusar(*recusa);
}

} // namespace zepta
