// The settlement's payee bank accounts of the order detail, through the scripted driver: a new
// link's defaults and rules, an account the seller has already linked rather than registered
// again, the supplier's own bank data picked and registered, an inactive account refused, the
// supplier row only with the right, and the delete that leaves the registry alone.
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/purchase_orders/advances/U_OrdemCompraContaFavorecido.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gtest/gtest.h>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

class DetalheContas : public zepta::test::DetalheTest {
protected:
    TF_OrdemCompraDetalhe* d = nullptr;
    double id = 0;
    double vendedor = 0;

    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "titulo_pagar.sql");
        zepta::test::loadDemoCalendar(folder(), "relatorio.sql");
    }
    void SetUp() override
    {
        ModuloTest::SetUp();
        id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                             " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                 .asNumber();
        vendedor = db().queryValue("SELECT ID_ENTIDADE_PROPRIETARIO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                   " WHERE ID_ORDEM_COMPRA_GADO = :id",
                                   {{"id", db::Value(id)}})
                       .asNumber();
        db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET ATIVA_LOG_AUDITORIA = 0");
        // The seller is a supplier with bank data of its own, and has one registered account.
        db().execute("UPDATE ZEPTA_MAT.FORNECEDOR SET ID_ENTIDADE = :e, CODIGO_BANCO = 1, CODIGO_AGENCIA = '0777',"
                     " DIGITO_AGENCIA = '1', CONTA_CORRENTE_FORNECEDOR = '90001', DIGITO_CONTA_CORRENTE = '2',"
                     " TIPO_CONTA = 1 WHERE CODIGO_FORNECEDOR = 1001",
                     {{"e", db::Value(vendedor)}});
        db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE,"
                     " CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, NOME, ATIVA, TIPO_PESSOA_FAVORECIDO,"
                     " TIPO_CONTA) VALUES (601, :e, 237, '0042', '1', '445566', '7', 'JOAO', 1, 'J', 1)",
                     {{"e", db::Value(vendedor)}});
        abre();
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        d = mostra();
        ASSERT_TRUE(ControlesDe(d->Contas).btn_NovoContaBancaria->Enabled());
        ASSERT_TRUE(ControlesDe(d->Contas).btn_ExcluiContaBancaria->Enabled());
    }
    void TearDown() override
    {
        if (d != nullptr) {
            tela->MainTable.Cancel();
            d->Free();
        }
        ModuloTest::TearDown();
    }
    double conta(const std::string& sql)
    {
        return db().queryValue(sql, {{"e", db::Value(vendedor)}, {"id", db::Value(id)}}).asNumber();
    }
    double contas(const char* condicao = "1 = 1")
    {
        return conta(std::string("SELECT COUNT(*) FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE WHERE ID_ENTIDADE = :e AND ") +
                     condicao);
    }
    double links()
    {
        return conta("SELECT COUNT(*) FROM ZEPTA_PEC.ACERTO_CONTA_BANCARIA WHERE ID_ORDEM_COMPRA_GADO = :id");
    }
    std::string fornecedor(const char* coluna)
    {
        return db()
            .queryValue(std::string("SELECT ") + coluna + " FROM ZEPTA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 1001")
            .asText();
    }
    // A second account of the seller, at the supplier's bank, favouring a third party: a savings
    // account in that party's name and document.
    void contaDeTerceiro()
    {
        db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE,"
                     " CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, NOME, ATIVA,"
                     " TIPO_PESSOA_FAVORECIDO, TIPO_CONTA, CNPJ_CPF_FAVORECIDO) VALUES (602, :e, 1, '0900', '4',"
                     " '112233', '5', 'MARIA TERCEIRA', 1, 'F', 2, '11144477735')",
                     {{"e", db::Value(vendedor)}});
    }
    static db::Query& q() { return F_OrdemCompraDetalhe->Contas.Q_AcertoContasBancarias; }
    static void digita(TF_OrdemCompraContaFavorecido& f, int banco, const char* agencia, const char* digito,
                       const char* numero)
    {
        q().FieldByName("CODIGO_BANCO").SetAsInteger(banco);
        f.DBEdit3Exit(f.DBEdit3);
        q().FieldByName("AGENCIA").SetAsString(agencia);
        q().FieldByName("DIGITO_AGENCIA").SetAsString(digito);
        q().FieldByName("CONTA").SetAsString(numero);
    }
};

