// The IN-list table, optional SQL blocks, text substitution and the audit log.
#include "module/common/U_FuncoesSQL.h"

#include "module/common/U_FuncoesBanco.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/DateTime.h"
#include "tests/module/common/BancoFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace zepta;
using platform::db::Query;
using platform::db::Value;

using FuncoesSQL = zepta::test::BancoTest;

// ---- optional SQL blocks ------------------------------------------------------------------

const char* const kTitulos = "SELECT T.SEQUENCIAL_TITULO_PAGAR FROM ZEPTA_FIN.TITULO_PAGAR T\n"
                             "WHERE 1 = 1\n"
                             "/*CRITERIO-01(I)*/ AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE /*CRITERIO-01(F)*/\n"
                             "/*CRITERIO-02(I)*/ AND T.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-02(F)*/\n"
                             "/*CRITERIO-01(I)*/ AND T.DATA_VENCIMENTO < :HOJE /*CRITERIO-01(F)*/\n";

// Gives the names in the order the query reports its parameters, so one vector comparison checks
// both which parameters exist and their order.
std::vector<std::string> NomesDosParametros(const Query& q)
{
    std::vector<std::string> nomes;
    for (int i = 0; i < q.ParamCount(); ++i)
        nomes.push_back(q.GetParams()[i].Name());
    return nomes;
}

// Each case switches its blocks off, off again and back on, comparing the whole text after each
// step. No connection is needed, because only the SQL text is rewritten.
TEST(AtivaCriterioSQL, SwitchesBlocksOffAndOnAgain)
{
    using Nomes = std::vector<std::string>;
    struct Caso {
        const char* nome;
        const char* texto;
        // Handed to AtivaCriterioSQL in this order, which need not be the order of the blocks in
        // the text.
        Nomes criterios;
        const char* desligado; // the text after switching off
    };
    // Switching off turns the pair (I) and (F) into one comment running from (R) to (R), so the
    // body between them is no longer executed. Each colon in the body is doubled: :CHAVE becomes
    // ::CHAVE, and 'a::b' becomes 'a::::b', which halves back to exactly two colons. A name
    // without an opening marker followed by its closing marker leaves the text as it was.
    const Caso casos[] = {
        {"two blocks of one name",
         kTitulos,
         {"CRITERIO-01"},
         "SELECT T.SEQUENCIAL_TITULO_PAGAR FROM ZEPTA_FIN.TITULO_PAGAR T\n"
         "WHERE 1 = 1\n"
         "/*CRITERIO-01(R) AND T.SEQUENCIAL_TITULO_PAGAR = ::CHAVE CRITERIO-01(R)*/\n"
         "/*CRITERIO-02(I)*/ AND T.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-02(F)*/\n"
         "/*CRITERIO-01(R) AND T.DATA_VENCIMENTO < ::HOJE CRITERIO-01(R)*/\n"},
        {"names in order",
         kTitulos,
         {"CRITERIO-02", "CRITERIO-01"},
         "SELECT T.SEQUENCIAL_TITULO_PAGAR FROM ZEPTA_FIN.TITULO_PAGAR T\n"
         "WHERE 1 = 1\n"
         "/*CRITERIO-01(R) AND T.SEQUENCIAL_TITULO_PAGAR = ::CHAVE CRITERIO-01(R)*/\n"
         "/*CRITERIO-02(R) AND T.CODIGO_EMPRESA = ::EMPRESA CRITERIO-02(R)*/\n"
         "/*CRITERIO-01(R) AND T.DATA_VENCIMENTO < ::HOJE CRITERIO-01(R)*/\n"},
        {"a block spanning lines",
         "SELECT 1 FROM DUAL\n/*B(I)*/ WHERE :A = 1\n AND :B = 2 /*B(F)*/\n",
         {"B"},
         "SELECT 1 FROM DUAL\n/*B(R) WHERE ::A = 1\n AND ::B = 2 B(R)*/\n"},
        {"colons of their own",
         "SELECT 1 FROM DUAL /*B(I)*/ WHERE 'a::b' = :X /*B(F)*/\n",
         {"B"},
         "SELECT 1 FROM DUAL /*B(R) WHERE 'a::::b' = ::X B(R)*/\n"},
        {"markers missing", kTitulos, {"CRITERIO-09"}, kTitulos},
        {"closing marker only", "SELECT 1 FROM DUAL /*B(F)*/\n", {"B"}, "SELECT 1 FROM DUAL /*B(F)*/\n"},
        {"closing before opening",
         "SELECT 1 FROM DUAL /*B(F)*/ :X /*B(I)*/\n",
         {"B"},
         "SELECT 1 FROM DUAL /*B(F)*/ :X /*B(I)*/\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Query q;
        q.SQL().SetText(c.texto);
        AtivaCriterioSQL(q, c.criterios, false);
        EXPECT_EQ(q.SQL().Text(), c.desligado);
        AtivaCriterioSQL(q, c.criterios, false); // already off: untouched
        EXPECT_EQ(q.SQL().Text(), c.desligado);
        // Switching on has to give back the starting text to the character, line breaks and
        // literal colons included. For the cases with missing or reversed markers the text is the
        // same at all three steps.
        AtivaCriterioSQL(q, c.criterios, true);
        EXPECT_EQ(q.SQL().Text(), c.texto);
    }
}

// The parameter list follows the text: whatever a switched-off block mentions has to vanish from
// it and come back with the block.
TEST(AtivaCriterioSQL, ParametersOfASwitchedOffBlockAreNoParameters)
{
    Query q;
    q.SQL().SetText(kTitulos);
    EXPECT_EQ(NomesDosParametros(q), (std::vector<std::string> {"CHAVE", "EMPRESA", "HOJE"}));
    AtivaCriterioSQL(q, {"CRITERIO-01"}, false);
    // Both blocks named CRITERIO-01 are off, which removes CHAVE and HOJE. EMPRESA stays because
    // CRITERIO-02 was not named.
    EXPECT_EQ(NomesDosParametros(q), (std::vector<std::string> {"EMPRESA"}));
    AtivaCriterioSQL(q, {"CRITERIO-01"}, true);
    EXPECT_EQ(NomesDosParametros(q), (std::vector<std::string> {"CHAVE", "EMPRESA", "HOJE"}));
}

TEST_F(FuncoesSQL, AQueryOpensWithoutValuesForTheParametersOfItsSwitchedOffBlocks)
{
    Query q(base.get());
    q.SQL().SetText("SELECT CODIGO_EMPRESA FROM ZEPTA_FIS.EMPRESA WHERE 1 = 1\n"
                    "/*CRITERIO-01(I)*/ AND CODIGO_EMPRESA = :CHAVE /*CRITERIO-01(F)*/\n"
                    "ORDER BY CODIGO_EMPRESA\n");
    EXPECT_THROW(q.Open(), platform::db::DataSetError); // :CHAVE has no value
    AtivaCriterioSQL(q, {"CRITERIO-01"}, false);
    // The same query that just failed now opens: with the condition inside a comment there is no
    // parameter left to fill, and both companies of the fixture are returned.
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);

    AtivaCriterioSQL(q, {"CRITERIO-01"}, true);
    EXPECT_FALSE(q.Active()); // setting the text closes the query
    // The value is set after the block is back on, since CHAVE is not a parameter while its block
    // is off.
    q.ParamByName("CHAVE").SetAsInteger(2);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("CODIGO_EMPRESA").AsInteger(), 2);
}

