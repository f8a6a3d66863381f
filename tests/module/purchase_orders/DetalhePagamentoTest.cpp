// The payment forms of the order detail on the demo month: the save rules of a row posted from the
// grid (percentages in hundredths, due date, title kind, minimum due days), the due date of a
// chosen payment form, delete, the instalments against the day's cash under the daily purchase
// authority, the locks by situation and the cash availability dialog of a row.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/order/TotaisOrdemCompra.h"
#include "module/purchase_orders/order/U_DisponibilidadeCaixaDetalhe.h"
#include "module/purchase_orders/order/U_OrdemCompraGravacao.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Errors.h"
#include "platform/ui/data/GridView.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
using namespace zepta::purchase_orders;

namespace {

// The server's day is Wednesday 5 March 2031; the order is slaughtered on Friday the 7th.
sys::DateTime Dia(int mes, int dia) { return sys::encodeDate(2031, mes, dia); }
sys::DateTime Abate() { return Dia(3, 7); }

// The tests drive one order at a time: mostra opens the main screen, the detail d and the order
// number id, the other helpers work on those, and fecha takes the detail down again. Rows reach
// the table in two ways: through the grid with novaLinha and posta, where the save rules run, or
// by plain SQL with armazenada, where they do not. The helpers that touch the payment list or the
// order's rows need a mostra that succeeded first.
class DetalhePagamento : public zepta::test::DetalheTest {
protected:
    // Fixes the clock for the length of a test. A day counts as 1, so 0.4 of a day is 09:36. A
    // rule that compares a date with today would otherwise give another result on another day.
    sys::ScopedClock relogio {Dia(3, 5) + 0.4};
    // Null whenever no detail is open; fecha relies on that to know whether there is anything to
    // close.
    TF_OrdemCompraDetalhe* d = nullptr;
    // Number of the order on screen, set by mostra. The SQL helpers filter on it, so they would
    // miss the order's rows if they ran earlier.
    double id = 0;

