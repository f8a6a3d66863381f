#include "module/payables/titles/TituloPagarListaRegras.h"

#include "platform/sys/Text.h"

#include <cmath>

namespace zepta::payables {

namespace sys = platform::sys;

const std::vector<std::string>& OperadoresDoCampo(int campo)
{
    static const std::vector<std::string> comparacoes = {"=", "<", "<=", ">", ">=", "<>"};
    static const std::vector<std::string> todos = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                                   "<=",       ">",        ">=",         "<>"};
    const bool compara = campo == 1 || (campo >= 6 && campo <= 9);
    return compara ? comparacoes : todos;
}

OperadorPesquisa OperadorDoTexto(const std::string& texto)
{
    static const std::pair<const char*, OperadorPesquisa> tabela[] = {
        {"Contendo", OperadorPesquisa::Contendo},     {"Iniciado", OperadorPesquisa::Iniciado},
        {"Finalizado", OperadorPesquisa::Finalizado}, {"<", OperadorPesquisa::Menor},
        {"<=", OperadorPesquisa::MenorIgual},         {">", OperadorPesquisa::Maior},
        {">=", OperadorPesquisa::MaiorIgual},         {"<>", OperadorPesquisa::Diferente},
    };
    for (const auto& [t, op] : tabela)
        if (texto == t)
            return op;
    return OperadorPesquisa::Igual;
}

std::string TextoNaCaixa(const std::string& texto, CaixaPesquisa caixa)
{
    const std::string t = sys::trim(texto);
    switch (caixa) {
    case CaixaPesquisa::Maiusculas:
        return sys::upperCase(t);
    case CaixaPesquisa::Minusculas:
        return sys::lowerCase(t);
    case CaixaPesquisa::Identico:
        break;
    }
    return t;
}

StatusLista AoClicarPagFor(StatusLista s)
{
    if (s.PagFor) {
        s.Abertos = true;
        s.Vencidos = true;
        s.Liquidados = false;
    }
    return s;
}

StatusLista AoClicarLiquidados(StatusLista s)
{
    s.PagFor = false;
    return s;
}

CorLinha CorDaLinha(bool selecionada, bool liquidado, sys::DateTime vencimento, sys::DateTime hoje)
{
    if (selecionada)
        return CorLinha::Selecionada;
    if (liquidado)
        return CorLinha::Padrao;
    return std::floor(vencimento) < std::floor(hoje) ? CorLinha::Vencida : CorLinha::AVencer;
}

bool AbreParaEdicao(int aprovacoes, int vistos, bool alteraAprovados)
{
    return (aprovacoes <= 0 && vistos <= 0) || alteraAprovados;
}

} // namespace zepta::payables