// A new link starts with the seller, its document, a current account of a legal person; the rules
// refuse in their order and keep the dialog open; an account the seller has (another branch digit
// alone) is linked rather than registered again, and the supplier row takes its bank data.
TEST_F(DetalheContas, NewLinkDefaultsRulesAndTheExistingAccountLinked)
{
    const double antes = contas();
    driver.OnModal("F_OrdemCompraContaFavorecido", [&](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraContaFavorecido&>(t);
        EXPECT_EQ(f.Caption(), "Contas Bancárias do Favorecido");
        EXPECT_EQ(q().FieldByName("FAVORECIDO").AsString(), tela->MainTable.FieldByName("Pecuarista").AsString());
        EXPECT_EQ(q().FieldByName("CNPJ_CPF_FAVORECIDO").AsString(),
                  db().queryValue("SELECT CPF_CNPJ FROM ZEPTA_VEN.ENTIDADE WHERE ID_ENTIDADE = :e",
                                  {{"e", db::Value(vendedor)}})
                      .asText());
        EXPECT_EQ(q().FieldByName("TIPO_CONTA").AsString(), "1");
        EXPECT_EQ(q().FieldByName("TIPO_PESSOA_FAVORECIDO").AsString(), "J");
        EXPECT_EQ(f.lblCnpjCpf->Caption(), "CNPJ");
        digita(f, 999, "0042", "9", "445566");
        driver.Answer(ui::mrOk, "ATENÇÃO: Banco Inexistente ou não informado! ");
        f.B_Grava->Click();
        digita(f, 237, "", "9", "445566");
        driver.Answer(ui::mrOk, "ATENÇÃO: Agência do Favorecido não informada! ");
        f.B_Grava->Click();
        digita(f, 237, "0042", "9", "");
        driver.Answer(ui::mrOk, "ATENÇÃO: Conta Corrente do Favorecido não informada! ");
        f.B_Grava->Click();
        EXPECT_TRUE(q().InEditMode());
        digita(f, 237, "0042", "9", "445566");
        f.B_Grava->Click();
    });
    ControlesDe(d->Contas).btn_NovoContaBancaria->Click();
    EXPECT_EQ(links(), 1);
    EXPECT_EQ(contas(), antes);
    ASSERT_EQ(q().RecordCount(), 1);
    EXPECT_EQ(q().FieldByName("ID_CONTA_CORRENTE_ENTIDADE").AsInteger(), 601);
    EXPECT_EQ(q().FieldByName("DESCRICAO").AsString(),
              db().queryValue("SELECT NOME FROM ZEPTA_FIN.BANCO WHERE CODIGO_BANCO = 237").asText());
    EXPECT_EQ(q().FieldByName("TIPO_CONTA").AsString(), "Corrente");
    EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR"), "445566");
    EXPECT_EQ(fornecedor("CODIGO_AGENCIA"), "0042");
    EXPECT_EQ(fornecedor("DIGITO_AGENCIA"), "9");
}

// The supplier's own bank data, picked from the list, become a new registered account of the
// seller on save; a seller's inactive account is refused even when typed, and nothing is written.
TEST_F(DetalheContas, SupplierDataPickedIsRegisteredAndAnInactiveAccountRefused)
{
    db().execute("UPDATE ZEPTA_MAT.FORNECEDOR SET TIPO_PESSOA = 'F' WHERE CODIGO_FORNECEDOR = 1001");
    contaDeTerceiro();
    std::vector<std::string> oferecidos;
    driver.OnModal("F_OrdemCompraContaFavorecido", [&](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraContaFavorecido&>(t);
        driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& s) {
            auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(s);
            for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
                oferecidos.push_back(p.Query.FieldByName("Conta").AsString());
            ASSERT_TRUE(p.Query.Locate("Conta", db::Variant("90001")));
            p.B_OK->UserClick();
        });
        f.SpeedButton3->Click();
        EXPECT_EQ(q().FieldByName("AGENCIA").AsString(), "0777");
        // A supplier who is a person stays one: the CPF is not taken for a company's CNPJ.
        EXPECT_EQ(q().FieldByName("TIPO_PESSOA_FAVORECIDO").AsString(), "F");
        EXPECT_EQ(q().FieldByName("DIGITO_CONTA").AsString(), "2");
        f.B_Grava->Click();
    });
    ControlesDe(d->Contas).btn_NovoContaBancaria->Click();
    EXPECT_EQ(oferecidos, (std::vector<std::string> {"445566", "112233", "90001"}));
    EXPECT_EQ(contas("CODIGO_BANCO = 1 AND AGENCIA = '0777' AND CONTA = '90001' AND ATIVA = 1 AND TIPO_CONTA = 1"), 1);
    EXPECT_EQ(links(), 1);

    db().execute("UPDATE ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE SET ATIVA = 0 WHERE ID_CONTA_CORRENTE_ENTIDADE = 601");
    driver.OnModal("F_OrdemCompraContaFavorecido", [&](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraContaFavorecido&>(t);
        digita(f, 237, "0042", "1", "445566");
        driver.Answer(ui::mrOk, "Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor!");
        f.B_Grava->Click();
        EXPECT_TRUE(q().InEditMode());
        f.B_Sair->Click();
    });
    ControlesDe(d->Contas).btn_NovoContaBancaria->Click();
    EXPECT_EQ(links(), 1);
    EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR"), "90001");
}

