// The order detail's advances on the demo month, through the scripted driver: add, change and
// delete through the advance dialog with the save rules, the payee account registry, the supplier's
// bank data with the right, in the advance's transaction, with an audit row; the payable title of
// an advance made, linked, abandoned and reopened.
#include "module/frame/U_Library.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamentoRegras.h"
#include "module/purchase_orders/advances/U_PainelContaFavorecido.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/report/Layout.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Text.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gtest/gtest.h>

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
namespace rpt = platform::report;
using namespace zepta::purchase_orders;
using zepta::payables::TF_Titulo_Pagar_Detalhe;

namespace {

// Runs the order detail's advances against a demo database and checks the results by SQL. SetUp
// opens one pending order of company 1 with its advances loaded, and the tests work on that order
// through the members d, id and vendedor. A test first scripts on the driver what will happen
// inside a dialog and how each message is answered, and then clicks the button that opens it,
// because the click returns after the dialog has closed. Rows put in by SQL need a refresh of the
// advances before the buttons can act on them.
class DetalheAdiantamento : public zepta::test::DetalheTest {
protected:
    // Stays null until mostra() has returned. An ASSERT that ends SetUp early leaves it null, and
    // TearDown takes that as the sign that there is no detail to cancel or free.
    TF_OrdemCompraDetalhe* d = nullptr;
    // Key of the order under test, which valor and coluna bind as :id. It is a double because it
    // comes from asNumber, so it is cast to int wherever it becomes text.
    double id = 0;
    // The entity that owns the order. Supplier 1001 is pointed at it in SetUp, contas counts its
    // accounts, and the accounts that the tests insert belong to it.
    double vendedor = 0;

    // Adds two more files of the demo month after the base class's own step. They are loaded into
    // the database folder, before SetUp reads any order from it.
    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "titulo_pagar.sql");
        zepta::test::loadDemoCalendar(folder(), "relatorio.sql");
    }
    void SetUp() override
    {
        // Names ModuloTest's version, so a SetUp of DetalheTest, if it has one, does not run; the
        // choosing and opening of the order is done here instead. TearDown goes past DetalheTest
        // in the same way.
        ModuloTest::SetUp();
        // The lowest key gives the same order on each run. It has to be pending, because the add,
        // change and delete buttons of a received order are disabled.
        id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                             " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                 .asNumber();
        // Has to follow the query above, since valor binds the id found there.
        vendedor =
            valor("SELECT ID_ENTIDADE_PROPRIETARIO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id");
        // The seller is a supplier with bank data of its own.
        db().execute("UPDATE ZEPTA_MAT.FORNECEDOR SET ID_ENTIDADE = :e WHERE CODIGO_FORNECEDOR = 1001",
                     {{"e", db::Value(vendedor)}});
        abre();
        // Puts the screen on the chosen order before its detail is shown. If the order is not in
        // the list, SetUp ends here and d is still null.
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        d = mostra();
        d->PageControl2->SetActivePage(d->TabSheet5);
        // Loads the order's advances into the query that a() returns. The tests call it again
        // after writing rows by SQL or changing the order's situation, so that the grid and its
        // buttons follow.
        d->Adiantamentos.AtualizaAdiantamentos();
    }
    void TearDown() override
    {
        if (d != nullptr) {
            // Drops an edit left open on the order, such as the situation that
            // ButtonsOfAReceivedOrderAreDisabled sets and does not save, before the detail is
            // freed. The base's TearDown comes last, in the reverse order of SetUp.
            tela->MainTable.Cancel();
            d->Free();
        }
        ModuloTest::TearDown();
    }
    // Binds the order's key as :id for every statement, also for those that filter on something
    // else and have no such placeholder, such as the title lookups.
    double valor(const std::string& sql) { return db().queryValue(sql, {{"id", db::Value(id)}}).asNumber(); }
    // Returns the value itself, for callers that must test for null or read a date or text. A
    // branch such as '0042' would lose its zeros if it went through valor.
    db::Value coluna(const std::string& sql) { return db().queryValue(sql, {{"id", db::Value(id)}}); }
    // Counts the order's rows in the table, not in the grid. The tests compare the count before
    // and after a click, so they do not depend on how many advances the demo month gives the
    // order.
    double adiantamentos()
    {
        return valor("SELECT COUNT(*) FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id");
    }
    // The condition is joined to the statement as plain SQL after the AND, so callers write their
    // own quotes. The default 1 = 1 keeps the statement valid and counts all of the seller's
    // accounts.
    double contas(const char* condicao = "1 = 1")
    {
        return db()
            .queryValue(
                std::string("SELECT COUNT(*) FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE WHERE ID_ENTIDADE = :e AND ") +
                    condicao,
                {{"e", db::Value(vendedor)}})
            .asNumber();
    }
    // The query that the advance dialog edits, reached through the global detail form so that the
    // static preenche can use it without d. It returns a reference, so a value set here is what
    // the open dialog saves. It needs an open detail.
    static db::Query& a() { return F_OrdemCompraDetalhe->Adiantamentos.Q_Adiantamento; }
    // A payee as the user types it.
    static void preenche(TF_OrdemCompraAdiantamento& f, const char* tipo, const char* agencia, double valor = 500)
    {
        // Writes to the fields of the current advance, so the dialog must be open with the row in
        // edit mode. Tests call it again in the same dialog to change the type or the branch
        // between two attempts to save.
        a().FieldByName("Tipo").SetAsString(tipo);
        a().FieldByName("Valor").SetAsFloat(valor);
        a().FieldByName("Favorecido").SetAsString("JOAO DA SILVA");
        a().FieldByName("Banco").SetAsInteger(237);
        // Setting a field from code does not leave the edit control, so the bank's exit handler is
        // called by hand, as it would run when the user tabs on.
        f.DBEdit3Exit(f.DBEdit3);
        // The caller chooses the branch: an empty text leads to the refusals for a missing branch,
        // while "0042" with account 445566 is the pair that several tests also register for the
        // seller.
        a().FieldByName("Agência").SetAsString(agencia);
        a().FieldByName("DIGITO_AGENCIA").SetAsString("1");
        a().FieldByName("Conta Corrente").SetAsString("445566");
        a().FieldByName("DIGITO_CONTA_CORRENTE").SetAsString("7");
        // Chooses title species 10 through the combo box; the first test checks that this 10
        // reaches SEQUENCIAL_ESPECIE_TITULO in the saved advance.
        f.DBLookupComboBox1->SetKeyValue(db::Variant(10));
    }
    // A stored advance of the order, with its title key when given.
    double insereAdiantamento(std::optional<double> titulo = std::nullopt)
    {
        // The key comes from the table's own sequence, so it does not clash with advances the
        // dialog saves later, and it is known here for the Locate below.
        const double chave =
            db().queryValue("SELECT ZEPTA_PEC.SQ_ADIANTAMENTO_COMPRA_GADO.NEXTVAL FROM DUAL").asNumber();
        // Without a title the key is stored as SQL null, which is an advance that has no payable
        // title yet. The title is not looked up first, so a test can pass a key that has no row,
        // as the delete test does with 424242.
        db().execute(
            "INSERT INTO ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
            " DATA_PAGAMENTO, VALOR, TIPO, FAVORECIDO, TIPO_PESSOA_FAVORECIDO, CODIGO_BANCO, AGENCIA,"
            " CONTA_CORRENTE, TIPO_CONTA, DEDUZ_ACERTO_FINAL, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPRESA_LOCAL,"
            " SEQUENCIAL_TITULO_PAGAR) VALUES (:k, :id, TO_DATE('20/01/2025', 'DD/MM/YYYY'), 750, 'FRETE',"
            " 'TRANSPORTES X', 'J', 1, '0001', '1234', 1, 1, 10, 1, :t)",
            {{"k", db::Value(chave)}, {"id", db::Value(id)}, {"t", titulo ? db::Value(*titulo) : db::Value::null()}});
        // The row was written behind the screen's back. Refreshing and then locating it makes it
        // the current one, so the caller's next click on change, delete or title acts on this
        // advance.
        d->Adiantamentos.AtualizaAdiantamentos();
        EXPECT_TRUE(a().Locate("ID_ADIANTAMENTO_COMPRA_GADO", db::Variant(chave)));
        return chave;
    }
    // The argument is an SQL expression and not a value: "NULL" makes an open title, and a
    // TO_DATE(...) makes one settled on that day. Returns the new title's key for
    // insereAdiantamento to link.
    double insereTitulo(const char* baixa)
    {
        const double chave = db().queryValue("SELECT ZEPTA_FIN.SQ_TITULO_PAGAR.NEXTVAL FROM DUAL").asNumber();
        db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, ORIGEM, VALOR,"
                     " SEQUENCIAL_ESPECIE_TITULO, NUMERO_TITULO, DATA_BAIXA, USUARIO_CRIACAO) VALUES (:k, 1, 'A', 750,"
                     " 10, 'T', " +
                         std::string(baixa) + ", 'DEMO')",
                     {{"k", db::Value(chave)}});
        return chave;
    }
};

