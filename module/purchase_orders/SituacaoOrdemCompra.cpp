#include "module/purchase_orders/SituacaoOrdemCompra.h"

namespace zepta::purchase_orders {

const Situacao* BuscaSituacao(std::string_view codigo)
{
    for (const Situacao& s : kSituacoes)
        if (codigo == s.Codigo)
            return &s;
    return nullptr;
}

bool ParteDe(const PassoCicloVida& passo, std::string_view situacao)
{
    for (const char* de : passo.De)
        if (de && situacao == de)
            return true;
    return false;
}

bool AprovadaOuRecebida(std::string_view codigo) { return Eh(codigo, kAprovada) || Eh(codigo, kRecebida); }

bool ItensSobSupervisao(std::string_view codigo, bool validaCota, bool validaEspecieNegociada)
{
    return AprovadaOuRecebida(codigo) && (validaCota || validaEspecieNegociada);
}

bool ModificacaoPendente(std::string_view codigo, double idModificaOc)
{
    return Eh(codigo, kFechada) && idModificaOc > 0;
}

bool TravadaPelaAprovacao(std::string_view codigo)
{
    return AprovadaOuRecebida(codigo) || Eh(codigo, kFechada) || Eh(codigo, kCancelada);
}

bool ProntaParaFecharPrevisao(std::string_view codigo)
{
    return AprovadaOuRecebida(codigo) || Eh(codigo, kFechada) || Eh(codigo, kCancelada);
}

bool AdiantamentosTravados(std::string_view codigo, bool aprovacaoOrdemCompra)
{
    return (aprovacaoOrdemCompra && Eh(codigo, kAprovada)) || Eh(codigo, kRecebida) || Eh(codigo, kCancelada);
}

} // namespace zepta::purchase_orders
