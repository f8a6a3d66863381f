// The browse list: the sort rewriting through the marker lines (each result run on the engine),
// the title click of a grid, the buttons and menu items by rights and rows, and the print action.
#include "module/forms/C_EntryGrid5.h"
#include "module/forms/U_Listagem5.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/GridView.h"
#include "tests/module/forms/RegistroFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::forms;
using zepta::kMarcaOrderBy;
using zepta::kMarcaWhere;
using Linhas = std::vector<std::string>;

// The tests work at two levels: first the line rewriting of OrdenacaoPorCampo as a plain function,
// then a TF_EntryGrid5 whose clicks, rights and row changes have to lead to the right statement
// and button states. The form owns its MainTable, so a test sets the statement there and calls
// ShowForm, which opens it, before it touches rows or titles.
class EntryGrid5 : public zepta::test::RegistroTest { };

// Ends every line with a newline, the last one included: {"a", "b"} becomes "a\nb\n".
std::string junta(const Linhas& l)
{
    std::string r;
    for (const std::string& s : l)
        r += s + "\n";
    return r;
}

TEST_F(EntryGrid5, OrdenacaoPelasLinhasMarcadoras)
{
    const std::string base = "SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO";
    const std::string W = kMarcaWhere, O = kMarcaOrderBy;
    // One rewriting case: the statement's lines before and after, the column to sort by, and the
    // mode that decides when a WHERE marker is added. primeiroId is the ID expected on the first
    // row when the result is run: 2 for a sort on NOME and 1 for a sort on ID, because ID 1 is
    // renamed to 'Z' below.
    struct Caso {
        const char* nome;
        Linhas entrada;
        std::string campo;
        MarcadorWhere modo;
        Linhas saida;
        int primeiroId; // 0: not run (a statement without a base part)
    };
    // If an ORDER BY marker exists, the sort after the last one is replaced and the lines before
    // it stay, even when an inner SELECT has a marker of its own. Without one, the marker and the
    // sort are appended. QuandoAusente adds a WHERE marker when there is none; QuandoSemOrderBy
    // adds one when the ORDER BY marker is missing, so {base, W, "WHERE ID > 0"} gets a second W.
    // Quotes inside a column name are doubled: NO"ME becomes "NO""ME", which keeps the whole name
    // a single identifier.
    const Caso casos[] = {
        {"sem marcadores", {base}, "NOME", MarcadorWhere::QuandoAusente, {base, W, O, "ORDER BY \"NOME\""}, 2},
        {"os dois marcadores",
         {base, W, "WHERE ID > 0", O, "ORDER BY ID"},
         "NOME",
         MarcadorWhere::QuandoAusente,
         {base, W, "WHERE ID > 0", O, "ORDER BY \"NOME\""},
         2},
        {"os dois, no dialogo",
         {base, W, "WHERE ID > 0", O, "ORDER BY NOME"},
         "ID",
         MarcadorWhere::QuandoSemOrderBy,
         {base, W, "WHERE ID > 0", O, "ORDER BY \"ID\""},
         1},
        {"so WHERE, na lista",
         {base, W, "WHERE ID > 0"},
         "NOME",
         MarcadorWhere::QuandoAusente,
         {base, W, "WHERE ID > 0", O, "ORDER BY \"NOME\""},
         2},
        {"so WHERE, no dialogo",
         {base, W, "WHERE ID > 0"},
         "NOME",
         MarcadorWhere::QuandoSemOrderBy,
         {base, W, "WHERE ID > 0", W, O, "ORDER BY \"NOME\""},
         2},
        {"varios ORDER BY: vale o ultimo",
         {"SELECT * FROM (" + base, O, "ORDER BY NOME) X", W, O, "ORDER BY NOME"},
         "ID",
         MarcadorWhere::QuandoAusente,
         {"SELECT * FROM (" + base, O, "ORDER BY NOME) X", W, O, "ORDER BY \"ID\""},
         1},
        {"WHERE na primeira linha",
         {base + " " + W, O, "ORDER BY ID"},
         "NOME",
         MarcadorWhere::QuandoAusente,
         {base + " " + W, O, "ORDER BY \"NOME\""},
         2},
        {"ORDER BY na primeira linha",
         {O, "ORDER BY ID"},
         "NOME",
         MarcadorWhere::QuandoSemOrderBy,
         {O, "ORDER BY \"NOME\""},
         0},
        {"aspas no nome",
         {"SELECT ID, NOME \"NO\"\"ME\" FROM ZEPTA.TESTE_REGISTRO"},
         "NO\"ME",
         MarcadorWhere::QuandoAusente,
         {"SELECT ID, NOME \"NO\"\"ME\" FROM ZEPTA.TESTE_REGISTRO", W, O, "ORDER BY \"NO\"\"ME\""},
         2},
        {"nome com injecao",
         {base},
         "NOME\"; DROP TABLE X; --",
         MarcadorWhere::QuandoAusente,
         {base, W, O, "ORDER BY \"NOME\"\"; DROP TABLE X; --\""},
         0},
    };
    // Done once before the loop, since the cases that run all read the same table and count on
    // this name order.
    db().execute("UPDATE ZEPTA.TESTE_REGISTRO SET NOME = 'Z' WHERE ID = 1");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The text is compared first and then run, because a statement can match the expected
        // lines and still be one that the engine rejects or sorts differently.
        const Linhas r = OrdenacaoPorCampo(c.entrada, c.campo, c.modo);
        EXPECT_EQ(r, c.saida);
        // Besides the case without a base part, this skips the one whose column name does not
        // exist in the table: its text can be checked, but it could not run.
        if (c.primeiroId == 0)
            continue;
        db::Query& q = lista(junta(r));
        EXPECT_EQ(q.FieldByName("ID").AsInteger(), c.primeiroId);
    }
}

