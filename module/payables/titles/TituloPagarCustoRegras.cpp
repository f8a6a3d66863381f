#include "module/payables/titles/TituloPagarCustoRegras.h"

#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"

namespace zepta::payables {

namespace sys = platform::sys;
namespace ui = platform::ui;

namespace {

const char* palavra(AcaoDistribuicao a)
{
    switch (a) {
    case AcaoDistribuicao::Adicionar:
        return "adicionar";
    case AcaoDistribuicao::Alterar:
        return "alterar";
    case AcaoDistribuicao::Excluir:
        break;
    }
    return "excluir";
}

std::string valorTexto(double v) { return sys::formatFloat("##,###,###,##0.00", v); }

} // namespace

std::optional<Recusa> VerificaRateio(const EntradaRateio& e)
{
    if (!e.ModoEdicao || e.ValorTitulo == 0 || !e.EspecieObrigaRateio)
        return std::nullopt;
    if (sys::compareAtCents(e.TotalCustos, e.ValorTitulo) == 0)
        return std::nullopt;
    return Recusa {"O total do rateio custo ( " + valorTexto(e.TotalCustos) +
                       " ) não confere com o \r\nvalor do título ( " + valorTexto(e.ValorTitulo) + " ) !",
                   ui::MsgDlgType::Error};
}

std::optional<Recusa> PermiteAlterarDistribuicao(const EntradaPermissaoDistribuicao& e)
{
    const std::string acao = palavra(e.Acao);
    if (!e.PermiteExcluirDistribFin.value_or(false))
        return Recusa {"Usuário não possui permissão para " + acao + " a Distribuição Financeira !",
                       ui::MsgDlgType::Information};
    if (!e.AprovacaoPagamento)
        return std::nullopt;
    if ((e.SituacaoAprovacao == "A" || e.SituacaoAprovacao == "V") && e.Origem != "P" && e.AlterarDistribuicao &&
        !*e.AlterarDistribuicao)
        return Recusa {"Usuário não possui permissão para " + acao +
                           " a Distribuição Financeira de Títulos Aprovados ou Vistados !",
                       ui::MsgDlgType::Information};
    return std::nullopt;
}

int LimitePrazoCusto(const EntradaPrazoCusto& e)
{
    int g = e.Liquidado ? 0 : e.DiasMinimoLocal;
    if (e.DiasMinimoEmpenho >= 0)
        g = e.DiasMinimoEmpenho;
    return g;
}

bool PrazoCustoPedeLiberacao(const EntradaPrazoCusto& e)
{
    const int g = LimitePrazoCusto(e);
    return g > 0 && e.DiasEntre < g;
}

Recusa RecusaPrazoCusto(int limite)
{
    return {"O prazo de vencimento deve ser maior que " + std::to_string(limite) + " dias!",
            ui::MsgDlgType::Information};
}

bool CustosDaNota(const EntradaNotaCusto& e)
{
    return e.TemNota && e.OrigemTitulo == "M" && e.OrigemNota == "M" && e.DataSistemaCustoNE && e.DataEntrada &&
        *e.DataSistemaCustoNE <= *e.DataEntrada;
}

Recusa RecusaCustoDaNota()
{
    return {"Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de "
            "Entrada, é necessário ajustar a Distribuição Financeira da Nota!",
            ui::MsgDlgType::Error};
}

std::optional<Recusa> VerificaCustoDaNota(const EntradaNotaCusto& e, bool novaLinha, bool destinoAlterado)
{
    if (CustosDaNota(e) && (novaLinha || destinoAlterado))
        return RecusaCustoDaNota();
    return std::nullopt;
}

double ValorNovoCusto(bool temLinhas, double aDistribuir, double valorTitulo)
{
    return temLinhas ? aDistribuir : valorTitulo;
}

std::optional<Recusa> AvisoAposExcluirCusto(bool temLinhas, double aDistribuir, double valorTitulo)
{
    double falta = 0;
    if (temLinhas) {
        if (!sys::centsExceed(aDistribuir, 0))
            return std::nullopt;
        falta = aDistribuir;
    } else {
        falta = valorTitulo;
    }
    return Recusa {"Atenção! Faltam " + valorTexto(falta) + " a serem distribuídos na apuração dos custos!!!",
                   ui::MsgDlgType::Warning};
}

} // namespace zepta::payables