    // The detail goes first, while the fixture below it is still up. After a test that already
    // called fecha(true) the call does nothing, because d is null by then.
    void TearDown() override
    {
        fecha(false);
        ModuloTest::TearDown();
    }
    // Leaves the detail without saving and, when asked, the main screen.
    void fecha(bool tela_tambem)
    {
        if (d == nullptr)
            return;
        // A refused row stays in insert or edit. It is cancelled here so that the form does not
        // close over a half-typed row, which the save rules could refuse again.
        if (d->Pagamento.Q_Forma_Pagamento.State() != db::DataSetState::Browse)
            d->Pagamento.Q_Forma_Pagamento.Cancel();
        // Closing with unsaved changes may ask for a confirmation that the test has not scripted;
        // this lets such a question pass.
        driver.AllowUnscripted(ui::MsgDlgType::Confirmation);
        d->Close();
        d->Free();
        d = nullptr;
        if (!tela_tambem)
            return;
        // Needed by tests that call mostra in a loop: the next pass opens the main screen anew and
        // reads the changed parameters or another situation.
        tela->Close();
        tela->Free();
    }
    // The update has no WHERE, so it switches the authority on or off for all parameter rows. The
    // tests call it before mostra, so that the detail opens under the new setting.
    void alcada(int ativa)
    {
        db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = :a", {{"a", db::Value(ativa)}});
    }
    // The detail shown on the first order of the situation, slaughtered on Abate(), worth 10,000.
    void mostra(const char* situacao = "PE")
    {
        zepta::frame::Ex_F_OrdemCompra(false);
        // A failed ASSERT leaves this helper but not the calling test, so after a failure here d
        // can still be null when the test goes on.
        ASSERT_NE(F_OrdemCompra, nullptr);
        tela = F_OrdemCompra;
        // Puts the list on the first order with the wanted situation; the number read next, the
        // context and the detail all belong to that row.
        ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant(situacao)));
        id = tela->MainTable.FieldByName("Número Ordem Compra").AsFloat();
        ui::Application().CreateForm(F_OrdemCompraDetalhe, ContextoDaLista(*tela));
        d = F_OrdemCompraDetalhe;
        d->PreparaAlteracao(tela->MainTable);
        // Date and value are set on the open row after PreparaAlteracao and before the form is
        // shown, and nothing here posts them. They give the tests round figures: 25 percent of the
        // value is 2,500, and 30 days after the slaughter is 6 April.
        tela->MainTable.FieldByName("Data Abate").SetAsDateTime(Abate());
        tela->MainTable.FieldByName("Valor Total").SetAsFloat(10000);
        d->ShowForm();
    }
    // Inserts straight into the table, past the grid and its save rules, so a test can start from
    // rows of its choice. The open list does not show the row until releFormas runs. The defaults
    // give payment form 2, due on Monday 7 April.
    void armazenada(double percentual, int codigo = 2, sys::DateTime data = Dia(4, 7))
    {
        db().execute(
            "INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO,"
            " CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, DATA, PORCENTAGEM) VALUES"
            " (ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, :id, :c, 'PR', 1, :d, :p)",
            {{"id", db::Value(id)},
             {"c", db::Value(codigo)},
             {"d", db::Value::date(data)},
             {"p", db::Value(percentual)}});
    }
    // Every instalment stored again from the order's value, as the totals step stores them.
    void gravaParcelas(double valorTotal)
    {
        GravaParcelasOrdemCompra(db(), db::Value(id), db::Value(1.0), valorTotal);
        // The instalments are written in the database, so the list still holds the old amounts
        // until it is opened again.
        releFormas();
    }
    // Closing and opening runs the query again, the way rows changed by SQL get into the list. A
    // row still being typed should be posted or cancelled first.
    void releFormas()
    {
        d->Pagamento.Q_Forma_Pagamento.Close();
        d->Pagamento.Q_Forma_Pagamento.Open();
    }
    db::Query& formas() { return d->Pagamento.Q_Forma_Pagamento; }
    // Asked again at each use, because adding a row or a Locate moves the focus and an index kept
    // from before would point at another row.
    int linha() { return ControlesDe(d->Pagamento).view_FormaPagamento->FocusedRowIndex(); }
    // A new row from the add button with the payment form typed into its cell, kind "DP".
    void novaLinha(const char* codigo, std::optional<double> percentual)
    {
        ControlesDe(d->Pagamento).SpeedButton15->Click();
        // The button must have started an insert; otherwise the cells below would be typed over an
        // existing row.
        ASSERT_EQ(formas().State(), db::DataSetState::Insert);
        EXPECT_EQ(ControlesDe(d->Pagamento).view_FormaPagamento->FocusedColumn(),
                  ControlesDe(d->Pagamento).view_FormaPagamentoCodigo);
        // The code is typed through the grid and not set on the field, so the cell's own handling
        // runs and fills in the description and the due date.
        ASSERT_TRUE(ControlesDe(d->Pagamento)
                        .view_FormaPagamento->UserEditCell(linha(), ControlesDe(d->Pagamento).view_FormaPagamentoCodigo,
                                                           codigo));
        // Lower case on purpose: the due date test checks that the field ends up holding "DP".
        ASSERT_TRUE(ControlesDe(d->Pagamento)
                        .view_FormaPagamento->UserEditCell(linha(),
                                                           ControlesDe(d->Pagamento).view_FormaPagamentoEspecie, "dp"));
        // No value leaves the percentage as the insert made it, while 0 is written as a real zero,
        // which the required-field rule must refuse.
        if (percentual)
            formas().FieldByName("Percentual").SetAsFloat(*percentual);
    }
    // Posts the row: "" when it is stored, else the refusal shown.
    std::string posta()
    {
        // The number of messages before the post tells a refusal shown now from one left over from
        // an earlier step.
        const size_t antes = driver.Messages().size();
        try {
            // Only the silent abort, which is how a save rule refuses, is turned into text. Other
            // exceptions pass through and fail the test, so the test about a changed record calls
            // Post itself.
            formas().Post();
        } catch (const sys::SilentAbort&) {
            // An abort without a message gets its own text, so it cannot be mistaken for the empty
            // string that means stored.
            return driver.Messages().size() > antes ? driver.Messages().back().request.text : "(silent)";
        }
        return "";
    }
    // Asks the database with a query of its own instead of the list on screen, so it shows what
    // was really stored. The descending order makes two results comparable as whole vectors.
    std::vector<double> guardadas()
    {
        std::vector<double> r;
        db::Query q;
        q.SetDatabaseName("Data_Base");
        q.SQL().SetText(
            "SELECT PORCENTAGEM FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :ID"
            " ORDER BY PORCENTAGEM DESC");
        q.ParamByName("ID").SetAsFloat(id);
        q.Open();
        for (; !q.Eof(); q.Next())
            r.push_back(q.Fields(0).AsFloat());
        return r;
    }
};

const char* const kSoma = "Soma do Percentual não deve ultrapassar 100%";

