// Sessions and statements: logins, binds, column names and types, values, blocks with binds,
// the private session table.
#include "platform/db/engine/Connection.h"
#include "TestRoutines.h"
#include "tests/support/DbFixture.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>

namespace db = platform::db;
using db::ColumnType;
using db::Value;

namespace {

class ConnectionTest : public zepta::test::DbTest { };

TEST_F(ConnectionTest, LoginChecksUserAndPasswordAndReportsTheUserInUpperCase)
{
    // The user name is accepted in any case and reported in upper case. The password is compared
    // exactly, as the pair DEMO and Demo below shows.
    EXPECT_EQ(db::Connection::open(folder(), "demo", "demo").user(), "DEMO");
    // A wrong password, an empty one and an unknown user all give the same code, so the error does
    // not tell which part was wrong.
    for (auto [user, password] : {std::pair {"DEMO", "Demo"}, std::pair {"DEMO", ""}, std::pair {"NOBODY", "demo"}}) {
        try {
            db::Connection::open(folder(), user, password);
            ADD_FAILURE() << user << " opened with " << password;
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 1017);
        }
    }
    EXPECT_THROW(db::Connection::open(folder() / "missing", "DEMO", "demo"), db::DatabaseError);
}

TEST_F(ConnectionTest, NamedNumericAndRepeatedBindsAndLiteralColons)
{
    // Colons inside literals and comments make no parameter here, whereas the dataset's
    // Params::Parse does list names found in comments. :Valor and :valor are one parameter,
    // reported once in upper case.
    db::Statement st = db().prepare(
        "SELECT ':x' A, 'a::b' B /* :comentario */ FROM DUAL WHERE :Valor = :1 AND :valor IS NOT NULL -- :linha");
    EXPECT_EQ(st.parameterNames(), (std::vector<std::string> {"VALOR", "1"}));
    // bind takes the name with or without its leading colon. One call fills both uses of VALOR,
    // and the row comes back because 5 = 5.
    st.bind(":VALOR", Value(5));
    st.bind("1", Value(5));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).asText(), ":x");
    EXPECT_EQ(st.value(1).asText(), "a::b");
    EXPECT_THROW(st.bind("NAO_EXISTE", Value(1)), db::DatabaseError);
}

TEST_F(ConnectionTest, AKeyBoundAsTextFindsANumberColumn)
{
    db::Statement st =
        db().prepare("SELECT RAZAO_SOCIAL FROM ZEPTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\nAND (UF IS NOT NULL)");
    // The text "2" is compared as the number 2 with the numeric key, so exactly one company is
    // found.
    st.bind("1", Value("2"));
    ASSERT_TRUE(st.step());
    // Columns can be read by name in any case.
    EXPECT_EQ(st.value("razao_social").asText(), "Frigorífico Demonstração Filial Goiás");
    EXPECT_FALSE(st.step());
}

TEST_F(ConnectionTest, ATextBoundAgainstANumberComparesAsANumber)
{
    // FLAG switches the filter off when it is 0. With "0" the first half is true for both
    // entities, giving 2; with "1" only the active one is left, giving 1.
    const char* sql = "SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE WHERE (:FLAG = 0 OR ATIVA = :FLAG) AND 1 <= :um";
    EXPECT_EQ(db().queryValue(sql, {{"FLAG", "0"}, {"um", "1"}}).asInteger(), 2);
    EXPECT_EQ(db().queryValue(sql, {{"FLAG", "1"}, {"um", 1}}).asInteger(), 1);
    // A text that is no number raises an error when compared with one; it does not simply fail to
    // match.
    EXPECT_THROW(db().queryValue(sql, {{"FLAG", "x"}, {"um", 1}}), db::DatabaseError);
}

TEST_F(ConnectionTest, ABoundEmptyTextIsNull)
{
    db().execute("INSERT INTO ZEPTA.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( :CHAVE , :DADOS )",
                 {{"CHAVE", 7}, {"DADOS", std::string()}});
    EXPECT_EQ(
        db().queryValue("SELECT COUNT(*) FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 7 AND CARACTER IS NULL").asInteger(), 1);
    // an empty parameter matches nothing with '=' and every non-null row with LIKE '%' || x || '%'
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE WHERE NOME = :p", {{"p", ""}}).asInteger(), 0);
    // The NULL adds nothing to the concatenation, so the pattern becomes '%%' and both entities
    // match.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE WHERE NOME LIKE '%' || :p || '%'", {{"p", ""}})
                  .asInteger(),
              2);
}

