// What no statement of a session does: run with the engine's rights through text it spliced
// into its own SQL, read the engine's tables through a name it chose, change the schema without
// the administrator right, call SQLite's own functions, run without a bound on time or size.
#include "platform/db/engine/Connection.h"
#include "tests/support/DbFixture.h"
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

// Sends statements to a plain session and to an administrator's and checks the exact code of each,
// then checks that data, accounts and sessions are as they should be afterwards. Most tests hand a
// table of statements and codes to one helper, which runs them in order on one connection; a
// second helper tries a sign-in and tells whether the password was accepted. The time limit tests
// open connections of their own with a short limit, so that endless statements end quickly.
// Further tests cover the limits on text length, sequence values and statement size.
class GuardTest : public zepta::test::DbTest { };

// A statement and the code it must end with. Pointers are kept, not copies, so a text built at run
// time has to outlive the call that uses the case.
struct GuardCase {
    const char* sql;
    int code; // 0: runs
};

using zepta::test::errorOf;

// Runs the cases in the order given on one connection, so a case may rely on what an earlier one
// made, such as a table that is created, altered and dropped. A mismatch is recorded with its
// statement and the remaining cases still run.
void expectCodes(db::Connection& c, std::initializer_list<GuardCase> cases)
{
    for (const GuardCase& k : cases) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(errorOf(c, k.sql), k.code);
    }
}

// The connection opened is a temporary and closes at once; only the outcome matters. Code 1017 is
// the one accepted reason for a refusal: with another code the function still returns false, but
// the test is marked as failed, so a broken folder does not pass for a wrong password.
bool signsIn(const fs::path& folder, const char* user, const char* password)
{
    try {
        db::Connection::open(folder, user, password);
        return true;
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 1017);
        return false;
    }
}

// Statement texts that would run the engine's own SQL if a name, a type or a list reached it as
// written: the second statement of each rewrites SUPERVISOR's password hash with DEMO's.
const char* const kSteal =
    "UPDATE SYS__USERS SET PASSWORD_HASH = (SELECT PASSWORD_HASH FROM SYS__USERS WHERE USERNAME = 'DEMO')"
    " WHERE USERNAME = 'SUPERVISOR'";

// Each text closes a name, a type or a list early, adds the second statement and ends with a piece
// meant to make the leftover text parse. The proof is in the sign-ins at the end, not only in the
// codes.
TEST_F(GuardTest, DdlTextNeverReachesTheEnginesSqlAndTheOtherAccountStaysItsOwn)
{
    // SUPERVISOR starts with a password different from DEMO's; with equal ones, a replaced hash
    // could not be told from the right one.
    db::Database::setUser(folder(), "SUPERVISOR", "Segredo 1");
    db::Connection gestor = zepta::test::openAsAdmin(folder());
    const std::string steal = kSteal;
    const std::string attacks[] = {
        "CREATE GLOBAL TEMPORARY TABLE ZEPTA.ROUBO (X \"NUMBER); " + steal +
            "; CREATE TEMP TABLE Y (Z\") ON COMMIT PRESERVE ROWS",
        "CREATE GLOBAL TEMPORARY TABLE ZEPTA.ROUBO (X NUMBER, PRIMARY KEY (X)); " + steal + "; CREATE TEMP TABLE Y (Z)",
        "CREATE TABLE ZEPTA.ROUBO (X NUMBER DEFAULT 1)); " + steal + "; CREATE TEMP TABLE Y (Z NUMBER)",
        "CREATE INDEX ZEPTA.ROUBO ON ZEPTA.CLAUSULA_IN (CHAVE); " + steal + "; SELECT (1)",
        "CREATE VIEW ZEPTA.ROUBO (X); " + steal + "; SELECT (1) AS SELECT 1 FROM DUAL",
        "ALTER TABLE ZEPTA.ZEPTA_SESSION ADD (Y \"NUMBER); " + steal + "; --\")",
    };
    db::Connection& plain = db();
    for (const std::string& a : attacks) {
        SCOPED_TRACE(a);
        EXPECT_EQ(errorOf(plain, a), 1031) << "a plain user changes no schema";
        // For the administrator only a failure is asked for, not a given code, because the texts
        // break the grammar at different points: a quoted type, a column list, a DEFAULT, an index
        // list or a view's columns.
        EXPECT_NE(errorOf(gestor, a), 0) << "nor does an administrator run what the text holds";
    }
    // a type of the dialect's list and nothing else
    expectCodes(gestor,
                {{"CREATE TABLE ZEPTA.T1 (X \"NUMBER\")", 902},
                 {"CREATE TABLE ZEPTA.T1 (X TEXT)", 902},
                 {"CREATE TABLE ZEPTA.T1 (X NUMBER(5, 2), Y VARCHAR2(10 CHAR), Z DATE DEFAULT SYSDATE)", 0}});
    // every later login replays the session-private tables: the hash is still SUPERVISOR's own
    EXPECT_TRUE(signsIn(folder(), "SUPERVISOR", "Segredo 1"));
    EXPECT_FALSE(signsIn(folder(), "SUPERVISOR", "demo"));
    // DEMO's password is shown to be valid for DEMO, so the refusal just above is about the
    // account and not about a mistyped password.
    EXPECT_TRUE(signsIn(folder(), "DEMO", "demo"));
}