// Each case empties the order's payment forms, stores its starting rows and then adds or changes
// one row through the list. A changed row counts with its new percentage in place of the old one:
// 60 with 40 kept at 40 is 100 and is stored, 60 with 40 raised to 45 is 105 and is refused.
TEST_F(DetalhePagamento, PercentagesAddUpInHundredthsWithTheStoredRows)
{
    // The cases at four decimals fix how the sum is rounded. 33.335 + 33.335 + 33.33 is exactly
    // 100 and passes, though rounding each row to cents would give 33.34 + 33.34 + 33.33 = 100.01.
    // With 33.3301 as the last row the sum is 100.0001 and is refused.
    struct Caso {
        const char* nome;
        std::vector<double> existentes;
        int altera; // index of the stored row changed; -1 for a new row
        double percentual;
        const char* recusa; // "" when stored
    } casos[] = {
        {"60 then 40", {60}, -1, 40, ""},
        {"a third row past 100", {60, 40}, -1, 0.01, kSoma},
        {"40 changed to 45", {60, 40}, 1, 45, kSoma},
        {"40 kept at 40", {60, 40}, 1, 40, ""},
        {"40 lowered to 30", {60, 40}, 1, 30, ""},
        {"thirds in hundredths", {33.33, 33.33}, -1, 33.34, ""},
        // Stored with four decimals, the sum is exactly 100 (each line at cents would pass it).
        {"thirds at half a hundredth", {33.335, 33.335}, -1, 33.33, ""},
        {"a ten-thousandth past 100", {33.335, 33.335}, -1, 33.3301, kSoma},
        {"one row over 100", {}, -1, 100.01, kSoma},
        {"zero", {}, -1, 0, "Atenção, Percentual é um campo necessário"},
    };
    mostra();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().execute("DELETE FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"id", db::Value(id)}});
        for (double p : c.existentes)
            armazenada(p);
        // The rows were deleted and inserted by SQL, so without this the list would still show the
        // rows of the case before.
        releFormas();
        if (c.altera < 0) {
            novaLinha("2", c.percentual);
        } else {
            // Finds the row by its stored percentage, so a case that changes a row needs values
            // that differ from one another, as 60 and 40 do.
            ASSERT_TRUE(formas().Locate("Percentual", db::Variant(c.existentes[size_t(c.altera)])));
            formas().Edit();
            formas().FieldByName("Percentual").SetAsFloat(c.percentual);
        }
        // Looks at the first character: an empty text means the row is to be stored, and no answer
        // is queued for a dialog that should not appear.
        if (*c.recusa)
            driver.Answer(ui::mrOk, c.recusa);
        EXPECT_EQ(posta(), c.recusa);
        if (*c.recusa) {
            EXPECT_NE(formas().State(), db::DataSetState::Browse) << "the row stays in edit";
            // The refused row is still open. Dropping it leaves the list ready for the next case,
            // and the count below shows that nothing reached the table.
            formas().Cancel();
            EXPECT_EQ(guardadas().size(), c.existentes.size());
        } else {
            EXPECT_EQ(formas().State(), db::DataSetState::Browse);
            EXPECT_FALSE(formas().UpdatesPending()) << "stored at once";
            EXPECT_EQ(formas().RecordCount(), int(guardadas().size())) << "the list is read again";
        }
    }
}

// While the detail writes back the situation it has just re-read, the save rules of the order row
// and of its payment forms check nothing: the posts they refuse otherwise go through.
TEST_F(DetalhePagamento, SituationWriteBackSkipsTheSaveRulesOfTheRowAndOfItsPaymentForms)
{
    const char* const percentual = "Atenção, Percentual é um campo necessário";
    const char* const pecuarista = "ATENÇÃO! É necessário informar o Pecuarista!";
    mostra();
    db::Query& ordem = tela->MainTable;
    // Both posts are refused first, which proves that the rules are active for this very data. The
    // two rows stay in edit, and the same posts are tried again inside the scope.
    novaLinha("2", 0);
    driver.Answer(ui::mrOk, percentual);
    EXPECT_EQ(posta(), percentual);
    ordem.FieldByName("Código Pecuarista").Clear();
    driver.Answer(ui::mrOk, pecuarista);
    EXPECT_THROW(ordem.Post(), sys::SilentAbort);
    // Forgets the two refusals so that the check for no messages at the end counts only what the
    // scope itself caused.
    driver.ClearRecord();
    {
        // The returned object has to be kept in a named variable: the rules are off while it
        // lives, and they come back at the closing brace. A discarded result would be destroyed at
        // once and the posts below would be refused.
        const auto escopo = d->Contexto().Gravacao.GravaSituacao();
        EXPECT_EQ(posta(), "");
        EXPECT_EQ(formas().State(), db::DataSetState::Browse);
        ordem.Post();
        EXPECT_EQ(ordem.State(), db::DataSetState::Browse);
    }
    EXPECT_TRUE(driver.Messages().empty());
    // Leaving the block must clear the flag, or later saves by the user would skip the rules too.
    EXPECT_FALSE(d->Contexto().Gravacao.GravandoSituacao());
}

