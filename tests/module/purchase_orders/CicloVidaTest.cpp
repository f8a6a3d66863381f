// The order's life cycle on the demo month: the main screen's and the detail's close, cancel and
// approve buttons and their undo, with their confirmations, guards, the package's procedures, the
// situation stored and taken into the row, and the history rows.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/order/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_orders/order/U_OrdemCompraJustificativaPreco.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/db/engine/Connection.h"
#include "tests/module/purchase_orders/TelaOrdemCompraFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

// The helpers put an order's rows into a known state, read them back by SQL, or prepare a dialog's
// answer. The dialog helpers only register a handler, so a test calls them before the click that
// opens the dialog. They do not touch the dialog themselves.
class CicloVida : public zepta::test::TelaOrdemCompraTest {
protected:
    db::Query& m() { return tela->MainTable; }
    // The statement passed in must name its one bind :id. The key is a double because the tests
    // carry order numbers as floats, as AsFloat() on the row gives them.
    db::Value valor(const std::string& sql, double id) { return db().queryValue(sql, {{"id", db::Value(id)}}); }
    // Orders can already have history rows, so tests compare this count before and after a step
    // instead of expecting a fixed number.
    long long historicoPacote(double id)
    {
        return valor("SELECT COUNT(1) FROM ZEPTA_PEC.HISTORICO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id", id)
            .asInteger();
    }
    // Joins the types in key order, each followed by a semicolon: an approval and then its undo
    // read "AP;CA;", and an order without rows gives an empty string. One comparison thus checks
    // content, number and order of the rows.
    std::string historicoAprovacao(double id)
    {
        auto st = db().prepare("SELECT TIPO FROM ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id"
                               " ORDER BY ID_HISTORICO_APROVACAO_COMPRA");
        st.bind("id", db::Value(id));
        std::string tipos;
        while (st.step())
            tipos += st.value(0).asText() + ";";
        return tipos;
    }
    // Replaces the order's payment forms, so the percentages given are the whole set and their sum
    // is what the close sees. An empty list leaves the order with none, which the close counts as
    // 0%.
    void pagamentos(double id, std::initializer_list<double> percentuais)
    {
        db().execute("DELETE FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"id", db::Value(id)}});
        for (double p : percentuais)
            db().execute("INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                         " ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO, DATA, PORCENTAGEM) VALUES"
                         " (ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, :id, 1, 'VI', TRUNC(SYSDATE), :p)",
                         {{"id", db::Value(id)}, {"p", db::Value(p)}});
    }
    // The re-login dialog answered with these credentials.
    void login(std::string usuario, std::string senha)
    {
        // The strings are captured by value because the handler runs at a later click, when this
        // function's parameters are gone.
        driver.OnModal("TF_LoginOrdemCompra", [usuario, senha](ui::TForm& f) {
            auto& d = static_cast<TF_LoginOrdemCompra&>(f);
            // An empty user name leaves Edit1 as the dialog itself filled it, so the tests can log
            // in as the current user by giving only a password.
            if (!usuario.empty())
                d.Edit1->UserSetText(usuario);
            // The password is typed into the form, not set on the edit, so Edit2 must have the
            // focus first. A failed assertion here leaves only the handler, not the test that
            // registered it.
            ASSERT_TRUE(d.UserFocus(d.Edit2));
            d.TypeText(senha);
            d.B_Ok->UserClick();
            // When the OK is refused the dialog stays open. Cancel then ends it, so the click that
            // opened it can return.
            if (d.Visible())
                d.B_Cancel->UserClick();
        });
    }
    // The text is typed in both cases. With grava false the form is closed without its button,
    // which shows that a justification already written is still dropped.
    void justificaCancelamento(bool grava)
    {
        driver.OnModal("TF_JustificativaOrdemCompraGado", [grava](ui::TForm& f) {
            auto& d = static_cast<TF_JustificativaOrdemCompraGado&>(f);
            d.DBMemo1->UserSetText("Pecuarista desistiu");
            if (grava)
                d.B_Sair->UserClick();
            else
                d.UserClose();
        });
    }
};

