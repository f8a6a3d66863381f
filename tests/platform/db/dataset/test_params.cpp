/*
 * Follows named parameters from the SQL text to the engine: names are parsed out of the text,
 * values are typed and converted from text, and a Query binds them by name over a fake database.
 * The fake's state carries both directions: a test puts canned results in it, keyed by statement
 * text, and reads back a log of the statements run with their binds. Order matters in the Query
 * tests: the text comes first, then the values, then Open or ExecSQL, because each change of the
 * text rebuilds the parameter list.
 */
#include "FakeSession.h"
#include "platform/db/dataset/Query.h"
#include <fstream>
#include <gtest/gtest.h>

using namespace platform::db;
namespace sys = platform::sys;
using Names = std::vector<std::string>;

TEST(ParameterParsing, TableOfStatements)
{
    struct Case {
        const char* sql;
        Names names;
    };
    // Names are listed in order of first use and in the spelling of that use. Case does not make a
    // new name: :A, :b, :a, :B gives A and b.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :empresa", {"empresa"}},
        {"SELECT * FROM T WHERE A = :1", {"1"}},
        {"SELECT :A, :b FROM T WHERE X = :a OR Y = :B", {"A", "b"}}, // one value per name
        {"SELECT 'x:y' , \":nao\" FROM T WHERE A = :sim", {"sim"}}, // literals and quoted names
        {"SELECT 'it''s :no' FROM T WHERE A = :yes", {"yes"}},
        {"SELECT * FROM T /* AND B = :BLOCO */ WHERE A = :A", {"BLOCO", "A"}}, // comments count
        {"SELECT * FROM T -- :linha\nWHERE A = :A", {"linha", "A"}},
        {"BEGIN pkg.v ::= 1; x := :val; END;", {"val"}}, // :: and := are no parameters
        {"SELECT TO_CHAR(D, 'HH24:MI:SS') FROM T", {}},
        {"UPDATE T SET A = :A WHERE ID = :OLD_ID AND N = :\"OLD_Número Ordem Compra\"",
         {"A", "OLD_ID", "OLD_Número Ordem Compra"}},
        {"SELECT * FROM T WHERE A = :Situação", {"Situação"}},
        {"SELECT * FROM ( SELECT * FROM T WHERE E = :empresa ) WHERE K = :pChaveUnica", {"empresa", "pChaveUnica"}},
        {"SELECT 1 FROM DUAL WHERE :", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Params::Parse(c.sql), c.names) << c.sql;
}

TEST(ParameterParsing, QuotedNamesReachTheEngineAsPlainNames)
{
    // The two quoted names differ only in case, so they share one rename and the same generated
    // name stands in both places.
    auto p = detail::parseSql("DELETE FROM T WHERE N = :\"OLD_Número\" OR M = :\"old_número\"");
    ASSERT_EQ(p.renamed.size(), 1u);
    EXPECT_EQ(p.text, "DELETE FROM T WHERE N = :" + p.renamed[0].first + " OR M = :" + p.renamed[0].first);
    EXPECT_TRUE(detail::isOnlyComment("/* inserido para permitir alterar */\n"));
    EXPECT_TRUE(detail::isOnlyComment("  -- nada\n"));
    EXPECT_FALSE(detail::isOnlyComment("/* x */ UPDATE DUAL SET DUMMY = DUMMY"));
}

TEST(Param, TypedValuesAndConversionsFromText)
{
    Param p("DATA");
    p.SetDataType(FieldType::Date);
    p.SetAsString("31/12/2024");
    EXPECT_EQ(p.Value().kind(), Value::Kind::Date);
    EXPECT_EQ(p.AsDateTime(), sys::encodeDate(2024, 12, 31));
    EXPECT_THROW(p.SetAsString("32/12/2024"), ConversionError);

    Param n("VALOR");
    n.SetDataType(FieldType::Float);
    // The comma is the decimal separator here, so "1234,5" becomes 1234.5.
    n.SetAsString("1234,5");
    EXPECT_DOUBLE_EQ(n.Value().asNumber(), 1234.5);
    EXPECT_THROW(n.SetAsString("abc"), ConversionError);

    Param t("NOME");
    t.SetAsString("");
    EXPECT_TRUE(t.IsNull()); // the empty text is NULL
    // Bound tells a parameter set to NULL from one never set; ExecSQL refuses only the latter.
    EXPECT_TRUE(t.Bound());
    EXPECT_EQ(t.DataType(), FieldType::String);

    Param v("CHAVE");
    v.SetValue(Value(5.0)); // a value with its own type
    EXPECT_EQ(v.DataType(), FieldType::Float);
    v.Clear();
    EXPECT_TRUE(v.IsNull());
    EXPECT_EQ(v.DataType(), FieldType::Float);
}