// The list shows each account's own payee and its key; the supplier's unregistered data only
// beside an account of the seller at its bank, carrying that account's key. Each pick copies what
// its row showed, the document of the account favouring a third party too, and the kind of account.
TEST_F(DetalheContas, EachPickCopiesWhatItsRowShowed)
{
    zepta::test::ListaDaPesquisa lista;
    const auto escolhe = [&](int linha) {
        driver.OnModal("F_OrdemCompraContaFavorecido", [&, linha](ui::TForm& t) {
            auto& f = static_cast<TF_OrdemCompraContaFavorecido&>(t);
            zepta::test::PegaDaLista(driver, *f.SpeedButton3, linha, lista, q(),
                                     {{"FAVORECIDO", "Favorecido"},
                                      {"CNPJ_CPF_FAVORECIDO", "CNPJ/CPF"},
                                      {"CONTA", "Conta"},
                                      {"TIPO_CONTA", "Tipo Conta"},
                                      {"TIPO_PESSOA_FAVORECIDO", "Tipo Pessoa"},
                                      {"ID_CONTA_CORRENTE_ENTIDADE", "ID Conta Corrente"}});
            f.B_Sair->Click();
        });
        ControlesDe(d->Contas).btn_NovoContaBancaria->Click();
    };
    // No account of the seller at the supplier's bank: the supplier's data are not listed.
    escolhe(0);
    EXPECT_EQ(lista.colunas,
              (std::vector<std::string> {"Banco", "Descrição", "Agência", "Dígito Agência", "Conta", "Dígito Conta",
                                         "Favorecido", "CNPJ/CPF", "Código Favorecido", "Tipo Conta", "Tipo Pessoa",
                                         "ID Conta Corrente", "Seq"}));
    ASSERT_EQ(lista.linhas.size(), 1U);
    EXPECT_EQ(lista.linhas[0].at("Favorecido"), "JOAO");
    EXPECT_EQ(lista.linhas[0].at("CNPJ/CPF"), "");
    EXPECT_EQ(lista.linhas[0].at("Seq"), "1");

    contaDeTerceiro();
    for (int linha = 0; linha < 3; ++linha)
        escolhe(linha);
    ASSERT_EQ(lista.linhas.size(), 3U);
    EXPECT_EQ(lista.linhas[1].at("Favorecido"), "MARIA TERCEIRA");
    EXPECT_EQ(lista.linhas[1].at("CNPJ/CPF"), "11144477735");
    EXPECT_EQ(lista.linhas[1].at("Tipo Conta"), "2");
    EXPECT_EQ(lista.linhas[2].at("Conta"), "90001");
    EXPECT_EQ(lista.linhas[2].at("ID Conta Corrente"), "602");
    EXPECT_EQ(links(), 0);
}

// Without the right to change suppliers the link and the account are stored and the supplier row
// is left as it was; deleting a link asks, and leaves the registered account and the supplier.
TEST_F(DetalheContas, SupplierOnlyWithTheRightAndDeleteLeavesTheRegistry)
{
    db().execute("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO (USUARIO, FORMULARIO, NO_INSERT, NO_UPDATE, NO_DELETE)"
                 " VALUES ('DEMO', 'F_Fornecedor', 0, 1, 0)");
    driver.OnModal("F_OrdemCompraContaFavorecido", [&](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraContaFavorecido&>(t);
        digita(f, 237, "0050", "", "123");
        q().FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("F");
        f.B_Grava->Click();
    });
    ControlesDe(d->Contas).btn_NovoContaBancaria->Click();
    EXPECT_EQ(links(), 1);
    EXPECT_EQ(contas("AGENCIA = '0050' AND CONTA = '123' AND TIPO_PESSOA_FAVORECIDO = 'F'"), 1);
    EXPECT_EQ(contas("ID_CONTA_CORRENTE_ENTIDADE = 601 AND TIPO_PESSOA_FAVORECIDO = 'J'"), 1);
    EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR"), "90001");

    const double antes = contas();
    driver.Answer(ui::mrNo, "Deseja reamlmente excluir a conta bancária do favorecido selecionada?");
    ControlesDe(d->Contas).btn_ExcluiContaBancaria->Click();
    EXPECT_EQ(links(), 1);
    driver.Answer(ui::mrYes, "Deseja reamlmente excluir a conta bancária do favorecido selecionada?");
    ControlesDe(d->Contas).btn_ExcluiContaBancaria->Click();
    EXPECT_EQ(links(), 0);
    EXPECT_TRUE(q().IsEmpty());
    EXPECT_EQ(contas(), antes);
    EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR"), "90001");
}

} // namespace