// ---- text substitution --------------------------------------------------------------------

TEST(SubstituiTexto, ReplacesEveryOccurrenceOnceFromLeftToRight)
{
    struct Caso {
        const char* texto;
        const char* procura;
        const char* substitui;
        const char* esperado;
    };
    // In "aaa" the match at the start uses up two letters and the single "a" left over cannot
    // match, giving "ba". An empty search text changes nothing, while an empty replacement deletes
    // the match.
    const Caso casos[] = {
        {"a-b-c", "-", "--", "a--b--c"}, // the inserted text is not searched again
        {"aaa", "aa", "b", "ba"},
        {"Abc abc", "abc", "x", "Abc x"}, // case-sensitive
        {"abc", "", "x", "abc"},
        {"abc", "abc", "", ""},
        {"ação e ação", "ação", "AÇÃO", "AÇÃO e AÇÃO"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SubstituiTexto(c.texto, c.procura, c.substitui), c.esperado) << c.texto;
}

TEST_F(FuncoesSQL, SubstituiTextoSQLWorksLineByLineAndClosesTheQuery)
{
    Query q(base.get());
    q.SQL().Add("SELECT CODIGO_EMPRESA FROM ZEPTA_FIS.EMPRESA");
    q.SQL().Add("WHERE CODIGO_EMPRESA = 1 AND 1 = 1");
    q.Open();
    // Line one ends in EMPRESA and line two starts with WHERE, so a search over the joined text
    // would find this and break the statement.
    SubstituiTextoSQL(q, "EMPRESA\nWHERE", "X"); // never across lines
    // Matches once, in the second line; the "1 = 1" after it has no EMPRESA in front and is kept.
    SubstituiTextoSQL(q, "EMPRESA = 1", "EMPRESA = 2");
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.SQL().Text(), "SELECT CODIGO_EMPRESA FROM ZEPTA_FIS.EMPRESA\nWHERE CODIGO_EMPRESA = 2 AND 1 = 1\n");
    q.Open();
    // The reopened query runs the new text, which selects company 2 instead of company 1.
    EXPECT_EQ(q.RecordCount(), 1);
}

