// Finished statements reused by the session: bindings cleared on reuse, a statement in use never
// handed to a nested call, schema changes dropping what was kept, and the cache's own rules.
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/Session.h"
#include "tests/support/DbFixture.h"
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

namespace db = platform::db;
using db::Value;

namespace {

class StatementCacheTest : public zepta::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (int n = 1; n <= 4; ++n)
            db().execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :n)", {{"n", n}});
    }
    db::StatementCache& cache() { return *db().impl().statements; }
};

const char* const kAte = "SELECT NUMERO FROM ZEPTA.CLAUSULA_IN WHERE NUMERO <= :n ORDER BY NUMERO";

TEST_F(StatementCacheTest, AReusedStatementStartsWithNoBindingsAndFreshRows)
{
    const char* sql = "SELECT :a || '-' || :b FROM DUAL";
    {
        db::Statement st = db().prepare(sql);
        st.bind("a", Value("x"));
        st.bind("b", Value("y"));
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.value(0).asText(), "x-y");
    }
    const std::size_t kept = cache().size();
    db::Statement st = db().prepare(sql);
    EXPECT_EQ(cache().size(), kept - 1) << "the kept statement was taken";
    st.bind("a", Value("z"));
    // b was bound by the earlier use only: the reused statement refuses it as never given.
    try {
        st.step();
        ADD_FAILURE() << "b kept the earlier use's value";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 1008) << e.what();
    }

    // Left in the middle of its rows, a statement comes back from the start.
    {
        db::Statement meio = db().prepare(kAte);
        meio.bind("n", Value(4));
        ASSERT_TRUE(meio.step());
    }
    db::Statement de_novo = db().prepare(kAte);
    de_novo.bind("n", Value(4));
    std::vector<std::int64_t> linhas;
    while (de_novo.step())
        linhas.push_back(de_novo.value(0).asInteger());
    EXPECT_EQ(linhas, (std::vector<std::int64_t> {1, 2, 3, 4}));
}

TEST_F(StatementCacheTest, ANestedCallOfTheSameTextPreparesItsOwn)
{
    // A function that runs, per row of its caller, the very text its caller is reading.
    db::Catalog::global().addFunction("ZEPTA.PKG_TESTE_CACHE.QUANTOS_ATE", {"P_N"}, [](db::RoutineCall& call) {
        db::Statement st = call.connection.prepare(kAte);
        st.bind("n", call.arg(0));
        std::int64_t n = 0;
        while (st.step())
            ++n;
        return Value(n);
    });
    db::Statement externa = db().prepare(kAte);
    externa.bind("n", Value(4));
    std::vector<std::int64_t> linhas, contagens;
    while (externa.step()) {
        linhas.push_back(externa.value(0).asInteger());
        contagens.push_back(
            db().queryValue("SELECT ZEPTA.PKG_TESTE_CACHE.QUANTOS_ATE(:n) FROM DUAL", {{"n", externa.value(0)}})
                .asInteger());
    }
    EXPECT_EQ(linhas, (std::vector<std::int64_t> {1, 2, 3, 4})) << "the outer rows go on undisturbed";
    EXPECT_EQ(contagens, (std::vector<std::int64_t> {1, 2, 3, 4}));
}

TEST_F(StatementCacheTest, SchemaChangesDropWhatWasKept)
{
    db::Connection gestor = zepta::test::openAsAdmin(folder());
    db::StatementCache& kept = *gestor.impl().statements;
    gestor.execute("CREATE TABLE ZEPTA.TESTE_CACHE (A NUMBER(5))");
    const char* sql = "SELECT * FROM ZEPTA.TESTE_CACHE";
    EXPECT_EQ(gestor.prepare(sql).columnCount(), 1);
    ASSERT_GT(kept.size(), 0u);
    gestor.execute("ALTER TABLE ZEPTA.TESTE_CACHE ADD (B VARCHAR2(10))");
    EXPECT_EQ(kept.size(), 0u);
    db::Statement st = gestor.prepare(sql);
    ASSERT_EQ(st.columnCount(), 2) << "described from the new table before its first row";
    EXPECT_EQ(st.columnType(1).kind, db::ColumnType::Kind::Text);
}

TEST_F(StatementCacheTest, AStatementMayOutliveItsSession)
{
    std::optional<db::Statement> st;
    {
        db::Connection c = openAsDemo();
        st.emplace(c.prepare("SELECT 1 FROM DUAL"));
    }
    st.reset(); // gives its handle back to a closed cache: finalized, nothing kept
}

// The cache's own rules, on a handle of its own.
TEST(StatementCacheRules, OnePerTextAndHandleTheOldestGoesAndClosingFinalizes)
{
    sqlite3 *h = nullptr, *outro = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(":memory:", &outro), SQLITE_OK);
    auto prepara = [](sqlite3* handle, const char* sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(handle, sql, -1, &st, nullptr), SQLITE_OK);
        return st;
    };
    {
        db::StatementCache cache(2);
        sqlite3_stmt* a = prepara(h, "SELECT 1");
        cache.give(h, "SELECT 1", a);
        cache.give(h, "SELECT 1", prepara(h, "SELECT 1")); // a second of that text is finalized
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_EQ(cache.take(outro, "SELECT 1"), nullptr) << "another handle has none";
        cache.give(outro, "SELECT 1", prepara(outro, "SELECT 1"));
        EXPECT_EQ(cache.size(), 2u);
        cache.give(h, "SELECT 2", prepara(h, "SELECT 2")); // full: the oldest, a, goes
        EXPECT_EQ(cache.size(), 2u);
        EXPECT_EQ(cache.take(h, "SELECT 1"), nullptr);
        sqlite3_stmt* dois = cache.take(h, "SELECT 2");
        ASSERT_NE(dois, nullptr);
        EXPECT_EQ(cache.take(h, "SELECT 2"), nullptr) << "taken means gone from the cache";
        cache.close();
        EXPECT_EQ(cache.size(), 0u);
        cache.give(h, "SELECT 2", dois);
        EXPECT_EQ(cache.size(), 0u) << "a closed cache keeps nothing";
    }
    // Every statement was finalized, so both handles close at once.
    EXPECT_EQ(sqlite3_close(h), SQLITE_OK);
    EXPECT_EQ(sqlite3_close(outro), SQLITE_OK);
}

} // namespace
