// Decimal arithmetic: the number type at its edges, how the translator writes arithmetic (integer
// and date arithmetic and plain comparisons stay SQLite's own), and binds and kinds of results.
// The answers of the dialect itself are in tests/data/sql/decimal.test.
#include "platform/db/engine/Decimal.h"
#include "platform/db/engine/Translator.h"
#include "tests/support/DbFixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace db = platform::db;
namespace dt = platform::db::detail;
using db::Value;

namespace {

double sum(double a, double b) { return dt::toDouble(dt::add(dt::decimalOf(a), dt::decimalOf(b))); }
double product(double a, double b) { return dt::toDouble(dt::multiply(dt::decimalOf(a), dt::decimalOf(b))); }
double quotient(double a, double b) { return dt::toDouble(dt::divide(dt::decimalOf(a), dt::decimalOf(b))); }

TEST(DecimalNumber, OperandsReadAsTheyShowAndResultsComeBackAsTheNearestDouble)
{
    // a double reads as its shortest digits, 15 at most
    EXPECT_EQ(sum(0.1, 0.2), 0.3);
    EXPECT_EQ(sum(0.30000000000000004, 0), 0.3);
    EXPECT_EQ(sum(-0.1, -0.2), -0.3);
    EXPECT_EQ(product(1.1, 1.1), 1.21);
    EXPECT_EQ(product(-1.15, 100), -115);
    EXPECT_EQ(product(9999999999999.99, 0.0001), 999999999.999999);
    EXPECT_EQ(sum(9999999999999.99, 9999999999999.99), 19999999999999.98);
    // magnitudes too far apart to align: the smaller one is below the result's digits
    EXPECT_EQ(sum(1e300, 1e-300), 1e300);
    EXPECT_EQ(sum(123456789012345, 1e-25), 123456789012345.0);
    EXPECT_EQ(sum(1e-300, 2e-300), 3e-300);
    // a large integer halfway between two doubles: the tiny operand decides the side
    EXPECT_EQ(sum(-6.63838833401e17, -1.5767405e-44), -6.638388334010001e17);
    EXPECT_EQ(sum(-6.63838833401e17, 1.5767405e-44), -6.6383883340099994e17);
    // quotients: the nearest double of the exact quotient
    EXPECT_EQ(quotient(1, 3), 1.0 / 3);
    EXPECT_EQ(quotient(-2, 3), -2.0 / 3);
    EXPECT_EQ(quotient(0.3, 0.1), 3);
    EXPECT_EQ(quotient(1, 1e-300), 1e300);
    EXPECT_EQ(quotient(1e-300, 1e300), 0);
    // past the double's range: an infinity, which the engine reports as an overflow
    EXPECT_TRUE(std::isinf(product(1e300, 1e300)));
    EXPECT_TRUE(std::isinf(quotient(-1e300, 1e-300)));
}

TEST(DecimalNumber, SumsOfManyValuesStayExact)
{
    dt::Decimal s;
    for (int i = 0; i < 10000; ++i)
        s = dt::add(s, dt::decimalOf(0.01));
    EXPECT_EQ(dt::toDouble(s), 100);
    std::int64_t whole = 0;
    EXPECT_TRUE(dt::integerOf(s, whole));
    EXPECT_EQ(whole, 100);
    s = dt::add(s, dt::decimalOf(0.5));
    EXPECT_FALSE(dt::integerOf(s, whole));
    // integers past 64 bits add exactly in the 128-bit coefficient
    dt::Decimal big = dt::add(dt::decimalOf(INT64_MAX), dt::decimalOf(INT64_MAX));
    EXPECT_FALSE(dt::integerOf(big, whole));
    EXPECT_EQ(dt::toDouble(big), 2.0 * static_cast<double>(INT64_MAX));
}

TEST(DecimalNumber, RemaindersKeepTheSignOfTheDividend)
{
    auto mod = [](double a, double b) {
        dt::Decimal r;
        EXPECT_TRUE(dt::remainder(dt::decimalOf(a), dt::decimalOf(b), r));
        return dt::toDouble(r);
    };
    EXPECT_EQ(mod(1.1, 0.1), 0);
    EXPECT_EQ(mod(-5.5, 2), -1.5);
    EXPECT_EQ(mod(5.5, -2), 1.5);
    dt::Decimal r;
    EXPECT_FALSE(dt::remainder(dt::decimalOf(1e300), dt::decimalOf(1e-300), r));
}

// What the translator writes for a statement, over a dictionary of one table.
std::string sqlite(const std::string& sql)
{
    static const dt::Dictionary dict = [] {
        dt::Dictionary d;
        d.integerColumns = {"ID", "QUANTIDADE"};
        d.numberColumns = {"ID", "QUANTIDADE", "VALOR"};
        d.dateColumns = d.dateOnlyColumns = {"DATA"};
        return d;
    }();
    return dt::translate(sql, dict, db::Catalog::global()).sql;
}

TEST(DecimalTranslation, IntegerAndDateArithmeticAndPlainComparisonsStaySQLitesOwn)
{
    // native: no decimal function is written at all
    struct Case {
        const char* sql;
        const char* written;
        bool native;
    };
    const Case cases[] = {
        {"SELECT ID + 1 X FROM T WHERE ID = :A", "ID + 1", true},
        {"SELECT ID FROM T WHERE ID = :A", "WHERE ID = ZNUM(?1)", true},
        {"SELECT ID FROM T WHERE VALOR = 0.3", "WHERE VALOR = 0.3", true},
        {"SELECT ID FROM T WHERE VALOR >= :V AND VALOR < :W", "WHERE VALOR >= ZNUM(?1) AND VALOR < ZNUM(?2)", true},
        {"SELECT QUANTIDADE * 2 - COUNT(*) X FROM T", "QUANTIDADE * 2 - COUNT (*)", true},
        {"SELECT SUM(QUANTIDADE) X FROM T", "SUM (QUANTIDADE)", true},
        {"SELECT DATA + 1 X FROM T", "DATA + 1", true},
        {"SELECT TRUNC(SYSDATE) - DATA X FROM T", "TRUNC (ZSYSDATE()) - DATA", true},
        {"SELECT VALOR + 1 X FROM T", "ZADD(VALOR, 1)", false},
        {"SELECT ID FROM T WHERE VALOR * QUANTIDADE > :LIMITE", "ZMUL(VALOR, QUANTIDADE) > ZNUM(?1)", false},
        {"SELECT 0.1 + 0.2 * 3 - ID X FROM T", "ZSUB(ZADD(0.1, ZMUL(0.2, 3)), ID)", false},
        {"SELECT ID / 2 X FROM T", "ZDIV(ID, 2)", false},
        {"SELECT :A + 1 X FROM DUAL", "ZADD(?1, 1)", false},
        {"SELECT SUM(VALOR) X, AVG(DISTINCT VALOR * 2) Y FROM T",
         "ZSUM (VALOR) AS \"X\", ZAVG (DISTINCT ZMUL(VALOR, 2))", false},
        {"SELECT SYSDATE - 1 / 24 X FROM DUAL", "ZSYSDATE() - ZDIV(1, 24)", false},
        {"SELECT (DATA - DATA) / 7 X FROM T", "ZDIV((DATA - DATA), 7)", false},
    };
    for (const Case& c : cases) {
        const std::string out = sqlite(c.sql);
        EXPECT_NE(out.find(c.written), std::string::npos) << c.sql << "\n" << out;
        if (c.native) {
            for (const char* f : {"ZADD", "ZSUB", "ZMUL", "ZDIV", "ZSUM"})
                EXPECT_EQ(out.find(f), std::string::npos) << out;
        }
    }
}

class DecimalSession : public zepta::test::DbTest { };

TEST_F(DecimalSession, BindsTakePartAndResultsKeepTheirKinds)
{
    const char* sql = "SELECT CASE WHEN :A + 0.2 = 0.3 THEN 'Y' ELSE 'N' END FROM DUAL";
    EXPECT_EQ(db().queryValue(sql, {{"A", 0.1}}).asText(), "Y");
    EXPECT_EQ(db().queryValue(sql, {{"A", "0,1"}}).asText(), "Y");
    EXPECT_THROW(db().queryValue(sql, {{"A", "x"}}), db::DatabaseError);
    EXPECT_TRUE(db().queryValue(sql, {{"A", Value()}}).asText() == "N");
    // integers stay integers; other results are numbers, as they always were
    EXPECT_EQ(db().queryValue("SELECT :N * 2 FROM DUAL", {{"N", 3}}), Value(6));
    EXPECT_EQ(db().queryValue("SELECT 0.5 + 0.5 FROM DUAL").kind(), Value::Kind::Number);
    EXPECT_EQ(db().queryValue("SELECT 6 / 3 FROM DUAL").kind(), Value::Kind::Number);
    EXPECT_EQ(db().queryValue("SELECT SUM(QUANTIDADE * 0.5) FROM (SELECT 2 QUANTIDADE FROM DUAL)").kind(),
              Value::Kind::Number);
    EXPECT_EQ(db().queryValue("SELECT 0.1 + 0.2 FROM DUAL").asText(), "0.3");
}

TEST_F(DecimalSession, AChainOfOperatorsPastTheParsersDepthIsRefused)
{
    std::string sql = "SELECT 0.1";
    for (int i = 0; i < 5000; ++i)
        sql += " + 0.1";
    try {
        db().queryValue(sql + " FROM DUAL");
        ADD_FAILURE() << "ran";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 935);
    }
}

TEST_F(DecimalSession, BlocksComputeInDecimalToo)
{
    db::Statement st = db().prepare("BEGIN :R := 0.1 + 0.2; IF :R = 0.3 THEN :S := 'Y'; ELSE :S := 'N'; END IF; END;");
    st.bind("R", Value());
    st.bind("S", Value());
    st.execute();
    EXPECT_EQ(st.returned("S").asText(), "Y");
}

} // namespace
