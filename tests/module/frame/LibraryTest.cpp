// The library's frame through the same steps the exports run: binding to the host's
// connection with its session rows, the purchase-order opening's clock check, and LibExit.
#include "module/base/U_Datamodule_Library.h"
#include "module/frame/U_Library.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Translation.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
using platform::db::Binds;
using platform::db::Value;
using namespace zepta::frame;
using zepta::base::DataModule_Library;

// Each test binds the library itself, after writing the host's session rows.
class Library : public zepta::test::ModuloTest {
protected:
    Library()
        : ModuloTest(false)
    {
    }
    // `ordem` goes to N_VALUE, the column whose order the binding follows, so a test may write its
    // rows in another order than the one it expects back.
    void sessao(const char* nome, const char* valor, double ordem)
    {
        db().execute("INSERT INTO ZEPTA.ZEPTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :c, :o)",
                     Binds {{"n", nome}, {"c", valor}, {"o", ordem}});
    }
    // The condition is pasted after WHERE as it stands, with nothing bound, so it has to be
    // complete SQL with its own quotes.
    std::int64_t linhasSessao(const char* condicao)
    {
        return db().queryValue(std::string("SELECT COUNT(*) FROM ZEPTA.ZEPTA_SESSION WHERE ") + condicao).asInteger();
    }
};

TEST_F(Library, BindingTakesTheSessionRowsInOrderAndDeletesThem)
{
    // The first four rows are written with N_VALUE 2, 1, 4, 3. The expected text lists them as 1,
    // 2, 3, 4, which insertion order could not give.
    sessao("*BDE*SERVER NAME", "zepta", 2);
    sessao("*BDE*USER NAME", "DEMO", 1);
    sessao("*BDE*LANGUAGE", "2", 4);
    // The mark is taken out wherever it occurs, not just at the start: "*BDE*A*BDE*B" becomes the
    // name "AB".
    sessao("*BDE*A*BDE*B", "x", 3);
    sessao("*bde*MINUSCULO", "y", 0); // LIKE is case-sensitive
    sessao("OUTRO", "z", 5);
    // Set on the host's session before the binding, so that reading 9 at the end shows the
    // attached session is this one and its state was kept.
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(9); END;");

    DBSync(&db());
    auto& d = DataModule_Library->Database1;
    EXPECT_EQ(d.Params().Text(), "USER NAME=DEMO\nSERVER NAME=zepta\nAB=x\nLANGUAGE=2\n");
    EXPECT_EQ(d.Handle(), &db());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 2);
    EXPECT_EQ(linhasSessao("NAME LIKE '*BDE*%'"), 0);
    EXPECT_EQ(linhasSessao("NAME IN ('*bde*MINUSCULO', 'OUTRO')"), 2);
    // Every query of the module now runs on the host's session, and attaching ran no
    // after-connect step: the company is the one the host set.
    auto q = d.session().prepare("SELECT ZEPTA.PKG_ZEPTA.GET_EMPRESA FROM DUAL");
    ASSERT_TRUE(q->step());
    EXPECT_EQ(q->value(0).asInteger(), 9);

    // Binding again without rows: an empty list and Portuguese.
    DBSync(&db());
    // The first binding deleted its rows, so this one finds none. The list is replaced rather than
    // added to, and the language goes from 2 back to 1 instead of staying.
    EXPECT_EQ(d.Params().Count(), 0);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 1);
}

