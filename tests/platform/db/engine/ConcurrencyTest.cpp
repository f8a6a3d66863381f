// Transactions and concurrency with real second sessions and other processes.
#include "platform/db/engine/Connection.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/DbFixture.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

namespace db = platform::db;
using db::Value;

namespace {

// A plain table of the test's own, for rows that other sessions and processes must see
// (the IN-list table is private to each session).
class SharedTableTest : public zepta::test::DbTest {
protected:
    // The base set-up comes first because the script runs on the folder the fixture provides. The
    // table is created through that folder, not through the open session.
    void SetUp() override
    {
        DbTest::SetUp();
        platform::db::Database::runScript(folder(),
                                          "CREATE TABLE ZEPTA.TESTE_COMPARTILHADA (\n"
                                          "  CHAVE     NUMBER(10),\n"
                                          "  NUMERO    NUMBER,\n"
                                          "  DATA      DATE,\n"
                                          "  CARACTER  VARCHAR2(4000)\n"
                                          ");\n");
    }
};

class ConcurrencyTest : public SharedTableTest {
protected:
    // The connection is an argument so that the same question can be put to each session; what
    // differs between the answers is what one session has not yet committed.
    std::int64_t count(db::Connection& c, const std::string& sql) { return c.queryValue(sql).asInteger(); }
};

TEST_F(ConcurrencyTest, OneTransactionOverSeveralSchemasCommitsOrRollsBackWhole)
{
    db::Connection other = openAsDemo();
    // One write in each of three schemas, all through the same session, so that a commit reaching
    // only some of them would show.
    auto write = [&](int key) {
        db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (:k, 1)", {{"k", key}});
        db().execute("INSERT INTO ZEPTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:k, 'Nova')", {{"k", key}});
        db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'Alterado' WHERE CODIGO_ENTIDADE = 1001");
    };
    // Adds one count per schema: 3 means the whole transaction is visible, 0 none of it, and 1 or
    // 2 a partial one.
    auto seen = [&](db::Connection& c, int key) {
        return count(c, "SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = " + std::to_string(key)) +
            count(c, "SELECT COUNT(*) FROM ZEPTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = " + std::to_string(key)) +
            count(c, "SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE WHERE NOME = 'Alterado'");
    };
    {
        db::Transaction t(db());
        write(10);
        EXPECT_TRUE(db().inTransaction());
        EXPECT_EQ(seen(db(), 10), 3);
        EXPECT_EQ(seen(other, 10), 0); // the other session reads while this one holds the transaction
    } // rolled back when the object leaves scope
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(seen(db(), 10), 0);
    // The same three writes under a new key, this time committed. The rollback had taken the name
    // 'Alterado' away again, so a sum of 3 can only come from this transaction.
    db::Transaction t(db());
    write(11);
    t.commit();
    EXPECT_EQ(seen(other, 11), 3);
}

TEST_F(ConcurrencyTest, StatementsOutsideATransactionCommitAsTheyRun)
{
    db::Connection other = openAsDemo();
    db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (20, 1)");
    EXPECT_EQ(count(other, "SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 20"), 1);
    // A block run outside a transaction is also committed by the time execute returns: the other
    // session no longer finds the row.
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); DELETE ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 20; END;");
    EXPECT_EQ(count(other, "SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 20"), 0);
}

