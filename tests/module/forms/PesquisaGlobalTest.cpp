// The global search dialogs through the scripted driver: typing, the operators and case modes,
// where Enter and Esc go, the value returned (Null when nothing is chosen), what carries over
// between calls, and the title sorts.
#include "module/forms/U_PesquisaGlobal.h"
#include "module/forms/U_PesquisaGlobal2.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/frame/U_Library.h"
#include "platform/ui/Application.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::forms;
using zepta::kMarcaOrderBy;
using zepta::kMarcaWhere;

// Result and field numbers passed to Open are 1-based positions in this list: 1 is the code, 2 the
// name, 3 the CPF. The bound keeps the list to codes above 100, where SetUp puts its five rows, so
// tests can compare whole lists of codes.
const char* kSqlPesquisa = "SELECT ID_ENTIDADE \"Código\", NOME \"Nome\", CPF_CNPJ \"CPF\" FROM ZEPTA_VEN.ENTIDADE "
                           "WHERE ID_ENTIDADE > 100";

// Gives each test five known rows and helpers that open a dialog with a script acting as the user.
// The dialogs themselves are globals reached through F_ variables, so text and modes set in one
// call can show up in the next.
class Pesquisa : public zepta::test::ModuloTest {
protected:
    void SetUp() override
    {
        ModuloTest::SetUp();
        // The spellings matter: João appears once in capitals and once in lower case, Maria once
        // in mixed case and once inside MARIANA, and two rows have no CPF. Changing a name or a
        // code shifts the expected lists of most tests below.
        const char* linhas[][3] = {{"101", "JOÃO DA SILVA", "111"},
                                   {"102", "joão pereira", ""},
                                   {"103", "Maria Souza", "333"},
                                   {"104", "MARIANA LIMA", "444"},
                                   {"105", "Pedro Álvares", ""}};
        for (auto& l : linhas)
            db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ) VALUES (:i, :n, :c)",
                         {{"i", db::Value(std::stoi(l[0]))}, {"n", db::Value(l[1])}, {"c", db::Value(l[2])}});
    }

    // Opens the newer dialog and gives back what it returns. With the defaults the answer is the
    // code, the search field is "Nome" and operator 3 is "Contendo"; 1 is "Iniciado", 2
    // "Finalizado" and 4 "=".
    db::Value abre5(std::function<void(TF_PesquisaGlobal5&)> script, int result = 1, int field = 2, int op = 3,
                    pgStyle style = pgWordSearch, const std::string& order = "", const std::string& sql = kSqlPesquisa)
    {
        // The script has to be registered before Open, which shows the dialog and comes back only
        // once it has closed.
        driver.OnModal("F_PesquisaGlobal5", [script](ui::TForm& f) { script(static_cast<TF_PesquisaGlobal5&>(f)); });
        return F_PesquisaGlobal5->Open(sql, {}, result, field, op, style, order);
    }
    // Lists the codes in the order the query holds them. It reads column 0, so it suits only
    // statements whose first column is the code.
    static std::vector<int> codigos(db::Query& q)
    {
        std::vector<int> r;
        // Walking the rows moves the cursor, which is also the dialog's current row. The bookmark
        // puts it back, so a later OK or a RecNo check sees the row that was current before the
        // call.
        const auto marca = q.GetBookmark();
        for (q.First(); !q.Eof(); q.Next())
            r.push_back(int(q.Fields(0).AsInteger()));
        // An empty bookmark means there was no current row to return to.
        if (!marca.empty())
            q.GotoBookmark(marca);
        return r;
    }
    // Picks by text because the same operator sits at different positions in the two newer
    // dialogs.
    static void escolhe(ui::TComboBox* c, const std::string& item) { c->SetItemIndex(c->IndexOf(item)); }
};

