// The dataset layer on the engine and the suite's database.
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "tests/support/DbFixture.h"
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class OnEngine : public zepta::test::DbTest {
protected:
    DatabaseComponent data {"Data_Base"};
    void SetUp() override
    {
        DbTest::SetUp();
        // a plain table of the tests' own: rows here are seen by other sessions
        Database::runScript(folder(),
                            "CREATE TABLE ZEPTA.TESTE_COMPARTILHADA (\n"
                            "  CHAVE     NUMBER(10),\n"
                            "  NUMERO    NUMBER,\n"
                            "  CARACTER  VARCHAR2(4000)\n"
                            ");\n"
                            // an instalment and the cash of its day
                            "CREATE TABLE ZEPTA.TESTE_PARCELA (CHAVE NUMBER(10), DIA NUMBER, PERCENTUAL NUMBER,"
                            " CAIXA NUMBER);\n"
                            "CREATE TABLE ZEPTA.TESTE_CAIXA_DIA (DIA NUMBER, CAIXA NUMBER);\n");
        data.SetHandle(&db());
    }
    void TearDown() override
    {
        data.Close();
        DbTest::TearDown();
    }
    // Applies a's changes in a transaction of their own: refused as changed by another session
    // (and rolled back) when a conflict is expected, else committed.
    void aplica(Query& a, bool conflito)
    {
        OwnTransaction t(data);
        if (conflito) {
            EXPECT_THROW(a.ApplyUpdates(), RecordChangedError);
            t.rollback();
        } else {
            a.ApplyUpdates();
            t.commit();
            a.CommitUpdates();
        }
    }
    std::int64_t count(const char* where)
    {
        return db()
            .queryValue(std::string("SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA WHERE ") + where)
            .asInteger();
    }
};

} // namespace

TEST_F(OnEngine, FieldNamesTypesAndSizesAsTheDatabaseReportsThem)
{
    Query q;
    q.SetDatabaseName("data_base");
    q.SQL().Add("SELECT CODIGO_EMPRESA \"Número Empresa\", razao_social, CODIGO_EMPRESA codigo, SYSDATE \"Data\",");
    q.SQL().Add("       LOGOTIPO, '  ' SEL, 'abc' texto FROM ZEPTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa");
    q.ParamByName("EMPRESA").SetAsString("2"); // a key bound as text
    q.Open();
    ASSERT_EQ(q.FieldCount(), 7);
    EXPECT_EQ(
        q.FieldNames(),
        (std::vector<std::string> {"Número Empresa", "RAZAO_SOCIAL", "CODIGO", "Data", "LOGOTIPO", "SEL", "TEXTO"}));
    EXPECT_EQ(q.FieldByName("número empresa").DataType(), FieldType::Float);
    EXPECT_EQ(q.FieldByName("número empresa").Value().kind(), Value::Kind::Number);
    EXPECT_EQ(q.FieldByName("Razao_Social").DataType(), FieldType::String);
    EXPECT_EQ(q.FieldByName("Razao_Social").Size(), 100);
    EXPECT_EQ(q.FieldByName("Data").DataType(), FieldType::DateTime);
    EXPECT_EQ(q.FieldByName("LOGOTIPO").DataType(), FieldType::Blob);
    EXPECT_EQ(q.FieldByName("SEL").Size(), 2);
    EXPECT_EQ(q.FieldByName("codigo").AsInteger(), 2);
    EXPECT_EQ(q.RecordCount(), 1);
    q.Close();

    // A number column carries its precision, one the statement computes none.
    q.SQL().Clear();
    q.SQL().Add("SELECT CHAVE, NUMERO, CHAVE + 1 CALCULADA FROM ZEPTA.TESTE_COMPARTILHADA");
    q.Open();
    EXPECT_EQ(q.FieldByName("CHAVE").Precision(), 10);
    EXPECT_EQ(q.FieldByName("CHAVE").Scale(), 0);
    EXPECT_EQ(q.FieldByName("NUMERO").Precision(), 0);
    EXPECT_EQ(q.FieldByName("CALCULADA").Precision(), 0);
}

