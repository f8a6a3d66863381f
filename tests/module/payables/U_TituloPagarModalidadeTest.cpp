// The modality rows of a title in its detail: the portfolio value stored when they open, a new
// row's defaults and the supplier's account behind an empty one, and the value limit of a row
// edited or added, refused with the row left in edit.
#include "module/payables/U_TituloPagarModalidade.h"
#include "module/common/U_Consulta.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using platform::db::Value;
using namespace zepta::payables;

class ModalidadesTitulo : public zepta::test::ModuloTest {
protected:
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};

    void SetUp() override
    {
        ModuloTest::SetUp();
        zepta::test::loadDemoCalendar(folder(), "titulo_pagar.sql");
        db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
        db().execute("INSERT INTO ZEPTA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_TITULO_PAGAR)"
                     " VALUES (1, 'Comprador', 'DEMO', 1)");
        lista = ui::TForm::Create<TF_Titulo_Pagar>(nullptr);
        lista->Q_Empresa.Open();
    }
    void TearDown() override
    {
        lista->Free();
        ModuloTest::TearDown();
    }

    // A stored title of 1000 of supplier 1001 (or of a client), opened in the list.
    double titulo(bool cliente = false)
    {
        chave = db().queryValue("SELECT ZEPTA_FIN.SQ_TITULO_PAGAR.NEXTVAL FROM DUAL").asNumber();
        db().execute(
            "INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,"
            " CODIGO_FORNECEDOR, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO,"
            " NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, CODIGO_INDICE,"
            " SITUACAO_APROVACAO, USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, DESCONTO)"
            " VALUES (:k, 1, 1, :f, :c, 10, 'D', 'T-1', '.', TO_DATE('01/01/2025', 'DD/MM/YYYY'),"
            " TO_DATE('31/01/2025', 'DD/MM/YYYY'), TO_DATE('31/01/2025', 'DD/MM/YYYY'), 1000, 1, 'N', 'DEMO',"
            " '00', 'P', 0)",
            {{"k", Value(chave)},
             {"f", cliente ? Value::null() : Value(1001)},
             {"c", cliente ? Value(7) : Value::null()}});
        return chave;
    }
    void modalidade(int id, double valor, const char* retorno = nullptr, bool paga = false)
    {
        db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE,"
                     " SEQUENCIAL_TITULO_PAGAR, VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE)"
                     " VALUES (:i, :k, :v, '01', 1)",
                     {{"i", id}, {"k", Value(chave)}, {"v", valor}});
        if (retorno)
            db().execute("INSERT INTO ZEPTA_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO,"
                         " SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, RETORNO) VALUES (:i, :k, :i, :r)",
                         {{"i", id}, {"k", Value(chave)}, {"r", Value(std::string(retorno))}});
        if (paga)
            pagamento(id, valor, id);
    }
    void pagamento(int id, double valor, std::optional<int> modalidade = std::nullopt)
    {
        db().execute(
            "INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR,"
            " DATA_PAGAMENTO, VALOR_BRUTO, ID_TITULO_PAGAR_MODALIDADE)"
            " VALUES (:i, :k, TO_DATE('05/01/2025', 'DD/MM/YYYY'), :v, :m)",
            {{"i", id}, {"k", Value(chave)}, {"v", valor}, {"m", modalidade ? Value(*modalidade) : Value::null()}});
    }
    TModalidadesTitulo& abre()
    {
        lista->AbreTitulo(chave);
        lista->Q_TituloPagar.Edit();
        auto& m = ModalidadesDoTitulo(*F_Titulo_Pagar_Detalhe);
        m.HabilitaAdiciona = [this](bool b) { adiciona = b; };
        m.Reabre();
        return m;
    }
    Value armazenado(const std::string& coluna)
    {
        return db().queryValue("SELECT " + coluna + " FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                               {{"k", Value(chave)}});
    }

    TF_Titulo_Pagar* lista = nullptr;
    double chave = 0;
    std::optional<bool> adiciona;
};

TEST_F(ModalidadesTitulo, AberturaGuardaOValorEmCarteira)
{
    // No rows: the portfolio holds what is due, and "Ad&iciona" is on.
    titulo();
    abre();
    EXPECT_EQ(armazenado("VALOR_CARTEIRA").asNumber(), 1000);
    EXPECT_EQ(adiciona, true);
    EXPECT_TRUE(lista->Q_TituloPagar.InEditMode());

    // Rows launched for 700, one of 300 rejected by the bank: 600 is left in the portfolio.
    modalidade(1, 400);
    modalidade(2, 300, "R");
    modalidade(3, 200);
    auto& m = abre();
    EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("VALOR_TOTAL_LANCADO").AsFloat(), 900);
    EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("VALOR_TOTAL_REJEITADO").AsFloat(), 300);
    EXPECT_DOUBLE_EQ(m.Restante, 400);
    EXPECT_EQ(armazenado("VALOR_CARTEIRA").asNumber(), 400);

    // Everything launched: nothing left, and no more rows may be added.
    modalidade(4, 900);
    abre();
    EXPECT_EQ(adiciona, false);
    EXPECT_EQ(armazenado("VALOR_CARTEIRA").asNumber(), 0);
}

