// The older browse list: title clicks alternating the order, the filter hand-over, the one-row
// refresh, the alter caption without update rights; and the consult form's title sort.
#include "module/forms/C_Consult_Form5.h"
#include "module/forms/C_EntryGrid2.h"
#include "module/forms/C_EntryGrid5.h"
#include "module/forms/U_FiltroGlobal.h"
#include "module/forms/U_Listagem.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/data/DBGrid.h"
#include "tests/module/forms/RegistroFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::forms;
using zepta::kMarcaOrderBy;
using zepta::kMarcaWhere;

// The tests here put a list form over a query they prepared, call the form's handlers directly,
// and judge the result by the query's statement text, its current row and the filter state the
// form remembers. The filter function FiltroExpressao is shared by the whole program, so a test
// that replaces it relies on TearDown to put the dialog's version back.
class EntryGrid2 : public zepta::test::RegistroTest {
protected:
    // The form keeps a plain pointer to the caller's query, so the query must outlive it. The name
    // and MainTable are set before ShowForm; the name is also the key under which
    // SemAlterarOBotaoViraVisualiza denies rights.
    TF_EntryGrid2* mostraLista(db::Query& q)
    {
        auto* f = ui::TForm::Create<TF_EntryGrid2>(&ui::Application());
        f->SetName("F_Lista2");
        f->MainTable = &q;
        f->ShowForm();
        return f;
    }
    void TearDown() override
    {
        // The stub set in FiltroSoReabreQuandoAInstrucaoMuda captures that test's locals by
        // reference. Left in place, it would point at dead variables once the test has ended.
        FiltroExpressao = FiltroExpressaoDoDialogo;
        RegistroTest::TearDown();
    }
};

TEST_F(EntryGrid2, CliquesNoMesmoTituloAlternamAOrdem)
{
    // ID 1 becomes 'Z', which sorts last by name. An ascending sort on NOME then starts at ID 2
    // and one on ID starts at ID 1, so the first row tells which sort really ran.
    db().execute("UPDATE ZEPTA.TESTE_REGISTRO SET NOME = 'Z' WHERE ID = 1");
    db::Query& q = lista("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO");
    TF_EntryGrid2* f = mostraLista(q);
    db::DataSource ds(&q);
    auto* grade = ui::Make<ui::TDBGrid>(f, "Grid");
    grade->SetDataSource(&ds);
    // The test itself connects the grid's title click to the form; UserTitleClick reaches
    // OnCliqueTitulo through this handler.
    grade->OnTitleClick = [f](ui::TDBGrid&, ui::TColumn& c) { f->OnCliqueTitulo(c); };
    const std::string O = kMarcaOrderBy;
    struct Passo {
        int coluna;
        std::string texto;
        int primeiroId;
    };
    // The first click wraps the original statement in an outer SELECT. The later clicks expect
    // this same prefix, so a statement that is already wrapped must not be wrapped again.
    const std::string embrulhado = "SELECT * FROM (SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO\n) X\n";
    // The direction flips while the same column is clicked and starts again at ASC on another one:
    // three clicks on NOME give ASC, DESC, ASC, and the first click on ID gives ASC although it
    // follows an ASC. The first IDs run 2, 1, 2, 1, 2.
    const Passo passos[] = {
        {1, embrulhado + O + "\nORDER BY \"NOME\" ASC /* ORDER ASC */\n", 2},
        {1, embrulhado + O + "\nORDER BY \"NOME\" DESC /* ORDER DESC */\n", 1},
        {1, embrulhado + O + "\nORDER BY \"NOME\" ASC /* ORDER ASC */\n", 2},
        {0, embrulhado + O + "\nORDER BY \"ID\" ASC /* ORDER ASC */\n", 1},
        {0, embrulhado + O + "\nORDER BY \"ID\" DESC /* ORDER DESC */\n", 2},
    };
    for (const Passo& p : passos) {
        grade->UserTitleClick(p.coluna);
        EXPECT_EQ(q.SQL().Text(), p.texto);
        EXPECT_EQ(q.FieldByName("ID").AsInteger(), p.primeiroId);
    }
    // The remembered sort is the quoted column name without a direction, even though the last
    // click sorted descending.
    EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, "\"ID\"");
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? std::string() : erros.front());
}

