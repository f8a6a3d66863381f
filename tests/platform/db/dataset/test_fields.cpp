/*
 * Exercises how dataset fields map, convert, format, guard and store values, through a Query fed
 * by a fake database and through in-memory datasets. The fake looks results up by SQL text, so a
 * test puts column names, types and rows under a statement and opens a Query with that same text.
 * The shared fixture prepares one two-row result but leaves the opening to each test, because
 * domains, calculated fields and lookups are declared before it. Writes follow the order Edit,
 * field setter, Post, and several tests then check what a refused write leaves behind.
 */
#include "FakeSession.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

using namespace platform::db;
namespace sys = platform::sys;
using namespace zepta::test;

namespace {

// Serves both as the key of the prepared result and as the query's text; the two must stay the
// same string or the query won't find its rows.
const char* kSql = "SELECT * FROM ORDEM";

// f comes before q because q takes the address of f.db: members are built in this order and
// destroyed in reverse, so the database outlives the query.
struct Fixture : ::testing::Test {
    FakeDb f;
    Query q {&f.db};
    void SetUp() override
    {
        // The second row has a null date and a null blob and a negative VALOR, for the tests that
        // step to it. OBS and PLACEHOLDER have no declared column type; OBS holds null and then
        // "x", PLACEHOLDER holds 0 in both rows.
        f.state.results[kSql] = {
            {"ID", "Número Ordem Compra", "Situação", "DATA_ABATE", "LOGO", "VALOR", "OBS", "PLACEHOLDER"},
            {intCol(), numCol(), textCol(2), dateCol(), blobCol(), numCol(), ColumnType {}, ColumnType {}},
            {{Value(10), Value(10.0), Value("PE"), Value::date(sys::encodeDate(2024, 3, 5)), Value(Blob {1, 2}),
              Value(1234567.891), Value(), Value(0)},
             {Value(11), Value(11.0), Value("FE"), Value(), Value(), Value(-0.5), Value("x"), Value(0)}}};
        q.SQL().SetText(kSql);
        // With cached updates a posted edit keeps the value as read beside it: after ID goes from
        // 10 to 1 and is posted, OldValue still gives 10.
        q.SetCachedUpdates(true);
    }
};

} // namespace

TEST_F(Fixture, NamesAsReportedLookedUpWithoutRegardToCase)
{
    q.Open();
    ASSERT_EQ(q.FieldCount(), 8);
    EXPECT_EQ(q.Fields(1).FieldName(), "Número Ordem Compra");
    // Comparing addresses shows that the lookup returns the very same Field object as the index
    // does. Accented letters must fold as well: "SITUAÇÃO" has to reach "Situação".
    EXPECT_EQ(&q.FieldByName("número ordem compra"), &q.Fields(1));
    EXPECT_EQ(&q.FieldByName("SITUAÇÃO"), &q.Fields(2));
    EXPECT_EQ(&q.FieldByName("data_abate"), &q.Fields(3));
    try {
        q.FieldByName("NOME_CAMPO");
        // Reached only if the lookup did not throw. An exception of another type is not caught
        // here and fails the test too.
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_NE(std::string(e.what()).find("Field 'NOME_CAMPO' not found"), std::string::npos);
    }
}