// ---- IN-list --------------------------------------------------------------------------------

TEST_F(FuncoesSQL, InsereClausulaInPutsEachValueInTheColumnOfItsTypeWithThatType)
{
    // The time of day is part of the value, so the comparison further down also fails if only the
    // date is stored.
    const double dia = platform::sys::encodeDateTime({2026, 2, 28, 13, 45, 10, 0});
    InsereClausulaIn(7, Value(5));
    InsereClausulaIn(7, Value(2.5));
    InsereClausulaIn(7, Value::date(dia));
    // Looks like a number in local format but is text, so it must land in CARACTER unconverted.
    InsereClausulaIn(7, Value("1.234,5"));
    // A null and a blob have no column of their own in the table, so both are refused. The try
    // block is used instead of EXPECT_THROW because the message is checked too.
    for (const Value& invalido : {Value(), Value(platform::db::Blob {1})}) {
        try {
            InsereClausulaIn(7, invalido);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }

    // The fixed indexes below rely on nulls sorting last: 2.5, then 5, then the date row with its
    // null NUMERO, and finally the text row, which is null in both sort columns.
    auto st =
        db().prepare("SELECT NUMERO, DATA, CARACTER FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 7 ORDER BY NUMERO, DATA");
    std::vector<std::vector<Value>> linhas;
    while (st.step())
        linhas.push_back({st.value(0), st.value(1), st.value(2)});
    // Fatal on purpose: the lines below index four rows and must not run with fewer.
    ASSERT_EQ(linhas.size(), 4u); // the earlier rows stay
    EXPECT_EQ(linhas[0][0].asNumber(), 2.5);
    EXPECT_EQ(linhas[1][0].asNumber(), 5.0);
    EXPECT_EQ(linhas[2][1].kind(), Value::Kind::Date);
    EXPECT_EQ(linhas[2][1].asDate(), dia);
    EXPECT_EQ(linhas[3][2], Value("1.234,5"));
    // Exactly one of the three columns may be filled in each row; a value written to two columns
    // would show up in an IN-list of the wrong type.
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        int preenchidas = 0;
        for (const auto& v : linhas[i])
            preenchidas += v.isNull() ? 0 : 1;
        EXPECT_EQ(preenchidas, 1) << "row " << i;
    }
}

TEST_F(FuncoesSQL, AnInListIsReadBackInASubqueryAndEmptiedByKey)
{
    // Clearing the key before filling it keeps leftovers of an earlier list out of the subquery.
    LimpaClausulaIn(25);
    InsereClausulaIn(25, Value(1.0));
    InsereClausulaIn(25, Value(2));
    // Same number under another key: it must neither be counted for key 25 nor disappear when key
    // 25 is emptied.
    InsereClausulaIn(26, Value(2));
    const char* sql = "SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE WHERE ID_ENTIDADE IN "
                      "(SELECT NUMERO FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 25)";
    // The double 1.0 and the integer 2 both match entity ids through the one NUMERO column.
    EXPECT_EQ(db().queryValue(sql).asInteger(), 2);
    LimpaClausulaIn(25);
    EXPECT_EQ(db().queryValue(sql).asInteger(), 0);
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 26").asInteger(), 1);
}

// Two connections use key 1 at the same time, and neither may see or delete the rows of the other.
TEST_F(FuncoesSQL, TheKeysOfAnInListArePrivateToTheConnection)
{
    InsereClausulaIn(1, Value(10));
    auto outra = openAsDemo();
    // Counted without a key filter, so this shows that the whole table looks empty from the second
    // connection, not just key 1.
    EXPECT_EQ(outra.queryValue("SELECT COUNT(*) FROM ZEPTA.CLAUSULA_IN").asInteger(), 0);
    outra.execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 20)");
    // Clears key 1 through the fixture's connection; the 20 inserted under the same key by the
    // other one has to survive.
    LimpaClausulaIn(1);
    EXPECT_EQ(outra.queryValue("SELECT NUMERO FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 1"), Value(20));
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA.CLAUSULA_IN").asInteger(), 0);
}

// ---- audit log ------------------------------------------------------------------------------

class Auditoria : public zepta::test::BancoTest {
protected:
    // EntryGridCriado is one of the conditions for writing to the log, so it is set here and the
    // tests only vary what they are about.
    void SetUp() override
    {
        BancoTest::SetUp();
        EntryGridCriado = true;
    }
    // The flag is global and outlives the fixture object; left at true it would leak into
    // whichever test runs next.
    void TearDown() override
    {
        EntryGridCriado = false;
        BancoTest::TearDown();
    }
    std::int64_t linhas() { return db().queryValue("SELECT COUNT(*) FROM ZEPTA.LOG_ZEPTA").asInteger(); }
};