// One new row takes the codes 2, 2 again, 3 and 99 in turn, first with the purchase authority off
// and then on. The whole screen is closed between the two passes, so each detail opens under its
// own setting.
TEST_F(DetalhePagamento, DueDateIsSlaughterPlusDaysOrItsWorkingDayAndKeptForTheSameDays)
{
    // Slaughter + 30 days is Sunday 6 April; the finance calendar's working day is Monday the 7th.
    for (int ativa : {0, 1}) {
        SCOPED_TRACE(ativa);
        alcada(ativa);
        mostra();
        novaLinha("2", 50);
        EXPECT_EQ(formas().FieldByName("Data").AsDateTime(), ativa ? Dia(4, 7) : Dia(4, 6));
        EXPECT_EQ(formas().FieldByName("Descrição").AsString(), "30 Dias");
        EXPECT_EQ(formas().FieldByName("DESCRICAO_FORMA_PAGAMENTO").AsString(), "A Prazo");
        EXPECT_EQ(formas().FieldByName("SEQUENCIAL_ESPECIE_TITULO").AsInteger(), 1);
        EXPECT_EQ(formas().FieldByName("ESPECIE_TITULO").AsString(), "DP") << "typed in upper case";
        // With the authority on the date comes from the calendar and the column is locked; with it
        // off the user may type a date.
        EXPECT_EQ(ControlesDe(d->Pagamento).view_FormaPagamentoData->Editable(), ativa == 0);

        // Written to the field directly, which works in both passes, also when the column is
        // locked. It stands for a date that differs from the computed one.
        formas().FieldByName("Data").SetAsDateTime(Dia(4, 10));
        ASSERT_TRUE(
            ControlesDe(d->Pagamento)
                .view_FormaPagamento->UserEditCell(linha(), ControlesDe(d->Pagamento).view_FormaPagamentoCodigo, "2"));
        EXPECT_EQ(formas().FieldByName("Data").AsDateTime(), Dia(4, 10)) << "same days: the typed date stays";
        ASSERT_TRUE(
            ControlesDe(d->Pagamento)
                .view_FormaPagamento->UserEditCell(linha(), ControlesDe(d->Pagamento).view_FormaPagamentoCodigo, "3"));
        // Code 3 gives 60 days: 7 March plus 60 is Tuesday 6 May. That is a working day already,
        // so both passes expect the same date.
        EXPECT_EQ(formas().FieldByName("Data").AsDateTime(), Dia(5, 6)) << "other days: computed again";

        ASSERT_TRUE(
            ControlesDe(d->Pagamento)
                .view_FormaPagamento->UserEditCell(linha(), ControlesDe(d->Pagamento).view_FormaPagamentoCodigo, "99"));
        // An unknown code is not kept as typed: it falls back to 0 and the description of the form
        // chosen before is emptied.
        EXPECT_EQ(formas().FieldByName("Código").AsInteger(), 0) << "not in the registry";
        EXPECT_TRUE(formas().FieldByName("Descrição").IsNull());
        fecha(true);
    }
}

TEST_F(DetalhePagamento, DueDateBeforeSlaughterIsRefusedOnLeavingTheCellAndOnSaving)
{
    mostra();
    novaLinha("1", 100);
    auto* v = ControlesDe(d->Pagamento).view_FormaPagamento;
    // The day before the slaughter is refused and the day itself is accepted, so the limit is
    // inclusive. The order of the pairs matters: the refused row stays open, and the second pass
    // corrects that same row and stores it.
    for (auto [data, recusa] : {std::pair {Abate() - 1, true}, {Abate(), false}}) {
        SCOPED_TRACE(recusa);
        // The date cell must have the focus first, since the check being tested runs when the cell
        // is left.
        ASSERT_TRUE(v->UserFocusColumn(ControlesDe(d->Pagamento).view_FormaPagamentoData));
        formas().FieldByName("Data").SetAsDateTime(data);
        // The same message is queued here for leaving the cell and once more below for the save,
        // because both moments check the date on their own.
        if (recusa)
            driver.Answer(ui::mrOk, "A Data do Pagamento não pode ser menor do que a Data do Abate !");
        v->UserFocusColumn(ControlesDe(d->Pagamento).view_FormaPagamentoPercentual);
        // A refused exit keeps the user in the date column; an accepted one lets the focus move to
        // the percentage.
        EXPECT_EQ(v->FocusedColumn(),
                  recusa ? ControlesDe(d->Pagamento).view_FormaPagamentoData
                         : ControlesDe(d->Pagamento).view_FormaPagamentoPercentual);
        if (recusa)
            driver.Answer(ui::mrOk, "A Data do Pagamento não pode ser menor do que a Data do Abate !");
        EXPECT_EQ(posta(), recusa ? "A Data do Pagamento não pode ser menor do que a Data do Abate !" : "");
    }
}

TEST_F(DetalhePagamento, TitleKindIsRequired)
{
    mostra();
    // The row is built by hand because novaLinha would fill in a valid title kind.
    ControlesDe(d->Pagamento).SpeedButton15->Click();
    ASSERT_TRUE(
        ControlesDe(d->Pagamento)
            .view_FormaPagamento->UserEditCell(linha(), ControlesDe(d->Pagamento).view_FormaPagamentoCodigo, "1"));
    formas().FieldByName("Percentual").SetAsFloat(10);
    driver.Answer(ui::mrOk, "Atenção, Espécie é um campo necessário");
    ControlesDe(d->Pagamento)
        .view_FormaPagamento->UserEditCell(linha(), ControlesDe(d->Pagamento).view_FormaPagamentoEspecie, "XX");
    // An unknown kind leaves 0 as its number, and it is this missing number that makes the save
    // below fail as well.
    EXPECT_EQ(formas().FieldByName("SEQUENCIAL_ESPECIE_TITULO").AsInteger(), 0);
    driver.Answer(ui::mrOk);
    EXPECT_EQ(posta(), "Informe a espécie corretamente !");
    // Without a payment form the percentages are not checked, the kind still is.
    formas().Cancel();
    ControlesDe(d->Pagamento).SpeedButton15->Click();
    formas().FieldByName("Percentual").SetAsFloat(500);
    driver.Answer(ui::mrOk);
    EXPECT_EQ(posta(), "Informe a espécie corretamente !");
}

