/*
 * Gives each test a small table and a list query to edit it through, with helpers that read the
 * table back directly. SetUp prepares the table, the named database component and the
 * application's scripted driver, then reinicia puts the rows in their starting state; a test can
 * call reinicia again to start over midway. lista builds the query, which finds the session
 * through the component's name. TearDown drops the query first, then the component, then the
 * session they both use.
 */
#pragma once
// A fresh demo database per test with a small table of two rows (1 "A", 2 "B"), the database
// component "Data_Base" on the test's session, a list query over the table with cached updates
// and an update object, the user's prohibitions, and the scripted driver.
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/db/engine/Connection.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/support/DbFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace zepta::test {

class RegistroTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        platform::db::Database::runScript(folder(),
                                          "CREATE TABLE ZEPTA.TESTE_REGISTRO (\n"
                                          "  ID    NUMBER(5) NOT NULL PRIMARY KEY,\n"
                                          "  NOME  VARCHAR2(30)\n"
                                          ");\n");
        base = std::make_unique<platform::db::DatabaseComponent>("Data_Base");
        base->SetHandle(&db());
        platform::ui::Application().Reset();
        platform::ui::Application().SetDriver(&driver);
        reinicia();
    }
    void TearDown() override
    {
        driver.VerifyAllUsed();
        platform::ui::Application().Reset();
        // The driver is a member of this fixture, so the application must let go of its address
        // before the object is destroyed.
        platform::ui::Application().SetDriver(nullptr);
        query_.reset();
        base.reset();
        DbTest::TearDown();
    }

    // Rows back to 1 "A" and 2 "B", no prohibitions, a new list query, no forms.
    void reinicia()
    {
        platform::ui::Application().Reset();
        // The handler is set after Reset. erros is not emptied here, so messages collected before
        // a second call remain in it.
        platform::ui::Application().OnException = [this](platform::ui::Component*, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                erros.emplace_back(x.what());
            }
        };
        query_.reset();
        db().execute("DELETE FROM ZEPTA.TESTE_REGISTRO");
        db().execute("INSERT INTO ZEPTA.TESTE_REGISTRO (ID, NOME) VALUES (1, 'A')");
        db().execute("INSERT INTO ZEPTA.TESTE_REGISTRO (ID, NOME) VALUES (2, 'B')");
        semProibicoes();
        atualizacao.InsertSQL().SetText("INSERT INTO ZEPTA.TESTE_REGISTRO (ID, NOME) VALUES (:ID, :NOME)");
        // :OLD_ID is the key as it was read and :ID the edited one, so changing ID 1 to 5 runs SET
        // ID = 5 WHERE ID = 1.
        atualizacao.ModifySQL().SetText("UPDATE ZEPTA.TESTE_REGISTRO SET ID = :ID, NOME = :NOME WHERE ID = :OLD_ID");
        atualizacao.DeleteSQL().SetText("DELETE FROM ZEPTA.TESTE_REGISTRO WHERE ID = :OLD_ID");
    }

    platform::db::Query& lista(const std::string& sql = "SELECT ID, NOME FROM ZEPTA.TESTE_REGISTRO ORDER BY ID",
                               bool abre = true)
    {
        // Each call replaces the previous query, so a reference returned earlier must not be used
        // afterwards. With abre false the query comes back closed, ready for a test to open
        // itself.
        query_ = std::make_unique<platform::db::Query>();
        query_->SetDatabaseName("Data_Base");
        query_->SQL().SetText(sql);
        query_->SetCachedUpdates(true);
        query_->SetUpdateObject(&atualizacao);
        if (abre)
            query_->Open();
        return *query_;
    }

    void semProibicoes() { db().execute("DELETE FROM ZEPTA.PERMISSAO_FORMULARIO WHERE USUARIO = 'DEMO'"); }
    // The demo user's prohibitions for every form (or for one form).
    void proibe(int insert, int update, int del, const std::string& formulario = {})
    {
        db().execute("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO (USUARIO, FORMULARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                     "VALUES ('DEMO', :f, :i, :u, :d)",
                     {{"f", platform::db::Value(formulario)}, {"i", insert}, {"u", update}, {"d", del}});
    }

    std::string nomeNoBanco(int id)
    {
        return db().queryValue("SELECT NOME FROM ZEPTA.TESTE_REGISTRO WHERE ID = :id", {{"id", id}}).asText();
    }
    std::int64_t contaLinhas() { return db().queryValue("SELECT COUNT(*) FROM ZEPTA.TESTE_REGISTRO").asInteger(); }
    std::int64_t contaLinhasDeOutraSessao()
    {
        // Counts over a second connection, closed on return, so a test can compare what another
        // session sees with what contaLinhas sees on its own.
        platform::db::Connection outra = openAsDemo();
        return outra.queryValue("SELECT COUNT(*) FROM ZEPTA.TESTE_REGISTRO").asInteger();
    }

    platform::ui::ScriptedDriver driver {[](const std::string& what) { ADD_FAILURE() << what; }};
    std::vector<std::string> erros;
    std::unique_ptr<platform::db::DatabaseComponent> base;
    platform::db::UpdateSQL atualizacao;

private:
    std::unique_ptr<platform::db::Query> query_;
};

} // namespace zepta::test