TEST_F(ConcurrencyTest, TheIntegrationLogCommitsOnItsOwnAndSurvivesTheRollback)
{
    db::Connection webhook = db().openAnother();
    // Both sessions use this text. Rows start with RESOLVE_INTEGRACAO = 0, so the later update to
    // 1 can be told apart from the insert.
    const char* insertLog =
        "INSERT INTO ZEPTA_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG, IDENTIFICADOR, "
        "CHAVE, "
        "SITUACAO, RESOLVE_INTEGRACAO) VALUES (:id, 1, SYSDATE, 'INCLUSÃO', :chave, 'Integração Concluida', 0)";
    db().begin();
    db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 1001");
    // the second session takes a key and writes its row while the first holds its transaction
    Value id = webhook.queryValue("SELECT zepta_mat.sq_integracao_log.NEXTVAL SEQUENCIAL FROM DUAL");
    webhook.execute(insertLog, {{"id", id}, {"chave", "webhook"}});
    webhook.execute("UPDATE ZEPTA_MAT.INTEGRACAO_LOG SET RESOLVE_INTEGRACAO = 1 WHERE CHAVE = 'webhook'");
    // the first session's own log row goes through the file that commits on its own too
    db().execute(insertLog,
                 {{"id", db().queryValue("SELECT ZEPTA_MAT.SQ_INTEGRACAO_LOG.NEXTVAL FROM DUAL")}, {"chave", "own"}});
    db::Connection third = openAsDemo();
    // Counted from a third session while the first transaction is still open, so both log rows
    // must already be committed, the first session's own included.
    EXPECT_EQ(count(third, "SELECT COUNT(*) FROM ZEPTA_MAT.INTEGRACAO_LOG"), 2);
    db().rollback();
    // Only the webhook row was updated to 1, hence one row. The update survives the other
    // session's rollback just as the insert does.
    EXPECT_EQ(count(third, "SELECT COUNT(*) FROM ZEPTA_MAT.INTEGRACAO_LOG WHERE RESOLVE_INTEGRACAO = 1"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM ZEPTA_MAT.INTEGRACAO_LOG"), 2);
    // The rollback did undo the ordinary update made in the same transaction as the log row.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE WHERE ATIVA = 0 AND CODIGO_ENTIDADE = 1001"), 0);
}

TEST_F(ConcurrencyTest, AReadOnlySessionReadsAndRefusesEveryWrite)
{
    db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (30, 1)");
    db::Connection leitura = db().openReadOnly();
    EXPECT_EQ(count(leitura, "SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 30"), 1);
    EXPECT_EQ(leitura.user(), db().user());
    // Taken before the refused statements as a baseline for the sequence.
    const std::int64_t seq = count(db(), "SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL");
    // NEXTVAL is in the list although it stands in a SELECT: it advances the sequence, which is a
    // write. The block shows that a write wrapped in BEGIN and END is refused as well.
    for (const char* escrita :
         {"INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (31, 1)",
          "UPDATE ZEPTA.TESTE_COMPARTILHADA SET NUMERO = 2", "DELETE FROM ZEPTA.TESTE_COMPARTILHADA",
          "SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL",
          "BEGIN UPDATE ZEPTA.TESTE_COMPARTILHADA SET NUMERO = 3; END;"}) {
        SCOPED_TRACE(escrita);
        EXPECT_THROW(leitura.execute(escrita), db::DatabaseError);
    }
    // NUMERO is still 1, so neither the update to 2 nor the block's update to 3 took effect. The
    // next count rules out the insert and the delete.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 30 AND NUMERO = 1"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA"), 1);
    // Exactly one above the baseline: the refused NEXTVAL used up no value.
    EXPECT_EQ(count(db(), "SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL"), seq + 1);
    // The session it came from writes as before.
    db().execute("UPDATE ZEPTA.TESTE_COMPARTILHADA SET NUMERO = 4 WHERE CHAVE = 30");
}

// What commits on its own is seen at once by the session inside its transaction, as the
// suite's database shows a statement what was committed before it began: its own row, and the
// second session's.
TEST_F(ConcurrencyTest, ASessionInsideItsTransactionSeesTheRowsThatCommittedOnTheirOwn)
{
    db::Connection auditoria = db().openAnother();
    const char* log = "INSERT INTO ZEPTA.LOG_ZEPTA (USUARIO, FORM, ACTION) VALUES (USER, 'T', :a)";
    const char* conta = "SELECT COUNT(*) FROM ZEPTA.LOG_ZEPTA WHERE FORM = 'T'";
    db().begin();
    // An ordinary pending write, so that the log rows are added while the transaction really holds
    // something to roll back.
    db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 1001");
    EXPECT_EQ(count(db(), conta), 0);
    db().execute(log, {{"a", "PROPRIA"}});
    EXPECT_EQ(count(db(), conta), 1);
    auditoria.execute(log, {{"a", "OUTRA"}});
    EXPECT_EQ(count(db(), conta), 2);
    EXPECT_EQ(count(auditoria, conta), 2);
    db().rollback();
    // Both log rows outlive the rollback, the one written by the session that rolled back
    // included.
    EXPECT_EQ(count(db(), conta), 2);
}

TEST_F(ConcurrencyTest, SequenceValuesAreNeverHandedOutTwice)
{
    db::Connection other = openAsDemo();
    const char* next = "SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL";
    std::int64_t first = count(db(), next);
    db().begin();
    EXPECT_EQ(count(db(), next), first + 1);
    db().rollback();
    // The value drawn inside the rolled back transaction is not given out again: the sequence goes
    // on to first + 2 instead of repeating first + 1.
    EXPECT_EQ(count(db(), next), first + 2);
    db().begin();
    EXPECT_EQ(count(other, next), first + 3); // the other session is not held up by the transaction
    EXPECT_EQ(count(db(), next), first + 4);
    db().commit();
}

TEST_F(ConcurrencyTest, ASecondWriterWaitsThenFailsWithAClearError)
{
    db::Connection::Options quick;
    // A short wait, in milliseconds, keeps the test quick: the second writer has to use it up
    // before its statement fails.
    quick.busyTimeoutMs = 50;
    db::Connection other = db::Connection::open(folder(), "DEMO", "demo", quick);
    db().begin();
    // From this insert until the commit, this session holds the right to write.
    db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (30, 1)");
    try {
        other.execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (30, 2)");
        ADD_FAILURE() << "the second writer was not held back";
    } catch (const db::DatabaseError& e) {
        // Code 54 is the "resource busy" error, which the next test checks as full text from
        // another process.
        EXPECT_EQ(e.code(), 54) << e.what();
    }
    // Beginning a transaction is refused too, without waiting for its first write, and a failed
    // begin must leave the session outside any transaction.
    EXPECT_THROW(other.begin(), db::DatabaseError);
    EXPECT_FALSE(other.inTransaction());
    db().commit();
    // The statement refused before now goes through on the same connection, so a timeout does not
    // spoil the session. Each session has then added one row with key 30, which makes 2.
    other.execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (30, 2)");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 30"), 2);
}

