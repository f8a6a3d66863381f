#include "module/payables/titles/TituloPagarRegras.h"

#include "platform/sys/Documents.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zepta::payables {

namespace sys = platform::sys;
using platform::ui::MsgDlgType;

const std::vector<std::string>& BlocosCriterio()
{
    static const std::vector<std::string> blocos = [] {
        std::vector<std::string> b;
        for (int i = 0; i <= 13; ++i) {
            char nome[16];
            std::snprintf(nome, sizeof nome, "CRITERIO-%02d", i);
            b.emplace_back(nome);
        }
        for (const char* s : {"A", "B", "C", "D", "E", "U", "U2", "R", "F"})
            b.push_back(std::string("CRITERIO-") + s);
        return b;
    }();
    return blocos;
}

namespace {

// The status blocks of the three flags (open, settled, overdue); any other combination: none.
struct LinhaSituacao {
    const char* Aberto;
    const char* Liquidado;
    const char* Vencido;
    std::vector<std::string> Blocos;
};
const std::vector<LinhaSituacao>& TabelaSituacao()
{
    static const std::vector<LinhaSituacao> t = {
        {"S", "N", "N", {"CRITERIO-A", "CRITERIO-B"}},
        {"S", "S", "N", {"CRITERIO-F"}},
        {"S", "N", "S", {"CRITERIO-A"}},
        {"N", "S", "N", {"CRITERIO-D"}},
        {"N", "S", "S", {"CRITERIO-C"}},
        {"N", "N", "S", {"CRITERIO-A", "CRITERIO-C"}},
    };
    return t;
}

std::string DataCurta(sys::DateTime d) { return sys::formatDateTime("dd/mm/yyyy", d); }

RecusaTitulo recusa(std::string mensagem, MsgDlgType tipo, std::string foco = "", bool caixa = false)
{
    RecusaTitulo r;
    r.Mensagem = std::move(mensagem);
    r.Tipo = tipo;
    r.Foco = std::move(foco);
    r.Caixa = caixa;
    return r;
}

} // namespace

std::vector<std::string> BlocosAtivos(const EntradaAntesAbrir& e)
{
    std::vector<std::string> on;
    if (e.RestringeUsuario)
        on.emplace_back("CRITERIO-U");
    on.emplace_back("CRITERIO-U2");
    if (e.Empresa != 0)
        on.emplace_back("CRITERIO-E");
    if (e.RetornoPagfor == 1)
        on.emplace_back("CRITERIO-R");
    if (e.Chave != 0) {
        on.emplace_back("CRITERIO-01");
    } else {
        for (const LinhaSituacao& l : TabelaSituacao())
            if (e.Aberto == l.Aberto && e.Liquidado == l.Liquidado && e.Vencido == l.Vencido)
                on.insert(on.end(), l.Blocos.begin(), l.Blocos.end());
    }
    if (e.CampoPesquisa >= 0 && e.CampoPesquisa <= 13)
        on.push_back(BlocosCriterio()[static_cast<std::size_t>(e.CampoPesquisa)]);
    return on;
}

std::string TextoOperador(OperadorPesquisa op)
{
    switch (op) {
    case OperadorPesquisa::Contendo:
    case OperadorPesquisa::Iniciado:
    case OperadorPesquisa::Finalizado:
        return "LIKE";
    case OperadorPesquisa::Menor:
        return "<";
    case OperadorPesquisa::MenorIgual:
        return "<=";
    case OperadorPesquisa::Maior:
        return ">";
    case OperadorPesquisa::MaiorIgual:
        return ">=";
    case OperadorPesquisa::Diferente:
        return "<>";
    case OperadorPesquisa::Igual:
        break;
    }
    return "=";
}

std::string ValorPesquisa(OperadorPesquisa op, const std::string& texto)
{
    switch (op) {
    case OperadorPesquisa::Contendo:
        return "%" + texto + "%";
    case OperadorPesquisa::Iniciado:
        return texto + "%";
    case OperadorPesquisa::Finalizado:
        return "%" + texto;
    default:
        return texto;
    }
}

std::optional<EspecieLigada> EspeciePreferida(const std::vector<EspecieLigada>& ligadas)
{
    for (const char* codigo : {"DUP", "TIT"}) {
        auto it =
            std::find_if(ligadas.begin(), ligadas.end(), [&](const EspecieLigada& s) { return s.Codigo == codigo; });
        if (it != ligadas.end())
            return *it;
    }
    auto menor = std::min_element(ligadas.begin(), ligadas.end(),
                                  [](const EspecieLigada& a, const EspecieLigada& b) { return a.Chave < b.Chave; });
    if (menor == ligadas.end())
        return std::nullopt;
    return *menor;
}

bool HabilitarDataEmissao(bool inserindo, const std::string& origem, int diasEmissao)
{
    return inserindo && !origem.empty() && origem[0] == 'D' && diasEmissao > 0;
}

std::optional<RecusaTitulo> RecusaDataEmissao(sys::DateTime emissao, sys::DateTime hoje, int dias)
{
    const sys::DateTime d = sys::dateOf(emissao), t = sys::dateOf(hoje);
    if (d >= t - dias && d <= t)
        return std::nullopt;
    return recusa("Data de Emissão não permitida!\r Informe uma data entre " + DataCurta(t - dias) + " e " +
                      DataCurta(t),
                  MsgDlgType::Warning, "DBDateEdit1", true);
}