TEST_F(Fixture, TypeMappingNumbersAsFloat)
{
    q.Open();
    struct Case {
        const char* field;
        FieldType type;
        int size;
    };
    // A size is expected only where the column declares a length, here the 2 of textCol(2). OBS
    // becomes a String of size 0, since its column declares nothing.
    const Case cases[] = {{"ID", FieldType::Float, 0},         {"Número Ordem Compra", FieldType::Float, 0},
                          {"Situação", FieldType::String, 2},  {"DATA_ABATE", FieldType::DateTime, 0},
                          {"LOGO", FieldType::Blob, 0},        {"OBS", FieldType::String, 0},
                          {"PLACEHOLDER", FieldType::Float, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(q.FieldByName(c.field).DataType(), c.type) << c.field;
        EXPECT_EQ(q.FieldByName(c.field).Size(), c.size) << c.field;
    }
    EXPECT_EQ(q.FieldByName("ID").Value().kind(), Value::Kind::Number); // an integer column arrives as a double
}

TEST_F(Fixture, GettersAndTextsInTheScreensFormat)
{
    q.Open();
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 10);
    EXPECT_EQ(q.FieldByName("VALOR").AsString(), "1234567,891");
    EXPECT_EQ(q.FieldByName("DATA_ABATE").AsString(), "05/03/2024");
    EXPECT_EQ(q.FieldByName("OBS").AsString(), "");
    EXPECT_TRUE(q.FieldByName("OBS").IsNull());
    // The pattern is written with a comma for thousands and a point for decimals, but the text
    // comes out with the two swapped, and .891 is cut to the two decimals asked for.
    q.FieldByName("VALOR").SetDisplayFormat("##,###,##0.00");
    EXPECT_EQ(q.FieldByName("VALOR").DisplayText(), "1.234.567,89");
    EXPECT_EQ(q.FieldByName("VALOR").AsString(), "1234567,891"); // the format does not reach the value text
    q.FieldByName("DATA_ABATE").SetDisplayFormat("dd/mm/yyyy");
    EXPECT_EQ(q.FieldByName("DATA_ABATE").DisplayText(), "05/03/2024");
    // The handler takes over both texts, and the display flag tells which one is wanted. Its
    // result replaces the formatted one, so the grouping set above is gone from DisplayText.
    // AsString gives the plain value text without calling the handler, so there is no recursion.
    q.FieldByName("VALOR").OnGetText = [](Field& f, std::string& t, bool display) {
        t = (display ? "R$ " : "") + f.AsString();
    };
    EXPECT_EQ(q.FieldByName("VALOR").DisplayText(), "R$ 1234567,891");
    EXPECT_EQ(q.FieldByName("VALOR").Text(), "1234567,891");
    // The second row's date is null and must show as empty text even though a display format is
    // set.
    q.Next();
    EXPECT_EQ(q.FieldByName("DATA_ABATE").DisplayText(), "");
}

TEST_F(Fixture, WritingConvertsReadOnlyRefusesAndEmptyTextIsNull)
{
    q.Open();
    q.Edit();
    Field& valor = q.FieldByName("VALOR");
    valor.SetAsString("10,25");
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 10.25);
    EXPECT_THROW(valor.SetAsString("10.25"), ConversionError); // the point is no decimal separator here
    // The failed conversion must leave the earlier 10.25 in the buffer, neither cleared nor half
    // converted.
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 10.25);
    q.FieldByName("Situação").SetAsString("");
    EXPECT_TRUE(q.FieldByName("Situação").IsNull());
    q.FieldByName("PLACEHOLDER").SetAsFloat(3); // a constant column takes a value in the buffer
    // Read-only refuses the write even though the dataset is in edit state; once it is lifted, the
    // same write goes through.
    q.FieldByName("ID").SetReadOnly(true);
    EXPECT_THROW(q.FieldByName("ID").SetAsInteger(1), DataSetError);
    q.FieldByName("ID").SetReadOnly(false);
    q.FieldByName("ID").SetAsInteger(1);
    q.Post();
    EXPECT_EQ(q.FieldByName("PLACEHOLDER").AsInteger(), 3);
    EXPECT_EQ(q.FieldByName("ID").OldValue().asNumber(), 10);
    EXPECT_THROW(q.FieldByName("ID").SetAsInteger(2), DataSetError); // not editing
}

TEST_F(Fixture, FieldEventsValidateChangeAndSetText)
{
    q.Open();
    std::vector<std::string> seen;
    Field& sit = q.FieldByName("Situação");
    // The handler runs with the new value already in the field, so AsString shows what is about to
    // be accepted. Throwing is the way to refuse it, and the field then goes back to its former
    // value.
    sit.OnValidate = [&](Field& fld) {
        seen.push_back("validate " + fld.AsString());
        if (fld.AsString() == "XX")
            throw std::runtime_error("invalid");
    };
    sit.OnChange = [&](Field& fld) { seen.push_back("change " + fld.AsString()); };
    // Only SetText passes through this handler. "A" is stored as "AA" by the inner SetAsString,
    // which runs validate and change once each; the direct SetAsString("XX") below is not doubled.
    sit.OnSetText = [](Field& fld, const std::string& t) { fld.SetAsString(t + t); };
    q.Edit();
    sit.SetText("A");
    EXPECT_THROW(sit.SetAsString("XX"), std::runtime_error);
    EXPECT_EQ(sit.AsString(), "AA"); // a refused value is not kept
    // There is no "change XX" at the end: validation comes first, and a refused value never
    // reaches OnChange.
    EXPECT_EQ(seen, (std::vector<std::string> {"validate AA", "change AA", "validate XX"}));
}