// One dialog goes through the refusals in turn, mending one field after each, until the save
// succeeds and registers the payee's account. The saved advance is then changed in a second
// dialog, which must find that account again instead of adding another.
TEST_F(DetalheAdiantamento, NewAdvanceDefaultsRulesInOrderAndTheAccountRegistered)
{
    ASSERT_TRUE(ControlesDe(d->Adiantamentos).SpeedButton18->Enabled());
    const double antes = adiantamentos();
    // The handler is queued here and runs inside the click on SpeedButton18 further down. By then
    // the dialog is open on a new advance.
    driver.OnModal("F_OrdemCompraAdiantamento", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
        // The defaults of a new advance.
        EXPECT_EQ(a().FieldByName("Data Pagamento").AsDateTime(), sys::dateOf(sys::Clock::now()));
        EXPECT_EQ(a().FieldByName("DEDUZ_ACERTO_FINAL").AsInteger(), 1);
        EXPECT_EQ(a().FieldByName("CODIGO_EMPRESA_LOCAL").AsInteger(), 1);
        EXPECT_FALSE(a().FieldByName("RAZAO_SOCIAL_EMPRESA").AsString().empty());
        EXPECT_EQ(a().FieldByName("Favorecido").AsString(), tela->MainTable.FieldByName("Pecuarista").AsString());
        EXPECT_EQ(a().FieldByName("TIPO_CONTA").AsInteger(), 1);
        EXPECT_TRUE(f.DBEdit7->Enabled());
        // There is nothing stored to print yet. The second dialog, on the saved advance, expects
        // the opposite of both this button and the company edit above.
        EXPECT_FALSE(f.B_Imprimir->Enabled());
        // The ICMS of the purchase with an empty branch: the ICMS message, not the branch one.
        preenche(f, "ICMS COMPRA", "");
        // The answer has to be queued before the click, since the message comes up and is closed
        // while Click is still running.
        driver.Answer(ui::mrOk, "Para ICMS de COMPRA, é necessário que os dados do Favorecido");
        f.B_Grava->Click();
        // A refused save leaves the row in edit mode and the dialog open, which is why the same
        // handler can correct a field and press the button again.
        EXPECT_TRUE(a().InEditMode());
        // The branch is still empty and the type is now another one. The general branch message
        // appears, so the ICMS rule was the one that stopped the first attempt.
        preenche(f, "FRETE", "");
        driver.Answer(ui::mrOk, "ATENÇÃO: Agência do Favorecido não informada! ");
        f.B_Grava->Click();
        // The branch is filled in at the same time, so the branch rule passes and the save gets as
        // far as the unknown bank 999.
        a().FieldByName("Banco").SetAsInteger(999);
        a().FieldByName("Agência").SetAsString("0042");
        driver.Answer(ui::mrOk, "ATENÇÃO: Banco Inexistente ou não informado! ");
        f.B_Grava->Click();
        a().FieldByName("Banco").SetAsInteger(237);
        a().FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("J");
        // With letters counted as character code minus 48 (A is 17), the first weighted sum is
        // 459, which leaves 8 when divided by 11 and gives the digit 3. The second sum is 424,
        // which leaves 6 and gives 5. The number therefore ends in 35, and 36 fails by its last
        // digit alone.
        a().FieldByName("CNPJ_CPF_FAVORECIDO").SetAsString("12.ABC.345/01DE-36");
        driver.Answer(ui::mrOk, "ATENÇÃO: CNPJ do Favorecido inválido! ");
        f.B_Grava->Click();
        a().FieldByName("CNPJ_CPF_FAVORECIDO").SetAsString("12.ABC.345/01DE-35");
        // All the rules pass now and the seller has no such account, so the save asks whether to
        // register it. The Yes is what makes the count of registered accounts below equal to 1.
        driver.Answer(ui::mrYes, "Deseja incluir no cadastro de contas correntes?");
        f.B_Grava->Click();
    });
    ControlesDe(d->Adiantamentos).SpeedButton18->Click();
    // An ASSERT, because the checks below read the new row by its branch '0042'. The document
    // typed with its marks is expected back with them.
    ASSERT_EQ(adiantamentos(), antes + 1);
    EXPECT_EQ(
        coluna("SELECT CNPJ_CPF_FAVORECIDO FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"
               " AND AGENCIA = '0042'")
            .asText(),
        "12.ABC.345/01DE-35");
    EXPECT_EQ(valor("SELECT SEQUENCIAL_ESPECIE_TITULO FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO"
                    " WHERE ID_ORDEM_COMPRA_GADO = :id AND AGENCIA = '0042'"),
              10);
    // The account is registered for the seller with the advance's type, branch kept as typed.
    EXPECT_EQ(contas("CODIGO_BANCO = 237 AND AGENCIA = '0042' AND CONTA = '445566' AND TIPO = 'FRETE' AND ATIVA = 1"
                     " AND NOME = 'JOAO DA SILVA' AND DIGITO_CONTA = '7'"),
              1);
    // The totals and the buttons follow.
    EXPECT_TRUE(ControlesDe(d->Adiantamentos).SpeedButton7->Enabled());
    // The hint tells what the title button will do: it offers to make a title while the advance
    // has no title key, and reads "Modifica Título" once one is linked.
    EXPECT_EQ(ControlesDe(d->Adiantamentos).SpeedButton7->Hint(), "Gera Título");
    EXPECT_DOUBLE_EQ(
        d->Adiantamentos.Q_Total_Adiantamento.FieldByName("Valor Total").AsFloat(),
        valor("SELECT SUM(VALOR) FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"));

    // Changed: the account is found again (no second one), its document follows the advance; the
    // paying company is locked and the sheet can be printed.
    ASSERT_TRUE(a().Locate("Agência", db::Variant("0042")));
    driver.OnModal("F_OrdemCompraAdiantamento", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
        EXPECT_FALSE(f.DBEdit7->Enabled());
        EXPECT_TRUE(f.B_Imprimir->Enabled());
        // Gives the same bank, branch and account another valid document. The two counts below
        // show that the account was matched without its document: there is still one row, and it
        // now holds the new number.
        a().FieldByName("CNPJ_CPF_FAVORECIDO").SetAsString("11.444.777/0001-61");
        f.B_Grava->Click();
    });
    ControlesDe(d->Adiantamentos).SpeedButton19->Click();
    EXPECT_EQ(contas("CODIGO_BANCO = 237 AND AGENCIA = '0042'"), 1);
    EXPECT_EQ(contas("CNPJ_CPF_FAVORECIDO = '11.444.777/0001-61'"), 1);
}