// The first click finds no markers and adds both; the second finds them and changes the sort line
// alone. The final text therefore holds each marker once and no trace of the sort on NOME.
TEST_F(EntryGrid5, CliqueNoTituloReordenaEOSegundoTrocaSoOOrderBy)
{
    db().execute("UPDATE ZEPTA.TESTE_REGISTRO SET NOME = 'Z' WHERE ID = 1");
    auto* f = ui::TForm::Create<TF_EntryGrid5>(&ui::Application());
    f->MainTable.SQL().SetText("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO\n");
    auto* grade = ui::Make<ui::TDBGrid>(f, "Grid");
    grade->SetParent(f);
    grade->SetDataSource(&f->DS_MainTable);
    grade->OnTitleClick = [f](ui::TDBGrid&, ui::TColumn& c) { f->CliqueTitulo(c); };
    f->Grid = grade;
    // The query must be open before the clicks. The grid has no columns defined by the test, so
    // they follow the fields: index 0 is ID and index 1 is NOME.
    f->ShowForm();
    grade->UserTitleClick(1);
    EXPECT_EQ(f->MainTable.FieldByName("ID").AsInteger(), 2);
    grade->UserTitleClick(0);
    EXPECT_EQ(f->MainTable.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(f->MainTable.SQL().Text(),
              "SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO\n" + std::string(kMarcaWhere) + "\n" + kMarcaOrderBy +
                  "\nORDER BY \"ID\"\n");
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? std::string() : erros.front());
}