TEST_F(CicloVida, TheMainScreensButtonsRunEveryTransitionAndTheRowTakesWhatIsStored)
{
    struct Caso {
        const char* de;
        // A pointer to member lets the table name a button without a screen object. It is applied
        // to tela inside the loop and can also be compared, which is how the approval steps are
        // recognised.
        ui::TSpeedButton* TF_OrdemCompra::*botao;
        const char* pergunta;
        const char* para;
        const char* aprovacoes; // approval history rows after the step
        // Expected both of the stored column and of the row on the screen. Undoing a close clears
        // it, while undoing an approval goes back to FE and keeps it.
        bool fechamento; // closing date and user filled afterwards
    };
    // The rows are not a chain: each picks its own order in the starting situation. That is why
    // undoing the approval expects "CA;" alone, with no "AP;" before it.
    const Caso casos[] = {
        {"PE", &TF_OrdemCompra::SpeedButton1, "Deseja fechar a ordem selecionada?", "FE", "", true},
        {"FE", &TF_OrdemCompra::SpeedButton1, "Deseja desfazer o fechamento?", "PE", "", false},
        {"PE", &TF_OrdemCompra::SpeedButton2, "Deseja cancelar a ordem selecionada?", "CA", "", false},
        {"CA", &TF_OrdemCompra::SpeedButton2, "Deseja desfazer o cancelamento?", "PE", "", false},
        {"FE", &TF_OrdemCompra::SpeedButton4, "Deseja aprovar a ordem selecionada?", "AP", "AP;", true},
        {"AP", &TF_OrdemCompra::SpeedButton4, "Deseja desfazer aprovação?", "FE", "CA;", true},
        {"RE", &TF_OrdemCompra::SpeedButton3, "Deseja calcular a ordem selecionada?", "AC", "", true},
        {"AC", &TF_OrdemCompra::SpeedButton3, "Deseja desfazer o calculo de acerto?", "RE", "", true},
    };
    // Tests that change a parameter run the search again afterwards, before they pick an order.
    // Keep that sequence when adding one.
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1");
    tela->B_Localiza->Click();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " -> " + c.para);
        const double id = vaiPara(c.de);
        // 60 + 40 gives the exact 100 that a close demands. The other steps get the same rows, so
        // the loop needs no special case.
        pagamentos(id, {60, 40});
        // Taken just before the step, since each transition must add exactly one row to this
        // history, undos included.
        const long long antes = historicoPacote(id);
        // Only the approval and its undo ask for a new login. The empty user name keeps the one
        // the dialog shows.
        if (c.botao == &TF_OrdemCompra::SpeedButton4)
            login("", "demo");
        // Answers are queued before the click, because the click runs through its dialogs before
        // it returns.
        driver.Answer(ui::mrYes, c.pergunta);
        // Cancelling asks for a justification after the Yes. Undoing a cancel ends in PE and asks
        // for none.
        if (std::string(c.para) == "CA")
            justificaCancelamento(true);
        ui::TSpeedButton* b = tela->*c.botao;
        ASSERT_TRUE(b->Enabled());
        b->UserClick();
        driver.VerifyAllUsed();
        // The stored situation and the one in the current row are checked apart: a step that wrote
        // the database but left the row stale would pass here and fail on the field below.
        EXPECT_EQ(gravada(id), c.para);
        EXPECT_EQ(historicoPacote(id), antes + 1);
        EXPECT_EQ(historicoAprovacao(id), c.aprovacoes);
        EXPECT_EQ(m().FieldByName("Número Ordem Compra").AsFloat(), id);
        EXPECT_EQ(m().FieldByName("Situação").AsString(), c.para);
        // The row takes the new values without becoming an edit of the user's: it stays in Browse
        // and has nothing to apply.
        EXPECT_EQ(m().State(), db::DataSetState::Browse);
        EXPECT_FALSE(m().UpdatesPending());
        const bool fechada =
            !valor("SELECT DATA_FECHAMENTO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id)
                 .isNull();
        EXPECT_EQ(fechada, c.fechamento);
        EXPECT_EQ(m().FieldByName("DATA_FECHAMENTO").IsNull(), !c.fechamento);
        // A later save of the row passes the optimistic check.
        m().Edit();
        m().FieldByName("Observação").SetAsString("depois do passo");
        m().Post();
        // ApplyUpdates sends the cached change and CommitUpdates then clears the cache. If the row
        // still held values from before the step, the update would not match the stored record.
        m().ApplyUpdates();
        m().CommitUpdates();
        // Read again after the save, which must not write the former situation back over the new
        // one.
        EXPECT_EQ(gravada(id), c.para);
    }
}