namespace zepta::payables {

std::optional<Recusa> VerificaLinhaCusto(const EntradaLinhaCusto& e)
{
    const auto aviso = [](const char* m) { return Recusa {m, ui::MsgDlgType::Warning}; };
    const auto erro = [](const char* m) { return Recusa {m, ui::MsgDlgType::Error}; };
    // In the unified chart the user and object tests refuse only an account with several objects.
    const bool conta = !e.Unificado || e.VariosObjetos;
    if (!e.MetodoC) {
        if (!e.EmpenhoDoUsuario && conta)
            return aviso(e.Unificado ? "Conta Contábil Inexistente ou não permitida para o usuário!"
                                     : "Empenho Inexistente ou não permitido para o usuário!");
        if (e.TemObjeto && !e.ObjetoDoUsuario && conta)
            return aviso(e.Unificado ? "Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado "
                                       "para a conta, verifique no Plano de Contas Unificado, aba Objeto Custo!"
                                     : "Objeto Custo Inexistente ou não permitido para o usuário!");
    }
    if (!e.EmpenhoDoObjeto && conta)
        return aviso(e.Unificado ? "Conta Contábil não cadastrada ou não permitida para o objeto de custo!"
                                 : "Empenho não cadastrado ou não permitido para o objeto de custo!");
    if (e.TemObjeto && !e.ObjetoDoUsuario && conta)
        return aviso("Objeto Custo não cadastrado ou não permitido para o usuário!");
    if (!e.GrupoDespesa)
        return erro("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !");
    if (e.PrazoRecusado)
        return RecusaPrazoCusto(*e.PrazoRecusado);
    if (e.Unificado) {
        if (e.ContaTemObjetos && !e.ObjetoDaConta)
            return erro("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
        if (!e.ContaVisivel)
            return erro("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                        "cadastro de Plano de Contas! ");
    }
    if (e.NotaBloqueia)
        return RecusaCustoDaNota();
    return std::nullopt;
}

TotaisCusto TextosTotaisCusto(bool temLinhas, double distribuido, double aDistribuir, double valorTitulo)
{
    return {valorTexto(temLinhas ? distribuido : 0), valorTexto(temLinhas ? aDistribuir : valorTitulo)};
}

std::string TextoValorCusto(double valor) { return valorTexto(valor); }

bool ValorDoTituloMudou(std::optional<double> antigo, double atual)
{
    return !antigo || sys::compareAtCents(*antigo, atual) != 0;
}

std::optional<Recusa> VerificaEmpenhoPreenchido(const std::string& empenho)
{
    if (!sys::trim(empenho).empty())
        return std::nullopt;
    return Recusa {.Mensagem = "Cadastre um empenho válido!", .Tipo = ui::MsgDlgType::Information, .Foco = "DBEdit3"};
}

std::optional<Recusa> VerificaObjetoEncontrado(bool encontrado, bool unificado)
{
    if (encontrado)
        return std::nullopt;
    return Recusa {.Mensagem = unificado
                       ? "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode "
                         "não estar ativo ou não pertencer a esta conta contábil! Verifique no cadastro de Conta "
                         "Contábil!"
                       : "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode "
                         "não estar ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!",
                   .Tipo = ui::MsgDlgType::Warning,
                   .Foco = "DBEdit2"};
}

std::optional<Recusa> VerificaEmpenhoEncontrado(bool encontrado, bool unificado)
{
    if (encontrado)
        return std::nullopt;
    return Recusa {.Mensagem = unificado
                       ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada "
                         "como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!"
                       : "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
                         "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!",
                   .Tipo = ui::MsgDlgType::Warning,
                   .Foco = "DBEdit3"};
}

} // namespace zepta::payables
