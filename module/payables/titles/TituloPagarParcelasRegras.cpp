#include "module/payables/titles/TituloPagarParcelasRegras.h"

#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"

#include <cmath>

namespace zepta::payables {

namespace sys = platform::sys;

NumeroDividido DivideNumeroTitulo(const std::string& numero)
{
    std::string lido = numero;
    for (char& c : lido)
        if (c == '/')
            c = '-';
    NumeroDividido d;
    const std::size_t primeiro = lido.find('-');
    if (primeiro == std::string::npos) {
        d.Parcela = sys::trim(numero);
    } else {
        d.Prefixo = numero.substr(0, primeiro);
        const std::size_t segundo = lido.find('-', primeiro + 1);
        if (segundo == std::string::npos) {
            d.Parcela = sys::trim(numero.substr(primeiro + 1));
        } else {
            d.Parcela = sys::trim(numero.substr(primeiro + 1, segundo - primeiro - 1));
            d.Sufixo = numero.substr(segundo + 1, 100);
        }
    }
    if (d.Parcela.empty())
        d.Parcela = "1";
    return d;
}

std::vector<std::string> NumerosDasParcelas(const std::string& numero, int quantidade, bool contrato)
{
    NumeroDividido d = DivideNumeroTitulo(numero);
    long long n = 0;
    if (auto parte = sys::tryStrToInt(d.Parcela)) {
        n = *parte + 1;
    } else {
        n = contrato ? 2 : 1;
    }
    std::vector<std::string> numeros;
    for (int i = 0; i < quantidade; ++i, ++n)
        numeros.push_back(d.Prefixo + "-" + std::to_string(n) + (d.Sufixo.empty() ? "" : "/" + d.Sufixo));
    return numeros;
}

sys::DateTime VencimentoDaParcela(ModoVencimento modo, sys::DateTime base, int prazo, int i)
{
    switch (modo) {
    case ModoVencimento::DataFixa:
        return base;
    case ModoVencimento::DiaFixo:
        return sys::addMonths(base, i);
    case ModoVencimento::ProjecaoDias:
        break;
    }
    return base + static_cast<double>(i) * prazo;
}

std::vector<double> CustosDaParcela(std::vector<double> valores, double total)
{
    if (valores.empty())
        return valores;
    double soma = 0;
    for (double v : valores)
        soma += v;
    valores.back() = sys::roundToCents(valores.back() + (total - soma));
    return valores;
}

int QuantidadeParcelas(const std::string& quantidade)
{
    const std::string texto = sys::trim(quantidade);
    // A text that is not a whole number fails with the conversion error; an empty one is none.
    return texto.empty() ? 0 : static_cast<int>(sys::strToInt(texto));
}

std::optional<Recusa> RecusaParcelas(const EntradaParcelas& e)
{
    if (QuantidadeParcelas(e.Quantidade) < 1)
        return Recusa {
            .Mensagem = "Digite a quantidade de parcelas !", .Tipo = platform::ui::MsgDlgType::Error, .Foco = "Edit1"};
    if (!e.Previsao)
        return std::nullopt;
    if (sys::trim(e.Local).empty())
        return Recusa {.Mensagem = "É necessário informar a Empresa Local!  ",
                       .Tipo = platform::ui::MsgDlgType::Error,
                       .Foco = "EditEmpresaLocal"};
    if (!e.LocalPermitido)
        return Recusa {
            .Mensagem = "Empresa não permitida!", .Tipo = platform::ui::MsgDlgType::Error, .Foco = "EditEmpresaLocal"};
    if (e.EmissaoVazia)
        return Recusa {.Mensagem = "É necessário informar data de Emissão!  ",
                       .Tipo = platform::ui::MsgDlgType::Error,
                       .Foco = "cxDateEdit2"};
    return std::nullopt;
}

} // namespace zepta::payables