TEST_F(CicloVida, ANoToTheQuestionOrACancelledJustificationChangesNothing)
{
    struct Caso {
        const char* de;
        ui::TSpeedButton* TF_OrdemCompra::*botao;
        bool justificativaFechada; // Yes to the question, then the justification closed unsaved
    };
    // PE with the cancel button appears twice, once refused at the question and once at the
    // justification. Only a cancel has that second way out.
    const Caso casos[] = {
        {"PE", &TF_OrdemCompra::SpeedButton1, false}, {"FE", &TF_OrdemCompra::SpeedButton1, false},
        {"PE", &TF_OrdemCompra::SpeedButton2, false}, {"PE", &TF_OrdemCompra::SpeedButton2, true},
        {"CA", &TF_OrdemCompra::SpeedButton2, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.de);
        const double id = vaiPara(c.de);
        pagamentos(id, {100});
        const long long antes = historicoPacote(id);
        // "Deseja" is common to all these questions, so the table needs no texts of its own.
        driver.Answer(c.justificativaFechada ? ui::mrYes : ui::mrNo, "Deseja");
        if (c.justificativaFechada)
            justificaCancelamento(false);
        (tela->*c.botao)->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(gravada(id), c.de);
        // A refused step must leave no trace, so the history count has to be the same as before.
        EXPECT_EQ(historicoPacote(id), antes);
        EXPECT_EQ(m().FieldByName("Situação").AsString(), c.de);
    }
}

TEST_F(CicloVida, PaymentFormsMustAddUpToExactlyOneHundredPerCent)
{
    struct Caso {
        // An initializer_list does not own its numbers. Here they live as long as the casos array
        // that they initialise.
        std::initializer_list<double> percentuais;
        std::vector<const char*> mensagens; // after the refusal's: nothing; empty: the close goes on
    };
    // A sum below 100 is refused before the question and a sum above it only after the Yes: 60 +
    // 39.5 shows 99,5% at once, while 60 + 40.5 gets the question first. The last case adds up to
    // 99.9999, which two decimals would round to 100, and is still refused.
    const Caso casos[] = {
        {{}, {"Percentual informado na Ordem de Compra: 0%!"}},
        {{60, 39.5}, {"Percentual informado na Ordem de Compra: 99,5%!"}},
        {{60, 40.5}, {"Deseja fechar", "ultrapassou 100%"}},
        {{33.33, 33.33, 33.34}, {}},
        // The payment tab takes these (the sum at four decimals is exactly 100): so does the close.
        {{33.335, 33.335, 33.33}, {}},
        {{33.335, 33.335, 33.3299}, {"Percentual informado na Ordem de Compra: 99,9999%!"}},
    };
    for (const Caso& c : casos) {
        const double id = vaiPara("PE");
        pagamentos(id, c.percentuais);
        driver.ClearRecord();
        if (c.mensagens.empty()) {
            driver.Answer(ui::mrYes, "Deseja fechar");
        } else {
            // The last message is the refusal and gets OK; those before it are questions and get
            // Yes. With two messages, index 0 gives Yes and index 1 gives OK; a single message
            // gets OK straight away.
            for (size_t i = 0; i < c.mensagens.size(); ++i)
                driver.Answer(i + 1 < c.mensagens.size() ? ui::mrYes : ui::mrOk, c.mensagens[i]);
        }
        tela->SpeedButton1->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(gravada(id), c.mensagens.empty() ? "FE" : "PE");
    }
}