TEST_F(Fixture, BlobsModifiedAndFiles)
{
    q.Open();
    Field& logo = q.FieldByName("LOGO");
    EXPECT_TRUE(logo.IsBlob());
    EXPECT_FALSE(logo.Modified());
    auto dir = std::filesystem::temp_directory_path();
    // Saved before the edit, so the file must hold the row's original bytes 1 and 2, not the ones
    // loaded later.
    logo.SaveToFile(dir / "zepta_logo_out.bin");
    {
        // The stream is a temporary that closes at the end of the statement, so the four bytes are
        // written out before LoadFromFile reads them.
        std::ofstream(dir / "zepta_logo_in.bin", std::ios::binary) << "PNG!";
    }
    q.Edit();
    logo.LoadFromFile(dir / "zepta_logo_in.bin");
    EXPECT_TRUE(logo.Modified());
    EXPECT_EQ(logo.AsBlob(), (Blob {'P', 'N', 'G', '!'}));
    std::ifstream in(dir / "zepta_logo_out.bin", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, std::string("\x01\x02", 2));
    q.Post();
    EXPECT_TRUE(logo.Modified()); // until the row changes
    q.Next();
    EXPECT_FALSE(logo.Modified());
    std::filesystem::remove(dir / "zepta_logo_out.bin");
    std::filesystem::remove(dir / "zepta_logo_in.bin");
}

TEST_F(Fixture, CalculatedAndLookupFields)
{
    MemoryDataSet situacoes;
    situacoes.AddFieldDef("COD", FieldType::String, 2);
    situacoes.AddFieldDef("DESCRICAO", FieldType::String, 20);
    situacoes.CreateDataSet();
    situacoes.AppendRecord({Value("PE"), Value("Pendente")});
    situacoes.AppendRecord({Value("FE"), Value("Fechada")});

    // Declared before the opening, the two extra fields come after the eight columns of the
    // result, at indexes 8 and 9. The reference returned here must stay good once the query opens,
    // as it is read below.
    Field& dobro = q.AddCalculatedField("DOBRO", FieldType::Float);
    // The row's "Situação" is searched in COD and the matching DESCRICAO becomes the value: "PE"
    // gives "Pendente".
    q.AddLookupField("DESC_SITUACAO", FieldType::String, 20, "Situação", situacoes, "COD", "DESCRICAO");
    q.OnCalcFields = [&](DataSet& ds) { ds.FieldByName("DOBRO").SetAsFloat(ds.FieldByName("VALOR").AsFloat() * 2); };
    q.Open();
    EXPECT_EQ(q.FieldCount(), 10);
    EXPECT_EQ(dobro.Index(), 8);
    EXPECT_DOUBLE_EQ(q.FieldByName("dobro").AsFloat(), 2469135.782);
    EXPECT_EQ(q.FieldByName("DESC_SITUACAO").AsString(), "Pendente");
    q.Next();
    EXPECT_DOUBLE_EQ(dobro.AsFloat(), -1);
    EXPECT_EQ(q.FieldByName("DESC_SITUACAO").AsString(), "Fechada");
    q.Edit();
    // Nothing is posted here: changing the edit buffer alone must rerun the calculation (4 * 2 =
    // 8) and the lookup.
    q.FieldByName("VALOR").SetAsFloat(4);
    q.FieldByName("Situação").SetAsString("PE");
    EXPECT_DOUBLE_EQ(dobro.AsFloat(), 8); // recalculated as the row changes
    EXPECT_EQ(q.FieldByName("DESC_SITUACAO").AsString(), "Pendente");
    q.Close();
    q.Open();
    EXPECT_EQ(q.FieldCount(), 10); // declared fields survive a close
}

