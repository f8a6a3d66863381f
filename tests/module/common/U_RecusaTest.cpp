// A save refused inside its transaction holds no lock while the refusal is on screen: the
// transaction is rolled back before the message is shown, so another workstation writes at once
// (it once got ORA-00054 until the box was closed).
#include "module/common/U_Recusa.h"
#include "module/common/U_Consulta.h"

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
            outra_.execute("DELETE FROM ZEPTA_PEC.ACERTO_LOTE WHERE ID_ACERTO = 2");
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
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (2, 2)");
    const auto linhas = [&] { return db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ACERTO_LOTE").asInteger(); };
    const auto antes = linhas();
    db::Connection outra = openAsDemo();
    OutraEstacao driver(outra);
    driver.Answer(ui::mrOk, "Classificação não localizada");
    ui::Application().SetDriver(&driver);
    try {
        db::OwnTransaction transacao(zepta::BaseDados());
        db().execute("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (1, 1)");
        zepta::Recusar("Classificação não localizada");
    } catch (const platform::sys::SilentAbort&) {
    }
    ui::Application().SetDriver(nullptr);
    driver.VerifyAllUsed();
    EXPECT_FALSE(driver.emTransacao);
    EXPECT_TRUE(driver.escreveu) << driver.erro;
    EXPECT_EQ(linhas(), antes - 1) << "the other's delete stored, the save's row went back";
}

} // namespace