// With this grid the handler does not flip the direction itself: it reads the sort order already
// set on the column, so the test sets that order before each call.
TEST_F(EntryGrid5, CliqueNoCabecalhoDaVisaoOrdenaPelaOrdemDaColuna)
{
    db().execute("UPDATE ZEPTA.TESTE_REGISTRO SET NOME = 'Z' WHERE ID = 1");
    auto* f = ui::TForm::Create<TF_EntryGrid5>(&ui::Application());
    f->MainTable.SQL().SetText("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO\n");
    auto* view = ui::Make<ui::TcxGridDBTableView>(f, "cxGrid1DBTableView1");
    view->SetDataSource(&f->DS_MainTable);
    ui::TcxGridDBColumn* nome = view->CreateColumn("cxGrid1DBTableView1NOME");
    // The field name, not the component name given above, is what ends up in the ORDER BY.
    nome->SetFieldName("NOME");
    f->ShowForm();
    nome->SetSortOrder(ui::SortOrder::Ascending);
    f->CliqueTituloCxGrid(*view, *nome);
    EXPECT_EQ(f->MainTable.FieldByName("ID").AsInteger(), 2);
    // The sort is the last line of the statement. After the second call that line says DESC, so
    // the earlier sort was replaced and not followed by another.
    EXPECT_EQ(f->MainTable.SQL()[f->MainTable.SQL().Count() - 1], "ORDER BY \"NOME\" ASC");
    nome->SetSortOrder(ui::SortOrder::Descending);
    f->CliqueTituloCxGrid(*view, *nome);
    EXPECT_EQ(f->MainTable.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(f->MainTable.SQL()[f->MainTable.SQL().Count() - 1], "ORDER BY \"NOME\" DESC");
}

TEST_F(EntryGrid5, BotoesEMenusPorDireitosELinhas)
{
    // One combination of rights and rows with the states expected. A 1 in ins, upd or del denies
    // that right to the form named in formulario, and alteraVisivel tells whether the alter button
    // is shown at all.
    struct Caso {
        const char* nome;
        bool linhas;
        int ins, upd, del;
        const char* formulario; // whose rights the row gives
        bool alteraVisivel;
        bool novo, altera, exclui, imprime; // buttons
        bool novo1, altera1, exclui1, imprime1; // menu items
    };
    // Denied update rights leave the alter controls on, since the record can still be opened for
    // reading. Rights recorded for another form change nothing. Without rows, alter, delete and
    // print go off and insert stays on. A hidden B_Altera keeps its enabled state even without
    // rows, while the menu item Altera1 still follows the rows.
    const Caso casos[] = {
        {"tudo livre", true, 0, 0, 0, "F_Lista", true, true, true, true, true, true, true, true, true},
        {"sem excluir", true, 0, 0, 1, "F_Lista", true, true, true, false, true, true, true, false, true},
        {"sem alterar: abre so leitura", true, 0, 1, 0, "F_Lista", true, true, true, true, true, true, true, true,
         true},
        {"sem incluir", true, 1, 0, 0, "F_Lista", true, false, true, true, true, false, true, true, true},
        {"direito de outra tela", true, 1, 1, 1, "F_Outra", true, true, true, true, true, true, true, true, true},
        {"sem linhas", false, 0, 0, 0, "F_Lista", true, true, false, false, false, true, false, false, false},
        {"altera escondido sem linhas", false, 0, 0, 0, "F_Lista", false, true, true, false, false, true, false, false,
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one test and one form name, so reinicia runs before the next case's
        // rights are recorded.
        reinicia();
        proibe(c.ins, c.upd, c.del, c.formulario);
        auto* f = ui::TForm::Create<TF_EntryGrid5>(&ui::Application());
        // Rights are matched by this name: "F_Lista" in the table hits the form and "F_Outra"
        // misses it.
        f->SetName("F_Lista");
        // The condition 1 = 0 gives a query that opens normally with its fields but has no row.
        f->MainTable.SQL().SetText(c.linhas ? "SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO"
                                            : "SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO WHERE 1 = 0");
        // Visibility is set before ShowForm, so it already holds when the form works out the
        // button states.
        f->B_Altera->SetVisible(c.alteraVisivel);
        f->ShowForm();
        EXPECT_EQ(f->B_Novo->Enabled(), c.novo);
        EXPECT_EQ(f->B_Altera->Enabled(), c.altera);
        EXPECT_EQ(f->B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(f->B_Print->Enabled(), c.imprime);
        EXPECT_EQ(f->Novo1->Enabled(), c.novo1);
        EXPECT_EQ(f->Altera1->Enabled(), c.altera1);
        EXPECT_EQ(f->Exclui1->Enabled(), c.exclui1);
        EXPECT_EQ(f->Imprime1->Enabled(), c.imprime1);
        // Filtering stays possible in all cases, also on an empty list; otherwise a filter that
        // matched nothing could not be changed again.
        EXPECT_TRUE(f->B_Filtro->Enabled());
        EXPECT_TRUE(f->Filtro1->Enabled());
        EXPECT_TRUE(erros.empty());
    }
}

// No refresh is called here: the buttons have to follow the query's own row changes. The table
// starts with two rows, so the first delete leaves one and the controls stay on, the second
// empties the list and turns them off, and posting a new row turns them on again.
TEST_F(EntryGrid5, BotoesSeguemAsLinhasDepoisDeExcluir)
{
    auto* f = ui::TForm::Create<TF_EntryGrid5>(&ui::Application());
    f->MainTable.SQL().SetText("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO");
    f->ShowForm();
    f->MainTable.Delete();
    EXPECT_TRUE(f->B_Altera->Enabled());
    f->MainTable.Delete();
    EXPECT_FALSE(f->B_Altera->Enabled());
    EXPECT_FALSE(f->B_Exclui->Enabled());
    EXPECT_FALSE(f->Exclui1->Enabled());
    f->MainTable.Append();
    f->MainTable.FieldByName("ID").SetAsInteger(9);
    f->MainTable.Post();
    EXPECT_TRUE(f->B_Altera->Enabled());
    EXPECT_TRUE(f->Altera1->Enabled());
}

TEST_F(EntryGrid5, ImprimeAGradeComOTituloDaLista)
{
    auto* f = ui::TForm::Create<TF_EntryGrid5>(&ui::Application());
    f->SetCaption("Bancos");
    f->MainTable.SQL().SetText("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO");
    f->ShowForm();
    // Printing without a grid must do nothing, so no modal form may have appeared by the next
    // line.
    f->B_Print->UserClick();
    EXPECT_TRUE(driver.ModalForms().empty()); // no grid set: nothing
    // The grid is assigned after the form is shown, which works because the print action looks at
    // Grid when it is clicked.
    f->Grid = ui::Make<ui::TDBGrid>(f, "Grid");
    f->Grid->SetDataSource(&f->DS_MainTable);
    std::string titulo;
    std::vector<std::string> colunas;
    // No global points to this listing, so it is looked up among the application's components
    // while the preview is open. Titles are copied as strings because the listing no longer exists
    // after the preview.
    driver.OnModal("TF_Preview", [&](ui::TForm& preview) {
        for (ui::Component* c : ui::Application().ComponentList())
            if (auto* l = dynamic_cast<TF_Listagem5*>(c)) {
                titulo = l->QRLabel1->text;
                for (const auto& coluna : l->Colunas())
                    colunas.push_back(coluna.Titulo->text);
            }
        preview.Close();
    });
    // The menu item is used this time and must lead to the same print action as the button.
    f->Imprime1->UserClick();
    EXPECT_EQ(titulo, "Listagem Bancos");
    // The listing takes its columns from the grid, in the grid's order.
    EXPECT_EQ(colunas, (std::vector<std::string> {"ID", "NOME"}));
    for (ui::Component* c : ui::Application().ComponentList())
        EXPECT_EQ(dynamic_cast<TF_Listagem5*>(c), nullptr); // freed after the preview
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? std::string() : erros.front());
}

} // namespace
