// The modality rows of a title in its detail: the portfolio value stored when they open, a new
// row's defaults, an empty account shown empty, and the value limit of a row
// edited or added, refused with the row left in edit.
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/U_ConfiguraLeitor.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/TituloPagarModalidades.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "platform/sys/SerialPort.h"
#include "platform/sys/Text.h"

#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "tests/support/ModuloFixture.h"
#include "tests/support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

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
        auto& m = F_Titulo_Pagar_Detalhe->Modalidades.Linhas();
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
    // A stored row without an account shows none: not the supplier's own in its place.
    EXPECT_TRUE(q.FieldByName("CODIGO_BANCO_FORNECEDOR").IsNull());
    EXPECT_TRUE(q.FieldByName("CODIGO_AGENCIA_FORNECEDOR").IsNull());
    EXPECT_TRUE(q.FieldByName("CONTA_CORRENTE_FORNECEDOR").IsNull());
    EXPECT_TRUE(q.FieldByName("BANCO_CREDITO").IsNull());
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

namespace {

// The modality screen on the rows of a stored title.
class TelaModalidade : public ModalidadesTitulo {
protected:
    void pix(int id, const char* forma)
    {
        db().execute(
            "INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (237, 'BRADESCO', 'CNAB 240')");
        db().execute(
            "INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
            " VALOR, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, CODIGO_BANCO_MODALIDADE, CODIGO_BANCO_FORNECEDOR,"
            " CODIGO_AGENCIA_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, TIPO_CHAVE, CHAVE_PIX, PIX_QRCODE)"
            " VALUES (:i, :k, 100, :f, 'PIX', 237, 1, 1234, 98765, '02', 'joao@fazenda.com.br', 'QR')",
            {{"i", id}, {"k", Value(chave)}, {"f", Value(std::string(forma))}});
    }
    TF_Titulo_Pagar_Detalhe_Modalidade& tela() { return F_Titulo_Pagar_Detalhe->Modalidades.Linhas().Tela(); }
    std::string fornecedor(const char* coluna)
    {
        return db()
            .queryValue(std::string("SELECT ") + coluna + " FROM ZEPTA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 1001")
            .asText();
    }
};

TEST_F(TelaModalidade, LinhaPixGuardadaAbreSemMudarNada)
{
    titulo();
    pix(1, "45");
    auto& m = abre();
    bool mostrou = false;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        mostrou = true;
        auto& t = tela();
        EXPECT_TRUE(t.Aba("TabBradescoCNAB240")->TabVisible());
        EXPECT_FALSE(t.Aba("TabBradesco")->TabVisible());
        EXPECT_EQ(t.PageControl1->ActivePage(), t.Aba("TabBradescoCNAB240"));
        // Only the PIX page, and the stored account and QR code are not shown for a PIX transfer.
        auto* pix = t.FindComponent<ui::TTabSheet>("TabPix");
        EXPECT_TRUE(pix->TabVisible());
        EXPECT_FALSE(t.FindComponent<ui::TTabSheet>("TabCreditoCCBradesco")->TabVisible());
        EXPECT_EQ(pix->PageControl()->ActivePage(), pix);
        db::Query& q = m.Q_Titulo_Modalidade;
        EXPECT_TRUE(q.FieldByName("CODIGO_BANCO_FORNECEDOR").IsNull());
        EXPECT_TRUE(q.FieldByName("PIX_QRCODE").IsNull());
        EXPECT_EQ(q.FieldByName("CHAVE_PIX").AsString(), "joao@fazenda.com.br");
        EXPECT_EQ(t.LeiautePagFor, "CNAB 240");
        t.B_Sair->Click(); // no question: nothing was changed by the user
    });
    m.AlteraModalidade();
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(db().queryValue("SELECT CODIGO_AGENCIA_FORNECEDOR FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE").asNumber(),
              1234);
    EXPECT_EQ(db().queryValue("SELECT PIX_QRCODE FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE").asText(), "QR");
}

