// The expression-builder filter dialog: the statement it composes (from literal tables), the
// memo buttons and their literals, the sort tab, and the dry run that refuses a condition the
// database does not accept or that would write; through the older browse list's filter action.
#include "module/common/U_TextoSQL.h"
#include "module/forms/C_EntryGrid2.h"
#include "module/forms/U_FiltroGlobal.h"
#include "platform/sys/Errors.h"
#include "tests/module/forms/RegistroFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::forms;

// CondicaoFiltro joins the dialog's criterion and the caller's extra condition, TextoClassificacao
// turns the sort entries into column text, and ComandoFiltro wraps the list's statement as a
// subquery with both parts outside it. A fourth argument of true asks for the dry-run form of the
// same statement.
TEST(ComandoDoFiltro, CondicaoEOrdemCompoemOComando)
{
    const std::string S = "SELECT ID FROM T";
    // The marker goes directly before " order by", and the cases without sort entries expect
    // neither of the two.
    const std::string O = zepta::kMarcaOrderBy;
    // The sort entries in ordem are plain column names, with " desc" at the end for a descending
    // one; comando is the statement the list runs and ensaio the one that tries the condition out.
    struct Caso {
        const char* criterio;
        const char* extra;
        std::vector<std::string> ordem;
        std::string comando, ensaio;
    } casos[] = {
        {"", "", {}, "SELECT * FROM ( SELECT ID FROM T) X", "SELECT * FROM ( SELECT ID FROM T) X where 1 = 0"},
        {"  ",
         " ID > 1 ",
         {},
         "SELECT * FROM ( SELECT ID FROM T) X where (ID > 1)",
         "SELECT * FROM ( SELECT ID FROM T) X where (CASE WHEN (ID > 1) THEN 0 ELSE 0 END) = 1"},
        {" \"NOME\" = 'a' ",
         "",
         {},
         "SELECT * FROM ( SELECT ID FROM T) X where (\"NOME\" = 'a')",
         "SELECT * FROM ( SELECT ID FROM T) X where (CASE WHEN (\"NOME\" = 'a') THEN 0 ELSE 0 END) = 1"},
        {"A = 1 OR B = 2",
         "C = 3",
         {"NOME desc"},
         "SELECT * FROM ( SELECT ID FROM T) X where (A = 1 OR B = 2) AND (C = 3)" + O + " order by \"NOME\" desc",
         "SELECT * FROM ( SELECT ID FROM T) X where (CASE WHEN (A = 1 OR B = 2) AND (C = 3) THEN 0 ELSE 0 END) = 1" +
             O + " order by \"NOME\" desc"},
        {"",
         "",
         {"ID", "Data Abate desc", "a\"b"},
         "SELECT * FROM ( SELECT ID FROM T) X" + O + " order by \"ID\",\"Data Abate\" desc,\"a\"\"b\"",
         "SELECT * FROM ( SELECT ID FROM T) X where 1 = 0" + O + " order by \"ID\",\"Data Abate\" desc,\"a\"\"b\""},
    };
    for (const Caso& c : casos) {
        // A blank part drops out: "  " with " ID > 1 " gives "(ID > 1)", trimmed. Two parts get
        // their own parentheses, so "A = 1 OR B = 2" with "C = 3" becomes "(A = 1 OR B = 2) AND (C
        // = 3)"; without them the OR would let rows past the extra condition.
        const std::string condicao = CondicaoFiltro(c.criterio, c.extra);
        // Column names are quoted so that names with spaces work, and a quote inside a name is
        // doubled: a"b becomes "a""b". The " desc" stays outside the quotes, as in "Data Abate"
        // desc.
        const std::string ordem = TextoClassificacao(c.ordem);
        EXPECT_EQ(ComandoFiltro(S, condicao, ordem), c.comando) << c.criterio << "|" << c.extra;
        // In the dry run the condition sits in a CASE that yields 0 on both branches and is
        // compared with 1, so the database has to parse it but no row can match. With no condition
        // at all, "where 1 = 0" gives the same empty result.
        EXPECT_EQ(ComandoFiltro(S, condicao, ordem, true), c.ensaio) << c.criterio << "|" << c.extra;
    }
    // The remembered sort text goes back into entries, quoted names as plain ones.
    EXPECT_EQ(SeparaClassificacao("\"ID\",Data Abate desc,\"a,\"\"b\" desc"),
              (std::vector<std::string> {"ID", "Data Abate desc", "a,\"b desc"}));
    // Entries joined into one text and split again must come back unchanged and in the same order.
    EXPECT_EQ(SeparaClassificacao(JuntaClassificacao({"NOME desc", "ID"})),
              (std::vector<std::string> {"NOME desc", "ID"}));
    // An empty text means no sort entries, not one entry with an empty name.
    EXPECT_TRUE(SeparaClassificacao("").empty());
}