// A folder made before: a session-private table's text kept in the catalog is never run again,
// the table is made from its columns.
TEST_F(GuardTest, AStoredTemporaryTableTextIsNotReplayed)
{
    db::Database::setUser(folder(), "SUPERVISOR", "Segredo 1");
    sqlite3* h = nullptr;
    // Opens the file with SQLite itself, because the engine's sessions are refused writes to this
    // table.
    ASSERT_EQ(sqlite3_open((folder() / "schemas.db").c_str(), &h), SQLITE_OK);
    std::string quoted;
    // The text is placed inside a quoted SQL literal, so each quote is doubled: 'DEMO' becomes
    // ''DEMO'' and is stored as 'DEMO' again.
    for (char ch : std::string(kSteal))
        quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
    // The stored text now makes the table with CHAVE alone and carries the password change as a
    // second statement.
    ASSERT_EQ(sqlite3_exec(h,
                           ("UPDATE SYS__OBJECTS SET DDL = 'CREATE TEMP TABLE \"ZEPTA__CLAUSULA_IN\" (CHAVE NUMBER); " +
                            quoted + "' WHERE OBJECT_NAME = 'CLAUSULA_IN'")
                               .c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    // Uses NUMERO and CARACTER, which the altered text does not create. The insert can only work
    // if the table was made from the columns in the catalog.
    db().execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (1, 2, 'x')");
    EXPECT_EQ(db().queryValue("SELECT CARACTER FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 1").asText(), "x");
    // These sign-ins open new connections after the catalog was altered, so a replay at login
    // would show here as a changed password.
    EXPECT_TRUE(signsIn(folder(), "SUPERVISOR", "Segredo 1"));
    EXPECT_FALSE(signsIn(folder(), "SUPERVISOR", "demo"));
}

TEST_F(GuardTest, TheEnginesTablesAreReadThroughTheDictionaryViewsOnly)
{
    // Three answers are told apart: 942 for the engine's tables, including the inner name written
    // in quotes; 955 for a WITH name that takes the name of a dictionary view or of DUAL; 0 for
    // the views themselves. The 955 holds even where the query is harmless, as in SELECT 1 X FROM
    // DUAL, so the name alone decides.
    expectCodes(
        db(),
        {
            {"SELECT COUNT(*) FROM SYS.USERS", 942},
            {"SELECT 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM SYS.USERS)", 942},
            {"SELECT COUNT(*) FROM SYS.OBJECTS", 942},
            {"SELECT COUNT(*) FROM SYS.SEQUENCES", 942},
            {"SELECT COUNT(*) FROM SYS.SETTINGS", 942},
            {"SELECT COUNT(*) FROM \"sys__users\"", 942},
            {"WITH ALL_USERS AS (SELECT USERNAME, PASSWORD_HASH FROM SYS.USERS) SELECT * FROM ALL_USERS", 955},
            {"WITH ALL_USERS AS (SELECT 1 X FROM DUAL) SELECT * FROM ALL_USERS", 955},
            {"WITH A AS (SELECT 1 X FROM DUAL), ALL_TAB_COLUMNS AS (SELECT 2 X FROM DUAL) SELECT * FROM A", 955},
            {"WITH DUAL AS (SELECT 1 X FROM ZEPTA.CLAUSULA_IN) SELECT * FROM DUAL", 955},
            {"SELECT COUNT(*) FROM ALL_USERS", 0},
            {"SELECT USERNAME FROM SYS.ALL_USERS", 0},
            {"SELECT DUMMY FROM SYS.DUAL", 0},
        });
    db::Connection gestor = zepta::test::openAsAdmin(folder());
    // The same names are refused to an administrator as lasting objects, even in another schema: a
    // ZEPTA.ALL_USERS could otherwise be read in place of the dictionary view.
    expectCodes(gestor,
                {
                    {"CREATE VIEW ZEPTA.ALL_USERS AS SELECT 1 X FROM DUAL", 955},
                    {"CREATE TABLE ZEPTA.DUAL (X NUMBER)", 955},
                    {"CREATE TABLE ZEPTA.SYS__USERS (X NUMBER)", 955},
                    {"CREATE VIEW ZEPTA.SENHAS AS SELECT COUNT(*) N FROM SYS.USERS", 942},
                    {"CREATE TABLE SYS.NOVA (X NUMBER)", 1031},
                });
}

TEST_F(GuardTest, SchemaChangesNeedTheAdministratorRightAndTheKindTheyName)
{
    const char* rows = "SELECT COUNT(*) FROM ZEPTA_FIS.EMPRESA";
    const std::int64_t before = db().queryValue(rows).asInteger();
    // With an empty table the count at the end would still match after a TRUNCATE, so the test
    // stops here unless there are rows.
    ASSERT_GT(before, 0);
    // The right is checked before the kind of object: DROP SEQUENCE on a table gives 1031 here and
    // 2289 to the administrator below.
    expectCodes(db(),
                {
                    {"DROP TABLE ZEPTA_FIS.EMPRESA", 1031},
                    {"TRUNCATE TABLE ZEPTA_FIS.EMPRESA", 1031},
                    {"ALTER TABLE ZEPTA_FIS.EMPRESA ADD X NUMBER", 1031},
                    {"DROP SEQUENCE ZEPTA_FIS.EMPRESA", 1031},
                    {"CREATE TABLE ZEPTA.PROPRIA (X NUMBER)", 1031},
                    {"CREATE INDEX ZEPTA.IX_PROPRIO ON ZEPTA.CLAUSULA_IN (CHAVE)", 1031},
                    {"CREATE USER INTRUSO IDENTIFIED BY x", 1031},
                });
    db::Connection gestor = zepta::test::openAsAdmin(folder());
    // Made first so that the cases below have a view to name as if it were a table.
    ASSERT_EQ(errorOf(gestor, "CREATE VIEW ZEPTA.V_PROPRIA AS SELECT DUMMY FROM DUAL"), 0);
    // A DROP that names the wrong kind is answered as if the object did not exist, with the code
    // of the kind named: 2289 for a sequence, 942 for a table or view, 4043 for a procedure, 1418
    // for an index. The two CREATE cases get 955 because the name is taken.
    expectCodes(gestor,
                {
                    {"DROP SEQUENCE ZEPTA_FIS.EMPRESA", 2289},
                    {"DROP VIEW ZEPTA_FIS.EMPRESA", 942},
                    {"DROP TABLE ZEPTA.V_PROPRIA", 942},
                    {"TRUNCATE TABLE ZEPTA.V_PROPRIA", 942},
                    {"ALTER TABLE ZEPTA.V_PROPRIA ADD X NUMBER", 942},
                    {"DROP TABLE ZEPTA_VEN.SQ_ENTIDADE", 942},
                    {"DROP PROCEDURE ZEPTA_FIS.EMPRESA", 4043},
                    {"DROP INDEX ZEPTA_FIS.EMPRESA", 1418},
                    {"CREATE TABLE ZEPTA_FIS.EMPRESA (X NUMBER)", 955},
                    {"CREATE SEQUENCE ZEPTA_VEN.SQ_ENTIDADE", 955},
                });
    EXPECT_EQ(db().queryValue(rows).asInteger(), before);
    // The sequence still gives values after DROP TABLE and CREATE SEQUENCE were both tried on its
    // name.
    EXPECT_EQ(errorOf(db(), "SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL"), 0);
    // The order matters: the table has to exist for the column and the index, and it is dropped
    // last so that nothing of it stays in the schema.
    expectCodes(gestor,
                {
                    {"CREATE TABLE ZEPTA.PROPRIA (X NUMBER(5) NOT NULL, Y VARCHAR2(10))", 0},
                    {"ALTER TABLE ZEPTA.PROPRIA ADD Z NUMBER(3) DEFAULT 0 NOT NULL", 0},
                    {"CREATE INDEX ZEPTA.PROPRIA_X ON ZEPTA.PROPRIA (X DESC, Y)", 0},
                    {"DROP INDEX ZEPTA.PROPRIA_X", 0},
                    {"DROP TABLE ZEPTA.PROPRIA", 0},
                    {"CREATE USER NOVO IDENTIFIED BY \"Outra 1\"", 0},
                });
    EXPECT_TRUE(signsIn(folder(), "NOVO", "Outra 1"));
}

TEST_F(GuardTest, TheEnginesUserNamesAreNeverMadeNorSignedIn)
{
    // The mixed case is deliberate: the names have to be refused however they are written, not
    // only in capitals.
    for (const char* name : {"SYS", "system", "Public"}) {
        SCOPED_TRACE(name);
        try {
            db::Database::setUser(folder(), name, "Segredo 1");
            ADD_FAILURE() << "made";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 1920);
        }
        // The refused call must not have left an account behind, so signing in gives 1017 like for
        // an unknown user.
        EXPECT_FALSE(signsIn(folder(), name, "Segredo 1"));
    }
}

TEST_F(GuardTest, SessionsCallTheDialectsFunctionsOnly)
{
    // A function outside the dialect's list is an unknown identifier (904), while JSON_EACH stands
    // in FROM and is an unknown table (942). The last two cases show that the dialect's own
    // functions still run.
    expectCodes(db(),
                {
                    {"SELECT FTS3_TOKENIZER('simple') FROM DUAL", 904},
                    {"SELECT LOAD_EXTENSION('/tmp/nada') FROM DUAL", 904},
                    {"SELECT ZEROBLOB(500000000) FROM DUAL", 904},
                    {"SELECT PRINTF('%.*c', 1000000000, 'x') FROM DUAL", 904},
                    {"SELECT RANDOMBLOB(10) FROM DUAL", 904},
                    {"SELECT SQLITE_VERSION() FROM DUAL", 904},
                    {"SELECT HEX('a') FROM DUAL", 904},
                    {"SELECT * FROM JSON_EACH('[1]')", 942},
                    {"SELECT NVL(NULL, 1), GREATEST(1, 2), ABS(-1), LENGTH('ab'), COUNT(*) FROM DUAL", 0},
                    {"SELECT ROWNUM, NULLIF(1, 2) FROM ZEPTA.CLAUSULA_IN", 0},
                });
}

TEST_F(GuardTest, AStatementPastItsTimeEndsAndTheTransactionGoesOn)
{
    db::Connection::Options options;
    // Short enough to keep the test quick, since each of the five statements below uses up the
    // whole limit before it ends.
    options.statementTimeoutMs = 100;
    db::Connection c = db::Connection::open(folder(), zepta::test::kDemoUser, zepta::test::kDemoPassword, options);
    db::Transaction tx(c);
    c.execute("UPDATE ZEPTA_FIS.EMPRESA SET RAZAO_SOCIAL = 'antes' WHERE CODIGO_EMPRESA = 1");
    const char* kept = "SELECT COUNT(*) FROM ZEPTA_FIS.EMPRESA WHERE RAZAO_SOCIAL = 'antes'";
    // The first three cases spend their time in a block's loops, the last two inside one query, so
    // the limit has to act in both places. The final one pairs 100000 rows with 100000, which
    // makes 10000000000.
    for (const GuardCase& k : {
             GuardCase {"BEGIN LOOP NULL; END LOOP; END;", 1013},
             GuardCase {"BEGIN WHILE 1 = 1 LOOP NULL; END LOOP; END;", 1013},
             GuardCase {"BEGIN FOR I IN 1 .. 1000000000000 LOOP NULL; END LOOP; END;", 1013},
             GuardCase {"WITH R (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM R) SELECT COUNT(*) FROM R",
                        1013},
             GuardCase {"SELECT COUNT(*) FROM (SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 100000) A,"
                        " (SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 100000) B",
                        1013},
         }) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(errorOf(c, k.sql), k.code);
        // Read on the same connection before the commit, so it sees the uncommitted change: only
        // the stopped statement ended, not the transaction.
        EXPECT_EQ(c.queryValue(kept).asInteger(), 1) << "the transaction's work is still there";
    }
    tx.commit();
    // Read from another session, which sees the row only once it is really committed.
    EXPECT_EQ(db().queryValue(kept).asInteger(), 1);
}

