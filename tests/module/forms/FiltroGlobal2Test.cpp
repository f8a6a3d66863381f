// The criteria-grid filter dialog: criteria to condition lines and bound values, the dry run that
// refuses a bad criterion, the list's own parameters and sort kept, and criteria that cannot
// change the statement's text.
#include "module/forms/C_EntryGrid5.h"
#include "module/forms/U_FiltroGlobal2.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/frame/U_Library.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using namespace zepta::forms;
using zepta::kMarcaOrderBy;
using zepta::kMarcaWhere;

// MontaFiltro turns criteria into condition lines plus named values and needs only a dataset that
// knows the column types. The later tests run the same work through the dialog on an open query,
// and finally through the filter action of a browse list, which keeps the criteria between two
// uses.
TEST(MontaFiltro, CadaOperadorDaSuaLinhaEValores)
{
    // The dataset stays without rows. Its field types decide how a typed text is read: as text, as
    // a number or as a date.
    db::MemoryDataSet t;
    t.AddFieldDef("NOME", db::FieldType::String, 40);
    t.AddFieldDef("VALOR", db::FieldType::Float);
    t.AddFieldDef("DATA", db::FieldType::DateTime);
    t.CreateDataSet();
    using V = std::vector<db::Value>;
    // The values show how typed text is read. " jo " is trimmed and becomes %jo%; "1, 2 ,3" is
    // split at the commas into three numbers; "'SP', RJ" gives SP and RJ, with or without quotes
    // around an item; ".5" is 0.5; dates are day/month/year. NULO binds nothing, so its "xx" and
    // "yy" are ignored even on a date column.
    struct Caso {
        Criterio c;
        const char* linha;
        V valores;
    } casos[] = {
        {{"OU", "NOME", "CONTENDO", " jo ", ""}, "  \"NOME\" LIKE :FILTRO_1", V {db::Value("%jo%")}},
        {{"E", "VALOR", "DENTRO", "1, 2 ,3", ""},
         "  \"VALOR\" IN (:FILTRO_1, :FILTRO_2, :FILTRO_3)",
         V {db::Value(1.0), db::Value(2.0), db::Value(3.0)}},
        {{"E", "NOME", "DENTRO", "'SP', RJ", ""},
         "  \"NOME\" IN (:FILTRO_1, :FILTRO_2)",
         V {db::Value("SP"), db::Value("RJ")}},
        {{"E", "VALOR", "DIFERENTE", "-2.5", ""}, "  \"VALOR\" <> :FILTRO_1", V {db::Value(-2.5)}},
        {{"E", "DATA", "ENTRE", "01/02/2024", " 29/02/2024"},
         "  \"DATA\" BETWEEN :FILTRO_1 AND :FILTRO_2",
         V {db::Value::date(sys::encodeDate(2024, 2, 1)), db::Value::date(sys::encodeDate(2024, 2, 29))}},
        {{"E", "NOME", "FINALIZADO", "a", ""}, "  \"NOME\" LIKE :FILTRO_1", V {db::Value("%a")}},
        {{"E", "NOME", "IGUAL", "a", ""}, "  \"NOME\" = :FILTRO_1", V {db::Value("a")}},
        {{"E", "NOME", "INICIADO", "a", ""}, "  \"NOME\" LIKE :FILTRO_1", V {db::Value("a%")}},
        {{"E", "VALOR", "MAIOR", "1", ""}, "  \"VALOR\" > :FILTRO_1", V {db::Value(1.0)}},
        {{"E", "VALOR", "MAIOR IGUAL", "1", ""}, "  \"VALOR\" >= :FILTRO_1", V {db::Value(1.0)}},
        {{"E", "VALOR", "MENOR", ".5", ""}, "  \"VALOR\" < :FILTRO_1", V {db::Value(0.5)}},
        {{"E", "VALOR", "MENOR IGUAL", "1", ""}, "  \"VALOR\" <= :FILTRO_1", V {db::Value(1.0)}},
        {{"E", "DATA", "NULO", "xx", "yy"}, "  \"DATA\" IS NULL", V {}},
    };
    for (const auto& c : casos) {
        const FiltroMontado f = MontaFiltro({c.c}, t);
        // One criterion gives three lines: the marker, "WHERE " and the condition. The OU of the
        // first case leaves no trace, as nothing comes before it.
        ASSERT_EQ(f.linhas.size(), 3u) << c.c.operador;
        EXPECT_EQ(f.linhas[0], kMarcaWhere);
        EXPECT_EQ(f.linhas[1], "WHERE ");
        EXPECT_EQ(f.linhas[2], c.linha) << c.c.operador;
        EXPECT_TRUE(f.valido) << c.c.operador;
        ASSERT_EQ(f.valores.size(), c.valores.size()) << c.c.operador;
        // Parameter names count from 1 in the order of the placeholders. The kind is compared
        // besides the text, as a number bound as a string could look the same and still compare
        // differently in the database.
        for (std::size_t i = 0; i < f.valores.size(); ++i) {
            EXPECT_EQ(f.valores[i].first, "FILTRO_" + std::to_string(i + 1));
            EXPECT_EQ(f.valores[i].second.kind(), c.valores[i].kind()) << c.c.operador;
            EXPECT_EQ(f.valores[i].second.asText(), c.valores[i].asText()) << c.c.operador;
        }
    }

    // The first connector is ignored; "OU" gives OR, "E" AND.
    const auto tres = MontaFiltro(
        {{"OU", "NOME", "IGUAL", "a", ""}, {"OU", "NOME", "IGUAL", "b", ""}, {"E", "VALOR", "NULO", "", ""}}, t);
    EXPECT_EQ(tres.linhas[2], "  \"NOME\" = :FILTRO_1");
    EXPECT_EQ(tres.linhas[3], "OR  \"NOME\" = :FILTRO_2");
    EXPECT_EQ(tres.linhas[4], "AND  \"VALOR\" IS NULL");

    // Bad dates raise the date message; numbers that do not read make the statement unusable; a
    // column or operator outside the lists never reaches the text.
    for (const char* d : {"31/02/2024", "abc", "2024-02-01", ""})
        EXPECT_THROW(MontaFiltro({{"E", "DATA", "IGUAL", d, ""}}, t), DataInvalida) << d;
    // The date here is readable; it is the operator CONTENDO that a date column does not accept.
    EXPECT_THROW(MontaFiltro({{"E", "DATA", "CONTENDO", "01/02/2024", ""}}, t), DataInvalida);
    // ENTRE reads both dates, so a good first value does not hide a bad second one.
    EXPECT_THROW(MontaFiltro({{"E", "DATA", "ENTRE", "01/02/2024", "x"}}, t), DataInvalida);
    for (const char* n : {"abc", "1,5", "1e3", "- 1", "1.2.3"})
        EXPECT_FALSE(MontaFiltro({{"E", "VALOR", "IGUAL", n, ""}}, t).valido) << n;
    // The same operator on a number raises nothing: it comes back as not valid, as the unreadable
    // numbers above do.
    EXPECT_FALSE(MontaFiltro({{"E", "VALOR", "CONTENDO", "1", ""}}, t).valido);
    // The column name is looked up among the dataset's fields as a whole. This one contains quotes
    // and a condition, matches no field, and produces no lines at all.
    const auto injetado = MontaFiltro({{"E", "NOME\" = \"NOME\" OR \"NOME", "IGUAL", "a", ""}}, t);
    EXPECT_FALSE(injetado.valido);
    EXPECT_TRUE(injetado.linhas.empty());
    EXPECT_FALSE(MontaFiltro({{"E", "NOME", "= 'a' OR 1 = 1 --", "", ""}}, t).valido);
}