// A closed settlement of the focused lot: a payment form is no longer stored, and the typed row
// goes back to what it held.
TEST_F(DetalhePagamento, APaymentFormOfAnOrderWithAClosedSettlementIsRefusedAndDropped)
{
    mostra();
    // The lot, a settlement marked closed and not cancelled, and the row that joins them are
    // stored by SQL after the detail was opened, hence the reload of the lots below.
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, NUMERO_LOTE,"
                 " QUANTIDADE, SITUACAO) VALUES (9001, :id, 1, 1, 10, 'A')",
                 {{"id", db::Value(id)}});
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, ENCERRADO, FUNRURAL)"
                 " VALUES (9001, :id, 0, 1, 0)",
                 {{"id", db::Value(id)}});
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (9001, 9001)");
    d->Lotes.ReabreLotes();
    // The settlement is looked up through the focused lot, so the test means something only if the
    // inserted lot has the focus.
    ASSERT_EQ(d->Lotes.LoteFocado().asNumber(), 9001);
    const std::vector<double> antes = guardadas();
    novaLinha("2", 10);
    driver.Answer(ui::mrOk);
    EXPECT_EQ(posta(), "Operação não Permitida!\r\nOrdem de Compra Faturada!");
    // Unlike the refusals of the other save rules, which leave the row in edit, this one ends in
    // browse and the typed row is gone.
    EXPECT_EQ(formas().State(), db::DataSetState::Browse);
    EXPECT_EQ(guardadas(), antes);
}

// All cases add a row with payment form 2, due 30 days after the slaughter. A minimum set for the
// commitment wins over the company's, whether it is lower (20 against 45, stored) or higher (40
// against 10, refused).
TEST_F(DetalhePagamento, MinimumDueDaysOfTheCompanyAndOfTheCommitment)
{
    const std::string padrao = "A forma de pagamento nao será gravada!\rA data informada deverá ser maior que 45 dias! "
                               "Por favor, verifique a configuração nos Parametros Financeiros, Guia Vencimentos! ";
    // Builds the refusal for a commitment account. The 40 days are fixed in the text, so it fits
    // just the cases whose commitment minimum is 40.
    const auto conta = [](const char* empenho) {
        return std::string("A forma de pagamento nao será gravada!\rPara a conta contabil ") + empenho +
            " a data informada deverá ser maior que 40 dias! Por favor, verifique a configuração nos Parametros "
            "Financeiros, Guia Vencimentos!";
    };
    // The two empty minimums are stored differently: without a company minimum the parameter row
    // exists with a null, without a commitment minimum there is no row at all.
    struct Caso {
        const char* nome;
        int transferencia;
        std::optional<int> diasPadrao, diasConta;
        std::string recusa;
    } casos[] = {
        {"no minimum", 0, std::nullopt, std::nullopt, ""},
        {"company minimum above the 30 days", 0, 45, std::nullopt, padrao},
        {"commitment minimum holds over the company's", 0, 45, 20, ""},
        {"commitment minimum above the 30 days", 0, 10, 40, conta("2101")},
        {"transfer purchase: the company's transfer commitment", 1, 10, 40, conta("3001")},
    };
    // Form 2 is a payment on term and so falls under 2101. A transfer purchase takes 3001 in its
    // place, whatever the payment form.
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET EMPENHO_A_VISTA = '1101', EMPENHO_A_PRAZO = '2101'");
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET EMPENHO_TRANSFERENCIA = '3001'");
    mostra();
    const db::Value empresa(tela->MainTable.FieldByName("Empresa").AsInteger());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().execute("DELETE FROM ZEPTA_FIN.PARAMETROS");
        db().execute("DELETE FROM ZEPTA_FIN.PARAMETROS_EMPENHO");
        db().execute("INSERT INTO ZEPTA_FIN.PARAMETROS (CODIGO_EMPRESA, DIAS_MINIMO_VENCIMENTO) VALUES (:e, :d)",
                     {{"e", empresa}, {"d", c.diasPadrao ? db::Value(*c.diasPadrao) : db::Value::null()}});
        if (c.diasConta)
            db().execute(
                "INSERT INTO ZEPTA_FIN.PARAMETROS_EMPENHO (CODIGO_EMPRESA, CODIGO_EMPENHO, DIAS_MINIMO_VENCIMENTO)"
                " VALUES (:e, :c, :d)",
                {{"e", empresa}, {"c", db::Value(c.transferencia ? "3001" : "2101")}, {"d", db::Value(*c.diasConta)}});
        // Set on the open order row before the payment form is added, since the save rule picks
        // the commitment by it.
        tela->MainTable.FieldByName("COMPRA_TRANSFERENCIA").SetAsInteger(c.transferencia);
        novaLinha("2", 10);
        if (!c.recusa.empty())
            driver.Answer(ui::mrOk, c.recusa);
        EXPECT_EQ(posta(), c.recusa);
        if (!c.recusa.empty()) {
            EXPECT_EQ(driver.Messages().back().request.title, d->Caption());
            formas().Cancel();
        }
    }
    // The stored rows are not cleared between cases: the two accepted ones remain at 10 percent
    // each, far below the limit on the sum.
    EXPECT_EQ(guardadas().size(), 2u);
}

