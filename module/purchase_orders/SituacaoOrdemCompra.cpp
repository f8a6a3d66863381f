#include "module/purchase_orders/SituacaoOrdemCompra.h"

namespace zepta::purchase_orders {

const Situacao* BuscaSituacao(std::string_view codigo)
{
    for (const Situacao& s : kSituacoes)
        if (codigo == s.Codigo) return &s;
    return nullptr;
}

bool ParteDe(const PassoCicloVida& passo, std::string_view situacao)
{
    for (const char* de : passo.De)
        if (de && situacao == de) return true;
    return false;
}

} // namespace zepta::purchase_orders