// Covers an account the user declines to register, then which settlements of the order stop a
// change. Settlements 9101 and 9102 are inserted so that neither blocks at first, and 9101 is then
// given an advance value.
TEST_F(DetalheAdiantamento, NoToTheRegistryStillSavesAndASettlementBlocks)
{
    const double antes = adiantamentos();
    const double contasAntes = contas();
    driver.OnModal("F_OrdemCompraAdiantamento", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
        preenche(f, "TAXA", "0099");
        // The save must also go through with no payee document at all; the question about the
        // registry is the one message expected.
        a().FieldByName("CNPJ_CPF_FAVORECIDO").Clear();
        driver.Answer(ui::mrNo, "Deseja incluir no cadastro de contas correntes?");
        f.B_Grava->Click();
    });
    ControlesDe(d->Adiantamentos).SpeedButton18->Click();
    EXPECT_EQ(adiantamentos(), antes + 1);
    EXPECT_EQ(contas(), contasAntes);

    // A settlement without an advance value, or a cancelled one, does not block.
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, VALOR_ADIANTAMENTO)"
                 " VALUES (9101, :id, 0, 0)",
                 {{"id", db::Value(id)}});
    // This one has a value but is cancelled, while 9101 stands but has value 0. Each of the two
    // misses one half of what it takes to block.
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, VALOR_ADIANTAMENTO)"
                 " VALUES (9102, :id, 1, 300)",
                 {{"id", db::Value(id)}});
    ASSERT_TRUE(a().Locate("Agência", db::Variant("0099")));
    driver.OnModal("F_OrdemCompraAdiantamento", [this](ui::TForm& t) {
        a().FieldByName("Valor").SetAsFloat(650);
        // The question returns on each save while the account is not registered, because the No
        // given earlier left no trace in the registry.
        driver.Answer(ui::mrNo, "Deseja incluir no cadastro de contas correntes?");
        static_cast<TF_OrdemCompraAdiantamento&>(t).B_Grava->Click();
    });
    ControlesDe(d->Adiantamentos).SpeedButton19->Click();
    EXPECT_EQ(valor("SELECT VALOR FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"
                    " AND AGENCIA = '0099'"),
              650);

    // One that deducted an advance blocks changes and deletes.
    db().execute("UPDATE ZEPTA_PEC.ACERTO SET VALOR_ADIANTAMENTO = 650 WHERE ID_ACERTO = 9101");
    ASSERT_TRUE(a().Locate("Agência", db::Variant("0099")));
    driver.OnModal("F_OrdemCompraAdiantamento", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
        a().FieldByName("Valor").SetAsFloat(700);
        driver.Answer(ui::mrOk,
                      "É necessário desfazer os acertos referentes à esta Ordem de Compra para incluir ou "
                      "modificar");
        f.B_Grava->Click();
        // The refused save left the 700 in the edited row, so leaving the dialog asks about it.
        // The No throws it away, and 650 remains stored.
        driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
        f.B_Sair->Click();
    });
    ControlesDe(d->Adiantamentos).SpeedButton19->Click();
    ASSERT_TRUE(a().Locate("Agência", db::Variant("0099")));
    // Two answers for the single click below, in the order in which the messages come: the user
    // confirms the delete first, and the settlement refuses it afterwards.
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    driver.Answer(ui::mrOk, "para excluir Adiantamento(s)!");
    ControlesDe(d->Adiantamentos).SpeedButton20->Click();
    // Reading 650 here proves both refusals at once: the change to 700 was not stored, and the row
    // was not deleted.
    EXPECT_EQ(valor("SELECT VALOR FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"
                    " AND AGENCIA = '0099'"),
              650);
}