TEST_F(OnEngine, RowsReadAtOpenHoldTheEnginesValues)
{
    // texts kept in place, in the text store and in a block of their own; numbers and dates
    const std::vector<std::string> texts = {"PE", "exatamente 14b", "Pecuarista número 12345", "",
                                            std::string(3000, 'x')};
    for (size_t i = 0; i < texts.size(); ++i)
        db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO, CARACTER) VALUES (:k, :n, :c)",
                     {{"k", Value(static_cast<int>(i))}, {"n", Value(i * 0.5)}, {"c", Value(texts[i])}});
    const char* sql =
        "SELECT CHAVE, NUMERO, CASE WHEN CHAVE = 4 THEN RPAD(CARACTER, 20000, 'y') ELSE CARACTER END CARACTER,\n"
        " TO_DATE('07/03/2024 14:05', 'DD/MM/YYYY HH24:MI') + CHAVE DIA FROM ZEPTA.TESTE_COMPARTILHADA ORDER BY CHAVE";
    Query q(&data);
    q.SQL().SetText(sql);
    q.Open();
    Statement st = db().prepare(sql);
    int rows = 0;
    for (q.First(); !q.Eof(); q.Next(), ++rows) {
        ASSERT_TRUE(st.step());
        for (int i = 0; i < 4; ++i) {
            Value want = st.value(i);
            if (want.kind() == Value::Kind::Integer)
                want = Value(static_cast<double>(want.asInteger()));
            EXPECT_EQ(q.Fields(i).Value(), want) << "row " << rows << " column " << i;
        }
    }
    EXPECT_FALSE(st.step());
    EXPECT_EQ(rows, 5);
    q.Last();
    EXPECT_EQ(q.FieldByName("CARACTER").AsString(), texts.back() + std::string(17000, 'y'));
    EXPECT_TRUE(q.Locate("CARACTER", Value("Pecuarista número 12345")));
    EXPECT_EQ(q.FieldByName("CHAVE").AsInteger(), 2);
}

TEST_F(OnEngine, CachedUpdatesWrittenApplyAgainAfterRollbackAndOldValuesAfterSave)
{
    db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO, CARACTER) VALUES (90, 1, 'um')");
    db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO, CARACTER) VALUES (90, 2, 'dois')");
    Query q(&data);
    UpdateSQL upd;
    upd.ModifySQL().SetText("/*PRG# 1*/ UPDATE ZEPTA.TESTE_COMPARTILHADA SET CARACTER = :\"Descrição\"\n"
                            " WHERE CHAVE = :OLD_CHAVE AND NUMERO = :\"OLD_Número\"");
    upd.InsertSQL().SetText(
        "INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO, CARACTER) VALUES (:CHAVE, :\"Número\", :\"Descrição\")");
    upd.DeleteSQL().SetText("DELETE ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = :OLD_CHAVE AND NUMERO = :\"OLD_Número\"");
    q.SQL().SetText(
        "SELECT CHAVE, NUMERO \"Número\", CARACTER \"Descrição\", 0 AS TOTAL FROM ZEPTA.TESTE_COMPARTILHADA\n"
        " WHERE CHAVE = :CHAVE ORDER BY NUMERO");
    q.ParamByName("chave").SetAsInteger(90);
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    q.Edit();
    q.FieldByName("descrição").SetAsString("UM");
    q.FieldByName("TOTAL").SetAsFloat(5); // written in the buffer, never stored
    q.Post();
    q.Append();
    q.FieldByName("CHAVE").SetAsInteger(90);
    q.FieldByName("Número").SetAsInteger(3);
    q.FieldByName("Descrição").SetAsString("três");
    q.Post();
    q.First();
    q.Next();
    q.Delete();

    data.StartTransaction();
    q.ApplyUpdates();
    EXPECT_EQ(count("CHAVE = 90"), 2);
    data.Rollback();
    EXPECT_EQ(count("CHAVE = 90 AND CARACTER = 'um'"), 1);
    EXPECT_TRUE(q.UpdatesPending());

    data.StartTransaction();
    q.ApplyUpdates();
    data.Commit();
    q.CommitUpdates();
    EXPECT_EQ(count("CHAVE = 90 AND CARACTER = 'UM'"), 1);
    EXPECT_EQ(count("CHAVE = 90 AND NUMERO = 2"), 0);
    EXPECT_EQ(count("CHAVE = 90 AND CARACTER = 'três'"), 1);
    q.First();
    EXPECT_EQ(q.FieldByName("Descrição").OldValue().asText(), "UM");

    // statements outside a transaction commit as they run: seen by a second session at once
    q.Edit();
    q.FieldByName("Descrição").SetAsString("um de novo");
    q.Post();
    q.ApplyUpdates();
    q.CommitUpdates();
    auto other = openAsDemo();
    EXPECT_EQ(
        other.queryValue("SELECT CARACTER FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 90 AND NUMERO = 1").asText(),
        "um de novo");
}