TEST_F(TelaModalidade, TituloComFavorecidoTravaAContaDoFavorecido)
{
    titulo();
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (1, 'BANCO DO BRASIL', 'CNAB 240', 'REMESSA')");
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 1002");
    modalidade(1, 100);
    auto& m = abre();
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        EXPECT_FALSE(t.B_AtualizaFornecedor->Enabled());
        auto* conta = t.FindComponent<ui::TDBEdit>("dbCcFornTabCreditoCCBB");
        ASSERT_NE(conta, nullptr);
        EXPECT_TRUE(conta->ReadOnly());
        EXPECT_EQ(conta->GetColor(), ui::clBtnFace);
        EXPECT_TRUE(t.FindComponent<ui::TDBRadioGroup>("rgTipoPessoaBB")->ReadOnly());
        EXPECT_FALSE(t.dbeValor->ReadOnly());
        // Leaving the modality bank does not put the supplier's bank beside the payee's account.
        db::Query& q = F_Titulo_Pagar_Detalhe->Modalidades.Linhas().Q_Titulo_Modalidade;
        q.Edit();
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(341);
        t.DBEdit2Exit(t.DBEdit2);
        EXPECT_EQ(q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TelaModalidade, AtualizaFornecedorComDireitoEAuditoria)
{
    titulo();
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET ATIVA_LOG_AUDITORIA = 0");
    modalidade(1, 100);
    db().execute(
        "UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_FORNECEDOR = 341,"
        " CODIGO_AGENCIA_FORNECEDOR = 4321, DIGITO_AGENCIA_FORNECEDOR = '1', CONTA_CORRENTE_FORNECEDOR = 55555,"
        " DIGITO_CONTA_FORNECEDOR = '2'");
    auto& m = abre();
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        // Without the right to change suppliers nothing is written.
        db().execute("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO (USUARIO, FORMULARIO, NO_INSERT, NO_UPDATE, NO_DELETE)"
                     " VALUES ('DEMO', 'F_Fornecedor', 0, 1, 0)");
        driver.Answer(ui::mrYes, "Confirma a atualização dos dados");
        driver.Answer(ui::mrOk, "Usuário sem permissão para alterar o cadastro de fornecedores!");
        t.B_AtualizaFornecedor->Click();
        EXPECT_EQ(fornecedor("CODIGO_BANCO"), "1");
        db().execute("DELETE FROM ZEPTA.PERMISSAO_FORMULARIO WHERE FORMULARIO = 'F_Fornecedor'");
        // No answer, no change.
        driver.Answer(ui::mrNo, "Confirma a atualização dos dados");
        t.B_AtualizaFornecedor->Click();
        EXPECT_EQ(fornecedor("CODIGO_BANCO"), "1");
        driver.Answer(ui::mrYes, "Confirma a atualização dos dados");
        driver.Answer(ui::mrOk, "Dados atualizados!");
        t.B_AtualizaFornecedor->Click();
        EXPECT_EQ(fornecedor("CODIGO_BANCO"), "341");
        EXPECT_EQ(fornecedor("CODIGO_AGENCIA"), "4321");
        EXPECT_EQ(fornecedor("DIGITO_AGENCIA"), "1");
        EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR"), "55555");
        EXPECT_EQ(fornecedor("DIGITO_CONTA_CORRENTE"), "2");
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
    const std::string log =
        db().queryValue("SELECT OBSERVACAO FROM ZEPTA.LOG_ZEPTA WHERE FORM = 'F_Fornecedor' AND ACTION = 'update'")
            .asText();
    EXPECT_NE(log.find("Banco: 1 -> 341"), std::string::npos) << log;
    EXPECT_NE(log.find("Conta: 98765-0 -> 55555-2"), std::string::npos) << log;
}

// A credit row of the PIX tab's bank sends its account: the key left in the row is not checked.
TEST_F(TelaModalidade, AtualizaFornecedorDeContaNaoConfereAChavePix)
{
    titulo();
    pix(1, "01");
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET DESCRICAO_MODALIDADE = 'Crédito em Conta Corrente',"
                 " CODIGO_BANCO_FORNECEDOR = 341, TIPO_CHAVE = '01', CHAVE_PIX = 'abc'");
    auto& m = abre();
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        driver.Answer(ui::mrYes, "Confirma a atualização dos dados");
        driver.Answer(ui::mrOk, "Dados atualizados!");
        t.B_AtualizaFornecedor->Click();
        EXPECT_EQ(fornecedor("CODIGO_BANCO"), "341");
        EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR"), "98765");
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TelaModalidade, LeitorQueNaoAbreAvisaEATelaSegue)
{
    titulo();
    modalidade(1, 100);
    db().execute("INSERT INTO ZEPTA_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, PORTA_LEITOR, BITS_SEGUNDOS_LEITOR)"
                 " VALUES (1, :e, '/dev/ttyZEPTA_AUSENTE', 57600)",
                 {{"e", Value(sys::upperCase(zepta::NomeComputadorCliente()))}});
    auto& m = abre();
    driver.Answer(ui::mrOk, "Problemas ao abrir conexão com o leitor de CodBar!");
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        EXPECT_FALSE(tela().ComPortLeitor->isOpen());
        EXPECT_TRUE(tela().Aba("TabBrasil")->TabVisible());
        tela().B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TelaModalidade, ListasFixasEscrevemCodigoEValoresDaForma)
{
    titulo();
    db().execute(
        "INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (33, 'SANTANDER', 'CNAB 240')");
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (237, 'BRADESCO', 'PAGFOR')");
    db().execute("UPDATE ZEPTA_MAT.FORNECEDOR SET CHAVE_PIX = 'joao@fazenda.com.br', TIPO_CHAVE = '02'"
                 " WHERE CODIGO_FORNECEDOR = 1001");
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE, CODIGO_BANCO_FORNECEDOR,"
                 " CODIGO_AGENCIA_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, ID_PARAMETRO_PAGAMENTO_INSS)"
                 " VALUES (1, :k, 100, '16', 33, 237, 1234, 98765, 7)",
                 {{"k", Value(chave)}});
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_TRUE(t.Aba("TabSantander")->TabVisible());
        auto* lista = t.FindComponent<ui::TDBComboBox>("dbFormaLancamentoSantander");
        ASSERT_EQ(lista->ItemCount(), 18);
        // Credit in Santander with the payee elsewhere: the box, and the payee's bank becomes 33.
        driver.Answer(ui::mrOk, "É necessário que o fornecedor, possua uma conta no Banco Santander");
        lista->UserSelect(0);
        EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "01");
        EXPECT_EQ(q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "33");
        EXPECT_EQ(q.FieldByName("CODIGO_COMPENSACAO").AsString(), "000");
        EXPECT_TRUE(q.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").IsNull());
        EXPECT_TRUE(t.FindComponent<ui::TTabSheet>("TabCreditoCCSantander")->TabVisible());
        // Savings: the payee's own bank, as the row stores it, comes back with its name.
        lista->UserSelect(2);
        EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "05");
        EXPECT_EQ(q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "237");
        EXPECT_EQ(q.FieldByName("BANCO_CREDITO").AsString(), "BRADESCO");
        // A vehicle tax shows its page.
        lista->UserSelect(12);
        EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "25");
        EXPECT_TRUE(t.FindComponent<ui::TTabSheet>("TabIpvaSantander")->TabVisible());
        EXPECT_FALSE(t.FindComponent<ui::TTabSheet>("TabCreditoCCSantander")->TabVisible());
        driver.Answer(ui::mrNo, "");
        t.B_Sair->Click();
    });
    m.AlteraModalidade();

    // Itaú: a PIX transfer takes the supplier's key and empties the account.
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (341, 'ITAU', 'CNAB 240')");
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_MODALIDADE = 341");
    m.Reabre();
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_TRUE(t.Aba("TabItau")->TabVisible());
        t.FindComponent<ui::TDBComboBox>("dbFormaLancamentoItau")->UserSelect(21);
        EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "45");
        EXPECT_EQ(q.FieldByName("CHAVE_PIX").AsString(), "joao@fazenda.com.br");
        EXPECT_EQ(q.FieldByName("TIPO_CHAVE").AsString(), "02");
        EXPECT_TRUE(q.FieldByName("CODIGO_BANCO_FORNECEDOR").IsNull());
        EXPECT_TRUE(q.FieldByName("CONTA_CORRENTE_FORNECEDOR").IsNull());
        EXPECT_TRUE(t.FindComponent<ui::TTabSheet>("tbPIX")->TabVisible());
        driver.Answer(ui::mrNo, "");
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TelaModalidade, BancoComFormasListadasMostraAPaginaDoCodigo)
{
    titulo();
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (637, 'SOFISA', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE, CODIGO_COMPENSACAO)"
                 " VALUES (1, :k, 100, '30', 637, '700')",
                 {{"k", Value(chave)}});
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_TRUE(t.Aba("tabSofisa")->TabVisible());
        auto* tt = t.FindComponent<ui::TTabSheet>("tabSofisaTT");
        EXPECT_TRUE(tt->TabVisible());
        EXPECT_FALSE(t.FindComponent<ui::TTabSheet>("tabSofisaContaCorrente")->TabVisible());
        auto* lista = t.FindComponent<ui::TDBLookupComboBox>("cmbSofisaModalidade");
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->Text(), "Liquidação de Títulos do Próprio Banco");
        int ted = -1;
        for (int i = 0; i < lista->ItemCount(); ++i)
            if (lista->ItemText(i) == "TED - Outra Titularidade")
                ted = i;
        ASSERT_GE(ted, 0);
        // The credit page looks the payee's bank up: the supplier's bank 1, which this registry lacks.
        driver.Answer(ui::mrOk, "Banco do Fornecedor não Localizado! Por favor, verifique!");
        lista->UserSelect(ted);
        EXPECT_TRUE(q.FieldByName("BANCO_CREDITO").IsNull());
        EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "41");
        EXPECT_EQ(q.FieldByName("DESCRICAO_MODALIDADE").AsString(), "TED - Outra Titularidade");
        EXPECT_EQ(q.FieldByName("CODIGO_COMPENSACAO").AsString(), "018");
        EXPECT_TRUE(t.FindComponent<ui::TTabSheet>("tabSofisaContaCorrente")->TabVisible());
        EXPECT_FALSE(tt->TabVisible());
        driver.Answer(ui::mrNo, "");
        t.B_Sair->Click();
    });
    m.AlteraModalidade();

    // A bank whose list the database leaves empty: no form, no page.
    db().execute("DELETE FROM ZEPTA_FIN.DESCRICAO_MODALIDADE_PAGTO WHERE CODIGO_BANCO = 756");
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (756, 'SICOOB', 'CNAB 240', 'REMESSA')");
    db().execute(
        "UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_MODALIDADE = 756, MODALIDADE_PAGAMENTO = NULL");
    m.Reabre();
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_TRUE(t.Aba("TbSSicoob")->TabVisible());
        EXPECT_EQ(t.FindComponent<ui::TDBLookupComboBox>("DBLkC_ModalidadeSicoob")->ItemCount(), 0);
        EXPECT_FALSE(t.FindComponent<ui::TPageControl>("pgFormaLancSicoob")->Visible());
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TelaModalidade, PesquisaDoBancoDaModalidadeEscolheAAba)
{
    titulo();
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (341, 'ITAU UNIBANCO', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (356, 'REAL', 'CNAB 240')");
    modalidade(1, 100);
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_FORNECEDOR = 341");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        EXPECT_TRUE(t.SpeedButton6->Enabled());
        // The search lists only the banks set up for electronic payment.
        std::vector<std::string> nomes;
        driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& d) {
            auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(d);
            for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
                nomes.push_back(p.Query.Fields(0).AsString());
            p.Query.First();
            p.B_OK->Click();
        });
        // F3 in the bank edit clicks the search.
        ui::Key f3 = ui::VK_F3;
        t.DBEdit2->KeyDown(f3, {});
        EXPECT_EQ(nomes, std::vector<std::string> {"ITAU UNIBANCO"});
        EXPECT_EQ(q.FieldByName("CODIGO_BANCO_MODALIDADE").AsString(), "341");
        EXPECT_EQ(q.FieldByName("BANCO_MODALIDADE").AsString(), "ITAU UNIBANCO");
        EXPECT_EQ(q.FieldByName("BANCO_CREDITO").AsString(), "ITAU UNIBANCO");
        EXPECT_TRUE(t.Aba("TabItau")->TabVisible());
        EXPECT_FALSE(t.Aba("TabBrasil")->TabVisible());
        // A bank without electronic payment typed: not found, every tab hidden.
        q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(356);
        driver.Answer(ui::mrOk, "Banco não Localizado! Por favor, verifique!");
        EXPECT_THROW(t.DBEdit2Exit(t.DBEdit2), sys::SilentAbort);
        for (const auto& a : t.Abas)
            EXPECT_FALSE(a.Aba->TabVisible());
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TelaModalidade, CodigoDoBoletoConferidoAoSairDaEdicao)
{
    titulo();
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (33, 'SANTANDER', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE) VALUES (1, :k, 100, '31', 33)",
                 {{"k", Value(chave)}});
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    const std::string barra = "03394120000000999909123456700000123456780101";
    const std::string linha = "03399123475670000012034567801013412000000099990";
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        auto* pagina = t.FindComponent<ui::TTabSheet>("TabDupBancariaSantander");
        ASSERT_TRUE(pagina->TabVisible());
        auto* codigo = t.FindComponent<ui::TEdit>("edtCodigoBarrasTabDupBancariaSantander");
        auto* leiaute = t.FindComponent<ui::TRadioGroup>("rgTipoLayoutTabDupBancariaSantander");
        ASSERT_NE(codigo, nullptr);
        ASSERT_NE(leiaute, nullptr);
        EXPECT_EQ(codigo->MaxLength(), 47);
        // A typeable line with one digit of its amount changed: refused, the row unchanged.
        leiaute->UserSelect(1);
        EXPECT_EQ(t.FindComponent<ui::TLabel>("lblCodigoBarrasTabDupBancariaSantander")->Caption(), "Linha Digitável");
        std::string errada = linha;
        errada[40] = errada[40] == '9' ? '0' : static_cast<char>(errada[40] + 1);
        codigo->SetText(errada);
        driver.Answer(ui::mrOk, "Atenção! Linha Digitável Incorreta!");
        EXPECT_THROW(t.CodigoBarrasExit(codigo), sys::SilentAbort);
        EXPECT_TRUE(q.FieldByName("CODIGO_BARRA_BOLETO").IsNull());
        // The right line is kept as the slip's bar code.
        codigo->SetText(linha);
        t.CodigoBarrasExit(codigo);
        EXPECT_EQ(q.FieldByName("CODIGO_BARRA_BOLETO").AsString(), barra);
        // 45 digits of a bar code: the count message.
        leiaute->UserSelect(0);
        codigo->SetText("0" + barra);
        driver.Answer(ui::mrOk, "Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
        ui::Key enter = ui::VK_RETURN;
        EXPECT_THROW(t.CodigoBarrasKeyDown(codigo, enter, {}), sys::SilentAbort);
        // "!" is no code.
        codigo->SetText("!");
        t.CodigoBarrasKeyDown(codigo, enter, {});
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();

    // Banco do Brasil with no field layout for the slip: the code is kept all the same, and shown
    // again when the row is opened.
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (1, 'BANCO DO BRASIL', 'CNAB 240', 'REMESSA')");
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_MODALIDADE = 1");
    m.Reabre();
    for (const bool pelaLinha : {false, true}) {
        driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
            auto& t = tela();
            auto* codigo = t.FindComponent<ui::TEdit>("edtCodigoBarrasTabDupBancariaBB");
            ASSERT_NE(codigo, nullptr);
            EXPECT_EQ(codigo->Text(), pelaLinha ? barra : "");
            EXPECT_TRUE(q.FieldByName("ID_TIPO_CODBAR").IsNull());
            t.FindComponent<ui::TRadioGroup>("rgTipoLayoutTabDupBancariaBB")->UserSelect(pelaLinha ? 1 : 0);
            codigo->SetText(pelaLinha ? linha : barra);
            ui::Key enter = ui::VK_RETURN;
            t.CodigoBarrasKeyDown(codigo, enter, {});
            EXPECT_EQ(q.FieldByName("CODIGO_BARRA_BOLETO").AsString(), barra);
            EXPECT_EQ(q.FieldByName("LINHA_DIGITAVEL_BOLETO").AsString(), pelaLinha ? linha : "");
            t.B_Grava->Click();
        });
        m.AlteraModalidade();
        EXPECT_EQ(db().queryValue("SELECT CODIGO_BARRA_BOLETO FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE").asText(), barra);
    }

    // Sofisa needs the payee's bank before the code.
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (637, 'SOFISA', 'CNAB 240', 'REMESSA')");
    db().execute(
        "UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_MODALIDADE = 637, MODALIDADE_PAGAMENTO = '30'");
    m.Reabre();
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        auto* codigo = t.FindComponent<ui::TEdit>("edtCodigoBarrastabSofisaTT");
        ASSERT_NE(codigo, nullptr);
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
        EXPECT_EQ(codigo->Text(), barra); // the stored code shown
        codigo->SetText("");
        t.CodigoBarrasExit(codigo); // nothing typed: no warning
        codigo->SetText(barra);
        driver.Answer(ui::mrOk, "Informe o banco do fornecedor/pagamento para continuar!");
        EXPECT_THROW(t.CodigoBarrasExit(codigo), sys::SilentAbort);
        EXPECT_EQ(t.ActiveControl(), t.FindComponent<ui::TDBEdit>("dbeBancotabSofisaTT")); // the bank asked for
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TelaModalidade, CodigoDeArrecadacaoLidoParaALinha)
{
    titulo(); // emitted on 01/01/2025
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (33, 'SANTANDER', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE) VALUES (1, :k, 100, '11', 33)",
                 {{"k", Value(chave)}});
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_TRUE(t.FindComponent<ui::TTabSheet>("TabContasTributosComCodigoBarrasSantander")->TabVisible());
        auto* codigo = t.FindComponent<ui::TDBEdit>("dbeCodigoBarrasTabContasTributosComCodigoBarrasSantander");
        ASSERT_NE(codigo, nullptr);
        // One digit changed: refused, nothing read.
        q.FieldByName("CODIGO_BARRA_BOLETO").SetAsString("82660000001234500010123456789012345678901235");
        driver.Answer(ui::mrOk, "Atenção! Dígito Verificador não confere!");
        EXPECT_THROW(t.CodigoArrecadacaoExit(codigo), sys::SilentAbort);
        EXPECT_TRUE(q.FieldByName("LINHA_DIGITAVEL_BLOCO1").AsString().empty());
        q.FieldByName("CODIGO_BARRA_BOLETO").SetAsString("82660000001234500010123456789012345678901234");
        t.CodigoArrecadacaoExit(codigo);
        EXPECT_EQ(q.FieldByName("LINHA_DIGITAVEL_BOLETO").AsString(),
                  "826600000010234500010124345678901231456789012345");
        EXPECT_EQ(q.FieldByName("LINHA_DIGITAVEL_BLOCO4").AsString(), "456789012345");
        EXPECT_DOUBLE_EQ(q.FieldByName("VALOR").AsFloat(), 123.45);
        EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_DOCUMENTO").AsFloat(), 123.45);
        EXPECT_TRUE(q.FieldByName("DATA_VENCIMENTO_BOLETO").IsNull()); // its free field holds no date
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TelaModalidade, ChavePixConferidaAoSairEAoGravar)
{
    titulo();
    pix(1, "45");
    db().execute("UPDATE ZEPTA_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = 'REMESSA'");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        auto* tipo = t.FindComponent<ui::TDBRadioGroup>("rgTipoChaveTabPix");
        auto* chave = t.FindComponent<ui::TDBEdit>("dbeChavePixTabPix");
        ASSERT_NE(tipo, nullptr);
        ASSERT_NE(chave, nullptr);
        // E-mail: the key leaves upper-cased.
        t.ChavePixExit(chave);
        EXPECT_EQ(q.FieldByName("CHAVE_PIX").AsString(), "JOAO@FAZENDA.COM.BR");
        tipo->UserSelect(2);
        EXPECT_EQ(chave->MaxLength(), 14);
        q.FieldByName("CHAVE_PIX").SetAsString("1234567890123");
        driver.Answer(ui::mrOk, "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!");
        EXPECT_THROW(t.ChavePixExit(chave), sys::SilentAbort);
        // The save checks it too, and stores nothing.
        driver.Answer(ui::mrOk, "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!");
        t.B_Grava->Click();
        EXPECT_EQ(q.State(), db::DataSetState::Edit);
        // Telephone: the prefix before the first digit, letters dropped.
        tipo->UserSelect(0);
        q.FieldByName("CHAVE_PIX").SetAsString("1");
        char32_t letra = U'a';
        t.ChavePixKeyPress(chave, letra);
        EXPECT_EQ(letra, 0u);
        EXPECT_EQ(q.FieldByName("CHAVE_PIX").AsString(), "+551");
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
    EXPECT_EQ(db().queryValue("SELECT CHAVE_PIX FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE").asText(),
              "joao@fazenda.com.br");
}

