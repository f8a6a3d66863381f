// The multi-selection search dialog through the scripted driver: the active-flag panel found by
// itself or named, ticks and select all / none / invert, the one-row result, what a new search
// drops, the parameters reset around every call, errors reaching the caller, and the dialog
// alive after LibExit.
#include "module/forms/U_PesquisaGlobal5Report.h"
#include "module/frame/U_Library.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Application.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::forms;
using Lista = std::optional<std::vector<std::string>>;

// ATIVA is given the alias ATIVO, the name the dialog looks for on its own. The condition on the
// code leaves just the rows added in SetUp.
const char* kSql = "SELECT ID_ENTIDADE \"Código\", NOME \"Nome\", ATIVA ATIVO FROM ZEPTA_VEN.ENTIDADE"
                   " WHERE ID_ENTIDADE > 100";
// SEL is a constant 0 in the statement, so the ticks exist in the query's records and nowhere in
// the table.
const char* kSqlMarcas = "SELECT 0 SEL, ID_ENTIDADE \"Código\", NOME \"Nome\" FROM ZEPTA_VEN.ENTIDADE"
                         " WHERE ID_ENTIDADE > 100";

// A test fills parametrosPesquisa, abre opens the dialog with a script, and Open returns the
// chosen values. Open also resets the parameters, so they have to be set again before every call.
class PesquisaReport : public zepta::test::ModuloTest {
protected:
    void SetUp() override
    {
        ModuloTest::SetUp();
        // The names mix upper and lower case to show that the search ignores it, and 102 is the
        // one inactive entity.
        const char* linhas[][3] = {{"101", "JOÃO DA SILVA", "1"},
                                   {"102", "joão pereira", "0"},
                                   {"103", "Maria Souza", "1"},
                                   {"104", "MARIANA LIMA", "1"}};
        for (auto& l : linhas)
            db().execute(
                "INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (:i, :n, :a)",
                {{"i", db::Value(std::stoi(l[0]))}, {"n", db::Value(l[1])}, {"a", db::Value(std::stoi(l[2]))}});
    }
    TF_PesquisaGlobal5Report& f() { return *F_PesquisaGlobal5Report; }
    // The result is empty when the dialog is cancelled; otherwise it holds the result field of the
    // chosen rows as text.
    Lista abre(std::function<void(TF_PesquisaGlobal5Report&)> script)
    {
        driver.OnModal("F_PesquisaGlobal5Report",
                       [script](ui::TForm& t) { script(static_cast<TF_PesquisaGlobal5Report&>(t)); });
        return f().Open();
    }
    // Walks the whole query and then returns to the first row, so a caller in the middle of the
    // list loses its place.
    static std::vector<int> codigos(db::Query& q)
    {
        std::vector<int> r;
        for (q.First(); !q.Eof(); q.Next())
            r.push_back(int(q.FieldByName("Código").AsInteger()));
        q.First();
        return r;
    }
    // Unlike codigos, this leaves the query at its end, so a caller that needs a current row has
    // to move to one afterwards.
    static std::vector<std::string> marcas(db::Query& q)
    {
        std::vector<std::string> r;
        for (q.First(); !q.Eof(); q.Next())
            r.push_back(q.FieldByName("SEL").AsString());
        return r;
    }
};