TEST_F(Fixture, RowsKeepEveryValueAsReadAndAsWritten)
{
    // values at the edges of what a row keeps in place: integers of 48 bits, texts of 6 bytes
    // without NUL, lengths around 255, a number in a date column and a date in a number column
    const std::int64_t big = std::int64_t {1} << 47;
    // big - 1 and -big are the last integers that fit in 48 signed bits; big and -big - 1 are the
    // first that do not. The texts straddle their limits in the same way: 6 and 7 bytes, then 254,
    // 255 and 256.
    const std::vector<Value> values = {Value(big - 1),
                                       Value(-big),
                                       Value(big),
                                       Value(-big - 1),
                                       Value(std::numeric_limits<std::int64_t>::min()),
                                       Value(-0.0),
                                       Value(-std::numeric_limits<double>::infinity()),
                                       Value(1e308),
                                       Value("abcdef"),
                                       Value("abcdefg"),
                                       Value(std::string("a\0b", 3)),
                                       Value(std::string(254, 'a')),
                                       Value(std::string(255, 'b')),
                                       Value(std::string(256, 'c')),
                                       Value(std::string(70000, 'd')),
                                       Value::date(sys::encodeDate(2024, 3, 5) + 0.25),
                                       Value(Blob {}),
                                       Value(Blob {0, 1, 2}),
                                       Value()};
    // LIVRE declares no type and its first row holds text; the field is expected to be a String,
    // yet the later rows must keep their own kinds.
    FakeResult r {{"NUM", "DIA", "LIVRE"},
                  {numCol(), dateCol(), ColumnType {}},
                  {{Value(2.5), Value::date(45000.5), Value("primeiro")}}};
    // The same two neighbours stand beside each edge value, so a value that spilled over its place
    // would show up as a wrong NUM or DIA.
    for (const Value& v : values)
        r.rows.push_back({Value(2.5), Value::date(45000.5), v});
    r.rows.push_back({Value::date(45001), Value(7.25), Value("fim")});
    f.state.results["SELECT * FROM VALORES"] = r;
    Query v(&f.db);
    v.SQL().SetText("SELECT * FROM VALORES");
    v.Open();
    // 19 edge values plus the first and last rows make 21.
    ASSERT_EQ(v.RecordCount(), static_cast<int>(values.size()) + 2);
    EXPECT_EQ(v.FieldByName("LIVRE").DataType(), FieldType::String);
    // Next comes before the reading because the query opens on the "primeiro" row, which is not in
    // the list.
    for (const Value& want : values) {
        v.Next();
        // Cutting the text to 20 characters keeps a failure message readable for the 70000-byte
        // value.
        EXPECT_EQ(v.FieldByName("LIVRE").Value(), want) << want.asText().substr(0, 20);
        EXPECT_EQ(v.FieldByName("NUM").Value(), Value(2.5));
        EXPECT_EQ(v.FieldByName("DIA").Value(), Value::date(45000.5));
    }
    v.Next();
    EXPECT_EQ(v.FieldByName("NUM").Value(), Value::date(45001)); // kinds that differ from the column's
    EXPECT_EQ(v.FieldByName("DIA").Value(), Value(7.25));

    // written over and over (the room of values given up is reused), apart from the old values
    MemoryDataSet m;
    m.AddFieldDef("LIVRE", FieldType::Unknown);
    m.AddFieldDef("DIA", FieldType::DateTime);
    m.AddFieldDef("INTEIRO", FieldType::Largeint);
    m.SetCachedUpdates(true);
    m.CreateDataSet();
    m.AppendRecord({Value("primeiro"), Value::date(45000.75), Value(std::numeric_limits<std::int64_t>::max())});
    m.AppendRecord({Value(std::string(300, 'x')), Value(), Value(-5)});
    // Makes these two rows the baseline: OldValue refers to them from here on, and CancelUpdates
    // goes back to them.
    m.CommitUpdates();
    m.First();
    // One row is rewritten 57 times, and OldValue must still give the committed "primeiro", not
    // the value of the previous post.
    for (int round = 0; round < 3; ++round)
        for (const Value& want : values) {
            m.Edit();
            m.FieldByName("LIVRE").SetValue(want);
            // Neither date equals the baseline 45000.75, so the cancel further down has something
            // to restore in this column too.
            m.FieldByName("DIA").SetValue(want.kind() == Value::Kind::Integer ? Value::date(45000)
                                                                              : Value::date(45001.5));
            m.Post();
            EXPECT_EQ(m.FieldByName("LIVRE").Value(), want) << want.asText().substr(0, 20);
            EXPECT_EQ(m.FieldByName("LIVRE").OldValue(), Value("primeiro"));
        }
    m.Edit();
    // NaN is not equal to itself, so it is kept out of the list above and checked with isnan.
    m.FieldByName("LIVRE").SetValue(Value(std::numeric_limits<double>::quiet_NaN()));
    m.Post();
    EXPECT_TRUE(std::isnan(m.FieldByName("LIVRE").Value().asNumber()));
    m.Last();
    // With one row rewritten and the other deleted, the cancel has to undo both kinds of change.
    m.Delete();
    m.CancelUpdates();
    m.First();
    EXPECT_EQ(m.FieldByName("LIVRE").Value(), Value("primeiro"));
    EXPECT_EQ(m.FieldByName("DIA").Value(), Value::date(45000.75));
    // The largest 64-bit integer would be rounded on a trip through a double, so equality shows it
    // was kept as an integer.
    EXPECT_EQ(m.FieldByName("INTEIRO").Value(), Value(std::numeric_limits<std::int64_t>::max()));
    m.Next();
    EXPECT_EQ(m.FieldByName("LIVRE").AsString(), std::string(300, 'x'));
    EXPECT_TRUE(m.FieldByName("DIA").IsNull());
    EXPECT_EQ(m.FieldByName("INTEIRO").Value(), Value(-5));
}

