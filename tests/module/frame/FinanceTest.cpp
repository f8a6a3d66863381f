// The finance functions of payable titles as the payables screens call them: one column of a
// statement, with bound keys and dates.
#include "platform/sys/DateTime.h"
#include "tests/support/DbFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Binds;
using platform::db::Value;
using platform::sys::encodeDate;

// Checks the database's payable-title functions against amounts worked out by hand. SetUp stores
// two currencies with their quotes and two unpaid titles of supplier 77: 9001 in currency 90, with
// a rebate, charges and a discount, and 9002 in currency 91. The tests add payments with paga and
// reversals with estorna, then read the functions, mostly through valor. The functions work from
// the stored rows, so payments and reversals go in before the question is asked. dia takes day,
// month and year, the order of the dates in the SQL texts, and turns them round for encodeDate.
Value dia(int d, int m, int y) { return Value::date(encodeDate(y, m, d)); }

class Finance : public zepta::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        auto& c = db();
        c.execute("INSERT INTO ZEPTA_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CIFRA) VALUES (91, 'Dólar teste', 'US$')");
        c.execute("INSERT INTO ZEPTA_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CIFRA) VALUES (90, 'Real teste', 'R$')");
        // Quoted at 1 since 2000, so an amount converted into currency 90 is simply multiplied by
        // the other currency's quote.
        c.execute("INSERT INTO ZEPTA_FIN.COTACAO_INDICE VALUES (90, TO_DATE('01/01/2000','DD/MM/YYYY'), 1)");
        c.execute("INSERT INTO ZEPTA_FIN.COTACAO_INDICE VALUES (91, TO_DATE('02/03/2026','DD/MM/YYYY'), 5)");
        // The 3rd and 4th are left without a quote of their own, so they have to use the one of
        // the 2nd.
        c.execute("INSERT INTO ZEPTA_FIN.COTACAO_INDICE VALUES (91, TO_DATE('05/03/2026','DD/MM/YYYY'), 5.5)");
        // A title of 1000.00 due on 10/03/2026, with a rebate of 100, expenses of 10, a fine of 20,
        // 2.50 a day late, and 5% off until 03/03/2026.
        c.execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
                  "NUMERO_TITULO, CODIGO_INDICE, VALOR, ABATIMENTO, DESPESAS, MULTA, MORA_DIARIA, DESCONTO, "
                  "TIPO_DESCONTO, DATA_DESCONTO, DATA_EMISSAO, DATA_VENCIMENTO, OBSERVACAO) VALUES (9001, 1, 77, "
                  "'NF-1', 90, 1000, 100, 10, 20, 2.5, 5, 'P', TO_DATE('03/03/2026','DD/MM/YYYY'), "
                  "TO_DATE('01/03/2026','DD/MM/YYYY'), TO_DATE('10/03/2026','DD/MM/YYYY'), 'primeira')");
        // A title of US$ 200 of the same supplier.
        c.execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
                  "NUMERO_TITULO, CODIGO_INDICE, VALOR, DATA_EMISSAO, DATA_VENCIMENTO) VALUES (9002, 1, 77, 'NF-2', "
                  "91, 200, TO_DATE('02/03/2026','DD/MM/YYYY'), TO_DATE('20/03/2026','DD/MM/YYYY'))");
    }

    // bruto is what the payment settles of the title and liquido is what was actually paid; data
    // is text as DD/MM/YYYY. The id is what estorna later takes as pagamento.
    void paga(int id, int titulo, const char* data, double bruto, double liquido)
    {
        db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, "
                     "DATA_PAGAMENTO, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (:id, :titulo, TO_DATE(:data,'DD/MM/YYYY'), "
                     ":bruto, :liquido)",
                     Binds {{"id", id}, {"titulo", titulo}, {"data", data}, {"bruto", bruto}, {"liquido", liquido}});
    }

    // A reversal is two rows: the dated reversal itself, then its link to the payment it undoes.
    void estorna(int id, int pagamento, const char* data)
    {
        db().execute("INSERT INTO ZEPTA_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, DATA_ESTORNO) "
                     "VALUES (:id, TO_DATE(:data,'DD/MM/YYYY'))",
                     Binds {{"id", id}, {"data", data}});
        db().execute("INSERT INTO ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO, ID_PAGAMENTO_TITULO) "
                     "VALUES (:id, :pagamento)",
                     Binds {{"id", id}, {"pagamento", pagamento}});
    }

    // The expression becomes part of the statement, so keys and dates belong in the binds. A NULL
    // result comes back as a null Value, which is why tests of unknown keys ask isNull.
    Value valor(const std::string& expr, const Binds& binds = {})
    {
        return db().queryValue("SELECT " + expr + " FROM DUAL", binds);
    }
};