TEST_F(EntryGrid2, FiltroSoReabreQuandoAInstrucaoMuda)
{
    db::Query& q = lista("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO\n");
    TF_EntryGrid2* f = mostraLista(q);
    f->ULTIMO_CRITERIO_Filtro = "NOME = 'a'";
    RespostaFiltro resposta;
    std::vector<PedidoFiltro> pedidos;
    // The stub stands in for the dialog: it records the request and returns whatever resposta
    // holds at that moment, so a step changes resposta first and then triggers the filter.
    FiltroExpressao = [&](TF_EntryGrid2&, db::Query&, const PedidoFiltro& p) {
        pedidos.push_back(p);
        return resposta;
    };
    int aberturas = 0;
    // Counting starts after the form has been shown, so its first opening is not included and the
    // numbers below are reopenings.
    q.AfterOpen = [&](db::DataSet&) { ++aberturas; };

    // Cancelled: the dialog hands back the current statement.
    resposta.SQL = q.SQL().Text();
    // With an unchanged statement the rest of the answer is dropped too: this criterion must not
    // replace the remembered one.
    resposta.Criterio = "ignorado";
    f->B_FiltroClick(f);
    EXPECT_EQ(aberturas, 0);
    EXPECT_EQ(f->ULTIMO_CRITERIO_Filtro, "NOME = 'a'");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].SQL_MAINTABLE, "SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO\n");
    EXPECT_EQ(pedidos[0].Criterio, "NOME = 'a'");
    EXPECT_FALSE(pedidos[0].Oculto);

    // Only the letter case of a literal changed: that is a new filter.
    resposta.SQL = "SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO\nWHERE NOME = :P_NOME AND ID > :P_ID\n";
    // The statement comes back with placeholders, so the values have to be bound before the query
    // reopens. The single row found below shows that both P_NOME and P_ID arrived.
    resposta.Parametros = {{"P_NOME", db::FieldType::String, db::Value("B")},
                           {"P_ID", db::FieldType::Float, db::Value(1)}};
    resposta.Criterio = "NOME = 'B'";
    resposta.OrdemBy = "ID";
    f->B_FiltroClick(f);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(f->ULTIMO_CRITERIO_Filtro, "NOME = 'B'");
    EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, "ID");

    // The added condition is always true and selects the same rows, but the text differs, and that
    // is enough for a second reopening.
    resposta.SQL = "SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO\nWHERE NOME = :P_NOME AND ID > :P_ID AND 1 = 1\n";
    resposta.CondicaoExtra = "1 = 1";
    // AplicaFiltro takes the same path as the button, but marks the request Oculto and passes the
    // extra condition along, which the form then remembers.
    f->AplicaFiltro("1 = 1");
    EXPECT_TRUE(pedidos.back().Oculto);
    EXPECT_EQ(pedidos.back().CondicaoExtra, "1 = 1");
    EXPECT_EQ(f->ULTIMA_CONDICAO_EXTRA, "1 = 1");
    EXPECT_EQ(aberturas, 2);
}