// The row is worth 25 percent of 10,000, that is 2,500, and with the authority on it falls due on
// Monday 7 April. Cash of 2,500 is still OK, 2,499.99 is exceeded, and a day without an authority
// row counts as cash 0.
TEST_F(DetalhePagamento, InstalmentAgainstTheDaysCashOkAtEqualityExceededOneCentOver)
{
    alcada(1);
    const int empresaAtual = 1;
    struct Caso {
        const char* nome;
        std::optional<double> caixa; // no authority row when empty
        double esperado;
        const char* status;
    } casos[] = {
        {"equal", 2500, 2500, "OK"},
        {"one cent short", 2499.99, 2499.99, "Excedido"},
        {"no authority row", std::nullopt, 0, "Excedido"},
    };
    mostra();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears the day first, so that the last case really finds no row and the others find one.
        db().execute("DELETE FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA WHERE DATA = :d", {{"d", db::Value::date(Dia(4, 7))}});
        if (c.caixa)
            db().execute(
                "INSERT INTO ZEPTA_PEC.ALCADA_COMPRA_DIARIA (ID_ALCADA_COMPRA_DIARIA, CODIGO_EMPRESA, DATA,"
                " CAIXA_DISPONIVEL) VALUES (ZEPTA_PEC.SQ_ALCADA_COMPRA_DIARIA.NEXTVAL, :e, :d, :x)",
                {{"e", db::Value(empresaAtual)}, {"d", db::Value::date(Dia(4, 7))}, {"x", db::Value(*c.caixa)}});
        novaLinha("2", 25);
        // Fills amount, cash and status on the row before it is posted; the checks after the post
        // then show that the list brings back the same status.
        d->Pagamento.CalculaParcelaFormaPagamento();
        EXPECT_DOUBLE_EQ(formas().FieldByName("VALOR_PARCELA").AsFloat(), 2500);
        EXPECT_DOUBLE_EQ(formas().FieldByName("CAIXA_DISPONIVEL").AsFloat(), c.esperado);
        EXPECT_EQ(formas().FieldByName("STATUS_CX").AsString(), c.status);
        ASSERT_EQ(posta(), "");
        // The save reads the list again, so the row is looked up anew before its status and its
        // style are taken.
        ASSERT_TRUE(formas().Locate("ID_ORDEM_COMPRA_GADO", db::Variant(id)));
        EXPECT_EQ(formas().FieldByName("STATUS_CX").AsString(), c.status) << "as stored";
        auto* v = ControlesDe(d->Pagamento).view_FormaPagamento;
        const ui::CellStyle estilo =
            v->CellStyleAt(v->FocusedRowIndex(), *ControlesDe(d->Pagamento).view_FormaPagamentoPercentual);
        EXPECT_EQ(estilo.fontColor, std::string(c.status) == "OK" ? ui::clBlack : ui::clRed);
        // Removes the stored row, so that the next case does not add to its percentage and the
        // Locate by order number can only meet the new row.
        db().execute("DELETE FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"id", db::Value(id)}});
        releFormas();
    }
}

TEST_F(DetalhePagamento, InstalmentsFollowTheOrderValueWhenRecomputed)
{
    mostra();
    armazenada(30);
    armazenada(70);
    releFormas();
    // Both shares are rounded to cents: 30 percent of 1,234.56 is 370.368, stored as 370.37, and
    // 70 percent is 864.192, stored as 864.19. Together they give 1,234.56 again.
    gravaParcelas(1234.56);
    const db::Value soma = db().queryValue("SELECT SUM(VALOR_PARCELA) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                                           " WHERE ID_ORDEM_COMPRA_GADO = :id",
                                           {{"id", db::Value(id)}});
    EXPECT_NEAR(soma.asNumber(), 370.37 + 864.19, 1e-9) << "each to the cent";
    ASSERT_TRUE(formas().Locate("Percentual", db::Variant(30)));
    EXPECT_DOUBLE_EQ(formas().FieldByName("VALOR_PARCELA").AsFloat(), 370.37) << "the list is read again";
}