// Three conditions must hold together: the setting is 0, the session is not the owner's, and a
// browse list has been created.
TEST_F(Auditoria, WritesOnlyWhenSwitchedOnForAnotherUserOnceABrowseListExists)
{
    platform::db::Database::setUser(folder(), "ZEPTA", "dono");
    auto dono = platform::db::Connection::open(folder(), "ZEPTA", "dono");
    struct Caso {
        const char* config; // ATIVA_LOG_AUDITORIA
        bool comoDono;
        bool listaCriada;
        bool grava;
    };
    // Only the first case meets all conditions. The value 0 means on; 1, 2 and NULL all leave the
    // log off. The last cases break the user or list condition, alone or together.
    const Caso casos[] = {
        {"0", false, true, true}, {"1", false, true, false},  {"NULL", false, true, false}, {"2", false, true, false},
        {"0", true, true, false}, {"0", false, false, false}, {"1", true, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("config ") + c.config + (c.comoDono ? " owner" : " user") +
                     (c.listaCriada ? " list" : " no list"));
        // The value is joined in without quotes, so "NULL" becomes a real SQL null.
        db().execute(std::string("UPDATE ZEPTA.CONFIG_ZEPTA SET ATIVA_LOG_AUDITORIA = ") + c.config);
        base->SetHandle(c.comoDono ? &dono : &db());
        EntryGridCriado = c.listaCriada;
        // Rows of earlier cases stay in the table, so the check is on the difference and not on
        // the total.
        const auto antes = linhas();
        std::string log = "VALOR: 1 -> 2";
        RegistraLogAuditoria(log, "update", "TF_Teste");
        EXPECT_EQ(linhas() - antes, c.grava ? 1 : 0);
        // The text is passed as a variable, and the caller must find it unchanged whether or not a
        // row was written.
        EXPECT_EQ(log, "VALOR: 1 -> 2");
    }
}

// The log call sits inside an open transaction that is then rolled back: the entity has to
// disappear and the log row has to remain.
TEST_F(Auditoria, TheRowIsTheSessionUsersAndNeverCommitsTheCallersWork)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET ATIVA_LOG_AUDITORIA = 0");
    db().begin();
    db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (60, 'Desfeita')");
    std::string log = "ID_ENTIDADE: 60";
    RegistraLogAuditoria(log, "insert", "TF_Entidade");
    db().rollback();

    // Zero proves that writing the log did not commit the caller's insert along with it.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE WHERE ID_ENTIDADE = 60").asInteger(), 0);
    auto st = db().prepare("SELECT USUARIO, FORM, ACTION, OBSERVACAO, DATA FROM ZEPTA.LOG_ZEPTA");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0), Value("DEMO"));
    EXPECT_EQ(st.value(1), Value("TF_Entidade"));
    EXPECT_EQ(st.value(2), Value("insert"));
    EXPECT_EQ(st.value(3), Value("ID_ENTIDADE: 60"));
    // Dates count in days, so 1.0 / 24 / 60 allows one minute between the log row and this query.
    EXPECT_NEAR(st.value(4).asDate(), db().queryValue("SELECT SYSDATE FROM DUAL").asNumber(), 1.0 / 24 / 60);
    EXPECT_FALSE(st.step());
}

// A log row that cannot be stored must not stop the caller's work: the error is written to stderr
// and nothing is thrown.
TEST_F(Auditoria, AFailingInsertGoesToTheTechnicalLogOnly)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET ATIVA_LOG_AUDITORIA = 0");
    std::string log(4001, 'x'); // longer than OBSERVACAO
    // Capture has to start before the call, and GetCapturedStderr ends it, so the text can be
    // fetched once.
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(RegistraLogAuditoria(log, "update", "TF_Teste"));
    const std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_NE(erro.find("RegistraLogAuditoria"), std::string::npos) << erro;
    EXPECT_NE(erro.find("ORA-12899"), std::string::npos) << erro;
    EXPECT_EQ(linhas(), 0);
}

// Unlike a failing insert, an error while finding out whether to log is not swallowed. Without a
// connection that step cannot succeed; the type of the exception is left open.
TEST_F(Auditoria, AFailingLookupReachesTheCaller)
{
    base->SetHandle(nullptr);
    std::string log = "x";
    EXPECT_ANY_THROW(RegistraLogAuditoria(log, "update", "TF_Teste"));
}

} // namespace