TEST_F(CicloVida, GuardsRefuseBeforeAnyQuestion)
{
    // A finished transport planning keeps a close from being undone.
    double id = vaiPara("FE");
    // The filled DATA_ENCERRAMENTO is what makes this planning a finished one.
    db().execute(
        "INSERT INTO ZEPTA_PEC.TRANSPORTE_ANIMAL (ID_TRANSPORTE_ANIMAL, ID_ORDEM_COMPRA_GADO, DATA_ENCERRAMENTO)"
        " VALUES (1, :id, TRUNC(SYSDATE))",
        {{"id", db::Value(id)}});
    // Only an OK is queued, as the refusal comes in place of the undo question.
    driver.Answer(ui::mrOk, "há planejamento de transporte finalizado");
    tela->SpeedButton1->UserClick();
    EXPECT_EQ(gravada(id), "FE");
    // A close needs the TAC monitoring number when the monitoring integration is on.
    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UTILIZA_INTEGRACAO_NICEPLANET = 1");
    tela->B_Localiza->Click();
    id = vaiPara("PE");
    // A full 100% keeps the payment check out of the way, so the refusal can only be about the
    // monitoring number.
    pagamentos(id, {100});
    // This refusal comes after the question, so a Yes is queued ahead of the OK.
    driver.Answer(ui::mrYes, "Deseja fechar");
    driver.Answer(ui::mrOk, "Nº. Monitoramento TAC");
    tela->SpeedButton1->UserClick();
    driver.VerifyAllUsed();
    EXPECT_EQ(gravada(id), "PE");
    // A receipt or a producer invoice keeps an order from being cancelled.
    for (const char* lancamento :
         {"INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (900, :id)",
          "INSERT INTO ZEPTA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO) VALUES (900, "
          ":id)"}) {
        SCOPED_TRACE(lancamento);
        id = vaiPara("PE");
        // Each pass inserts into one of the two tables, so either entry alone must be enough to
        // stop the cancel.
        db().execute(lancamento, {{"id", db::Value(id)}});
        driver.Answer(ui::mrOk, "Existe Recebimento Gado e/ou Nota Fiscal do Produtor");
        tela->SpeedButton2->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(gravada(id), "PE");
        // Both deletes run on each pass and one of them finds nothing. Without them the first
        // pass's receipt would still be there during the second, which could then not prove the
        // invoice's own effect.
        db().execute("DELETE FROM ZEPTA_PEC.RECEBIMENTO_GADO WHERE ID_RECEBIMENTO_GADO = 900");
        db().execute("DELETE FROM ZEPTA_PEC.NOTA_FISCAL_PRODUTOR WHERE ID_NOTA_FISCAL_PRODUTOR = 900");
    }
}