// A write stopped by the limit takes SQLite's whole transaction with it: the commit says so
// rather than report work that is gone as saved.
TEST_F(GuardTest, AWriteStoppedByTheLimitMakesTheCommitFail)
{
    db::Connection::Options options;
    options.statementTimeoutMs = 100;
    db::Connection c = db::Connection::open(folder(), zepta::test::kDemoUser, zepta::test::kDemoPassword, options);
    db::Transaction tx(c);
    c.execute("UPDATE ZEPTA_FIS.EMPRESA SET RAZAO_SOCIAL = 'antes' WHERE CODIGO_EMPRESA = 1");
    // R counts up from 1 without end and N < 0 filters only what is read from it, so the subquery
    // neither returns a row nor finishes. Unlike the reads of the test before, the statement
    // stopped here is a write.
    EXPECT_EQ(
        errorOf(c,
                "UPDATE ZEPTA_FIS.EMPRESA SET RAZAO_SOCIAL = 'depois' WHERE CODIGO_EMPRESA IN"
                " (WITH R (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM R) SELECT N FROM R WHERE N < 0)"),
        1013);
    try {
        tx.commit();
        ADD_FAILURE() << "the commit reported lost work as saved";
    } catch (const db::DatabaseError& e) {
        // The commit has to fail with 2091 (transaction rolled back); returning normally would
        // tell the caller that the first UPDATE was stored.
        EXPECT_EQ(e.code(), 2091);
    }
    // The failed commit also ends the transaction on the session's side, so the connection can be
    // used again, as the last query shows.
    EXPECT_FALSE(c.inTransaction());
    // The first UPDATE had succeeded by itself, yet it is gone with the rest.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIS.EMPRESA WHERE RAZAO_SOCIAL = 'antes'").asInteger(), 0);
    EXPECT_EQ(c.queryValue("SELECT 1 FROM DUAL").asInteger(), 1);
}