TEST_F(Library, LanguageParameter)
{
    // Only the whole texts "1", "2" and "3" choose a language. Anything else gives 1: empty, out
    // of range like "0" and "4", or a number with a tail like "2x".
    for (const auto& [texto, idioma] : std::vector<std::pair<std::string, int>> {
             {"1", 1}, {"2", 2}, {"3", 3}, {"x", 1}, {"", 1}, {"4", 1}, {"0", 1}, {"2x", 1}, {"-2", 1}}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(IdiomaDoParametro(texto), idioma);
    }
    // The forms' translators follow the dispatcher.
    auto* tela = ui::TForm::Create<ui::TForm>(&ui::Application());
    auto* tradutor = new ui::TTranslator(tela);
    // The texts stand in the order of the language numbers: 1 Portuguese, 2 Spanish, 3 English.
    tradutor->AddMessage("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    tradutor->SetDispatcher(DataModule_Library->siLangDispatcher_Main);
    // A binding deletes the rows it reads, so the language row is written again before each
    // DBSync.
    sessao("*BDE*LANGUAGE", "2", 1);
    DBSync(&db());
    EXPECT_EQ(tradutor->GetText("IDS_0"), "Desea borrar el registro?");
    sessao("*BDE*LANGUAGE", "3", 1);
    DBSync(&db());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 3);
    EXPECT_EQ(tradutor->GetText("IDS_0"), "Do you delete record?");
    // Coming after language 3, the unreadable value shows a fall back to 1, not a language left
    // from the previous binding.
    sessao("*BDE*LANGUAGE", "x", 1);
    DBSync(&db());
    EXPECT_EQ(tradutor->GetText("IDS_0"), "Deseja excluir registro?");
}

TEST_F(Library, AFailedSessionReadKeepsTheListAndTheLanguage)
{
    // This good binding leaves "LANGUAGE=2" and language 2, the state that the failed one below
    // has to keep.
    sessao("*BDE*LANGUAGE", "2", 1);
    DBSync(&db());
    // A database without the session table.
    const auto vazia = folder().parent_path() / (folder().filename().string() + "-vazia");
    // A run that stopped halfway may have left the folder behind; the database is created from
    // nothing.
    std::filesystem::remove_all(vazia);
    platform::db::Database::create(vazia);
    platform::db::Database::setUser(vazia, "DEMO", "demo");
    auto outra = platform::db::Connection::open(vazia, "DEMO", "demo");
    EXPECT_THROW(DBSync(&outra), platform::db::DatabaseError);
    auto& d = DataModule_Library->Database1;
    EXPECT_EQ(d.Params().Text(), "LANGUAGE=2\n");
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 2);
    // The handle has already moved when the read fails: attaching comes before reading the rows,
    // and the exception does not put the old connection back.
    EXPECT_EQ(d.Handle(), &outra);
    // `outra` is a local of this test, so the module lets go of it before it is destroyed.
    d.SetHandle(nullptr);
    std::filesystem::remove_all(vazia);
}

// The server time is read first, then the local time: the clock gives them in that order.
class Relogios {
public:
    // The first reading gives `servidor` and each later one `local`. The function holds `this`, so
    // the object has to stay where it was built while the clock is in place.
    Relogios(double servidor, double local)
        : relogio_([this, servidor, local] { return chamadas_++ == 0 ? servidor : local; })
    {
    }
    int chamadas() const { return chamadas_; }

private:
    // Declared before the clock, so that the counter is ready before the function can be called
    // and outlives it.
    int chamadas_ = 0;
    platform::sys::ScopedClock relogio_;
};

TEST_F(Library, ClockCheckOfAModalOpening)
{
    DBSync(&db());
    const double local = 46000.5;
    struct Caso {
        double diferenca;
        bool mostrada;
    };
    // The limit is an eighth of a day, three hours, in either direction and inclusive. 0.12501 is
    // under a second beyond it. 0.125 and the sums with 46000.5 are exact in binary, so rounding
    // cannot blur the edge cases.
    for (const Caso& k : {Caso {0, true}, Caso {0.125, true}, Caso {-0.125, true}, Caso {0.12501, false},
                          Caso {-0.12501, false}, Caso {1, false}}) {
        SCOPED_TRACE(k.diferenca);
        auto* tela = ui::TForm::Create<ui::TForm>(&ui::Application());
        tela->SetName("TelaTeste");
        bool mostrou = false;
        if (k.mostrada)
            driver.OnModal("TelaTeste", [&mostrou](ui::TForm& f) {
                mostrou = true;
                f.SetModalResult(ui::mrOk);
            });
        else
            driver.Answer(ui::mrOk, "Data/hora do servidor é muito diferente do computador local.");
        {
            Relogios relogios(local + k.diferenca, local);
            AbreFormularioOrdemCompra(tela, true);
            EXPECT_GE(relogios.chamadas(), 2);
        }
        EXPECT_EQ(mostrou, k.mostrada);
        const auto& forms = ui::Application().Forms();
        // The opening has freed the screen in both outcomes, so `tela` is only compared as an
        // address here and not dereferenced.
        EXPECT_EQ(std::find(forms.begin(), forms.end(), tela), forms.end()) << "the screen was not freed";
        driver.VerifyAllUsed();
    }
    EXPECT_TRUE(RelogiosCompativeis(10.0, 10.125));
    // A billionth of a day, about 86 microseconds, is already too much: the comparison has no
    // tolerance.
    EXPECT_FALSE(RelogiosCompativeis(10.0, 10.125 + 1e-9));
}

