// The engine's limits: a value past the size limit is refused with ORA-22835 and nothing is
// stored (it once went in as NULL with success), and a statement past one of SQLite's limits
// gets an error that says which limit and its number.
#include "platform/db/engine/Limits.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Structurer.h"
#include "tests/support/DbFixture.h"
#include <gtest/gtest.h>

namespace db = platform::db;
using db::Value;

namespace {

class LimitsTest : public zepta::test::DbTest { };

TEST_F(LimitsTest, AValuePastTheSizeLimitIsRefusedAndNothingIsStored)
{
    const std::size_t over = 65u * 1024 * 1024;
    const Value blob(db::Blob(over, 0x25));
    const Value text(std::string(over, 'x'));
    const char* insert = "INSERT INTO ZEPTA_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR,"
                         " DESCRICAO, NOME_ARQUIVO, ARQUIVO) VALUES (:id, 1, 'grande', 'grande.pdf', :arquivo)";
    for (const Value* v : {&blob, &text}) {
        try {
            db().execute(insert, {{"id", Value(1)}, {"arquivo", *v}});
            ADD_FAILURE() << "stored";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 22835);
            EXPECT_NE(e.text().find("actual: 68157440 bytes, maximum: 67108864 bytes, 64 MB"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS").asInteger(), 0);

    // the limit itself is stored, one byte more is refused
    db().execute(insert, {{"id", Value(3)}, {"arquivo", Value(db::Blob(64u * 1024 * 1024, 0x26))}});
    EXPECT_EQ(db().queryValue("SELECT ARQUIVO FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = 3")
                  .asBlob()
                  .size(),
              64u * 1024 * 1024);
    try {
        db().execute(insert, {{"id", Value(4)}, {"arquivo", Value(std::string(64u * 1024 * 1024 + 1, 'y'))}});
        ADD_FAILURE() << "stored";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 22835);
        EXPECT_NE(e.text().find("actual: 67108865 bytes, maximum: 67108864 bytes, 64 MB"), std::string::npos)
            << e.what();
    }
    db().execute("DELETE ZEPTA_FIN.TITULO_PAGAR_ANEXOS");

    // a stored row keeps what it had when its new content is refused
    const Value small(db::Blob(1024 * 1024, 0x41));
    db().execute(insert, {{"id", Value(2)}, {"arquivo", small}});
    EXPECT_THROW(db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR_ANEXOS SET ARQUIVO = :a WHERE ID_TITULO_PAGAR_ANEXOS = 2",
                              {{"a", blob}}),
                 db::DatabaseError);
    EXPECT_EQ(db().queryValue("SELECT ARQUIVO FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = 2")
                  .asBlob()
                  .size(),
              small.asBlob().size());
}

std::string repeated(const std::string& part, int n, const std::string& glue)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? glue : "") + part;
    return s;
}

TEST_F(LimitsTest, AStatementPastALimitSaysWhichLimit)
{
    struct Case {
        std::string sql;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {repeated("SELECT 1 FROM DUAL", 501, " UNION ALL "), 1795,
         "maximum number of UNION, INTERSECT and MINUS branches in a query is 500"},
        {"SELECT " + repeated("1", 2001, ", ") + " FROM DUAL", 1792,
         "maximum number of columns in a query, table or index is 2000"},
        {"SELECT " + repeated("1", 1100, " + ") + " FROM DUAL", 935, "expression nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.substr(0, 60));
        try {
            auto st = db().prepare(c.sql);
            for (auto& n : st.parameterNames())
                st.bind(n, Value(1));
            st.execute();
            ADD_FAILURE() << "ran";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
            EXPECT_NE(e.text().find(c.text), std::string::npos) << e.what();
        }
    }
}

// Sub-queries nest as deep as SQLite's parser holds them: each form runs at the level it holds
// and answers ORA-01778 one level past it (it once answered ORA-00935, which is about group
// functions); the module's heaviest form holds the engine's figure.
std::string nested(int levels, const std::string& base, const std::string& around)
{
    std::string s = base;
    for (int i = 1; i < levels; ++i) {
        const std::size_t at = around.find('@');
        s = around.substr(0, at) + s + around.substr(at + 1);
    }
    return s;
}

TEST_F(LimitsTest, SubqueriesNestAsDeepAsTheParserHoldsThemAndPastItSayTheirLimit)
{
    const struct {
        const char* form;
        int held;
        std::string (*statement)(int levels);
    } forms[] = {
        {"IN (SELECT ...)", 11,
         [](int n) {
             return "SELECT COUNT(*) FROM DUAL WHERE 1 IN " +
                 nested(n, "(SELECT 1 FROM DUAL)", "(SELECT 1 FROM DUAL WHERE 1 IN @)");
         }},
        {"FROM (SELECT ...)", 15, [](int n) { return nested(n + 1, "SELECT 1 X FROM DUAL", "SELECT X FROM (@)"); }},
        {"AND (... OR IN (SELECT ...))", db::limits::kSubqueryLevelsHeld,
         [](int n) {
             return "SELECT COUNT(*) FROM DUAL D WHERE D.DUMMY = 'X' AND (1 = 2 OR 1 IN " +
                 nested(n, "(SELECT 1 FROM DUAL)", "(SELECT 1 FROM DUAL D WHERE D.DUMMY = 'X' AND (1 = 2 OR 1 IN @))") +
                 ")";
         }},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        EXPECT_EQ(db().queryValue(f.statement(f.held)).asInteger(), 1);
        try {
            db().queryValue(f.statement(f.held + 1));
            ADD_FAILURE() << "ran one level past";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 1778) << e.what();
        }
    }
    // expressions past the parser's room, with no sub-query, say so
    try {
        db().queryValue("SELECT " + nested(45, "1", "CASE WHEN 1 = 1 THEN @ END") + " FROM DUAL");
        ADD_FAILURE() << "ran";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 935) << e.what();
    }
}

// || is no function call: thousands of operands run, whatever the limit of a function's arguments
TEST_F(LimitsTest, AConcatenationOfThousandsOfOperandsRuns)
{
    for (int n : {3000, 20000}) {
        auto st = db().prepare("SELECT LENGTH(" + repeated("'a'", n, " || ") + ") N FROM DUAL");
        ASSERT_TRUE(st.step()) << n;
        EXPECT_EQ(st.value(0).asInteger(), n);
    }
}

// The clause pass stops past its depth with ORA-01778, whatever brings it there (an outer join
// whose rewrite kept its marks was once structured again without end, to a crash)
TEST(ClausePassLimit, StopsPastItsDepth)
{
    const db::detail::Tokens t = db::detail::tokenize("SELECT 1 FROM DUAL");
    const db::detail::Dictionary dict;
    const auto at = [&](int depth) {
        return db::detail::Structurer {t, dict, db::Catalog::global(), {}, {}, true, nullptr, {}, 0, {}, depth};
    };
    auto within = at(db::limits::kMaxStructuringDepth - 1);
    EXPECT_NO_THROW(within.query(0, t.size()));
    auto past = at(db::limits::kMaxStructuringDepth);
    try {
        past.query(0, t.size());
        ADD_FAILURE() << "structured";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 1778) << e.what();
    }
}

} // namespace
