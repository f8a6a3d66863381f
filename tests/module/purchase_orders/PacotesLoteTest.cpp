// The lot, order-modification and purchase-authority packages, called through anonymous blocks
// as the screens write them: the texts of a lot, the regeneration of its live-weight prices, the
// modification of an approved order and the daily authority balances.
#include "platform/db/engine/Errors.h"
#include "tests/support/DbFixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace db = platform::db;

namespace {

// Each test inserts its own orders, lots, receipts and prices straight into the tables, runs one
// package block or function, then reads the tables back and compares exact texts and amounts.
// PacotesLote holds the shared helpers; Alcada adds a company with the authority switched on and
// two days of cash. Rows are built parent first, because every later insert carries the order or
// lot id that ordem and lote return. Accepted calls go through bloco, where a database error ends
// the test, and refused ones through recusa, which demands the packages' own error. Steps inside a
// test build on each other, so their order matters.
class PacotesLote : public zepta::test::DbTest {
protected:
    db::Value val(const std::string& sql, const db::Binds& b = {}) { return db().queryValue(sql, b); }
    // Inserts an order dated today with a total of 1000 and returns its id. CURRVAL gives the
    // number this session last drew, so it has to be read after the insert and before another
    // order is created.
    std::int64_t ordem(const char* situacao, int empresa = 1)
    {
        db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, SITUACAO, CODIGO_EMPRESA,"
                     " ID_LINHA_PRODUCAO, DATA_ABATE, VALOR_TOTAL) VALUES (ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO.NEXTVAL,"
                     " :s, :e, 1, TRUNC(SYSDATE), 1000)",
                     {{"s", db::Value(situacao)}, {"e", db::Value(empresa)}});
        return val("SELECT ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO.CURRVAL FROM DUAL").asInteger();
    }
    // Adds a lot to the order and returns its id by the same NEXTVAL and CURRVAL pair. Company,
    // line and sequence are fixed at 1, so lots of one order differ only by id and by what a test
    // hangs on them.
    std::int64_t lote(std::int64_t oc)
    {
        db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA,"
                     " ID_LINHA_PRODUCAO, DATA, SEQUENCIA) VALUES (ZEPTA_PEC.SQ_LOTE_ABATE.NEXTVAL, :oc, 1, 1,"
                     " TRUNC(SYSDATE), 1)",
                     {{"oc", db::Value(oc)}});
        return val("SELECT ZEPTA_PEC.SQ_LOTE_ABATE.CURRVAL FROM DUAL").asInteger();
    }
    void bloco(const std::string& sql, const db::Binds& b) { db().execute(sql, b); }
    // Passes only if the block raises a DatabaseError with code 20001, in the range Oracle keeps
    // for application errors, and a message to show. A constraint or syntax error has another code
    // and so fails the check instead of passing for a refusal. Failures here are not fatal: the
    // test carries on.
    void recusa(const std::string& sql, const db::Binds& b)
    {
        try {
            db().execute(sql, b);
            ADD_FAILURE() << "no refusal: " << sql;
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 20001) << e.text();
            EXPECT_FALSE(e.text().empty());
        }
    }
};