TEST(Value, AnEmptyTextIsNullHoweverItIsMade)
{
    // The length 3 keeps the zero byte inside the text; without it the string would end after "a".
    const std::string vazio, texto("a\0b", 3);
    for (const Value& v : {Value(""), Value(vazio), Value(std::string_view()), Value(std::string())}) {
        EXPECT_TRUE(v.isNull());
        EXPECT_EQ(v.asTextRef(), "");
    }
    // Whichever way the value is made, all three bytes must survive: a text ends at its length,
    // not at the first zero byte.
    for (const Value& v : {Value(texto), Value(std::string_view(texto)), Value(std::string(texto))}) {
        EXPECT_EQ(v.kind(), Value::Kind::Text);
        EXPECT_EQ(v.asTextRef(), texto);
    }
    // A text holding a number can be read as one, but its kind stays Text until asked.
    EXPECT_EQ(Value("12").asInteger(), 12);
    EXPECT_EQ(Value("2.5").asNumber(), 2.5);
}

TEST_F(ConnectionTest, AColumnIsReadOnlyFromTheCurrentRowAndWithinTheSelectList)
{
    db::Statement st = db().prepare("SELECT 1 UM, 'dois' DOIS FROM DUAL");
    // Gives the error code of reading column i, or 0 when the read is allowed. It tries value and
    // view in turn and expects both to answer alike, so each check below covers the two.
    const auto refusal = [&](int i) {
        int value = 0, view = 0;
        try {
            st.value(i);
        } catch (const db::DatabaseError& e) {
            value = e.code();
        }
        try {
            st.view(i);
        } catch (const db::DatabaseError& e) {
            view = e.code();
        }
        EXPECT_EQ(value, view) << i;
        return value;
    };
    EXPECT_EQ(refusal(0), 1002); // no row yet
    ASSERT_TRUE(st.step());
    // Just below and just above the two valid indexes, 0 and 1, and the smallest int, in case the
    // index is used in arithmetic before it is checked.
    for (int i : {-1, 2, std::numeric_limits<int>::min()})
        EXPECT_EQ(refusal(i), 1007) << i;
    EXPECT_EQ(refusal(1), 0);
    EXPECT_EQ(st.view(1).bytes, "dois");
    EXPECT_EQ(st.value(0).asInteger(), 1);
    EXPECT_FALSE(st.step());
    EXPECT_EQ(refusal(0), 1002); // past the last row
    // After a reset the statement stands before its first row again, so a read is refused until
    // the next step.
    st.reset();
    EXPECT_EQ(refusal(0), 1002);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(1).asText(), "dois");
}

TEST_F(ConnectionTest, ColumnTypesBeforeTheFirstRow)
{
    // The condition 1 = 0 returns no row, so each type must come from the column's declaration or
    // from the expression itself.
    db::Statement st = db().prepare("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO, '  ' A, '    ' B, 0 N, SYSDATE D, "
                                    "UF FROM ZEPTA_FIS.EMPRESA WHERE 1 = 0");
    ASSERT_EQ(st.columnCount(), 8);
    auto t = [&](int i) { return st.columnType(i); };
    EXPECT_EQ(t(0).kind, ColumnType::Kind::Integer);
    EXPECT_EQ(t(0).precision, 4);
    EXPECT_EQ(t(1).kind, ColumnType::Kind::Text);
    EXPECT_EQ(t(1).size, 100);
    EXPECT_EQ(t(2).kind, ColumnType::Kind::Blob);
    EXPECT_EQ(t(3).kind, ColumnType::Kind::Text);
    // The size of a literal is its length with blanks counted: two blanks give 2, four give 4.
    EXPECT_EQ(t(3).size, 2);
    EXPECT_EQ(t(4).size, 4);
    // The literal 0 is a Number, not an Integer; Integer is what the declared column
    // CODIGO_EMPRESA gives.
    EXPECT_EQ(t(5).kind, ColumnType::Kind::Number);
    EXPECT_EQ(t(6).kind, ColumnType::Kind::Date);
    EXPECT_EQ(t(7).kind, ColumnType::Kind::Text);
    EXPECT_EQ(t(7).size, 2);
    EXPECT_FALSE(st.step());
    // With a star the columns come from the table, and index 2 is its date column, found without a
    // row being read.
    EXPECT_EQ(db().prepare("SELECT * FROM ZEPTA.CLAUSULA_IN").columnType(2).kind, ColumnType::Kind::Date);
}

