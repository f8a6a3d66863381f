// The demo database as the host creates it (the suite's demo data and every file of the calendar's
// demo month, in name order): each order's heads agree with its items, and the demo database the
// programs make (zepta-sql create --demo as the host) carries the plant's road after approval.
#include "suitedb/SuiteDb.h"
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

TEST_F(DemoCalendario, TheProgramsDemoDatabaseCarriesThePlantRoad)
{
    const fs::path pasta = folder().string() + "-programa";
    fs::remove_all(pasta);
    suitedb::createDemoDatabase(pasta);
    struct Remove {
        fs::path p;
        ~Remove() { fs::remove_all(p); }
    } remove {pasta};
    db::Connection c = zepta::test::openAsDemo(pasta);
    const auto n = [&c](const std::string& sql) { return c.queryValue(sql).asNumber(); };
    const auto igual = [&](const char* tabela) {
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + tabela;
        EXPECT_EQ(n(sql), db().queryValue(sql).asNumber()) << tabela << ": as every calendar file gives it";
    };
    for (const char* t : {"ZEPTA_PEC.ORDEM_COMPRA_GADO", "ZEPTA_PEC.LOTE_ABATE", "ZEPTA_PEC.LOTE_ABATE_CURRAL",
                          "ZEPTA_PEC.LOTE_ABATE_PRECO", "ZEPTA_FIN.TITULO_PAGAR"})
        igual(t);
    // an approved order received, its lot allocated over corrals and priced
    EXPECT_EQ(
        n("SELECT COUNT(*) FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
          " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO AND O.SITUACAO = 'AP' AND NVL(O.PESO_MORTO, 0) = 1"
          " AND ZEPTA_PEC.PKG_LOTE_ABATE.QUANTIDADE_RECEBIDA(L.ID_LOTE_ABATE) > 0"
          " AND (SELECT COUNT(DISTINCT NUMERO_CURRAL) FROM ZEPTA_PEC.LOTE_ABATE_CURRAL C"
          "       WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE) > 1"
          " AND EXISTS (SELECT 1 FROM ZEPTA_PEC.LOTE_ABATE_PRECO P WHERE P.ID_LOTE_ABATE = L.ID_LOTE_ABATE)"),
        1);
    // an approved order bought by live weight, with its lot's farm weight and live price
    EXPECT_EQ(n("SELECT COUNT(*) FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO AND O.SITUACAO = 'AP' AND O.PESO_MORTO = 0"
                " AND L.PESO_FAZENDA > 0 AND EXISTS (SELECT 1 FROM ZEPTA_PEC.LOTE_ABATE_PRECO P"
                " WHERE P.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND P.TIPO_PESO = 'V')"),
              1);
    // the typings and the quality the weighing generation and the dead-animal counts use, switched on
    EXPECT_EQ(n("SELECT COUNT(*) FROM ZEPTA_PEC.TIPIFICACAO_GADO WHERE ID_TIPIFICACAO_GADO IN (54, 55, 56)"), 3);
    EXPECT_EQ(n("SELECT COUNT(*) FROM ZEPTA_PEC.QUALIDADE_CARCACA WHERE ID_QUALIDADE_CARCACA = 24"), 1);
    EXPECT_EQ(
        n("SELECT COUNT(*) FROM ZEPTA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = 1 AND TIPIFICACAO_MORTOS = 55"
          " AND TIPIFICACAO_SEQUESTRO = 56 AND INFORMAR_ANIMAIS_MORTOS = 1 AND UTILIZA_MOTIVO_RECLASSIFICACAO = 1"),
        1);
    // every item with a payment kind of the system and a breed; every lot in a line and a situation
    EXPECT_EQ(n("SELECT COUNT(*) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO"
                " WHERE NVL(FORMA_PAGAMENTO, ' ') NOT IN ('VI', 'PR') OR ID_RACA IS NULL"),
              0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LINHA_PRODUCAO IS NULL OR SITUACAO IS NULL"), 0);
    // company 1's orders past pending are paid 100 % (undoing a close checks it); some pending ones
    // are complete, with their instalment within the day's cash, so closing them succeeds
    const std::string percentual = "NVL((SELECT SUM(F.PORCENTAGEM) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F"
                                   " WHERE F.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO), 0)";
    EXPECT_EQ(n("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.CODIGO_EMPRESA = 1"
                " AND O.SITUACAO IN ('FE', 'AP', 'RE', 'AC') AND " +
                percentual + " <> 100"),
              0);
    EXPECT_GE(n("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.CODIGO_EMPRESA = 1 AND O.SITUACAO = 'PE'"
                " AND " +
                percentual +
                " = 100 AND NOT EXISTS (SELECT 1 FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F"
                " WHERE F.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO AND F.VALOR_PARCELA > F.CAIXA_DISPONIVEL)"),
              2);
    EXPECT_GE(n("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.CODIGO_EMPRESA = 1 AND O.SITUACAO = 'PE'"
                " AND " +
                percentual + " = 0"),
              2);
}

} // namespace