// A lot with 0, 1 and 3 corral allocations: the corrals, remarks, sellers, properties, producer
// invoices and settlement due dates as text, and the heads sent to rendering.
TEST_F(PacotesLote, TextsOfALotForNoneOneAndThreeRows)
{
    // All three lots hang on one order, and so do the receipts and settlements below. The lot
    // without rows must still give empty texts, which shows that the functions go by the lot's own
    // allocations and not by the order.
    const auto oc = ordem("AP");
    const auto vazio = lote(oc), um = lote(oc), tres = lote(oc);
    db().execute(
        "INSERT INTO ZEPTA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO) VALUES (901, 'Fazenda Alfa')");
    db().execute(
        "INSERT INTO ZEPTA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO) VALUES (902, 'Sítio Beta')");
    db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (901, 9001, 'Ana Souza')");
    db().execute(
        "INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (902, 9002, 'Bruno Lima')");
    // Receipts 1 (Ana, Alfa) and 2 (Bruno, Beta), one item each; invoices 101 and 102/103.
    for (int r = 1; r <= 2; ++r) {
        // One number ties the rows together: receipt r has property and owner 900 + r, and its
        // single item also has id r. A corral that names item 2 therefore leads to receipt 2,
        // Bruno Lima and Sítio Beta.
        db().execute(
            "INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL,"
            " ID_ENTIDADE_PROPRIETARIO) VALUES (:r, :oc, :p, :p)",
            {{"r", db::Value(r)}, {"oc", db::Value(oc)}, {"p", db::Value(900 + r)}});
        db().execute("INSERT INTO ZEPTA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO,"
                     " QUANTIDADE) VALUES (:r, :r, 30)",
                     {{"r", db::Value(r)}});
    }
    const char* notas[][2] = {{"1", "101"}, {"2", "102"}, {"2", "103"}};
    for (auto& n : notas)
        db().execute(
            "INSERT INTO ZEPTA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO,"
            " ID_RECEBIMENTO_GADO, NUMERO_NOTA) VALUES (ZEPTA_PEC.SQ_NOTA_FISCAL_PRODUTOR.NEXTVAL, :oc, :r, :n)",
            {{"oc", db::Value(oc)}, {"r", db::Value(n[0])}, {"n", db::Value(n[1])}});
    // One corral allocation; a null obs stands for a row without a remark.
    struct Curral {
        std::int64_t lote;
        int numero, item, cabecas;
        const char* obs;
    };
    // Lot tres gets its corrals as 12, 3, 7, which is also how they would sort as text, so the
    // expected "3, 7, 12" can only come from a numeric sort. Two of its rows share item 2, so
    // Bruno Lima has to be named once, not twice.
    const Curral currais[] = {{um, 4, 1, 20, "Chegou à noite"},
                              {tres, 12, 2, 10, "Lote misto"},
                              {tres, 3, 1, 15, nullptr},
                              {tres, 7, 2, 5, "Um manco"}};
    // A null remark is bound as an empty Value, that is as NULL, and must leave no stray separator
    // in the joined remarks.
    for (const auto& c : currais)
        db().execute(
            "INSERT INTO ZEPTA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, NUMERO_CURRAL,"
            " ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, OBSERVACAO) VALUES (ZEPTA_PEC.SQ_LOTE_ABATE_CURRAL.NEXTVAL,"
            " :l, :n, :i, :q, :o)",
            {{"l", db::Value(c.lote)},
             {"n", db::Value(c.numero)},
             {"i", db::Value(c.item)},
             {"q", db::Value(c.cabecas)},
             {"o", c.obs ? db::Value(c.obs) : db::Value()}});
    // Settlements: lot "um" one due date; lot "tres" three, and a cancelled settlement left out.
    struct Acerto {
        // A settlement for one lot, with one payment row per date in datas.
        int id;
        std::int64_t lote;
        int cancelado;
        std::vector<const char*> datas;
    };
    // Settlement 2 lists its later date first and settlement 3 adds another, so the due dates must
    // be sorted across settlements. They must also be sorted as dates: as text, 01/03/2026 would
    // come before 05/01/2026.
    const Acerto acertos[] = {{1, um, 0, {"2026-01-10"}},
                              {2, tres, 0, {"2026-02-20", "2026-01-05"}},
                              {3, tres, 0, {"2026-03-01"}},
                              {4, tres, 1, {"2026-04-01"}}};
    for (const auto& a : acertos) {
        // The settlement row goes in before its link to the lot and its payment rows, which both
        // refer to its id.
        db().execute("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO) VALUES (:a, :oc, :c)",
                     {{"a", db::Value(a.id)}, {"oc", db::Value(oc)}, {"c", db::Value(a.cancelado)}});
        db().execute("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (:a, :l)",
                     {{"a", db::Value(a.id)}, {"l", db::Value(a.lote)}});
        for (const char* d : a.datas)
            db().execute("INSERT INTO ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO (ID_ACERTO_FORMA_PAGAMENTO, ID_ACERTO, DATA)"
                         " VALUES (ZEPTA_PEC.SQ_ACERTO_FORMA_PAGAMENTO.NEXTVAL, :a, TO_DATE(:d, 'YYYY-MM-DD'))",
                         {{"a", db::Value(a.id)}, {"d", db::Value(d)}});
    }
    // Rendering: typing 2 goes to rendering; live rows and other typings do not count.
    db().execute(
        "INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, GRAXARIA) VALUES (1, 'Normal', 0)");
    db().execute(
        "INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, GRAXARIA) VALUES (2, 'Condenado', 1)");
    struct Preco {
        std::int64_t lote;
        const char* tipo;
        int tipificacao, quantidade;
    };
    // For lot tres the heads are 2 + 1 = 3. Counting the live row as well would give 12, and
    // counting typing 1 would give 43, so a lost filter shows in the total.
    const Preco precos[] = {
        {um, "M", 2, 1}, {tres, "M", 2, 2}, {tres, "M", 2, 1}, {tres, "V", 2, 9}, {tres, "M", 1, 40}};
    for (const auto& p : precos)
        db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO,"
                     " ID_TIPIFICACAO_GADO, QUANTIDADE) VALUES (ZEPTA_PEC.SQ_LOTE_ABATE_PRECO.NEXTVAL, :l, :t, :g, :q)",
                     {{"l", db::Value(p.lote)},
                      {"t", db::Value(p.tipo)},
                      {"g", db::Value(p.tipificacao)},
                      {"q", db::Value(p.quantidade)}});

    // Expected results for one lot. The entries of textos stand in the order of the query's first
    // seven columns, and each case needs all seven because the loop below indexes them without a
    // check.
    struct Caso {
        std::int64_t lote;
        std::vector<std::string> textos;
        std::int64_t graxaria;
    };
    // The remarks of lot tres follow the corral number (7, then 12), with corral 3 skipped for
    // want of one. Sellers, properties and invoices do not: item 2 comes first, as in the order
    // the allocations were inserted, although corral 3 holds item 1.
    const Caso casos[] = {
        {vazio, {"", "", "", "", "", "", ""}, 0},
        {um, {"4", "4 (20)", "Chegou à noite", "Ana Souza", "Fazenda Alfa", "101", "10/01/2026"}, 1},
        {tres,
         {"3, 7, 12", "3 (15), 7 (5), 12 (10)", "Um manco; Lote misto", "Bruno Lima, Ana Souza",
          "Sítio Beta, Fazenda Alfa", "102, 103, 101", "05/01/2026, 20/02/2026, 01/03/2026"},
         3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lote);
        // Every call takes the same named bind, so :l is set once for the whole row. The second
        // CURRAIS call passes 1 to add the heads in brackets, as in "3 (15)".
        auto st = db().prepare(
            "SELECT ZEPTA_PEC.PKG_LOTE_ABATE.CURRAIS(:l), ZEPTA_PEC.PKG_LOTE_ABATE.CURRAIS(:l, 1),"
            " ZEPTA_PEC.PKG_LOTE_ABATE.OBSERVACAO_CURRAIS(:l), ZEPTA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(:l),"
            " ZEPTA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(:l), ZEPTA_PEC.PKG_LOTE_ABATE.NOTAS_FISCAIS(:l),"
            " ZEPTA_PEC.PKG_LOTE_ABATE.VENCIMENTO_ACERTO(:l), zepta_pec.pkg_lote_abate.quantidade_graxaria(:l),"
            " NVL(ZEPTA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(:l), 'da ordem') FROM DUAL");
        st.bind("l", db::Value(c.lote));
        // Without a row there is nothing to read, so this check ends the test instead of letting
        // the column reads go on.
        ASSERT_TRUE(st.step());
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(st.value(i).asText(), c.textos[i]) << "column " << i;
        EXPECT_EQ(st.value(7).asInteger(), c.graxaria);
        EXPECT_EQ(st.value(8).asText(), c.lote == vazio ? "da ordem" : c.textos[3]); // empty text is NULL
    }
}