// Expressions that surely give numbers are numbers before any row says so (a screen's amount
// formatted on a new row of an empty query); one that may give a text or a date is not.
TEST_F(ConnectionTest, NumberExpressionsBeforeTheFirstRow)
{
    // What decides is every result a row could give. DECODE with a number in each branch is a
    // Number, and a NULL branch in a CASE does not change that. Expressions that give text come
    // out as Unknown, not Text, while a date plus a number stays a Date.
    const struct {
        const char* expr;
        ColumnType::Kind kind;
    } casos[] = {
        {"CODIGO_EMPRESA * 2", ColumnType::Kind::Number},
        {"-(CODIGO_EMPRESA + 1)", ColumnType::Kind::Number},
        {"ROUND(CODIGO_EMPRESA / 3, 2)", ColumnType::Kind::Number},
        {"NVL(SUM(CODIGO_EMPRESA), 0)", ColumnType::Kind::Number},
        {"DECODE(UF, 'MS', LENGTH(UF), CODIGO_EMPRESA * 1.5)", ColumnType::Kind::Number},
        {"CASE WHEN UF = 'MS' THEN NULL ELSE CODIGO_EMPRESA / 2 END", ColumnType::Kind::Number},
        {"DECODE(UF, 'MS', RAZAO_SOCIAL, UF)", ColumnType::Kind::Unknown},
        {"NVL(UF, RAZAO_SOCIAL)", ColumnType::Kind::Unknown},
        {"SYSDATE + 1", ColumnType::Kind::Date},
        {"UF || CODIGO_EMPRESA", ColumnType::Kind::Unknown},
    };
    for (const auto& c : casos) {
        db::Statement st = db().prepare(std::string("SELECT ") + c.expr + " X FROM ZEPTA_FIS.EMPRESA WHERE 1 = 0");
        EXPECT_EQ(st.columnType(0).kind, c.kind) << c.expr;
    }
}

TEST_F(ConnectionTest, DatesNumbersAndBlobsKeepTheirKinds)
{
    // The time of day, 14:05, is there to show that a date keeps it when stored and read back.
    const double day = platform::sys::encodeDateTime({2024, 3, 7, 14, 5, 0, 0});
    db::Blob logo {0, 1, 2, 255};
    db().execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, NUMERO, DATA) VALUES (8, :n, :d)",
                 {{"n", 2.25}, {"d", Value::date(day)}});
    db().execute("UPDATE ZEPTA_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 1", {{"l", Value(logo)}});
    // Adding a number to a date column must still give a Date, not the bare number underneath.
    db::Statement st = db().prepare("SELECT NUMERO, DATA, DATA + 1 AMANHA FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 8");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).kind(), Value::Kind::Number);
    EXPECT_DOUBLE_EQ(st.value(0).asNumber(), 2.25);
    EXPECT_EQ(st.value(1).kind(), Value::Kind::Date);
    EXPECT_EQ(st.value(1).asText(), "2024-03-07 14:05:00");
    EXPECT_EQ(st.value(2).kind(), Value::Kind::Date);
    // No company has been set in this session yet, so GET_EMPRESA is NULL, the comparison matches
    // no row and the value is NULL although company 1 has a logo.
    EXPECT_EQ(
        db().queryValue("SELECT LOGOTIPO FROM ZEPTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = ZEPTA.PKG_ZEPTA.GET_EMPRESA")
            .isNull(),
        true);
    // With company 1 set, the same query finds the row. The bind is the floating 1.0 and still
    // matches the integer key.
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(:empresa); END;", {{"empresa", 1.0}});
    EXPECT_EQ(
        db().queryValue("SELECT LOGOTIPO FROM ZEPTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = ZEPTA.PKG_ZEPTA.GET_EMPRESA")
            .asBlob(),
        logo);
}

TEST_F(ConnectionTest, ABlocksOwnCommitOrRollbackIsRefusedWhileATransactionIsOpen)
{
    // Counts what the blocks below change. It runs on the session that owns the transaction, so it
    // sees pending work as well.
    const auto inativas = [this] {
        return db().queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE WHERE ATIVA = 0").asInteger();
    };
    const auto antes = inativas();
    db().begin();
    db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET NOME = 'pendente' WHERE CODIGO_ENTIDADE = 1001");
    // Each block changes every entity before it reaches the COMMIT or ROLLBACK, so work left
    // behind by the refused block would change the count.
    for (const char* bloco : {"BEGIN UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0; COMMIT; END;",
                              "BEGIN UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0; ROLLBACK; END;"}) {
        try {
            db().execute(bloco);
            ADD_FAILURE() << bloco;
        } catch (const db::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("inside a block is not allowed while a transaction is open"),
                      std::string::npos)
                << e.what();
        }
        // The block's own work is undone; the owner's is still pending, in its transaction.
        EXPECT_TRUE(db().inTransaction());
        EXPECT_EQ(inativas(), antes);
    }
    db().rollback();
    // The rename is gone after the owner's rollback, so neither block had committed it on the way.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE WHERE NOME = 'pendente'").asInteger(), 0);
    // Without a transaction open, a block commits its own work as before.
    db().execute("BEGIN UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 1001; COMMIT; END;");
    EXPECT_FALSE(db().inTransaction());
    // One more than at the start, since 1001 was still active before this block.
    EXPECT_EQ(inativas(), antes + 1);
}

