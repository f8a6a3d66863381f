// The demo database as the host creates it (the suite's demo data and every file of the calendar's
// demo month, in name order): each order's heads agree with its items, and the demo database the
// programs make (zepta-sql create --demo as the host) carries the plant's road after approval.
#include "module/purchase_orders/order/TotaisOrdemCompra.h"
#include "platform/sys/Files.h"
#include "platform/sys/Rounding.h"
#include "suitedb/SuiteDb.h"
#include "tests/support/DbFixture.h"

#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

namespace {

// The demo database the programs make, made once for the tests below, which only read it (or
// change it inside a transaction they roll back).
class DemoDoPrograma : public ::testing::Test {
protected:
    static inline fs::path pasta;
    static void SetUpTestSuite()
    {
        pasta = fs::path(platform::sys::createTempDirectory("demo-programa")) / "db";
        suitedb::registerRoutines();
        suitedb::createDemoDatabase(pasta);
    }
    static void TearDownTestSuite() { fs::remove_all(pasta.parent_path()); }
    db::Connection c = zepta::test::openAsDemo(pasta);
    std::vector<std::vector<std::string>> linhas(const std::string& sql)
    {
        std::vector<std::vector<std::string>> r;
        for (auto st = c.prepare(sql); st.step();) {
            r.emplace_back();
            for (int i = 0; i < st.columnCount(); ++i)
                r.back().push_back(st.value(i).asText());
        }
        return r;
    }
};

// Its daily purchase authority is what the package's routine computes from its orders: a
// reprocess of every day, and of every order's days, changes no row.
TEST_F(DemoDoPrograma, AReprocessOfAnyDayChangesNoAuthorityRow)
{
    const std::string alcada = "SELECT CODIGO_EMPRESA, TO_CHAR(DATA, 'YYYY-MM-DD'), CAIXA_PREVISTO, VALOR_COMPRADO,"
                               " VALOR_FATURADO, CAIXA_DISPONIVEL FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA ORDER BY 1, 2";
    const auto antes = linhas(alcada);
    ASSERT_GT(antes.size(), 200u);
    db::Transaction t(c);
    for (const auto& l : antes)
        c.execute("BEGIN ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA.AJUSTA_SALDO_NA_DATA(:e, TO_DATE(:d, 'YYYY-MM-DD')); END;",
                  {{"e", db::Value(l[0])}, {"d", db::Value(l[1])}});
    EXPECT_EQ(linhas(alcada), antes);
    for (const auto& o : linhas("SELECT CODIGO_EMPRESA, ID_ORDEM_COMPRA_GADO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"))
        c.execute("BEGIN ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC(:e, :o); END;",
                  {{"e", db::Value(o[0])}, {"o", db::Value(o[1])}});
    EXPECT_EQ(linhas(alcada), antes);
    // and every day's balance leaves room: closing an order due that day is not refused for the demo's sake
    EXPECT_EQ(
        c.queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA WHERE CAIXA_DISPONIVEL < 500000").asInteger(),
        0);
}

// Each order's stored totals are the totals step's, and its instalments the total times each
// form's percentage, to the cent.
TEST_F(DemoDoPrograma, EveryOrdersTotalsAreTheTotalsStepsAndItsInstalmentsFollowThem)
{
    std::string totais;
    for (const char* l : zepta::purchase_orders::kTotaisOrdemCompra)
        totais += std::string(l) + "\n";
    int ordens = 0;
    for (const auto& o : linhas("SELECT ID_ORDEM_COMPRA_GADO, VALOR_TOTAL, TOTAL_PAUTA, CABECA, VALOR_ICMS,"
                                " VALOR_FUNRURAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO ORDER BY 1")) {
        SCOPED_TRACE("order " + o[0]);
        auto st = c.prepare(totais);
        st.bind("id_ordem_compra_gado", db::Value(o[0]));
        ASSERT_TRUE(st.step());
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(db::Value(o[i + 1]).asNumber(), st.value(i).asNumber()) << "column " << i;
        // each instalment's value, and the cash its day holds, as the detail stores them
        for (const auto& f :
             linhas("SELECT NVL(F.PORCENTAGEM, 0), F.VALOR_PARCELA, F.CAIXA_DISPONIVEL,"
                    " NVL((SELECT A.CAIXA_DISPONIVEL FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA A, "
                    " ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = F.ID_ORDEM_COMPRA_GADO"
                    " AND A.CODIGO_EMPRESA = O.CODIGO_EMPRESA AND A.DATA = F.DATA), 0)"
                    " FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F WHERE F.ID_ORDEM_COMPRA_GADO = " +
                    o[0])) {
            EXPECT_DOUBLE_EQ(
                db::Value(f[1]).asNumber(),
                platform::sys::roundToCents(db::Value(f[0]).asNumber() * db::Value(o[1]).asNumber() / 100));
            EXPECT_DOUBLE_EQ(db::Value(f[2]).asNumber(), db::Value(f[3]).asNumber());
        }
        ++ordens;
    }
    EXPECT_GT(ordens, 50);
    EXPECT_GT(c.queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE VALOR_TOTAL > 0").asInteger(), 50);
}

// Every instalment follows the rules of the payment grid that edits it: a form of payment and a
// species of title that exist, a payment kind, a percentage above 0 and at most 100 in all for its
// order, and no due date before its order's slaughter; what the grid would refuse is listed.
TEST_F(DemoDoPrograma, EveryInstalmentFollowsThePaymentGridsRules)
{
    EXPECT_GT(
        c.queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                     " WHERE O.ID_ORDEM_COMPRA_GADO = F.ID_ORDEM_COMPRA_GADO AND O.SITUACAO = 'PE'")
            .asInteger(),
        3);
    const auto recusadas =
        linhas("SELECT F.ID_ORDEM_COMPRA_GADO, CASE"
               " WHEN F.DATA IS NULL THEN 'sem data'"
               " WHEN F.DATA < O.DATA_ABATE THEN 'vence ' || TO_CHAR(F.DATA, 'DD/MM/YYYY') || ' antes do abate ' ||"
               "      TO_CHAR(O.DATA_ABATE, 'DD/MM/YYYY')"
               " WHEN NVL(F.PORCENTAGEM, 0) <= 0 THEN 'percentual'"
               " WHEN NVL(F.FORMA_PAGAMENTO, 'x') NOT IN ('VI', 'PR') THEN 'tipo de pagamento'"
               " WHEN NOT EXISTS (SELECT 1 FROM ZEPTA_MAT.FORMA_PAGAMENTO P"
               "                   WHERE P.CODIGO_FORMA_PAGAMENTO = F.CODIGO_FORMA_PAGAMENTO) THEN 'forma de pagamento'"
               " WHEN NOT EXISTS (SELECT 1 FROM ZEPTA_FIN.ESPECIE_TITULO E"
               "                   WHERE E.SEQUENCIAL_ESPECIE_TITULO = F.SEQUENCIAL_ESPECIE_TITULO) THEN 'espécie'"
               " WHEN (SELECT SUM(G.PORCENTAGEM) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA G"
               "        WHERE G.ID_ORDEM_COMPRA_GADO = F.ID_ORDEM_COMPRA_GADO) > 100 THEN 'soma acima de 100'"
               " END"
               "  FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
               " WHERE O.ID_ORDEM_COMPRA_GADO = F.ID_ORDEM_COMPRA_GADO ORDER BY 1");
    std::vector<std::vector<std::string>> foraDaRegra;
    for (const auto& r : recusadas)
        if (!r[1].empty())
            foraDaRegra.push_back(r);
    EXPECT_EQ(foraDaRegra, (std::vector<std::vector<std::string>> {}));
}

// An open settlement deducts the advances of its order that the final settlement deducts, which
// the order's advances hold (lot 601's 20,000.00 among them).
TEST_F(DemoDoPrograma, AnOpenSettlementDeductsItsOrdersAdvances)
{
    const auto acertos =
        linhas("SELECT A.ID_ACERTO, A.VALOR_ADIANTAMENTO, (SELECT NVL(SUM(D.VALOR), 0) FROM"
               " ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO D WHERE D.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO"
               " AND D.DEDUZ_ACERTO_FINAL = 1) FROM ZEPTA_PEC.ACERTO A WHERE NVL(A.ENCERRADO, 0) = 0");
    ASSERT_FALSE(acertos.empty());
    for (const auto& a : acertos)
        EXPECT_DOUBLE_EQ(db::Value(a[1]).asNumber(), db::Value(a[2]).asNumber()) << "settlement " << a[0];
    EXPECT_EQ(c.queryValue("SELECT A.VALOR_ADIANTAMENTO FROM ZEPTA_PEC.ACERTO A, ZEPTA_PEC.ACERTO_LOTE AL,"
                           " ZEPTA_PEC.LOTE_ABATE L WHERE AL.ID_ACERTO = A.ID_ACERTO AND L.ID_LOTE_ABATE ="
                           " AL.ID_LOTE_ABATE AND L.NUMERO_LOTE = 601")
                  .asNumber(),
              20000);
}

// A new order can be paid at 30, 60 or 90 days.
TEST_F(DemoDoPrograma, AFormOfPaymentPaysAt30_60And90Days)
{
    EXPECT_EQ(linhas("SELECT DIAS FROM ZEPTA_MAT.FORMA_PAGAMENTO WHERE DIAS IN (30, 60, 90) ORDER BY DIAS"),
              (std::vector<std::vector<std::string>> {{"30"}, {"60"}, {"90"}}));
}

} // namespace