// A weight class's discount as the lot-price list shows it: a value class in the national
// currency as is, in another currency at its latest quote, none without a quote or for a
// percentage class; the currency symbol of an index.
TEST_F(PacotesLote, ClassDiscountInTheOrdersCurrency)
{
    // Three indices, one for each path: 91 is made the national currency below, 92 gets quotes and
    // 93 gets none.
    db().execute("INSERT INTO ZEPTA_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CIFRA) VALUES (91, 'Real', 'R$')");
    db().execute("INSERT INTO ZEPTA_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CIFRA) VALUES (92, 'Guarani', 'GS')");
    db().execute("INSERT INTO ZEPTA_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CIFRA) VALUES (93, 'Peso', '$')");
    db().execute(
        "INSERT INTO ZEPTA_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (92, TRUNC(SYSDATE) - 9, 0.5)");
    // The newer of two quotes for index 92. The older one, 0.5, would turn the discount of 12 into
    // 24, so the two results cannot be confused.
    db().execute(
        "INSERT INTO ZEPTA_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (92, TRUNC(SYSDATE) - 1, 0.8)");
    // Existing configuration rows are removed first, so that the one inserted next alone decides
    // the national currency.
    db().execute("DELETE FROM ZEPTA.CONFIG_ZEPTA");
    db().execute("INSERT INTO ZEPTA.CONFIG_ZEPTA (ATIVA_LOG_AUDITORIA, MOEDA_NACIONAL) VALUES (0, 91)");
    db().execute("INSERT INTO ZEPTA_PEC.CLASSIFICACAO_PESAGEM (ID_CLASSIFICACAO_PESAGEM, ID_ESPECIE_GADO, DESCRICAO,"
                 " CODIGO_EMPRESA, TIPO_DESCONTO, VALOR_DESCONTO) VALUES (901, 1, 'Leve', 1, 'V', 12)");
    db().execute("INSERT INTO ZEPTA_PEC.CLASSIFICACAO_PESAGEM (ID_CLASSIFICACAO_PESAGEM, ID_ESPECIE_GADO, DESCRICAO,"
                 " CODIGO_EMPRESA, TIPO_DESCONTO, VALOR_DESCONTO) VALUES (902, 1, 'Pesada', 1, 'P', 3)");
    const char* valor = "SELECT ZEPTA_PEC.PKG_CLASSIFICACAO_PESAGEM.VALOR_DESCONTO_POR_INDICE(:c, :i) FROM DUAL";
    EXPECT_DOUBLE_EQ(val(valor, {{"c", db::Value(901)}, {"i", db::Value(91)}}).asNumber(), 12);
    // 12 divided by the latest quote, 0.8, is 15.
    EXPECT_DOUBLE_EQ(val(valor, {{"c", db::Value(901)}, {"i", db::Value(92)}}).asNumber(), 15) << "latest quote";
    EXPECT_TRUE(val(valor, {{"c", db::Value(901)}, {"i", db::Value(93)}}).isNull()) << "no quote";
    EXPECT_TRUE(val(valor, {{"c", db::Value(902)}, {"i", db::Value(91)}}).isNull()) << "a percentage class";
    // A class that does not exist gives NULL and no error, so a list that calls the function for
    // each row is not broken off.
    EXPECT_TRUE(val(valor, {{"c", db::Value(999)}, {"i", db::Value(91)}}).isNull());
    const char* cifra = "SELECT ZEPTA_FIN.PKG_INDICE.CIFRA_MOEDA(:i) FROM DUAL";
    EXPECT_EQ(val(cifra, {{"i", db::Value(92)}}).asText(), "GS");
    EXPECT_TRUE(val(cifra, {{"i", db::Value(99)}}).isNull());
}