std::optional<RecusaTitulo> RecusaVencimentoFuturo(sys::DateTime emissao, sys::DateTime vencimento, int dias)
{
    if (dias <= 0)
        return std::nullopt;
    const double entre = std::floor(vencimento - emissao);
    if (entre <= dias)
        return std::nullopt;
    return recusa("Data vencimento maior que " + std::to_string(dias) + " dias!", MsgDlgType::Information, "");
}

std::optional<RecusaTitulo> VerificaAntesGravar(const EntradaAntesGravar& e)
{
    const std::string especie = "Espécie de título não permitida para o usuário! Por favor, verifique!";
    if (e.RazaoSocialFornecedor.empty())
        return recusa("Fornecedor inexistente ou inativo!", MsgDlgType::Error, "");
    // A code that names no species is refused with the species message, before anything is derived
    // from it.
    if (!e.EspecieExiste)
        return recusa(especie, MsgDlgType::Error, "DBEdit15");
    if (e.Origem == "C" && !e.MatriculaDaEmpresa)
        return recusa("A matrícula informada não pertence a mesma empresa do título!", MsgDlgType::Error, "");
    if (e.TemCustos && !e.EmissaoVazia && !e.VencimentoVazio)
        if (auto r = RecusaVencimentoFuturo(e.Emissao, e.Vencimento, e.DiasVencimentoFuturo))
            return r;
    if (e.SituacaoFornecedor == "I")
        return recusa("ATENÇÃO: Este fornecedor está inativo !", MsgDlgType::Error, "");
    if (e.TemEntidade && !e.EntidadeAtiva)
        return recusa("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                      MsgDlgType::Error, "");
    if (e.Origem == "T" && !e.ContratoCambio) {
        if (e.IdContrato == 0)
            return recusa("É necessário informar o contrato !", MsgDlgType::Warning, "");
        if (!e.ContratoValido)
            return recusa("Este contrato não pertence a este fornecedor !", MsgDlgType::Warning, "");
    }
    if (!e.EmpresaPermitida)
        return recusa("Empresa não permitida para este usuário! ", MsgDlgType::Error, "");
    if (!e.LocalPermitido)
        return recusa("Local de Cobrança não permitido para este usuário! ", MsgDlgType::Error, "");
    if (e.Desconto != 0 && e.DataDescontoVazia)
        return recusa("Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. "
                      "Por favor, verifique!",
                      MsgDlgType::Error, "DBDateEdit4");
    if (!e.EspecieDoUsuario)
        return recusa(especie, MsgDlgType::Error, "DBEdit15");
    if (e.JanelaEmissao)
        if (auto r = RecusaDataEmissao(e.Emissao, e.Hoje, e.DiasEmissao))
            return r;
    if (!e.Inserindo && e.FavorecidoAlterado && e.SituacaoArmazenada == "A")
        return recusa("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o "
                      "processo de aprovação!",
                      MsgDlgType::Error, "");
    return std::nullopt;
}

std::optional<RecusaTitulo> RecusaPrazoMinimo(int diasMinimo, int diasEntre, bool destinoConversao)
{
    if (diasMinimo <= 0 || diasEntre >= diasMinimo || destinoConversao)
        return std::nullopt;
    return recusa("O prazo de vencimento deve ser maior que " + std::to_string(diasMinimo) + " dias!",
                  MsgDlgType::Information, "DBDateEdit2");
}

std::string DocumentoFormatado(const std::string& tipoPessoa, const std::string& documento)
{
    if (sys::trim(documento).empty())
        return documento;
    return tipoPessoa == "J" ? sys::formatCnpj(documento) : sys::formatCpfCnpj(documento);
}

int LimitePrazoFechamento(int diasMinimoLocal, int diasMinimoEmpenho)
{
    return diasMinimoEmpenho >= 0 ? diasMinimoEmpenho : diasMinimoLocal;
}

std::optional<RecusaTitulo> VerificaAntesExcluir(const EntradaAntesExcluir& e)
{
    if (e.OrigemLista != "O" && (e.Origem == "M" || e.Origem == "T" || e.Origem == "A" || e.Origem == "O"))
        return recusa("Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e "
                      "Conversão por suas respectivas Telas!",
                      MsgDlgType::Information, "");
    if (!e.AprovacaoPagamento)
        return std::nullopt;
    if (e.Aprovacoes > 0)
        return recusa("Atenção! Não é permitido excluir um título já aprovado!", MsgDlgType::Information, "");
    if (e.Vistos > 0)
        return recusa("Atenção! Não é permitido excluir um título já vistado!", MsgDlgType::Information, "");
    if (e.Reprovacoes > 0)
        return recusa("Atenção! Não é permitido excluir um título reprovado!", MsgDlgType::Information, "");
    return std::nullopt;
}

std::string TextoSituacao(const std::string& situacao)
{
    if (situacao == "N")
        return "Pendente";
    if (situacao == "V")
        return "Vistado";
    if (situacao == "A")
        return "Aprovado";
    if (situacao == "R")
        return "Não Aprovado";
    return "";
}

} // namespace zepta::payables