TEST_F(OnEngine, ExecSqlOfBlocksAndDml)
{
    Query q(&data);
    q.SQL().SetText("BEGIN\n  INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (:k, :n);\n  INSERT INTO "
                    "ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (:k, :n + 1);\nEND;");
    q.ParamByName("K").SetAsInteger(91);
    q.ParamByName("N").SetAsFloat(1);
    q.ExecSQL();
    EXPECT_EQ(count("CHAVE = 91"), 2);
    q.SQL().SetText("DELETE ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = :k");
    EXPECT_EQ(q.GetParams()[0].AsInteger(), 91); // the value kept its name
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);
    q.SQL().SetText("SELECT * FROM TABELA_QUE_NAO_EXISTE");
    EXPECT_THROW(q.Open(), DatabaseError);
    EXPECT_FALSE(q.Active());
}

TEST_F(OnEngine, ConnectingByItselfRunsAfterConnectAndASecondComponentUsesTheAlias)
{
    DatabaseComponent own("Own_Base");
    own.Params().SetText("SERVER NAME=" + folder().string() + "\nUSER NAME=DEMO\nPASSWORD=demo\nDEFAULT COMPANY=2\n");
    std::vector<std::string> steps;
    own.AfterConnect = [&](DatabaseComponent& d) {
        Query q(&d);
        q.SQL().SetText("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(:empresa); END;");
        q.ParamByName("empresa").SetAsFloat(std::stod(d.Params().Values("DEFAULT COMPANY")));
        q.ExecSQL();
        steps.push_back("after connect");
    };
    own.Open();
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(own.connection()->queryValue("SELECT ZEPTA.PKG_ZEPTA.GET_EMPRESA FROM DUAL").asInteger(), 2);

    int attached = 0;
    data.AfterConnect = [&](DatabaseComponent&) { ++attached; };
    data.SetHandle(&db()); // attaching runs no after-connect step
    EXPECT_EQ(attached, 0);

    DatabaseComponent login("Database_Login");
    login.SetAliasName("Data_Base");
    login.Params().SetValues("USERNAME", "DEMO");
    login.Params().SetValues("PASSWORD", "errada");
    EXPECT_THROW(login.Open(), DatabaseError);
    EXPECT_FALSE(login.Connected());
    login.Params().SetValues("PASSWORD", "demo");
    login.Open();
    EXPECT_TRUE(login.Connected());

    own.AfterConnect = [](DatabaseComponent&) { throw std::runtime_error("role refused"); };
    own.Close();
    EXPECT_THROW(own.Open(), std::runtime_error);
    EXPECT_FALSE(own.Connected());
}

TEST_F(OnEngine, APreparedQueryReopensWithNewParameterValues)
{
    db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (92, 1)");
    db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (93, 1)");
    db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (93, 2)");
    Query q(&data);
    q.SQL().SetText(
        "SELECT NUMERO FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = :CHAVE /* e :CHAVE de novo */ OR -1 = :chave");
    q.Prepare();
    EXPECT_TRUE(q.Prepared());
    for (auto [chave, rows] : {std::pair {92, 1}, std::pair {93, 2}, std::pair {94, 0}}) {
        q.Close();
        q.ParamByName("Chave").SetAsInteger(chave);
        q.Open();
        EXPECT_EQ(q.RecordCount(), rows) << chave;
        EXPECT_EQ(q.IsEmpty(), rows == 0) << chave;
    }
    EXPECT_TRUE(q.Prepared());
}