// gerar_lote_abate_preco_lote after a lot's negotiation: live-weight rows replace the earlier ones,
// share the farm weight among the species and take the order item's price; carcass rows stay.
TEST_F(PacotesLote, LotPricesFollowTheLotsNegotiation)
{
    const char* gera = "begin zepta_pec.pkg_ordem_compra_gado.gerar_lote_abate_preco_lote(:id_lote_abate); end;";
    const auto oc = ordem("AP");
    // Gives the order a yield to fall back on; the first negotiation below leaves the lot's own
    // yield NULL.
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET RENDIMENTO_NEGOCIADO = 52 WHERE ID_ORDEM_COMPRA_GADO = :oc",
                 {{"oc", db::Value(oc)}});
    const int itens[][4] = {{1, 10, 450, 300}, {2, 30, 400, 280}, {3, 60, 350, 260}}; // species, heads, kg, price
    for (auto& i : itens)
        db().execute("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                     " ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA) VALUES"
                     " (ZEPTA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO.NEXTVAL, :oc, :e, :q, :p, :v)",
                     {{"oc", db::Value(oc)},
                      {"e", db::Value(i[0])},
                      {"q", db::Value(i[1])},
                      {"p", db::Value(i[2])},
                      {"v", db::Value(i[3])}});
    const auto l = lote(oc);
    // Stores the negotiated farm weight and yield, then regenerates the prices. The yield is a
    // db::Value so that a caller can pass NULL. Use it only where the block should succeed, since
    // an error leaves through bloco and ends the test.
    auto negocia = [&](double fazenda, const db::Value& rendimento) {
        db().execute(
            "UPDATE ZEPTA_PEC.LOTE_ABATE SET PESO_FAZENDA = :f, RENDIMENTO_NEGOCIADO = :r WHERE ID_LOTE_ABATE = :l",
            {{"f", db::Value(fazenda)}, {"r", rendimento}, {"l", db::Value(l)}});
        bloco(gera, {{"id_lote_abate", db::Value(l)}});
    };
    // One live-weight row as read back. A valor of -1 stands for a NULL price, so that it can be
    // compared like the other numbers and not be taken for a price of zero.
    struct Linha {
        std::int64_t especie;
        double quantidade, peso, aproveitamento, liquido, valor;
    };
    // Reads only the rows of type 'V', sorted by species, so that they can be compared with the
    // expected list by position.
    auto vivos = [&] {
        std::vector<Linha> r;
        auto st =
            db().prepare("SELECT ID_ESPECIE_GADO, QUANTIDADE, PESO, PERCENTUAL_APROVEITAMENTO, PESO_LIQUIDO,"
                         " VALOR_UNITARIO FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = :l AND TIPO_PESO = 'V'"
                         " ORDER BY ID_ESPECIE_GADO");
        st.bind("l", db::Value(l));
        while (st.step())
            r.push_back({st.value(0).asInteger(), st.value(1).asNumber(), st.value(2).asNumber(),
                         st.value(3).asNumber(), st.value(4).asNumber(),
                         st.value(5).isNull() ? -1 : st.value(5).asNumber()});
        return r;
    };
    // The size check guards the indexing below. It returns from this lambda only, so after a
    // mismatch the test itself still goes on. The amounts are compared almost to the last bit,
    // which works because the package is expected to round them to two decimals.
    auto expectLinhas = [&](const std::vector<Linha>& esperado) {
        const auto r = vivos();
        ASSERT_EQ(r.size(), esperado.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r[i].especie, esperado[i].especie);
            EXPECT_DOUBLE_EQ(r[i].quantidade, esperado[i].quantidade);
            EXPECT_DOUBLE_EQ(r[i].peso, esperado[i].peso);
            EXPECT_DOUBLE_EQ(r[i].aproveitamento, esperado[i].aproveitamento);
            EXPECT_DOUBLE_EQ(r[i].liquido, esperado[i].liquido);
            EXPECT_DOUBLE_EQ(r[i].valor, esperado[i].valor);
        }
    };

    // No carcass rows yet: shared by the items' weight (4500, 12000, 21000 of 37500 kg); the lot
    // has no yield of its own, so the order's 52 % holds.
    negocia(10000, db::Value());
    // For species 1 the share is 4500 / 37500 = 12 %, so 1200 of the 10000 kg, and 52 % of that is
    // 624 net. Species 2 gets 32 % and species 3 gets 56 % in the same way, and each price is the
    // VALOR_ARROBA of its order item.
    expectLinhas({{1, 10, 1200, 52, 624, 300}, {2, 30, 3200, 52, 1664, 280}, {3, 60, 5600, 52, 2912, 260}});

    // Carcass rows of species 1 and 2 (one of equal weights): they decide the species and shares;
    // the last species takes the remainder; species 9 has no item and no price.
    const int carcacas[][3] = {{1, 5, 1000}, {2, 5, 1000}, {9, 2, 1000}, {2, 0, 5000}};
    for (auto& c : carcacas)
        db().execute(
            "INSERT INTO ZEPTA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO,"
            " ID_ESPECIE_GADO, QUANTIDADE, PESO) VALUES (ZEPTA_PEC.SQ_LOTE_ABATE_PRECO.NEXTVAL, :l, 'M', :e, :q, :p)",
            {{"l", db::Value(l)}, {"e", db::Value(c[0])}, {"q", db::Value(c[1])}, {"p", db::Value(c[2])}});
    negocia(100, db::Value(50));
    // Three equal weights of 1000 share 100 kg: 33.33 twice, and 33.34 for the last so that the
    // sum stays 100. Net is half, 16.665 rounded up to 16.67. The row of 5000 kg has no heads and
    // adds nothing; counted, it would lift species 2 to 75 kg. Species 3 disappears because it has
    // no carcass row.
    expectLinhas({{1, 5, 33.33, 50, 16.67, 300}, {2, 5, 33.33, 50, 16.67, 280}, {9, 2, 33.34, 50, 16.67, -1}});
    // Regeneration deletes live rows only; all four carcass rows, the one without heads included,
    // must still be there.
    EXPECT_EQ(val("SELECT COUNT(1) FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = :l AND TIPO_PESO = 'M'",
                  {{"l", db::Value(l)}})
                  .asInteger(),
              4);

    // A farm weight or a yield the prices cannot be computed from: refused, the rows kept.
    for (auto [fazenda, rendimento] : {std::pair {db::Value(0), db::Value(50)},
                                       {db::Value(-500), db::Value(50)},
                                       {db::Value(), db::Value(50)},
                                       {db::Value(100), db::Value(-5)}}) {
        SCOPED_TRACE(fazenda.asText() + " / " + rendimento.asText());
        // The update is written out here because negocia would run the block through bloco and let
        // the refusal end the test; its double parameter could not carry the NULL weight either.
        db().execute(
            "UPDATE ZEPTA_PEC.LOTE_ABATE SET PESO_FAZENDA = :f, RENDIMENTO_NEGOCIADO = :r WHERE ID_LOTE_ABATE = :l",
            {{"f", fazenda}, {"r", rendimento}, {"l", db::Value(l)}});
        recusa(gera, {{"id_lote_abate", db::Value(l)}});
        // The earlier live rows survive each refusal, so a rejected negotiation does not leave the
        // lot without prices.
        EXPECT_EQ(vivos().size(), 3u);
    }
    // ...and so is a carcass weight typed below zero, though the lot's total stays above zero.
    db().execute(
        "UPDATE ZEPTA_PEC.LOTE_ABATE SET PESO_FAZENDA = 100, RENDIMENTO_NEGOCIADO = 50 WHERE ID_LOTE_ABATE = :l",
        {{"l", db::Value(l)}});
    // Farm weight and yield are valid again, so the carcass weight is the only bad input left. The
    // weights of rows with heads add up to -1500 + 1000 + 1000 = 500, so a check on the total
    // alone would let this through.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET PESO = -1500 WHERE ID_LOTE_ABATE = :l AND TIPO_PESO = 'M'"
                 " AND ID_ESPECIE_GADO = 1",
                 {{"l", db::Value(l)}});
    recusa(gera, {{"id_lote_abate", db::Value(l)}});
    // Compares the values too, not just the count: the rows are still those of the last accepted
    // run.
    expectLinhas({{1, 5, 33.33, 50, 16.67, 300}, {2, 5, 33.33, 50, 16.67, 280}, {9, 2, 33.34, 50, 16.67, -1}});
    // ...and so is one without heads: the carcass rows and the order's items gone.
    db().execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = :l AND TIPO_PESO = 'M'",
                 {{"l", db::Value(l)}});
    // Both sources of heads have to be empty. With the carcass rows gone the shares come from the
    // order items again, so these are set to zero as well.
    db().execute("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO SET QUANTIDADE = 0 WHERE ID_ORDEM_COMPRA_GADO = :oc",
                 {{"oc", db::Value(oc)}});
    db().execute(
        "UPDATE ZEPTA_PEC.LOTE_ABATE SET PESO_FAZENDA = 100, RENDIMENTO_NEGOCIADO = 50 WHERE ID_LOTE_ABATE = :l",
        {{"l", db::Value(l)}});
    recusa(gera, {{"id_lote_abate", db::Value(l)}});
    EXPECT_EQ(vivos().size(), 3u);
    // Gives the items heads again; without them the next negocia would be refused and end the
    // test.
    db().execute("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO SET QUANTIDADE = 10 WHERE ID_ORDEM_COMPRA_GADO = :oc",
                 {{"oc", db::Value(oc)}});

    // A released lot or an unknown lot is refused and keeps its rows.
    negocia(100, db::Value(50));
    // A filled DATA_LIBERACAO_FAT is what marks the lot as released.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = SYSDATE WHERE ID_LOTE_ABATE = :l",
                 {{"l", db::Value(l)}});
    recusa(gera, {{"id_lote_abate", db::Value(l)}});
    // Again three rows, but now those of species 1, 2 and 3, because the last accepted run had
    // only the order items to go by.
    EXPECT_EQ(vivos().size(), 3u);
    recusa(gera, {{"id_lote_abate", db::Value(987654)}});
}