// Tries to delete an advance whose title is settled, one whose title is open, and one whose key
// leads to no title. The first two are refused with the title's state and key in the message.
TEST_F(DetalheAdiantamento, DeleteRefusedWhileATitleStandsAndTheMessageSaysWhy)
{
    const double baixado = insereTitulo("TO_DATE('25/01/2025', 'DD/MM/YYYY')");
    insereAdiantamento(baixado);
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    // The cast to int matters: std::to_string on a double writes six decimals, so a key 12 would
    // be looked for as "12.000000" and the text would not match.
    driver.Answer(ui::mrOk, "Baixado(Liquidado).\rTitulo a Pagar Chave: " + std::to_string(int(baixado)));
    ControlesDe(d->Adiantamentos).SpeedButton20->Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE SEQUENCIAL_TITULO_PAGAR = " +
                    std::to_string(int(baixado))),
              1);

    const double aberto = insereTitulo("NULL");
    insereAdiantamento(aberto);
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    driver.Answer(ui::mrOk, "em aberto.\rTitulo a Pagar Chave: " + std::to_string(int(aberto)));
    ControlesDe(d->Adiantamentos).SpeedButton20->Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE SEQUENCIAL_TITULO_PAGAR = " +
                    std::to_string(int(aberto))),
              1);

    // A key whose title row is gone, or none: deleted.
    const double semTitulo = insereAdiantamento(424242);
    // No second answer is queued this time, since no refusal is expected after the confirmation.
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    ControlesDe(d->Adiantamentos).SpeedButton20->Click();
    // semTitulo holds the advance's own key, not a title's, so a count of 0 means that the advance
    // is gone.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ADIANTAMENTO_COMPRA_GADO = " +
                    std::to_string(int(semTitulo))),
              0);
}

// With the box ticked, saving an advance also writes the payee's bank data to supplier 1001, which
// SetUp tied to the seller. The first half saves with the right and checks each table touched; the
// second takes the right away and checks that neither the advance nor the supplier changes.
TEST_F(DetalheAdiantamento, SupplierBankDataOnlyWithTheRightInTheAdvanceTransaction)
{
    // The audit setting is turned off on purpose: the row expected in LOG_ZEPTA further down must
    // be written whatever this setting says.
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET ATIVA_LOG_AUDITORIA = 0");
    // Two accounts of the seller: only the payee's own takes the person type.
    db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, CODIGO_BANCO,"
                 " AGENCIA, CONTA, NOME, ATIVA, TIPO_PESSOA_FAVORECIDO) VALUES (501, :e, 237, '0042', '445566',"
                 " 'JOAO', 1, 'J')",
                 {{"e", db::Value(vendedor)}});
    // Starts with person type 'J' like account 501, but with another bank and number. It must
    // still be 'J' at the end, while 501 turns to 'F'.
    db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, CODIGO_BANCO,"
                 " AGENCIA, CONTA, NOME, ATIVA, TIPO_PESSOA_FAVORECIDO) VALUES (502, :e, 1, '0001', '777',"
                 " 'TERCEIRO', 1, 'J')",
                 {{"e", db::Value(vendedor)}});
    const double antes = adiantamentos();
    driver.OnModal("F_OrdemCompraAdiantamento", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
        preenche(f, "COMPRA", "");
        // The tick changes which rule speaks first. An empty branch now gives the message of the
        // supplier update, not the "ATENÇÃO: Agência do Favorecido não informada!" that the first
        // test meets without it.
        f.ChkBxIncluirContaCorrenteEntidade->SetChecked(true);
        // The message names the branch and nothing is written.
        driver.Answer(ui::mrOk, "Atenção! Agência do Favorecido não informado!");
        f.B_Grava->Click();
        a().FieldByName("Agência").SetAsString("0042");
        a().FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("F");
        a().FieldByName("CNPJ_CPF_FAVORECIDO").SetAsString("529.982.247-25");
        // No question about the registry is scripted here, because bank 237, branch 0042 and
        // account 445566 already exist as account 501.
        f.B_Grava->Click();
    });
    ControlesDe(d->Adiantamentos).SpeedButton18->Click();
    EXPECT_EQ(adiantamentos(), antes + 1);
    EXPECT_EQ(
        coluna("SELECT CONTA_CORRENTE_FORNECEDOR FROM ZEPTA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 1001").asText(),
        "445566");
    EXPECT_EQ(coluna("SELECT CODIGO_AGENCIA FROM ZEPTA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 1001").asText(),
              "0042");
    EXPECT_EQ(coluna("SELECT TIPO_PESSOA_FAVORECIDO FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE"
                     " WHERE ID_CONTA_CORRENTE_ENTIDADE = 501")
                  .asText(),
              "F");
    EXPECT_EQ(coluna("SELECT TIPO_PESSOA_FAVORECIDO FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE"
                     " WHERE ID_CONTA_CORRENTE_ENTIDADE = 502")
                  .asText(),
              "J");
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA.LOG_ZEPTA WHERE FORM = 'F_Fornecedor' AND ACTION = 'update'"
                              " AND OBSERVACAO LIKE 'Fornecedor: 1001%'")
                  .asNumber(),
              1);

    // Without the right: refused before anything is written.
    db().execute("UPDATE ZEPTA_MAT.FORNECEDOR SET CONTA_CORRENTE_FORNECEDOR = '1' WHERE CODIGO_FORNECEDOR = 1001");
    // NO_UPDATE = 1 takes from user DEMO the right to change suppliers. The supplier's account was
    // set to '1' just before as a marker: a write that slipped through would turn it back into
    // 445566.
    db().execute("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO (USUARIO, FORMULARIO, NO_INSERT, NO_UPDATE, NO_DELETE)"
                 " VALUES ('DEMO', 'F_Fornecedor', 0, 1, 0)");
    const double depois = adiantamentos();
    driver.OnModal("F_OrdemCompraAdiantamento", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
        preenche(f, "GTA", "0042");
        f.ChkBxIncluirContaCorrenteEntidade->SetChecked(true);
        driver.Answer(ui::mrOk, "Usuário sem permissão para alterar o cadastro de fornecedores!");
        f.B_Grava->Click();
        driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
        f.B_Sair->Click();
    });
    ControlesDe(d->Adiantamentos).SpeedButton18->Click();
    // The whole save is refused, not just the supplier's part, so the advance is not stored
    // without its bank data.
    EXPECT_EQ(adiantamentos(), depois);
    EXPECT_EQ(
        coluna("SELECT CONTA_CORRENTE_FORNECEDOR FROM ZEPTA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 1001").asText(),
        "1");
}