// Checks the condition as two parts: a line naming the column and the operator, and a value bound
// apart from it. The typed text appears only in the value, so quotes or comment signs in it stay
// plain characters.
TEST(CondicaoDePesquisa, OperadorEModoDaoALinhaEOValorLigado)
{
    struct Caso {
        const char* op;
        ModoCaixa modo;
        const char* texto;
        const char* linha;
        const char* valor;
    } casos[] = {
        {"Iniciado", ModoCaixa::Maiusculas, " joão ", "WHERE Upper(\"Nome\") LIKE :VALOR_PESQUISA", "JOÃO%"},
        {"Finalizado", ModoCaixa::Minusculas, "SILVA", "WHERE Lower(\"Nome\") LIKE :VALOR_PESQUISA", "%silva"},
        {"Contendo", ModoCaixa::Identico, "Sá", "WHERE \"Nome\" LIKE :VALOR_PESQUISA", "%Sá%"},
        {"=", ModoCaixa::Identico, "x", "WHERE \"Nome\" = :VALOR_PESQUISA", "x"},
        {"<", ModoCaixa::Identico, "x", "WHERE \"Nome\" < :VALOR_PESQUISA", "x"},
        {"<=", ModoCaixa::Identico, "x", "WHERE \"Nome\" <= :VALOR_PESQUISA", "x"},
        {">", ModoCaixa::Identico, "x", "WHERE \"Nome\" > :VALOR_PESQUISA", "x"},
        {">=", ModoCaixa::Identico, "x", "WHERE \"Nome\" >= :VALOR_PESQUISA", "x"},
        {"<>", ModoCaixa::Maiusculas, "x' OR 1=1 --", "WHERE Upper(\"Nome\") <> :VALOR_PESQUISA", "X' OR 1=1 --"},
    };
    for (const auto& c : casos) {
        // First case traced: " joão " is trimmed to "joão", raised to "JOÃO" and given the "%" of
        // "Iniciado", while Upper() goes around the column so both sides compare in the same case.
        const auto r = MontaCondicao("Nome", c.op, c.modo, c.texto);
        EXPECT_EQ(r.linha, c.linha) << c.op;
        EXPECT_EQ(r.valor, c.valor) << c.op;
    }
    // A column name cannot be bound, so it is written as a quoted identifier and a quote inside it
    // is doubled: a"b becomes "a""b".
    EXPECT_EQ(MontaCondicao("a\"b", "=", ModoCaixa::Identico, "").linha, "WHERE \"a\"\"b\" = :VALOR_PESQUISA");
    // The operator also goes into the text as it stands, so one outside the known list is refused
    // with an exception.
    EXPECT_THROW(MontaCondicao("Nome", "= 1 OR", ModoCaixa::Identico, ""), std::invalid_argument);
}

TEST(CondicaoDePesquisa, FiltroEOrdemSubstituemSoASuaParte)
{
    db::StringList sql {"SELECT * FROM (", "x", ")", kMarcaWhere, kMarcaOrderBy};
    // Nothing follows either marker yet, so the first pair of calls adds a line below each. The
    // second pair finds those lines and replaces them: "WHERE a" gives way to "WHERE b" and
    // neither clause piles up.
    SubstituiFiltro(sql, "WHERE a");
    SubstituiOrdem(sql, "Nome");
    SubstituiFiltro(sql, "WHERE b");
    SubstituiOrdem(sql, "Código");
    EXPECT_EQ(sql.Lines(),
              (std::vector<std::string> {"SELECT * FROM (", "x", ")", kMarcaWhere, "WHERE b", kMarcaOrderBy,
                                         "ORDER BY \"Código\""}));
    // A marker on the first line counts as absent.
    db::StringList primeira {kMarcaWhere, "SELECT 1 FROM DUAL"};
    // Zero doubles as the "not found" answer, so a statement needs at least one line ahead of its
    // markers.
    EXPECT_EQ(LinhaDaMarca(primeira, kMarcaWhere), 0);
}