// Opening the modification of an approved order, requesting its approval (in a block that
// commits), and approving the order again, which closes the modification.
TEST_F(PacotesLote, ModificationOfAnApprovedOrder)
{
    const char* abre = "Begin\n   zepta_pec.pkg_ordem_compra_gado.gera_log_modificao_oc(:id_ordem_compra_gado);\nEnd;";
    // The block commits by itself, which is why the test checks afterwards that no transaction is
    // left open.
    const char* pede =
        "Begin\n   zepta_pec.pkg_ordem_compra_gado.gera_aprov_modificacao_oc(:id_ordem_compra_gado); commit;\nEnd;";
    const auto oc = ordem("AP");
    // Both blocks name their bind alike, so one set of binds serves for opening and for
    // requesting.
    const db::Binds id {{"id_ordem_compra_gado", db::Value(oc)}};
    db().execute("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                 " ID_ESPECIE_GADO, QUANTIDADE, VALOR_ARROBA) VALUES (ZEPTA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO.NEXTVAL, "
                 ":oc, 1, 50, 290)",
                 {{"oc", db::Value(oc)}});
    // One number gives the day, the percentage and, times ten, the value: 40 becomes 40 % and 400
    // in 40 days. Together the two instalments make up 100 % and the order's total of 1000.
    for (int pct : {40, 60})
        db().execute(
            "INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO,"
            " DATA, PORCENTAGEM, VALOR_PARCELA) VALUES (ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, :oc,"
            " TRUNC(SYSDATE) + :p, :p, :p * 10)",
            {{"oc", db::Value(oc)}, {"p", db::Value(pct)}});

    recusa(pede, id); // nothing to request yet
    bloco(abre, id);
    // While a modification is open the order points to it through ID_MODIFICA_OC; approval clears
    // this link again further down.
    const auto mod = val("SELECT ID_MODIFICA_OC FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :oc",
                         {{"oc", db::Value(oc)}});
    // The id is bound in the queries below and used for arithmetic at the end, so the test stops
    // here if there is none.
    ASSERT_FALSE(mod.isNull());
    const db::Binds m {{"m", mod}, {"oc", db::Value(oc)}};
    // Three columns in one text: "M" for the modification just opened, "AP" for the situation the
    // order had at that moment and "DEMO" for the user.
    EXPECT_EQ(val("SELECT SITUACAO || SITUACAO_ORDEM || USUARIO_MODIFICACAO FROM ZEPTA_PEC.MODIFICA_OC"
                  " WHERE ID_MODIFICA_OC = :m AND ID_ORDEM_COMPRA_GADO = :oc",
                  m)
                  .asText(),
              "MAPDEMO");
    // The modification keeps its own copy of the order's items, here the 50 heads, and of its
    // instalments, 40 + 60 = 100 %, checked next.
    EXPECT_EQ(val("SELECT SUM(QUANTIDADE) FROM ZEPTA_PEC.MODIFICA_OC_ITEM WHERE ID_MODIFICA_OC = :m"
                  " AND ID_ORDEM_COMPRA_GADO = :oc",
                  m)
                  .asInteger(),
              50);
    EXPECT_EQ(val("SELECT SUM(PORCENTAGEM) FROM ZEPTA_PEC.MODIFICA_OC_PRAZO WHERE ID_MODIFICA_OC = :m"
                  " AND ID_ORDEM_COMPRA_GADO = :oc",
                  m)
                  .asInteger(),
              100);
    EXPECT_EQ(val("SELECT SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :oc",
                  {{"oc", db::Value(oc)}})
                  .asText(),
              "AP"); // the screen moves it to "FE"
    recusa(abre, id); // one open modification at a time

    bloco(pede, id);
    EXPECT_FALSE(db().inTransaction());
    // The request moves the modification from "M" to "S" and records who asked; the approval below
    // ends it with "A".
    EXPECT_EQ(val("SELECT SITUACAO || USUARIO_SOLICITACAO FROM ZEPTA_PEC.MODIFICA_OC WHERE ID_MODIFICA_OC = :m"
                  " AND ID_ORDEM_COMPRA_GADO = :oc",
                  m)
                  .asText(),
              "SDEMO");

    // Does by hand what the screen does between request and approval, since the package left the
    // order in "AP".
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'FE' WHERE ID_ORDEM_COMPRA_GADO = :oc",
                 {{"oc", db::Value(oc)}});
    bloco("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.APROVAR(:ID_ORDEM_COMPRA_GADO); END;",
          {{"ID_ORDEM_COMPRA_GADO", db::Value(oc)}});
    EXPECT_TRUE(val("SELECT ID_MODIFICA_OC FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :oc",
                    {{"oc", db::Value(oc)}})
                    .isNull());
    EXPECT_EQ(
        val("SELECT SITUACAO FROM ZEPTA_PEC.MODIFICA_OC WHERE ID_MODIFICA_OC = :m AND ID_ORDEM_COMPRA_GADO = :oc", m)
            .asText(),
        "A");

    // Only approved or received orders can be modified; a received one keeps its situation.
    recusa(abre, {{"id_ordem_compra_gado", db::Value(ordem("PE"))}});
    recusa(abre, {{"id_ordem_compra_gado", db::Value(ordem("FE"))}});
    recusa(abre, {{"id_ordem_compra_gado", db::Value(123456)}});
    const auto recebida = ordem("RE");
    bloco(abre, {{"id_ordem_compra_gado", db::Value(recebida)}});
    // NVL turns a missing link into "RE/0", which would fail the comparison. The expected number
    // is the one right after the first modification, so the refused openings in between must not
    // have used one up.
    EXPECT_EQ(val("SELECT SITUACAO || '/' || NVL(ID_MODIFICA_OC, 0) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                  " WHERE ID_ORDEM_COMPRA_GADO = :oc",
                  {{"oc", db::Value(recebida)}})
                  .asText(),
              "RE/" + std::to_string(mod.asInteger() + 1));
}

