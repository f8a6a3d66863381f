// The order detail's price control on the demo month: the status an item gets against the day's
// quota and its releases or against the order's origination price table, and the lot-price check
// before the release for billing with the items' statuses it leaves.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/sys/Errors.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <optional>
#include <set>

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
using namespace zepta::purchase_orders;

namespace {

// Prices are tried against the day's quota, a release or a price table, and the tests compare the
// warning shown, the abort and the status left. Both price tests begin with abre, which prepares
// one order in the database, opens the detail on it and fills the id and uf that the other helpers
// bind. The tests then file quotas, releases or a price table, and controle switches the company's
// rules from case to case. The checks under test run inside executa, which turns a refusal into a
// pair of text and abort flag. The item test reads the result from the row being edited, the lot
// test from the stored items.
class DetalheCotas : public zepta::test::DetalheTest {
protected:
    // Stays null until abre has located the order and shown it, so TearDown can tell whether there
    // is a detail to close.
    TF_OrdemCompraDetalhe* d = nullptr;
    // Bound as :id by sql and by most of the inserts, so none of them is of use before abre has
    // read it.
    double id = 0;
    // State of the order as the list shows it; cota files its quota under the same state so that
    // the order can match it.
    std::string uf;

    // The first pending order of company 1, bought five days before its slaughter, with one
    // item of species 2, shown in the detail as Alter opens it.
    void abre()
    {
        // MIN makes the choice the same on each run, whatever order the rows come in.
        id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                             " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                 .asNumber();
        // Purchase and slaughter days must differ: cota files the quota on the slaughter day, so
        // the cases that take the purchase date as quota day find none.
        sql("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET DATA_COMPRA = DATA_ABATE - 5 WHERE ID_ORDEM_COMPRA_GADO = :id");
        // The demo items go, leaving the one inserted below. The edit cases reach it with First,
        // and its status is the single one stored for the order.
        sql("DELETE FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id");
        sql("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
            "ID_ESPECIE_GADO,"
            " QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, FORMA_PAGAMENTO, SITUACAO)"
            " VALUES (ZEPTA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO.NEXTVAL, :id, 2, 10, 15, 280, 'VI', 'O')");
        // The rows are changed before the screen opens, so the list and the detail load the
        // prepared order. The class name is needed because this abre hides the inherited one and
        // would otherwise call itself.
        DetalheTest::abre();
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        d = mostra();
        // Read after Locate, which made the order the list's current row.
        uf = tela->MainTable.FieldByName("UF").AsString();
        ASSERT_FALSE(uf.empty());
    }
    void TearDown() override
    {
        // Cancel drops what the tests wrote to the order row without saving, such as the price
        // table's number, before the detail goes away. The base runs last because these steps
        // still use the list.
        if (d != nullptr) {
            tela->MainTable.Cancel();
            d->Free();
        }
        zepta::test::ModuloTest::TearDown();
    }
    void sql(const std::string& s) { db().execute(s, {{"id", db::Value(id)}}); }
    // The company's price control, read again by the main screen.
    void controle(int cota, const char* metodo, int digitacao, int liberacao)
    {
        // The company's row is rewritten with all four settings, so a case takes over nothing from
        // the one before.
        db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = :c, VALIDAR_COTA_METODO = :m,"
                     " COTA_ABATE_DATA_DIGITACAO = :d, UTILIZA_LIBERACAO_PRECO = :l WHERE CODIGO_EMPRESA = 1",
                     {{"c", db::Value(cota)},
                      {"m", db::Value(std::string(metodo))},
                      {"d", db::Value(digitacao)},
                      {"l", db::Value(liberacao)}});
        // An open query keeps the rows it has fetched. Without closing and opening it, the next
        // check would still run under the previous case's settings.
        tela->Q_Parametro_Compra.Close();
        tela->Q_Parametro_Compra.Open();
    }
    // A quota of species 1 on the order's slaughter day in its state (and a stale earlier one).
    void cota(double avista, double aprazo)
    {
        // Two quotas are filed for the same day, the stale one first. For cota(1234.50, 1250) they
        // are 1334.50 and 1350, then 1234.50 and 1250; the tests expect 1.234,50 in the messages,
        // so the later one has to count.
        for (double v : {avista + 100, avista}) {
            db().execute("INSERT INTO ZEPTA_PEC.COTA_COMPRA_GADO (ID_COTA_COMPRA_GADO, DATA, CODIGO_EMPRESA)"
                         " SELECT ZEPTA_PEC.SQ_COTA_COMPRA_GADO.NEXTVAL, DATA_ABATE, 1 FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                         " WHERE ID_ORDEM_COMPRA_GADO = :id",
                         {{"id", db::Value(id)}});
            // CURRVAL is the key the insert just above drew, which ties this price row to its own
            // quota. The credit price moves by the same difference as the cash price, 100 in the
            // first round and 0 in the second.
            db().execute(
                "INSERT INTO ZEPTA_PEC.ITEM_COTA_COMPRA_GADO (ID_COTA_COMPRA_GADO, ID_ESPECIE_GADO, UF, PRECO_AVISTA,"
                " PRECO_APRAZO) VALUES (ZEPTA_PEC.SQ_COTA_COMPRA_GADO.CURRVAL, 1, :uf, :v, :p)",
                {{"uf", db::Value(uf)}, {"v", db::Value(v)}, {"p", db::Value(aprazo + (v - avista))}});
        }
    }
    // Covers species 1 of this order for one payment kind, due on the slaughter day. A case can
    // therefore show that a release for VI does not help a PR item.
    void liberacao(const char* forma, double valor)
    {
        db().execute("INSERT INTO ZEPTA_PEC.LIBERACAO_COTA (ID_LIBERACAO_COTA, CODIGO_EMPRESA, ID_ORDEM_COMPRA_GADO,"
                     " ID_ESPECIE_GADO, FORMA_PAGAMENTO, DATA_VENCIMENTO, VALOR_ARROBA_LIBERADO)"
                     " SELECT ZEPTA_PEC.SQ_LIBERACAO_COTA.NEXTVAL, 1, :id, 1, :f, DATA_ABATE, :v"
                     " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"id", db::Value(id)}, {"f", db::Value(std::string(forma))}, {"v", db::Value(valor)}});
    }
    // Origination price table 90 with species 1 only, named on the edited order.
    void tabelaDePreco()
    {
        // With base 300 and margin 10 the limits are 300 for PO and 310 for DM; 310.01 is already
        // AM. Species 2 is left out so that one case can miss it.
        sql("INSERT INTO ZEPTA_PEC.PRECO_ORIGINACAO (ID_PRECO_ORIGINACAO, CODIGO_EMPRESA, DESCRICAO, SITUACAO)"
            " VALUES (90, 1, 'Tabela Sul', 'A')");
        sql("INSERT INTO ZEPTA_PEC.PRECO_ORIGINACAO_ITEM (ID_PRECO_ORIGINACAO, ID_ESPECIE_GADO, VALOR_BASE,"
            " VALOR_MARGEM_NEGOCIACAO) VALUES (90, 1, 300, 10)");
        // Set on the row in the screen and not in the stored order, so the check has to take the
        // table from the row being edited.
        tela->MainTable.FieldByName("ID_PRECO_ORIGINACAO").SetAsFloat(90);
    }
    // Reads through a query of its own, so it sees what is stored and not what the detail still
    // holds. The set folds equal statuses: a match with a single value means that no item was left
    // with another one.
    std::set<std::string> situacoesGravadas()
    {
        db::Query q;
        q.SetDatabaseName("Data_Base");
        q.SQL().SetText("SELECT SITUACAO FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID");
        q.ParamByName("ID").SetAsFloat(id);
        q.Open();
        std::set<std::string> s;
        for (q.First(); !q.Eof(); q.Next())
            s.insert(q.FieldByName("SITUACAO").AsString());
        return s;
    }
    // Runs `passo`; the warning it showed ("" none) and whether it aborted.
    template <class F> std::pair<std::string, bool> executa(F passo)
    {
        // Messages of earlier steps are dropped first, otherwise the last text read below could
        // belong to the case before.
        driver.ClearRecord();
        driver.AllowUnscripted(ui::MsgDlgType::Warning);
        bool abortou = false;
        try {
            // Just the silent abort counts as a refusal; another exception passes through and
            // fails the test.
            passo();
        } catch (const sys::SilentAbort&) {
            abortou = true;
        }
        const auto textos = driver.MessageTexts();
        // With several messages the last one is returned.
        return {textos.empty() ? std::string() : textos.back(), abortou};
    }
};

// `aviso` empty: the item is saved with the status and text; else the save is refused with it.
struct CasoItem {
    const char* nome;
    // 1 checks against the quota, 2 against the order's price table, and 0 checks nothing.
    int controle;
    // Under G a price above the quota, or a missing quota, refuses the item; under L the item is
    // accepted with status A.
    const char* metodo;
    // 0 looks for the quota on the slaughter day, 1 on the purchase date.
    int digitacao;
    // Species 1 has a quota and a price table row, species 2 has neither.
    int especie;
    // VI is measured against the cash quota and PR against the credit quota.
    const char* forma;
    double preco;
    // Payment kind and released price; empty when the case has no release.
    std::optional<std::pair<const char*, double>> liberacao;
    // Compared only when the item is accepted, so refused cases leave it and the text empty.
    const char* situacao;
    const char* texto;
    const char* aviso;
};

// StatusPrecoItem is called straight on the row under edit, and nothing is posted. The stored item
// is therefore the same for each case, and the cases do not depend on their order.
TEST_F(DetalheCotas, ItemStatusByQuotaReleaseOrPriceTable)
{
    // The prices sit on the limits: 1234.504 rounds to 1234.50 and passes, while 1234.51 is one
    // cent over and is refused. 1240 lies above the cash quota of 1234.50 but below the credit
    // quota of 1250, so it passes for PR.
    const CasoItem casos[] = {
        {"cash price equal to the quota", 1, "G", 0, 1, "VI", 1234.50, {}, "O", "Ok", ""},
        {"price rounds to the quota's cents", 1, "G", 0, 1, "VI", 1234.504, {}, "O", "Ok", ""},
        {"cash above the quota, no release",
         1,
         "G",
         0,
         1,
         "VI",
         1234.51,
         {},
         "",
         "",
         "Valor ultrapassa a Cota! O Valor à Vista permitido é 1.234,50"},
        {"credit above the credit quota",
         1,
         "G",
         0,
         1,
         "PR",
         1250.01,
         {},
         "",
         "",
         "Valor ultrapassa a Cota! O Valor à Prazo permitido é 1.250,00"},
        {"credit between the two quotas", 1, "G", 0, 1, "PR", 1240, {}, "O", "Ok", ""},
        {"cash up to its release", 1, "G", 0, 1, "VI", 1300, {{"VI", 1300}}, "L", "Liberado", ""},
        {"cash above its release",
         1,
         "G",
         0,
         1,
         "VI",
         1300.01,
         {{"VI", 1300}},
         "",
         "",
         "Valor ultrapassa a Cota! O Valor à Vista permitido é 1.300,00"},
        {"a cash release leaves the credit quota",
         1,
         "G",
         0,
         1,
         "PR",
         1260,
         {{"VI", 1300}},
         "",
         "",
         "Valor ultrapassa a Cota! O Valor à Prazo permitido é 1.250,00"},
        {"no quota for the species", 1, "G", 0, 2, "VI", 100, {}, "", "", "Não existe Cota para esta data! "},
        {"quota day is the purchase date", 1, "G", 1, 1, "VI", 100, {}, "", "", "Não existe Cota para esta data! "},
        {"other method: above the quota awaits", 1, "L", 0, 1, "VI", 1234.51, {}, "A", "Ag. Liberação", ""},
        {"other method: no quota awaits", 1, "L", 0, 2, "VI", 100, {}, "A", "Ag. Liberação", ""},
        {"other method: purchase-date day", 1, "L", 1, 1, "VI", 100, {}, "A", "Ag. Liberação", ""},
        {"other method: credit release", 1, "L", 0, 1, "PR", 1260, {{"PR", 1260}}, "L", "Liberado", ""},
        {"other method: within the quota", 1, "L", 0, 1, "PR", 1250, {}, "O", "Ok", ""},
        {"table: equal to the base", 2, "G", 0, 1, "VI", 300, {}, "PO", "Preço Ok", ""},
        {"table: equal to base plus margin", 2, "G", 0, 1, "PR", 310, {}, "DM", "Preço Dentro da Margem", ""},
        {"table: above the margin", 2, "G", 0, 1, "VI", 310.01, {}, "AM", "Preço Acima da Margem", ""},
        {"table: species not in it",
         2,
         "G",
         0,
         2,
         "VI",
         300,
         {},
         "",
         "",
         "Atenção! Espécie 2-Vaca gorda não localizada na Tabela de Preço Originação 90 - Tabela Sul"},
        {"no control keeps the status", 0, "G", 0, 1, "VI", 99999, {}, "L", "Liberado", ""},
    };
    // Must come first: the two calls below need the order's id, its state and the open list.
    abre();
    tabelaDePreco();
    cota(1234.50, 1250);
    auto& item = d->Itens.Q_Item_Ordem_Compra_Gado;
    // The whole list runs twice, on a new row and on the stored item, because the status must not
    // depend on how the row came to be edited.
    for (const bool insere : {true, false}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (insere ? " (insert)" : " (edit)"));
            // A release left from the case before, such as 1300 for VI, would let a price through
            // that this case expects to be refused.
            sql("DELETE FROM ZEPTA_PEC.LIBERACAO_COTA");
            if (c.liberacao)
                liberacao(c.liberacao->first, c.liberacao->second);
            controle(c.controle, c.metodo, c.digitacao, 0);
            if (insere) {
                item.Append();
            } else {
                item.First();
                item.Edit();
            }
            item.FieldByName("Código").SetAsInteger(c.especie);
            // No dialog fills in the name here, and the price table's refusal quotes it, as in
            // "Espécie 2-Vaca gorda".
            item.FieldByName("Espécie do Gado").SetAsString(c.especie == 1 ? "Boi gordo" : "Vaca gorda");
            item.FieldByName("FORMA_PAGAMENTO").SetAsString(c.forma);
            item.FieldByName("Valor Arroba").SetAsFloat(c.preco);
            // Starting from L shows whether the call wrote a status: without control L must
            // survive, while a price within the quota must turn it into O.
            item.FieldByName("SITUACAO").SetAsString("L");
            const auto [aviso, abortou] = executa([&] { d->Cotas.StatusPrecoItem(item); });
            EXPECT_EQ(aviso, c.aviso);
            // Text and abort are checked apart, so a warning that lets the save go on fails the
            // case, and so does an abort without its warning.
            EXPECT_EQ(abortou, *c.aviso != '\0');
            if (!abortou) {
                EXPECT_EQ(item.FieldByName("SITUACAO").AsString(), c.situacao);
                EXPECT_EQ(item.FieldByName("DESCRICAO_SITUACAO").AsString(), c.texto);
            }
            // Gives up the new or changed row, so the next case again finds just the stored item.
            item.Cancel();
        }
    }
}

