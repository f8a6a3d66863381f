#include "module/purchase_orders/lots/U_OrdemCompraLotesRegras.h"

#include "platform/sys/Rounding.h"

#include <algorithm>

namespace zepta::purchase_orders {

namespace sys = platform::sys;
namespace ui = platform::ui;

double UnitarioCalculado(double original, double descontoPercentual, const std::string& tipoBonus, double valorBonus)
{
    const double bonus = tipoBonus == "V" ? valorBonus : original * valorBonus / 100;
    return original - sys::roundHalfEven(original * descontoPercentual / 100, 2) + sys::roundHalfEven(bonus, 2);
}

std::optional<double> PesoLiquidoVivo(const PesoVivo& p)
{
    if (!p.Aproveitamento)
        return std::nullopt;
    const long double desconto = p.DescontoEfetuado > 0 ? p.DescontoEfetuado : p.DescontoTipificacao;
    const long double bruto = p.Peso;
    return double((bruto - bruto * desconto / 100) * (long double)(*p.Aproveitamento) / 100 - p.DescontoPeso);
}

double TotalLotePreco(double pesoLiquido, double valorUnitario, bool porArroba)
{
    double total = pesoLiquido * valorUnitario;
    if (porArroba)
        total /= 15;
    return sys::roundHalfEven(total, 2);
}

ValorLote CalculaValorLote(const EntradaValorLote& e)
{
    // the panel's values come from the database, which rounds ties away from zero
    const auto centavos = [](double v) { return sys::roundHalfAwayFromZero(v, 2); };
    ValorLote v;
    std::vector<int> especies;
    for (const LinhaValorLote& l : e.Linhas)
        if (std::find(especies.begin(), especies.end(), l.EspecieNota) == especies.end())
            especies.push_back(l.EspecieNota);
    double descontos = 0;
    for (int especie : especies) {
        double bruto = 0;
        for (const LinhaValorLote& l : e.Linhas) {
            if (l.EspecieNota != especie)
                continue;
            const double linha = l.PesoLiquido * l.ValorUnitario / (e.PorArroba ? 15 : 1);
            bruto += linha;
            v.TotalCabecas += l.QuantidadeAcerto;
            if (!e.FunruralLivre)
                descontos += centavos(linha * e.Aliquota / 100);
        }
        v.TotalGeral += centavos(bruto);
    }
    v.TotalGeral = centavos(v.TotalGeral);
    v.ValorFunrural = centavos(e.FunruralAcertos != 0 ? e.FunruralAcertos : descontos);
    if (e.ProgramaBonus && e.ParticipaBonus) {
        const double base = v.TotalGeral - v.ValorFunrural;
        v.BonusFidelidade = centavos(base * e.PercentualFidelidade / 100);
        v.BonusQualidade = centavos(base * e.PercentualQualidade / 100);
        if (e.HabilitadoUE)
            v.BonusUE = centavos(base * e.PercentualUE / 100);
    }
    v.ValorLiquido = centavos(v.TotalGeral - v.ValorFunrural + v.BonusFidelidade + v.BonusUE + v.BonusQualidade);
    return v;
}

double DescontoFunrural(const FunruralLinha& f)
{
    const double taxa = f.Aliquota > 0 ? f.Aliquota / 100 : 0.023;
    if (!f.DigitaFunrural || f.FunruralLivre)
        return f.Atual;
    return f.Total * taxa;
}

std::optional<DerivadosLotePreco> CalculaDerivadosLotePreco(const EntradaDerivadosLotePreco& e)
{
    DerivadosLotePreco d;
    if (e.PesoMorto) {
        d.PesoLiquido = e.PesoLiquido;
    } else {
        const std::optional<double> peso = PesoLiquidoVivo(e.Vivo);
        if (!peso)
            return std::nullopt;
        d.PesoLiquido = *peso;
    }
    d.Total = TotalLotePreco(d.PesoLiquido, e.ValorUnitario, e.PorArroba);
    FunruralLinha f = e.Funrural;
    f.Total = d.Total;
    d.Funrural = DescontoFunrural(f);
    return d;
}

std::optional<Recusa> RegraGravaLotePreco(const GravaLotePreco& g)
{
    if (g.LoteLiberado)
        return Recusa {kLoteLiberado, ui::MsgDlgType::Error};
    if (!RegrasDePrecoAplicam(g.Alterada, g.ValidarCotaOC))
        return std::nullopt;
    // the heads compared as the list holds them, at one decimal
    const double acertadas = g.QuantidadeAcerto + (g.AcertadasNoLote - g.QuantidadeAnterior);
    if (sys::roundHalfAwayFromZero(acertadas, 1) > sys::roundHalfAwayFromZero(g.QuantidadeInicial, 1))
        return Recusa {kQuantidadeMaior, ui::MsgDlgType::Warning};
    return std::nullopt;
}

bool ItensAguardamLiberacao(const QuotaLotePreco& q)
{
    return q.ValidarCotaOC == 1 && (q.UtilizaLiberacaoPreco || q.ValidarCotaMetodo == "F") &&
        sys::centsExceed(q.ValorUnitario, q.UnitarioCalculado) && !q.TemLiberacao;
}

const std::vector<std::string>& CamposRegraPreco()
{
    static const std::vector<std::string> campos = {
        "ESPECIE PESAGEM",
        "DESCONTO",
        "PESO_LIQUIDO",
        "TOTAL",
        "QUANTIDADE_ACERTO",
        "VALOR_DESCONTO_FUNRURAL",
        "DESCONTO EFETUADO",
        "ID_ESPECIE_GADO_NOTA",
        "ESPECIE_PAUTA",
        "VALOR_UNITARIO",
        "CLASSIFICACAO",
        "TIPIFICACAO",
        "DESCRICAO",
        "QUANTIDADE",
        "PESO",
    };
    return campos;
}

EstadoColuna ColunaPrecoEditavel(const std::string& campo, const ColunasPreco& c)
{
    const bool vivoDoVivo = !c.PesoMorto && c.LinhaVivo;
    const bool condenadoVivo = vivoDoVivo && c.Condenacao;
    const bool cotaPermite = c.ValidarCotaOC != 2 && !c.ControleDesconto;
    bool editavel = false;
    if (campo == "QUANTIDADE_ACERTO")
        editavel = !condenadoVivo;
    else if (campo == "VALOR_DESCONTO_FUNRURAL")
        editavel = true;
    else if (campo == "DESCONTO EFETUADO")
        editavel = !c.ControleDesconto && !condenadoVivo;
    else if (campo == "ID_ESPECIE_GADO_NOTA")
        editavel = c.Inicio || !(c.PesoMorto && c.LoteLiberado);
    else if (campo == "ESPECIE_PAUTA")
        editavel = c.Inicio || vivoDoVivo || !c.LoteLiberado;
    else if (campo == "VALOR_UNITARIO")
        editavel = c.PesoMorto ? c.PermiteAlterarPrecos && cotaPermite
                               : !(c.ValidarCotaOC == 1 && !c.UtilizaLiberacaoPreco) && cotaPermite;
    else if (campo == "CLASSIFICACAO" || campo == "TIPIFICACAO" || campo == "DESCRICAO")
        editavel = vivoDoVivo && !c.Condenacao;
    else if (campo == "QUANTIDADE")
        editavel = vivoDoVivo && !c.Condenacao && (c.Inicio || c.PesagemItemRecebimento == 0);
    else if (campo == "PESO")
        editavel = vivoDoVivo && c.PesagemItemRecebimento == 0;
    EstadoColuna e {editavel, editavel};
    // live settlements segmented by destination keep these three closed, still focusable
    if (!c.PesoMorto && c.SegmentarAcertoVivo && (campo == "TIPIFICACAO" || campo == "QUANTIDADE" || campo == "PESO"))
        e.Editavel = false;
    return e;
}

BotoesLote EstadoBotoesLote(const LoteFocado& l)
{
    BotoesLote b;
    if (!l.TemLote) {
        b.Reclassificacao = false;
        return b;
    }
    b.Romaneio = true;
    b.RelatorioAcerto = true;
    if (l.ExisteAcerto) {
        b.Reclassificacao = false;
        return b;
    }
    b.Pesagem = true;
    if (!(l.Encerrado || !l.PesoMorto))
        return b;
    if (!l.Liberado) {
        b.AlteraPrecos = true;
        b.Liberacao = true;
        b.Libera = true;
        b.Negociacao = true;
        b.Comissao = true;
    } else if (!l.AcertoNaoCancelado) {
        // a lot that billing has settled stays released
        b.Liberacao = true;
        b.Libera = false;
        b.Negociacao = false;
    }
    return b;
}

platform::ui::Picture FiguraLiberacao(bool libera)
{
    platform::ui::Picture p;
    p.fileName = libera ? "ImageAvanca" : "ImageRetorna";
    return p;
}

namespace {

// The release's refusals are message boxes titled "Atenção".
Recusa caixaAtencao(std::string texto) { return Recusa {std::move(texto), ui::MsgDlgType::Warning, true}; }

const char* const kInterrompido = "\rProcesso Interrompido";

} // namespace

std::optional<Recusa> RegraLiberacaoAntesDaConfirmacao(const LiberacaoAntes& l)
{
    if (!l.CurraisNaoAlocados.empty()) {
        std::string texto = "Atenção!\r\rExiste Curral não alocado para o Abate:\r";
        for (size_t i = 0; i < l.CurraisNaoAlocados.size(); ++i)
            texto += (i ? "\r" : "") + l.CurraisNaoAlocados[i];
        return caixaAtencao(texto + "\r\rVerifique a Escala do Abate!");
    }
    if (!l.Encerrado)
        return caixaAtencao(
            "Atenção!! \r\rEste lote não pode ser liberado para o faturamento, pois não foi encerrado no "
            "Abate.");
    return std::nullopt;
}

std::optional<Recusa> RegraLiberacaoDepoisDaConfirmacao(const LiberacaoDepois& l)
{
    if (l.ControleDesconto && l.SemTabela) {
        const DescontoSemTabela& d = *l.SemTabela;
        return caixaAtencao("Operação não permitida! Não existe negociação de desconto cadastrada para a \rEspécie: " +
                            d.Especie + "\rClassificação: " + d.Classificacao + "\rTipificação: " + d.Tipificacao +
                            "\rQualidade: " + d.Qualidade + "\rProcesso Interrompido");
    }
    if (l.ValorUnNull > 0)
        return caixaAtencao(
            std::string("Existe Classificação sem Valor Unitário Preenchido ou Valor Unitário menor ou igual "
                        "a zero.") +
            kInterrompido);
    if (l.EspecieNotaNull > 0 && l.SituacaoLote == "C")
        return caixaAtencao(std::string("Existe Classificação sem Espécie Nota Preenchida.") + kInterrompido);
    if (l.EspeciePautaNull > 0)
        return caixaAtencao(std::string("Existe Classificação sem Espécie Pauta Preenchida.") + kInterrompido);
    if (l.DescontoNull > 0)
        return caixaAtencao(std::string("Existe Classificação sem Desconto Preenchido.") + kInterrompido);
    if (l.PesoLiquidoNull > 0)
        return caixaAtencao(
            std::string("Existe Classificação sem Peso Líquido Preenchido ou Peso Líquido menor ou igual a "
                        "zero.") +
            kInterrompido);
    for (const PrecoLiberacao& p : l.Precos) {
        if (p.EspeciePauta != p.EspecieAbatida)
            return caixaAtencao(std::string("Existe Espécie Pauta diferente da Espécie Abatida.") + kInterrompido);
        if (p.Tipificacao.empty())
            return caixaAtencao(std::string("Tipificação das Pesagens não informada.") + kInterrompido);
    }
    if (!l.PesoMorto)
        for (const CabecasEspecie& c : l.Cabecas)
            if (c.Morto > c.Vivo)
                return caixaAtencao("Quantidades divergentes entre peso vivo e peso morto da Espécie " + c.Descricao +
                                    "." + kInterrompido);
    if (l.ComissaoVisivel && l.ComissaoVazia)
        return caixaAtencao(
            std::string("É necessário informar o Valor da Comissão para poder liberar a Ordem de Compra para "
                        "Faturamento!") +
            kInterrompido);
    return std::nullopt;
}

std::vector<double> CarcacasDaTolerancia(std::vector<CarcacaPeso> carcacas, int quantidade)
{
    std::stable_sort(carcacas.begin(), carcacas.end(),
                     [](const CarcacaPeso& a, const CarcacaPeso& b) { return a.Peso > b.Peso; });
    std::vector<double> ids;
    for (const CarcacaPeso& c : carcacas) {
        if (int(ids.size()) >= quantidade)
            break;
        ids.push_back(c.Id);
    }
    return ids;
}

} // namespace zepta::purchase_orders