// Runs the filter dialog against an open query that has a parameter, both markers and a sort of
// its own, so a test can see what a filter changes and what it must leave alone. filtra fills in
// and closes the dialog; codigos then reads which rows are left and in what order.
class Filtro : public zepta::test::ModuloTest {
protected:
    db::Query lista;

    void SetUp() override
    {
        ModuloTest::SetUp();
        // The session's own IN-list rows serve as a small table with a text, a number and a date.
        const char* linhas[][2] = {{"101", "Ana"}, {"102", "Bruno"}, {"103", "Carla"}, {"104", "Davi"}};
        // The date follows from the number: ADD_MONTHS moves 01/01/2024 on by NUMERO - 100 months,
        // so 101 (Ana) gets 01/02/2024, 102 gets 01/03/2024, 103 gets 01/04/2024 and 104 gets
        // 01/05/2024.
        for (auto& l : linhas)
            db().execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, NUMERO, CARACTER, DATA) VALUES (99, :i, :n, "
                         "ADD_MONTHS(TO_DATE('01/01/2024', 'DD/MM/YYYY'), :i - 100))",
                         {{"i", db::Value(std::stoi(l[0]))}, {"n", db::Value(l[1])}});
        lista.SetDatabaseName("Data_Base");
        // The inner SELECT gives the columns the names that the filter uses, so a condition
        // outside it can refer to ID_ENTIDADE and NOME.
        lista.SQL().Add("SELECT * FROM (SELECT NUMERO ID_ENTIDADE, CARACTER NOME, DATA FROM ZEPTA.CLAUSULA_IN "
                        "WHERE CHAVE = 99 AND NUMERO > :MINIMO)");
        // The filter's conditions go between these two marker lines, and the sort after the second
        // marker has to survive.
        lista.SQL().Add(kMarcaWhere);
        lista.SQL().Add(kMarcaOrderBy);
        lista.SQL().Add("ORDER BY ID_ENTIDADE DESC");
        // With MINIMO at 101 Ana is never listed, so the unfiltered list reads 104, 103, 102. A
        // filter that lost this value would show up in the rows.
        lista.ParamByName("MINIMO").SetAsInteger(101);
        lista.Open();
    }
    void TearDown() override
    {
        lista.Close();
        ModuloTest::TearDown();
    }
    // Runs the dialog with the criteria given, confirming with OK (or the button given).
    TF_FiltroGlobal2* filtra(std::vector<Criterio> criterios, bool ok = true)
    {
        // The dialog is returned alive so that the test can read its OK flag; the caller has to
        // free it.
        auto* f = ui::TForm::Create<TF_FiltroGlobal2>(&ui::Application());
        // The handler is registered first because Filtro shows the dialog and does not return
        // until a button closes it. Capturing f by reference is sound, as the handler runs while
        // filtra is still active.
        driver.OnModal("F_FiltroGlobal2", [&, criterios, ok](ui::TForm&) {
            for (const auto& c : criterios) {
                f->Q_Criterio.Append();
                f->Q_Criterio.FieldByName("CONECTOR").SetAsString(c.conector);
                f->Q_Criterio.FieldByName("CAMPO").SetAsString(c.campo);
                f->Q_Criterio.FieldByName("OPERADOR").SetAsString(c.operador);
                f->Q_Criterio.FieldByName("VALOR1").SetAsString(c.valor1);
                f->Q_Criterio.FieldByName("VALOR2").SetAsString(c.valor2);
                f->Q_Criterio.Post();
            }
            (ok ? f->B_OK : f->B_Cancela)->UserClick();
        });
        // A bad date leaves Filtro through a silent abort. It is caught and noted here so the test
        // can go on and check the list; the flag stays set until a test clears it.
        try {
            f->Filtro(lista);
        } catch (const sys::SilentAbort&) {
            aborted = true;
        }
        return f;
    }
    std::vector<int> codigos()
    {
        std::vector<int> r;
        // Walks the whole result from the first row and leaves the cursor at the end. The order of
        // the codes is part of what the tests check.
        for (lista.First(); !lista.Eof(); lista.Next())
            r.push_back(int(lista.FieldByName("ID_ENTIDADE").AsInteger()));
        return r;
    }
    bool aborted = false;
};