// LiteralFiltro turns what the user typed into SQL text according to the field's type. The result
// is pasted into the statement, so a string has its quotes doubled, and a date or number that does
// not parse is refused with ValorFiltroInvalido.
TEST(ComandoDoFiltro, LiteraisPorTipoDeCampo)
{
    struct Caso {
        db::FieldType tipo;
        const char* valor;
        const char* literal; // nullptr: refused
    } casos[] = {
        {db::FieldType::String, "D'Ávila", "'D''Ávila'"},
        {db::FieldType::String, " x' OR '1'='1", "' x'' OR ''1''=''1'"},
        {db::FieldType::DateTime, "5/3/2026", "TO_DATE('05-03-2026', 'DD-MM-YYYY')"},
        {db::FieldType::Date, " 31/12/2026 ", "TO_DATE('31-12-2026', 'DD-MM-YYYY')"},
        {db::FieldType::DateTime, "31/02/2026", nullptr},
        {db::FieldType::DateTime, "Maria", nullptr},
        {db::FieldType::Float, "3,5", "3.5"},
        {db::FieldType::Float, "-12.25", "-12.25"},
        {db::FieldType::Integer, " 7 ", "7"},
        {db::FieldType::Float, "1 OR 1=1", nullptr},
        {db::FieldType::Float, "1e3", nullptr},
        {db::FieldType::Float, "", nullptr},
    };
    // Dates are read day first and padded, so "5/3/2026" becomes 05-03-2026, while 31/02/2026 is
    // refused because that day does not exist. Numbers accept a decimal comma, "3,5" giving 3.5,
    // but no exponent, no blank value and no trailing text. Dates and numbers are trimmed; a
    // string keeps its leading space.
    for (const Caso& c : casos) {
        if (c.literal == nullptr)
            EXPECT_THROW(LiteralFiltro(c.tipo, c.valor), ValorFiltroInvalido) << c.valor;
        else
            EXPECT_EQ(LiteralFiltro(c.tipo, c.valor), c.literal) << c.valor;
    }
    // The exception's text is what the dialog shows the user as it stands, so its wording and line
    // break matter; the memo test below expects the same message.
    try {
        LiteralFiltro(db::FieldType::DateTime, "x");
    } catch (const ValorFiltroInvalido& e) {
        EXPECT_STREQ(e.what(), "Data Inválida!\nEstilo válido : DD/MM/AAAA");
    }
    // The second argument places the wildcard: 1 puts % after the text, 2 on both sides, 3 before
    // it. The text is trimmed and its quotes doubled, so " Jo " gives 'Jo%' and "O'B" gives
    // '%O''B%'.
    EXPECT_EQ(ExpressaoPadrao("NOME", 1, " Jo "), " \"NOME\" LIKE 'Jo%'");
    EXPECT_EQ(ExpressaoPadrao("NOME", 2, "O'B"), " \"NOME\" LIKE '%O''B%'");
    EXPECT_EQ(ExpressaoPadrao("NOME", 3, "a"), " \"NOME\" LIKE '%a'");
    // A blank pattern gives no expression, where a bare '%' would have matched any name that is
    // not null.
    EXPECT_EQ(ExpressaoPadrao("NOME", 1, "  "), "");
    // Comparison and period expressions take the value as a finished literal and do not quote it;
    // the caller passes it through LiteralFiltro first. They begin with a space so they can be
    // appended straight to the memo's text.
    EXPECT_EQ(ExpressaoComparacao("Data Abate", ">=", "1"), " \"Data Abate\" >= 1");
    EXPECT_EQ(ExpressaoPeriodo("ID", "1", "2"), " \"ID\" BETWEEN 1 AND 2");
}