// An account registered with ATIVA = 0 cannot be used as payee. The rule is checked first by
// calling the function directly and then through the dialog.
TEST_F(DetalheAdiantamento, InactiveAccountRefusedWhateverTheTick)
{
    db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, CODIGO_BANCO,"
                 " AGENCIA, CONTA, NOME, ATIVA) VALUES (601, :e, 237, '0042', '445566', 'JOAO', 0)",
                 {{"e", db::Value(vendedor)}});
    EXPECT_FALSE(ValidaContaFavorecido(vendedor, 237, "0042", "445566"));
    // The number differs in its last digit and is not registered. An unknown account passes; the
    // refusal is for one that is found and inactive.
    EXPECT_TRUE(ValidaContaFavorecido(vendedor, 237, "0042", "445567"));
    const double antes = adiantamentos();
    driver.OnModal("F_OrdemCompraAdiantamento", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
        preenche(f, "COMPRA", "0042");
        // Tries to save with the box clear and then ticked. The refusal keeps the dialog open, so
        // both attempts fit in one handler, each with its own queued answer.
        for (bool marcado : {false, true}) {
            f.ChkBxIncluirContaCorrenteEntidade->SetChecked(marcado);
            driver.Answer(ui::mrOk, "Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor!");
            f.B_Grava->Click();
        }
        driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
        f.B_Sair->Click();
    });
    ControlesDe(d->Adiantamentos).SpeedButton18->Click();
    EXPECT_EQ(adiantamentos(), antes);
}

// "Contas" lists the seller's accounts with their own payee, the seller's name and document where
// an account holds none; each pick copies what its row showed, the document of the account that
// favours a third party too, and sets the kind of account; the seller's own account picked first
// is saved as it is.
TEST_F(DetalheAdiantamento, EachPickCopiesWhatItsRowShowedAndSaves)
{
    // The seller's own account as the demo had it (no name, document or kind), and a savings
    // account of a third party's.
    db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, CODIGO_BANCO,"
                 " AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, TIPO_PESSOA_FAVORECIDO, ATIVA) VALUES"
                 " (701, :e, 237, '0042', '1', '445566', '7', 'F', 1)",
                 {{"e", db::Value(vendedor)}});
    // Unlike 701, this account has a name, a document and kind 2 of its own, so a pick must copy
    // these and not the seller's.
    db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, CODIGO_BANCO,"
                 " AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, NOME, CNPJ_CPF_FAVORECIDO, TIPO_PESSOA_FAVORECIDO,"
                 " TIPO_CONTA, ATIVA) VALUES (702, :e, 1, '0900', '4', '112233', '5', 'MARIA TERCEIRA', '11144477735',"
                 " 'F', 2, 1)",
                 {{"e", db::Value(vendedor)}});
    // Reads one column of the seller's own record, which is what the list must show where account
    // 701 holds nothing. The column name is joined into the SQL, so it has to be a literal.
    const auto entidade = [this](const char* coluna) {
        return db()
            .queryValue(std::string("SELECT ") + coluna + " FROM ZEPTA_VEN.ENTIDADE WHERE ID_ENTIDADE = :e",
                        {{"e", db::Value(vendedor)}})
            .asText();
    };
    zepta::test::ListaDaPesquisa lista;
    // Queues three handlers, one for each click below, for rows 2, 1 and 0 of the list. The first
    // two dialogs are left without saving, so exactly one advance is added, from row 0. The row
    // number is captured by value because the handlers run after this loop has ended.
    for (int linha : {2, 1, 0})
        driver.OnModal("F_OrdemCompraAdiantamento", [&, linha](ui::TForm& t) {
            auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
            // Each pair names a field of the advance and the list column it must equal after the
            // pick.
            zepta::test::PegaDaLista(driver, *f.SpeedButton3, linha, lista, a(),
                                     {{"Favorecido", "Favorecido"},
                                      {"CNPJ_CPF_FAVORECIDO", "CNPJ/CPF"},
                                      {"Conta Corrente", "Conta"},
                                      {"TIPO_CONTA", "Tipo Conta"},
                                      {"TIPO_PESSOA_FAVORECIDO", "Tipo Pessoa"}});
            if (linha > 0) {
                driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
                f.B_Sair->Click();
                return;
            }
            a().FieldByName("Tipo").SetAsString("FRETE");
            a().FieldByName("Valor").SetAsFloat(320);
            f.DBLookupComboBox1->SetKeyValue(db::Variant(10));
            f.B_Grava->Click();
        });
    const double antes = adiantamentos();
    for (int i = 0; i < 3; ++i)
        ControlesDe(d->Adiantamentos).SpeedButton18->Click();
    EXPECT_EQ(
        lista.colunas,
        (std::vector<std::string> {"Banco", "Descrição", "Agência", "Dígito Agência", "Conta", "Dígito Conta",
                                   "Favorecido", "CNPJ/CPF", "Código Favorecido", "Tipo Conta", "Tipo Pessoa", "Seq"}));
    // Two of the rows are the accounts inserted above. The third, number 98765, is one the seller
    // already had.
    ASSERT_EQ(lista.linhas.size(), 3U);
    // Account 701 was stored without name, document or kind, so the list fills in the seller's
    // name and document and shows kind 1.
    EXPECT_EQ(lista.linhas[0].at("Favorecido"), entidade("NOME"));
    EXPECT_EQ(lista.linhas[0].at("CNPJ/CPF"), entidade("CPF_CNPJ"));
    EXPECT_EQ(lista.linhas[0].at("Tipo Conta"), "1");
    EXPECT_EQ(lista.linhas[1].at("CNPJ/CPF"), "11144477735");
    EXPECT_EQ(lista.linhas[1].at("Tipo Conta"), "2");
    EXPECT_EQ(lista.linhas[2].at("Conta"), "98765");
    ASSERT_EQ(adiantamentos(), antes + 1);
    // The three values are read as one text. The name is expected in capitals, because the saved
    // advance holds it that way, while the document is compared as the seller's record has it.
    EXPECT_EQ(coluna("SELECT FAVORECIDO || '/' || CNPJ_CPF_FAVORECIDO || '/' || TIPO_CONTA"
                     " FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id AND AGENCIA = '0042'")
                  .asText(),
              platform::sys::upperCase(entidade("NOME")) + "/" + entidade("CPF_CNPJ") + "/1");
}

