#include "module/purchase_orders/U_LoteAbateQuantidadeMortos.h"

#include "platform/sys/LocalFormat.h"

#include <string>
#include <utility>

namespace zepta::purchase_orders {

namespace {
Recusa aviso(std::string mensagem) { return Recusa {std::move(mensagem), platform::ui::MsgDlgType::Warning, false, ""}; }
} // namespace

std::optional<Recusa> RecusaMortosLote(const MortosLote& m)
{
    if (m.TipificacaoMortos == 0)
        return aviso("Atenção! Não existe Destino parametrizado para Animais Mortos em Viagem nos Parametros de "
                     "Compra Gado! Verifique!");
    if (m.TipificacaoSequestro == 0)
        return aviso("Atenção! Não existe Destino parametrizado para Animais Mortos em Sequestro nos Parametros de "
                     "Compra Gado! Verifique!");
    if (m.MortosSequestro != m.PesagensSequestro)
        return aviso("\"Atenção! A quantidade de animais mortos em sequestro não confere com as pesagens "
                     "cadastradas para este Lote! Verifique!");
    if (m.MortosViagem != m.PesagensViagem)
        return aviso("\"Atenção! A quantidade de animais mortos em Viagem não confere com as pesagens cadastradas "
                     "para este Lote! Verifique!");
    if (m.Recebidos < m.Pesadas)
        return aviso("\"Operação não permitida! Quantidade de animais Pesadas(" +
                     platform::sys::formatFloat("0", m.Pesadas) + ") ultrapassou a quantidade Recebida(" +
                     platform::sys::formatFloat("0", m.Recebidos) + ")!");
    return std::nullopt;
}

} // namespace zepta::purchase_orders
