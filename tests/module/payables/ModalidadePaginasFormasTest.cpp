// The fixed form-of-payment lists: the code and caption of each position, and the row a choice
// leaves, folded from the ordered writes over a starting row.
#include "module/payables/modality/ModalidadePaginasFormas.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace zepta::payables;
using Linha = std::map<std::string, std::string>;

// The row after the choice: "<fornecedor:X>" stands for the supplier's column X.
Linha escolhe(const std::string& lista, int posicao, Linha linha, bool inserindo, bool observacao = false)
{
    LinhaForma l;
    l.Inserindo = inserindo;
    l.Editando = true;
    l.Valor = [&linha](const std::string& c) { return linha.count(c) ? linha.at(c) : std::string(); };
    l.TituloTemObservacao = observacao;
    const EscolhaForma e = EscolheFormaLancamento(lista, posicao, l);
    for (const EscritaForma& w : e.Escritas) {
        if (w.DoFornecedor) {
            if (linha[w.Coluna].empty())
                linha[w.Coluna] = std::string("<fornecedor:") + w.DoFornecedor + ">";
        } else if (w.SoSeVazio) {
            if (linha[w.Coluna].empty())
                linha[w.Coluna] = w.Valor.value_or("");
        } else
            linha[w.Coluna] = w.Valor.value_or("");
    }
    linha["<mensagem>"] = e.Mensagem;
    linha["<restaura>"] = e.RestauraBancoFavorecido ? "sim" : "";
    return linha;
}

TEST(ModalidadePaginasFormas, CodigoECaptionDeCadaPosicao)
{
    const struct {
        const char* lista;
        int posicao;
        const char* codigo;
        const char* caption;
    } casos[] = {
        {"DBCBFormaLancamentoBradesco", 0, "99", "Cadastro de favorecidos \t"},
        {"DBCBFormaLancamentoBradesco", 3, "01", "Crédito em Conta Corrente\t"},
        {"DBCBFormaLancamentoBradesco", 12, "30", "Liquidação de Títulos do Próprio Banco"},
        {"DBCBFormaLancamentoBradesco", 18, "45", "Pix Transferência"},
        {"DBCBFormaLancamentoBradesco", 20, "41", "TED - Outra Titularidade \t"},
        {"DBCBFormaLancamentoBradesco", 31, "25", "Tributo - IPVA\t"},
        {"DBCBFormaLancamentoBradesco", 32, "26", "Tributo - Licenciamento\t"},
        {"dbFormaLancamentoItau", 2, "03", "DOC \"C\""},
        {"dbFormaLancamentoItau", 5, "07", "DOC \"D\""},
        {"dbFormaLancamentoItau", 22, "47", "PIX QR-CODE"},
        {"dbFormaLancamentoSantander", 8, "20", "Caixa \"Autenticação\""},
        {"dbFormaLancamentoSantander", 17, "35", "Ordem de Crédito por Teleprocessamento - OCT"},
        {"dbFormaLancamentoReal", 7, "18", "Tributo - DARF Simples"},
        {"dbFormaLancamentoReal", 18, "43", "TED - Mesma Titularidade"},
        {"dbFormaLancamentoUnb", 8, "07", "Tributo - GPS (Guia da Previdência Social)"},
        {"dbFormaLancamentoCtb", 2, "073", "Cheque administrativo"},
        {"dbFormaLancamento", 8, "11", "Pagamento de Contas e Tributos com Código de Barras"},
        {"DBComboBox1", 7, "30", "Rastreamento de Titulo (DDA)"},
        {"DBComboBox2", 5, "34", "Arrecadação de Tributos Federais"},
        {"DBComboBox2", 8, "", " "}, // HSBC's blank ninth item chooses nothing
    };
    for (const auto& c : casos) {
        const auto itens = ItensFormaLancamento(c.lista);
        ASSERT_LT(c.posicao, static_cast<int>(itens.size())) << c.lista;
        EXPECT_EQ(itens[static_cast<std::size_t>(c.posicao)], c.caption) << c.lista << " " << c.posicao;
        const Linha r = escolhe(c.lista, c.posicao, {{"MODALIDADE_PAGAMENTO", "xx"}}, false);
        EXPECT_EQ(r.at("MODALIDADE_PAGAMENTO"), *c.codigo ? c.codigo : "xx") << c.lista << " " << c.posicao;
    }
    const struct {
        const char* lista;
        std::size_t itens;
    } tamanhos[] = {{"DBCBFormaLancamentoBradesco", 33},
                    {"dbFormaLancamentoItau", 23},
                    {"dbFormaLancamentoReal", 19},
                    {"dbFormaLancamentoUnb", 9},
                    {"dbFormaLancamentoCtb", 5},
                    {"dbFormaLancamentoSantander", 18},
                    {"dbFormaLancamento", 16},
                    {"DBComboBox1", 8},
                    {"DBComboBox2", 9},
                    {"cmbSofisaModalidade", 0}};
    for (const auto& t : tamanhos)
        EXPECT_EQ(ItensFormaLancamento(t.lista).size(), t.itens) << t.lista;
    EXPECT_FALSE(EscolheFormaLancamento("cmbSofisaModalidade", 0, {}).Conhecida);
}