TEST_F(Filtro, CriterioPelaTelaFiltraEMantemParametrosEOrdem)
{
    // The date criteria depend on this: if the column arrived as another type, the typed dates
    // would be read by other rules.
    ASSERT_EQ(lista.FieldByName("DATA").DataType(), db::FieldType::DateTime);
    auto* f = ui::TForm::Create<TF_FiltroGlobal2>(&ui::Application());
    driver.OnModal("F_FiltroGlobal2", [&](ui::TForm&) {
        // The column choices are the query's own fields in their order, which also makes
        // ID_ENTIDADE, the first one, the default in a new criterion.
        EXPECT_EQ(f->DBCB_Campo->Items(), (std::vector<std::string> {"ID_ENTIDADE", "NOME", "DATA"}));
        f->DBNavigator1->UserClickButton(ui::NavigateBtn::nbInsert);
        EXPECT_EQ(f->Q_Criterio.FieldByName("CONECTOR").AsString(), "E");
        EXPECT_EQ(f->Q_Criterio.FieldByName("OPERADOR").AsString(), "IGUAL");
        EXPECT_EQ(f->Q_Criterio.FieldByName("CAMPO").AsString(), "ID_ENTIDADE") << "CampoDefault";
        f->DBCB_Campo->UserSelect(f->DBCB_Campo->IndexOf("NOME"));
        // The value boxes follow the operator.
        auto operador = [&](const char* op) { f->DBCB_Operador->UserSelect(f->DBCB_Operador->IndexOf(op)); };
        operador("ENTRE");
        // The box is entered before its state is checked, because whether it accepts typing
        // depends on the operator chosen by then.
        f->FocusControl(f->DBE_Valor1);
        f->DBE_Valor1->UserSetText("A");
        f->FocusControl(f->DBE_Valor2);
        EXPECT_FALSE(f->DBE_Valor2->ReadOnly());
        f->DBE_Valor2->UserSetText("B");
        f->FocusControl(f->DBCB_Operador);
        // Leaving ENTRE clears the second value and keeps the first. Choosing NULO afterwards
        // clears the first too, so no leftover value stays in the criterion.
        operador("IGUAL");
        EXPECT_TRUE(f->Q_Criterio.FieldByName("VALOR2").IsNull());
        EXPECT_EQ(f->Q_Criterio.FieldByName("VALOR1").AsString(), "A");
        operador("NULO");
        EXPECT_TRUE(f->Q_Criterio.FieldByName("VALOR1").IsNull());
        f->DBE_Valor1->UserClick();
        EXPECT_TRUE(f->DBE_Valor1->ReadOnly());
        EXPECT_EQ(f->DBE_Valor1->GetCursor(), ui::crNo);
        // Changing to an operator that takes a value makes the first box writable again.
        operador("INICIADO");
        f->DBE_Valor1->UserClick();
        EXPECT_FALSE(f->DBE_Valor1->ReadOnly());
        f->FocusControl(f->DBE_Valor2);
        EXPECT_TRUE(f->DBE_Valor2->ReadOnly()) << "the second value is for ENTRE only";
        f->FocusControl(f->DBE_Valor1);
        // The leading space is trimmed, so INICIADO binds "C%" and finds Carla, 103.
        f->TypeText(" C");
        f->B_OK->UserClick();
    });
    f->Filtro(lista);
    EXPECT_TRUE(f->OK);
    EXPECT_TRUE(f->ParametersValues.empty());
    EXPECT_EQ(codigos(), (std::vector<int> {103}));
    // The list's parameter must keep its value although the statement was replaced around it.
    EXPECT_EQ(lista.ParamByName("MINIMO").AsInteger(), 101);
    // The first line is compared with itself, so what this checks is the part after it: the
    // condition lies between the markers and the sort is untouched.
    EXPECT_EQ(lista.SQL().Lines(),
              (std::vector<std::string> {lista.SQL()[0], kMarcaWhere, "WHERE ", "  \"NOME\" LIKE :FILTRO_1",
                                         kMarcaOrderBy, "ORDER BY ID_ENTIDADE DESC"}));
    f->Free();

    // Two criteria, dates between; then no criterion at all removes the filter, keeps the sort.
    aborted = false;
    // ENTRE includes both ends, so Bruno (01/03/2024) and Carla (01/04/2024) match, and the second
    // criterion adds Davi.
    filtra({{"E", "DATA", "ENTRE", "01/03/2024", "01/04/2024"}, {"OU", "NOME", "IGUAL", "Davi", ""}})->Free();
    EXPECT_EQ(codigos(), (std::vector<int> {104, 103, 102}));
    auto* vazio = filtra({});
    EXPECT_TRUE(vazio->OK);
    vazio->Free();
    EXPECT_EQ(codigos(), (std::vector<int> {104, 103, 102}));
    // Without criteria the WHERE marker goes together with the conditions, while the ORDER BY part
    // stays in place.
    EXPECT_EQ(lista.SQL().LastIndexOfContaining(kMarcaWhere), -1);
    EXPECT_EQ(lista.SQL()[lista.SQL().Count() - 1], "ORDER BY ID_ENTIDADE DESC");
    filtra({{"E", "ID_ENTIDADE", "DENTRO", "102, 104", ""}})->Free();
    EXPECT_EQ(codigos(), (std::vector<int> {104, 102}));
    EXPECT_EQ(lista.SQL()[1], kMarcaWhere) << "a later filter adds the marker again";
}