// A pseudo-terminal standing in for the reader: the test writes on its master side.
using Leitor = zepta::test::PseudoTerminal;

TEST_F(TelaModalidade, LeitorEntregaOCodigoNaEdicaoDoBancoEForma)
{
    titulo();
    Leitor leitor;
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (33, 'SANTANDER', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE) VALUES (1, :k, 100, '31', 33)",
                 {{"k", Value(chave)}});
    db().execute("INSERT INTO ZEPTA_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, PORTA_LEITOR, BITS_SEGUNDOS_LEITOR,"
                 " CONTROLE_FLUXO_LEITOR) VALUES (1, :e, :p, 9600, 'Nenhum')",
                 {{"e", Value(sys::upperCase(zepta::NomeComputadorCliente()))}, {"p", Value(leitor.name)}});
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    const std::string barra = "03394120000000999909123456700000123456780101";
    auto& t = tela();
    // The product takes serial devices only; this test's device is a pseudo-terminal.
    t.AceitaDispositivoLeitor = [&](const std::string& c) { return c == leitor.name; };
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        ASSERT_TRUE(t.ComPortLeitor->isOpen());
        auto* boleto = t.FindComponent<ui::TEdit>("edtCodigoBarrasTabDupBancariaSantander");
        auto* arrecadacao = t.FindComponent<ui::TDBEdit>("dbeCodigoBarrasTabContasTributosComCodigoBarrasSantander");
        auto* lampada = t.FindComponent<ui::TLabel>("ComLedTabDupBancariaSantander");
        auto* rotulo = t.FindComponent<ui::TLabel>("lblLeitorTabDupBancariaSantander");
        ASSERT_TRUE(boleto && arrecadacao && lampada && rotulo);
        EXPECT_EQ(rotulo->Caption(), "Leitor CodBar ativado");
        EXPECT_EQ(lampada->Font().GetColor(), ui::clGreen);
        EXPECT_TRUE(t.TimerLeitor->Enabled());
        // A scan in two pieces, CR LF at its end: the 44 digits in the bank-slip edit, unsplit.
        leitor.send(barra.substr(0, 20));
        t.TimerLeitor->Fire();
        EXPECT_EQ(boleto->Text(), "");
        leitor.send(barra.substr(20) + "\r\n");
        t.TimerLeitor->Fire();
        EXPECT_EQ(boleto->Text(), barra);
        EXPECT_TRUE(q.FieldByName("CODIGO_BARRA_BOLETO").IsNull());
        // Enter then checks it as a typed code (it passes: no message).
        ui::Key enter = ui::VK_RETURN;
        t.CodigoBarrasKeyDown(boleto, enter, {});
        // Form "11": the collection-slip edit; two packets in one read arrive in order.
        q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("11");
        leitor.send(" 8581\r\n858200000001\r\n");
        t.TimerLeitor->Fire();
        EXPECT_EQ(arrecadacao->Text(), "858200000001");
        EXPECT_EQ(boleto->Text(), barra);
        // No modality bank: the error, and no edit changes.
        q.FieldByName("CODIGO_BANCO_MODALIDADE").Clear();
        driver.Answer(ui::mrOk, "Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!");
        leitor.send("123\r\n");
        t.TimerLeitor->Fire();
        EXPECT_EQ(arrecadacao->Text(), "858200000001");
        EXPECT_EQ(boleto->Text(), barra);
        q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(33);

        // "&Leitor": a port that does not open is silent and the lamps stay off.
        driver.OnModal("F_ConfiguraLeitor", [&](ui::TForm& f) {
            auto& d = static_cast<TF_ConfiguraLeitor&>(f);
            EXPECT_EQ(d.edtPorta->Text(), leitor.name);
            EXPECT_EQ(d.cbFluxo->Text(), "Nenhum");
            d.edtPorta->UserSetText("/dev/ttyS97");
            d.B_Confirma->Click();
        });
        t.AceitaDispositivoLeitor = DispositivoSerial;
        t.B_Leitor->Click();
        EXPECT_FALSE(t.ComPortLeitor->isOpen());
        EXPECT_EQ(rotulo->Caption(), "Leitor CodBar desativado");
        EXPECT_EQ(lampada->Font().GetColor(), ui::clGray);
        EXPECT_FALSE(t.TimerLeitor->Enabled());
        // A name that is no serial port is refused in the dialog, and cancelling keeps the settings.
        t.AceitaDispositivoLeitor = [&](const std::string& c) { return c == leitor.name; };
        driver.OnModal("F_ConfiguraLeitor", [&](ui::TForm& f) {
            auto& d = static_cast<TF_ConfiguraLeitor&>(f);
            EXPECT_EQ(d.edtPorta->Text(), "/dev/ttyS97");
            d.edtPorta->UserSetText("/etc/passwd");
            driver.Answer(ui::mrOk, "Informe uma porta serial");
            d.B_Confirma->Click();
            EXPECT_FALSE(d.Confirmou);
            d.edtPorta->UserSetText(leitor.name);
            d.B_Confirma->Click();
        });
        t.B_Leitor->Click();
        EXPECT_TRUE(t.ComPortLeitor->isOpen());
        EXPECT_EQ(rotulo->Caption(), "Leitor CodBar ativado");
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
    EXPECT_FALSE(t.ComPortLeitor->isOpen());
}

