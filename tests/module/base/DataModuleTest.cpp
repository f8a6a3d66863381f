// The library data module: design parameters from the installation settings, the after-connect
// steps, and the grid localizer's file.
#include "module/base/ConfiguracaoInstalacao.h"
#include "module/base/U_Datamodule_Library.h"
#include "module/frame/U_Erro.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/module/base/Instalacao.h"
#include "tests/support/DbFixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::db::Value;
using zepta::base::ConfiguracaoInstalacao;
using zepta::base::TDataModule_Library;

// A session that records what runs on it; a statement containing `falha` fails.
class SessaoGravada : public platform::db::Session {
public:
    // One entry for each prepared statement. The bound values are filled in later by the cursor
    // that belongs to it.
    struct Execucao {
        std::string sql;
        std::map<std::string, Value> binds;
    };
    std::vector<Execucao> execucoes;
    // Matched as a substring of the statement; while it is empty no statement fails.
    std::string falha;

    // Keeps a reference to its session, so the session has to outlive the cursors it hands out.
    class Cursor : public platform::db::Cursor {
    public:
        Cursor(SessaoGravada& s, std::string sql)
            : s_(s)
        {
            // The statement is recorded when it is prepared, not when it runs. A statement that
            // fails in step is therefore counted too.
            s_.execucoes.push_back({std::move(sql), {}});
            i_ = s_.execucoes.size() - 1;
        }
        const std::vector<std::string>& parameterNames() const override { return nomes_; }
        // The names arrive without the colon: ":empresa" in the statement is looked up as
        // "empresa" by the tests. Binding a name twice keeps the last value.
        void bind(std::string_view name, const Value& v) override { s_.execucoes[i_].binds[std::string(name)] = v; }
        // Fails with the database's own error type, as a real session would, when the text
        // contains `falha`. Otherwise it reports that there is no row, which is all that
        // statements without a result need.
        bool step() override
        {
            if (!s_.falha.empty() && s_.execucoes[i_].sql.find(s_.falha) != std::string::npos)
                throw platform::db::DatabaseError(1924, "role not granted or does not exist");
            return false;
        }
        void reset() override { }
        int columnCount() const override { return 0; }
        const std::string& columnName(int) const override { return vazio_; }
        platform::db::ColumnType columnType(int) const override { return {}; }
        Value value(int) const override { return {}; }
        std::int64_t rowsAffected() const override { return 0; }
        bool isQuery() const override { return false; }

    private:
        SessaoGravada& s_;
        // An index and not a pointer to the entry: the vector may move its entries when another
        // statement is prepared.
        std::size_t i_;
        std::vector<std::string> nomes_;
        std::string vazio_;
    };

    std::unique_ptr<platform::db::Cursor> prepare(std::string_view sql) override
    {
        // The view is copied into a string because the recorded text must outlive the caller's
        // buffer.
        return std::make_unique<Cursor>(*this, std::string(sql));
    }
    // Transactions are accepted and ignored, and none is ever reported as open, so only prepared
    // statements show up in the record.
    void begin() override { }
    void commit() override { }
    void rollback() override { }
    bool inTransaction() const override { return false; }
};

// The settings fixture, freeing what a test left with the application object.
class ModuloDados : public zepta::test::Instalacao {
protected:
    // The application goes first, because the data modules created with it as owner were set up
    // from the folder and the variables that the base TearDown removes.
    void TearDown() override
    {
        platform::ui::Application().Reset();
        zepta::test::Instalacao::TearDown();
    }
};

TEST_F(ModuloDados, DesignParametersTakeTheCredentialsFromTheSettingsOnly)
{
    // Neither file nor variables exist yet, so the text must lack the credential names altogether,
    // not just their values, while the other design parameters stay.
    std::string p = zepta::base::ParametrosPadrao();
    EXPECT_EQ(p.find("USER NAME"), std::string::npos);
    EXPECT_EQ(p.find("PASSWORD"), std::string::npos);
    EXPECT_EQ(p.find("SERVER NAME"), std::string::npos);
    // The line break in the searched text pins the end of the value: "DEFAULT COMPANY=1\n" would
    // not match a company 10.
    EXPECT_NE(p.find("SQLPASSTHRU MODE=SHARED AUTOCOMMIT\n"), std::string::npos);
    EXPECT_NE(p.find("DEFAULT COMPANY=1\n"), std::string::npos);

    escreve("zepta-settings.ini", "SERVER NAME=/srv/zepta\nUSER NAME=ZEPTA\nPASSWORD=segredo\n");
    p = zepta::base::ParametrosPadrao();
    EXPECT_NE(p.find("SERVER NAME=/srv/zepta\n"), std::string::npos);
    EXPECT_NE(p.find("USER NAME=ZEPTA\n"), std::string::npos);
    EXPECT_NE(p.find("PASSWORD=segredo\n"), std::string::npos);
    // The application is the owner, so the test does not delete the module; TearDown's Reset frees
    // it.
    auto* dm = new TDataModule_Library(&platform::ui::Application());
    // The constructor must load exactly the text ParametrosPadrao gives, hence the comparison of
    // the whole text and not of single lines.
    EXPECT_EQ(dm->Database1.Params().Text(), p);
    EXPECT_EQ(dm->Database1.DatabaseName(), "Data_Base");
    // The lookup by name ignores case: "data_base" finds the component registered as "Data_Base".
    EXPECT_EQ(platform::db::DatabaseComponent::FindDatabase("data_base"), &dm->Database1);
}