TEST_F(EntryGrid2, AtualizaALinhaSemGravarNada)
{
    // The list's statement carries a parameter of its own, so the one-row refresh has to cope with
    // a query that cannot run without a value for MINIMO.
    db::Query& q = lista("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO WHERE ID >= :MINIMO ORDER BY ID", false);
    q.ParamByName("MINIMO").SetAsInteger(1);
    TF_EntryGrid2* f = mostraLista(q);
    // The table changes behind the open query, whose row still holds the old name until
    // AtualizaValueFields fetches it again by the key.
    db().execute("UPDATE ZEPTA.TESTE_REGISTRO SET NOME = 'novo' WHERE ID = 1");
    f->AtualizaValueFields("ID");
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "novo");
    // The fetched value must not count as a user's edit: with an update pending or the row left in
    // edit state, a later save would write it back.
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(q.State(), db::DataSetState::Browse);

    db().execute("DELETE FROM ZEPTA.TESTE_REGISTRO WHERE ID = 1");
    f->AtualizaValueFields("ID"); // the key is gone: the row stays
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "novo");
    EXPECT_EQ(q.RecordCount(), 2);

    // A row with a posted local edit is refused with an exception instead of being refreshed, so
    // the typed value survives.
    q.Edit();
    q.FieldByName("NOME").SetAsString("digitado");
    q.Post();
    EXPECT_THROW(f->AtualizaValueFields("ID"), db::DataSetError);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "digitado");
}

TEST_F(EntryGrid2, SemAlterarOBotaoViraVisualiza)
{
    // The three flags deny insert, update and delete, in that order. Without update rights the
    // alter action stays available for viewing, which is why Altera1 remains enabled while the
    // insert and delete controls go off.
    proibe(1, 1, 1, "F_Lista2");
    db::Query& q = lista();
    TF_EntryGrid2* f = mostraLista(q);
    EXPECT_EQ(f->B_Altera->Caption(), "&Visualiza");
    EXPECT_FALSE(f->B_Novo->Enabled());
    EXPECT_FALSE(f->Novo1->Enabled());
    EXPECT_FALSE(f->B_Exclui->Enabled());
    EXPECT_FALSE(f->Exclui1->Enabled());
    EXPECT_TRUE(f->Altera1->Enabled());
    EXPECT_FALSE(f->B_Print->Enabled());
}

TEST_F(EntryGrid2, ImprimeAGradeNaListagemAntiga)
{
    db::Query& q = lista();
    TF_EntryGrid2* f = mostraLista(q);
    f->SetCaption("Títulos");
    db::DataSource ds(&q);
    f->Grid = ui::Make<ui::TDBGrid>(f, "Grid");
    f->Grid->SetDataSource(&ds);
    std::string titulo;
    // F_Listagem is set while the preview is open and null again after it, so the title is copied
    // here. Closing the preview lets B_PrintClick return.
    driver.OnModal("TF_Preview", [&](ui::TForm& preview) {
        ASSERT_NE(F_Listagem, nullptr);
        titulo = F_Listagem->QRLabel1->text;
        preview.Close();
    });
    f->B_PrintClick(f);
    EXPECT_EQ(titulo, "Listagem Títulos");
    EXPECT_EQ(F_Listagem, nullptr);
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? std::string() : erros.front());
}

TEST_F(EntryGrid2, ConsultaOrdenaComoODialogo)
{
    db().execute("UPDATE ZEPTA.TESTE_REGISTRO SET NOME = 'Z' WHERE ID = 1");
    // The statement already has the WHERE marker but no ORDER BY marker. The consult form then
    // adds a second WHERE marker before the sort, the same result as the "so WHERE, no dialogo"
    // case of OrdenacaoPorCampo in the browse list's tests.
    db::Query& q = lista(std::string("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO\n") + kMarcaWhere + "\n");
    auto* f = ui::TForm::Create<TF_Consult_Form5>(&ui::Application());
    db::DataSource ds(&q);
    auto* grade = ui::Make<ui::TDBGrid>(f, "Grid");
    grade->SetDataSource(&ds);
    // Column 1 is NOME. Unlike the older list's clicks, this sort neither wraps the statement nor
    // writes a direction.
    f->CliqueTitulo(grade->Columns(1));
    EXPECT_EQ(q.SQL().Text(),
              std::string("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO\n") + kMarcaWhere + "\n" + kMarcaWhere + "\n" +
                  kMarcaOrderBy + "\nORDER BY \"NOME\"\n");
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 2);
}

} // namespace