// A field's domain is kept across openings; a value typed outside it, or a text past the column's
// size, is refused and the field keeps its value; a value set by code outside it is refused when
// the row is posted, naming the field by the caption given with the domain; an untouched value
// stored before the rule passes.
TEST_F(Fixture, DomainRefusesTypedAndPostedValuesOutsideIt)
{
    // Set before the first opening and under a lower-case name, it must still attach to VALOR. The
    // check returns nullopt to accept a value, or the message of the refusal.
    q.SetFieldDomain(
        "valor",
        [](const Field&, const Value& v) -> std::optional<std::string> {
            if (v.asNumber() > 0)
                return std::nullopt;
            return "Valor deve ser maior que zero: " + v.asText();
        },
        "Peso Bruto");
    q.Open();
    q.Close();
    q.Open(); // the second row's -0.5 was stored before the rule
    Field& valor = q.FieldByName("VALOR");
    ASSERT_NE(valor.Domain(), nullptr);
    q.Last();
    q.Edit();
    q.FieldByName("OBS").SetAsString("y");
    q.Post(); // untouched: passes
    q.Edit();
    // Zero is the edge of the "greater than zero" rule. The last case involves no domain: "ABC"
    // has three characters and the column takes two.
    const struct {
        const char *campo, *texto, *recusa;
    } casos[] = {
        {"VALOR", "-300", "Valor deve ser maior que zero: -300"},
        {"VALOR", "0", "Valor deve ser maior que zero: 0"},
        {"Situação", "ABC", "O texto passa de 2 caracteres: ABC"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Field& f = q.FieldByName(c.campo);
        const Value antes = f.Value();
        try {
            // SetText is the route of typed input and is checked at once, whereas SetAsFloat below
            // is not checked until the post.
            f.SetText(c.texto);
            ADD_FAILURE() << "taken";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), c.recusa);
        }
        EXPECT_EQ(f.Value(), antes);
    }
    valor.SetAsFloat(-5); // by code: refused at the post, and nothing posted
    try {
        q.Post();
        ADD_FAILURE() << "posted";
    } catch (const ConversionError& e) {
        // Only the refusal at the post adds the caption; the typed refusals above carry the bare
        // message.
        EXPECT_EQ(std::string(e.what()), "Valor deve ser maior que zero: -5 (campo \"Peso Bruto\")");
    }
    EXPECT_EQ(q.State(), DataSetState::Edit);
    // The refused post left the row in edit state, so the value can be corrected and posted
    // without a new Edit.
    valor.SetText("12,5");
    q.Post();
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 12.5);
}