TEST_F(Filtro, CriterioRuimNaoMudaALista)
{
    // A copy of the lines, taken before any filter, against which the failed and cancelled
    // attempts are compared.
    const auto antes = lista.SQL().Lines();
    // A number that does not read: the dry run fails; the list stays open as it was.
    driver.Answer(ui::mrOk, "Erro no Critério de Seleção!");
    // The number "abc" cannot be read, so MontaFiltro reports the filter as not valid. The answer
    // to the message box has to be registered first, since the box appears while filtra is
    // running.
    auto* f = filtra({{"E", "ID_ENTIDADE", "IGUAL", "abc", ""}});
    EXPECT_FALSE(f->OK);
    f->Free();
    EXPECT_EQ(lista.SQL().Lines(), antes);
    EXPECT_TRUE(lista.Active());
    EXPECT_EQ(codigos(), (std::vector<int> {104, 103, 102}));

    // A bad date: the date message, a silent abort, the list unchanged.
    driver.Answer(ui::mrOk, "Data Inválida!\nFormato válido : DD/MM/AAAA");
    // The day 31/02 does not exist. Unlike a bad number, this ends in an exception, so aborted is
    // set as well and OK stays false.
    f = filtra({{"E", "DATA", "IGUAL", "31/02/2024", ""}});
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(f->OK);
    f->Free();
    EXPECT_EQ(lista.SQL().Lines(), antes);
    EXPECT_TRUE(lista.Active());

    // Cancel changes nothing.
    f = filtra({{"E", "NOME", "IGUAL", "Ana", ""}}, false);
    EXPECT_FALSE(f->OK);
    f->Free();
    EXPECT_EQ(lista.SQL().Lines(), antes);
    EXPECT_EQ(codigos(), (std::vector<int> {104, 103, 102}));
}