TEST_F(TelaModalidade, LeitorComUmBitEMeioDeParadaDizPorQue)
{
    titulo();
    Leitor leitor;
    modalidade(1, 100);
    db().execute("INSERT INTO ZEPTA_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, PORTA_LEITOR, BITS_PARADA_LEITOR)"
                 " VALUES (1, :e, :p, 1.5)",
                 {{"e", Value(sys::upperCase(zepta::NomeComputadorCliente()))}, {"p", Value(leitor.name)}});
    auto& m = abre();
    tela().AceitaDispositivoLeitor = [&](const std::string& c) { return c == leitor.name; };
    driver.Answer(ui::mrOk, "1,5 bits de parada");
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        EXPECT_FALSE(tela().ComPortLeitor->isOpen());
        tela().B_Sair->Click();
    });
    m.AlteraModalidade();
    EXPECT_EQ(driver.MessageTexts().back().rfind("Problemas ao abrir conexão com o leitor de CodBar!", 0), 0u);
}

TEST_F(TelaModalidade, BancoETipoDeCodigoDeBarraDoFornecedorPorPagina)
{
    titulo();
    for (const char* b : {"(1, 'BANCO DO BRASIL', 'CNAB 240', 'REMESSA')", "(237, 'BRADESCO', 'CNAB 240', NULL)",
                          "(341, 'ITAU', 'CNAB 240', NULL)"})
        db().execute(std::string("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR,"
                                 " REMESSA_PAGAMENTO_ELETRONICO) VALUES ") +
                     b);
    for (const char* t : {"(10, 341, 'ITAU PADRAO', 1)", "(11, 341, 'ITAU OUTRO', 0)", "(20, 237, 'BRADESCO', 1)",
                          "(30, 104, 'CAIXA', 0)"})
        db().execute(std::string("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO,"
                                 " CODIGO_BARRA_PADRAO) VALUES ") +
                     t);
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE, CODIGO_COMPENSACAO)"
                 " VALUES (1, :k, 100, '31', 1, '018')",
                 {{"k", Value(chave)}});
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_TRUE(t.FindComponent<ui::TTabSheet>("TabDupBancariaBB")->TabVisible());
        auto* banco = t.FindComponent<ui::TDBEdit>("dbeBancoTabDupBancariaBB");
        auto* tipo = t.FindComponent<ui::TDBEdit>("dbeTipoCodBarTabDupBancariaBB");
        auto* nome = t.FindComponent<ui::TLabel>("lblBancoFornTabDupBancariaBB");
        auto* descricao = t.FindComponent<ui::TLabel>("lblTipoCodBarTabDupBancariaBB");
        ASSERT_TRUE(banco && tipo && nome && descricao);
        auto sai = [&](const Value& b) {
            q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetValue(b);
            t.BancoFornecedorExit(banco);
        };
        // A new payee bank brings its default type.
        sai(341);
        EXPECT_EQ(nome->Caption(), "ITAU");
        EXPECT_EQ(q.FieldByName("ID_TIPO_CODBAR").AsString(), "10");
        EXPECT_EQ(descricao->Caption(), "ITAU PADRAO");
        // The same bank keeps a type the user changed.
        q.FieldByName("ID_TIPO_CODBAR").SetAsInteger(11);
        t.TipoCodBarExit(tipo);
        EXPECT_EQ(descricao->Caption(), "ITAU OUTRO");
        sai(341);
        EXPECT_EQ(q.FieldByName("ID_TIPO_CODBAR").AsString(), "11");
        // A bank without a default (and not in the registry) keeps the type, shown as none of its own.
        sai(104);
        EXPECT_EQ(nome->Caption(), "");
        EXPECT_EQ(q.FieldByName("ID_TIPO_CODBAR").AsString(), "11");
        EXPECT_EQ(descricao->Caption(), "");
        // An empty bank cannot be left.
        driver.Answer(ui::mrOk, "Informe o banco do fornecedor/pagamento para continuar!");
        EXPECT_THROW(sai(Value::null()), sys::SilentAbort);
        // The type search does not open without a bank either (the focus left the modality bank,
        // whose exit brought the supplier's bank back).
        // Moving to the type edit leaves the empty bank edit: its warning, and no search.
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
        driver.Answer(ui::mrOk, "Informe o banco do fornecedor/pagamento para continuar!");
        EXPECT_THROW(t.PesquisaTipoCodBarClick(t.FindComponent<ui::TSpeedButton>("psqTipoCodBarTabDupBancariaBB")),
                     sys::SilentAbort);
        // F3 in the bank edit: the search, then the same as typing.
        driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& d) {
            auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(d);
            ASSERT_TRUE(p.Query.Locate("Código", db::Variant(237.0)));
            p.B_OK->Click();
        });
        ui::Key f3 = ui::VK_F3;
        banco->KeyDown(f3, {});
        EXPECT_EQ(q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "237");
        EXPECT_EQ(nome->Caption(), "BRADESCO");
        EXPECT_EQ(q.FieldByName("ID_TIPO_CODBAR").AsString(), "20");
        // The type search lists the bank's own types only.
        std::vector<std::string> tipos;
        sai(341);
        driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& d) {
            auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(d);
            for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
                tipos.push_back(p.Query.Fields(0).AsString());
            ASSERT_TRUE(p.Query.Locate("Código", db::Variant(11.0)));
            p.B_OK->Click();
        });
        tipo->KeyDown(f3, {});
        std::sort(tipos.begin(), tipos.end());
        EXPECT_EQ(tipos, (std::vector<std::string> {"ITAU OUTRO", "ITAU PADRAO"}));
        EXPECT_EQ(descricao->Caption(), "ITAU OUTRO");

        // Account credit, Banco do Brasil: bank 1 empties the clearing house; the name follows the
        // code, so an emptied bank has none.
        auto* credito = t.FindComponent<ui::TDBEdit>("dbeBancoTabCreditoCCBB");
        sai(1);
        t.BancoFornecedorExit(credito);
        EXPECT_EQ(q.FieldByName("BANCO_CREDITO").AsString(), "BANCO DO BRASIL");
        EXPECT_EQ(q.FieldByName("CODIGO_COMPENSACAO").AsString(), "");
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
        t.BancoFornecedorExit(credito);
        EXPECT_EQ(q.FieldByName("BANCO_CREDITO").AsString(), "");
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237); // set by a step, no edit left
        EXPECT_EQ(q.FieldByName("BANCO_CREDITO").AsString(), "BRADESCO");
        // Itaú: an unknown bank stores an empty name; Bradesco CNAB 240 adds its message, no abort.
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(999);
        t.BancoFornecedorExit(t.FindComponent<ui::TDBEdit>("dbeBancoTabCreditoCCItau"));
        EXPECT_EQ(q.FieldByName("BANCO_CREDITO").AsString(), "");
        driver.Answer(ui::mrOk, "Banco não encontrado. Verifique!");
        t.BancoFornecedorExit(t.FindComponent<ui::TDBEdit>("dbeBancoTabCreditoCCBradesco"));
        // Banrisul refuses it.
        q.FieldByName("BANCO_CREDITO").SetAsString("X");
        driver.Answer(ui::mrOk, "Banco do Fornecedor não Localizado! Por favor, verifique!");
        EXPECT_THROW(t.BancoFornecedorExit(t.FindComponent<ui::TDBEdit>("dbeBancotabBanrisulContaCorrente")),
                     sys::SilentAbort);
        EXPECT_TRUE(q.FieldByName("BANCO_CREDITO").IsNull());
        // The Citibank branch label.
        auto* filial = t.FindComponent<ui::TDBEdit>("dbeFilialCitiBank");
        q.FieldByName("CODIGO_FILIAL").SetAsString("003");
        t.dbeFilialCitiBankExit(filial);
        EXPECT_EQ(t.FindComponent<ui::TLabel>("lblFilialCitiBank")->Caption(), "RIO DE JANEIRO");
        q.FieldByName("CODIGO_FILIAL").SetAsString("002");
        t.dbeFilialCitiBankExit(filial);
        EXPECT_EQ(t.FindComponent<ui::TLabel>("lblFilialCitiBank")->Caption(), "");
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

} // namespace