// An account another workstation adds while the list is open takes the chosen row's number in a
// fresh run of the list: the pick still copies the account the buyer chose.
TEST_F(DetalheAdiantamento, APickCopiesTheChosenAccountWhenTheListChangesMeanwhile)
{
    db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, CODIGO_BANCO,"
                 " AGENCIA, CONTA, TIPO_PESSOA_FAVORECIDO, ATIVA) VALUES (702, :e, 237, '0042', '445566', 'F', 1)",
                 {{"e", db::Value(vendedor)}});
    driver.OnModal("F_PesquisaGlobal5", [this](ui::TForm& s) {
        auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(s);
        // Runs while the search window is open, between the list's query and the pick, just as a
        // second user's insert would.
        db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE,"
                     " CODIGO_BANCO, AGENCIA, CONTA, TIPO_PESSOA_FAVORECIDO, ATIVA)"
                     " VALUES (701, :e, 1, '0900', '112233', 'F', 1)",
                     {{"e", db::Value(vendedor)}});
        p.Query.First();
        // The open list still has 445566 in its first row, so the button below chooses that
        // account and the test really covers the case it describes.
        ASSERT_EQ(p.Query.FieldByName("Conta").AsString(), "445566");
        p.B_OK->UserClick();
    });
    // Calls the account picker directly, without the advance dialog. The result is optional, so it
    // is tested before its fields are read.
    const auto conta = EscolheContaFavorecido(db::Variant(vendedor), ListaContasFavorecido::Adiantamento);
    ASSERT_TRUE(conta.has_value());
    // Running the list again and taking its first row would give the new account, 112233 at branch
    // 0900.
    EXPECT_EQ(conta->Conta.asText(), "445566");
    EXPECT_EQ(conta->Agencia.asText(), "0042");
}

TEST_F(DetalheAdiantamento, PersonTypeSetsTheDocumentLabelAndMask)
{
    driver.OnModal("F_OrdemCompraAdiantamento", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
        f.rdgTipoFavorecido->UserSelect(0);
        EXPECT_EQ(f.lblCnpjCpf->Caption(), "CNPJ");
        // In this mask ">" turns letters into capitals, "A" takes a letter or a digit and "0" a
        // digit, so a CNPJ may have letters except in its two check digits. The CPF mask takes
        // digits alone.
        EXPECT_EQ(f.edtCnpjCpf->EditMask(), ">AA.AAA.AAA/AAAA-00;1;_");
        f.rdgTipoFavorecido->UserSelect(1);
        EXPECT_EQ(f.lblCnpjCpf->Caption(), "CPF");
        EXPECT_EQ(f.edtCnpjCpf->EditMask(), "000.000.000-00;1;_");
        // Choosing the person type already changed the new row, so leaving asks whether to save
        // it.
        driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
        f.B_Sair->Click();
    });
    ControlesDe(d->Adiantamentos).SpeedButton18->Click();
}

// A registered account's document, stored bare or with its mask's marks, shows in the mask of the
// account's person type whatever mask the edit held before, goes in as its digits, and saves.
TEST_F(DetalheAdiantamento, APickedDocumentShowsInItsTypesMaskWhicheverFormItWasStoredIn)
{
    // One account per case: the document as stored, the account's person type, the type the dialog
    // shows before the pick, and the text expected in the edit. In each case the earlier type is
    // the opposite one, so the edit begins with the wrong mask.
    struct Caso {
        const char* guardado;
        const char* tipo;
        int antes; // the person type the dialog showed before the pick
        const char* mostrado;
    } casos[] = {
        {"935.411.347-80", "F", 0, "935.411.347-80"},
        {"93541134780", "F", 0, "935.411.347-80"},
        {"11.444.777/0001-61", "J", 1, "11.444.777/0001-61"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        // Removes all of the seller's accounts, including the one from the case before, so that
        // the account inserted next is the single row of the list and row 0 is sure to be it.
        db().execute("DELETE FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE WHERE ID_ENTIDADE = :e",
                     {{"e", db::Value(vendedor)}});
        db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE,"
                     " CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, NOME, CNPJ_CPF_FAVORECIDO,"
                     " TIPO_PESSOA_FAVORECIDO, TIPO_CONTA, ATIVA) VALUES (701, :e, 237, '0042', '1', '445566', '7',"
                     " 'JOAO DA SILVA', :d, :t, 1, 1)",
                     {{"e", db::Value(vendedor)}, {"d", db::Value(c.guardado)}, {"t", db::Value(c.tipo)}});
        std::string mostrado, refusal;
        driver.OnModal("F_OrdemCompraAdiantamento", [&](ui::TForm& t) {
            auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
            f.rdgTipoFavorecido->UserSelect(c.antes);
            zepta::test::ListaDaPesquisa lista;
            // The choice of row 0 is queued first, because the click on the accounts button opens
            // the list and does not return until it is closed.
            zepta::test::EscolheNaPesquisa(driver, 0, lista);
            f.SpeedButton3->Click();
            mostrado = f.edtCnpjCpf->EditText();
            a().FieldByName("Tipo").SetAsString("FRETE");
            a().FieldByName("Valor").SetAsFloat(320);
            f.DBLookupComboBox1->SetKeyValue(db::Variant(10));
            // Remembers how many messages there were before the save. If the row is still being
            // edited afterwards, a larger number means that the last message is the reason.
            const size_t antes = driver.Messages().size();
            f.B_Grava->Click();
            // A refused save would leave the dialog open. Its reason is kept for the check outside
            // the handler, and the dialog is left without saving so that the remaining cases can
            // still run.
            if (a().InEditMode()) {
                refusal = driver.Messages().size() > antes ? driver.Messages().back().request.text : "(not saved)";
                driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
                f.B_Sair->Click();
            }
        });
        ControlesDe(d->Adiantamentos).SpeedButton18->Click();
        EXPECT_EQ(mostrado, c.mostrado);
        EXPECT_EQ(refusal, "");
        // Whatever form the account had, the advance stores the bare document: both
        // "935.411.347-80" and "93541134780" end as 93541134780. The value 320 marks the row that
        // this case saved.
        EXPECT_EQ(coluna("SELECT MAX(CNPJ_CPF_FAVORECIDO) FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO"
                         " WHERE ID_ORDEM_COMPRA_GADO = :id AND VALOR = 320")
                      .asText(),
                  DocumentoSemMarcas(c.guardado));
        // Takes the saved advance away again, since the next case looks its own up by the same
        // value 320. The refresh then drops it from the grid too.
        db().execute("DELETE FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id AND VALOR = 320",
                     {{"id", db::Value(id)}});
        d->Adiantamentos.AtualizaAdiantamentos();
    }
}