// Two workstations on one database: A holds the row as it read it while B writes it. A's save
// writes only the columns A changed, and only where they still hold what A read.
TEST_F(OnEngine, ASaveWritesOnlyItsChangedColumnsAndNeverOverAnotherSessionsChange)
{
    struct Caso {
        const char* nome;
        const char* b; // B's statement on row 95, run after A read it
        const char* aCampo; // the field A changes
        Value aValor;
        bool conflito;
        std::int64_t numero; // the row afterwards
        const char* caracter;
    };
    const Caso casos[] = {
        {"different columns", "UPDATE ZEPTA.TESTE_COMPARTILHADA SET CARACTER = 'preço de B' WHERE CHAVE = 95", "Número",
         Value(7.0), false, 7, "preço de B"},
        {"one field, read empty", "UPDATE ZEPTA.TESTE_COMPARTILHADA SET CARACTER = 'de B' WHERE CHAVE = 95",
         "Descrição", Value("de A"), true, 1, "de B"},
        {"one field, the same value", "UPDATE ZEPTA.TESTE_COMPARTILHADA SET CARACTER = 'de A' WHERE CHAVE = 95",
         "Descrição", Value("de A"), false, 1, "de A"},
        {"one field, read with a value", "UPDATE ZEPTA.TESTE_COMPARTILHADA SET NUMERO = 2 WHERE CHAVE = 95", "Número",
         Value(3.0), true, 2, nullptr},
        {"only a field that is no column", "UPDATE ZEPTA.TESTE_COMPARTILHADA SET NUMERO = 2 WHERE CHAVE = 95", "TOTAL",
         Value(5.0), false, 2, nullptr},
        {"row removed", "DELETE ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 95", "Descrição", Value("de A"), true, -1,
         nullptr},
    };
    UpdateSQL upd;
    upd.ModifySQL().SetText("UPDATE ZEPTA.TESTE_COMPARTILHADA SET NUMERO = :\"Número\", CARACTER = :\"Descrição\"\n"
                            " WHERE CHAVE = :OLD_CHAVE");
    upd.InsertSQL().SetText("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (:CHAVE, :\"Número\")");
    auto b = openAsDemo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().execute("DELETE ZEPTA.TESTE_COMPARTILHADA");
        db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (95, 1)");
        db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (96, 1)");
        Query a(&data);
        a.SQL().SetText("SELECT CHAVE, NUMERO \"Número\", CARACTER \"Descrição\", 0 AS TOTAL"
                        "  FROM ZEPTA.TESTE_COMPARTILHADA ORDER BY CHAVE");
        a.SetCachedUpdates(true);
        a.SetUpdateObject(&upd);
        a.Open();
        b.execute(c.b);
        a.Last(); // 96 is changed too, before 95
        a.Edit();
        a.FieldByName("Descrição").SetAsString("outra linha");
        a.Post();
        a.First();
        a.Edit();
        a.FieldByName(c.aCampo).SetValue(c.aValor);
        a.Post();
        aplica(a, c.conflito);
        EXPECT_EQ(a.UpdatesPending(), c.conflito) << "A's edits stay in the screen";
        a.First();
        EXPECT_EQ(a.FieldByName(c.aCampo).Value(), c.aValor);
        auto linha = b.prepare("SELECT NUMERO, CARACTER FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 95");
        if (c.numero < 0) {
            EXPECT_FALSE(linha.step());
        } else {
            ASSERT_TRUE(linha.step());
            EXPECT_EQ(linha.value("NUMERO").asInteger(), c.numero);
            EXPECT_EQ(linha.value("CARACTER"), c.caracter ? Value(c.caracter) : Value());
        }
        EXPECT_EQ(
            b.queryValue("SELECT COUNT(*) FROM ZEPTA.TESTE_COMPARTILHADA WHERE CARACTER = 'outra linha'").asInteger(),
            c.conflito ? 0 : 1)
            << "one save, one transaction";
    }

    // A row A inserted holds in A's dataset what its insert did not write: A's next save of it
    // is not taken for another session's change.
    Query a(&data);
    a.SQL().SetText("SELECT CHAVE, NUMERO \"Número\", CARACTER \"Descrição\" FROM ZEPTA.TESTE_COMPARTILHADA"
                    " WHERE CHAVE = 97");
    a.SetCachedUpdates(true);
    a.SetUpdateObject(&upd);
    a.Open();
    a.Append();
    a.FieldByName("CHAVE").SetAsInteger(97);
    a.FieldByName("Número").SetAsInteger(1);
    a.FieldByName("Descrição").SetAsString("só na tela");
    a.Post();
    a.ApplyUpdates();
    a.CommitUpdates();
    a.Edit();
    a.FieldByName("Descrição").SetAsString("gravada");
    a.Post();
    a.ApplyUpdates();
    a.CommitUpdates();
    EXPECT_EQ(b.queryValue("SELECT CARACTER FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 97").asText(), "gravada");
}