// The daily purchase authority: what an order's instalments take from the cash of their day.
class Alcada : public PacotesLote {
protected:
    // The inherited setup runs first because the inserts use db(). Company 1 gets the authority
    // switched on, with 1000 of planned cash for today and 500 for tomorrow; no other day has a
    // row.
    void SetUp() override
    {
        PacotesLote::SetUp();
        db().execute("INSERT INTO ZEPTA_PEC.PARAMETROS (CODIGO_EMPRESA, ATIVA_ALCADA_COMPRA) VALUES (1, 1)");
        for (int d = 0; d < 2; ++d)
            db().execute(
                "INSERT INTO ZEPTA_PEC.ALCADA_COMPRA_DIARIA (ID_ALCADA_COMPRA_DIARIA, CODIGO_EMPRESA, DATA,"
                " CAIXA_PREVISTO) VALUES (ZEPTA_PEC.SQ_ALCADA_COMPRA_DIARIA.NEXTVAL, 1, TRUNC(SYSDATE) + :d, :c)",
                {{"d", db::Value(d)}, {"c", db::Value(d == 0 ? 1000.0 : 500.0)}});
    }
    // Dates the instalment at noon of the day, while the authority rows lie at midnight, so the
    // package has to match by day and not by exact time. The percentage is always 50 whatever the
    // value: of an order of 1000 that would be 500, so an expected 400 can only come from
    // VALOR_PARCELA.
    void parcela(std::int64_t oc, int dia, double valor)
    {
        db().execute(
            "INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO,"
            " DATA, PORCENTAGEM, VALOR_PARCELA) VALUES (ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, :oc,"
            " TRUNC(SYSDATE) + :d + 0.5, 50, :v)",
            {{"oc", db::Value(oc)}, {"d", db::Value(dia)}, {"v", db::Value(valor)}});
    }
    // Recomputes the balances of the days on which the order has instalments. The block commits,
    // and the check makes sure that no transaction stays open behind it.
    void reprocessa(std::int64_t oc)
    {
        bloco("BEGIN "
              "ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC(:P_CODIGO_EMPRESA,:P_ID_ORDEM_COMPRA_GADO);"
              " COMMIT; END;",
              {{"P_CODIGO_EMPRESA", db::Value(1)}, {"P_ID_ORDEM_COMPRA_GADO", db::Value(oc)}});
        EXPECT_FALSE(db().inTransaction());
    }
    // Bought, invoiced and available of a day.
    std::string dia(int d)
    {
        auto st =
            db().prepare("SELECT VALOR_COMPRADO, VALOR_FATURADO, CAIXA_DISPONIVEL FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA"
                         " WHERE CODIGO_EMPRESA = 1 AND DATA = TRUNC(SYSDATE) + :d");
        st.bind("d", db::Value(d));
        // A missing day yields a text of its own, which fails the comparison visibly instead of
        // reading columns that are not there.
        if (!st.step())
            return "no row";
        char buf[100];
        std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", st.value(0).asNumber(), st.value(1).asNumber(),
                      st.value(2).asNumber());
        return buf;
    }
};