// Drives the real filter dialog from the browse list: mostraLista shows the list over a query,
// filtra runs a script while the dialog is open, and the tests then check the query and what the
// list remembers.
class FiltroGlobal : public zepta::test::RegistroTest {
protected:
    TF_EntryGrid2* mostraLista(db::Query& q)
    {
        auto* f = ui::TForm::Create<TF_EntryGrid2>(&ui::Application());
        f->SetName("F_Lista2");
        // The list gets its query before it is shown.
        f->MainTable = &q;
        f->ShowForm();
        return f;
    }
    // The dialog shown by the list's filter action, driven by `script`.
    void filtra(TF_EntryGrid2* lista, std::function<void(TF_FiltroGlobal&)> script)
    {
        // The script has to be registered before the click, because the dialog opens and closes
        // inside B_FiltroClick. When filtra returns, the filter has been applied or cancelled.
        driver.OnModal("F_FiltroGlobal", [script](ui::TForm& f) { script(static_cast<TF_FiltroGlobal&>(f)); });
        lista->B_FiltroClick(lista);
    }
    static void escolhe(ui::TListBox* l, const std::string& item) { l->UserSelect(l->IndexOf(item)); }
    // Expects a statement with a single numeric value. It is also used with NEXTVAL, where calling
    // it takes a number from the sequence.
    long long conta(const std::string& sql) { return db().queryValue(sql).asInteger(); }
};