TEST_F(Pesquisa, CasoDasLetrasDecideOQueAPesquisaAcha)
{
    // "&Maiúsculas" finds both spellings of João: two rows, the dialog stays open on the first.
    std::vector<int> achados;
    auto r = abre5([&](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(f.ActiveControl(), f.Word_Search);
        EXPECT_EQ(f.ComboBox1->Text(), "Nome");
        EXPECT_EQ(f.ComboBox2->Text(), "Contendo");
        EXPECT_TRUE(f.RB_Maiusculas->Checked());
        // Contendo with capitals binds "%JOÃO%" against Upper("Nome"), which matches 101 and 102.
        // With two rows left nothing is confirmed, hence mrNone below.
        f.TypeText("joão");
        EXPECT_TRUE(f.B_Localizar->Enabled());
        f.PressKey(ui::VK_RETURN);
        EXPECT_EQ(f.GetModalResult(), ui::mrNone);
        achados = codigos(f.Query);
        EXPECT_EQ(f.Query.RecNo(), 1);
        EXPECT_EQ(f.ActiveControl(), f.DBGrid1) << "the search hands the focus to the grid";
        f.B_Cancela->UserClick();
    });
    EXPECT_TRUE(r.isNull());
    EXPECT_EQ(achados, (std::vector<int> {101, 102}));

    // "&Idêntico" finds only the one written as typed, and a single row confirms at once.
    r = abre5([&](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(f.Word_Search->Text(), "joão") << "the search text carries over";
        EXPECT_EQ(f.Word_Search->SelLength(), 4) << "and is selected, so typing replaces it";
        EXPECT_EQ(f.Query.RecordCount(), 5) << "the previous filter does not";
        f.RB_Identico->UserClick();
        // F3 searches from wherever the focus is. Enter would not do here, since outside the
        // search box it confirms the current row. "%joão%" compared as written matches 102 and not
        // the capitals of 101.
        f.PressKey(ui::VK_F3);
        EXPECT_EQ(f.GetModalResult(), ui::mrOk);
    });
    EXPECT_EQ(r.asNumber(), 102);

    // "Mi&núsculas" with "Iniciado"; the case mode carried over until changed.
    r = abre5(
        [&](TF_PesquisaGlobal5& f) {
            EXPECT_TRUE(f.RB_Identico->Checked());
            f.RB_Minusculas->UserClick();
            f.FocusControl(f.Word_Search);
            // "MARIA" is lowered to "maria%", which fits both "maria souza" and "mariana lima".
            f.Word_Search->UserSetText("MARIA");
            f.PressKey(ui::VK_RETURN);
            achados = codigos(f.Query);
            f.PressKey(ui::VK_ESCAPE);
        },
        1, 2, 1);
    EXPECT_TRUE(r.isNull());
    EXPECT_EQ(achados, (std::vector<int> {103, 104}));

    // "Finalizado" leaving one row returns the second column when asked for it.
    r = abre5(
        [&](TF_PesquisaGlobal5& f) {
            // The previous call left lower case selected, so the mode is set again. "%LIMA" then
            // fits 104 alone and the dialog confirms without a further key.
            f.RB_Maiusculas->UserClick();
            f.FocusControl(f.Word_Search);
            f.Word_Search->UserSetText("lima");
            f.PressKey(ui::VK_RETURN);
        },
        2, 2, 2);
    EXPECT_EQ(r.asText(), "MARIANA LIMA");
}

TEST_F(Pesquisa, ValoresDoChamadorVaoLigadosEPesquisaOsMantem)
{
    // The caller's value is bound, never written into the statement: a quote in it is a value,
    // and the bar's search keeps it bound while it narrows the list.
    const std::string sql = "SELECT ID_ENTIDADE \"Código\", NOME \"Nome\" FROM ZEPTA_VEN.ENTIDADE"
                            " WHERE ID_ENTIDADE > :MINIMO OR NOME = :NOME";
    // MINIMO 103 lets through 104 and 105, and no name equals the quoted text. Were that text part
    // of the statement, its OR would list all five rows.
    std::vector<int> listados, achados;
    driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& t) {
        auto& f = static_cast<TF_PesquisaGlobal5&>(t);
        EXPECT_EQ(f.Query.SQL().Text().find("103"), std::string::npos);
        listados = codigos(f.Query);
        f.Word_Search->UserSetText("MARIA");
        f.PressKey(ui::VK_RETURN);
        // 103 is also a Maria but fails the caller's bound, so finding 104 alone shows that both
        // conditions apply together.
        achados = codigos(f.Query);
        f.B_Cancela->UserClick();
    });
    EXPECT_TRUE(PesquisaGlobal(sql, {{"MINIMO", 103}, {"NOME", "x' OR '1'='1"}}, 1, 2, 3, pgWordSearch).isNull());
    EXPECT_EQ(listados, (std::vector<int> {104, 105}));
    EXPECT_EQ(achados, (std::vector<int> {104}));

    // A later caller that names no value gets none of the earlier one's: the open fails, before
    // the dialog shows.
    EXPECT_ANY_THROW(PesquisaGlobal(sql, {}, 1, 2, 3, pgWordSearch));
}