// Follows the same two days from step to step, so each expected balance depends on the calls
// before it. Available cash is the planned cash less what is bought and what is invoiced.
TEST_F(Alcada, InstalmentsOfClosedOrdersTakeTheCashOfTheirDay)
{
    const auto a = ordem("AP");
    parcela(a, 0, 400);
    parcela(a, 1, 600);
    // Each of these puts 100 on today and none may count: one order is pending, one cancelled, and
    // one belongs to company 2.
    const auto pendente = ordem("PE"), cancelada = ordem("CA"), outra = ordem("AP", 2);
    for (auto oc : {pendente, cancelada, outra})
        parcela(oc, 0, 100);
    reprocessa(a);
    // 1000 - 400 = 600. Counting one of the three other orders would show 500 bought.
    EXPECT_EQ(dia(0), "400.00 0.00 600.00");
    // 500 - 600 = -100: an overdrawn day is recorded as negative, neither refused nor cut off at
    // zero.
    EXPECT_EQ(dia(1), "600.00 0.00 -100.00");

    // Closing takes the day's cash, at equality down to 0.00; undoing gives it back.
    const auto b = ordem("PE");
    parcela(b, 0, 600);
    // FECHAR updates the balance itself; no reprocessing is called before the check. The 600
    // equals what is left of the day exactly and is still accepted.
    bloco("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.FECHAR(:ID_ORDEM_COMPRA_GADO); END;",
          {{"ID_ORDEM_COMPRA_GADO", db::Value(b)}});
    EXPECT_EQ(dia(0), "1000.00 0.00 0.00");
    db().execute(
        "UPDATE ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA SET VALOR_PARCELA = 600.01 WHERE ID_ORDEM_COMPRA_GADO = :b",
        {{"b", db::Value(b)}});
    // The order is already closed, so one cent too much is recorded as -0.01 and not refused.
    reprocessa(b);
    EXPECT_EQ(dia(0), "1000.01 0.00 -0.01");
    // Undoing the closing takes the whole 600.01 out again and leaves only the 400 of order a.
    bloco("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESFAZER_FECHAR(:ID_ORDEM_COMPRA_GADO); END;",
          {{"ID_ORDEM_COMPRA_GADO", db::Value(b)}});
    EXPECT_EQ(dia(0), "400.00 0.00 600.00");

    // Lots: all non-cancelled lots released -> invoiced; every lot cancelled -> not counted.
    const auto l1 = lote(a), l2 = lote(a);
    // Releases one of the order's two lots. The other is neither released nor cancelled, so the
    // order still counts as bought.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = SYSDATE WHERE ID_LOTE_ABATE = :l",
                 {{"l", db::Value(l1)}});
    reprocessa(a);
    EXPECT_EQ(dia(0), "400.00 0.00 600.00");
    // With the second lot cancelled, the one that remains is released, so the 400 moves from
    // bought to invoiced. The available cash stays at 600, since both columns reduce it.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET SITUACAO = 'C' WHERE ID_LOTE_ABATE = :l", {{"l", db::Value(l2)}});
    reprocessa(a);
    EXPECT_EQ(dia(0), "0.00 400.00 600.00");
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET SITUACAO = 'C' WHERE ID_LOTE_ABATE = :l", {{"l", db::Value(l1)}});
    // Adjusts today alone. With both lots cancelled the order no longer counts, so all 1000 is
    // free again.
    bloco("BEGIN ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA.AJUSTA_SALDO_NA_DATA(1, TRUNC(SYSDATE)); COMMIT; END;", {});
    EXPECT_EQ(dia(0), "0.00 0.00 1000.00");
    EXPECT_EQ(dia(1), "0.00 600.00 -100.00"); // only the day asked for: as the last reprocessing left it
}

