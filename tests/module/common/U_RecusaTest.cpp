// A save refused inside its transaction holds no lock while the refusal is on screen: the
// transaction is rolled back before the message is shown, so another workstation writes at once
// (it once got ORA-00054 until the box was closed).
#include "module/common/U_Consulta.h"
#include "module/common/U_Recusa.h"

#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/module/common/BancoFixture.h"

#include <gtest/gtest.h>

namespace {

namespace db = platform::db;
namespace ui = platform::ui;

// Answers every message; while it is shown, another session writes the table the save wrote.
class OutraEstacao : public ui::ScriptedDriver {
public:
    explicit OutraEstacao(db::Connection& outra)
        : outra_(outra)
    {
    }
    ui::ModalResult Message(const ui::MessageRequest& request) override
    {
        emTransacao = zepta::BaseDados().InTransaction();
        try {
            outra_.execute("DELETE FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 2");
            escreveu = true;
        } catch (const db::DatabaseError& e) {
            erro = e.what();
        }
        return ScriptedDriver::Message(request);
    }
    bool emTransacao = true, escreveu = false;
    std::string erro;

private:
    db::Connection& outra_;
};

using Recusa = zepta::test::BancoTest;

TEST_F(Recusa, RecusaDentroDaTransacaoDesfazAntesDaMensagem)
{
    db().execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (2, 'b')");
    db::Connection outra = openAsDemo();
    OutraEstacao driver(outra);
    driver.Answer(ui::mrOk, "Classificação não localizada");
    ui::Application().SetDriver(&driver);
    try {
        db::OwnTransaction transacao(zepta::BaseDados());
        db().execute("INSERT INTO ZEPTA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (1, 'a')");
        zepta::Recusar("Classificação não localizada");
    } catch (const platform::sys::SilentAbort&) {
    }
    ui::Application().SetDriver(nullptr);
    driver.VerifyAllUsed();
    EXPECT_FALSE(driver.emTransacao);
    EXPECT_TRUE(driver.escreveu) << driver.erro;
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA.CLAUSULA_IN").asInteger(), 0) << "the save's row went back";
}

} // namespace
