#include "module/purchase_orders/advances/U_PainelContaFavorecido.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/banks/ContaFornecedor.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamentoRegras.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"

#include <cstdint>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

void TipoFavorecido(ui::TDBRadioGroup& g)
{
    g.AddItem("Pessoa Jurídica");
    g.AddItem("Pessoa Física");
    g.SetValues({"J", "F"});
    g.SetColumns(2);
    g.SetDataField("TIPO_PESSOA_FAVORECIDO");
}

namespace {

// The columns the lists show, in their order; the settlement's adds the account's key before "Seq".
constexpr const char* kColunasContas[] = {"Banco",        "Descrição",  "Agência",  "Dígito Agência",    "Conta",
                                          "Dígito Conta", "Favorecido", "CNPJ/CPF", "Código Favorecido", "Tipo Conta",
                                          "Tipo Pessoa"};

// The statement of a dialog's list: the seller's active accounts, then the supplier's bank data
// when no account of the seller has them, numbered by row ("Seq") in that order. An account that
// holds no kind is a current one, as a new advance and a new link are.
std::string listaContas(ListaContasFavorecido lista)
{
    const bool acerto = lista == ListaContasFavorecido::Acerto;
    std::string colunas;
    for (const char* c : kColunasContas)
        colunas += std::string(" l.\"") + c + "\",";
    if (acerto)
        colunas += " l.\"ID Conta Corrente\",";
    // The advance's list shows the seller's name and document for an account that holds none of
    // its own; the settlement's shows the account's own.
    const char* const nome = acerto ? "c.nome" : "nvl(c.nome, en.nome)";
    const char* const documento = acerto ? "c.cnpj_cpf_favorecido" : "nvl(c.cnpj_cpf_favorecido, en.cpf_cnpj)";
    const std::string mesmaConta = " not exists (select 1 from zepta_fin.conta_corrente_entidade x"
                                   " where x.id_entidade = f.id_entidade and x.codigo_banco = f.codigo_banco"
                                   " and x.agencia = f.codigo_agencia"
                                   " and nvl(x.digito_agencia, ' ') = nvl(f.digito_agencia, ' ')"
                                   " and x.conta = f.conta_corrente_fornecedor"
                                   " and nvl(x.digito_conta, ' ') = nvl(f.digito_conta_corrente, ' '))";
    return std::string(" select /*PRG# 3357*/") + colunas + " rownum \"Seq\" from (" +
        " select c.codigo_banco \"Banco\", b.nome \"Descrição\", c.agencia \"Agência\","
        " c.digito_agencia \"Dígito Agência\", c.conta \"Conta\", c.digito_conta \"Dígito Conta\", " +
        nome + " \"Favorecido\", " + documento +
        " \"CNPJ/CPF\", c.id_entidade \"Código Favorecido\", nvl(to_char(c.tipo_conta), '1') \"Tipo Conta\","
        " c.tipo_pessoa_favorecido \"Tipo Pessoa\", c.id_conta_corrente_entidade \"ID Conta Corrente\","
        " 1 parte, c.id_conta_corrente_entidade ordem"
        " from zepta_fin.conta_corrente_entidade c, zepta_fin.banco b, zepta_ven.entidade en"
        " where b.codigo_banco(+) = c.codigo_banco and en.id_entidade = c.id_entidade and c.ativa = 1"
        " and c.id_entidade = :VENDEDOR"
        " union all"
        " select f.codigo_banco, b.nome, f.codigo_agencia, f.digito_agencia, f.conta_corrente_fornecedor,"
        " f.digito_conta_corrente, f.razao_social, f.cgc, f.id_entidade, nvl(f.tipo_conta, '1'),"
        " nvl(f.tipo_pessoa, 'J'), " +
        (acerto
             // Beside each active account of the seller at the supplier's bank, with its key;
             // not at all without one.
             ? std::string("m.id_conta_corrente_entidade, 2, m.id_conta_corrente_entidade"
                           " from zepta_mat.fornecedor f, zepta_fin.banco b, zepta_fin.conta_corrente_entidade m"
                           " where b.codigo_banco(+) = f.codigo_banco and m.id_entidade = f.id_entidade"
                           " and m.ativa = 1 and m.codigo_banco = f.codigo_banco and")
             : std::string("null, 2, f.codigo_fornecedor"
                           " from zepta_mat.fornecedor f, zepta_fin.banco b"
                           " where b.codigo_banco(+) = f.codigo_banco and f.codigo_banco is not null and")) +
        " f.id_entidade = :VENDEDOR and" + mesmaConta + " order by 13, 14) l ";
}

} // namespace