TEST_F(Filtro, ValorDigitadoNuncaEntraNoTexto)
{
    const std::string ataque = "x' OR '1' = '1";
    // Both texts hold quotes and conditions. As part of the statement they would match rows; as
    // bound values they are names that nobody in the list has, so the result is empty and the
    // filter still counts as accepted.
    auto* f = filtra({{"E", "NOME", "IGUAL", ataque, ""}, {"OU", "NOME", "CONTENDO", "') OR 1=1 --", ""}});
    EXPECT_TRUE(f->OK);
    f->Free();
    EXPECT_TRUE(codigos().empty());
    EXPECT_EQ(lista.SQL().Text().find("OR '1'"), std::string::npos);
    // The parameter holds the typed text unchanged, quotes included.
    EXPECT_EQ(lista.ParamByName("FILTRO_1").AsString(), ataque);

    // A column name that is not one of the list's: refused before any statement is built.
    const auto antes = lista.SQL().Lines();
    driver.Answer(ui::mrOk, "Erro no Critério de Seleção!");
    // The lines saved just above already contain the first filter, so a refused filter also leaves
    // an earlier one in force.
    f = filtra({{"E", "NOME\" IS NOT NULL OR \"NOME", "NULO", "", ""}});
    EXPECT_FALSE(f->OK);
    f->Free();
    EXPECT_EQ(lista.SQL().Lines(), antes);
}

