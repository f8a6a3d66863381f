// The order detail's live-weight negotiation on the demo month: a lot's farm weight and yield
// (its prices regenerated) and the order's origin weight and yield.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/lots/U_OrdemCompraNegociacaoRegras.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/sys/Errors.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <string>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

// Checks the calculation alone, without screen or database. The comparison is practically exact,
// so the rounding to two decimals has to come from CalculaNegociacaoLote itself.
TEST(NegociacaoLote, NetFarmWeightAndRealYield)
{
    // First case: 10000 - 200 = 9800 net, and 5400 / 9800 = 55.102 %, given as 55.10. Without a
    // farm weight the net is 0 and not -200; without a slaughter weight the net stays and the
    // yield is 0.
    const struct {
        NegociacaoLote n;
        double liquido, rendimento;
    } casos[] = {
        {{.PesoFazenda = 10000, .DescontoQuilos = 200, .PesoAbate = 5400}, 9800, 55.10},
        {{.PesoFazenda = 0, .DescontoQuilos = 200, .PesoAbate = 5400}, 0, 0},
        {{.PesoFazenda = 10000, .DescontoQuilos = 0, .PesoAbate = 0}, 10000, 0},
        // all of the farm weight discounted: no division by zero
        {{.PesoFazenda = 200, .DescontoQuilos = 200, .PesoAbate = 5400}, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.n.PesoFazenda);
        const ResultadoNegociacaoLote r = CalculaNegociacaoLote(c.n);
        EXPECT_DOUBLE_EQ(r.PesoFazendaLiquido, c.liquido);
        EXPECT_DOUBLE_EQ(r.Rendimento, c.rendimento);
    }
}

// Prepares one pending order and one of its lots with known weights, so that the expected figures
// can be worked out by hand. The tests add carcasses with carcaca, open the detail with
// abreDetalhe, save through negocia or the dataset, and read the result back with valor.
class DetalheNegociacao : public zepta::test::DetalheTest {
protected:
    // Null until abreDetalhe has run, and null again once a test has saved and finished with the
    // detail; TearDown goes by this.
    TF_OrdemCompraDetalhe* d = nullptr;
    // Set in SetUp and bound by valor in its statements, so both have to be known before a query
    // that uses them.
    double id = 0, lote = 0;

    // SetUp looks for a lot of the order right after the base set-up, so the lots have to be
    // loaded by then.
    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra_lotes.sql");
    }
    // The first pending order of company 1 bought by live weight, with its lot; the lots'
    // negotiation tab on.
    void SetUp() override
    {
        ModuloTest::SetUp();
        id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                             " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                 .asNumber();
        // valor binds the member id, so the order has to be found before its lot. The lowest lot
        // number is taken when the order has several.
        lote = valor("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :id");
        // A fatal failure in SetUp skips the test body but still runs TearDown, which finds d
        // null.
        ASSERT_GT(lote, 0);
        // The 49000 kg on the scale are the figure behind the trip loss expected in the origin
        // weight test.
        db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0, PESO_LIQUIDO_BALANCAO = 49000"
                     " WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"id", db::Value(id)}});
        db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VISUALIZA_NEGOCIACAO_PESO_VIVO = 1,"
                     " NEGOCIACAO_PESO_VIVO_LOTE = 1 WHERE CODIGO_EMPRESA = 1");
        // The order's loaded weighings are removed so that slaughter weights and head counts come
        // only from what a test adds with carcaca.
        db().execute("DELETE FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE IN (SELECT ID_LOTE_ABATE"
                     " FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :id)",
                     {{"id", db::Value(id)}});
        // Lets a warning without a scripted answer pass; the released lot test reads its text
        // afterwards from the driver.
        driver.AllowUnscripted(ui::MsgDlgType::Warning);
    }
    // Rows that the lot list must show on opening, such as carcasses and discounts, are written
    // before this call.
    void abreDetalhe()
    {
        abre();
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        d = mostra();
    }
    void TearDown() override
    {
        if (d != nullptr) {
            // An edit left open by a test is dropped before the form goes, and both steps come
            // before the base class takes down the screen they use.
            tela->MainTable.Cancel();
            d->Free();
        }
        ModuloTest::TearDown();
    }
    // Both ids are bound on every call, although a statement may name only one of them.
    double valor(const std::string& sql)
    {
        return db().queryValue(sql, {{"id", db::Value(id)}, {"lote", db::Value(lote)}}).asNumber();
    }
    // A carcass of the lot with its two halves, and a slaughter record with a weight discount.
    void carcaca(double peso1, double peso2, double descontoQuilos = 0)
    {
        db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                     " PESO1, PESO2) VALUES (ZEPTA_PEC.SQ_CARCACA_PESAGEM.NEXTVAL, :l, 1, :p1, :p2)",
                     {{"l", db::Value(lote)}, {"p1", db::Value(peso1)}, {"p2", db::Value(peso2)}});
        // A discount of 0 means no slaughter record at all, so the tests also cover carcasses
        // without one.
        if (descontoQuilos == 0)
            return;
        // MAX finds the carcass just inserted as long as the sequence gives it the highest id. The
        // same number serves as the id of the slaughter record, which keeps it unique per carcass.
        db().execute("INSERT INTO ZEPTA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_CARCACA_PESAGEM, SEQUENCIA_ABATE)"
                     " SELECT MAX(ID_CARCACA_PESAGEM), MAX(ID_CARCACA_PESAGEM), 1 FROM ZEPTA_PEC.CARCACA_PESAGEM");
        // Follows the same pattern: the newest slaughter record lends its id to its occurrence, so
        // the two inserts must stay in this order.
        db().execute("INSERT INTO ZEPTA_PEC.REGISTRO_ABATE_OCORRENCIA (ID_REGISTRO_ABATE_OCORRENCIA,"
                     " ID_REGISTRO_ABATE, DESCONTO_QUILOS) SELECT MAX(ID_REGISTRO_ABATE), MAX(ID_REGISTRO_ABATE), :q"
                     " FROM ZEPTA_PEC.REGISTRO_ABATE",
                     {{"q", db::Value(descontoQuilos)}});
    }
    // Counts only the lot's prices of weight type 'V'. The tests delete these rows first when they
    // need to see whether a save writes them again.
    double precosVivos()
    {
        return valor("SELECT COUNT(*) FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = :lote AND TIPO_PESO = 'V'");
    }
    // Types the lot's negotiation as the grid does and saves the row.
    void negocia(const db::Variant& fazenda, const db::Variant& rendimento)
    {
        db::Query& n = d->Negociacao.Q_LoteAbateNegociacao;
        ASSERT_TRUE(n.Locate("ID_LOTE_ABATE", db::Variant(lote)));
        // The button puts the current row into edit, so the lot has to be located before it and
        // the values set after it.
        ControlesDe(d->Negociacao).bNegociacaoPesoVivoLote->Click();
        ASSERT_EQ(n.State(), db::DataSetState::Edit);
        n.FieldByName("PESO_FAZENDA").SetValue(fazenda);
        n.FieldByName("RENDIMENTO_NEGOCIADO").SetValue(rendimento);
        n.Post();
    }
};