// Searches the CPF column (field 3) with an empty box, first with "=" (operator 4) and then with
// "Contendo". The second search leaves out 102 and 105, the rows inserted without a CPF.
TEST_F(Pesquisa, CaixaVaziaIgualNaoAchaNadaEContendoAchaOsNaoNulos)
{
    std::vector<int> igual, contendo;
    auto r = abre5(
        [&](TF_PesquisaGlobal5& f) {
            EXPECT_FALSE(f.B_Localizar->Enabled()) << "the button needs a character";
            // Enter in the box still searches while the button is disabled, and the empty list it
            // leaves is not confirmed.
            f.PressKey(ui::VK_RETURN);
            igual = codigos(f.Query);
            escolhe(f.ComboBox2, "Contendo");
            f.PressKey(ui::VK_F3);
            contendo = codigos(f.Query);
            f.B_OK->UserClick();
        },
        1, 3, 4);
    EXPECT_TRUE(igual.empty());
    EXPECT_EQ(contendo, (std::vector<int> {101, 103, 104}));
    EXPECT_EQ(r.asNumber(), 101) << "OK confirms the current row";

    // No row left: OK returns Null.
    r = abre5([&](TF_PesquisaGlobal5& f) {
        // Automatic confirmation needs exactly one row. With none the dialog stays open, and OK
        // has no current row to take a value from.
        f.TypeText("ninguém");
        f.PressKey(ui::VK_RETURN);
        EXPECT_TRUE(f.Query.IsEmpty());
        f.B_OK->UserClick();
    });
    EXPECT_TRUE(r.isNull());
}

TEST_F(Pesquisa, EnterForaDaCaixaConfirmaEEscCancela)
{
    // Enter in the field list reaches the dialog's OK; a double click presses OK too.
    auto r = abre5([&](TF_PesquisaGlobal5& f) {
        // Moves off the first row, so the value returned proves that the current row was used.
        f.Query.Locate("Código", db::Value(103));
        f.FocusControl(f.ComboBox1);
        f.PressKey(ui::VK_RETURN);
        EXPECT_EQ(f.GetModalResult(), ui::mrOk);
    });
    EXPECT_EQ(r.asNumber(), 103);
    // Enter in the grid picks its current row
    r = abre5([&](TF_PesquisaGlobal5& f) {
        f.Query.Locate("Código", db::Value(102));
        f.FocusControl(f.DBGrid1);
        f.PressKey(ui::VK_RETURN);
        EXPECT_EQ(f.GetModalResult(), ui::mrOk);
    });
    EXPECT_EQ(r.asNumber(), 102);
    // Row and column count from 0: row 3 of 101, 102, 103, 104, 105 is 104.
    r = abre5([&](TF_PesquisaGlobal5& f) { f.DBGrid1->UserDblClickCell(3, 0); });
    EXPECT_EQ(r.asNumber(), 104);
    // Esc in the search box, or the window's close button: Null whatever row is current.
    r = abre5([&](TF_PesquisaGlobal5& f) {
        // A row is current when Esc is pressed, so the Null comes from cancelling and not from an
        // empty list.
        f.Query.Last();
        f.PressKey(ui::VK_ESCAPE);
    });
    EXPECT_TRUE(r.isNull());
    r = abre5([&](TF_PesquisaGlobal5& f) { f.UserClose(); });
    EXPECT_TRUE(r.isNull());
    EXPECT_FALSE(F_PesquisaGlobal5->Query.Active()) << "the query is closed after each call";
}