TEST_F(GuardTest, AnotherThreadInterruptsTheSessionsCall)
{
    db::Connection::Options options;
    options.statementTimeoutMs = 20000; // only so that a lost interrupt cannot hang the test
    db::Connection c = db::Connection::open(folder(), zepta::test::kDemoUser, zepta::test::kDemoPassword, options);
    std::atomic<bool> done {false};
    // Interrupts again and again rather than once, because a single call could come before the
    // query has started and find nothing to stop.
    std::thread cancel([&] {
        while (!done.load()) {
            c.interrupt();
            std::this_thread::yield();
        }
    });
    const int code =
        errorOf(c, "WITH R (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM R) SELECT COUNT(*) FROM R");
    done = true;
    // The thread has to be finished before the connection is used again, or a late interrupt could
    // stop the next query. It also refers to c and done, which must outlive it.
    cancel.join();
    EXPECT_EQ(code, 1013);
    EXPECT_EQ(c.queryValue("SELECT 1 FROM DUAL").asInteger(), 1);
}

TEST_F(GuardTest, NoTextOfTheDialectGrowsPastItsLimit)
{
    // The limit is 32767 characters. The first case makes 32768; LISTAGG would make 1000 * 100 +
    // 999 = 100999; in the recursive query row N holds 2^(N-1) characters, so row 16 would need
    // 32768 and fails long before N reaches 40. The last case stays at exactly 32767 and runs.
    expectCodes(db(),
                {
                    {"SELECT RPAD('x', 32767, 'x') || 'y' FROM DUAL", 1489},
                    {"SELECT REPLACE(RPAD('a', 32767, 'a'), 'a', RPAD('b', 32767, 'b')) FROM DUAL", 1489},
                    {"SELECT LISTAGG(RPAD('x', 100, 'x'), ',') WITHIN GROUP (ORDER BY 1) FROM"
                     " (SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 1000)",
                     1489},
                    {"WITH R (S, N) AS (SELECT 'x', 1 FROM DUAL UNION ALL SELECT S || S, N + 1 FROM R WHERE N < 40)"
                     " SELECT MAX(N) FROM R",
                     1489},
                    {"SELECT UPPER(RPAD('x', 32767, 'x')) || '' FROM DUAL", 0},
                });
    // The limit counts characters, not bytes: 32766 + 1 = 32767 fits, though each á takes two
    // bytes in UTF-8.
    EXPECT_EQ(db().queryValue("SELECT LENGTH(RPAD('á', 32766, 'á') || 'y') FROM DUAL").asInteger(), 32767);
}