// A field the select computes (a default shown for an empty column) is written by every save of
// its row, changed or not, and typed equal to what it showed: the column then holds what was shown.
TEST_F(OnEngine, ASaveWritesTheComputedFieldsItShows)
{
    UpdateSQL upd;
    upd.ModifySQL().SetText("UPDATE ZEPTA.TESTE_COMPARTILHADA SET NUMERO = :NUMERO, CARACTER = :CARACTER"
                            " WHERE CHAVE = :OLD_CHAVE");
    for (const char* digitado : {"", "padrão"}) {
        SCOPED_TRACE(digitado);
        db().execute("DELETE ZEPTA.TESTE_COMPARTILHADA");
        db().execute("INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (95, 1)");
        Query a(&data);
        a.SQL().SetText("SELECT CHAVE, NUMERO, NVL(CARACTER, 'padrão') CARACTER FROM ZEPTA.TESTE_COMPARTILHADA");
        a.SetCachedUpdates(true);
        a.SetUpdateObject(&upd);
        a.Open();
        a.Edit();
        if (*digitado)
            a.FieldByName("CARACTER").SetAsString(digitado);
        else
            a.FieldByName("NUMERO").SetAsInteger(2);
        a.Post();
        OwnTransaction t(data);
        a.ApplyUpdates();
        t.commit();
        a.CommitUpdates();
        EXPECT_EQ(db().queryValue("SELECT CARACTER FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 95"), Value("padrão"));
    }
}