TEST_F(Library, ModelessOpeningHasNoCheckAndLivesUntilLibExit)
{
    DBSync(&db());
    std::vector<ui::TForm*> telas;
    DefineCriacaoOrdemCompra([&telas] {
        telas.push_back(ui::TForm::Create<ui::TForm>(&ui::Application()));
        return telas.back();
    });
    {
        // Five days apart, these clocks would refuse a modal opening; the count of zero shows that
        // they are not even read.
        Relogios relogios(46000.0, 46005.0);
        Ex_F_OrdemCompra(false);
        Ex_F_OrdemCompra(false);
        EXPECT_EQ(relogios.chamadas(), 0);
    }
    ASSERT_EQ(telas.size(), 2U);
    EXPECT_TRUE(telas[0]->Visible());
    EXPECT_TRUE(telas[1]->Visible());
    EXPECT_TRUE(driver.Messages().empty());

    // LibExit frees both modeless screens while the data module still exists.
    int vivos = 0;
    // Each handler adds 1 only if the module variable is still set, so a total of 2 means both
    // screens went before it was cleared.
    for (ui::TForm* tela : telas)
        tela->OnDestroy = [&vivos](ui::Component*) { vivos += DataModule_Library != nullptr; };
    LibExit();
    EXPECT_EQ(vivos, 2);
    const auto& forms = ui::Application().Forms();
    for (ui::TForm* tela : telas)
        EXPECT_EQ(std::find(forms.begin(), forms.end(), tela), forms.end());
}

TEST_F(Library, WithoutTheScreenUnitNothingOpens)
{
    DBSync(&db());
    const auto antes = ui::Application().Forms().size();
    Ex_F_OrdemCompra(true);
    EXPECT_EQ(ui::Application().Forms().size(), antes);
}

// A component of the data module that notes, while it is freed, what the module variable holds.
class Sentinela : public ui::Component {
public:
    // The flag is kept by reference and written in the destructor, so it has to outlive the
    // component.
    Sentinela(ui::Component* owner, bool& variavelVazia)
        : Component(owner)
        , vazia_(variavelVazia)
    {
    }
    ~Sentinela() override { vazia_ = DataModule_Library == nullptr; }

private:
    bool& vazia_;
};

TEST_F(Library, LibExitClearsEachVariableBeforeFreeing)
{
    DBSync(&db());
    bool vazia = false;
    // Owned by the data module, which deletes it while being freed; the test keeps no pointer to
    // it.
    new Sentinela(DataModule_Library, vazia);
    LibExit();
    EXPECT_TRUE(vazia);
    EXPECT_EQ(DataModule_Library, nullptr);
    // The host's connection is untouched.
    EXPECT_EQ(db().queryValue("SELECT 1 FROM DUAL").asInteger(), 1);
}

} // namespace

namespace {

TEST_F(Library, DataModuleFreedByItsOwnerLeavesNoVariableBehind)
{
    // The module goes with the application's components here, without LibExit, and the variable
    // still has to end up null.
    ui::Application().Reset();
    EXPECT_EQ(DataModule_Library, nullptr);
    CarregaBiblioteca();
    EXPECT_NE(DataModule_Library, nullptr);
}

} // namespace