// A new Itaú row takes its payer from the title's local company.
TEST_F(TelaModalidade, NovaLinhaDoItauTomaOPagadorDaEmpresaLocal)
{
    titulo();
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (341, 'ITAU UNIBANCO', 'CNAB 240', 'REMESSA')");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(341);
        t.DBEdit2Exit(t.DBEdit2);
        EXPECT_TRUE(t.Aba("TabItau")->TabVisible());
        EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL_PAGADOR").AsString(), "Frigorífico Demonstração Ltda");
        EXPECT_EQ(q.FieldByName("TIPO_PESSOA_PAGADOR").AsString(), "J");
        EXPECT_EQ(q.FieldByName("CNPJ_CPF_PAGADOR").AsString(), "11222333000181");
        q.Cancel();
        t.B_Sair->Click();
    });
    m.NovaModalidade();
}

// A stored HSBC savings row opens on its credit page with the agency locked grey and the account
// open white, and closes without a question and unchanged; the boleto of the HSBC then chosen
// takes bank 399 and its name.
TEST_F(TelaModalidade, HsbcPoupancaGuardadaAbreComAgenciaTravadaSemPerguntar)
{
    titulo();
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (399, 'HSBC', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, CODIGO_BANCO_MODALIDADE,"
                 " CODIGO_BANCO_FORNECEDOR, CODIGO_AGENCIA_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, TIPO_CONTA,"
                 " ID_PARAMETRO_PAGAMENTO_INSS)"
                 " VALUES (1, :k, 100, '05', 'Crédito em Conta Poupança', 399, 399, 1234, 98765, '2', 7)",
                 {{"k", Value(chave)}});
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_TRUE(t.Aba("TabHSBC")->TabVisible());
        auto* credito = t.FindComponent<ui::TTabSheet>("TabSheet1");
        EXPECT_TRUE(credito->TabVisible());
        EXPECT_FALSE(t.FindComponent<ui::TTabSheet>("TabSheet2")->TabVisible());
        EXPECT_EQ(credito->PageControl()->ActivePage(), credito);
        EXPECT_EQ(credito->Caption(), "Crédito em Conta Poupança");
        for (const char* n : {"dbAgFornTabSheet1", "dbDigAgFornTabSheet1"}) {
            auto* e = t.FindComponent<ui::TDBEdit>(n);
            EXPECT_TRUE(e->ReadOnly()) << n;
            EXPECT_EQ(e->GetColor(), ui::clMenu) << n;
        }
        for (const char* n : {"dbCcFornTabSheet1", "dbDigCcFornTabSheet1"}) {
            auto* e = t.FindComponent<ui::TDBEdit>(n);
            EXPECT_FALSE(e->ReadOnly()) << n;
            EXPECT_EQ(e->GetColor(), ui::clWindow) << n;
        }
        EXPECT_FALSE(t.dbeValor->ReadOnly());
        EXPECT_FALSE(t.FindComponent<ui::TDBRadioGroup>("WimbelRadioGroup5")->Visible());
        // Nothing written as it was shown: no question on closing.
        EXPECT_EQ(q.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").AsString(), "7");
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
    EXPECT_EQ(db().queryValue("SELECT ID_PARAMETRO_PAGAMENTO_INSS FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE").asNumber(),
              7);
    EXPECT_EQ(db().queryValue("SELECT TIPO_CONTA FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE").asText(), "2");

    // A choice: an empty payee bank becomes 399, on the credit page as on the HSBC's own slips.
    m.Reabre();
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
        auto* lista = t.FindComponent<ui::TDBComboBox>("DBComboBox2");
        lista->UserSelect(1); // "Crédito Administrativo": the account locked, the agency open
        EXPECT_TRUE(t.FindComponent<ui::TDBEdit>("dbCcFornTabSheet1")->ReadOnly());
        EXPECT_FALSE(t.FindComponent<ui::TDBEdit>("dbAgFornTabSheet1")->ReadOnly());
        EXPECT_EQ(q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "399");
        EXPECT_TRUE(q.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").IsNull());
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
        lista->UserSelect(6);
        EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "30");
        auto* boleto = t.FindComponent<ui::TTabSheet>("TabSheet2");
        EXPECT_TRUE(boleto->TabVisible());
        EXPECT_FALSE(t.FindComponent<ui::TTabSheet>("TabSheet1")->TabVisible());
        EXPECT_EQ(boleto->Caption(), "Liquidação de Títulos em Carteira de Cobrança no HSBC");
        EXPECT_EQ(q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "399");
        EXPECT_EQ(t.FindComponent<ui::TLabel>("lblBancoFornTabSheet2")->Caption(), "HSBC");
        EXPECT_EQ(q.FieldByName("TIPO_CONTA").AsString(), "1");
        // The slips of other banks: 399 is no payee bank of theirs.
        lista->UserSelect(7);
        EXPECT_TRUE(q.FieldByName("CODIGO_BANCO_FORNECEDOR").IsNull());
        EXPECT_EQ(boleto->Caption(), "Liquidação de Títulos em Carteira de Cobrança em outros Bancos");
        driver.Answer(ui::mrNo, "");
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

// The older Bradesco tab: a stored OP cheque opens with the value read-only; the current-account
// credit chosen opens it, shows the document type and empties the instruction; another bank's
// tab has its value edit open again.
TEST_F(TelaModalidade, BradescoPagForValorETipoDeDocumentoPelaForma)
{
    titulo();
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (237, 'BRADESCO', 'PAGFOR', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (341, 'ITAU', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE, INSTRUCAO, TIPO_DOCUMENTO)"
                 " VALUES (1, :k, 100, '02', 237, 'PAGAR NO BALCAO', '03')",
                 {{"k", Value(chave)}});
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_TRUE(t.Aba("TabBradesco")->TabVisible());
        EXPECT_TRUE(t.FindComponent<ui::TTabSheet>("TabSheet_ChequeOp")->TabVisible());
        EXPECT_TRUE(t.dbeValor->ReadOnly());
        t.FindComponent<ui::TDBComboBox>("DBComboBox1")->UserSelect(0);
        EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "01");
        EXPECT_FALSE(t.dbeValor->ReadOnly());
        EXPECT_TRUE(q.FieldByName("INSTRUCAO").IsNull());
        EXPECT_EQ(q.FieldByName("TIPO_DOCUMENTO").AsString(), "03"); // "05" is a new row's
        EXPECT_TRUE(t.FindComponent<ui::TDBRadioGroup>("WimbelRadioGroup5")->Visible());
        EXPECT_FALSE(t.FindComponent<ui::TDBEdit>("WimbelDBDateTimeEdit1")->Visible());
        t.FindComponent<ui::TDBComboBox>("DBComboBox1")->UserSelect(3); // real time
        EXPECT_FALSE(t.FindComponent<ui::TDBRadioGroup>("WimbelRadioGroup5")->Visible());
        EXPECT_FALSE(t.FindComponent<ui::TLabel>("Label45")->Visible());
        EXPECT_TRUE(t.FindComponent<ui::TDBEdit>("WimbelDBDateTimeEdit1")->Visible());
        // A balance-enquiry time that is not a time of day is refused and stays there to be mended.
        auto* hora = t.FindComponent<ui::TDBEdit>("WimbelDBDateTimeEdit1");
        for (const char* errada : {"25:99", "8h30"}) {
            hora->SetText(errada);
            driver.Answer(ui::mrOk, std::string("Hora inválida: ") + errada);
            EXPECT_THROW(t.Listas.HoraConsultaSaldoExit(hora), sys::SilentAbort) << errada;
            EXPECT_EQ(hora->Text(), errada);
        }
        hora->SetText("08:30");
        t.Listas.HoraConsultaSaldoExit(hora);
        EXPECT_EQ(q.FieldByName("HORA_CONSULTA_SALDO").AsString(), "08:30");
        t.FindComponent<ui::TDBComboBox>("DBComboBox1")->UserSelect(4); // TED CIP: the value read-only
        EXPECT_TRUE(t.dbeValor->ReadOnly());
        EXPECT_TRUE(q.FieldByName("CAMPO_LIVRE").IsNull()); // "C" is a new row's
        EXPECT_TRUE(t.FindComponent<ui::TDBEdit>("WimbelDBDateTimeEdit4")->Visible());
        q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(341);
        t.DBEdit2Exit(t.DBEdit2);
        ASSERT_TRUE(t.Aba("TabItau")->TabVisible());
        EXPECT_FALSE(t.dbeValor->ReadOnly());
        driver.Answer(ui::mrNo, "");
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

namespace {

// The row as stored, each column as text.
std::map<std::string, std::string> LinhaGuardada(double id)
{
    zepta::Consulta c("SELECT * FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = :I");
    c.valor("I", db::Variant(id));
    db::Query& r = c.abre();
    std::map<std::string, std::string> v;
    if (r.IsEmpty())
        return v;
    for (int i = 0; i < r.FieldCount(); ++i)
        v[r.Fields(i).FieldName()] = r.Fields(i).AsString();
    return v;
}

// Every form of payment of every bank tab of the demo (each bank set up on "CNAB 240"), chosen
// on a new row and saved: the rows of the title show what the row stores, after that save, when
// the row is reopened, and after it is saved again unchanged, which writes nothing else.
TEST_F(TelaModalidade, CadaFormaDeCadaBancoMostraOQueGuarda)
{
    titulo();
    for (int banco : {1, 33, 41, 237, 341, 356, 399, 409, 422, 637, 745, 756})
        db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                     " VALUES (:b, :n, 'CNAB 240', 'REMESSA')",
                     {{"b", banco}, {"n", Value("BANCO " + std::to_string(banco))}});
    // The page rules' notices and the save's refusals are not what this test looks at.
    for (ui::MsgDlgType t : {ui::MsgDlgType::Information, ui::MsgDlgType::Warning, ui::MsgDlgType::Error,
                             ui::MsgDlgType::Confirmation, ui::MsgDlgType::Custom})
        driver.AllowUnscripted(t);
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    // The columns the rows' query computes; the others are the row's own.
    const char* const calculadas[] = {"CODIGO_BANCO_FORNECEDOR",
                                      "CODIGO_AGENCIA_FORNECEDOR",
                                      "DIGITO_AGENCIA_FORNECEDOR",
                                      "CONTA_CORRENTE_FORNECEDOR",
                                      "DIGITO_CONTA_FORNECEDOR",
                                      "TIPO_PESSOA_FAVORECIDO",
                                      "TIPO_CHAVE",
                                      "CHAVE_PIX"};
    auto confere = [&](double id, const std::string& quando) {
        const auto guardada = LinhaGuardada(id);
        ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", Value(id))) << quando;
        for (const char* c : calculadas)
            EXPECT_EQ(sys::trim(q.FieldByName(c).AsString()), sys::trim(guardada.at(c))) << quando << ": " << c;
    };
    std::set<std::string> gravadas;
    for (const AbaBanco& aba : AbasBanco()) {
        if (aba.Leiaute == LeiauteAba::Outro)
            continue;
        for (int item = 0;; ++item) {
            SCOPED_TRACE(std::string(aba.Nome) + ", item " + std::to_string(item));
            bool fim = false;
            double id = 0;
            std::string forma;
            driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
                auto& t = tela();
                q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(aba.Banco);
                t.DBEdit2Exit(t.DBEdit2);
                id = q.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsFloat();
                auto* fixa = t.FindComponent<ui::TDBComboBox>(aba.FormaLancamento);
                auto* listada = t.FindComponent<ui::TDBLookupComboBox>(aba.FormaLancamento);
                const int n = fixa ? fixa->ItemCount() : listada ? listada->ItemCount() : 0;
                fim = item >= n;
                if (!fim) {
                    if (fixa)
                        fixa->UserSelect(item);
                    else
                        listada->UserSelect(item);
                    forma = sys::trim(q.FieldByName("MODALIDADE_PAGAMENTO").AsString());
                    q.FieldByName("VALOR").SetAsFloat(1);
                    t.B_Grava->Click();
                }
                if (t.GetModalResult() == ui::mrNone) {
                    if (q.State() != db::DataSetState::Browse)
                        q.Cancel();
                    t.B_Sair->Click();
                }
            });
            m.NovaModalidade();
            if (fim)
                break;
            const std::string caso = std::to_string(aba.Banco) + " " + aba.Nome + " " + forma;
            if (LinhaGuardada(id).empty())
                continue; // refused as a row without its payment data
            gravadas.insert(std::to_string(aba.Banco) + "/" + forma);
            m.Reabre();
            confere(id, caso + ", gravada");
            const auto primeira = LinhaGuardada(id);
            ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", Value(id)));
            driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
                auto& t = tela();
                for (const char* c : calculadas)
                    EXPECT_EQ(sys::trim(q.FieldByName(c).AsString()), sys::trim(primeira.at(c)))
                        << caso << ", reaberta: " << c;
                t.B_Grava->Click();
                if (t.GetModalResult() == ui::mrNone) {
                    ADD_FAILURE() << caso << ": the unchanged save was refused";
                    q.Cancel();
                    t.B_Sair->Click();
                }
            });
            m.AlteraModalidade();
            EXPECT_EQ(LinhaGuardada(id), primeira) << caso << ": the unchanged save wrote something";
            m.Reabre();
            confere(id, caso + ", gravada de novo");
        }
    }
    // The forms of the account-less payments the fault was seen on.
    for (const char* f : {"237/02", "341/02", "341/10", "356/02", "1/10", "33/10"})
        EXPECT_TRUE(gravadas.count(f)) << f;
}

} // namespace