TEST_F(DetalheAdiantamento, TypeExitFillsThePayeeOrTheIcmsValue)
{
    // The account's type 'FRETE' is what the exit handler matches with the type chosen in the
    // advance.
    db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, CODIGO_BANCO,"
                 " AGENCIA, CONTA, NOME, ATIVA, TIPO) VALUES (701, :e, 341, '0012', '9090', 'TRANSPORTADORA Y', 1,"
                 " 'FRETE')",
                 {{"e", db::Value(vendedor)}});
    // Written after SetUp has loaded the screen, so the 1234.5 expected below has to be read from
    // the database later than that.
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET VALOR_ICMS = 1234.5 WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(id)}});
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET EMPENHO_ADIANTAMENTO_ICMS = 3101 WHERE CODIGO_EMPRESA = 1");
    driver.OnModal("F_OrdemCompraAdiantamento", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
        // A new advance starts with the seller as payee, and leaving the type does not replace a
        // payee that is there. The fields are emptied so that the first exit has something to
        // fill.
        for (const char* c : {"Favorecido", "Banco", "Agência", "Conta Corrente"})
            a().FieldByName(c).Clear();
        a().FieldByName("Tipo").SetAsString("FRETE");
        f.DBComboBox1Exit(f.DBComboBox1);
        EXPECT_EQ(a().FieldByName("Favorecido").AsString(), "TRANSPORTADORA Y");
        EXPECT_EQ(a().FieldByName("Agência").AsString(), "0012"); // the leading zero kept
        EXPECT_EQ(a().FieldByName("Banco").AsInteger(), 341);
        // A payee already there stays.
        a().FieldByName("Tipo").SetAsString("TAXA");
        f.DBComboBox1Exit(f.DBComboBox1);
        EXPECT_EQ(a().FieldByName("Favorecido").AsString(), "TRANSPORTADORA Y");
        a().FieldByName("Tipo").SetAsString("ICMS COMPRA");
        f.DBComboBox1Exit(f.DBComboBox1);
        EXPECT_DOUBLE_EQ(a().FieldByName("Valor").AsFloat(), 1234.5);
        EXPECT_EQ(a().FieldByName("CODIGO_EMPENHO").AsInteger(), 3101);
        EXPECT_EQ(a().FieldByName("DESCRICAO_EMPENHO").AsString(), "Compra de Gado");
        // With a value typed nothing is filled.
        a().FieldByName("Valor").SetAsFloat(10);
        // The type is still "ICMS COMPRA" and the order's ICMS is still 1234.5, yet the typed 10
        // must stay: the fill works on an empty value.
        f.DBComboBox1Exit(f.DBComboBox1);
        EXPECT_DOUBLE_EQ(a().FieldByName("Valor").AsFloat(), 10);
        driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
        f.B_Sair->Click();
    });
    ControlesDe(d->Adiantamentos).SpeedButton18->Click();
}

TEST_F(DetalheAdiantamento, ButtonsOfAReceivedOrderAreDisabled)
{
    // Changes the situation in the open order row without saving it, and the refresh reads it from
    // there. The order goes back to pending below to show that the buttons return as well.
    tela->MainTable.FieldByName("Situação").SetAsString("RE");
    d->Adiantamentos.AtualizaAdiantamentos();
    EXPECT_FALSE(ControlesDe(d->Adiantamentos).SpeedButton18->Enabled());
    EXPECT_FALSE(ControlesDe(d->Adiantamentos).SpeedButton19->Enabled());
    EXPECT_FALSE(ControlesDe(d->Adiantamentos).SpeedButton20->Enabled());
    tela->MainTable.FieldByName("Situação").SetAsString("PE");
    d->Adiantamentos.AtualizaAdiantamentos();
    EXPECT_TRUE(ControlesDe(d->Adiantamentos).SpeedButton20->Enabled());
}

// ---- the payable title of an advance ----