TEST_F(ConnectionTest, RowsAffectedAndReturningInto)
{
    // Counts the rows matched, not those whose value changed: one of the two entities was already
    // active.
    EXPECT_EQ(db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 1"), 2);
    EXPECT_EQ(db().execute("UPDATE DUAL SET DUMMY = DUMMY"), 1);
    // A text that is only a comment is accepted and affects 0 rows.
    EXPECT_EQ(db().execute("/* inserido para permitir alterar */"), 0);
    db::Statement st = db().prepare("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES "
                                    "(ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL, 5, :nome) "
                                    "RETURNING ID_ENTIDADE INTO :id");
    // The target after INTO is an output, so it is not among the parameters to bind. It is read
    // with returned once the statement has run.
    EXPECT_EQ(st.parameterNames(), (std::vector<std::string> {"NOME"}));
    st.bind("nome", Value("Novo"));
    EXPECT_EQ(st.execute(), 1);
    EXPECT_EQ(st.returned("id").asInteger(), 3);
    EXPECT_EQ(db().execute("DELETE ZEPTA_VEN.ENTIDADE WHERE ID_ENTIDADE = :id", {{"id", 3}}), 1);
    // in a block, a bind target is the caller's bind; a variable target the block's variable
    db::Statement block =
        db().prepare("DECLARE v NUMBER; BEGIN UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 1 WHERE CODIGO_ENTIDADE = 1001 "
                     "RETURNING ID_ENTIDADE INTO v; UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 1 WHERE ID_ENTIDADE = v "
                     "RETURNING CODIGO_ENTIDADE INTO :codigo; END;");
    block.bind("codigo", Value());
    block.execute();
    EXPECT_EQ(block.returned("codigo").asInteger(), 1001);
}

// Every run counts once, a block's own statements included; fetching rows and preparing do not.
TEST_F(ConnectionTest, TheSessionCountsTheStatementsItRuns)
{
    db::Connection other = openAsDemo();
    // Counts are compared with this baseline because earlier work in the session may have counted
    // already.
    const std::uint64_t antes = db().statementCount();
    db::Statement st = db().prepare("SELECT CODIGO_ENTIDADE FROM ZEPTA_VEN.ENTIDADE");
    EXPECT_EQ(db().statementCount(), antes);
    int linhas = 0;
    while (st.step())
        ++linhas;
    // With a single row, counting per fetch and counting per run would give the same number, so
    // the test needs more than one.
    ASSERT_GT(linhas, 1);
    EXPECT_EQ(db().statementCount(), antes + 1);
    st.execute();
    db().execute("BEGIN UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 1 WHERE CODIGO_ENTIDADE = 1001;"
                 " UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 1 WHERE CODIGO_ENTIDADE = 1002; END;");
    // 2 for the two runs of the query, then 3 for the block: the block itself and its two updates.
    EXPECT_EQ(db().statementCount(), antes + 2 + 3);
    EXPECT_EQ(other.statementCount(), 0u);
}

TEST_F(ConnectionTest, BlocksTakeBindsAndPackageVariablesBelongToTheSession)
{
    // Must come before the statements below that call ZEPTA.PKG_TESTE.
    zepta::test::registerEngineTestRoutines();
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(:empresa); END;", {{"empresa", 2.0}});
    // Mixed case, line breaks and ::= for an assignment are all accepted. 21 * 2 leaves 42 in the
    // package variable, and the commit is allowed because no transaction is open.
    db().execute("Begin\n   zepta.pkg_teste.contador ::= :valor * 2; commit;\nEnd;", {{"valor", 21}});
    db().execute("BEGIN\n UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = :a\n WHERE CODIGO_ENTIDADE = :c;\nEND;",
                 {{"a", 0}, {"c", 1001}});
    EXPECT_EQ(db().queryValue("SELECT ZEPTA.PKG_ZEPTA.GET_EMPRESA FROM DUAL").asInteger(), 2);
    EXPECT_EQ(db().packageVariable("ZEPTA.PKG_TESTE.CONTADOR").asInteger(), 42);
    // Entity 1001, just switched off, and the one that was inactive from the start.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_VEN.ENTIDADE WHERE ATIVA = 0").asInteger(), 2);
    db::Connection other = openAsDemo();
    // The second session starts with its own package state: no company set, and the counter at 0
    // instead of 42.
    EXPECT_TRUE(other.queryValue("SELECT ZEPTA.PKG_ZEPTA.GET_EMPRESA FROM DUAL").isNull());
    EXPECT_EQ(other.packageVariable("ZEPTA.PKG_TESTE.CONTADOR").asInteger(), 0);
    // out binds of a block
    db::Statement st = db().prepare("BEGIN :r := ZEPTA.PKG_TESTE.SOMA(:a, 1); END;");
    // Only the input is bound. The block assigns :r itself, 4 + 1, and returned reads it
    // afterwards.
    st.bind("a", Value(4));
    st.execute();
    EXPECT_EQ(st.returned("r").asNumber(), 5);
    // The output of the first call feeds the second: 3 doubles to 6 in d, and 6 to 12 in :x. The
    // second call passes its output by parameter name.
    db::Statement out = db().prepare(
        "DECLARE d NUMBER; BEGIN ZEPTA.PKG_TESTE.DOBRA(:v, d); ZEPTA.PKG_TESTE.DOBRA(d, p_dobro => :x); END;");
    out.bind("v", Value(3));
    out.execute();
    EXPECT_EQ(out.returned("x").asInteger(), 12);
}

TEST_F(ConnectionTest, TheSessionTableIsPrivateAndNeverReachesTheDisk)
{
    // A distinctive text, so that finding it in a file's bytes could not be chance.
    const std::string secret = "S3gredo-da-conexao-9f2c";
    db().execute("INSERT INTO ZEPTA.ZEPTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*PASSWORD', :p, 1)",
                 {{"p", secret}});
    db().begin();
    db().execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1)");
    db().commit();
    // Still there after a transaction was committed in between: the private rows last longer than
    // one transaction.
    EXPECT_EQ(db().queryValue("SELECT C_VALUE FROM ZEPTA.ZEPTA_SESSION WHERE NAME = '*BDE*PASSWORD'").asText(), secret);
    db::Connection other = openAsDemo();
    EXPECT_EQ(other.queryValue("SELECT COUNT(*) FROM ZEPTA.ZEPTA_SESSION").asInteger(), 0);
    // Reads each file in the folder as raw bytes, whatever its format. The extra parentheses
    // around the first iterator keep the line from being taken for a function declaration.
    for (auto& e : std::filesystem::directory_iterator(folder())) {
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(secret), std::string::npos) << e.path();
    }
}