TEST_F(Finance, IndexValueIsTheLatestQuoteOnOrBeforeTheDay)
{
    const std::string f = "ZEPTA_FIN.VALOR_INDICE(:indice, :data)";
    EXPECT_TRUE(valor(f, {{"indice", 91}, {"data", dia(1, 3, 2026)}}).isNull()); // before any quote
    // A quote already counts on its own day.
    EXPECT_DOUBLE_EQ(valor(f, {{"indice", 91}, {"data", dia(2, 3, 2026)}}).asNumber(), 5.0);
    // 18:00 on the 4th: the time of day does not bring the quote of the 5th forward.
    EXPECT_DOUBLE_EQ(valor(f, {{"indice", 91}, {"data", Value::date(encodeDate(2026, 3, 4) + 0.75)}}).asNumber(), 5.0);
    EXPECT_DOUBLE_EQ(valor(f, {{"indice", 91}, {"data", Value::date(encodeDate(2026, 3, 5) + 0.5)}}).asNumber(), 5.5);
    EXPECT_TRUE(valor(f, {{"indice", 99}, {"data", dia(5, 3, 2026)}}).isNull()); // unknown index
    EXPECT_TRUE(valor(f, {{"indice", Value()}, {"data", dia(5, 3, 2026)}}).isNull());
    // As the title detail's exchange query reads it.
    auto st = db().prepare("SELECT DECODE(:ORIGEM, 'T', :VALOR, ZEPTA_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE)) "
                           "VALOR_CAMBIO, ZEPTA_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE) COTACAO_HOJE FROM DUAL");
    // Not 'T', so DECODE takes its last argument, the quote, and the 4.0 bound to VALOR must not
    // appear in the result.
    st.bind("ORIGEM", Value("A"));
    st.bind("VALOR", Value(4.0));
    // The statement names CODIGO_INDICE and HOJE twice each; one bind serves both places.
    st.bind("CODIGO_INDICE", Value(91));
    st.bind("HOJE", dia(6, 3, 2026));
    ASSERT_TRUE(st.step());
    // No quote exists for the 6th, so the 5.5 of the 5th holds.
    EXPECT_DOUBLE_EQ(st.value("VALOR_CAMBIO").asNumber(), 5.5);
    EXPECT_DOUBLE_EQ(st.value("COTACAO_HOJE").asNumber(), 5.5);
}

TEST_F(Finance, SettledOpenAndPaidAfterAPartialPaymentAndAReversal)
{
    // Gross and net differ on purpose: the settled value must follow the 300 and the paid value
    // the 310.
    paga(1, 9001, "04/03/2026", 300, 310);
    paga(2, 9001, "06/03/2026", 200, 200);
    estorna(1, 2, "08/03/2026");

    struct Caso {
        const char* data;
        double liquidado, aberto;
    };
    // The value to settle is 1000 less the rebate of 100, so 900. The 300 of the 4th leaves 600
    // and the 200 of the 6th leaves 400. The reversal counts from its own day, the 8th, which
    // brings 600 back. Expenses and fine are not part of the open value.
    for (const Caso& k : {Caso {"03/03/2026", 0, 900}, Caso {"04/03/2026", 300, 600}, Caso {"07/03/2026", 500, 400},
                          Caso {"08/03/2026", 300, 600}}) {
        SCOPED_TRACE(k.data);
        const Binds b {{"chave", 9001}, {"data", k.data}};
        // 90 is the title's own currency, so nothing is converted.
        EXPECT_DOUBLE_EQ(
            valor("ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(:chave, TO_DATE(:data,'DD/MM/YYYY'), 90)", b).asNumber(),
            k.liquidado);
        EXPECT_DOUBLE_EQ(
            valor("ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(:chave, TO_DATE(:data,'DD/MM/YYYY'))", b).asNumber(),
            k.aberto);
    }
    // Without a date every payment not reversed counts; the paid value is what was paid.
    EXPECT_DOUBLE_EQ(valor("ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(9001)").asNumber(), 600);
    // The net of payment 1 alone; the 200 of payment 2 were reversed.
    EXPECT_DOUBLE_EQ(valor("ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(9001)").asNumber(), 310);
    // An unknown title gives NULL.
    EXPECT_TRUE(valor("ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(1)").isNull());
    // NULL and not 0, so an unknown title can be told from one without payments.
    EXPECT_TRUE(valor("ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(1)").isNull());
}

TEST_F(Finance, UpdatedValueWithChargesAndDiscounts)
{
    struct Caso {
        const char* data;
        double atualizado;
    };
    // Open 900 + expenses 10; until 03/03 5% of the open value off and 0 a day (no daily
    // discount); after the due day the fine 20 and 2.50 a day.
    for (const Caso& k : {Caso {"02/03/2026", 865}, Caso {"03/03/2026", 865}, Caso {"04/03/2026", 910},
                          Caso {"10/03/2026", 910}, Caso {"11/03/2026", 932.5}, Caso {"14/03/2026", 940}}) {
        SCOPED_TRACE(k.data);
        EXPECT_DOUBLE_EQ(valor("ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(:chave, TO_DATE(:data,'DD/MM/YYYY'))",
                               {{"chave", 9001}, {"data", k.data}})
                             .asNumber(),
                         k.atualizado);
    }
    // The gross of 900 settles the whole open value. Asked for a day past the due date, the title
    // is then worth 0: expenses, fine and daily interest are not added to a settled title.
    paga(1, 9001, "04/03/2026", 900, 910);
    EXPECT_DOUBLE_EQ(
        valor("ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(9001, TO_DATE('14/03/2026','DD/MM/YYYY'))").asNumber(), 0);
}