TEST_F(CicloVida, TheApprovalNeedsTheSameUsersLoginAndAnApproverOfTheOrdersCompany)
{
    // The second user gets a password that works, so the second case is refused for being another
    // user and not for a failed login.
    db::Database::setUser(folder(), "SUPERVISOR", "Chefe2");
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1");
    tela->B_Localiza->Click();
    struct Caso {
        const char* como;
        const char* usuario;
        const char* senha;
        bool aprovador;
        std::vector<const char*> mensagens;
    };
    // Wrong credentials bring two messages, valid ones without the permission bring one.
    const Caso casos[] = {
        {"a wrong password", "", "errada", true, {"Senha e usuário não combinam !", "Usuário e Senha não conferem!"}},
        {"another user's valid credentials",
         "SUPERVISOR",
         "Chefe2",
         true,
         {"Usuário sem permissão para esta operação!"}},
        {"the user, no longer an approver", "", "demo", false, {"Usuário sem permissão para esta operação!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        const double id = vaiPara("FE");
        // The permission is not put back, so this case has to stay last: any case after it would
        // run without an approver.
        if (!c.aprovador)
            db().execute("DELETE FROM ZEPTA_PEC.PERMISSAO_APROVACAO WHERE USUARIO = 'DEMO'");
        login(c.usuario, c.senha);
        for (const char* msg : c.mensagens)
            driver.Answer(ui::mrOk, msg);
        tela->SpeedButton4->UserClick();
        driver.VerifyAllUsed();
        // A refused approval leaves the order closed and writes no approval row.
        EXPECT_EQ(gravada(id), "FE");
        EXPECT_EQ(historicoAprovacao(id), "");
    }
}

TEST_F(CicloVida, ClosingAbovePriceTableAsksAJustificationAndAutomaticApprovalSkipsTheClosingColumns)
{
    using J = TF_OrdemCompraJustificativaPreco;
    struct Caso {
        const char* como;
        bool itemAcima;
        bool automatica;
        // An empty function means that no justification dialog is expected.
        std::function<void(J&)> dialogo;
        const char* para;
        const char* justificativa;
        const char* aprovacoes;
        const char* aviso;
    };
    // The first case has automatic approval on and still stops at FE with no approval row, because
    // its items are above the table. The last one has its items in order and goes from PE to AP in
    // a single close.
    const Caso casos[] = {
        {"justified", true, true,
         [](J& d) {
             d.MemoJustificativa->UserSetText("Lote premium");
             d.B_Sair->UserClick();
         },
         "FE", "Lote premium", "", nullptr},
        {"cancelled: the close is undone", true, false,
         [](J& d) {
             d.MemoJustificativa->UserSetText("x");
             d.bCancelar->UserClick();
         },
         "PE", "", "", nullptr},
        {"confirmed empty", true, false, [](J& d) { d.B_Sair->UserClick(); }, "PE", "", "",
         "Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços"},
        {"automatic approval", false, true, nullptr, "AP", "", "AP;", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        // Both parameter tables are written on every pass, zeros included, so no case inherits the
        // settings of the one before.
        db().execute(
            "UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = :v, APROVACAO_PRECO_ACIMA_WF = :a",
            {{"v", db::Value(c.automatica ? 2 : 0)}, {"a", db::Value(c.automatica ? 1 : 0)}});
        db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = :a",
                     {{"a", db::Value(c.automatica ? 1 : 0)}});
        tela->B_Localiza->Click();
        const double id = vaiPara("PE");
        pagamentos(id, {100});
        // Sets all items of the order, so nothing is left over from the demo data to decide
        // whether the dialog opens.
        db().execute("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO SET SITUACAO = :s WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"s", db::Value(c.itemAcima ? "AM" : "OK")}, {"id", db::Value(id)}});
        driver.Answer(ui::mrYes, "Deseja fechar");
        // Capturing by reference is enough here: the handler runs during the click below, while c
        // is still in scope.
        if (c.dialogo)
            driver.OnModal("TF_OrdemCompraJustificativaPreco", [&](ui::TForm& f) { c.dialogo(static_cast<J&>(f)); });
        if (c.aviso)
            driver.Answer(ui::mrOk, c.aviso);
        tela->SpeedButton1->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(gravada(id), c.para);
        EXPECT_EQ(m().FieldByName("Situação").AsString(), c.para);
        // NVL turns a null into one blank, and an expected empty text is compared as that same
        // blank. A justification that was never stored therefore matches "".
        EXPECT_EQ(valor("SELECT NVL(JUSTIFICATIVA_ACIMA_TABELA, ' ') FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                        " WHERE ID_ORDEM_COMPRA_GADO = :id",
                        id)
                      .asText(),
                  *c.justificativa ? c.justificativa : " ");
        EXPECT_EQ(historicoAprovacao(id), c.aprovacoes);
        // The package's close writes the closing columns; the automatic approval writes none of its own.
        EXPECT_EQ(valor("SELECT DATA_FECHAMENTO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", id)
                      .isNull(),
                  std::string(c.para) == "PE");
    }
}

TEST_F(CicloVida, TheDetailsButtonsRunTheStepsOnTheEditedRow)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1");
    tela->B_Localiza->Click();
    const double id = vaiPara("PE");
    pagamentos(id, {50, 50});
    // The detail works on the list's own dataset: PreparaAlteracao receives the same row that m()
    // returns, so the checks below see the detail's changes directly.
    ui::Application().CreateForm(F_OrdemCompraDetalhe, ContextoDaLista(*tela));
    TF_OrdemCompraDetalhe* d = F_OrdemCompraDetalhe;
    d->PreparaAlteracao(m());
    d->ShowForm();
    struct Passo {
        ui::TSpeedButton* TCF_OrdemCompraDetalhe::*botao;
        const char* pergunta;
        const char* para;
    };
    // Unlike the main screen's table this is a chain on one order: PE, FE, AP, FE, PE, CA, PE.
    // Each step starts where the one before ended, so the sequence cannot be rearranged freely.
    const Passo passos[] = {
        {&TCF_OrdemCompraDetalhe::SpeedButton25, "Deseja fechar a ordem selecionada?", "FE"},
        {&TCF_OrdemCompraDetalhe::SpeedButton38, "Deseja aprovar a ordem selecionada?", "AP"},
        {&TCF_OrdemCompraDetalhe::SpeedButton38, "Deseja desfazer aprovação?", "FE"},
        {&TCF_OrdemCompraDetalhe::SpeedButton25, "Deseja desfazer o fechamento?", "PE"},
        {&TCF_OrdemCompraDetalhe::SpeedButton28, "Deseja cancelar a ordem selecionada?", "CA"},
        {&TCF_OrdemCompraDetalhe::SpeedButton28, "Deseja desfazer o cancelamento?", "PE"},
    };
    // The loop enables each button itself before clicking, so this test checks what the steps do
    // and not when the detail offers them.
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.pergunta);
        if (p.botao == &TCF_OrdemCompraDetalhe::SpeedButton38)
            login("", "demo");
        driver.Answer(ui::mrYes, p.pergunta);
        if (std::string(p.para) == "CA")
            justificaCancelamento(true);
        (d->*p.botao)->SetEnabled(true);
        (d->*p.botao)->Click();
        driver.VerifyAllUsed();
        EXPECT_EQ(gravada(id), p.para);
        EXPECT_EQ(m().FieldByName("Situação").AsString(), p.para);
        // The main screen's steps end in Browse, but here the user is still editing, so the row
        // must remain in Edit after each step.
        EXPECT_EQ(m().State(), db::DataSetState::Edit);
    }
    // Of the six steps only the approval and its undo write here; cancelling the order adds no row
    // of its own.
    EXPECT_EQ(historicoAprovacao(id), "AP;CA;");
    // The steps left nothing pending: leaving asks nothing and loses nothing.
    EXPECT_FALSE(m().UpdatesPending());
    d->B_Sair->Click();
    d->Free();
    // Read once more after the form is gone, as leaving must not save an older situation over the
    // last step's.
    EXPECT_EQ(gravada(id), "PE");
}