TEST_F(ConcurrencyTest, AWriterInAnotherProcessWaitsThenFailsWithAClearError)
{
    db().begin();
    db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (31, 1)");
    // The password goes in through the environment and the folder is quoted for the shell. popen
    // gives only standard output, so 2>&1 is needed to catch the error text as well.
    std::string cmd = std::string("ZEPTA_PASSWORD=demo '") + ZEPTA_SQL_PROGRAM + "' '" + folder().string() +
        "' --user DEMO --busy-timeout 100"
        " -e \"SELECT COUNT(*) N FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 31\""
        " -e \"INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (31, 2)\" 2>&1";
    FILE* f = popen(cmd.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string out;
    char buf[256];
    // Reads to the end of the output before pclose, so the program is not cut off while it still
    // writes. Lines longer than the buffer arrive in pieces and are joined again.
    while (fgets(buf, sizeof buf, f))
        out += buf;
    int status = pclose(f);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    // the other process read the committed state, then its write was refused
    EXPECT_EQ(out, "N\n0\nORA-00054: resource busy and acquire with NOWAIT specified or timeout expired\n");
    db().commit();
    // Only this process's row is there: the refused insert was not carried out later, once the
    // transaction had ended.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 31"), 1);
}

TEST_F(ConcurrencyTest, SeveralProcessesWriteOneFolderWithoutCorruptingIt)
{
    const int processes = 3, rows = 40;
    std::vector<FILE*> children;
    // popen does not wait for the program, so all children are started before any output is read
    // and they write at the same time.
    for (int p = 0; p < processes; ++p) {
        std::string cmd =
            std::string("ZEPTA_PASSWORD=demo '") + ZEPTA_SQL_PROGRAM + "' '" + folder().string() + "' --user DEMO";
        // Each round inserts one row and draws one sequence value, so a child prints 40 values.
        // Child p uses key 100 + p, which gives the keys 100 to 102.
        for (int r = 0; r < rows; ++r)
            cmd += " -e \"INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (" + std::to_string(100 + p) +
                ", " + std::to_string(r) + ")\" -e \"SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL N FROM DUAL\"";
        cmd += " 2>&1";
        FILE* f = popen(cmd.c_str(), "r");
        ASSERT_NE(f, nullptr);
        children.push_back(f);
    }
    // this process writes in transactions meanwhile
    for (int r = 0; r < rows; r += 4) {
        db::Transaction t(db());
        for (int k = r; k < r + 4; ++k)
            db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (99, :n)", {{"n", k}});
        db().queryValue("SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL");
        t.commit();
    }
    // Gathers the sequence values from all children, so that a value given to two processes is
    // caught.
    std::set<std::int64_t> handedOut;
    for (FILE* f : children) {
        char line[256];
        while (fgets(line, sizeof line, f)) {
            // Only lines starting with a digit are sequence values; the column heading N is passed
            // over. insert reports false in second when the value was already there.
            if (std::isdigit(static_cast<unsigned char>(line[0]))) {
                EXPECT_TRUE(handedOut.insert(std::atoll(line)).second) << line;
            }
        }
        int status = pclose(f);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 3 processes times 40 rows is 120 distinct values. A statement that failed would leave this
    // short.
    EXPECT_EQ(handedOut.size(), static_cast<std::size_t>(processes * rows));
    // Keys 99 to 102 cover this process and the three children: 4 times 40 is 160 rows.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE BETWEEN 99 AND 102"),
              (processes + 1) * rows);
    for (const char* file : {"schemas.db", "autonomous.db"}) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2((folder() / file).string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // Opens the files directly with SQLite, past the engine. The check gives a single row "ok"
        // when it finds no damage, otherwise a description of the problem.
        sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") << file;
        // The statement must be finalized before the close: sqlite3_close refuses a connection
        // that still has statements.
        sqlite3_finalize(st);
        sqlite3_close(h);
    }
}

} // namespace