// A stored account, a payment code and a contributor, as a row may carry them.
Linha cheia()
{
    return {{"CODIGO_BANCO_FORNECEDOR", "237"},
            {"BANCO_CREDITO", "BRADESCO"},
            {"CODIGO_AGENCIA_FORNECEDOR", "1234"},
            {"DIGITO_AGENCIA_FORNECEDOR", "5"},
            {"CONTA_CORRENTE_FORNECEDOR", "9876"},
            {"DIGITO_CONTA_FORNECEDOR", "0"},
            {"CODIGO_PARAMETRO_PAG_INSS", "2100"},
            {"ID_PARAMETRO_PAGAMENTO_INSS", "7"},
            {"TIPO_CONTRIBUINTE", "1"},
            {"ID_CONTRIBUINTE", "12345678909"},
            {"FINALIDADE_DOC", "10"},
            {"CODIGO_COMPENSACAO", "018"},
            {"CODIGO_FILIAL", "123"},
            {"RAZAO_SOCIAL_FAVORECIDO", "Fazenda Boa Vista"},
            {"TIPO_PESSOA_FAVORECIDO", "J"},
            {"PIX_QRCODE", "000201"}};
}

TEST(ModalidadePaginasFormas, ValoresQueCadaEscolhaDeixaNaLinha)
{
    const struct {
        const char* nome;
        const char* lista;
        int posicao;
        bool inserindo;
        Linha antes; // over cheia()
        Linha depois; // the columns checked
    } casos[] = {
        {"Bradesco new row: payee F, contributor 2, purpose 01; payment code kept only for 16",
         "DBCBFormaLancamentoBradesco",
         22,
         true,
         {},
         {{"MODALIDADE_PAGAMENTO", "16"},
          {"TIPO_PESSOA_FAVORECIDO", "F"},
          {"TIPO_CONTRIBUINTE", "2"},
          {"FINALIDADE_DOC", "01"},
          {"CODIGO_PARAMETRO_PAG_INSS", "2100"}}},
        {"Bradesco stored row: IPVA writes the code only and empties the payment code",
         "DBCBFormaLancamentoBradesco",
         31,
         false,
         {},
         {{"MODALIDADE_PAGAMENTO", "25"},
          {"TIPO_PESSOA_FAVORECIDO", "J"},
          {"FINALIDADE_DOC", "10"},
          {"CODIGO_PARAMETRO_PAG_INSS", ""},
          {"ID_PARAMETRO_PAGAMENTO_INSS", ""}}},
        {"Bradesco cheque: agency, account and digits emptied, bank kept",
         "DBCBFormaLancamentoBradesco",
         2,
         false,
         {},
         {{"CODIGO_BANCO_FORNECEDOR", "237"},
          {"CODIGO_AGENCIA_FORNECEDOR", ""},
          {"DIGITO_AGENCIA_FORNECEDOR", ""},
          {"CONTA_CORRENTE_FORNECEDOR", ""},
          {"DIGITO_CONTA_FORNECEDOR", ""}}},
        {"Bradesco PIX transfer: an empty key is the supplier's; account and QR code emptied",
         "DBCBFormaLancamentoBradesco",
         18,
         false,
         {},
         {{"CHAVE_PIX", "<fornecedor:CHAVE_PIX>"},
          {"TIPO_CHAVE", "<fornecedor:TIPO_CHAVE>"},
          {"CODIGO_BANCO_FORNECEDOR", ""},
          {"BANCO_CREDITO", ""},
          {"CONTA_CORRENTE_FORNECEDOR", ""},
          {"PIX_QRCODE", ""}}},
        {"Itaú PIX transfer keeps a key the row has",
         "dbFormaLancamentoItau",
         21,
         false,
         {{"CHAVE_PIX", "fazenda@exemplo.com.br"}, {"TIPO_CHAVE", "02"}},
         {{"MODALIDADE_PAGAMENTO", "45"},
          {"CHAVE_PIX", "fazenda@exemplo.com.br"},
          {"TIPO_CHAVE", "02"},
          {"CODIGO_BANCO_FORNECEDOR", ""},
          {"PIX_QRCODE", ""}}},
        {"Itaú PIX QR code empties key and account, keeps the QR code",
         "dbFormaLancamentoItau",
         22,
         false,
         {{"CHAVE_PIX", "fazenda@exemplo.com.br"}, {"TIPO_CHAVE", "02"}},
         {{"CHAVE_PIX", ""}, {"TIPO_CHAVE", ""}, {"CODIGO_AGENCIA_FORNECEDOR", ""}, {"PIX_QRCODE", "000201"}}},
        {"Itaú new row: purpose 20",
         "dbFormaLancamentoItau",
         0,
         true,
         {},
         {{"FINALIDADE_DOC", "20"}, {"TIPO_CONTRIBUINTE", "2"}, {"CODIGO_AGENCIA_FORNECEDOR", "1234"}}},
        {"Real DARF Simples on a new row: revenue 6106 and gross revenue 0",
         "dbFormaLancamentoReal",
         7,
         true,
         {},
         {{"MODALIDADE_PAGAMENTO", "18"},
          {"FINALIDADE_DOC", "22"},
          {"CODIGO_RECEITA_TRIBUTO", "6106"},
          {"VALOR_RECEITA_BRUTA_ACUMULADA", "0"},
          {"RAZAO_SOCIAL_FAVORECIDO", ""},
          {"TIPO_PESSOA_FAVORECIDO", ""},
          {"CODIGO_PARAMETRO_PAG_INSS", ""}}},
        {"Real DARF Simples on a stored row: the code only",
         "dbFormaLancamentoReal",
         7,
         false,
         {{"CODIGO_RECEITA_TRIBUTO", "0190"}},
         {{"MODALIDADE_PAGAMENTO", "18"}, {"FINALIDADE_DOC", "10"}, {"CODIGO_RECEITA_TRIBUTO", "0190"}}},
        {"Real credit: bank 356, contributor emptied, payee kept",
         "dbFormaLancamentoReal",
         0,
         false,
         {},
         {{"CODIGO_BANCO_FORNECEDOR", "356"},
          {"TIPO_CONTRIBUINTE", ""},
          {"ID_CONTRIBUINTE", ""},
          {"RAZAO_SOCIAL_FAVORECIDO", "Fazenda Boa Vista"}}},
        {"Real receipt: account emptied, agency kept",
         "dbFormaLancamentoReal",
         3,
         false,
         {},
         {{"CONTA_CORRENTE_FORNECEDOR", ""}, {"DIGITO_CONTA_FORNECEDOR", ""}, {"CODIGO_AGENCIA_FORNECEDOR", "1234"}}},
        {"Real DPVAT always writes purpose 22 and instalment 5",
         "dbFormaLancamentoReal",
         14,
         false,
         {},
         {{"FINALIDADE_DOC", "22"}, {"NUMERO_PARCELA_NOTIFICACAO", "5"}, {"TIPO_PESSOA_FAVORECIDO", ""}}},
        {"Real with no item: the payee emptied, the code kept",
         "dbFormaLancamentoReal",
         -1,
         false,
         {{"MODALIDADE_PAGAMENTO", "01"}},
         {{"MODALIDADE_PAGAMENTO", "01"}, {"RAZAO_SOCIAL_FAVORECIDO", ""}, {"CODIGO_PARAMETRO_PAG_INSS", ""}}},
        {"Unibanco new row: clearing house 5; own-bank credit bank 409",
         "dbFormaLancamentoUnb",
         1,
         true,
         {},
         {{"CODIGO_COMPENSACAO", "5"},
          {"FINALIDADE_DOC", "2"},
          {"CODIGO_BANCO_FORNECEDOR", "409"},
          {"TIPO_PESSOA_FAVORECIDO", "F"},
          {"TIPO_CONTRIBUINTE", ""}}},
        {"Unibanco DARF Simples: contributor 1, purpose 6, revenue 6106 on a new row only",
         "dbFormaLancamentoUnb",
         6,
         false,
         {},
         {{"MODALIDADE_PAGAMENTO", "05"},
          {"TIPO_CONTRIBUINTE", "1"},
          {"FINALIDADE_DOC", "6"},
          {"CODIGO_RECEITA_TRIBUTO", ""},
          {"CODIGO_PARAMETRO_PAG_INSS", ""}}},
        {"Unibanco OCT empties the purpose",
         "dbFormaLancamentoUnb",
         2,
         false,
         {},
         {{"FINALIDADE_DOC", ""}, {"CODIGO_BANCO_FORNECEDOR", "409"}}},
        {"Citibank cheque keeps the branch; purpose and clearing house emptied",
         "dbFormaLancamentoCtb",
         2,
         false,
         {},
         {{"MODALIDADE_PAGAMENTO", "073"},
          {"CODIGO_FILIAL", "123"},
          {"FINALIDADE_DOC", ""},
          {"CODIGO_COMPENSACAO", ""},
          {"CODIGO_PARAMETRO_PAG_INSS", ""}}},
        {"Citibank TED empties the branch",
         "dbFormaLancamentoCtb",
         4,
         false,
         {},
         {{"MODALIDADE_PAGAMENTO", "083"}, {"CODIGO_FILIAL", ""}}},
        {"Santander credit with the payee at 237: message, bank 33, clearing house 000",
         "dbFormaLancamentoSantander",
         0,
         true,
         {},
         {{"MODALIDADE_PAGAMENTO", "01"},
          {"CODIGO_BANCO_FORNECEDOR", "33"},
          {"CODIGO_COMPENSACAO", "000"},
          {"FINALIDADE_DOC", "20"},
          {"<mensagem>", MsgSomenteSantander},
          {"<restaura>", ""}}},
        {"Santander credit with the payee at 33: no message",
         "dbFormaLancamentoSantander",
         0,
         false,
         {{"CODIGO_BANCO_FORNECEDOR", "33"}},
         {{"CODIGO_BANCO_FORNECEDOR", "33"}, {"FINALIDADE_DOC", "10"}, {"<mensagem>", ""}}},
        {"Santander savings: the payee's own bank read again, nothing else told",
         "dbFormaLancamentoSantander",
         2,
         false,
         {},
         {{"MODALIDADE_PAGAMENTO", "05"}, {"<restaura>", "sim"}, {"<mensagem>", ""}}},
        {"Santander payment order: agency and account emptied",
         "dbFormaLancamentoSantander",
         3,
         false,
         {},
         {{"CODIGO_AGENCIA_FORNECEDOR", ""}, {"CONTA_CORRENTE_FORNECEDOR", ""}, {"CODIGO_PARAMETRO_PAG_INSS", ""}}},
    };
    for (const auto& c : casos) {
        Linha antes = cheia();
        for (const auto& [k, v] : c.antes)
            antes[k] = v;
        const Linha r = escolhe(c.lista, c.posicao, antes, c.inserindo);
        for (const auto& [coluna, valor] : c.depois)
            EXPECT_EQ(r.count(coluna) ? r.at(coluna) : "", valor) << c.nome << ": " << coluna;
    }
}