TEST_F(FiltroGlobal, BotoesDoMemoEscrevemOCriterio)
{
    // The computed DATA column gives the dialog a date field next to the number and the text, so
    // the three kinds of literal can be tried.
    db::Query& q = lista("SELECT ID, NOME, TO_DATE('01/03/2026', 'DD/MM/YYYY') DATA FROM ZEPTA.TESTE_REGISTRO");
    TF_EntryGrid2* l = mostraLista(q);
    filtra(l, [&](TF_FiltroGlobal& f) {
        EXPECT_EQ(f.Caption(), "Filtro");
        // The fields are offered in alphabetical order, not in the order of the SELECT, which is
        // ID, NOME, DATA.
        EXPECT_EQ(f.ListFieldWhere->Items(), (std::vector<std::string> {"DATA", "ID", "NOME"}));
        // A comparison without a field: the value is asked, then refused.
        driver.AnswerInput("x");
        // Answers are queued before the click, since the input box and the message both appear
        // while UserClick is still running.
        driver.Answer(ui::mrOk, "Selecione um campo disponível!");
        f.B_Igual->UserClick();
        // A pattern match without a field is an error for the error dialog.
        f.B_Iniciado->UserClick();
        // A fatal check, because the next line reads erros[0].
        ASSERT_EQ(erros.size(), 1u);
        EXPECT_EQ(erros[0], "Nenhum campo foi selecionado !");
        EXPECT_EQ(f.MemoWhere->Text(), "");

        escolhe(f.ListFieldWhere, "NOME");
        // A button with a null titulo asks for no value, so it has no valor either; the others
        // open an input box with that title.
        struct Botao {
            ui::TButton* botao;
            std::optional<std::string> valor;
            const char* titulo;
        } botoes[] = {
            {f.B_Igual, "D'Ávila", "Valor igual a"}, {f.B_OU, {}, nullptr},
            {f.B_Diferente, "B", "Diferente de"},    {f.B_E, {}, nullptr},
            {f.B_AbreParenteses, {}, nullptr},       {f.B_Contendo, " o ", "Contendo"},
            {f.B_FechaParenteses, {}, nullptr},      {f.B_Maior, "", "Maior que"},
        };
        for (const Botao& b : botoes) {
            if (b.titulo)
                driver.AnswerInput(b.valor);
            // Every click appends to the memo. The operators end with a space and the comparisons
            // start with one, which is why the expected text has double spaces after OR and AND.
            b.botao->UserClick();
        }
        // " o " was trimmed to '%o%', and the blank answer to "Maior que" added nothing after the
        // closing parenthesis.
        EXPECT_EQ(f.MemoWhere->Text(), " \"NOME\" = 'D''Ávila' OR  \"NOME\" <> 'B' AND  (  \"NOME\" LIKE '%o%' ) ");
        // The last box shown is the one of B_Maior, so the value was asked for even though its
        // blank answer left no trace in the memo.
        EXPECT_EQ(driver.Inputs().back().title, "Maior que");

        escolhe(f.ListFieldWhere, "ID");
        // Both ends are turned into number literals, and "2,0" comes out as 2: the comma is taken
        // as the decimal sign and the zero after it is dropped.
        driver.AnswerInput("1").AnswerInput("2,0");
        f.B_Periodo->UserClick();
        // Searched for rather than compared, as the memo still holds the text of the earlier
        // clicks.
        EXPECT_NE(f.MemoWhere->Text().find(" \"ID\" BETWEEN 1 AND 2"), std::string::npos);
        // For a number field LiteralFiltro refuses this text, and the dialog turns the refusal
        // into a message.
        driver.AnswerInput("1 OR 1=1");
        driver.Answer(ui::mrOk, "Número Inválido!");
        f.B_MenorIgual->UserClick();

        escolhe(f.ListFieldWhere, "DATA");
        f.B_Limpar->UserClick();
        EXPECT_EQ(f.MemoWhere->Text(), "");
        driver.AnswerInput("01/03/2026");
        f.B_MaiorIgual->UserClick();
        EXPECT_EQ(f.MemoWhere->Text(), " \"DATA\" >= TO_DATE('01-03-2026', 'DD-MM-YYYY')");
        driver.AnswerInput("Maria");
        driver.Answer(ui::mrOk, "Data Inválida!\nEstilo válido : DD/MM/AAAA");
        f.B_Menor->UserClick();
        // The refused date left the memo as it was, with the earlier condition intact.
        EXPECT_EQ(f.MemoWhere->Text(), " \"DATA\" >= TO_DATE('01-03-2026', 'DD-MM-YYYY')");
        // This is the list's first filter, so there is no remembered criterion to go back to and
        // the memo ends up empty.
        f.B_Restaurar->UserClick();
        EXPECT_EQ(f.MemoWhere->Text(), "");

        escolhe(f.ListFieldWhere, "NOME");
        driver.AnswerInput("B");
        f.B_Igual->UserClick();
        f.B_OK->UserClick();
    });
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "B");
    // What the list remembers is the memo's text as written, leading space included, without the
    // parentheses that CondicaoFiltro adds.
    EXPECT_EQ(l->ULTIMO_CRITERIO_Filtro, " \"NOME\" = 'B'");

    // The next filter starts from the remembered criterion; Cancel changes nothing.
    int aberturas = 0;
    // Counts how often the query is opened, to show that Cancel does not even run it again.
    q.AfterOpen = [&](db::DataSet&) { ++aberturas; };
    filtra(l, [&](TF_FiltroGlobal& f) {
        EXPECT_EQ(f.MemoWhere->Text(), " \"NOME\" = 'B'");
        // The memo is emptied before cancelling, so the check on the remembered criterion also
        // shows that edits in a cancelled dialog are not kept.
        f.B_Limpar->UserClick();
        f.B_Cancela->UserClick();
    });
    EXPECT_EQ(aberturas, 0);
    EXPECT_EQ(l->ULTIMO_CRITERIO_Filtro, " \"NOME\" = 'B'");
}

TEST_F(FiltroGlobal, ClassificacaoEscolhidaERemovida)
{
    // The statement already sorts by ID. The order chosen in the dialog goes outside the subquery
    // and decides, as the first row being B shows further down.
    db::Query& q = lista("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO ORDER BY ID");
    TF_EntryGrid2* l = mostraLista(q);
    filtra(l, [&](TF_FiltroGlobal& f) {
        EXPECT_EQ(f.ListFieldOrder->Items(), (std::vector<std::string> {"ID", "NOME"}));
        f.B_Adiciona->UserClick(); // nothing selected: nothing moves
        EXPECT_TRUE(f.ListFieldOrderSelect->Items().empty());
        // The box is ticked before the move because " desc" is added to an entry as it moves to
        // the chosen list. A double click moves an entry just as B_Adiciona does.
        f.ckDesc->UserClick();
        f.ListFieldOrder->UserDblClickItem(f.ListFieldOrder->IndexOf("ID"));
        EXPECT_EQ(f.ListFieldOrderSelect->Items(), (std::vector<std::string> {"ID desc"}));
        escolhe(f.ListFieldOrderSelect, "ID desc");
        f.B_Remove->UserClick();
        // The entry goes back as the plain field name, without " desc", and in its old place
        // before NOME.
        EXPECT_EQ(f.ListFieldOrder->Items(), (std::vector<std::string> {"ID", "NOME"}));
        // ckDesc is still ticked from before, so NOME moves as "NOME desc".
        escolhe(f.ListFieldOrder, "NOME");
        f.B_Adiciona->UserClick();
        f.B_OK->UserClick();
    });
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "B");
    // The list remembers the plain entry, while the statement checked on the next line has the
    // quoted form.
    EXPECT_EQ(l->ULTIMO_ORDER_BY_Filtro, "NOME desc");
    EXPECT_NE(q.SQL().Text().find("order by \"NOME\" desc"), std::string::npos) << q.SQL().Text();
    // The chosen entry is not offered again.
    filtra(l, [&](TF_FiltroGlobal& f) {
        // A chosen field is recognised by its name without " desc": "NOME desc" keeps NOME out of
        // the available fields.
        EXPECT_EQ(f.ListFieldOrder->Items(), (std::vector<std::string> {"ID"}));
        EXPECT_EQ(f.ListFieldOrderSelect->Items(), (std::vector<std::string> {"NOME desc"}));
        f.B_Cancela->UserClick();
    });
}