namespace {

// A second new Banco do Brasil boleto row: the names beside the payee's bank and the bar-code
// type on its pages are those of its own codes (the supplier's bank 1, no type), not those the
// row before left there (Bradesco and its type).
TEST_F(TelaModalidade, NomesDaLinhaNovaSeguemSeusCodigos)
{
    titulo();
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (1, 'BANCO DO BRASIL', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')");
    db().execute("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)"
                 " VALUES (237, 237, 'Boleto Padrão FEBRABAN', 1)");
    driver.AllowUnscripted(ui::MsgDlgType::Confirmation);
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    auto boleto = [&](const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade&)>& passo) {
        driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
            auto& t = tela();
            q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(1);
            t.DBEdit2Exit(t.DBEdit2);
            t.FindComponent<ui::TDBComboBox>("dbFormaLancamento")->UserSelect(6); // "30"
            ASSERT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "30");
            passo(t);
            q.Cancel();
            t.B_Sair->Click();
        });
        m.NovaModalidade();
    };
    boleto([&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        auto* banco = t.FindComponent<ui::TDBEdit>("dbeBancoTabDupBancariaBB");
        ASSERT_NE(banco, nullptr);
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237);
        t.BancoFornecedorExit(banco);
        EXPECT_EQ(t.FindComponent<ui::TLabel>("lblBancoFornTabDupBancariaBB")->Caption(), "BRADESCO");
        EXPECT_EQ(t.FindComponent<ui::TLabel>("lblTipoCodBarTabDupBancariaBB")->Caption(), "Boleto Padrão FEBRABAN");
    });
    boleto([&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        EXPECT_EQ(q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "1");
        EXPECT_TRUE(q.FieldByName("ID_TIPO_CODBAR").IsNull());
        for (AbaControles& a : t.Abas)
            for (PaginaControles& p : a.Lista) {
                if (p.RotuloBanco) {
                    EXPECT_EQ(p.RotuloBanco->Caption(), "BANCO DO BRASIL") << p.Pagina->Name();
                }
                if (p.RotuloTipoCodBar) {
                    EXPECT_EQ(p.RotuloTipoCodBar->Caption(), "") << p.Pagina->Name();
                }
            }
    });
}

// A stored Itaú PIX row keeps its account type in two digits; turned into a credit, the row takes
// it back in the one digit of the credit page, and the PIX key goes.
TEST_F(TelaModalidade, CreditoVindoDoPixPerdeOQueEraDoPix)
{
    titulo();
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (341, 'ITAU', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE, TIPO_CONTA, TIPO_CHAVE, CHAVE_PIX)"
                 " VALUES (1, :k, 100, '45', 341, '02', '02', 'joao@fazenda.com.br')",
                 {{"k", Value(chave)}});
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_EQ(q.FieldByName("TIPO_CONTA").AsString(), "02");
        t.FindComponent<ui::TDBComboBox>("dbFormaLancamentoItau")->UserSelect(0);
        EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "01");
        EXPECT_EQ(q.FieldByName("TIPO_CONTA").AsString(), "2");
        EXPECT_TRUE(q.FieldByName("TIPO_CHAVE").IsNull());
        EXPECT_TRUE(q.FieldByName("CHAVE_PIX").IsNull());
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