TEST_F(PesquisaReport, PainelDeSituacaoFiltraEPintaOsInativos)
{
    // Fatal, as f() dereferences this pointer everywhere below.
    ASSERT_NE(F_PesquisaGlobal5Report, nullptr) << "made by the library's load step";
    f().parametrosPesquisa.Sql = kSql;
    const Lista r = abre([&](TF_PesquisaGlobal5Report& d) {
        EXPECT_TRUE(d.pnlAtivo->Visible()) << "ATIVO found without being named";
        EXPECT_FALSE(d.pnlMultiplasSelecao->Visible());
        EXPECT_FALSE(d.grdColunSelecionado->Visible());
        EXPECT_EQ(d.ComboBox1->Items(), (std::vector<std::string> {"Código", "Nome"}));
        EXPECT_EQ(d.ComboBox1->Text(), "Nome");
        EXPECT_EQ(d.ComboBox2->Text(), "Contendo");
        EXPECT_FALSE(d.grdColunas[2]->Visible()) << "the active column is not shown";
        EXPECT_EQ(d.grdAtivo->DataBinding.FieldName, "ATIVO");
        EXPECT_EQ(codigos(d.Query), (std::vector<int> {101, 103, 104})) << "Ativos only";
        d.ckInativos->UserClick();
        EXPECT_EQ(codigos(d.Query), (std::vector<int> {101, 102, 103, 104}));
        auto& v = *d.cxGrid1DBTableView1;
        // Record 1 is the second one, entity 102. The view is asked for its row, since rows on
        // screen need not be in record order.
        const int inativo = v.ViewRowOfRecord(1);
        EXPECT_EQ(v.CellStyleAt(inativo, *d.grdColunas[1]).fontColor, ui::clRed);
        EXPECT_EQ(v.CellStyleAt(v.ViewRowOfRecord(2), *d.grdColunas[1]).fontColor, ui::clBlack);
        // With Ativos off and Inativos on, only 102 is left. A search that leaves one row confirms
        // the dialog by itself, so this script never presses OK.
        d.ckAtivos->UserClick();
        EXPECT_EQ(codigos(d.Query), (std::vector<int> {102}));
        EXPECT_EQ(d.GetModalResult(), ui::mrOk) << "one row confirms it";
    });
    ASSERT_TRUE(r);
    // ResultField was not set, so its default of 1 returns the first column, the code.
    EXPECT_EQ(*r, std::vector<std::string> {"102"});

    // Neither box: the message, the list as it was; the search text narrows the list.
    f().parametrosPesquisa.Sql = kSql;
    // Result fields count from 1, so 2 is the name.
    f().parametrosPesquisa.ResultField = 2;
    const Lista nome = abre([&](TF_PesquisaGlobal5Report& d) {
        // The boxes start afresh with each opening, although the first run ended with them the
        // other way round.
        EXPECT_TRUE(d.ckAtivos->Checked());
        EXPECT_FALSE(d.ckInativos->Checked());
        driver.Answer(ui::mrOk, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        // Unticking the last box gives the message and does not run the search, but the box stays
        // unticked.
        d.ckAtivos->UserClick();
        EXPECT_EQ(codigos(d.Query), (std::vector<int> {101, 103, 104}));
        d.FocusControl(d.Word_Search);
        // Typed through the focused control, as a user would, because B_Localizar is enabled by
        // the text changing.
        d.TypeText("maria");
        EXPECT_TRUE(d.B_Localizar->Enabled());
        d.ckAtivos->UserClick(); // back on, searching "maria"
        EXPECT_EQ(codigos(d.Query), (std::vector<int> {103, 104}));
        EXPECT_EQ(d.GetModalResult(), ui::mrNone) << "two rows: the first is current";
        EXPECT_EQ(d.Query.FieldByName("Código").AsInteger(), 103);
        d.B_OK->UserClick();
    });
    ASSERT_TRUE(nome);
    EXPECT_EQ(*nome, std::vector<std::string> {"Maria Souza"});
}

// Ticks are kept in the SEL column of the query's records. Marking, unmarking and inverting change
// them in place, while a new search fetches the rows again and loses them.
TEST_F(PesquisaReport, MarcasEmOrdemDeLinhaENovaPesquisaAsDescarta)
{
    auto prepara = [&] {
        f().parametrosPesquisa.Sql = kSqlMarcas;
        f().parametrosPesquisa.utilizaMultiplasSelecao = true;
        // The tick column is not counted: field 1 is the code, even though SEL comes first in the
        // statement.
        f().parametrosPesquisa.ResultField = 1;
        f().parametrosPesquisa.DefaultField = 1;
    };
    prepara();
    Lista r = abre([&](TF_PesquisaGlobal5Report& d) {
        EXPECT_TRUE(d.pnlMultiplasSelecao->Visible());
        EXPECT_TRUE(d.grdColunSelecionado->Visible());
        EXPECT_EQ(d.grdColunSelecionado->Caption(), "");
        EXPECT_FALSE(d.pnlAtivo->Visible());
        EXPECT_EQ(d.ComboBox1->Items(), (std::vector<std::string> {"Código", "Nome"})) << "SEL is not searched";
        EXPECT_EQ(d.grdColunas[0]->DataBinding.FieldName, "Código");
        d.btnSelecionarTodos->UserClick();
        EXPECT_EQ(marcas(d.Query), (std::vector<std::string> {"1", "1", "1", "1"}));
        d.btnDesmarcarTodos->UserClick();
        EXPECT_EQ(marcas(d.Query), (std::vector<std::string> {"0", "0", "0", "0"}));
        auto& v = *d.cxGrid1DBTableView1;
        // Row index 1 is the second record, the one the inversion has to return to after going
        // through them all.
        v.SetFocusedRowIndex(1);
        d.btnInverterSelecao->UserClick();
        EXPECT_EQ(d.Query.RecNo(), 2) << "back on the remembered row";
        EXPECT_EQ(marcas(d.Query), (std::vector<std::string> {"1", "1", "1", "1"}));
        // marcas has left the query at its end, so it goes back to the first row before editing
        // it.
        d.Query.First();
        d.Query.Edit();
        d.Query.FieldByName("SEL").SetAsInteger(0);
        d.Query.Post();
        EXPECT_EQ(marcas(d.Query), (std::vector<std::string> {"0", "1", "1", "1"}));
        // A double click ticks the row and confirms.
        v.UserDblClickCell(0, d.grdColunas[1]);
    });
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (std::vector<std::string> {"101", "102", "103", "104"}));

    // A new search drops the ticks; one row left is returned unticked.
    prepara();
    r = abre([&](TF_PesquisaGlobal5Report& d) {
        d.btnSelecionarTodos->UserClick();
        d.Word_Search->UserSetText("104");
        // DefaultField 1 makes the code the searched field, so "=" with 104 finds exactly one row.
        d.ComboBox2->SetItemIndex(d.ComboBox2->IndexOf("="));
        // F3 runs the search, and the single row it leaves confirms the dialog, so no OK follows.
        d.PressKey(ui::VK_F3);
        EXPECT_EQ(marcas(d.Query), std::vector<std::string> {"0"});
    });
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, std::vector<std::string> {"104"});
}