TEST(ModalidadePaginasFormas, ObservacaoDoTituloSoNasFormasQueAEnviam)
{
    const struct {
        int posicao;
        bool observacao;
        bool avisa;
    } casos[] = {
        {9, true, true}, // GARE SP ICMS
        {8, true, false}, // "20" carries the observation
        {1, true, false}, // "03"
        {9, false, false}, // nothing to lose
        {-1, true, false}, // no item chosen
    };
    for (const auto& c : casos) {
        Linha l = cheia();
        l["CODIGO_BANCO_FORNECEDOR"] = "33";
        const Linha r = escolhe("dbFormaLancamentoSantander", c.posicao, l, false, c.observacao);
        EXPECT_EQ(r.at("<mensagem>"), c.avisa ? MsgObservacaoSantander : "") << c.posicao;
    }
}

// A new row's form of payment makes the payee a company for a CNPJ and a person otherwise, on
// every list that sets the payee's person type; a stored row keeps its own.
TEST(ModalidadePaginasFormas, NovaLinhaTomaOTipoDePessoaDoDocumento)
{
    const struct {
        const char* documento;
        const char* tipo;
    } documentos[] = {{"11444777000161", "J"}, {"11.444.777/0001-61", "J"}, {"12ABC34501DE35", "J"},
                      {"52998224725", "F"},    {"529.982.247-25", "F"},     {"", "F"}};
    for (const char* lista : {"DBCBFormaLancamentoBradesco", "dbFormaLancamentoItau", "dbFormaLancamentoReal",
                              "dbFormaLancamentoUnb", "dbFormaLancamentoCtb", "dbFormaLancamento"})
        for (const auto& d : documentos) {
            Linha l = cheia();
            l["CNPJ_CPF_FAVORECIDO"] = d.documento;
            l["TIPO_PESSOA_FAVORECIDO"] = "";
            EXPECT_EQ(escolhe(lista, 0, l, true).at("TIPO_PESSOA_FAVORECIDO"), d.tipo) << lista << " " << d.documento;
            l["TIPO_PESSOA_FAVORECIDO"] = "X";
            EXPECT_EQ(escolhe(lista, 0, l, false).at("TIPO_PESSOA_FAVORECIDO"), "X") << lista << " " << d.documento;
        }
}

} // namespace