// A lot price of the order's lot: negotiated and billed unit prices, a value bonus, and the
// release granted for it (if any). `aviso` empty: the release goes on.
struct CasoLote {
    const char* nome;
    // 1 brings in the quota, here with method F, and 2 keeps the price table's statuses; the cases
    // with 0 rest on the lot release alone.
    int controle;
    const char* metodo;
    int utilizaLiberacao;
    const char* formas; // the order's payment kinds
    int especie;
    // Negotiated price; together with the bonus it gives the calculated price the billed one is
    // held against.
    double original;
    double unitario;
    // Added to the negotiated price: 1234.50 with a bonus of 20 gives 1254.50, so 1250 billed
    // needs no release.
    double bonus;
    // No value means that no release row is written, which is a different case from a release that
    // is too low.
    std::optional<double> liberado;
    const char* antes; // the items' status before
    const char* depois; // and after
    const char* aviso;
};

// A refusal leaves the items at A and a success at L. The exceptions are the check not being in
// force and the price table control, where the earlier status has to stay.
TEST_F(DetalheCotas, LotPricesCheckedBeforeTheReleaseForBilling)
{
    const char* semForma = "É necessário cadastrar a(s) forma(s) de pagamento(s) para a Ordem de Compra!";
    const char* semLiberacao = "É Necessário Fazer a Liberação de Preço para este Lote!";
    // With 300 negotiated, 305 billed needs a release: one of 305 is enough, one of 304 is not.
    // For credit under method F, 1245 exceeds the calculated 1240 but stays within the quota of
    // 1250 and passes, while 1250.01 does not.
    const CasoLote casos[] = {
        {"check not in force", 1, "G", 0, "", 1, 300, 305, 0, {}, "O", "O", ""},
        {"no payment form stops first", 0, "G", 1, "", 1, 300, 305, 0, {}, "O", "O", semForma},
        {"billed within calculated needs no release", 0, "G", 1, "VI", 1, 300, 300, 0, {}, "O", "L", ""},
        {"billed above calculated without release", 0, "G", 1, "VI", 1, 300, 305, 0, {}, "O", "A", semLiberacao},
        {"billed equal to the lot release", 0, "G", 1, "VI", 1, 300, 305, 0, 305, "O", "L", ""},
        {"billed above the lot release", 0, "G", 1, "VI", 1, 300, 305, 0, 304, "O", "A",
         "Valor ultrapassa a Liberação de Preço! O Valor à Vista permitido é 304,00"},
        {"credit order above the lot release", 0, "G", 1, "PR", 1, 300, 305, 0, 304, "O", "A",
         "Valor ultrapassa a Liberação de Preço! O Valor à Prazo permitido é 304,00"},
        {"quota method F without a quota",
         1,
         "F",
         0,
         "VI",
         2,
         300,
         300,
         0,
         {},
         "O",
         "A",
         "Não Existe Cota Cadastrada para esta Data!"},
        {"negotiated above the cash quota",
         1,
         "F",
         0,
         "VI",
         1,
         1234.51,
         1234.51,
         0,
         {},
         "O",
         "A",
         "O Valor Negociado Ultrapassa o valor da cota 1.234,50 !"},
        {"above the quota within calculated with bonus", 1, "F", 0, "VI", 1, 1234.50, 1250, 20, {}, "O", "L", ""},
        {"credit within its quota needs no release row", 1, "F", 0, "PR", 1, 1240, 1245, 0, {}, "O", "L", ""},
        {"credit above its quota without release", 1, "F", 0, "PR", 1, 1240, 1250.01, 0, {}, "O", "A", semLiberacao},
        {"price table: refusal keeps the table statuses",
         2,
         "G",
         1,
         "VI",
         1,
         300,
         305,
         0,
         {},
         "PO",
         "PO",
         semLiberacao},
        {"price table: success keeps the table statuses", 2, "G", 1, "VI", 1, 300, 300, 0, {}, "DM", "DM", ""},
    };
    abre();
    cota(1234.50, 1250);
    // One slaughter lot serves all the cases; just its price row, the release and the payment
    // forms are replaced each time.
    const double lote = 9100;
    db().execute(
        "INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, DATA, SEQUENCIA,"
        " SITUACAO) VALUES (:l, :id, 1, TRUNC(SYSDATE), 1, 'A')",
        {{"l", db::Value(lote)}, {"id", db::Value(id)}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        controle(c.controle, c.metodo, 0, c.utilizaLiberacao);
        // Releases are deleted before the lot prices they point to. Both tables are emptied, so
        // the query below finds exactly this case's price.
        sql("DELETE FROM ZEPTA_PEC.LOTE_ABATE_PRECO_LIBERADO");
        sql("DELETE FROM ZEPTA_PEC.LOTE_ABATE_PRECO");
        sql("DELETE FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id");
        // Restores the status the case starts from, since the check before it may have stored A or
        // L.
        db().execute("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO SET SITUACAO = :s WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"s", db::Value(std::string(c.antes))}, {"id", db::Value(id)}});
        // An empty string writes no payment row, which is the state the missing payment form case
        // needs.
        if (*c.formas)
            db().execute("INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                         " ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO, DATA, PORCENTAGEM) VALUES"
                         " (ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, :id, 1, :f, TRUNC(SYSDATE), 100)",
                         {{"id", db::Value(id)}, {"f", db::Value(std::string(c.formas))}});
        db().execute(
            "INSERT INTO ZEPTA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_ESPECIE_GADO,"
            " QUANTIDADE, DESCONTO, VALOR_UNITARIO_ORIGINAL, VALOR_UNITARIO, TIPO_BONUS, VALOR_BONUS) VALUES"
            " (ZEPTA_PEC.SQ_LOTE_ABATE_PRECO.NEXTVAL, :l, 'M', :e, 10, 0, :o, :u, 'V', :b)",
            {{"l", db::Value(lote)},
             {"e", db::Value(c.especie)},
             {"o", db::Value(c.original)},
             {"u", db::Value(c.unitario)},
             {"b", db::Value(c.bonus)}});
        // CURRVAL points to the lot price inserted just above, so this insert has to follow it
        // directly.
        if (c.liberado)
            db().execute(
                "INSERT INTO ZEPTA_PEC.LOTE_ABATE_PRECO_LIBERADO (ID_LOTE_ABATE_PRECO_LIBERADO, ID_LOTE_ABATE_PRECO,"
                " PRECO_LIBERADO) VALUES (ZEPTA_PEC.SQ_LOTE_ABATE_PRECO_LIBERADO.NEXTVAL,"
                " ZEPTA_PEC.SQ_LOTE_ABATE_PRECO.CURRVAL, :v)",
                {{"v", db::Value(*c.liberado)}});
        auto& precos = PartesDe(d->Lotes).Precos.Q_LoteAbatePreco;
        // The query is closed before its parameters change and opened afterwards, so it reads the
        // price row just inserted. The lot is bound by hand because nobody picks one on the
        // screen.
        precos.Close();
        precos.ParamByName("ID_LOTE_ABATE").SetAsFloat(lote);
        precos.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(id);
        precos.ParamByName("CODIGO_EMPRESA").SetAsInteger(1);
        precos.Open();
        // Without a row the check would have nothing to refuse, and the cases without a warning
        // could pass for the wrong reason.
        ASSERT_EQ(precos.RecordCount(), 1);
        // The check hands back its result, and RecusaSe turns a refusal into the warning and the
        // abort that executa records.
        const auto [aviso, abortou] = executa([&] { zepta::RecusaSe(d->Cotas.ValidaPrecoLotesLiberacao(precos)); });
        EXPECT_EQ(aviso, c.aviso);
        EXPECT_EQ(abortou, *c.aviso != '\0');
        EXPECT_EQ(situacoesGravadas(), std::set<std::string> {c.depois});
    }
}

TEST_F(DetalheCotas, ReleasedLotPricesCanNoLongerBeEditedOrFocused)
{
    abre();
    auto* grade = ControlesDe(PartesDe(d->Lotes).Precos).cxGrid1DBBandedTableView1;
    // A grid without columns would skip the loop and pass without checking a thing.
    ASSERT_GT(grade->ColumnCount(), 0);
    // Called directly, without releasing a lot, so the test covers the locking alone.
    PartesDe(d->Lotes).Precos.BloqueiaGradeCarcaca();
    for (int i = 0; i < grade->ColumnCount(); ++i) {
        SCOPED_TRACE(grade->Columns(i)->DataBinding.FieldName);
        // Both are needed: a column closed to editing could still take the focus.
        EXPECT_FALSE(grade->Columns(i)->Editable());
        EXPECT_FALSE(grade->Columns(i)->Focusable());
    }
}

} // namespace
