// The demo database as the host creates it (the suite's demo data and every file of the calendar's
// demo month, in name order): each order's heads agree with its items.
#include "tests/support/DbFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/CaminhosTeste.h"

namespace {

namespace db = platform::db;
namespace fs = std::filesystem;

class DemoCalendario : public zepta::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        std::vector<fs::path> arquivos;
        for (const auto& e : fs::directory_iterator(fs::path(ZEPTA_SOURCE_ROOT) / "suitedb" / "demo_calendario"))
            if (e.path().extension() == ".sql")
                arquivos.push_back(e.path());
        std::sort(arquivos.begin(), arquivos.end());
        ASSERT_FALSE(arquivos.empty());
        for (const fs::path& a : arquivos) {
            std::ifstream f(a, std::ios::binary);
            std::stringstream texto;
            texto << f.rdbuf();
            db::Database::runScript(folder(), texto.str());
        }
    }
};

TEST_F(DemoCalendario, EveryOrdersHeadsAreTheSumOfItsItemsHeads)
{
    ASSERT_GT(db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO").asNumber(), 50);
    auto q = db().prepare("SELECT O.ID_ORDEM_COMPRA_GADO, O.CABECA,"
                          "       NVL((SELECT SUM(I.QUANTIDADE) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I"
                          "             WHERE I.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO), 0) ITENS"
                          "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O ORDER BY O.ID_ORDEM_COMPRA_GADO");
    int ordens = 0;
    for (; q.step(); ++ordens)
        EXPECT_EQ(q.value(1).asNumber(), q.value(2).asNumber())
            << "order " << q.value(0).asText() << ": CABECA " << q.value(1).asText() << ", items "
            << q.value(2).asText();
    EXPECT_GT(ordens, 50);
}

} // namespace