TEST_F(ConnectionTest, FunctionsRaiseTheirErrorsToTheCaller)
{
    zepta::test::registerEngineTestRoutines();
    try {
        db().queryValue("SELECT CODIGO_EMPRESA FROM ZEPTA_FIS.EMPRESA WHERE ZEPTA.PKG_TESTE.FALHA('x') = 1");
        ADD_FAILURE();
    } catch (const db::DatabaseError& e) {
        // a procedure used as a function
        EXPECT_EQ(e.code(), 6553);
    }
    try {
        // The minus sign in the middle makes the text no number. The whole message is compared,
        // with the code padded to five digits.
        db().queryValue("SELECT TO_NUMBER('12-3') FROM DUAL");
        ADD_FAILURE();
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01722: invalid number");
    }
}

} // namespace

namespace {

TEST_F(ConnectionTest, UsersComeFromTheOwnersScriptsOnly)
{
    // The password is quoted, so its capitals and its blank count and must be given exactly at
    // login, while the user name may be in any case.
    db::Database::runScript(folder(), "CREATE USER SUPERVISOR IDENTIFIED BY \"Segredo 1\";");
    EXPECT_EQ(db::Connection::open(folder(), "supervisor", "Segredo 1").user(), "SUPERVISOR");
    // The session that was already open sees the new user without logging in again.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ALL_USERS WHERE USERNAME = 'SUPERVISOR'").asInteger(), 1);
    try {
        // The same kind of statement through a session is refused with code 1031; users are
        // created only by a script run on the folder.
        db().execute("CREATE USER INTRUSO IDENTIFIED BY x");
        ADD_FAILURE();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 1031);
    }
}

} // namespace
