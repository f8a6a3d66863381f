#include "module/payables/titles/TituloPagarHistoricoRegras.h"

#include <algorithm>

namespace zepta::payables {

namespace {

std::string ComCifra(const std::string& caption, const std::string& cifra) { return caption + " (" + cifra + ") "; }

} // namespace

PaineisMoeda LayoutPaineisMoeda(const EntradaPaineisMoeda& e)
{
    PaineisMoeda p;
    p.MostraCotacaoEEstrangeiro = e.MoedaEstrangeira;
    if (!e.TemLinha)
        return p;
    p.CaptionNacional = ComCifra(p.CaptionNacional, e.CifraNacional);
    p.CaptionEstrangeiro = e.CifraTitulo;
    const bool semPagamentoEstrangeiro = e.CifraPagamento1.empty() && e.CifraPagamento2.empty();
    if (e.CifraEstrangeira1.empty() && e.ContaMoedaInternacional == 0 && semPagamentoEstrangeiro)
        return p;
    if (e.ContaMoedaInternacional != 1 && semPagamentoEstrangeiro) {
        p.Liquidado1Visivel = true;
        p.CaptionLiquidado1 = ComCifra("Liquidado", e.CifraEstrangeira1);
        p.EmAbertoAbaixoDosEstrangeiros = true;
        return p;
    }
    if (!e.CifraPagamento1.empty())
        p.CaptionEstrangeiro = ComCifra(p.CaptionEstrangeiro, e.CifraPagamento1);
    p.Liquidado1Visivel = !e.CifraPagamento1.empty();
    p.Liquidado2Visivel = !e.CifraPagamento2.empty();
    if (p.Liquidado1Visivel)
        p.CaptionLiquidado1 = ComCifra("Liquidado", e.CifraPagamento1);
    if (p.Liquidado2Visivel)
        p.CaptionLiquidado2 = ComCifra("Liquidado", e.CifraPagamento2);
    p.EmAbertoAbaixoDosEstrangeiros = p.Liquidado1Visivel || p.Liquidado2Visivel;
    return p;
}

double LiquidadoEstrangeiro(int contaMoedaInternacional, double naMoedaDaConfiguracao, double naMoedaDoPagamento)
{
    if (contaMoedaInternacional == 0 && naMoedaDaConfiguracao != 0)
        return naMoedaDaConfiguracao;
    return naMoedaDoPagamento;
}

ResumoRelatorio LinhasResumoRelatorio(bool nacionalVisivel, const std::string& captionNacional, bool estrangeiroVisivel,
                                      const std::string& captionEstrangeiro)
{
    ResumoRelatorio r;
    r.CaptionEstrangeira = captionEstrangeiro;
    if (!estrangeiroVisivel) {
        r.LinhaEstrangeira = false;
        r.CaptionNacional = captionNacional;
    } else if (!nacionalVisivel) {
        r.LinhaNacional = false;
    }
    return r;
}

Compensacao CalculaCompensacao(const EntradaCompensacao& e)
{
    Compensacao c;
    c.Valor = e.ValorAdiantamento;
    c.Compensado = e.CompensadoPorPagamentos;
    if (e.AdiantamentoValido) {
        c.Resarcido = e.Resarcido;
        c.Compensado += e.CompensadoPorVencimentos;
        if (e.TemOcorrenciaAdiantamento)
            c.Compensado += e.ValorAdiantamento - e.CompensadoPorVencimentos;
        if (e.TotalNotaUnica)
            c.Compensado += std::min(*e.TotalNotaUnica, e.ValorAdiantamento);
    }
    c.Saldo = c.Valor - c.Compensado - c.Resarcido;
    return c;
}

} // namespace zepta::payables