TEST_F(Finance, SettledValueOfAForeignTitleInAnotherCurrency)
{
    paga(1, 9002, "05/03/2026", 50, 50);
    // Rounded in the statement, so that a conversion's floating-point remainder does not upset the
    // comparison.
    const std::string f =
        "ROUND(ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(9002, TO_DATE('06/03/2026','DD/MM/YYYY'), :i), 2)";
    // Asked for in the title's own currency, the 50 come back unconverted.
    EXPECT_DOUBLE_EQ(valor(f, {{"i", 91}}).asNumber(), 50);
    EXPECT_DOUBLE_EQ(valor(f, {{"i", 90}}).asNumber(), 275); // 50 at 5.5
}

TEST_F(Finance, DueDateReleaseForAUser)
{
    const std::string sql =
        "select zepta_fin.pkg_titulo_pagar.LiberacaoVencimentoPagar(:codigo_empresa, :codigo_fornecedor, "
        ":numero_titulo, :usuario_liberado, :data_vencimento) liberacao from zepta.dual";
    // The user is in lower case and the date carries a time of day, while the release is stored
    // for 'DEMO' at midnight; the two must still match.
    const Binds b {{"codigo_empresa", 1},
                   {"codigo_fornecedor", 77},
                   {"numero_titulo", "NF-1"},
                   {"usuario_liberado", "demo"},
                   {"data_vencimento", Value::date(encodeDate(2026, 3, 10) + 0.4)}};
    // Without a release row the answer is 0, not NULL.
    EXPECT_EQ(db().queryValue(sql, b).asInteger(), 0);
    db().execute(
        "INSERT INTO ZEPTA_FIN.LIBERACAO_VENCIMENTO_PAGAR (CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, "
        "USUARIO_LIBERADO, DATA_VENCIMENTO) VALUES (1, 77, 'NF-1', 'DEMO', TO_DATE('10/03/2026','DD/MM/YYYY'))");
    EXPECT_EQ(db().queryValue(sql, b).asInteger(), 1);
    // Changes a copy with everything else equal, so the 0 below comes from the date alone: a
    // release is good for the due date it names.
    Binds outraData = b;
    outraData["data_vencimento"] = dia(11, 3, 2026);
    EXPECT_EQ(db().queryValue(sql, outraData).asInteger(), 0);
}

TEST_F(Finance, ReceiptTextsJoinTheTitlesOfTheReceiptPaidOnTheDay)
{
    paga(1, 9001, "06/03/2026", 100, 100);
    paga(2, 9002, "06/03/2026", 10, 10);
    // Paid a day later, so it must not add anything to the texts of the 6th.
    paga(3, 9002, "07/03/2026", 10, 10);
    // The receipt's titles: key 0 of the session's IN-list.
    for (int t : {9001, 9002})
        db().execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :t)", Binds {{"t", t}});
    auto st = db().prepare("SELECT ZEPTA_FIN.PKG_TITULO_PAGAR.concatena_numero_titulo(:f, :d) N, "
                           "ZEPTA_FIN.PKG_TITULO_PAGAR.concatena_data_emissao(:f, :d) E, "
                           "ZEPTA_FIN.PKG_TITULO_PAGAR.concatena_data_vencimento(:f, :d) V, "
                           "ZEPTA_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO(:f, :d) O FROM DUAL");
    // The supplier of both titles; :f and :d are each bound once for all four functions.
    st.bind("f", Value(77));
    // The time of day must not keep the payments of the 6th from being found.
    st.bind("d", Value::date(encodeDate(2026, 3, 6) + 0.6));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value("N").asText(), "NF-1, NF-2");
    EXPECT_EQ(st.value("E").asText(), "01/03/2026, 02/03/2026");
    EXPECT_EQ(st.value("V").asText(), "10/03/2026, 20/03/2026");
    // Title 9002 has no remark and leaves no separator behind.
    EXPECT_EQ(st.value("O").asText(), "primeira");
    // The reset keeps the bound supplier, so just the date is bound again.
    st.reset();
    st.bind("d", dia(8, 3, 2026));
    ASSERT_TRUE(st.step());
    // No payment was made on the 8th, and the joined text is then NULL.
    EXPECT_TRUE(st.value("N").isNull());
    // Without a date: every title of the receipt; a title outside key 0 is not one of them.
    db().execute("DELETE FROM ZEPTA.CLAUSULA_IN WHERE NUMERO = 9002");
    st.reset();
    st.bind("d", Value::null());
    ASSERT_TRUE(st.step());
    // Title 9002 still has its payments; it drops out because it is no longer in the list.
    EXPECT_EQ(st.value("N").asText(), "NF-1");
}

} // namespace