TEST_F(CicloVida, AFuturesNegotiationStoresThePrintedOrderAsItsAcceptancePdf)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET ACEITE_NEGOCIACAO_FUTURA = 1");
    tela->B_Localiza->Click();
    const double id = vaiPara("PE");
    pagamentos(id, {100});
    db().execute(
        "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET NEGOCIACAO_MERCADO_FUTURO = 1 WHERE ID_ORDEM_COMPRA_GADO = :id",
        {{"id", db::Value(id)}});
    // The flag was written straight to the database after the row was loaded, so the search runs
    // again to bring it in. Locate then returns to this very order, whose payments and flag were
    // prepared.
    tela->B_Localiza->Click();
    ASSERT_TRUE(m().Locate("Número Ordem Compra", db::Variant(id)));
    driver.Answer(ui::mrYes, "Deseja fechar");
    tela->SpeedButton1->UserClick();
    EXPECT_EQ(gravada(id), "FE");
    const db::Value pdf = valor("SELECT PDF_ACEITE_NEGOCIACAO_M_FUTURO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                " WHERE ID_ORDEM_COMPRA_GADO = :id",
                                id);
    // These two assertions stop the test before a null is read as a blob or four bytes are taken
    // from a shorter one.
    ASSERT_FALSE(pdf.isNull());
    const db::Blob bytes = pdf.asBlob();
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "%PDF");
}