TEST_F(ModalidadesTitulo, PagamentoSemModalidadeEstornadoNaoConta)
{
    titulo();
    pagamento(50, 100);
    pagamento(51, 250);
    db().execute(
        "INSERT INTO ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO, ID_PAGAMENTO_TITULO) VALUES (1, 51)");
    pagamento(52, 70, 99); // carried by a modality row
    auto& m = abre();
    EXPECT_DOUBLE_EQ(m.TotalPagoSemModalidade(), 100);
}

TEST_F(ModalidadesTitulo, NovaLinhaComOsPadroesEAContaDoFornecedor)
{
    titulo();
    modalidade(1, 400);
    modalidade(2, 150, nullptr, /*paga=*/true);
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    // A stored row without an account shows the supplier's own.
    EXPECT_EQ(q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("CODIGO_AGENCIA_FORNECEDOR").AsString(), "1234");
    EXPECT_EQ(q.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString(), "98765");
    EXPECT_EQ(q.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString(), "F");
    q.Append();
    EXPECT_EQ(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat(), chave);
    EXPECT_GT(q.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsFloat(), 0);
    EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "01");
    EXPECT_EQ(q.FieldByName("DESCRICAO_MODALIDADE").AsString(), "Crédito Conta Corrente");
    EXPECT_EQ(q.FieldByName("CODIGO_INDICE").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("PAGAMENTO_FGTS").AsInteger(), 0);
    EXPECT_EQ(q.FieldByName("TIPO_CONTA").AsString(), "1");
    // The title's updated value less the launched rows not yet paid (the paid one is in the
    // title's updated value already).
    const double atualizado = lista->Q_TituloPagar.FieldByName("VALOR_ATUALIZADO").AsFloat();
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR").AsFloat(), atualizado - (550 - 150));
    q.Cancel();
}

TEST_F(ModalidadesTitulo, LimiteDoValorNaGravacao)
{
    titulo();
    modalidade(1, 600);
    modalidade(2, 300, "R");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    auto grava = [&] {
        db::OwnTransaction t(zepta::BaseDados());
        q.Post();
        q.ApplyUpdates();
        t.commit();
        q.CommitUpdates();
    };
    // Editing the row of 600: its old value leaves the total once, so 1000 fits exactly.
    ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", Value(1)));
    q.Edit();
    q.FieldByName("VALOR").SetAsFloat(1000);
    grava();
    EXPECT_EQ(
        db().queryValue("SELECT VALOR FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = 1")
            .asNumber(),
        1000);
    // Editing the rejected row: it is not among the others, so nothing is taken off for it.
    m.Reabre();
    ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", Value(2)));
    q.Edit();
    q.FieldByName("VALOR").SetAsFloat(0.01);
    driver.Answer(ui::mrOk, "O valor a pagar não pode ser maior que o valor do título!");
    EXPECT_THROW(q.Post(), sys::SilentAbort);
    EXPECT_EQ(q.State(), db::DataSetState::Edit);
    EXPECT_EQ(q.FieldByName("VALOR").AsFloat(), 0.01);
    q.Cancel();
    // A new row over what is left is refused too.
    q.Append();
    q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(1);
    q.FieldByName("VALOR").SetAsFloat(0.01);
    driver.Answer(ui::mrOk, "O valor a pagar não pode ser maior que o valor do título!");
    EXPECT_THROW(q.Post(), sys::SilentAbort);
    q.Cancel();
}

TEST_F(ModalidadesTitulo, TituloDeClienteMostraSuasLinhas)
{
    titulo(/*cliente=*/true);
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET DATA_BAIXA = TO_DATE('05/01/2025', 'DD/MM/YYYY')");
    modalidade(1, 100);
    auto& m = abre();
    EXPECT_EQ(m.Q_Titulo_Modalidade.RecordCount(), 1);
    EXPECT_TRUE(m.Q_Titulo_Modalidade.FieldByName("CODIGO_BANCO_FORNECEDOR").IsNull());
}

} // namespace
