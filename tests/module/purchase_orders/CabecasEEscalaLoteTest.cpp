// A lot's heads counted once, from the corral allocations of its order's received items (an item
// split over corrals, several corrals, dead heads, another order's receipt), and the day's
// schedule moves over exactly the lots the schedule screen lists for the company and line (the
// order's line, whatever line the lot row carries), leaving their sequence numbers distinct.
#include "tests/support/DbFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

namespace db = platform::db;

// The tests write their own lots, receipts and allocations with the helpers below, hang them on
// orders already in the database, and then call PKG_LOTE_ABATE and read the tables back. The
// helpers only insert, so a test that needs an empty schedule deletes the lots itself.
class CabecasEEscalaLote : public zepta::test::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next step already uses folder().
        DbTest::SetUp();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra.sql");
    }
    // The orders of company 1's line, in id order.
    std::vector<double> ordens(int linha)
    {
        std::vector<double> r;
        // The fixed order lets the tests name an order by its position, and the filter looks at
        // the line of the order, not of a lot.
        auto st = db().prepare("SELECT ID_ORDEM_COMPRA_GADO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = 1"
                               " AND ID_LINHA_PRODUCAO = :l ORDER BY 1");
        st.bind("l", db::Value(linha));
        while (st.step())
            r.push_back(st.value(0).asNumber());
        return r;
    }
    // Inserts a lot of company 1 dated today and returns its key, which also serves as its number.
    // The day must match the TRUNC(SYSDATE) passed to the schedule procedures. The line is written
    // as given and may differ from the line of the order, which the schedule test relies on.
    double lote(double ordem, int linhaDoLote, int sequencia)
    {
        const double id = db().queryValue("SELECT ZEPTA_PEC.SQ_LOTE_ABATE.NEXTVAL FROM DUAL").asNumber();
        db().execute(
            "INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA,"
            " ID_LINHA_PRODUCAO, DATA, SEQUENCIA, NUMERO_LOTE) VALUES (:id, :o, 1, :l, TRUNC(SYSDATE), :s, :id)",
            {{"id", db::Value(id)},
             {"o", db::Value(ordem)},
             {"l", db::Value(linhaDoLote)},
             {"s", db::Value(sequencia)}});
        return id;
    }
    // A received item of the order: its key.
    double itemRecebido(double ordem, int cabecas)
    {
        // Each item gets a receipt of its own. The item's insert takes that receipt's key from
        // CURRVAL, so the two statements must run in this order and in the same session.
        db().execute("INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO)"
                     " VALUES (ZEPTA_PEC.SQ_RECEBIMENTO_GADO.NEXTVAL, :o)",
                     {{"o", db::Value(ordem)}});
        db().execute("INSERT INTO ZEPTA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO,"
                     " ID_ESPECIE_GADO, QUANTIDADE) VALUES (ZEPTA_PEC.SQ_ITEM_RECEBIMENTO_GADO.NEXTVAL,"
                     " ZEPTA_PEC.SQ_RECEBIMENTO_GADO.CURRVAL, 1, :q)",
                     {{"q", db::Value(cabecas)}});
        // CURRVAL gives the key just used by the insert above without drawing a new one.
        return db().queryValue("SELECT ZEPTA_PEC.SQ_ITEM_RECEBIMENTO_GADO.CURRVAL FROM DUAL").asNumber();
    }
    // The dead heads go to their own column and are not part of cabecas: an item of 12 with two
    // dead is written as 10 and 2.
    void aloca(double lote, double item, int curral, int cabecas, int mortos)
    {
        db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, NUMERO_CURRAL,"
                     " ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, QUANTIDADE_MORTO) VALUES"
                     " (ZEPTA_PEC.SQ_LOTE_ABATE_CURRAL.NEXTVAL, :l, :c, :i, :q, :m)",
                     {{"l", db::Value(lote)},
                      {"c", db::Value(curral)},
                      {"i", db::Value(item)},
                      {"q", db::Value(cabecas)},
                      {"m", db::Value(mortos)}});
    }
    double cabecas(double lote)
    {
        return db()
            .queryValue("SELECT ZEPTA_PEC.PKG_LOTE_ABATE.QUANTIDADE_RECEBIDA(:l) FROM DUAL", {{"l", db::Value(lote)}})
            .asNumber();
    }
};