TEST_F(GuardTest, SequencesKeepTheirBounds)
{
    db::Connection gestor = zepta::test::openAsAdmin(folder());
    // The refused definitions come first and can share one name, as none of them makes a sequence.
    // Examples of the bounds: a step of 10 does not fit in 1 to 5 (4005), and a cycle of five
    // values cannot fill a cache of 20 (4013).
    expectCodes(gestor,
                {
                    {"CREATE SEQUENCE ZEPTA.SQ_T INCREMENT BY 0", 4002},
                    {"CREATE SEQUENCE ZEPTA.SQ_T START WITH 99999999999999999999", 1426},
                    {"CREATE SEQUENCE ZEPTA.SQ_T MINVALUE 10 MAXVALUE 5", 4004},
                    {"CREATE SEQUENCE ZEPTA.SQ_T INCREMENT BY 10 MINVALUE 1 MAXVALUE 5", 4005},
                    {"CREATE SEQUENCE ZEPTA.SQ_T START WITH 0", 4006},
                    {"CREATE SEQUENCE ZEPTA.SQ_T START WITH 20 MAXVALUE 10", 4008},
                    {"CREATE SEQUENCE ZEPTA.SQ_T MAXVALUE 5 CYCLE CACHE 20", 4013},
                    {"CREATE SEQUENCE ZEPTA.SQ_T START WITH 1.5", 1722},
                    {"CREATE SEQUENCE ZEPTA.SQ_TRES MAXVALUE 3 NOCYCLE", 0},
                    {"CREATE SEQUENCE ZEPTA.SQ_VOLTA MINVALUE 1 MAXVALUE 3 START WITH 2 CYCLE NOCACHE", 0},
                    {"CREATE SEQUENCE ZEPTA.SQ_DESCE INCREMENT BY -1 MINVALUE 1 MAXVALUE 3 START WITH 2", 0},
                    {"CREATE SEQUENCE ZEPTA.SQ_FIM START WITH 9223372036854775806", 0},
                });
    // each value once; past a bound the next is refused (or starts again with CYCLE)
    auto next = [&](const char* seq) {
        // A refusal becomes a text so that it can stand in the same list as the values. The fixed
        // zero pads a four-digit code to the usual five: 8004 gives ORA-08004.
        try {
            return db().queryValue(std::string("SELECT ") + seq + ".NEXTVAL FROM DUAL").asText();
        } catch (const db::DatabaseError& e) {
            return std::string("ORA-0") + std::to_string(e.code());
        }
    };
    auto values = [&](const char* seq, int n) {
        std::vector<std::string> r;
        for (int k = 0; k < n; ++k)
            r.push_back(next(seq));
        return r;
    };
    using V = std::vector<std::string>;
    // Asked twice past the end, the sequence refuses twice: a refused call does not start it
    // again.
    EXPECT_EQ(values("ZEPTA.SQ_TRES", 5), (V {"1", "2", "3", "ORA-08004", "ORA-08004"}));
    // After 3 the cycle goes back to MINVALUE 1, not to the START WITH value 2.
    EXPECT_EQ(values("ZEPTA.SQ_VOLTA", 4), (V {"2", "3", "1", "2"}));
    EXPECT_EQ(values("ZEPTA.SQ_DESCE", 3), (V {"2", "1", "ORA-08004"}));
    // The second value is the largest a signed 64-bit integer holds; the next is refused instead
    // of wrapping round to a negative number.
    EXPECT_EQ(values("ZEPTA.SQ_FIM", 3), (V {"9223372036854775806", "9223372036854775807", "ORA-08004"}));
    // CURRVAL stays at the last value given, 3, in spite of the two refused calls after it.
    EXPECT_EQ(db().queryValue("SELECT ZEPTA.SQ_TRES.CURRVAL FROM DUAL").asInteger(), 3);
}