TEST(Param, BlobFromFile)
{
    auto file = std::filesystem::temp_directory_path() / "zepta_param_blob.bin";
    {
        // The explicit length 4 keeps the zero byte, which would otherwise end the text. The
        // stream is a temporary, so the file is flushed and closed before LoadFromFile reads it.
        std::ofstream(file, std::ios::binary) << std::string("\x01\x02\x00\x03", 4);
    }
    Param p("ANEXO");
    p.LoadFromFile(file);
    EXPECT_EQ(p.DataType(), FieldType::Blob);
    EXPECT_EQ(p.AsBlob(), (Blob {1, 2, 0, 3}));
    std::filesystem::remove(file);
    EXPECT_THROW(p.LoadFromFile(file), DataSetError);
}

TEST(QueryParams, SettingTheTextClosesAndRebuildsKeepingValuesByName)
{
    zepta::test::FakeDb f;
    f.state.results["SELECT A FROM T WHERE E = :empresa"] = {{"A"}, {zepta::test::numCol()}, {{Value(1)}}};
    Query q(&f.db);
    q.SQL().Add("SELECT A FROM T WHERE E = :empresa");
    ASSERT_EQ(q.ParamCount(), 1);
    q.ParamByName("EMPRESA").SetAsFloat(7);
    q.Open();
    EXPECT_TRUE(q.Active());
    // The text changes while the query is open, so it closes. The parameter empresa is still in
    // the new text and keeps its 7; b is new and starts unbound.
    q.SQL().Add("AND B = :b");
    EXPECT_FALSE(q.Active());
    ASSERT_EQ(q.ParamCount(), 2);
    EXPECT_EQ(q.GetParams()[0].AsFloat(), 7);
    EXPECT_FALSE(q.GetParams()[1].Bound());
    EXPECT_THROW(q.ParamByName("nada"), DataSetError);
}

// The engine prepares the text of the one parse of each change: quoted names renamed, lines
// kept as set; running the statement again parses nothing.
TEST(QueryParams, EachChangeOfTheTextIsParsedOnce)
{
    zepta::test::FakeDb f;
    Query q(&f.db);
    q.SQL().SetLines({"UPDATE T SET A = :a", "WHERE N = :\"Nº Ordem\""});
    EXPECT_EQ(q.SQL().Count(), 2);
    EXPECT_EQ(q.ParseCount(), 1);
    q.ParamByName("a").SetAsFloat(7);
    q.ParamByName("Nº Ordem").SetAsFloat(1);
    q.ExecSQL();
    q.ExecSQL();
    EXPECT_EQ(q.ParseCount(), 1);
    ASSERT_EQ(f.state.log.size(), 2u);
    // Lines are joined with a line feed, and only the quoted name is replaced by a generated one;
    // the plain :a stays as written.
    EXPECT_EQ(f.state.log[1].sql, "UPDATE T SET A = :a\nWHERE N = :ZQP1_");
    EXPECT_EQ(f.state.log[1].binds["ZQP1_"].asNumber(), 1);
    // Add and Delete parse once each, which with SetLines makes 3. Index 2 is the line just added,
    // so the text is back to its two lines and a still holds 7.
    q.SQL().Add("AND B = 0");
    q.SQL().Delete(2);
    EXPECT_EQ(q.ParseCount(), 3);
    q.ExecSQL();
    EXPECT_EQ(f.state.log.back().binds["A"].asNumber(), 7);
}

TEST(QueryParams, BindsOnceForARepeatedNameAndRefusesAnUnsetOne)
{
    zepta::test::FakeDb f;
    Query q(&f.db);
    q.SQL().SetText("UPDATE T SET A = :hoje WHERE B < :HOJE AND C = :c");
    q.ParamByName("hoje").SetAsDate(sys::encodeDate(2024, 1, 2));
    // The refused run never reaches the engine: the log holds one entry after the second,
    // successful call.
    EXPECT_THROW(q.ExecSQL(), DataSetError); // :c has no value
    q.ParamByName("c").Clear(); // NULL is a value
    q.ExecSQL();
    ASSERT_EQ(f.state.log.size(), 1u);
    EXPECT_EQ(f.state.log[0].binds.size(), 2u);
    EXPECT_EQ(f.state.log[0].binds["HOJE"].asDate(), sys::encodeDate(2024, 1, 2));
    EXPECT_TRUE(f.state.log[0].binds["C"].isNull());
    EXPECT_EQ(q.RowsAffected(), 1);
}