// Open puts the parameters back to their defaults on every way out: a choice, a cancel or an
// exception. Settings of one caller therefore never reach the next.
TEST_F(PesquisaReport, CancelaEErrosReiniciamOsParametros)
{
    f().parametrosPesquisa.Sql = kSqlMarcas;
    f().parametrosPesquisa.utilizaMultiplasSelecao = true;
    // Different from the default of 3, so the reset can be seen.
    f().parametrosPesquisa.DefaultOperator = 4;
    EXPECT_FALSE(abre([](TF_PesquisaGlobal5Report& d) { d.PressKey(ui::VK_ESCAPE); }));
    const TParametrosPesquisa& p = f().parametrosPesquisa;
    EXPECT_EQ(p.Sql, "");
    EXPECT_EQ(p.ResultField, 1);
    EXPECT_EQ(p.DefaultField, 2);
    EXPECT_EQ(p.DefaultOperator, 3);
    EXPECT_FALSE(p.utilizaMultiplasSelecao);
    EXPECT_EQ(p.Style, pgWordSearch);

    // A named active column the statement lacks, or a statement in error: the caller hears of it.
    f().parametrosPesquisa.Sql = "SELECT NOME, 1 MOTIVO_ATIVO FROM ZEPTA_VEN.ENTIDADE";
    f().parametrosPesquisa.nomeCampoAtivo = "ATIVO";
    // No dialog script is registered, because the call fails before the dialog is shown.
    EXPECT_THROW(f().Open(), std::invalid_argument);
    EXPECT_EQ(f().parametrosPesquisa.nomeCampoAtivo, "");
    // The active column is not named this time, so its absence is no error: the dialog opens
    // without the panel.
    f().parametrosPesquisa.Sql = "SELECT NOME, 1 MOTIVO_ATIVO FROM ZEPTA_VEN.ENTIDADE WHERE ID_ENTIDADE = 101";
    const Lista r = abre([](TF_PesquisaGlobal5Report& d) {
        EXPECT_FALSE(d.pnlAtivo->Visible()) << "no column ATIVO: no panel";
        d.B_OK->UserClick();
    });
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, std::vector<std::string> {"JOÃO DA SILVA"});
    f().parametrosPesquisa.Sql = "SELECT NADA FROM ZEPTA_VEN.ENTIDADE";
    // The database refuses the unknown column, and the exception passes through Open after the
    // parameters have been reset.
    EXPECT_THROW(f().Open(), std::exception);
    EXPECT_EQ(f().parametrosPesquisa.Sql, "");
}

// LibExit clears the other search dialog's pointer but leaves this form alive, so code that holds
// on to it can go on using it.
TEST_F(PesquisaReport, ContinuaDepoisDoLibExit)
{
    TF_PesquisaGlobal5Report* antes = F_PesquisaGlobal5Report;
    zepta::frame::LibExit();
    EXPECT_EQ(F_PesquisaGlobal5Report, antes) << "not freed by LibExit";
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    // Loading again must not create a second form over the existing one, or pointers taken earlier
    // would no longer match the global.
    zepta::frame::CarregaBiblioteca();
    EXPECT_EQ(F_PesquisaGlobal5Report, antes) << "a second load keeps the one it has";
    zepta::frame::DBSync(&db());
}

} // namespace