// A computed field under two sessions: typed, it is written only where the stored row still shows
// what A's row showed; shown only, the column takes it where the row still shows it (so the column
// holds what is shown), and a value B stored since stays. One computed from another table as well
// tells nothing of the column: typed, it is written; shown only, it is left alone. With the column
// read beside it, it is written whenever it shows otherwise, only over what the column held.
TEST_F(OnEngine, AComputedFieldIsWrittenOnlyOverWhatThisRowRead)
{
    struct Caso {
        const char* nome;
        const char* select;
        bool guardado; // NUMERO holds 0 (what NVL shows) rather than nothing
        Value aNumero; // what A types, or nothing
        const char* b; // B's value of NUMERO, stored after A read the row
        bool conflito;
        Value numero; // NUMERO afterwards
    };
    const char* porColuna =
        "SELECT P.CHAVE, NVL(P.NUMERO, 0) NUMERO, P.CARACTER FROM ZEPTA.TESTE_COMPARTILHADA P, DUAL";
    const char* porOutra = "SELECT P.CHAVE, DECODE(D.DUMMY, 'X', NVL(P.NUMERO, 0)) NUMERO, P.CARACTER"
                           "  FROM ZEPTA.TESTE_COMPARTILHADA P, DUAL D";
    const char* aoLado = "SELECT P.CHAVE, DECODE(D.DUMMY, 'X', NVL(P.NUMERO, 0)) NUMERO, P.NUMERO NUMERO_GRAVADO,"
                         " P.CARACTER FROM ZEPTA.TESTE_COMPARTILHADA P, DUAL D";
    const Caso casos[] = {
        {"shown, stored equal", porColuna, true, Value(), nullptr, false, Value(0)},
        {"shown, stored equal, B changed it", porColuna, true, Value(), "5", false, Value(5)},
        {"shown, stored empty", porColuna, false, Value(), nullptr, false, Value(0)},
        {"shown, stored empty, B changed it", porColuna, false, Value(), "5", false, Value(5)},
        {"typed, stored equal", porColuna, true, Value(3.0), nullptr, false, Value(3)},
        {"typed, stored equal, B changed it", porColuna, true, Value(3.0), "5", true, Value(5)},
        {"typed, stored empty", porColuna, false, Value(3.0), nullptr, false, Value(3)},
        {"typed, stored empty, B changed it", porColuna, false, Value(3.0), "5", true, Value(5)},
        {"typed, B stored the same", porColuna, false, Value(3.0), "3", false, Value(3)},
        {"other table: shown, stored empty", porOutra, false, Value(), nullptr, false, Value()},
        {"other table: shown, B changed it", porOutra, true, Value(), "5", false, Value(5)},
        {"other table: typed, stored empty", porOutra, false, Value(3.0), nullptr, false, Value(3)},
        {"other table: typed, B changed it", porOutra, true, Value(3.0), "5", false, Value(3)},
        // the column read beside the expression tells what it held
        {"beside: shown, stored equal", aoLado, true, Value(), nullptr, false, Value(0)},
        {"beside: shown, stored empty", aoLado, false, Value(), nullptr, false, Value(0)},
        {"beside: shown, stored empty, B changed it", aoLado, false, Value(), "5", true, Value(5)},
        {"beside: shown, stored equal, B changed it", aoLado, true, Value(), "5", false, Value(5)},
        {"beside: typed, stored equal", aoLado, true, Value(3.0), nullptr, false, Value(3)},
        {"beside: typed, B changed it", aoLado, true, Value(3.0), "5", true, Value(5)},
        {"beside: typed, B stored the same", aoLado, false, Value(3.0), "3", false, Value(3)},
    };
    UpdateSQL upd;
    upd.ModifySQL().SetText("UPDATE ZEPTA.TESTE_COMPARTILHADA SET NUMERO = :NUMERO, CARACTER = :CARACTER"
                            " WHERE CHAVE = :OLD_CHAVE");
    auto b = openAsDemo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().execute("DELETE ZEPTA.TESTE_COMPARTILHADA");
        db().execute(c.guardado ? "INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE, NUMERO) VALUES (95, 0)"
                                : "INSERT INTO ZEPTA.TESTE_COMPARTILHADA (CHAVE) VALUES (95)");
        Query a(&data);
        a.SQL().SetText(c.select);
        a.SetCachedUpdates(true);
        a.SetUpdateObject(&upd);
        a.Open();
        ASSERT_FALSE(a.ReadFromColumn(a.FieldByName("NUMERO")));
        if (c.b)
            b.execute(std::string("UPDATE ZEPTA.TESTE_COMPARTILHADA SET NUMERO = ") + c.b);
        a.Edit();
        a.FieldByName("CARACTER").SetAsString("de A");
        if (!c.aNumero.isNull())
            a.FieldByName("NUMERO").SetValue(c.aNumero);
        a.Post();
        aplica(a, c.conflito);
        auto linha = b.prepare("SELECT NUMERO, CARACTER FROM ZEPTA.TESTE_COMPARTILHADA WHERE CHAVE = 95");
        ASSERT_TRUE(linha.step());
        EXPECT_EQ(linha.value("NUMERO").isNull(), c.numero.isNull());
        if (!c.numero.isNull()) {
            EXPECT_EQ(linha.value("NUMERO").asInteger(), c.numero.asInteger());
        }
        EXPECT_EQ(linha.value("CARACTER"), c.conflito ? Value() : Value("de A"));
    }
}