TEST_F(DetalheNegociacao, LotFarmWeightGivesNetWeightAndYieldAndRegeneratesThePrices)
{
    // The halves add up to 1400 + 1300 + 1350 + 1350 = 5400 kg, and the discounts to 150 + 50 =
    // 200 kg.
    carcaca(1400, 1300, 150);
    carcaca(1350, 1350, 50);
    abreDetalhe();
    ASSERT_TRUE(d->TabPesoVivoLote->TabVisible());
    ASSERT_TRUE(ControlesDe(d->Negociacao).bNegociacaoPesoVivoLote->Enabled());
    db::Query& n = d->Negociacao.Q_LoteAbateNegociacao;
    ASSERT_TRUE(n.Locate("ID_LOTE_ABATE", db::Variant(lote)));
    EXPECT_DOUBLE_EQ(n.FieldByName("DESCONTO_QUILOS").AsFloat(), 200);
    EXPECT_DOUBLE_EQ(n.FieldByName("PESO_ABATE").AsFloat(), 5400);
    // With no live prices left, a count above 0 after the save can only come from their
    // regeneration.
    db().execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = :l AND TIPO_PESO = 'V'",
                 {{"l", db::Value(lote)}});

    negocia(db::Variant(10000.0), db::Variant(52.0));
    // 10000 - 200 = 9800 kg net, and 5400 / 9800 gives the yield of 55.10 %. The negotiated 52
    // plays no part in it.
    EXPECT_DOUBLE_EQ(n.FieldByName("PESO_FAZENDA_LIQUIDO").AsFloat(), 9800);
    EXPECT_DOUBLE_EQ(n.FieldByName("RENDIMENTO").AsFloat(), 55.10);
    EXPECT_EQ(valor("SELECT PESO_FAZENDA FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :lote"), 10000);
    EXPECT_GT(precosVivos(), 0);
    EXPECT_FALSE(n.UpdatesPending());
    // The list read again shows what was stored.
    n.Close();
    n.Open();
    ASSERT_TRUE(n.Locate("ID_LOTE_ABATE", db::Variant(lote)));
    EXPECT_DOUBLE_EQ(n.FieldByName("RENDIMENTO").AsFloat(), 55.10);

    // The yield changed alone is kept, and the prices follow it.
    negocia(db::Variant(10000.0), db::Variant(54.0));
    EXPECT_EQ(valor("SELECT RENDIMENTO_NEGOCIADO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :lote"), 54);

    // Nothing changed: nothing written, the prices not regenerated.
    db().execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = :l AND TIPO_PESO = 'V'",
                 {{"l", db::Value(lote)}});
    negocia(db::Variant(10000.0), db::Variant(54.0));
    EXPECT_EQ(n.State(), db::DataSetState::Browse);
    // The prices were deleted just before, so a regeneration by this save would show as a count
    // above 0.
    EXPECT_EQ(precosVivos(), 0);
}