// Follows the order through one call: the caller's OrderField first, then a title click that
// replaces it, then a new search that must keep the clicked order. The spaces in " Nome " check
// that the field name is trimmed.
TEST_F(Pesquisa, OrdemETituloSeMantemEntrePesquisas)
{
    std::vector<int> ordenado, pesquisado;
    std::vector<std::string> linhas;
    abre5(
        [&](TF_PesquisaGlobal5& f) {
            // Names compare with capitals ahead of small letters, so "MARIANA" comes before
            // "Maria" and "joão" comes last.
            EXPECT_EQ(codigos(f.Query), (std::vector<int> {101, 104, 103, 105, 102})) << "OrderField";
            f.TypeText("maria");
            f.PressKey(ui::VK_RETURN);
            // By name the two rows would come as 104, 103; the click on the code column turns them
            // to 103, 104.
            f.DBGrid1->UserTitleClick(0);
            ordenado = codigos(f.Query);
            f.FocusControl(f.Word_Search);
            // The new letter replaces "maria" and the new filter replaces the old one. "%A%" fits
            // all five names, so all five rows return.
            f.TypeText("a");
            f.PressKey(ui::VK_RETURN);
            pesquisado = codigos(f.Query);
            // Copied while the dialog is still open, because the query is closed when the call
            // ends.
            linhas = f.Query.SQL().Lines();
            f.PressKey(ui::VK_ESCAPE);
        },
        1, 2, 3, pgWordSearch, " Nome ");
    EXPECT_EQ(ordenado, (std::vector<int> {103, 104}));
    EXPECT_EQ(pesquisado, (std::vector<int> {101, 102, 103, 104, 105}));
    // The size is asserted first because the checks below index up to 6. Seven lines after two
    // searches and a title click mean one filter and one order, each under its marker.
    ASSERT_EQ(linhas.size(), 7u);
    EXPECT_EQ(linhas[3], kMarcaWhere);
    EXPECT_EQ(linhas[4], "WHERE Upper(\"Nome\") LIKE :VALOR_PESQUISA");
    EXPECT_EQ(linhas[5], kMarcaOrderBy);
    EXPECT_EQ(linhas[6], "ORDER BY \"Código\"");
}

// Opening the dialog, each search and each title click set its statement once, so the query
// parses it once each time; opening the list parses nothing more.
TEST_F(Pesquisa, CadaPesquisaAnalisaOTextoUmaVez)
{
    std::vector<int> analises;
    // The dialog outlives single calls and its counter keeps growing, so the counts are compared
    // with the value before opening.
    const int antes = F_PesquisaGlobal5->Query.ParseCount();
    abre5(
        [&](TF_PesquisaGlobal5& f) {
            analises.push_back(f.Query.ParseCount());
            f.TypeText("maria");
            f.PressKey(ui::VK_RETURN);
            analises.push_back(f.Query.ParseCount());
            f.DBGrid1->UserTitleClick(0);
            analises.push_back(f.Query.ParseCount());
            f.FocusControl(f.Word_Search);
            f.TypeText("a");
            f.PressKey(ui::VK_RETURN);
            analises.push_back(f.Query.ParseCount());
            f.PressKey(ui::VK_ESCAPE);
        },
        1, 2, 3, pgWordSearch, " Nome ");
    EXPECT_EQ(analises, (std::vector<int> {antes + 1, antes + 2, antes + 3, antes + 4}));

    analises.clear();
    // This dialog is measured over an opening and one search, which gives two parses.
    const int antes2 = F_PesquisaGlobal2->Query.ParseCount();
    driver.OnModal("F_PesquisaGlobal2", [&](ui::TForm& tela) {
        auto& f = static_cast<TF_PesquisaGlobal2&>(tela);
        analises.push_back(f.Query.ParseCount());
        f.TypeText("pedro");
        f.PressKey(ui::VK_RETURN);
        analises.push_back(f.Query.ParseCount());
        f.PressKey(ui::VK_ESCAPE);
    });
    F_PesquisaGlobal2->Open(kSqlPesquisa, 2, 2, 1, pgWordSearch);
    EXPECT_EQ(analises, (std::vector<int> {antes2 + 1, antes2 + 2}));
}