// A stored PIX transfer of Itaú and of Bradesco "CNAB 240" turned into a credit in account: the
// boxes take the supplier's default account as a new row does, the save stores it, and the rows
// and the reopened page show it; with a title payee of its own they hold that payee's account. A
// stored credit without an account shows none, and an unchanged save leaves it so.
TEST_F(TelaModalidade, CreditoVindoDoPixGuardaAContaQueMostra)
{
    titulo();
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (341, 'ITAU', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (237, 'BRADESCO', 'CNAB 240', 'REMESSA')");
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'BANCO DO BRASIL')");
    // The account of a payee of the title's own, to which the title may be turned.
    db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE,"
                 " ID_ENTIDADE_FAVORECIDO, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA,"
                 " TIPO_PESSOA_FAVORECIDO, ATIVA) VALUES (50, 2, 2, 341, '2457', '1', '55555', '2', 'J', 1)");
    const std::map<std::string, std::string> doFornecedor = {{"CODIGO_BANCO_FORNECEDOR", "1"},
                                                             {"CODIGO_AGENCIA_FORNECEDOR", "1234"},
                                                             {"DIGITO_AGENCIA_FORNECEDOR", "5"},
                                                             {"CONTA_CORRENTE_FORNECEDOR", "98765"},
                                                             {"DIGITO_CONTA_FORNECEDOR", "0"}};
    const std::map<std::string, std::string> doFavorecido = {{"CODIGO_BANCO_FORNECEDOR", "341"},
                                                             {"CODIGO_AGENCIA_FORNECEDOR", "2457"},
                                                             {"DIGITO_AGENCIA_FORNECEDOR", "1"},
                                                             {"CONTA_CORRENTE_FORNECEDOR", "55555"},
                                                             {"DIGITO_CONTA_FORNECEDOR", "2"}};
    const struct {
        int banco;
        const char* lista;
        int credito; // the position of the credit in account
        const char* edicaoConta; // the credit page's account edit
        bool favorecido; // the title has a payee of its own
    } casos[] = {
        {341, "dbFormaLancamentoItau", 0, "dbCcFornTabCreditoCCItau", false},
        {237, "DBCBFormaLancamentoBradesco", 3, "dbCcFornTabCreditoCCBradesco", false},
        {341, "dbFormaLancamentoItau", 0, "dbCcFornTabCreditoCCItau", true},
    };
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.banco) + (c.favorecido ? " with the title's payee" : ""));
        db().execute(c.favorecido ? "UPDATE ZEPTA_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 1002,"
                                    " ID_CONTA_CORRENTE_ENTIDADE = 50"
                                  : "UPDATE ZEPTA_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 0,"
                                    " ID_CONTA_CORRENTE_ENTIDADE = NULL");
        ++id;
        db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE,"
                     " SEQUENCIAL_TITULO_PAGAR, VALOR, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE,"
                     " CODIGO_BANCO_MODALIDADE, TIPO_CHAVE, CHAVE_PIX, FINALIDADE_DOC, TIPO_CONTA)"
                     " VALUES (:i, :k, 10, '45', 'PIX', :b, '02', 'joao@fazenda.com.br', '20', '01')",
                     {{"i", id}, {"k", Value(chave)}, {"b", c.banco}});
        const auto& esperada = c.favorecido ? doFavorecido : doFornecedor;
        auto& m = abre();
        db::Query& q = m.Q_Titulo_Modalidade;
        ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", Value(id)));
        EXPECT_TRUE(q.FieldByName("CONTA_CORRENTE_FORNECEDOR").IsNull());
        driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
            auto& t = tela();
            t.FindComponent<ui::TDBComboBox>(c.lista)->UserSelect(c.credito);
            ASSERT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "01");
            for (const auto& [coluna, valor] : esperada)
                EXPECT_EQ(q.FieldByName(coluna).AsString(), valor) << coluna;
            auto* conta = t.FindComponent<ui::TDBEdit>(c.edicaoConta);
            ASSERT_NE(conta, nullptr);
            EXPECT_TRUE(conta->Visible());
            EXPECT_EQ(conta->Text(), esperada.at("CONTA_CORRENTE_FORNECEDOR"));
            EXPECT_EQ(conta->ReadOnly(), c.favorecido);
            t.B_Grava->Click();
            EXPECT_NE(t.GetModalResult(), ui::mrNone);
        });
        m.AlteraModalidade();
        const auto guardada = LinhaGuardada(id);
        for (const auto& [coluna, valor] : esperada)
            EXPECT_EQ(guardada.at(coluna), valor) << coluna << ", stored";
        m.Reabre();
        ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", Value(id)));
        for (const auto& [coluna, valor] : esperada)
            EXPECT_EQ(q.FieldByName(coluna).AsString(), valor) << coluna << ", in the rows";
        db().execute("DELETE FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE");
    }

    // A credit stored without an account: none in the rows, none on the page, none after an
    // unchanged save.
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 0, ID_CONTA_CORRENTE_ENTIDADE = NULL");
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE,"
                 " SEQUENCIAL_TITULO_PAGAR, VALOR, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE,"
                 " CODIGO_BANCO_MODALIDADE, FINALIDADE_DOC) VALUES (9, :k, 10, '01',"
                 " 'CRÉDITO EM CONTA CORRENTE NO ITAÚ', 341, '20')",
                 {{"k", Value(chave)}});
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", Value(9)));
    for (const auto& [coluna, valor] : doFornecedor)
        EXPECT_TRUE(q.FieldByName(coluna).IsNull()) << coluna;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        EXPECT_EQ(t.FindComponent<ui::TDBEdit>("dbCcFornTabCreditoCCItau")->Text(), "");
        t.B_Grava->Click();
    });
    m.AlteraModalidade();
    EXPECT_EQ(LinhaGuardada(9).at("CONTA_CORRENTE_FORNECEDOR"), "");
}

// A new Bradesco, Itaú or Safra row of a company's title: choosing the form of payment keeps the
// payee a company beside its CNPJ, so the document check takes it as a CNPJ and the row is stored.
TEST_F(TelaModalidade, EmpresaFavorecidaGuardadaComoEmpresa)
{
    titulo();
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET CODIGO_FORNECEDOR = 1002");
    db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 1 WHERE ID_ENTIDADE = 2");
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET VALIDAR_CNPJ_CPF = 1");
    for (const auto& [banco, leiaute] : {std::pair {237, "CNAB 240"}, {341, "CNAB 240"}, {422, "CNAB 240"}})
        db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                     " VALUES (:b, :n, :l, 'REMESSA')",
                     {{"b", banco}, {"n", Value("BANCO " + std::to_string(banco))}, {"l", Value(leiaute)}});
    const struct {
        int banco;
        const char* lista;
        const char* forma; // the caption chosen
        const char* codigo; // the form of payment it stores (a new row starts at "01")
    } casos[] = {
        {237, "DBCBFormaLancamentoBradesco", "Crédito em Conta Corrente\t", "01"},
        {341, "dbFormaLancamentoItau", "CRÉDITO EM CONTA CORRENTE NO ITAÚ", "01"},
        {422, "cmbSafraModalidade", "Crédito em Conta Corrente", "CC"},
    };
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco);
        double id = 0;
        driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
            auto& t = tela();
            q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(c.banco);
            t.DBEdit2Exit(t.DBEdit2);
            id = q.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsFloat();
            EXPECT_EQ(q.FieldByName("CNPJ_CPF_FAVORECIDO").AsString(), "11444777000161");
            if (auto* fixa = t.FindComponent<ui::TDBComboBox>(c.lista)) {
                const auto itens = fixa->Items();
                const auto item = std::find(itens.begin(), itens.end(), c.forma);
                EXPECT_NE(item, itens.end()) << "the list offers " << c.forma;
                fixa->UserSelect(static_cast<int>(item - itens.begin()));
            } else {
                auto* listada = t.FindComponent<ui::TDBLookupComboBox>(c.lista);
                ASSERT_NE(listada, nullptr);
                bool achou = false;
                for (int i = 0; i < listada->ItemCount(); ++i)
                    if (listada->ItemText(i) == c.forma) {
                        listada->UserSelect(i);
                        achou = true;
                    }
                EXPECT_TRUE(achou) << "the list offers " << c.forma;
            }
            EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), c.codigo) << "the form was chosen";
            EXPECT_EQ(q.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString(), "J");
            q.FieldByName("VALOR").SetAsFloat(10);
            t.B_Grava->Click();
            if (t.GetModalResult() == ui::mrNone) {
                ADD_FAILURE() << "the row was not saved";
                q.Cancel();
                t.B_Sair->Click();
            }
        });
        m.NovaModalidade();
        const auto guardada = LinhaGuardada(id);
        ASSERT_FALSE(guardada.empty());
        EXPECT_EQ(guardada.at("TIPO_PESSOA_FAVORECIDO"), "J");
    }
}

} // namespace

namespace {

// The modality screen of every bank tab (both Bradesco layouts) with its banks set up for
// electronic payment, and a title whose payee may be one of its own, paid into an Itaú account.
class ModalidadeDeCadaBanco : public TelaModalidade {
protected:
    void SetUp() override
    {
        TelaModalidade::SetUp();
        titulo();
        for (int banco : {1, 33, 41, 237, 341, 356, 399, 409, 422, 637, 745, 756})
            db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR,"
                         " REMESSA_PAGAMENTO_ELETRONICO) VALUES (:b, :n, 'CNAB 240', 'REMESSA')",
                         {{"b", banco}, {"n", Value("BANCO " + std::to_string(banco))}});
        db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE,"
                     " ID_ENTIDADE_FAVORECIDO, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA,"
                     " TIPO_PESSOA_FAVORECIDO, ATIVA) VALUES (50, 2, 2, 341, '2457', '1', '55555', '2', 'J', 1)");
        for (ui::MsgDlgType t : {ui::MsgDlgType::Information, ui::MsgDlgType::Warning, ui::MsgDlgType::Error,
                                 ui::MsgDlgType::Confirmation, ui::MsgDlgType::Custom})
            driver.AllowUnscripted(t);
    }
    // The title's own payee (1002, its Itaú account) or none.
    void favorecido(bool proprio)
    {
        db().execute(proprio ? "UPDATE ZEPTA_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 1002,"
                               " ID_CONTA_CORRENTE_ENTIDADE = 50"
                             : "UPDATE ZEPTA_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 0,"
                               " ID_CONTA_CORRENTE_ENTIDADE = NULL");
    }
    // The layout the tab's bank stands on.
    void leiaute(const AbaBanco& aba)
    {
        db().execute("UPDATE ZEPTA_FIN.BANCO SET LEIAUTE_PAGFOR = :l WHERE CODIGO_BANCO = :b",
                     {{"l", Value(aba.Leiaute == LeiauteAba::Outro ? "PAGFOR" : "CNAB 240")}, {"b", aba.Banco}});
    }
    // A new row of the tab's bank, its bank typed as a user does; `passos` run on it before the
    // save. The row's key, or 0 when it was not stored.
    double novaLinha(TModalidadesTitulo& m, const AbaBanco& aba,
                     const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade&)>& passos = {})
    {
        db::Query& q = m.Q_Titulo_Modalidade;
        double id = 0;
        driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
            auto& t = tela();
            t.DBEdit2->SetFocus();
            t.DBEdit2->UserSetText(std::to_string(aba.Banco));
            t.dbeValor->SetFocus();
            id = q.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsFloat();
            q.FieldByName("VALOR").SetAsFloat(1);
            if (passos)
                passos(t);
            t.B_Grava->Click();
            if (t.GetModalResult() == ui::mrNone) {
                id = 0;
                if (q.State() != db::DataSetState::Browse)
                    q.Cancel();
                t.B_Sair->Click();
            }
        });
        m.NovaModalidade();
        return LinhaGuardada(id).empty() ? 0 : id;
    }
    // The stored row `id` opened: `passos` see it as shown, then it is saved with nothing typed.
    void gravaSemMudar(TModalidadesTitulo& m, double id,
                       const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade&)>& passos = {})
    {
        db::Query& q = m.Q_Titulo_Modalidade;
        ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", Value(id)));
        driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
            auto& t = tela();
            if (passos)
                passos(t);
            t.B_Grava->Click();
            if (t.GetModalResult() == ui::mrNone) {
                ADD_FAILURE() << "the unchanged save was refused";
                if (q.State() != db::DataSetState::Browse)
                    q.Cancel();
                t.B_Sair->Click();
            }
        });
        m.AlteraModalidade();
    }
    // The form of payment the tab's fixed list or lookup shows (empty when it shows none).
    std::string formaMostrada(TF_Titulo_Pagar_Detalhe_Modalidade& t, const AbaBanco& aba)
    {
        if (auto* fixa = t.FindComponent<ui::TDBComboBox>(aba.FormaLancamento))
            return EscolheFormaLancamento(aba.FormaLancamento, fixa->ItemIndex(), LinhaForma {}).Codigo;
        auto* listada = t.FindComponent<ui::TDBLookupComboBox>(aba.FormaLancamento);
        if (!listada || sys::trim(listada->Text()).empty())
            return {};
        return sys::trim(listada->KeyValue().asText());
    }
};