// A farm weight or a yield the lot's prices cannot be computed from (0 or below; no farm weight)
// is refused on leaving its cell and on saving, naming the column and the value: nothing is
// written and the lot keeps its prices.
TEST_F(DetalheNegociacao, AFarmWeightOrYieldAtZeroOrBelowIsRefusedAndTheLotKeepsItsPrices)
{
    carcaca(1400, 1300);
    abreDetalhe();
    db::Query& n = d->Negociacao.Q_LoteAbateNegociacao;
    // A valid negotiation first: 11000, 52 and the price count taken next are the baseline that
    // every refusal below must leave as it is.
    negocia(db::Variant(11000.0), db::Variant(52.0));
    const double precos = precosVivos();
    ASSERT_GT(precos, 0);
    ui::TcxGridDBBandedTableView& v = *ControlesDe(d->Negociacao).cxGrid6DBBandedTableView1;
    ASSERT_TRUE(n.Locate("ID_LOTE_ABATE", db::Variant(lote)));
    // The save in negocia ended the editing, so the row is put into edit again for the cells.
    ControlesDe(d->Negociacao).bNegociacaoPesoVivoLote->Click();
    // The messages name the column by its grid caption, not by its field: "Fazenda" for
    // PESO_FAZENDA and "Negociado" for RENDIMENTO_NEGOCIADO.
    const struct {
        const char* campo;
        const char* digitado;
        const char* mensagem;
    } celulas[] = {
        {"PESO_FAZENDA", "-500", "Valor deve ser maior que zero: -500 (campo \"Fazenda\")"},
        {"PESO_FAZENDA", "0", "Valor deve ser maior que zero: 0 (campo \"Fazenda\")"},
        {"RENDIMENTO_NEGOCIADO", "-5", "Valor deve ser maior que zero: -5 (campo \"Negociado\")"},
    };
    for (const auto& c : celulas) {
        SCOPED_TRACE(c.digitado);
        driver.EsperaErro(c.mensagem);
        EXPECT_FALSE(v.UserEditCell(v.FocusedRowIndex(), v.GetColumnByFieldName(c.campo), c.digitado));
        EXPECT_NE(n.FieldByName(c.campo).AsFloat(), std::stod(c.digitado)) << "the cell keeps its value";
    }
    driver.VerifyAllUsed();
    // set by other means, the save refuses them
    const struct {
        const char* campo;
        db::Variant valor;
        const char* mensagem;
    } gravacoes[] = {
        {"PESO_FAZENDA", db::Variant(-500.0), "Valor deve ser maior que zero: -500 (campo \"Fazenda\")"},
        {"PESO_FAZENDA", db::Variant(), "Informe um valor maior que zero (campo \"Fazenda\")"},
        {"RENDIMENTO_NEGOCIADO", db::Variant(0.0), "Valor deve ser maior que zero: 0 (campo \"Negociado\")"},
    };
    for (const auto& g : gravacoes) {
        SCOPED_TRACE(g.mensagem);
        // Drops the bad value of the previous case. Each case then starts from the stored 11000
        // and 52 with a single field wrong, and the click opens the edit again.
        n.Cancel();
        ControlesDe(d->Negociacao).bNegociacaoPesoVivoLote->Click();
        n.FieldByName(g.campo).SetValue(g.valor);
        // The two kinds of refusal arrive differently: the empty value shows a warning and ends in
        // SilentAbort, while a value of 0 or below raises a ConvertError that carries the message
        // itself.
        if (g.valor.isNull()) {
            driver.Answer(ui::mrOk, g.mensagem); // a rule of the save: its warning
            EXPECT_THROW(n.Post(), platform::sys::SilentAbort);
        } else {
            try { // the field's own rule, as when it is typed
                n.Post();
                ADD_FAILURE() << "stored";
            } catch (const platform::sys::ConvertError& e) {
                EXPECT_EQ(std::string(e.what()), g.mensagem);
            }
        }
        driver.VerifyAllUsed();
        // A refused save leaves the row in edit, so the user can correct the value without
        // starting over.
        EXPECT_EQ(n.State(), db::DataSetState::Edit);
    }
    n.Cancel();
    EXPECT_EQ(valor("SELECT PESO_FAZENDA FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :lote"), 11000);
    EXPECT_EQ(valor("SELECT RENDIMENTO_NEGOCIADO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :lote"), 52);
    EXPECT_EQ(precosVivos(), precos);
}