// The ROWID column stays out of the field list and the grid but keeps its place in the numbering.
// Here 1 is ROWID, 2 the code and 3 the name, so result 2 returns 105 and field 3 searches the
// name.
TEST_F(Pesquisa, RowIdNaoApareceMasContaNasPosicoes)
{
    const std::string sql = "SELECT ROWID, ID_ENTIDADE \"Código\", NOME \"Nome\" FROM ZEPTA_VEN.ENTIDADE "
                            "WHERE ID_ENTIDADE > 100";
    auto r = abre5(
        [&](TF_PesquisaGlobal5& f) {
            EXPECT_EQ(f.ComboBox1->Items(), (std::vector<std::string> {"Código", "Nome"}));
            EXPECT_EQ(f.ComboBox1->Text(), "Nome") << "DefaultField 3 counts the ROWID column";
            for (int i = 0; i < f.DBGrid1->ColumnCount(); ++i) {
                // Hidden columns are skipped, as ROWID may still be among the grid's columns.
                if (f.DBGrid1->Columns(i).Visible()) {
                    EXPECT_NE(f.DBGrid1->Columns(i).FieldName, "ROWID");
                }
            }
            f.TypeText("pedro");
            f.PressKey(ui::VK_RETURN);
        },
        2, 3, 1, pgWordSearch, "", sql);
    EXPECT_EQ(r.asNumber(), 105);
}

// With pgSingle there is no search bar, so the focus starts in the grid and Enter confirms the
// current row straight away.
TEST_F(Pesquisa, EstiloSimplesSemBarraFocoNaGrade)
{
    auto r = abre5(
        [&](TF_PesquisaGlobal5& f) {
            EXPECT_FALSE(f.Panel1->Visible());
            EXPECT_FALSE(f.B_Localizar->Visible());
            EXPECT_EQ(f.ActiveControl(), f.DBGrid1);
            f.PressKey(ui::VK_F3);
            EXPECT_EQ(f.Query.RecordCount(), 5) << "F3 does nothing";
            f.Query.Locate("Código", db::Value(102));
            f.PressKey(ui::VK_RETURN);
        },
        2, 2, 3, pgSingle);
    EXPECT_EQ(r.asText(), "joão pereira");
}

TEST_F(Pesquisa, CriadosNaCargaELiberadosNaSaidaComAVariavelJaVazia)
{
    ASSERT_NE(F_PesquisaGlobal, nullptr);
    ASSERT_NE(F_PesquisaGlobal2, nullptr);
    ASSERT_NE(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5->Owner(), &ui::Application());
    std::vector<bool> vazias;
    // The handlers note whether the global was already empty when its form was destroyed, so code
    // running during destruction cannot reach a dying form through it. They hold the local list by
    // reference, which is why LibExit runs inside the test.
    F_PesquisaGlobal->OnDestroy = [&](ui::Component*) { vazias.push_back(F_PesquisaGlobal == nullptr); };
    F_PesquisaGlobal5->OnDestroy = [&](ui::Component*) {
        vazias.push_back(F_PesquisaGlobal5 == nullptr && F_PesquisaGlobal2 == nullptr);
    };
    zepta::frame::LibExit();
    EXPECT_EQ(vazias, (std::vector<bool> {true, true}));
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    zepta::frame::CarregaBiblioteca(); // for the fixture's own LibExit
    // The reloaded library needs the test database handed to it again.
    zepta::frame::DBSync(&db());
}

// ---- the older dialogs ---------------------------------------------------------------------------

TEST(OrdemPorTexto, ClausulasMantidasEDirecaoAlternada)
{
    // The direction is kept in the text itself, in the closing comment, where the next call finds
    // it. The trailing line break is dropped.
    EXPECT_EQ(OrdenaTextoPesquisa("SELECT A FROM T\n", "A"), "SELECT A FROM T order by \"A\" ASC /* ORDER ASC */");
    // The WHERE clause is kept, rewritten with "where" on its own line, while the old ORDER BY C
    // is discarded.
    const std::string um = OrdenaTextoPesquisa("SELECT A FROM T\nWHERE B LIKE :p\nORDER BY C\n", "A");
    EXPECT_EQ(um, "SELECT A FROM T\n where B LIKE :p order by \"A\" ASC /* ORDER ASC */");
    const std::string dois = OrdenaTextoPesquisa(um, "A");
    EXPECT_EQ(dois, "SELECT A FROM T\n where B LIKE :p order by \"A\" DESC /* ORDER DESC */");
    // A third call on the same column gives back the first text exactly, so repeated clicks do not
    // make the statement grow.
    EXPECT_EQ(OrdenaTextoPesquisa(dois, "A"), um);
    // The direction flips only when the column is the same; another column starts at ASC even
    // though the text already says ASC.
    EXPECT_EQ(OrdenaTextoPesquisa(um, "B"), "SELECT A FROM T\n where B LIKE :p order by \"B\" ASC /* ORDER ASC */");
}