// A new row of every bank tab, with and without a payee of the title's own, saved as the screen
// makes it and then twice more with nothing typed: the reopened screen shows every column the row
// stores, the list shows the stored form of payment, and neither unchanged save writes anything.
TEST_F(ModalidadeDeCadaBanco, LinhaDeCadaListaGravadaDuasVezesSemMudar)
{
    for (bool proprio : {false, true}) {
        favorecido(proprio);
        for (const AbaBanco& aba : AbasBanco()) {
            SCOPED_TRACE(std::string(aba.Nome) + (proprio ? ", the title's own payee" : ""));
            leiaute(aba);
            auto& m = abre();
            db::Query& q = m.Q_Titulo_Modalidade;
            std::string forma;
            // HSBC pays a credit into its own accounts only: its row is a DOC to the payee's bank.
            const double id = novaLinha(m, aba, [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
                if (aba.Banco == 399)
                    t.FindComponent<ui::TDBComboBox>(aba.FormaLancamento)->UserSelect(2);
            });
            if (id == 0) {
                ADD_FAILURE() << "the new row was not stored";
                continue;
            }
            const auto guardada = LinhaGuardada(id);
            for (int vez = 1; vez <= 2; ++vez) {
                m.Reabre();
                gravaSemMudar(m, id, [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
                    for (const auto& [coluna, valor] : guardada)
                        if (const db::Field* f = q.FindField(coluna)) {
                            EXPECT_EQ(sys::trim(f->AsString()), sys::trim(valor)) << "shown: " << coluna;
                        }
                    forma = formaMostrada(t, aba);
                });
                EXPECT_EQ(LinhaGuardada(id), guardada) << "save " << vez << " with nothing typed";
            }
            EXPECT_EQ(forma, sys::trim(guardada.at("MODALIDADE_PAGAMENTO"))) << "the list shows the stored form";
            db().execute("DELETE FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE");
        }
    }
}

// A new Banco do Brasil or Banco Real row saved with the form of payment it opens with stores the
// supplier-payment service type "20" the list's change would give it.
TEST_F(ModalidadeDeCadaBanco, NovaLinhaGuardaOTipoDeServicoPadrao)
{
    favorecido(false);
    for (const char* nome : {"TabBrasil", "TabReal"}) {
        SCOPED_TRACE(nome);
        const auto aba = std::find_if(AbasBanco().begin(), AbasBanco().end(),
                                      [&](const AbaBanco& a) { return std::string(a.Nome) == nome; });
        ASSERT_NE(aba, AbasBanco().end());
        auto& m = abre();
        const double id = novaLinha(m, *aba);
        ASSERT_NE(id, 0);
        EXPECT_EQ(LinhaGuardada(id).at("FINALIDADE_DOC"), "20");
    }
}

// A Sofisa, Sicoob or Banrisul credit row whose clearing house was chosen as TED stores "018";
// reopened, its choice shows TED, and a save with nothing typed keeps it.
TEST_F(ModalidadeDeCadaBanco, CamaraEscolhidaNoCreditoReabreComoGuardada)
{
    favorecido(false);
    for (const AbaBanco& aba : AbasBanco()) {
        const char* camara = CamaraDoBancoListado(aba.Banco);
        if (!camara || aba.Banco == 422) // Safra's follows the form and is never chosen
            continue;
        SCOPED_TRACE(aba.Nome);
        auto& m = abre();
        db::Query& q = m.Q_Titulo_Modalidade;
        const double id = novaLinha(m, aba, [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
            ASSERT_EQ(sys::trim(q.FieldByName("MODALIDADE_PAGAMENTO").AsString()), "01");
            auto* r = t.FindComponent<ui::TDBRadioGroup>(camara);
            ASSERT_NE(r, nullptr);
            ASSERT_TRUE(r->Enabled());
            ASSERT_TRUE(r->UserSelect(1)); // TED
        });
        ASSERT_NE(id, 0);
        EXPECT_EQ(LinhaGuardada(id).at("CODIGO_COMPENSACAO"), "018");
        m.Reabre();
        gravaSemMudar(m, id, [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
            EXPECT_EQ(q.FieldByName("CODIGO_COMPENSACAO").AsString(), "018");
            EXPECT_EQ(t.FindComponent<ui::TDBRadioGroup>(camara)->ItemIndex(), 1);
        });
        EXPECT_EQ(LinhaGuardada(id).at("CODIGO_COMPENSACAO"), "018");
        db().execute("DELETE FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE");
    }
}

// Wherever a bank's page sets the payee's person type itself (a new row, the choice of a form of
// payment, leaving the payee's name or document), a CNPJ makes it a company and a CPF a person,
// whatever it was before.
TEST_F(ModalidadeDeCadaBanco, TipoPessoaSegueODocumentoEmCadaPagina)
{
    favorecido(false);
    const std::vector<const char*>& nomes = EdicoesNomeFavorecido();
    const struct {
        const char* documento;
        const char* tipo;
    } documentos[] = {
        {"11444777000161", "J"}, {"11.444.777/0001-61", "J"}, {"52998224725", "F"}, {"529.982.247-25", "F"}};
    for (const AbaBanco& aba : AbasBanco()) {
        SCOPED_TRACE(aba.Nome);
        leiaute(aba);
        auto& m = abre();
        db::Query& q = m.Q_Titulo_Modalidade;
        driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
            auto& t = tela();
            t.DBEdit2->SetFocus();
            t.DBEdit2->UserSetText(std::to_string(aba.Banco));
            t.dbeValor->SetFocus();
            const std::string s = std::string("dbeFavorecido") + aba.Sufixo;
            auto* nome = t.FindComponent<ui::TDBEdit>(s);
            auto* documento = t.FindComponent<ui::TDBEdit>(std::string("dbeCnpjCpf") + aba.Sufixo);
            ASSERT_NE(nome, nullptr);
            ASSERT_NE(documento, nullptr);
            const bool saidaDoNome = std::find(nomes.begin(), nomes.end(), s) != nomes.end();
            for (const auto& d : documentos) {
                SCOPED_TRACE(d.documento);
                const char* outro = std::string(d.tipo) == "J" ? "F" : "J";
                auto antes = [&] {
                    q.FieldByName("CNPJ_CPF_FAVORECIDO").SetAsString(d.documento);
                    q.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString(outro);
                };
                // The document typed over and left.
                q.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString(outro);
                documento->SetFocus();
                documento->UserSetText(d.documento);
                t.dbeValor->SetFocus();
                EXPECT_EQ(q.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString(), d.tipo) << "document left";
                if (saidaDoNome) {
                    antes();
                    nome->SetFocus();
                    nome->UserSetText("Agropecuária Boa Vista");
                    t.dbeValor->SetFocus();
                    EXPECT_EQ(q.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString(), d.tipo) << "name left";
                }
                // The form of payment chosen again on the new row (the older Bradesco, HSBC and
                // Santander lists leave the person type as it is).
                const std::string lista = aba.FormaLancamento;
                if (lista == "DBComboBox1" || lista == "DBComboBox2" || lista == "dbFormaLancamentoSantander")
                    continue;
                antes();
                if (auto* fixa = t.FindComponent<ui::TDBComboBox>(aba.FormaLancamento))
                    fixa->UserSelect(0);
                else if (auto* listada = t.FindComponent<ui::TDBLookupComboBox>(aba.FormaLancamento))
                    listada->UserSelect(0);
                if (q.FieldByName("CNPJ_CPF_FAVORECIDO").AsString() == d.documento) {
                    EXPECT_EQ(q.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString(), d.tipo) << "form chosen";
                }
            }
            q.Cancel();
            t.B_Sair->Click();
        });
        m.NovaModalidade();
    }
}

} // namespace