TEST_F(DetalheNegociacao, ReleasedLotRefusesTheNegotiationAndWritesNothing)
{
    // Released and given a known farm weight before the detail opens, so that the list reads both.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = SYSDATE, PESO_FAZENDA = 500"
                 " WHERE ID_LOTE_ABATE = :l",
                 {{"l", db::Value(lote)}});
    abreDetalhe();
    db::Query& n = d->Negociacao.Q_LoteAbateNegociacao;
    ASSERT_TRUE(n.Locate("ID_LOTE_ABATE", db::Variant(lote)));
    // The release does not stop the editing from starting; the refusal comes only with the Post.
    ControlesDe(d->Negociacao).bNegociacaoPesoVivoLote->Click();
    n.FieldByName("PESO_FAZENDA").SetAsFloat(9000);
    EXPECT_THROW(n.Post(), platform::sys::SilentAbort);
    // The whole list is compared, so the refusal must be the only message shown.
    EXPECT_EQ(driver.MessageTexts(),
              std::vector<std::string> {"Atenção! Operção não permitida, os dados da negociação não podem ser "
                                        "alterados com o Lote Liberado para Faturamento!"});
    EXPECT_EQ(n.State(), db::DataSetState::Edit);
    n.Cancel();
    EXPECT_EQ(valor("SELECT PESO_FAZENDA FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :lote"), 500);
}

TEST_F(DetalheNegociacao, OrderOriginWeightAndYieldGiveRealYieldAndLossesPerHead)
{
    abreDetalhe();
    db::Query& m = tela->MainTable;
    // Without carcasses: all 0.
    m.FieldByName("PESO_ORIGEM").SetAsFloat(50000);
    m.FieldByName("RENDIMENTO_NEGOCIADO").SetAsFloat(54);
    // Setting a field does not move the focus, so the handler that computes on leaving the edit is
    // called directly.
    d->Negociacao.edtPesoOrigemExit(ControlesDe(d->Negociacao).edtPesoOrigem);
    // Even the scale weight is 0 here, although SetUp stored 49000 for the order.
    for (const char* c : {"RENDIMENTO_REAL", "PESO_LIQUIDO_BALANCAO", "QUEBRA_PESO_VIAGEM_CB", "QUEBRA_SOBRA_CB"})
        EXPECT_DOUBLE_EQ(m.FieldByName(c).AsFloat(), 0) << c;

    // 100 carcasses of 26,000 kg in all, 49,000 kg on the scale.
    for (int i = 0; i < 100; ++i)
        carcaca(130, 130);
    d->Negociacao.edtRendimentoNegociadoExit(ControlesDe(d->Negociacao).edtRendimentoNegociado);
    // 26000 / 50000 = 52 %: the real yield is measured on the origin weight and not on the 49000
    // kg of the scale.
    EXPECT_DOUBLE_EQ(m.FieldByName("RENDIMENTO_REAL").AsFloat(), 52);
    EXPECT_DOUBLE_EQ(m.FieldByName("PESO_LIQUIDO_BALANCAO").AsFloat(), 49000);
    // The trip lost 50000 - 49000 = 1000 kg, which is 10 kg for each of the 100 head.
    EXPECT_DOUBLE_EQ(m.FieldByName("QUEBRA_PESO_VIAGEM_CB").AsFloat(), 10);
    // The negotiated 54 % of 50000 is 27000 kg, 1000 more than the 26000 obtained, so 10 kg per
    // head.
    EXPECT_DOUBLE_EQ(m.FieldByName("QUEBRA_SOBRA_CB").AsFloat(), 10);

    // 54.5 % counts as 55 % in the loss or surplus per head.
    m.FieldByName("RENDIMENTO_NEGOCIADO").SetAsFloat(54.5);
    d->Negociacao.edtLucroLoteExit(ControlesDe(d->Negociacao).edtLucroLote);
    // 55 % of 50000 is 27500 kg, 1500 above the 26000 obtained, so 15 per head; an unrounded 54.5
    // % would give 12.5.
    EXPECT_DOUBLE_EQ(m.FieldByName("QUEBRA_SOBRA_CB").AsFloat(), 15);

    // Saved with the order: the typed and computed values, not the scale weight.
    d->B_GravaClick(d->B_Grava);
    EXPECT_EQ(valor("SELECT RENDIMENTO_REAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"), 52);
    EXPECT_EQ(valor("SELECT QUEBRA_SOBRA_CB FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"), 15);
    // The detail is not touched after its save: with d null, TearDown skips both the Cancel and
    // the Free.
    d = nullptr;
}

} // namespace