class PesquisaAntiga : public Pesquisa {
protected:
    // The older dialog takes no arguments in Open: the statement, the result column and the word
    // search switch are set on it beforehand. The old statement must be cleared first, or the new
    // one would be added after it.
    db::Value abre(std::function<void(TF_PesquisaGlobal&)> script, const std::string& sql, int result = 1,
                   bool palavra = true)
    {
        auto* f = F_PesquisaGlobal;
        f->Query.SQL().Clear();
        f->Query.SQL().Add(sql);
        f->ResultField = result;
        f->WordSearch = palavra;
        driver.OnModal("F_PesquisaGlobal", [script](ui::TForm& d) { script(static_cast<TF_PesquisaGlobal&>(d)); });
        return f->Open();
    }
};

// This dialog adds no condition of its own. The caller's statement carries the :wordsearch
// parameter and the dialog fills it, with capitals to match UPPER(NOME).
const char* kSqlAntigo = "SELECT ID_ENTIDADE \"Código\", NOME \"Nome\" FROM ZEPTA_VEN.ENTIDADE\n"
                         "WHERE ID_ENTIDADE > 100 AND UPPER(NOME) LIKE :wordsearch";

TEST_F(PesquisaAntiga, PrimeiraVezTudoDepoisPadraoEmMaiusculas)
{
    std::vector<int> primeira, iniciado;
    std::string padrao;
    auto r = abre(
        [&](TF_PesquisaGlobal& f) {
            primeira = codigos(f.Query);
            EXPECT_EQ(f.ActiveControl(), f.Word_Search);
            f.RB_Iniciado->UserClick();
            f.FocusControl(f.Word_Search);
            f.TypeText(" joão ");
            f.PressKey(ui::VK_ESCAPE);
            EXPECT_EQ(f.GetModalResult(), ui::mrCancel) << "Esc cancels from the search box too";
            // Without this reset the dialog would close with the cancel already recorded and the
            // search below would not count.
            f.SetModalResult(ui::mrNone); // kept open for the search that follows
            f.PressKey(ui::VK_RETURN);
            // The parameter is found although its case differs from the ":wordsearch" in the
            // statement.
            padrao = f.Query.ParamByName("WordSearch").AsString();
            iniciado = codigos(f.Query);
            EXPECT_EQ(f.GetModalResult(), ui::mrNone) << "no automatic confirmation";
            EXPECT_EQ(f.ActiveControl(), f.DBGrid1);
            // Moves from 101 to 102, so Enter in the grid returns the second match and not the
            // first.
            f.Query.Next();
            f.PressKey(ui::VK_RETURN);
        },
        kSqlAntigo, 2);
    EXPECT_EQ(primeira, (std::vector<int> {101, 102, 103, 104, 105}));
    EXPECT_EQ(padrao, "JOÃO%");
    EXPECT_EQ(iniciado, (std::vector<int> {101, 102}));
    EXPECT_EQ(r.asText(), "joão pereira");
    // Besides the returned column, the dialog keeps the chosen row's values, one for each of the
    // two columns, read by 1-based position.
    EXPECT_EQ(F_PesquisaGlobal->GetResults(1).asNumber(), 102);
    EXPECT_EQ(F_PesquisaGlobal->Results.size(), 2u);

    // The next show empties the box, keeps the mode; Esc from the grid cancels.
    r = abre(
        [&](TF_PesquisaGlobal& f) {
            EXPECT_EQ(f.Word_Search->Text(), "");
            EXPECT_TRUE(f.RB_Iniciado->Checked());
            f.FocusControl(f.DBGrid1);
            f.PressKey(ui::VK_ESCAPE);
        },
        kSqlAntigo, 2);
    EXPECT_TRUE(r.isNull());
}