// Workstation B moves a payment form to another day (and stores that day's cash) after this one
// read it, and the first day's cash changes: this one's save of a new percentage is refused (its
// cash was the first day's) and B's row stays; the instalments recomputed from the order's value
// take each row's stored percentage and the cash of its stored day.
TEST_F(DetalhePagamento, APaymentFormsCashIsStoredOnlyForTheDayTheRowHas)
{
    alcada(1);
    // Replaces the day's cash instead of adding to it, so a day has a single row whatever was
    // there before.
    const auto caixaDoDia = [this](sys::DateTime dia, double caixa) {
        db().execute("DELETE FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA WHERE DATA = :d", {{"d", db::Value::date(dia)}});
        db().execute("INSERT INTO ZEPTA_PEC.ALCADA_COMPRA_DIARIA (ID_ALCADA_COMPRA_DIARIA, CODIGO_EMPRESA, DATA,"
                     " CAIXA_DISPONIVEL) VALUES (ZEPTA_PEC.SQ_ALCADA_COMPRA_DIARIA.NEXTVAL, 1, :d, :x)",
                     {{"d", db::Value::date(dia)}, {"x", db::Value(caixa)}});
    };
    caixaDoDia(Dia(4, 7), 300000);
    caixaDoDia(Dia(4, 10), 600000);
    mostra();
    armazenada(30);
    // The row now holds the cash of 7 April, its own day, as if it had been saved normally. The
    // reload below makes this the state that the list has read.
    db().execute("UPDATE ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA SET CAIXA_DISPONIVEL = 300000"
                 " WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(id)}});
    releFormas();
    ASSERT_EQ(formas().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(formas().FieldByName("CAIXA_DISPONIVEL").AsFloat(), 300000);
    // Reads one column of the stored row, past the list on screen. It expects the order to have a
    // single payment form, and it returns dates as numbers too.
    const auto gravada = [this](const char* coluna) {
        return db()
            .queryValue(std::string("SELECT ") + coluna +
                            " FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(id)}})
            .asNumber();
    };
    // A second connection plays the other workstation. Its changes do not reach the open list,
    // which still shows 7 April and 300,000.
    db::Connection b = openAsDemo();
    b.execute("UPDATE ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA SET DATA = :d, CAIXA_DISPONIVEL = 600000"
              " WHERE ID_ORDEM_COMPRA_GADO = :id",
              {{"d", db::Value::date(Dia(4, 10))}, {"id", db::Value(id)}});
    b.execute("UPDATE ZEPTA_PEC.ALCADA_COMPRA_DIARIA SET CAIXA_DISPONIVEL = 1234 WHERE DATA = :d",
              {{"d", db::Value::date(Dia(4, 7))}});
    formas().Edit();
    formas().FieldByName("Percentual").SetAsFloat(50);
    // The stored row no longer matches the one that was read, so the save fails as a whole.
    // Writing it would have put the cash of 7 April beside the date of 10 April.
    EXPECT_THROW(formas().Post(), db::RecordChangedError);
    EXPECT_DOUBLE_EQ(gravada("DATA"), db::Value::date(Dia(4, 10)).asNumber());
    EXPECT_DOUBLE_EQ(gravada("PORCENTAGEM"), 30);
    EXPECT_DOUBLE_EQ(gravada("CAIXA_DISPONIVEL"), 600000);
    // Drops the refused 50 percent, so that the list can be read again further down.
    formas().CancelUpdates();

    // B changes the percentage too; the order's value recomputed here follows the stored row
    b.execute("UPDATE ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA SET PORCENTAGEM = 40 WHERE ID_ORDEM_COMPRA_GADO = :id",
              {{"id", db::Value(id)}});
    b.execute("UPDATE ZEPTA_PEC.ALCADA_COMPRA_DIARIA SET CAIXA_DISPONIVEL = 550000 WHERE DATA = :d",
              {{"d", db::Value::date(Dia(4, 10))}});
    gravaParcelas(tela->MainTable.FieldByName("Valor Total").AsFloat());
    // 40 percent of 10,000, with B's percentage and not the 30 that was read here. The cash is
    // today's figure for 10 April, 550,000, neither the 600,000 kept in the row nor the 1,234 of
    // the day it left.
    EXPECT_DOUBLE_EQ(gravada("VALOR_PARCELA"), 4000);
    EXPECT_DOUBLE_EQ(gravada("CAIXA_DISPONIVEL"), 550000);
    EXPECT_DOUBLE_EQ(gravada("DATA"), db::Value::date(Dia(4, 10)).asNumber());
}

// The answer No must leave the row in the table. After Yes both the table and the list are empty,
// without a separate save.
TEST_F(DetalhePagamento, DeleteAsksAndRemovesTheRowAtOnce)
{
    mostra();
    armazenada(100);
    releFormas();
    driver.Answer(ui::mrNo, "Confirma a exclusão");
    ControlesDe(d->Pagamento).SpeedButton16->Click();
    EXPECT_EQ(guardadas().size(), 1u);
    driver.Answer(ui::mrYes, "Confirma a exclusão");
    ControlesDe(d->Pagamento).SpeedButton16->Click();
    EXPECT_TRUE(guardadas().empty());
    EXPECT_TRUE(formas().IsEmpty());
}

TEST_F(DetalhePagamento, AuthorityLocksItemsAndPaymentFormsOutsideThePendingSituation)
{
    // The field liberado is compared only in the cases with the authority on; with it off the test
    // checks that nothing changes.
    struct Caso {
        const char* situacao;
        int ativa;
        bool liberado;
    } casos[] = {{"PE", 1, true}, {"AP", 1, false}, {"FE", 1, false}, {"AP", 0, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + " " + std::to_string(c.ativa));
        alcada(c.ativa);
        mostra(c.situacao);
        if (c.ativa == 0) {
            // Without the authority the step leaves what the situation's locks set.
            const bool antes[] = {ControlesDe(d->Pagamento).SpeedButton15->Enabled(),
                                  ControlesDe(d->Pagamento).SpeedButton16->Enabled(),
                                  ControlesDe(d->Pagamento).view_FormaPagamento->OptionsData.Editing,
                                  ControlesDe(d->Itens).DBGrid13->ReadOnly()};
            // Runs the step once more by hand: the values noted just before must be the same
            // afterwards, so the step neither locks nor unlocks anything.
            d->Pagamento.BloqueiaEdicaoPorAlcada();
            EXPECT_EQ(ControlesDe(d->Pagamento).SpeedButton15->Enabled(), antes[0]);
            EXPECT_EQ(ControlesDe(d->Pagamento).SpeedButton16->Enabled(), antes[1]);
            EXPECT_EQ(ControlesDe(d->Pagamento).view_FormaPagamento->OptionsData.Editing, antes[2]);
            EXPECT_EQ(ControlesDe(d->Itens).DBGrid13->ReadOnly(), antes[3]);
            EXPECT_FALSE(ControlesDe(PartesDe(d->Lotes).Liberacao).btnCancelaLote->Visible() ||
                         ControlesDe(PartesDe(d->Lotes).Liberacao).btnRetornaLote->Visible());
            fecha(true);
            continue;
        }
        EXPECT_EQ(ControlesDe(d->Pagamento).SpeedButton15->Enabled(), c.liberado);
        EXPECT_EQ(ControlesDe(d->Pagamento).SpeedButton16->Enabled(), c.liberado);
        EXPECT_EQ(ControlesDe(d->Pagamento).view_FormaPagamento->OptionsData.Editing, c.liberado);
        // items change in their dialog: the grid stays read-only in every situation
        EXPECT_TRUE(ControlesDe(d->Itens).DBGrid13->ReadOnly());
        // One of the two lot buttons shows when the authority is on and the order has lots.
        // Without lots there is nothing to cancel or bring back, and both stay hidden.
        EXPECT_EQ(ControlesDe(PartesDe(d->Lotes).Liberacao).btnCancelaLote->Visible() ||
                      ControlesDe(PartesDe(d->Lotes).Liberacao).btnRetornaLote->Visible(),
                  c.ativa == 1 && !ConsultasDe(d->Lotes).Q_LoteAbate.IsEmpty());
        fecha(true);
    }
}

TEST_F(DetalhePagamento, CashAvailabilityOpensOnTheRowsDueDateAndCompany)
{
    alcada(1);
    mostra();
    // 14 March is the Friday one week after the slaughter, a date other than the default, so the
    // dialog cannot show it by chance.
    armazenada(100, 2, Dia(3, 14));
    releFormas();
    bool visto = false;
    // The checks run inside the callback while the dialog is open, and the Close at its end lets
    // the click return. The flag visto proves that the dialog came up at all; without it a button
    // that does nothing would pass.
    driver.OnModal("F_DisponibilidadeCaixaDetalhe", [&](ui::TForm& f) {
        auto& dlg = static_cast<TF_DisponibilidadeCaixaDetalhe&>(f);
        visto = true;
        EXPECT_EQ(dlg.vCodigoEmpresa, tela->MainTable.FieldByName("Empresa").AsFloat());
        ASSERT_TRUE(dlg.Q_AlcadaCompraDiaria.Active());
        EXPECT_EQ(dlg.Q_AlcadaCompraDiaria.RecordCount(), 7);
        EXPECT_EQ(dlg.Q_AlcadaCompraDiaria.FieldByName("DATA").AsDateTime(), Dia(3, 14)) << "a Friday first";
        f.Close();
    });
    ControlesDe(d->Pagamento).btnDisponibilidadeCaixa->Click();
    EXPECT_TRUE(visto);
    // The global pointer must be cleared once the dialog is gone, so that no later code uses a
    // freed form.
    EXPECT_EQ(F_DisponibilidadeCaixaDetalhe, nullptr);
}

} // namespace