std::optional<ContaFavorecido> EscolheContaFavorecido(const db::Variant& vendedorId, ListaContasFavorecido lista)
{
    const db::Variant vendedor = CodigoInteiro(vendedorId);
    const std::string sql = listaContas(lista);
    const int seq = lista == ListaContasFavorecido::Acerto ? 13 : 12;
    // What is copied is the chosen row as the list showed it: a list run again could number
    // another account with the chosen "Seq" once an account is added or dropped meanwhile.
    forms::LinhaDaLista linha;
    if (forms::PesquisaGlobal(sql, {{"VENDEDOR", vendedor}}, seq, 1, 3, forms::pgWordSearch, "", &linha).isNull())
        return std::nullopt;
    const auto f = [&linha](const char* nome) {
        const auto campo = linha.find(nome);
        return campo == linha.end() ? db::Variant() : campo->second;
    };
    return ContaFavorecido {.Favorecido = f("Favorecido"),
                            .Documento = f("CNPJ/CPF"),
                            .Banco = f("Banco"),
                            .Agencia = f("Agência"),
                            .DigitoAgencia = f("Dígito Agência"),
                            .Conta = f("Conta"),
                            .DigitoConta = f("Dígito Conta"),
                            .TipoConta = f("Tipo Conta"),
                            .TipoPessoa = f("Tipo Pessoa"),
                            .IdConta = lista == ListaContasFavorecido::Acerto ? f("ID Conta Corrente") : db::Variant()};
}

ContaFavorecido ContaDaLinha(const db::DataSet& linha, const CamposContaFavorecido& c)
{
    const auto f = [&linha](const char* nome) { return linha.FieldByName(nome).Value(); };
    return {.Favorecido = f(c.Favorecido),
            .Documento = f("CNPJ_CPF_FAVORECIDO"),
            .Banco = f(c.Banco),
            .Agencia = f(c.Agencia),
            .DigitoAgencia = f("DIGITO_AGENCIA"),
            .Conta = f(c.Conta),
            .DigitoConta = f(c.DigitoConta),
            .TipoConta = f("TIPO_CONTA"),
            .TipoPessoa = f("TIPO_PESSOA_FAVORECIDO"),
            .IdConta = c.IdConta != nullptr ? f(c.IdConta) : db::Variant()};
}

void TomaContaFavorecido(db::Query& linha, const CamposContaFavorecido& c, const ContaFavorecido& conta,
                         const std::function<void()>& mascaraDoTipo)
{
    linha.FieldByName(c.Favorecido).SetValue(conta.Favorecido);
    linha.FieldByName(c.Banco).SetValue(conta.Banco);
    MostraNomeBanco(linha, c);
    if (c.IdConta != nullptr)
        linha.FieldByName(c.IdConta).SetValue(conta.IdConta);
    linha.FieldByName(c.Agencia).SetValue(conta.Agencia);
    linha.FieldByName("DIGITO_AGENCIA").SetValue(conta.DigitoAgencia);
    linha.FieldByName(c.Conta).SetValue(conta.Conta);
    linha.FieldByName(c.DigitoConta).SetValue(conta.DigitoConta);
    linha.FieldByName("TIPO_CONTA").SetValue(conta.TipoConta);
    linha.FieldByName("TIPO_PESSOA_FAVORECIDO").SetValue(conta.TipoPessoa);
    if (mascaraDoTipo)
        mascaraDoTipo();
    linha.FieldByName("CNPJ_CPF_FAVORECIDO")
        .SetValue(conta.Documento.isNull() ? conta.Documento
                                           : db::Variant(DocumentoSemMarcas(conta.Documento.asText())));
}