// The text of a PDF's pages; nullopt when pdftotext is not installed.
std::optional<std::string> textoDoPdf(const db::Blob& pdf)
{
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0)
        return std::nullopt;
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const fs::path dir = fs::temp_directory_path() / ("ciclo_vida_pdf_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before pdftotext opens it.
    std::ofstream(dir / "anexo.pdf", std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    const int rc = std::system(
        ("pdftotext '" + (dir / "anexo.pdf").string() + "' '" + (dir / "anexo.txt").string() + "'").c_str());
    std::stringstream ss;
    // The text must be read before the directory is removed. If no text file was produced, the
    // stream simply stays empty.
    ss << std::ifstream(dir / "anexo.txt").rdbuf();
    fs::remove_all(dir);
    // A failed conversion gives an empty text and not nullopt, so the caller's searches fail
    // instead of being skipped.
    if (rc != 0)
        return std::string();
    return ss.str();
}

TEST_F(CicloVida, EachCloseStoresTheApprovalAttachmentReplacingTheLastOne)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1");
    tela->B_Localiza->Click();
    const double id = vaiPara("PE");
    pagamentos(id, {100});
    // Items above the table make each of the two closes ask for its justification, which the
    // attachment must then show.
    db().execute("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO SET SITUACAO = 'AM' WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(id)}});
    // The cast to an integer matters: to_string on the double 123 would give "123.000000", which
    // matches neither the key nor the attachment's name.
    const std::string chave = std::to_string(static_cast<long long>(id));
    for (const char* justificativa : {"Lote premium", "Lote premium revisto"}) {
        SCOPED_TRACE(justificativa);
        driver.Answer(ui::mrYes, "Deseja fechar");
        driver.OnModal("TF_OrdemCompraJustificativaPreco", [&](ui::TForm& f) {
            auto& d = static_cast<TF_OrdemCompraJustificativaPreco&>(f);
            d.MemoJustificativa->UserSetText(justificativa);
            d.B_Sair->UserClick();
        });
        tela->SpeedButton1->UserClick();
        driver.VerifyAllUsed();
        ASSERT_EQ(gravada(id), "FE");
        auto st = db().prepare("SELECT NOME_ANEXO, USUARIO_CRIACAO, ANEXO FROM ZEPTA_GER.WORKFLOW_ANEXO"
                               " WHERE ID_TABELA_BASE = 8 AND CHAVE = :c");
        st.bind("c", db::Value(chave));
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.value(0).asText(), "OC_MATERIA_PRIMA" + chave);
        EXPECT_EQ(st.value(1).asText(), "DEMO");
        const db::Blob pdf = st.value(2).asBlob();
        // The blob is copied out first, because this second step moves off the row. It must find
        // nothing: the second close replaces the attachment and does not add another.
        EXPECT_FALSE(st.step()) << "one attachment per order";
        ASSERT_GT(pdf.size(), 4u);
        EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 4), "%PDF");
        if (const auto texto = textoDoPdf(pdf)) {
            // The second pass is the one that proves the replacement: "Lote premium revisto"
            // cannot be found in the first close's PDF, whereas "Lote premium" would also be found
            // in the second's.
            for (const std::string& esperado :
                 {std::string("Ordem de Compra Nº"), std::string("Valor Tabela"), std::string("Tolerância"),
                  std::string(justificativa), std::string("Justificativa Negociação Acima da Tolerância")})
                EXPECT_NE(texto->find(esperado), std::string::npos) << esperado << "\n" << *texto;
        }
        // Undone for the next close.
        driver.Answer(ui::mrYes, "Deseja desfazer o fechamento?");
        tela->SpeedButton1->UserClick();
        ASSERT_EQ(gravada(id), "PE");
    }
}

TEST_F(CicloVida, WithTheDailyAuthorityAnInstalmentAboveTheStoredCashIsRefusedByTheCent)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 1");
    tela->B_Localiza->Click();
    struct Caso {
        double parcela;
        const char* diaria; // the authority table's cash of the day; nullptr: no row
        const char* recusa; // nullptr: the close goes on
    };
    // The limit is the 1000 stored in the payment row, and the instalment must exceed it: 1000.00
    // passes even with 750 in the day's table, 1000.01 is refused. The table only supplies the
    // cash shown in the message, 0,00 when the day has no row.
    const Caso casos[] = {
        {1000.00, "750", nullptr},
        {1000.01, "750", "Valor Parcela: 1.000,01, Caixa Disponível: 750,00"},
        {1000.01, nullptr, "Valor Parcela: 1.000,01, Caixa Disponível: 0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parcela);
        const double id = vaiPara("PE");
        pagamentos(id, {100});
        // TRUNC drops the time of day, so the instalment's date equals the authority row's date
        // exactly. The update reaches the order's single payment row.
        db().execute(
            "UPDATE ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA SET DATA = TRUNC(SYSDATE) + 400, VALOR_PARCELA = :v,"
            " CAIXA_DISPONIVEL = 1000 WHERE ID_ORDEM_COMPRA_GADO = :id",
            {{"v", db::Value(c.parcela)}, {"id", db::Value(id)}});
        // Removes the previous case's row, so the fixed key 9900 can be inserted again and the
        // last case really has no row for the day.
        db().execute("DELETE FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA WHERE DATA = TRUNC(SYSDATE) + 400");
        if (c.diaria)
            db().execute(
                std::string("INSERT INTO ZEPTA_PEC.ALCADA_COMPRA_DIARIA (ID_ALCADA_COMPRA_DIARIA, CODIGO_EMPRESA,"
                            " DATA, CAIXA_DISPONIVEL) VALUES (9900, 1, TRUNC(SYSDATE) + 400, ") +
                c.diaria + ")");
        // The refusal comes before the question, so a refused case queues no Yes.
        if (c.recusa)
            driver.Answer(ui::mrOk, c.recusa);
        else
            driver.Answer(ui::mrYes, "Deseja fechar");
        tela->SpeedButton1->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(gravada(id), c.recusa ? "PE" : "FE");
    }
}

} // namespace