// Covers the cases in which the balances must not change: an instalment on a day without a row,
// calls with bad arguments, and closing while the switch is off.
TEST_F(Alcada, DaysWithoutAuthorityStayWithoutAndBadCallsAreRefused)
{
    const auto a = ordem("FE");
    parcela(a, 5, 300);
    reprocessa(a);
    // Reprocessing an instalment five days ahead must not create a row for that day; only the two
    // from the setup exist.
    EXPECT_EQ(val("SELECT COUNT(1) FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA").asInteger(), 2);
    recusa("BEGIN ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC(1, 999999); COMMIT; END;", {});
    recusa("BEGIN ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA.AJUSTA_SALDO_NA_DATA(1, NULL); COMMIT; END;", {});
    // With the switch off, closing leaves the authority as it is.
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 0 WHERE CODIGO_EMPRESA = 1");
    const auto b = ordem("PE");
    parcela(b, 0, 250);
    // The closing itself must still succeed with the switch off; only the balance is left alone.
    bloco("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.FECHAR(:ID_ORDEM_COMPRA_GADO); END;",
          {{"ID_ORDEM_COMPRA_GADO", db::Value(b)}});
    // NULL means that nothing has computed today's row yet. This holds because the earlier order's
    // only instalment fell on another day, so its reprocessing did not touch today; a zero here
    // would already be a write.
    EXPECT_TRUE(val("SELECT VALOR_COMPRADO FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA WHERE DATA = TRUNC(SYSDATE)").isNull());
}

} // namespace