TEST_F(FiltroGlobal, EnsaioRecusaCondicaoErradaOuQueEscreve)
{
    db::Query& q = lista("SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO WHERE ID >= :MINIMO", false);
    // The parameter gets its value before the list is shown, and both the dry run and the filtered
    // query depend on it.
    q.ParamByName("MINIMO").SetAsInteger(1);
    TF_EntryGrid2* l = mostraLista(q);
    const std::string antes = q.SQL().Text();
    // Reading the sequence takes a number itself, so the later check expects exactly one more. A
    // higher number would mean that the dry run had evaluated the condition with NEXTVAL.
    const long long seq = conta("SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL");
    filtra(l, [&](TF_FiltroGlobal& f) {
        // A syntax error, a condition that would use up a sequence number, a second statement
        // after a semicolon, and a subquery on a table that does not exist; the user gets the same
        // message for all four.
        for (const char* ruim : {"NOME = = 'A'", "ID = ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL",
                                 "1 = 1; DELETE FROM ZEPTA.TESTE_REGISTRO", "ID IN (SELECT X FROM NADA)"}) {
            SCOPED_TRACE(ruim);
            f.MemoWhere->UserSetText(ruim);
            driver.Answer(ui::mrOk, "Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\n");
            f.B_OK->UserClick();
            // No modal result was set, so the loop can go on with the next text in the same open
            // dialog.
            EXPECT_EQ(f.GetModalResult(), ui::mrNone) << "the dialog stays open";
        }
        // The list's own parameter is bound in the dry run with its value.
        f.MemoWhere->UserSetText("ID > 1");
        f.B_OK->UserClick();
    });
    // Both rows are still there, so the DELETE after the semicolon never ran.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZEPTA.TESTE_REGISTRO"), 2);
    EXPECT_EQ(conta("SELECT ZEPTA_VEN.SQ_ENTIDADE.NEXTVAL FROM DUAL"), seq + 1) << "the dry run took no number";
    EXPECT_NE(q.SQL().Text(), antes);
    EXPECT_EQ(q.RecordCount(), 1);
    // Replacing the query's text must not lose the values of its parameters.
    EXPECT_EQ(q.ParamByName("MINIMO").AsInteger(), 1);

    // Without the dialog: a bad extra condition ends in the message and a silent abort.
    driver.Answer(ui::mrOk, "Erro no filtro!");
    // The user has already seen the message, so the exception only stops the caller and is not
    // meant to be shown again.
    EXPECT_THROW(l->AplicaFiltro("NOME = = 1"), platform::sys::SilentAbort);
    // The "ID > 1" accepted in the dialog is still in force, so the condition becomes (ID > 1) AND
    // (NOME = 'A' OR ID = 1). Without the second pair of parentheses the row with ID 1 would come
    // through.
    l->AplicaFiltro("NOME = 'A' OR ID = 1");
    EXPECT_EQ(q.RecordCount(), 0) << "the criterion and the extra condition both hold";
    EXPECT_EQ(l->ULTIMA_CONDICAO_EXTRA, "NOME = 'A' OR ID = 1");
}

} // namespace