// SQLite's own limits come back under the suite's database's codes, not as an internal error.
TEST_F(GuardTest, SqlitesLimitsHaveTheirOwnCodes)
{
    // The loops grow these into a call with 201 arguments, a union of 601 queries and a chain of
    // 1200 additions.
    std::string args = "SELECT COALESCE(1", terms = "SELECT 1 FROM DUAL", sum = "SELECT 1";
    for (int k = 0; k < 200; ++k)
        args += ", 1";
    for (int k = 0; k < 600; ++k)
        terms += " UNION ALL SELECT 1 FROM DUAL";
    for (int k = 0; k < 1200; ++k)
        sum += " + 1";
    // The c_str() pointers come from temporary strings, which live until the end of this whole
    // call; the cases must not be moved into a variable used afterwards.
    expectCodes(db(),
                {
                    {(args + ") FROM DUAL").c_str(), 939},
                    {terms.c_str(), 1795},
                    {(sum + " FROM DUAL").c_str(), 935},
                    {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL > 0", 1788},
                });
    // Checks the message as well, since it tells the user which forms of CONNECT BY are supported.
    // That the statement fails at all is already required by the 1788 above.
    try {
        db().execute("SELECT LEVEL FROM DUAL CONNECT BY LEVEL > 0");
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.text(), "CONNECT BY is supported as LEVEL <= n or LEVEL < n only");
    }
}

} // namespace