TEST_F(ModuloDados, ASettingsFileOpenToOthersIsReportedAndLeftOut)
{
    namespace ui = platform::ui;
    // The contents are valid; only the read permission for others makes this file unacceptable.
    escreve("zepta-settings.ini", "USER NAME=ZEPTA\nPASSWORD=segredo\n",
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // Driver, error form and exception handler must stand before the module is created, since its
    // constructor is what reports the refused file. The callback turns whatever the driver
    // complains about into a test failure.
    ui::ScriptedDriver driver {[](const std::string& what) { ADD_FAILURE() << what; }};
    ui::Application().SetDriver(&driver);
    ui::Application().CreateForm(zepta::frame::F_Erro);
    ui::Application().OnException = [](ui::Component* s, std::exception_ptr e) {
        zepta::frame::F_Erro->Translate(s, e);
    };
    driver.ModalResultFor("F_Erro", ui::mrOk);
    ::testing::internal::CaptureStderr();
    // The constructor must finish in spite of the refused file: the fault is reported and the
    // module goes on without the settings. Standard error is captured around this one call, so the
    // text found there comes from it.
    auto* dm = new TDataModule_Library(&ui::Application());
    const std::string erro = ::testing::internal::GetCapturedStderr();
    // The prepared answer for F_Erro must have been used, which proves that the form was really
    // shown.
    driver.VerifyAllUsed();
    EXPECT_NE(erro.find("must be readable by its owner only"), std::string::npos) << erro;
    EXPECT_NE(zepta::frame::F_Erro->sMensagemTecnica.find("must be readable by its owner only"), std::string::npos);
    // The password and the user name must be absent from all three places they could reach:
    // standard error, the technical text of the form and the parameters. "ZEPTA\n" carries the
    // line break so that it stands for the end of the user name line and not for the bare word.
    for (const std::string& mostrado : {erro, zepta::frame::F_Erro->sMensagemTecnica, dm->Database1.Params().Text()}) {
        EXPECT_EQ(mostrado.find("segredo"), std::string::npos);
        EXPECT_EQ(mostrado.find("ZEPTA\n"), std::string::npos);
    }
    // The driver is a local object and is gone before TearDown runs. The application is therefore
    // emptied while the driver still exists, and then detached from it.
    ui::Application().Reset();
    ui::Application().SetDriver(nullptr);
}

TEST_F(ModuloDados, AfterConnectRunsRoleLanguageAndCompanyInOrder)
{
    ::setenv("ZEPTA_ROLE_PASSWORD", "R0LE", 1);
    auto* dm = new TDataModule_Library(&platform::ui::Application());
    struct Caso {
        const char* empresa; // nullptr: no parameter
        double esperado;
    };
    // Only "7" is a usable number. Text that is no number, an absent parameter and an empty one
    // fall back to company 1.
    for (const Caso& k : {Caso {"7", 7}, Caso {"x", 1}, Caso {nullptr, 1}, Caso {"", 1}}) {
        SCOPED_TRACE(k.empresa ? k.empresa : "(none)");
        // A new component and session for each round start the record at zero, and the name
        // differs from the module's own "Data_Base".
        platform::db::DatabaseComponent db("Data_Base_Teste");
        if (k.empresa)
            db.Params().Add(std::string("DEFAULT COMPANY=") + k.empresa);
        auto sessao = std::make_unique<SessaoGravada>();
        // Ownership moves to the component below; the plain pointer stays valid as long as that
        // component keeps the session.
        auto* gravada = sessao.get();
        db.SetSession(std::move(sessao));
        dm->Database1AfterConnect(db);
        // The three indexes below need three entries, so a wrong count stops the test here.
        ASSERT_EQ(gravada->execucoes.size(), 3u);
        // The role password stands in the statement text itself, which is why the settings accept
        // only a narrow form for it. The company, in contrast, travels as a bound value.
        EXPECT_EQ(gravada->execucoes[0].sql, "SET ROLE ZEPTA_USER IDENTIFIED BY R0LE");
        EXPECT_EQ(gravada->execucoes[1].sql, "BEGIN ZEPTA.SET_NLS_PARAMETERS; END;");
        EXPECT_EQ(gravada->execucoes[2].sql, "BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(:empresa); END;");
        EXPECT_DOUBLE_EQ(gravada->execucoes[2].binds.at("empresa").asNumber(), k.esperado);
    }

    // A failing first step stops the rest and reaches the caller.
    platform::db::DatabaseComponent db("Data_Base_Teste");
    auto sessao = std::make_unique<SessaoGravada>();
    // Set before the session is handed over, so that the very first statement fails.
    sessao->falha = "SET ROLE";
    auto* gravada = sessao.get();
    db.SetSession(std::move(sessao));
    EXPECT_THROW(dm->Database1AfterConnect(db), platform::db::DatabaseError);
    // The failed statement was recorded when prepared. A count of 1 thus means that the language
    // and company statements were not even prepared.
    EXPECT_EQ(gravada->execucoes.size(), 1u);
}

TEST_F(ModuloDados, LocalizerFileBesideTheExecutable)
{
    {
        auto* dm = new TDataModule_Library(&platform::ui::Application());
        // An absent file is no error; the localizer just stays off.
        EXPECT_FALSE(dm->cxLocalizer.Active());
        dm->Free();
    }
    escreve("traducaodevexpress.ini", "[Portuguese]\nsGroupBy=Arraste aqui\n[Spanish]\nsGroupBy=Arrastre aquí\n");
    {
        auto* dm = new TDataModule_Library(&platform::ui::Application());
        EXPECT_TRUE(dm->cxLocalizer.Active());
        // Sections count from 0 in file order. With two of them the Spanish one, index 1, is in
        // use; with Portuguese alone, further down, it is index 0.
        EXPECT_EQ(dm->cxLocalizer.LanguageIndex(), 1);
        // The "-" differs from both translations, so the comparison can only pass with text taken
        // from the file.
        EXPECT_EQ(dm->cxLocalizer.Text("sGroupBy", "-"), "Arrastre aquí");
        dm->Free();
    }
    escreve("traducaodevexpress.ini", "[Portuguese]\nsGroupBy=Arraste aqui\n");
    {
        // The file was overwritten after the previous module had been freed; a new module is
        // created to read the new contents.
        auto* dm = new TDataModule_Library(&platform::ui::Application());
        EXPECT_EQ(dm->cxLocalizer.LanguageIndex(), 0);
        EXPECT_EQ(dm->cxLocalizer.Text("sGroupBy", "-"), "Arraste aqui");
        dm->Free();
    }
    // A folder given with its separator at the end finds the same file.
    zepta::base::DefinePastaExecutavel(pasta.string() + "/");
    // The path is put together from the folder, so "folder/" and "folder" must lead to the same
    // existing file.
    EXPECT_TRUE(fs::exists(TDataModule_Library::ArquivoLocalizador()));
}

// Connecting by itself runs the steps on the engine: the company comes from the parameters.
class DataModuleDb : public zepta::test::DbTest {
protected:
    // The module and its connection go before the fixture takes down the database they are
    // connected to.
    void TearDown() override
    {
        platform::ui::Application().Reset();
        DbTest::TearDown();
    }
};

TEST_F(DataModuleDb, OwnConnectionSetsTheDefaultCompany)
{
    ::unsetenv("ZEPTA_ROLE_PASSWORD");
    auto* dm = new TDataModule_Library(&platform::ui::Application());
    auto& db = dm->Database1;
    // The parameters are changed after construction and before Open, which is the last moment they
    // can still decide how the connection is made. The server name is the folder of the test's
    // database.
    db.Params().SetValues("SERVER NAME", folder().string());
    db.Params().SetValues("USER NAME", "DEMO");
    db.Params().SetValues("PASSWORD", "demo");
    db.Params().SetValues("DEFAULT COMPANY", "4");
    // The test does not call the after-connect handler itself; opening must trigger it.
    db.Open();
    ASSERT_NE(db.connection(), nullptr);
    // The 4 is read back through the engine's package, so it proves that the parameter travelled
    // from the text list into the session.
    EXPECT_EQ(db.connection()->queryValue("SELECT ZEPTA.PKG_ZEPTA.GET_EMPRESA FROM DUAL").asInteger(), 4);
    // Changes the company of the session that is already open, without connecting again: 4 becomes
    // 2.
    dm->SetEmpresa(2);
    EXPECT_EQ(db.connection()->queryValue("SELECT ZEPTA.PKG_ZEPTA.GET_EMPRESA FROM DUAL").asInteger(), 2);
}

} // namespace
