#include "module/payables/titles/TituloPagarCabecalhoRegras.h"

#include <cstdint>

namespace zepta::payables {

namespace sys = platform::sys;

namespace {

void poeUtf8(std::string& s, std::uint32_t c)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The replacement of one Latin-1 code point; 0 when it stays.
char substituto(std::uint32_t c)
{
    switch (c) {
    case '$':
    case '@':
    case '^':
    case '`':
    case '~':
    case 0xAA: // ª
    case 0xBA: // º
    case 0xB4: // ´
        return '.';
    default:
        break;
    }
    struct Faixa {
        std::uint32_t de, ate;
        char letra;
    };
    static constexpr Faixa faixas[] = {
        {0xC0, 0xC4, 'A'}, {0xC8, 0xCB, 'E'}, {0xCC, 0xCF, 'I'}, {0xD2, 0xD6, 'O'}, {0xD9, 0xDC, 'U'},
        {0xE0, 0xE4, 'a'}, {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'}, {0xF2, 0xF6, 'o'}, {0xF9, 0xFC, 'u'},
    };
    for (const Faixa& f : faixas)
        if (c >= f.de && c <= f.ate)
            return f.letra;
    return 0;
}

} // namespace

std::string LimpaNumeroTitulo(const std::string& numero)
{
    std::string r;
    r.reserve(numero.size());
    for (std::size_t i = 0; i < numero.size();) {
        const auto b = static_cast<unsigned char>(numero[i]);
        // Only the two-byte sequences of U+0080..U+00FF can be replaced; anything else is copied.
        if ((b == 0xC2 || b == 0xC3) && i + 1 < numero.size() &&
            (static_cast<unsigned char>(numero[i + 1]) & 0xC0) == 0x80) {
            const std::uint32_t c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(numero[i + 1]) & 0x3Fu);
            if (char s = substituto(c))
                r += s;
            else
                poeUtf8(r, c);
            i += 2;
            continue;
        }
        if (b < 0x80) {
            const char s = substituto(b);
            r += s ? s : static_cast<char>(b);
        } else {
            r += static_cast<char>(b);
        }
        ++i;
    }
    return r;
}

Encargos AplicaMultaPercentual(Encargos e)
{
    if (e.JurosMulta > 0)
        e.Multa = e.JurosMulta * e.Valor / 100;
    return e;
}

Encargos AplicaMoraPercentual(Encargos e)
{
    if (e.JurosMora > 0)
        e.MoraDiaria = e.JurosMora * e.Valor / 100;
    if (e.MoraDiaria != 0 && e.ValorJuros != 0)
        e.ValorJuros = 0;
    return e;
}

Encargos AplicaJuros(Encargos e)
{
    if (e.ValorJuros != 0 && e.MoraDiaria != 0) {
        e.MoraDiaria = 0;
        e.JurosMora = 0;
    }
    return e;
}

ValoresMoeda ValoresDoTituloNovo(double valor, double codigoIndice, double indiceHoje)
{
    ValoresMoeda v;
    if (codigoIndice != 1) {
        v.ValorTotal = valor;
        v.ValorTitulo = valor * indiceHoje;
    } else {
        v.ValorTotal = valor * indiceHoje;
        v.ValorTitulo = valor;
    }
    v.ValorAtualizado = valor * indiceHoje;
    v.ValorAberto = valor;
    return v;
}

double IndiceHojeOuUm(const std::optional<double>& cotacao) { return cotacao ? *cotacao : 1.0; }

double ValorLiquidoCalculado(const EntradaValorLiquido& e)
{
    if (e.Liquidado)
        return 0;
    const double hoje = sys::dateOf(e.Hoje);
    double base = e.Valor;
    if (e.Abatimento > 0)
        base -= e.Abatimento;
    // Days late against the due day, a weekend due day counting from the Monday after it.
    double atraso = 0;
    if (e.VencimentoOriginal) {
        double d = sys::dateOf(*e.VencimentoOriginal);
        if (sys::dayOfWeek(hoje) == sys::kMonday) {
            if (sys::dayOfWeek(d) == sys::kSaturday)
                d += 2;
            else if (sys::dayOfWeek(d) == sys::kSunday)
                d += 1;
        }
        atraso = hoje - d;
    }
    const double multa = atraso > 0 && e.Multa > 0 ? e.Multa : 0;
    const double mora = atraso > 0 && e.MoraDiaria > 0 ? atraso * e.MoraDiaria : 0;
    const double juros = e.ValorJuros > 0 ? e.ValorJuros : 0;
    const double onerado = base + multa + mora + juros;
    double desconto = 0;
    if (e.DataDesconto && sys::dateOf(*e.DataDesconto) >= hoje && e.Desconto > 0)
        desconto = e.TipoDesconto != "%" ? e.Desconto : e.Desconto / 100 * e.Valor;
    double diario = 0;
    if (e.VencimentoOriginal && sys::dateOf(*e.VencimentoOriginal) > hoje && e.DescontoDiario > 0)
        diario = e.DescontoDiario * (sys::dateOf(*e.VencimentoOriginal) - hoje);
    double r = 0;
    if (e.Abatimento > 0)
        r = desconto > 0 ? onerado - desconto : onerado - diario;
    else
        r = onerado - desconto - diario;
    return r + e.TaxaBoleto;
}

} // namespace zepta::payables