// A value computed from another table through a column of the row (the cash of the instalment's
// day) is stored only for the row as it is stored: where another session moved the day since A
// read it, A's save is refused, whether or not that session stored its own cash.
TEST_F(OnEngine, AComputedFieldIsNeverStoredForAnotherRowThanTheStoredOne)
{
    struct Caso {
        const char* nome;
        const char* b; // B's change of the instalment, after A read it
        double aDia; // the day A gives the instalment
        bool conflito;
        double dia, percentual, caixa; // the row afterwards
    };
    const Caso casos[] = {
        {"nobody else", nullptr, 21, false, 21, 50, 1234},
        {"A moves the day", nullptr, 24, false, 24, 50, 600},
        {"B moved the day and stored its cash", "DIA = 24, CAIXA = 600", 21, true, 24, -1, 600},
        {"B moved the day only", "DIA = 24", 21, true, 24, -1, 300},
    };
    UpdateSQL upd;
    upd.ModifySQL().SetText("UPDATE ZEPTA.TESTE_PARCELA SET DIA = :DIA, PERCENTUAL = :PERCENTUAL, CAIXA = :CAIXA"
                            " WHERE CHAVE = :OLD_CHAVE");
    auto b = openAsDemo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().execute("DELETE ZEPTA.TESTE_PARCELA");
        db().execute("DELETE ZEPTA.TESTE_CAIXA_DIA");
        db().execute("INSERT INTO ZEPTA.TESTE_PARCELA (CHAVE, DIA, CAIXA) VALUES (1, 21, 300)");
        db().execute("INSERT INTO ZEPTA.TESTE_CAIXA_DIA (DIA, CAIXA) VALUES (21, 300)");
        db().execute("INSERT INTO ZEPTA.TESTE_CAIXA_DIA (DIA, CAIXA) VALUES (24, 600)");
        Query a(&data);
        a.SQL().SetText("SELECT F.CHAVE, F.DIA, F.PERCENTUAL, NVL(A.CAIXA, 0) CAIXA, F.CAIXA CAIXA_GRAVADO"
                        "  FROM ZEPTA.TESTE_PARCELA F, ZEPTA.TESTE_CAIXA_DIA A WHERE A.DIA(+) = F.DIA");
        a.SetCachedUpdates(true);
        a.SetUpdateObject(&upd);
        a.Open();
        const DataSet::ComputedSource fonte = a.ComputedFrom(a.FieldByName("CAIXA"), "ZEPTA.TESTE_PARCELA", "CAIXA");
        ASSERT_EQ(fonte.stored, &a.FieldByName("CAIXA_GRAVADO"));
        ASSERT_EQ(fonte.inputs.size(), 1u);
        EXPECT_EQ(fonte.inputs[0].second, &a.FieldByName("DIA"));
        if (c.b)
            b.execute(std::string("UPDATE ZEPTA.TESTE_PARCELA SET ") + c.b);
        b.execute("UPDATE ZEPTA.TESTE_CAIXA_DIA SET CAIXA = 1234 WHERE DIA = 21");
        // A types 50 % and the screen takes the cash of A's day as it is now
        a.Edit();
        a.FieldByName("PERCENTUAL").SetAsFloat(50);
        a.FieldByName("DIA").SetAsFloat(c.aDia);
        a.FieldByName("CAIXA").SetValue(
            b.queryValue("SELECT CAIXA FROM ZEPTA.TESTE_CAIXA_DIA WHERE DIA = :d", {{"d", Value(c.aDia)}}));
        a.Post();
        aplica(a, c.conflito);
        auto linha = b.prepare("SELECT DIA, PERCENTUAL, CAIXA FROM ZEPTA.TESTE_PARCELA WHERE CHAVE = 1");
        ASSERT_TRUE(linha.step());
        EXPECT_EQ(linha.value("DIA").asNumber(), c.dia);
        EXPECT_EQ(linha.value("PERCENTUAL").isNull() ? -1 : linha.value("PERCENTUAL").asNumber(), c.percentual);
        EXPECT_EQ(linha.value("CAIXA").asNumber(), c.caixa);
    }

    // The cash A stored is what its row holds there afterwards: A's next save writes over it.
    Query a(&data);
    a.SQL().SetText("SELECT F.CHAVE, F.DIA, NVL(A.CAIXA, 0) CAIXA, F.CAIXA CAIXA_GRAVADO"
                    "  FROM ZEPTA.TESTE_PARCELA F, ZEPTA.TESTE_CAIXA_DIA A WHERE A.DIA(+) = F.DIA");
    UpdateSQL soCaixa;
    soCaixa.ModifySQL().SetText("UPDATE ZEPTA.TESTE_PARCELA SET CAIXA = :CAIXA WHERE CHAVE = :OLD_CHAVE");
    a.SetCachedUpdates(true);
    a.SetUpdateObject(&soCaixa);
    a.Open();
    for (double caixa : {700.0, 800.0}) {
        a.Edit();
        a.FieldByName("CAIXA").SetAsFloat(caixa);
        a.Post();
        aplica(a, false);
        EXPECT_EQ(a.FieldByName("CAIXA_GRAVADO").AsFloat(), caixa);
        EXPECT_EQ(b.queryValue("SELECT CAIXA FROM ZEPTA.TESTE_PARCELA WHERE CHAVE = 1").asNumber(), caixa);
    }
}
