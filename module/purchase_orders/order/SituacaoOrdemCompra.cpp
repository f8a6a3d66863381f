#include "module/purchase_orders/order/SituacaoOrdemCompra.h"

namespace zepta::purchase_orders {

const Situacao* BuscaSituacao(std::string_view codigo)
{
    for (const Situacao& s : kSituacoes)
        if (codigo == s.Codigo)
            return &s;
    return nullptr;
}

std::string DescricaoSituacao(std::string_view s)
{
    const Situacao* linha = BuscaSituacao(s);
    return linha ? linha->Descricao : "";
}

EstadoBotoes EstadoBotoesPorSituacao(std::string_view s, bool aprovacaoExigida, bool aprovador)
{
    EstadoBotoes e;
    for (int i = 0; i < kBotoesSituacao; ++i)
        e.Botao[i].Dica = kDicasBotoes[i];
    const Situacao* linha = BuscaSituacao(s);
    if (!linha)
        return e;
    for (int i = 0; i < kBotoesSituacao; ++i) {
        const BotaoSituacao& b = linha->Botoes[i];
        e.Botao[i].Habilitado = b.Habilita == Habilitacao::Sempre ||
            (b.Habilita == Habilitacao::Aprovador && aprovacaoExigida && aprovador);
        e.Botao[i].Desfazer = b.Desfazer;
        if (b.Dica)
            e.Botao[i].Dica = b.Dica;
    }
    e.Alterou = true;
    return e;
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