TEST_F(DetalheAdiantamento, TitleMadeAndLinkedOnlyWhenStored)
{
    // Lets DEMO see payable titles. The test after the next one leaves this unset to get the
    // refusal for an existing title.
    db().execute("UPDATE ZEPTA_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = 1 WHERE USERNAME = 'DEMO'");
    const double adiantamento = insereAdiantamento();
    // Title 1 exists and is visible: leaving without saving must not link it.
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, ORIGEM, VALOR,"
                 " SEQUENCIAL_ESPECIE_TITULO, NUMERO_TITULO, USUARIO_CRIACAO) VALUES (1, 1, 'D', 10, 10, 'X', 'DEMO')");
    // The title opens already tied to the advance, so its origin, the edit DBEdit2 and the button
    // for a new title are locked. This first visit leaves without saving.
    driver.OnModal("F_Titulo_Pagar_Detalhe", [](ui::TForm& f) {
        auto& t = static_cast<TF_Titulo_Pagar_Detalhe&>(f);
        EXPECT_FALSE(t.Origem.RG_Origem->Enabled());
        EXPECT_FALSE(t.Partes.DBEdit2->Enabled());
        EXPECT_FALSE(t.B_Novo->Enabled());
        t.B_Sair->UserClick();
    });
    driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
    ControlesDe(d->Adiantamentos).SpeedButton7->Click();
    // The advance must still have no key, neither that of the abandoned title nor that of title 1,
    // which was put there as a possible wrong match.
    EXPECT_TRUE(coluna("SELECT SEQUENCIAL_TITULO_PAGAR FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO"
                       " WHERE ID_ADIANTAMENTO_COMPRA_GADO = " +
                       std::to_string(int(adiantamento)))
                    .isNull());
    EXPECT_EQ(ControlesDe(d->Adiantamentos).SpeedButton7->Hint(), "Gera Título");

    // Saved: the title carries the advance's data and its key goes into the advance.
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1 WHERE CODIGO_EMPRESA = 1");
    // The detail read the parameters when it was opened. Closing and opening the query makes it
    // see the approval setting just changed by SQL.
    d->Q_Parametros.Close();
    d->Q_Parametros.Open();
    db().execute("INSERT INTO ZEPTA_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_PAGAR)"
                 " VALUES (77, ZEPTA_FIN.SQ_TITULO_PAGAR.CURRVAL + 1)");
    ASSERT_TRUE(a().Locate("ID_ADIANTAMENTO_COMPRA_GADO", db::Variant(adiantamento)));
    // The second visit saves the title as it was proposed, so the values checked below come from
    // the advance and the order and not from anything typed here.
    driver.OnModal("F_Titulo_Pagar_Detalhe",
                   [](ui::TForm& f) { static_cast<TF_Titulo_Pagar_Detalhe&>(f).B_Grava->UserClick(); });
    // Making the title from an advance brings up the registry question too, because this payee's
    // account is not registered for the seller.
    driver.Answer(ui::mrNo, "Deseja incluir no cadastro de contas correntes?");
    ControlesDe(d->Adiantamentos).SpeedButton7->Click();
    const db::Value chave = coluna("SELECT SEQUENCIAL_TITULO_PAGAR FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO"
                                   " WHERE ID_ADIANTAMENTO_COMPRA_GADO = " +
                                   std::to_string(int(adiantamento)));
    ASSERT_FALSE(chave.isNull());
    EXPECT_NE(chave.asNumber(), 1);
    // The common tail of the lookups below; each puts its own column in front of it.
    const std::string t = " FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = " + chave.asText();
    EXPECT_EQ(coluna("SELECT ORIGEM" + t).asText(), "A");
    EXPECT_EQ(valor("SELECT VALOR" + t), 750);
    EXPECT_EQ(valor("SELECT CODIGO_FORNECEDOR" + t), 1001);
    EXPECT_EQ(coluna("SELECT NUMERO_TITULO" + t).asText(), std::to_string(int(id)));
    // The order is still pending while company 1 now requires approval, so the title is marked as
    // not approved.
    EXPECT_EQ(valor("SELECT COMPRA_GADO_APROVADA" + t), 0);
    // The title falls due on the advance's payment date, the 20/01/2025 written by
    // insereAdiantamento.
    EXPECT_EQ(coluna("SELECT DATA_VENCIMENTO" + t).asDate(), sys::encodeDate(2025, 1, 20));
    // Supplier advance 77 was stored beforehand under the sequence's current value plus 1, which
    // is the key this save was expected to draw. Another draw from SQ_TITULO_PAGAR between that
    // insert and the save would break the match.
    EXPECT_EQ(valor("SELECT ID_ADIANTAMENTO_FORNECEDOR" + t), 77);
    EXPECT_EQ(ControlesDe(d->Adiantamentos).SpeedButton7->Hint(), "Modifica Título");
}

TEST_F(DetalheAdiantamento, SpeciesTheUserMayNotUseStopsBeforeAnyForm)
{
    insereAdiantamento();
    // Species 10 is the one insereAdiantamento gives its advances. With the permission rows for it
    // gone, the title button must stop at a message, with no form opened.
    db().execute("DELETE FROM ZEPTA_FIN.ESPECIE_TITULO_USUARIO WHERE ID_ESPECIE_TITULO = 10");
    driver.Answer(ui::mrOk, "Espécie de Título não permitida para o usuário! Por favor, verifique!");
    ControlesDe(d->Adiantamentos).SpeedButton7->Click();
    EXPECT_TRUE(driver.ModalForms().empty());

    // An existing title the user may not see: the rights message.
    const double titulo = insereTitulo("NULL");
    insereAdiantamento(titulo);
    // The species is still forbidden at this point, but an advance that already has a title gets
    // the message about rights over that title instead.
    driver.Answer(ui::mrOk, "Usuário não possui direitos para alterar este vencimento !");
    ControlesDe(d->Adiantamentos).SpeedButton7->Click();
}

} // namespace

namespace {

// Lays out the advance's sheet in memory, without printing, and checks two things: that the labels
// and values are all there, and that no text is wider than the box it is drawn in.
TEST_F(DetalheAdiantamento, AdvanceSheetShowsTheLabelledFieldsUncut)
{
    insereAdiantamento();
    std::string textos;
    std::vector<std::string> cortados;
    driver.OnModal("F_OrdemCompraAdiantamento", [&](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraAdiantamento&>(t);
        EXPECT_TRUE(f.B_Imprimir->Enabled());
        std::unique_ptr<TFolhaAdiantamento> folha = f.FolhaAdiantamento();
        // Cairo measures the texts for the layout, and the same measurer is used again below, so
        // the widths compared are those the layout worked with.
        const auto cairo = rpt::makeCairoMeasurer();
        const rpt::Document doc = rpt::layout(folha->ppReport1, *cairo);
        ASSERT_EQ(doc.pages.size(), 1u);
        for (const std::string& s : doc.pages[0].texts())
            textos += s + "\n";
        // Looks at the drawing operations that are texts with a box width above 0 and collects
        // those that measure wider than the box. The 1e-6 absorbs rounding, so a text that fits
        // exactly is not reported.
        for (const rpt::DrawOp& op : doc.pages[0].ops)
            if (auto* o = std::get_if<rpt::TextOp>(&op); o && o->w > 0 && cairo->width(o->font, o->text) > o->w + 1e-6)
                cortados.push_back(o->text);
        f.B_Sair->Click();
    });
    // Lets a confirmation pass without a scripted answer, in case the dialog asks one on the way
    // out; the test is about the sheet.
    driver.AllowUnscripted(ui::MsgDlgType::Confirmation);
    // Uses the change button and not the add button, because the sheet can be printed for a stored
    // advance. insereAdiantamento has already made its row the current one.
    ControlesDe(d->Adiantamentos).SpeedButton19->Click();
    for (const char* s : {"Adiantamento Ordem Compra Matéria-Prima",
                          "Adiantamento da Ordem de Compra:",
                          "Pecuarista:",
                          "Data Pagamentoto:",
                          "20/01/2025",
                          "FRETE",
                          "Valor:",
                          "750,00",
                          "Espécie Título:",
                          "Duplicata Mercantil",
                          "Local:",
                          "Favorecido",
                          "TRANSPORTES X",
                          "Banco:",
                          "1 - Banco do Brasil",
                          "Agência:",
                          "0001",
                          "Conta:",
                          "1234",
                          "Conta Corrente",
                          "CNPJ/CPF:",
                          "Emissão",
                          "Página:"})
        EXPECT_NE(textos.find(s), std::string::npos) << s << "\n" << textos;
    // The text after << is evaluated when the check fails, and then the list has at least one
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(cortados.empty()) << cortados.front();
}

} // namespace