TEST_F(CabecasEEscalaLote, HeadsOfALotAreItsOrdersReceivedHeadsAllocatedToIt)
{
    // The first order owns the lots of this test and the second provides the foreign receipts.
    const std::vector<double> o = ordens(1);
    ASSERT_GE(o.size(), 2u);
    struct Alocacao {
        bool outraOrdem; // the receipt is another order's
        int item; // items of a case are numbered from 0
        int curral, cabecas, mortos;
    };
    struct Caso {
        const char* nome;
        std::vector<int> itens; // heads received per item
        std::vector<Alocacao> alocacoes;
        double esperado;
    };
    // The split items catch a count that adds an item's quantity once per corral. The 30 heads in
    // two corrals would become 60, and the items of 10 and 15 in three corrals would become 10 +
    // 15 + 15 = 40 instead of 10 + 5 + 10 = 25.
    const Caso casos[] = {
        {"nothing allocated", {20}, {}, 0},
        {"one item in one corral", {20}, {{false, 0, 1, 20, 0}}, 20},
        {"an item split over two corrals", {30}, {{false, 0, 1, 18, 0}, {false, 0, 2, 12, 0}}, 30},
        {"two items in several corrals",
         {10, 15},
         {{false, 0, 1, 10, 0}, {false, 1, 2, 5, 0}, {false, 1, 3, 10, 0}},
         25},
        {"dead heads are not counted", {12}, {{false, 0, 1, 10, 2}}, 10},
        {"another order's receipt is not the lot's", {8, 9}, {{false, 0, 1, 8, 0}, {true, 1, 2, 9, 0}}, 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new lot per case keeps the allocations of earlier cases out of the count, although
        // they hang on the same order.
        const double l = lote(o[0], 1, 1);
        std::vector<double> itens, deOutra;
        // Every item is received once by each order, so an index means the same item in both
        // vectors. The receipts left unallocated also show that receiving heads does not put them
        // in a lot.
        for (int q : c.itens) {
            itens.push_back(itemRecebido(o[0], q));
            deOutra.push_back(itemRecebido(o[1], q));
        }
        // In the last case item 1 comes from the other order, so its 9 heads must be left out and
        // 8 is expected, not 17.
        for (const Alocacao& a : c.alocacoes)
            aloca(l, (a.outraOrdem ? deOutra : itens)[size_t(a.item)], a.curral, a.cabecas, a.mortos);
        EXPECT_EQ(cabecas(l), c.esperado);
    }
    EXPECT_EQ(cabecas(999999), 0) << "no such lot";
}

TEST_F(CabecasEEscalaLote, ScheduleMovesOnlyTheListedLotsAndKeepsTheirSequencesDistinct)
{
    const std::vector<double> l1 = ordens(1), l2 = ordens(2);
    ASSERT_GE(l1.size(), 4u);
    ASSERT_GE(l2.size(), 1u);
    struct Lote {
        double ordem;
        int linhaDoLote, sequencia;
    };
    // Line 1 lists a, b, c (c's own row says line 2, its order is line 1's); d is line 2's (its
    // row says line 1).
    const Lote dia[] = {{l1[0], 1, 1}, {l1[1], 1, 2}, {l1[2], 2, 3}, {l2[0], 1, 1}};
    struct Caso {
        const char* nome;
        const char* procedimento;
        int lote; // index into dia
        std::vector<int> ordem; // line 1's lots by sequence afterwards (indexes)
    };
    // The expected orders come from a, b, c at 1, 2, 3. Moving b later passes c and gives a, c, b.
    // If the procedure went by the line in the lot row, c would drop out and b would have nothing
    // listed after it.
    const Caso casos[] = {
        {"earlier", "ADIANTA_ABATE", 1, {1, 0, 2}},
        {"the first stays first", "ADIANTA_ABATE", 0, {0, 1, 2}},
        {"later, past a lot whose row names another line", "RETARDA_ABATE", 1, {0, 2, 1}},
        {"the last of the listed lots stays last", "RETARDA_ABATE", 2, {0, 1, 2}},
        {"a lot whose row names another line moves among its order's line", "ADIANTA_ABATE", 2, {0, 2, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts again from the sequences in dia, with no lot left from the case
        // before.
        db().execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE");
        // The keys are stored in the order of dia, so one index serves both.
        std::vector<double> ids;
        for (const Lote& l : dia)
            ids.push_back(lote(l.ordem, l.linhaDoLote, l.sequencia));
        char bloco[200];
        // A procedure name cannot be a bind variable, so it is formatted into the block, while the
        // lot's key is bound. The last two arguments are the company and the line.
        std::snprintf(bloco, sizeof bloco,
                      "BEGIN ZEPTA_PEC.PKG_LOTE_ABATE.%s(:ID_LOTE_ABATE, TRUNC(SYSDATE), 1, 1); COMMIT; END;",
                      c.procedimento);
        db().execute(bloco, {{"ID_LOTE_ABATE", db::Value(ids[size_t(c.lote)])}});
        std::vector<int> ordem;
        std::set<double> sequencias;
        // The lots are listed by the line of their order, so c is in the result and d is not.
        auto st = db().prepare("SELECT L.ID_LOTE_ABATE, L.SEQUENCIA FROM ZEPTA_PEC.LOTE_ABATE L,"
                               " ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                               " AND O.ID_LINHA_PRODUCAO = 1 ORDER BY L.SEQUENCIA");
        while (st.step()) {
            // Translates the keys back to positions in dia, because the sequence gives new keys in
            // every case.
            for (size_t i = 0; i < ids.size(); ++i)
                if (ids[i] == st.value(0).asNumber())
                    ordem.push_back(int(i));
            sequencias.insert(st.value(1).asNumber());
        }
        EXPECT_EQ(ordem, c.ordem);
        // Two lots with the same sequence could still come back in the expected order, but the set
        // would then hold fewer than three values.
        EXPECT_EQ(sequencias.size(), 3u) << "the listed lots' sequences are distinct";
        EXPECT_EQ(db().queryValue("SELECT SEQUENCIA FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                                  {{"l", db::Value(ids[3])}})
                      .asNumber(),
                  1)
            << "the other line's lot is not moved";
    }
    // every line (0) lists all four
    db().execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE");
    std::vector<double> ids;
    for (const Lote& l : dia)
        ids.push_back(lote(l.ordem, l.linhaDoLote, l.sequencia));
    // With all lines listed the day starts as 1, 2, 3, 1, since a and d tie. Merely swapping two
    // sequences would keep the duplicate, so reaching 1 to 4 shows that the move also renumbers
    // the day. Only the set of numbers is checked here, not which lot holds which.
    db().execute("BEGIN ZEPTA_PEC.PKG_LOTE_ABATE.RETARDA_ABATE(:ID_LOTE_ABATE, TRUNC(SYSDATE), 1, 0); COMMIT; END;",
                 {{"ID_LOTE_ABATE", db::Value(ids[0])}});
    std::set<double> sequencias;
    auto st = db().prepare("SELECT SEQUENCIA FROM ZEPTA_PEC.LOTE_ABATE");
    while (st.step())
        sequencias.insert(st.value(0).asNumber());
    EXPECT_EQ(sequencias, (std::set<double> {1, 2, 3, 4}));
    // a lot of another company's day is refused
    EXPECT_THROW(db().execute("BEGIN ZEPTA_PEC.PKG_LOTE_ABATE.ADIANTA_ABATE(:ID_LOTE_ABATE, TRUNC(SYSDATE), 2, 0);"
                              " END;",
                              {{"ID_LOTE_ABATE", db::Value(ids[0])}}),
                 db::DatabaseError);
}

TEST_F(CabecasEEscalaLote, ClosingTheWeighingStoresTheDateAndTheUser)
{
    const double l = lote(ordens(1)[0], 1, 1);
    // The call passes just the lot and the company, so the date and the user have to be filled in
    // on the database side.
    db().execute("BEGIN ZEPTA_PEC.PKG_LOTE_ABATE.ENCERRAR_PESAGEM(p_id_lote_abate => :l, p_codigo_empresa => 1); END;",
                 {{"l", db::Value(l)}});
    // The date depends on the clock and is only checked for being set, while the user is compared
    // exactly.
    EXPECT_FALSE(db().queryValue("SELECT DATA_ENCERRAMENTO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                                 {{"l", db::Value(l)}})
                     .isNull());
    EXPECT_EQ(db().queryValue("SELECT USUARIO_ENCERRAMENTO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                              {{"l", db::Value(l)}})
                  .asText(),
              "DEMO");
}

} // namespace