TEST_F(PesquisaAntiga, TituloAlternaAscendenteEDescendente)
{
    std::vector<std::vector<int>> ordens;
    std::string padrao;
    abre(
        [&](TF_PesquisaGlobal& f) {
            f.RB_Conteudo->UserClick();
            f.FocusControl(f.Word_Search);
            f.TypeText("a");
            f.PressKey(ui::VK_RETURN);
            // Title 1 is the name, counting from 0. Three clicks give ascending, descending and
            // ascending again; "%A%" fits all five names, so the lists differ only in order.
            for (int i = 0; i < 3; ++i) {
                f.DBGrid1->UserTitleClick(1);
                ordens.push_back(codigos(f.Query));
            }
            padrao = f.Query.ParamByName("WordSearch").AsString();
            f.B_Cancela->UserClick();
        },
        kSqlAntigo);
    const std::vector<int> asc {101, 104, 103, 105, 102}, desc {102, 105, 103, 104, 101};
    ASSERT_EQ(ordens.size(), 3u);
    EXPECT_EQ(ordens[0], asc);
    EXPECT_EQ(ordens[1], desc);
    EXPECT_EQ(ordens[2], asc);
    EXPECT_EQ(padrao, "%A%") << "the search value survives the sort";
}

TEST_F(PesquisaAntiga, OrdemQueFalhaVoltaAoTextoAnterior)
{
    // A "where" inside a column alias splits the statement in the wrong place.
    const std::string sql =
        "SELECT NOME \"Somewhere\", ID_ENTIDADE \"Código\" FROM ZEPTA_VEN.ENTIDADE WHERE ID_ENTIDADE > 100";
    std::string antes, depois;
    // The sort error shows a message box, so its OK has to be lined up before the dialog opens.
    driver.Answer(ui::mrOk, "Erro no filtro!");
    // The statement has no :wordsearch, so word search is switched off. After the failed sort the
    // text must be the old one and the query open again with its five rows, so the user can carry
    // on.
    abre(
        [&](TF_PesquisaGlobal& f) {
            antes = f.Query.SQL().Text();
            f.DBGrid1->UserTitleClick(1);
            depois = f.Query.SQL().Text();
            EXPECT_TRUE(f.Query.Active());
            EXPECT_EQ(f.Query.RecordCount(), 5);
            f.B_Cancela->UserClick();
        },
        sql, 1, false);
    EXPECT_EQ(depois, antes);
}

TEST_F(Pesquisa, PesquisaGlobal2TemOutraOrdemDeOperadoresENuncaConfirmaSozinha)
{
    // Operator numbers differ between the dialogs: here 1 is "Contendo" and 3 "Finalizado", while
    // in the newer dialog 1 is "Iniciado" and 3 "Contendo". A number cannot be carried from one to
    // the other.
    auto abre2 = [&](int op, std::function<void(TF_PesquisaGlobal2&)> script) {
        driver.OnModal("F_PesquisaGlobal2", [script](ui::TForm& f) { script(static_cast<TF_PesquisaGlobal2&>(f)); });
        return F_PesquisaGlobal2->Open(kSqlPesquisa, 2, 2, op, pgWordSearch);
    };
    auto r = abre2(1, [&](TF_PesquisaGlobal2& f) {
        EXPECT_EQ(f.ComboBox2->Text(), "Contendo");
        EXPECT_EQ(f.ActiveControl(), f.Word_Search);
        f.TypeText("pedro");
        f.PressKey(ui::VK_RETURN);
        // One row is left, which the newer dialog would confirm by itself; here it takes the
        // second Enter below.
        EXPECT_EQ(f.GetModalResult(), ui::mrNone);
        EXPECT_EQ(codigos(f.Query), (std::vector<int> {105}));
        f.PressKey(ui::VK_RETURN);
    });
    EXPECT_EQ(r.asText(), "Pedro Álvares");
    r = abre2(3, [&](TF_PesquisaGlobal2& f) {
        EXPECT_EQ(f.ComboBox2->Text(), "Finalizado");
        EXPECT_EQ(f.Word_Search->Text(), "pedro");
        f.PressKey(ui::VK_ESCAPE);
    });
    EXPECT_TRUE(r.isNull()) << "Esc cancels from the search box too";
}

} // namespace