TEST_F(Filtro, AcaoFiltroDaListaLembraOsCriterios)
{
    auto* f = ui::TForm::Create<TF_EntryGrid5>(&ui::Application());
    // Only the statement is copied, so the list's own query needs its value for MINIMO before
    // ShowForm opens it.
    f->MainTable.SQL().Assign(lista.SQL());
    f->MainTable.ParamByName("MINIMO").SetAsInteger(101);
    f->ShowForm();
    driver.OnModal("F_FiltroGlobal2", [&](ui::TForm& d) {
        auto& filtro = static_cast<TF_FiltroGlobal2&>(d);
        // The form's pointer to the dialog is valid while the dialog is open and null again after
        // the action returns.
        EXPECT_EQ(f->F_FiltroGlobal2, &d);
        EXPECT_TRUE(filtro.Q_Criterio.IsEmpty());
        // Neither connector nor operator is set here: a new criterion brings its own defaults, and
        // the next opening finds IGUAL.
        filtro.Q_Criterio.Append();
        filtro.Q_Criterio.FieldByName("CAMPO").SetAsString("NOME");
        filtro.Q_Criterio.FieldByName("VALOR1").SetAsString("Bruno");
        filtro.B_OK->UserClick();
    });
    f->Filtro1->UserClick();
    EXPECT_EQ(f->F_FiltroGlobal2, nullptr) << "the dialog is released";
    ASSERT_EQ(f->MainTable.RecordCount(), 1);
    // The dialog is gone by now, so the criteria have to be copied into a dataset that belongs to
    // the list form.
    ASSERT_EQ(f->Q_Criterio_Filtro2.RecordCount(), 1);
    EXPECT_EQ(f->Q_Criterio_Filtro2.FieldByName("VALOR1").AsString(), "Bruno");
    // The next filter action starts from the remembered criteria; a cancel keeps them.
    driver.OnModal("F_FiltroGlobal2", [&](ui::TForm& d) {
        auto& filtro = static_cast<TF_FiltroGlobal2&>(d);
        EXPECT_EQ(filtro.Q_Criterio.RecordCount(), 1);
        EXPECT_EQ(filtro.Q_Criterio.FieldByName("OPERADOR").AsString(), "IGUAL");
        // The dialog works on its own copy. Deleting the criterion there and then cancelling must
        // change neither the remembered criteria nor the filtered row.
        filtro.Q_Criterio.Delete();
        filtro.B_Cancela->UserClick();
    });
    f->B_Filtro->UserClick();
    EXPECT_EQ(f->Q_Criterio_Filtro2.RecordCount(), 1);
    EXPECT_EQ(f->MainTable.RecordCount(), 1);
    f->Free();
}

} // namespace
