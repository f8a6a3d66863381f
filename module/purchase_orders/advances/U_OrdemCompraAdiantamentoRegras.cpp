#include "module/purchase_orders/advances/U_OrdemCompraAdiantamentoRegras.h"

#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "platform/sys/Documents.h"
#include "platform/sys/Text.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;

namespace {

bool vazio(const std::string& s) { return platform::sys::trim(s).empty(); }

Recusa caixa(std::string texto, std::string foco)
{
    return {std::move(texto), ui::MsgDlgType::Warning, true, std::move(foco)};
}

} // namespace

std::optional<Recusa> RegraContaFavorecido(const DadosFavorecido& f)
{
    if (!f.BancoExiste)
        return Aviso("ATENÇÃO: Banco Inexistente ou não informado! ");
    if (vazio(f.Favorecido))
        return Aviso("ATENÇÃO: Nome do Favorecido não informado! ");
    if (vazio(f.Agencia))
        return Aviso("ATENÇÃO: Agência do Favorecido não informada! ");
    if (vazio(f.Conta))
        return Aviso("ATENÇÃO: Conta Corrente do Favorecido não informada! ");
    return std::nullopt;
}

std::optional<Recusa> RegraGravaAdiantamento(const EntradaGravaAdiantamento& e)
{
    if (e.AcertoComAdiantamento)
        return Aviso("ATENÇÃO: É necessário desfazer os acertos referentes à esta Ordem de Compra para incluir ou "
                     "modificar Adiantamento(s)! ");
    const DadosFavorecido& f = e.Favorecido;
    if (e.Tipo == kAdiantamentoIcmsCompra && (vazio(f.Favorecido) || !f.Banco || vazio(f.Agencia) || vazio(f.Conta)))
        return Recusa {
            "Para ICMS de COMPRA, é necessário que os dados do Favorecido estejam preenchidos corretamente! ",
            ui::MsgDlgType::Error};
    if (e.PlanoContasUnificado && e.TemEmpenho && !e.ContaContabilValida)
        return Recusa {"Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É "
                       "necessário configurá-la no cadastro de Plano de Contas! ",
                       ui::MsgDlgType::Error};
    if (auto r = RegraContaFavorecido(f))
        return r;
    return RegraDocumentoFavorecido(e.TipoPessoa, e.Documento);
}

std::string DocumentoSemMarcas(const std::string& documento)
{
    std::string s;
    for (char c : documento)
        if (c != '.' && c != '-' && c != '/' && c != ' ' && c != '_')
            s.push_back(c);
    return s;
}

std::optional<Recusa> RegraDocumentoFavorecido(const std::string& tipoPessoa, const std::string& documento)
{
    if (DocumentoSemMarcas(documento).empty())
        return std::nullopt;
    if (tipoPessoa == "F") {
        if (!platform::sys::isValidCpf(documento))
            return Aviso("ATENÇÃO: CPF do Favorecido inválido! ");
    } else if (!platform::sys::isValidCnpj(documento))
        return Aviso("ATENÇÃO: CNPJ do Favorecido inválido! ");
    return std::nullopt;
}

std::optional<Recusa> RegraExcluiAdiantamento(const EntradaExcluiAdiantamento& e)
{
    if (e.Titulo && e.TituloExiste) {
        const std::string chave = "\rTitulo a Pagar Chave: " + std::to_string(static_cast<long long>(*e.Titulo));
        if (e.TituloBaixado)
            return caixa("Este adiantamento não pode ser excluído, pois está vinculado a um Título a Pagar "
                         "Baixado(Liquidado)." +
                             chave,
                         "");
        return caixa(
            "Este adiantamento não pode ser excluído, pois está vinculado a um Título a Pagar em aberto." + chave, "");
    }
    if (e.AcertoComAdiantamento)
        return Aviso("ATENÇÃO: É necessário desfazer os acertos referentes à esta Ordem de Compra para excluir "
                     "Adiantamento(s)! ");
    return std::nullopt;
}

std::optional<Recusa> RegraAtualizaFornecedor(const DadosFavorecido& f)
{
    if (vazio(f.Favorecido))
        return caixa("Atenção! Nome do Favorecido não informado!", "DBEdit2");
    if (!f.Banco)
        return caixa("Atenção! Banco do Favorecido não informado!", "DBEdit3");
    if (vazio(f.Agencia))
        return caixa("Atenção! Agência do Favorecido não informado!", "DBEdit4");
    if (vazio(f.Conta))
        return caixa("Atenção! Conta Corrente do Favorecido não informado!", "DBEdit5");
    return std::nullopt;
}

bool AdiantamentosEditaveis(const std::string& situacao, bool aprovacaoOrdemCompra)
{
    return !AdiantamentosTravados(situacao, aprovacaoOrdemCompra);
}

std::string MascaraDocumento(const std::string& tipoPessoa, const std::string& mascaraCnpj,
                             const std::string& mascaraCpf)
{
    if (tipoPessoa == "F")
        return vazio(mascaraCpf) ? "000.000.000-00;1;_" : mascaraCpf;
    if (vazio(mascaraCnpj))
        return ">AA.AAA.AAA/AAAA-00;1;_";
    // The first twelve character places take letters too (the alphanumeric CNPJ).
    std::string m;
    int lugares = 0;
    bool fim = false;
    for (std::size_t i = 0; i < mascaraCnpj.size(); ++i) {
        char c = mascaraCnpj[i];
        if (!fim && c == '\\' && i + 1 < mascaraCnpj.size()) {
            m.push_back(c);
            m.push_back(mascaraCnpj[++i]);
            continue;
        }
        if (c == ';')
            fim = true;
        const bool lugar =
            c == '0' || c == '9' || c == '#' || c == 'A' || c == 'a' || c == 'L' || c == 'l' || c == 'C' || c == 'c';
        if (!fim && lugar && lugares++ < 12)
            c = (c == '9' || c == '#' || c == 'a' || c == 'l' || c == 'c') ? 'a' : 'A';
        m.push_back(c);
    }
    return m.find('>') == std::string::npos ? ">" + m : m;
}

} // namespace zepta::purchase_orders
