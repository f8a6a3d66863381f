#include "module/purchase_orders/settlement/U_OrdemCompraAcertoRegras.h"

#include "module/common/U_FuncoesSQL.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"

#include <algorithm>

namespace zepta::purchase_orders {

namespace sys = platform::sys;

namespace {
} // namespace

std::vector<double> LotesDoAcerto(const EntradaLotesAcerto& e)
{
    if (!e.ReciboUnico)
        return e.Focado ? std::vector<double> {*e.Focado} : std::vector<double> {};
    return e.Selecionados.size() < 2 ? e.Lista : e.Selecionados;
}

TotaisAcertoA CalculaTotaisAcertoA(const EntradaAcertoA& e)
{
    TotaisAcertoA t;
    bool liquidado = false;
    double calculado = 0;
    for (const LoteAcertoA& l : e.Lotes) {
        t.TotalGeral += l.Valor;
        t.Despesas += l.Despesas;
        t.Fundesa += l.Fundesa;
        t.Irrf += l.Irrf;
        t.Csll += l.Csll;
        calculado += l.FunruralCalculado;
        if (l.FunruralLiquidado) {
            liquidado = true;
            t.Funrural += *l.FunruralLiquidado;
        }
        if (!e.ProgramaBonus)
            continue;
        // the bonus is paid on the amount net of the lot's Funrural when that is deducted
        const double funrural = l.FunruralLiquidado ? *l.FunruralLiquidado : l.FunruralCalculado;
        const double base = l.Valor - (e.ImprimeInss ? funrural : 0);
        t.BonusFidelidade += sys::roundToCents(base * l.BonusFidelidade / 100);
        t.BonusQualidade += sys::roundToCents(base * l.BonusQualidade / 100);
        if (l.HabilitadoUe)
            t.BonusUe += sys::roundToCents(base * l.BonusUe / 100);
    }
    if (!liquidado)
        t.Funrural = calculado;
    double total = t.TotalGeral - t.Despesas - e.Adiantamento - (e.ImprimeInss ? t.Funrural : 0) - t.Irrf - t.Csll +
        t.BonusFidelidade + t.BonusQualidade + t.BonusUe + e.Comissao + e.Frete + e.Gta;
    t.Fundeinfra = e.Fundeinfra;
    t.Fundepec = t.Fundesa > 0 ? t.Fundesa : e.Fundepec;
    t.ValorTotalGeral = sys::roundToCents(total - e.DescontoTfsa) - e.Fundepec - t.Fundesa - e.Fundeinfra;
    t.Funrural += e.DescontoTfsa;
    if (e.PesoLiquido > 0)
        t.ValorUnitarioMedio = sys::roundHalfAwayFromZero(t.TotalGeral * (e.PorArroba ? 15 : 1) / e.PesoLiquido, 4);
    return t;
}

std::map<double, double> FunruralPorLote(const std::map<double, double>& valorPorLote, double aliquota,
                                         double valorAcerto)
{
    std::map<double, double> lotes;
    double soma = 0;
    for (const auto& [lote, valor] : valorPorLote) {
        lotes[lote] = sys::roundToCents(valor * aliquota / 100);
        soma += lotes[lote];
    }
    if (!lotes.empty())
        lotes.begin()->second += valorAcerto - soma;
    return lotes;
}

std::string DestinatariosPecuarista(const std::string& email, const std::vector<std::string>& pessoais)
{
    std::string lista;
    const auto junta = [&lista](const std::string& e) {
        const std::string t = sys::trim(e);
        if (t.empty())
            return;
        if (!lista.empty())
            lista += ";";
        lista += t;
    };
    junta(email);
    for (const std::string& p : pessoais)
        junta(p);
    return lista;
}

std::string FormatoTotalGeral(const std::string& moeda)
{
    if (moeda == "DOLAR")
        return "'USD ',#0.00##";
    if (moeda == "GUARANI")
        return "'GS ',#0";
    return ",#0.00##";
}

TextoEmail SubstituiModelo(const std::string& assunto, const std::string& mensagem, const ValoresEmail& v)
{
    TextoEmail t {assunto, mensagem};
    t.Mensagem = SubstituiTexto(t.Mensagem, "<NOME_PECUARISTA>", v.Pecuarista);
    for (std::string* texto : {&t.Assunto, &t.Mensagem}) {
        *texto = SubstituiTexto(*texto, "<DATA_ABATE>", v.DataAbate);
        *texto = SubstituiTexto(*texto, "<NOME_FANTASIA_EMPRESA>", v.NomeFantasiaEmpresa);
        *texto = SubstituiTexto(*texto, "<CIDADE_EMPRESA>", v.CidadeEmpresa);
        *texto = SubstituiTexto(*texto, "<UF_EMPRESA>", v.UfEmpresa);
    }
    return t;
}

} // namespace zepta::purchase_orders