void MostraNomeBanco(db::Query& linha, const CamposContaFavorecido& c)
{
    if (!linha.InEditMode())
        return;
    db::Field& banco = linha.FieldByName(c.Banco);
    if (CampoVazio(banco) || banco.AsFloat() == 0) {
        ui::MessageDlg("Este Banco não existe!", ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    linha.FieldByName(c.NomeBanco).SetValue(BuscaCampo("ZEPTA_FIN.BANCO", "NOME", "CODIGO_BANCO", banco.Value()));
}

db::Variant PesquisaBanco()
{
    return forms::PesquisaGlobal(" select /*PRG# 3357*/ codigo_banco \"Banco\", nome \"Nome\" from zepta_fin.banco ",
                                 {}, 1, 1, 3, forms::pgWordSearch);
}

void AplicaTipoPessoaFavorecido(int item, ui::TLabel& rotulo, ui::TDBMaskEdit& documento, db::Query& mascaras)
{
    if (item < 0)
        return;
    rotulo.SetCaption(item == 0 ? "CNPJ" : "CPF");
    mascaras.Close();
    mascaras.Open();
    const std::string cnpj = mascaras.IsEmpty() ? "" : mascaras.FieldByName("MASCARA_CNPJ").AsString();
    const std::string cpf = mascaras.IsEmpty() ? "" : mascaras.FieldByName("MASCARA_CPF").AsString();
    documento.SetEditMask(MascaraDocumento(item == 0 ? "J" : "F", cnpj, cpf));
    // The text the old mask held is not the document: the field's value is.
    if (!documento.Link().IsModified())
        documento.Link().Reset();
}

bool ValidaContaFavorecido(double CodEntidade, double Banco, const std::string& Agencia, const std::string& Conta)
{
    return !Consulta("select /*PRG# 3362*/ 1 from zepta_fin.conta_corrente_entidade c, zepta_ven.entidade e"
                     " where e.id_entidade = c.id_entidade and nvl(c.ativa, 1) = 0 and c.codigo_banco = :b"
                     "   and c.agencia = :a and c.conta = :c and e.id_entidade = :e")
                .num("B", Banco)
                .valor("A", db::Variant(Agencia))
                .valor("C", db::Variant(Conta))
                .num("E", CodEntidade)
                .temLinha();
}

void GravaContaNoFornecedor(const db::Value& vendedor, const ContaFavorecido& c, const std::string& tipoPessoa,
                            bool fornecedor)
{
    if (fornecedor)
        payables::GravaNoFornecedor(
            "ID_ENTIDADE", vendedor,
            {{"Banco", "CODIGO_BANCO", c.Banco},
             {"Agência", "CODIGO_AGENCIA", c.Agencia, "DIGITO_AGENCIA", c.DigitoAgencia},
             {"Conta", "CONTA_CORRENTE_FORNECEDOR", c.Conta, "DIGITO_CONTA_CORRENTE", c.DigitoConta},
             {"Tipo Conta", "TIPO_CONTA", c.TipoConta}},
            "/*PRG# 3357*/");
    // Only the payee's own account takes the person type.
    db::Query p;
    PreparaConsulta(p,
                    "update /*PRG# 3357*/ zepta_fin.conta_corrente_entidade set tipo_pessoa_favorecido = :t"
                    " where id_entidade = :e and codigo_banco = :b and agencia = :a and conta = :c");
    p.ParamByName("T").SetAsString(tipoPessoa);
    p.ParamByName("E").SetValue(vendedor);
    p.ParamByName("B").SetValue(c.Banco);
    p.ParamByName("A").SetValue(c.Agencia);
    p.ParamByName("C").SetValue(c.Conta);
    p.ExecSQL();
}

} // namespace zepta::purchase_orders
