// The order detail's lots tab on the demo lot: the price-edit mode behind a supervisor with the
// right, the lot-price save with its refusals, the reason asked for a changed carcass unit value,
// a lot cancelled and returned, and the release for billing with its undo.
#include "module/forms/U_Preview.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheJustificativa.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/lots/U_OrdemCompraLotesRegras.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/engine/Connection.h"
#include "platform/report/Printing.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/GridView.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
using namespace zepta::purchase_orders;

namespace {

// Fixture for the lots tab. A test usually prepares the database first, then opens the detail
// through abreLotes() or abrePesoVivo(), acts on the controls or datasets, and compares with what
// gravado() or a direct query finds stored. Dialogs and messages are answered by expectations
// queued on driver, which must be in place before the action that raises them.
class DetalheLotes : public zepta::test::DetalheTest {
protected:
    // Null until abreLotes() or the test itself opens the detail; editavel(), posta() and
    // gravado() dereference it without a check.
    TF_OrdemCompraDetalhe* d = nullptr;

    void antesDeSincronizar() override
    {
        // The base setup runs first, so the lots script loads on top of the data it put in place.
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra_lotes.sql");
    }
    // Queries again on each call and finds the order by its status 'PE'. A test that changes that
    // status has to keep the number beforehand, as LotListInsertAndDeleteSteps does with oc.
    double ordem()
    {
        return db()
            .queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = 1"
                        " AND SITUACAO = 'PE'")
            .asNumber();
    }
    // Takes the lowest lot of the whole table, with no link to ordem(). It suits the demo data,
    // where the order's list shows a single lot.
    double lote() { return db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber(); }
    // The detail of the demo lot's order on its lots tab.
    void abreLotes()
    {
        abre();
        d = static_cast<TF_OrdemCompraDetalhe*>(DetalheDemonstracao(&ui::Application()));
        d->ShowForm();
        // The change handler is called explicitly after the page is set. Tests call the same
        // handler again later to make the open tab take in rows changed directly in the database.
        d->PageControl2->SetActivePage(d->TabSheet12);
        d->PageControl2Change(d->PageControl2);
    }
    // The lots tab on its live-weight price page; the page's price rows.
    db::Query& abrePesoVivo()
    {
        // Callers first set PESO_MORTO to 0 on the order and TIPO_PESO to 'V' on the price rows,
        // so that the live-weight page has rows to show. The reference returned belongs to the
        // detail and is valid while the detail lives.
        abreLotes();
        auto& precos = PartesDe(d->Lotes).Precos;
        ControlesDe(precos).PageControlPrecosLote->SetActivePage(ControlesDe(precos).TabSheetPesoVivo);
        precos.PageControlPrecosLoteChange(ControlesDe(precos).PageControlPrecosLote);
        return precos.Q_LoteAbatePreco;
    }
    void loginComo(const char* usuario, const char* senha)
    {
        // Call this before the click that opens the login. The handler keeps the two pointers and
        // not copies of the text, so the strings must live until the dialog runs; literals do.
        driver.OnModal("F_LoginOrdemCompra", [usuario, senha](ui::TForm& f) {
            auto& l = static_cast<TF_LoginOrdemCompra&>(f);
            l.Edit1->UserSetText(usuario);
            // TypeText goes to the focused control, so the password box must really have the focus
            // before typing.
            ASSERT_TRUE(l.UserFocus(l.Edit2));
            l.TypeText(senha);
            l.B_Ok->UserClick();
        });
    }
    bool editavel(const char* campo)
    {
        // The name must be that of a column of the price grid: the result of the lookup is used at
        // once.
        return ControlesDe(PartesDe(d->Lotes).Precos)
            .cxGrid1DBBandedTableView1->GetColumnByFieldName(campo)
            ->Editable();
    }
    // Posts the price row; the message the post showed, empty when it was stored.
    std::string posta()
    {
        // A refusal gives the fixed word "abortado"; its text is checked through the answer queued
        // on driver. Other exceptions, such as ConvertError and RecordChangedError, pass through,
        // so tests that expect those call Post themselves.
        try {
            PartesDe(d->Lotes).Precos.Q_LoteAbatePreco.Post();
        } catch (const sys::SilentAbort&) {
            return "abortado";
        }
        return "";
    }
    double gravado(const char* coluna)
    {
        // Reads the database and not the dataset, for the price row the dataset stands on. The
        // argument is joined into the SQL, so it must be a table column: the field "DESCONTO
        // EFETUADO" is stored in DESCONTO. The key goes through long because to_string of a double
        // would add decimals.
        return db()
            .queryValue(std::string("SELECT ") + coluna +
                        " FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE_PRECO = " +
                        std::to_string(long(
                            PartesDe(d->Lotes).Precos.Q_LoteAbatePreco.FieldByName("ID_LOTE_ABATE_PRECO").AsFloat())))
            .asNumber();
    }
};

// Three passes over the same button: login cancelled, login without the right, login with it. The
// right decides on VALOR_UNITARIO alone; QUANTIDADE_ACERTO opens after either good login.
TEST_F(DetalheLotes, PriceEditModeOpensAfterASupervisorLoginAndTheRightGatesOnlyTheCarcassUnitValue)
{
    abreLotes();
    // One lot with two price rows is the state the demo script gives; the later steps rest on it.
    ASSERT_EQ(ConsultasDe(d->Lotes).Q_LoteAbate.RecordCount(), 1);
    ASSERT_EQ(PartesDe(d->Lotes).Precos.Q_LoteAbatePreco.RecordCount(), 2);
    EXPECT_TRUE(ControlesDe(PartesDe(d->Lotes).Precos).SpeedButton1->Enabled()) << "a closed lot not released";
    EXPECT_TRUE(ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento->Enabled());
    EXPECT_FALSE(editavel("VALOR_UNITARIO"));

    // a cancelled login opens nothing
    driver.OnModal("F_LoginOrdemCompra",
                   [](ui::TForm& f) { static_cast<TF_LoginOrdemCompra&>(f).B_Cancel->UserClick(); });
    ControlesDe(PartesDe(d->Lotes).Precos).SpeedButton1->UserClick();
    EXPECT_FALSE(EstadoDe(PartesDe(d->Lotes).Precos).login_alteracao_LoteAbatePreco);
    EXPECT_FALSE(editavel("QUANTIDADE_ACERTO"));

    // a good login opens the mode; without the right the carcass unit value stays closed
    db().execute("UPDATE ZEPTA_RH.FUNCIONARIO SET PERMITE_ALTERAR_PRECOS_LOTE = 0 WHERE USERNAME = 'DEMO'");
    // The right was taken away in the database just before, and the login that follows must
    // already go by the new value.
    loginComo("demo", "demo");
    ControlesDe(PartesDe(d->Lotes).Precos).SpeedButton1->UserClick();
    EXPECT_TRUE(EstadoDe(PartesDe(d->Lotes).Precos).login_alteracao_LoteAbatePreco);
    // The mode also puts the price row in edit, which is why the next pass has to cancel it before
    // it can start afresh.
    EXPECT_TRUE(PartesDe(d->Lotes).Precos.Q_LoteAbatePreco.InEditMode());
    EXPECT_FALSE(editavel("VALOR_UNITARIO"));
    EXPECT_TRUE(editavel("QUANTIDADE_ACERTO"));
    ASSERT_NE(ControlesDe(PartesDe(d->Lotes).Precos).cxGrid1DBBandedTableView1->FocusedColumn(), nullptr);
    EXPECT_EQ(ControlesDe(PartesDe(d->Lotes).Precos).cxGrid1DBBandedTableView1->FocusedColumn()->DataBinding.FieldName,
              "RASTREADO")
        << "the traceability column takes the focus";

    // with the right it opens too
    PartesDe(d->Lotes).Precos.Q_LoteAbatePreco.Cancel();
    db().execute("UPDATE ZEPTA_RH.FUNCIONARIO SET PERMITE_ALTERAR_PRECOS_LOTE = 1 WHERE USERNAME = 'DEMO'");
    loginComo("demo", "demo");
    ControlesDe(PartesDe(d->Lotes).Precos).SpeedButton1->UserClick();
    EXPECT_TRUE(EstadoDe(PartesDe(d->Lotes).Precos).login_alteracao_LoteAbatePreco);
    EXPECT_TRUE(editavel("VALOR_UNITARIO"));
    EXPECT_TRUE(editavel("QUANTIDADE_ACERTO"));
    // Total and net weight are computed from the other cells, so they stay closed even with the
    // right.
    EXPECT_FALSE(editavel("TOTAL"));
    EXPECT_FALSE(editavel("PESO_LIQUIDO"));
}

// Runs one price row through successive saves, each building on the row the last one left: too
// many heads, a good unit value, a new net weight, an empty yield, and a released lot.
TEST_F(DetalheLotes, LotPriceSaveRecomputesAndRefusesBadRows)
{
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0 WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(ordem())}});
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET TIPO_PESO = 'V'");
    db::Query& p = abrePesoVivo();
    ASSERT_EQ(p.RecordCount(), 2);
    // too many settled heads: refused, the row stays in edit
    p.Edit();
    // The lot has 30 heads in all, so 31 is too many whatever the row holds.
    p.FieldByName("QUANTIDADE_ACERTO").SetAsFloat(31);
    driver.Answer(ui::mrOk, kQuantidadeMaior);
    EXPECT_EQ(posta(), "abortado");
    // The refusal must not drop what was typed: the next step corrects the heads and posts the
    // same edit.
    EXPECT_TRUE(p.InEditMode());
    // every settled head of the lot is accepted; the unit value gives the total at the arroba
    p.FieldByName("QUANTIDADE_ACERTO").SetAsFloat(18);
    p.FieldByName("VALOR_UNITARIO").SetAsFloat(260);
    EXPECT_EQ(posta(), "");
    EXPECT_DOUBLE_EQ(gravado("VALOR_UNITARIO"), 260);
    // 9,000 kg are 600 arrobas of 15 kg; at 260 each the total is 156,000.
    EXPECT_DOUBLE_EQ(p.FieldByName("TOTAL").AsFloat(), 9000.0 * 260 / 15);
    // the net weight stored is the one the cells show: gross less discount, at the yield
    p.Edit();
    p.FieldByName("DESCONTO EFETUADO").SetAsFloat(10);
    p.FieldByName("PERCENTUAL_APROVEITAMENTO").SetAsFloat(50);
    p.FieldByName("DESCONTO_PESO").SetAsFloat(5);
    PartesDe(d->Lotes).Precos.AtualizaPesoLiquido();
    // From 9,000 kg gross: less 10 % is 8,100, at a yield of 50 % is 4,050, less 5 kg is 4,045.
    // The order matters: taking the 5 kg off before the yield would give 4,047.50.
    EXPECT_DOUBLE_EQ(p.FieldByName("PESO_LIQUIDO").AsFloat(), 4045);
    EXPECT_EQ(posta(), "");
    EXPECT_DOUBLE_EQ(gravado("PESO_LIQUIDO"), 4045);
    // an empty yield is refused rather than stored as a negative weight
    p.Edit();
    // Read as 0, an empty yield would turn the 8,100 kg into 0 and the 5 kg discount into a net
    // weight of -5.
    p.FieldByName("PERCENTUAL_APROVEITAMENTO").Clear();
    driver.Answer(ui::mrOk, kAproveitamentoVazio);
    EXPECT_EQ(posta(), "abortado");
    // The refused row is still in edit, so it is dropped here; the read that follows shows that
    // nothing of it reached the table.
    p.Cancel();
    EXPECT_DOUBLE_EQ(gravado("PESO_LIQUIDO"), 4045);
    // a released lot's prices are not changed
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = SYSDATE");
    // The release date was written behind the open tab. Running the change handler again brings it
    // into the lot's row, on which the next refusal depends.
    d->PageControl2Change(d->PageControl2);
    p.Edit();
    p.FieldByName("VALOR_UNITARIO").SetAsFloat(999);
    driver.Answer(ui::mrOk, kLoteLiberado);
    EXPECT_EQ(posta(), "abortado");
    // Unlike the refusals above, this one also ends the edit, since there is nothing the user
    // could correct on a released lot.
    EXPECT_FALSE(p.InEditMode());
    EXPECT_DOUBLE_EQ(gravado("VALOR_UNITARIO"), 260);
}

// A gross live weight at or below zero is refused where a grid types it and again when the row is
// saved, naming the column "Peso Bruto"; the stored row keeps its weight and Funrural.
TEST_F(DetalheLotes, AGrossWeightAtOrBelowZeroIsRefusedTypedAndSaved)
{
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0 WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(ordem())}});
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET TIPO_PESO = 'V'");
    db::Query& p = abrePesoVivo();
    ASSERT_FALSE(p.IsEmpty());
    // Both values are taken before anything is tried, because the test ends by comparing the
    // stored row with them.
    const double peso = gravado("PESO"), funrural = gravado("VALOR_DESCONTO_FUNRURAL");
    p.Edit();
    // Zero is the boundary and is refused like the negatives.
    for (const char* texto : {"-300", "-5", "0"}) {
        SCOPED_TRACE(texto);
        // Typed text is checked as it is assigned: SetText throws and the field keeps its former
        // value, so the three tries do not affect one another.
        EXPECT_THROW(p.FieldByName("PESO").SetText(texto), sys::ConvertError);
        EXPECT_DOUBLE_EQ(p.FieldByName("PESO").AsFloat(), peso);
    }
    // SetAsFloat does not go through the check on typed text, so the value reaches the row and the
    // check at Post has to stop it.
    p.FieldByName("PESO").SetAsFloat(-300); // a value a step set, not typed
    try {
        // Post is called directly because the refusal is a ConvertError, which posta() does not
        // catch.
        p.Post();
        ADD_FAILURE() << "stored";
    } catch (const sys::ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "Valor deve ser maior que zero: -300 (campo \"Peso Bruto\")");
    }
    p.Cancel();
    EXPECT_DOUBLE_EQ(gravado("PESO"), peso);
    EXPECT_DOUBLE_EQ(gravado("VALOR_DESCONTO_FUNRURAL"), funrural);
}

// A price row is stored with the net weight, total and Funrural discount its inputs give, whichever
// input changed and however it was changed: here straight on the row, as a step that passes no
// cell does, after the cell had set a Funrural of its own.
TEST_F(DetalheLotes, AStoredPriceRowCarriesTheFunruralOfItsNewTotal)
{
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0, FUNRURAL_LIVRE = 0"
                 " WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(ordem())}});
    // Fixes the yield at 53 % and clears both discounts, so the net weight expected below depends
    // on nothing but the steps of the table.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET TIPO_PESO = 'V', PERCENTUAL_APROVEITAMENTO = 53,"
                 " DESCONTO = 0, DESCONTO_PESO = 0");
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET DIGITA_FUNRURAL_ORDEM_COMPRA = 1");
    db::Query& p = abrePesoVivo();
    ASSERT_FALSE(p.IsEmpty());
    // AliquotaFunrural is a percentage and taxa a fraction: 1.5 becomes 0.015. When the rate is 0
    // the expected amounts use 0.023.
    const double taxa = d->Itens.AliquotaFunrural() > 0 ? d->Itens.AliquotaFunrural() / 100 : 0.023;
    // The steps add up, each saved on top of the last. After the final one the gross weight is
    // 12,000 kg less 2 %, so 11,760, and at 53 % the net weight is 6,232.8 kg.
    struct Passo {
        const char* campo;
        double valor;
    } passos[] = {{"PESO", 11000}, {"PESO", 12000}, {"VALOR_UNITARIO", 280}, {"DESCONTO EFETUADO", 2}};
    // the Funrural a cell left on the row is not the one stored
    p.Edit();
    p.FieldByName("VALOR_DESCONTO_FUNRURAL").SetAsFloat(1);
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.campo);
        // The first step goes on in the edit that already carries the Funrural of 1, so its save
        // has to replace that figure. After a post the row has left edit and is opened again.
        if (!p.InEditMode())
            p.Edit();
        p.FieldByName(passo.campo).SetAsFloat(passo.valor);
        ASSERT_EQ(posta(), "");
        // Recomputed from the stored inputs and not from the dataset, so a figure that was shown
        // but not saved would not pass.
        const double liquido = (gravado("PESO") - gravado("PESO") * gravado("DESCONTO") / 100) * 53 / 100;
        EXPECT_NEAR(gravado("PESO_LIQUIDO"), liquido, 1e-6);
        // The margin of half a cent allows for an amount stored rounded to cents.
        EXPECT_NEAR(gravado("VALOR_DESCONTO_FUNRURAL"), TotalLotePreco(liquido, gravado("VALOR_UNITARIO"), true) * taxa,
                    0.005);
    }
}

// Another workstation stores a price row's discount and settled heads while this one has the lot
// open: this one's save of the unit value keeps them; a discount both changed is refused here.
TEST_F(DetalheLotes, APriceSaveKeepsTheDiscountAndSettledHeadsAnotherWorkstationStored)
{
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0 WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(ordem())}});
    // Both columns start as NULL. The dataset shows the empty discount as 0, so a save that wrote
    // back the shown value, or compared it with the stored one, would disturb the other
    // workstation's figures.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET TIPO_PESO = 'V', DESCONTO = NULL, QUANTIDADE_ACERTO = NULL");
    db::Query& p = abrePesoVivo();
    ASSERT_EQ(p.RecordCount(), 2);
    // The key is kept apart because the second connection needs it for its updates and the lot is
    // read again halfway through the test.
    const db::Value linha(p.FieldByName("ID_LOTE_ABATE_PRECO").AsFloat());
    EXPECT_EQ(p.FieldByName("DESCONTO EFETUADO").AsFloat(), 0) << "an empty discount shows 0";
    db::Connection b = openAsDemo();
    // Comes after this workstation has read the row and before it edits it, so p still holds the
    // old discount and heads when it saves.
    b.execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET DESCONTO = 5, QUANTIDADE_ACERTO = 7"
              " WHERE ID_LOTE_ABATE_PRECO = :l",
              {{"l", linha}});
    p.Edit();
    p.FieldByName("VALOR_UNITARIO").SetAsFloat(260);
    EXPECT_EQ(posta(), "");
    EXPECT_DOUBLE_EQ(gravado("VALOR_UNITARIO"), 260);
    // This dataset never saw the 5 and the 7. They survive because the save leaves alone the
    // columns that were not changed here.
    EXPECT_DOUBLE_EQ(gravado("DESCONTO"), 5);
    EXPECT_DOUBLE_EQ(gravado("QUANTIDADE_ACERTO"), 7);

    // both change the discount: the other's stays and this one is told
    d->PageControl2Change(d->PageControl2);
    // After the second reading the row is sought by its key, and the check that follows makes sure
    // the edit starts from the other workstation's 5.
    ASSERT_TRUE(p.Locate("ID_LOTE_ABATE_PRECO", db::Variant(linha.asNumber())));
    ASSERT_EQ(p.FieldByName("DESCONTO EFETUADO").AsFloat(), 5);
    // Now the same column changes on both sides: read here as 5, stored there as 8, typed here as
    // 10.
    b.execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET DESCONTO = 8 WHERE ID_LOTE_ABATE_PRECO = :l", {{"l", linha}});
    p.Edit();
    p.FieldByName("DESCONTO EFETUADO").SetAsFloat(10);
    try {
        // Called directly, since posta() would let RecordChangedError through anyway and the
        // message has to be compared.
        p.Post();
        ADD_FAILURE() << "the save wrote over the other workstation's discount";
    } catch (const db::RecordChangedError& e) {
        EXPECT_STREQ(e.what(), "Registro alterado por outro usuário. Reabra o registro.");
    }
    // The 8 of the other workstation stands; neither the 10 nor the 5 read earlier replaced it.
    EXPECT_DOUBLE_EQ(gravado("DESCONTO"), 8);
    p.Cancel();
}

// Saves the same changed value twice: first the dialog is cancelled and the save refused, then a
// reason is chosen and both value and reason are stored.
TEST_F(DetalheLotes, AChangedCarcassUnitValueAsksItsReason)
{
    // The question needs the dead-weight setting: the order with PESO_MORTO 1, the price rows of
    // type 'M', and the company parameter that turns the reclassification reasons on.
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 1 WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(ordem())}});
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET TIPO_PESO = 'M'");
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET UTILIZA_MOTIVO_RECLASSIFICACAO = 1 WHERE CODIGO_EMPRESA = 1");
    abreLotes();
    db::Query& p = PartesDe(d->Lotes).Precos.Q_LoteAbatePreco;
    ASSERT_EQ(p.RecordCount(), 2);
    // OK without a reason keeps the dialog open; Cancel then refuses the save
    p.Edit();
    p.FieldByName("VALOR_UNITARIO").SetAsFloat(255);
    driver.OnModal("F_OrdemCompraDetalheJustificativa", [this](ui::TForm& f) {
        auto& j = static_cast<TF_OrdemCompraDetalheJustificativa&>(f);
        // Queued inside the handler, right before the click that raises it, because the two
        // messages of this dialog belong to different buttons.
        driver.Answer(ui::mrOk, "É necessário informar a Justificativa! ");
        j.B_OK->UserClick();
        EXPECT_EQ(j.GetModalResult(), ui::mrNone) << "the dialog stays open";
        driver.Answer(ui::mrOk, kJustificativaObrigatoria);
        j.B_Cancela->UserClick();
    });
    EXPECT_EQ(posta(), "abortado");
    // The 255 typed earlier is still on the row, so the second post needs no new input.
    EXPECT_TRUE(p.InEditMode());
    // a reason chosen is stored with the row
    driver.OnModal("F_OrdemCompraDetalheJustificativa", [](ui::TForm& f) {
        auto& j = static_cast<TF_OrdemCompraDetalheJustificativa&>(f);
        // Selects the reason by its key; the same 2 is expected in ID_MOTIVO_RECLASSIFICACAO after
        // the save.
        j.DBLookupComboBox1->SetKeyValue(db::Variant(2.0));
        j.B_OK->UserClick();
    });
    EXPECT_EQ(posta(), "");
    EXPECT_DOUBLE_EQ(gravado("VALOR_UNITARIO"), 255);
    EXPECT_DOUBLE_EQ(gravado("ID_MOTIVO_RECLASSIFICACAO"), 2);
}

// Cancels the lot, then declines and accepts its return. The table and the open list are both
// checked after the cancelling, as the list must follow without being read again by the test.
TEST_F(DetalheLotes, ACancelledLotIsCancelledForTheDetailAndTheAuthorityAlike)
{
    // The lot is emptied first: it has no price rows and no heads when the cancelling is asked
    // for.
    db().execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE_PRECO");
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET QUANTIDADE = 0");
    abreLotes();
    driver.Answer(ui::mrYes, "Confirma o cancelamento do Lote 501?");
    PartesDe(d->Lotes).Liberacao.btnCancelaLoteClick(ControlesDe(PartesDe(d->Lotes).Liberacao).btnCancelaLote);
    EXPECT_EQ(db().queryValue("SELECT SITUACAO FROM ZEPTA_PEC.LOTE_ABATE").asText(), "C");
    EXPECT_EQ(ConsultasDe(d->Lotes).Q_LoteAbate.FieldByName("SITUACAO_LOTE").AsString(), "C");
    EXPECT_EQ(ConsultasDe(d->Lotes).Q_LoteAbate.FieldByName("SITUACAO_LOTE_DESCRICAO").AsString(), "Sim");
    driver.Answer(ui::mrNo, "Confirma o retono do Lote 501?");
    PartesDe(d->Lotes).Liberacao.btnRetornaLoteClick(ControlesDe(PartesDe(d->Lotes).Liberacao).btnRetornaLote);
    // Answering No must leave the 'C' as it was, so that the accepted return below is what brings
    // the 'A'.
    EXPECT_EQ(db().queryValue("SELECT SITUACAO FROM ZEPTA_PEC.LOTE_ABATE").asText(), "C");
    driver.Answer(ui::mrYes, "Confirma o retono do Lote 501?");
    PartesDe(d->Lotes).Liberacao.btnRetornaLoteClick(ControlesDe(PartesDe(d->Lotes).Liberacao).btnRetornaLote);
    EXPECT_EQ(db().queryValue("SELECT SITUACAO FROM ZEPTA_PEC.LOTE_ABATE").asText(), "A");
}

// Walks the release through its stops in order: a corral without a lot, a No, a row without
// price-table species, the release itself and its undo. Each obstacle is removed before the next
// click, since it would otherwise stop that click too.
TEST_F(DetalheLotes, ReleaseForBillingChecksThenReleasesAndIsUndone)
{
    abreLotes();
    // The flag is true while the lot may still be released and false once it has been; the checks
    // after the release and after the undo show both changes.
    ASSERT_TRUE(EstadoDe(d->Lotes).liberado_faturamento);
    // a received corral without a lot refuses before the confirmation
    db().execute("INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (900, :o)",
                 {{"o", db::Value(ordem())}});
    db().execute("INSERT INTO ZEPTA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO,"
                 " ID_ESPECIE_GADO, QUANTIDADE) VALUES (901, 900, 1, 30)");
    // Corral 12 holds 30 received heads but no lot, which is the state the release must refuse.
    // Its item is of species 1, hence "Boi gordo" in the message.
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, NUMERO_CURRAL,"
                 " ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE) VALUES (902, NULL, 12, 901, 30)");
    driver.Answer(ui::mrOk,
                  "Atenção!\r\rExiste Curral não alocado para o Abate:\r12 - ( Boi gordo )\r\rVerifique a "
                  "Escala do Abate!");
    // No answer to the confirmation is queued here: the corral check has to stop the release
    // before that question is asked.
    EXPECT_THROW(PartesDe(d->Lotes).Liberacao.b_LiberaFaturamentoClick(
                     ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento),
                 sys::SilentAbort);
    ASSERT_FALSE(driver.Messages().empty());
    EXPECT_EQ(driver.Messages().back().request.title, "Atenção");
    // Gives the corral its lot and so removes the first obstacle for the rest of the test.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_CURRAL SET ID_LOTE_ABATE = :l", {{"l", db::Value(lote())}});
    // No at the confirmation changes nothing
    driver.Answer(ui::mrNo, "Deseja liberar a ordem de compra para o faturamento?");
    // Declining returns normally, whereas a refused release ends in SilentAbort.
    PartesDe(d->Lotes).Liberacao.b_LiberaFaturamentoClick(
        ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento);
    EXPECT_TRUE(db().queryValue("SELECT DATA_LIBERACAO_FAT FROM ZEPTA_PEC.LOTE_ABATE").isNull());
    // a price row without a price-table species is refused
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET ESPECIE_PAUTA = NULL WHERE ID_ESPECIE_GADO = 2");
    // Here the confirmation comes first: a missing price-table species is found after the Yes, so
    // two answers are queued in that order.
    driver.Answer(ui::mrYes, "Deseja liberar a ordem de compra para o faturamento?");
    driver.Answer(ui::mrOk, "Existe Classificação sem Espécie Pauta Preenchida.\rProcesso Interrompido");
    EXPECT_THROW(PartesDe(d->Lotes).Liberacao.b_LiberaFaturamentoClick(
                     ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento),
                 sys::SilentAbort);
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET ESPECIE_PAUTA = 2 WHERE ID_ESPECIE_GADO = 2");
    // released: the grid locked, the button undoes
    if (d->DBE_Comissao->Visible())
        d->MainTable->FieldByName("VALOR_COMISSAO").SetAsFloat(100);
    driver.Answer(ui::mrYes, "Deseja liberar a ordem de compra para o faturamento?");
    PartesDe(d->Lotes).Liberacao.b_LiberaFaturamentoClick(
        ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento);
    EXPECT_FALSE(db().queryValue("SELECT DATA_LIBERACAO_FAT FROM ZEPTA_PEC.LOTE_ABATE").isNull());
    EXPECT_FALSE(EstadoDe(d->Lotes).liberado_faturamento);
    // One button serves both ways, and its hint tells which of the two the next click does.
    EXPECT_EQ(ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento->Hint(),
              "Desfaz Liberação da Ordem de Compra para o Faturamento.");
    EXPECT_FALSE(ControlesDe(PartesDe(d->Lotes).Precos).SpeedButton1->Enabled());
    // undone
    driver.Answer(ui::mrYes, "Deseja desfazer a liberação da ordem de compra para o faturamento?");
    // The same handler undoes the release because the lot now carries a release date; the question
    // asked is the other one.
    PartesDe(d->Lotes).Liberacao.b_LiberaFaturamentoClick(
        ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento);
    EXPECT_TRUE(db().queryValue("SELECT DATA_LIBERACAO_FAT FROM ZEPTA_PEC.LOTE_ABATE").isNull());
    EXPECT_TRUE(EstadoDe(d->Lotes).liberado_faturamento);
    EXPECT_TRUE(ControlesDe(PartesDe(d->Lotes).Precos).SpeedButton1->Enabled());
}

// A release refused by the quota check under quota control (no quota for the day) stamps every
// item "A" awaiting release and shows its refusal once that is stored: while the message is up,
// another workstation saves at once, and the lot is not released.
TEST_F(DetalheLotes, AQuotaRefusalOfTheReleaseWaitsWithTheDatabaseFreeAndKeepsTheItemsAwaiting)
{
    // Turns quota control on, and the deletes below take away the quotas themselves, items before
    // their headers, so that the check finds none for the day.
    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = 1, VALIDAR_COTA_METODO = 'F'");
    db().execute("DELETE FROM ZEPTA_PEC.ITEM_COTA_COMPRA_GADO");
    db().execute("DELETE FROM ZEPTA_PEC.COTA_COMPRA_GADO");
    db().execute("DELETE FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :o",
                 {{"o", db::Value(ordem())}});
    // Leaves the order with a single payment, the whole amount due today, in place of those just
    // deleted.
    db().execute("INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                 " ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO, DATA, PORCENTAGEM) VALUES"
                 " (ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, :o, 1, 'VI', TRUNC(SYSDATE), 100)",
                 {{"o", db::Value(ordem())}});
    // The items start as 'O', so an 'A' found at the end can come from nothing but the refused
    // release.
    db().execute("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO SET SITUACAO = 'O' WHERE ID_ORDEM_COMPRA_GADO = :o",
                 {{"o", db::Value(ordem())}});
    abreLotes();
    if (d->DBE_Comissao->Visible())
        d->MainTable->FieldByName("VALOR_COMISSAO").SetAsFloat(100);
    // Set as the last step of the message's callback. It stays false if the callback does not run
    // or if the other connection cannot commit.
    bool gravouNaOutra = false;
    driver.Answer(ui::mrYes, "Deseja liberar a ordem de compra para o faturamento?");
    driver.Answer(ui::mrOk, "Não Existe Cota Cadastrada para esta Data!", [&] {
        db::Connection::Options curto;
        // With a wait of 200 ms, a lock still held by the release makes the other connection fail
        // quickly instead of hanging the test.
        curto.busyTimeoutMs = 200;
        auto outra = db::Connection::open(folder(), zepta::test::kDemoUser, zepta::test::kDemoPassword, curto);
        db::Transaction t(outra);
        // Touches other orders than the one being released, so what is tried is whether the
        // database can be written and not a conflict over the same row.
        outra.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET OBSERVACAO = 'da outra estação'"
                      " WHERE ID_ORDEM_COMPRA_GADO <> :o",
                      {{"o", db::Value(ordem())}});
        t.commit();
        gravouNaOutra = true;
    });
    EXPECT_THROW(PartesDe(d->Lotes).Liberacao.b_LiberaFaturamentoClick(
                     ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento),
                 sys::SilentAbort);
    // Proves that both the question and the refusal were really shown.
    driver.VerifyAllUsed();
    EXPECT_TRUE(gravouNaOutra);
    EXPECT_TRUE(db().queryValue("SELECT DATA_LIBERACAO_FAT FROM ZEPTA_PEC.LOTE_ABATE").isNull());
    // MIN and MAX joined give "AA" when the items agree; a single item left at 'O' would give
    // "AO".
    EXPECT_EQ(db().queryValue("SELECT MIN(SITUACAO) || MAX(SITUACAO) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO"
                              " WHERE ID_ORDEM_COMPRA_GADO = :o",
                              {{"o", db::Value(ordem())}})
                  .asText(),
              "AA");
}

// Presses the slip button in three situations: nothing weighed, a layout that is previewed, and a
// layout that falls back to the default text slip.
TEST_F(DetalheLotes, TheSlipButtonPostsAPendingPriceAndPrintsTheLayoutConfigured)
{
    abreLotes();
    // The queue keeps the jobs in memory for inspection. It is declared before the guard that puts
    // it in use, so it is destroyed after it.
    platform::report::MemoryPrintQueue fila({"Matricial"}, "Matricial");
    platform::report::ScopedPrintQueue usa(fila);
    ASSERT_TRUE(ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->Enabled());
    // no weighings: the message and nothing printed
    driver.Answer(ui::mrOk, "Não há dados para impressão do relatório!");
    ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
    EXPECT_TRUE(fila.sent.empty());

    // One weighing row carries two carcass halves, 130.5 and 129.5 kg; the printed line joins them
    // and shows their sum, 260,00.
    db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                 " ID_CLASSIFICACAO_PESAGEM, CARCACA1, PESO1, CARCACA2, PESO2, ID_TIPIFICACAO_GADO,"
                 " ID_QUALIDADE_CARCACA) VALUES (1, :l, 1, 1, 1, 130.5, 2, 129.5, 101, 1)",
                 {{"l", db::Value(lote())}});
    // a page-report layout is previewed, not sent to the text printer
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = 'layout_h'");
    driver.OnModal("F_Preview", [](ui::TForm& f) { static_cast<zepta::forms::TF_Preview&>(f).B_Sair->UserClick(); });
    ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
    driver.VerifyAllUsed();
    // A previewed layout must leave the print queue empty, as the case without weighings did.
    EXPECT_TRUE(fila.sent.empty());

    // an unknown layout prints the default slip; a lot price left in edit is stored first
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = 'LAYOUT_Z',"
                 " LAYOUT_PESAGEM_CARCACA = 'LAYOUT_A'");
    // Leaves the price row open with a change not yet saved, as a user would who goes straight to
    // the print button.
    PartesDe(d->Lotes).Precos.Q_LoteAbatePreco.Edit();
    // (a value the row does not derive from its other cells)
    PartesDe(d->Lotes).Precos.Q_LoteAbatePreco.FieldByName("JUSTIFICATIVA_ALTERACAO_VALOR").SetAsString("conferido");
    // Accepts the print dialog of the text slip; queued before the click, like the other answers.
    driver.AnswerPrint(true);
    ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
    EXPECT_FALSE(PartesDe(d->Lotes).Precos.Q_LoteAbatePreco.InEditMode());
    EXPECT_EQ(
        db().queryValue("SELECT JUSTIFICATIVA_ALTERACAO_VALOR FROM ZEPTA_PEC.LOTE_ABATE_PRECO"
                        " WHERE ID_LOTE_ABATE_PRECO = " +
                        std::to_string(long(
                            PartesDe(d->Lotes).Precos.Q_LoteAbatePreco.FieldByName("ID_LOTE_ABATE_PRECO").AsFloat())))
            .asText(),
        "conferido");
    // An ASSERT, because the lines after it index the first job.
    ASSERT_EQ(fila.sent.size(), 1u);
    EXPECT_TRUE(fila.sent[0].job.raw);
    EXPECT_NE(fila.sent[0].bytes.find("PECUARISTA:"), std::string::npos);
    EXPECT_NE(fila.sent[0].bytes.find("0001 130,50 0002 129,50 = 260,00 Bo"), std::string::npos) << "variant A";
}

} // namespace

// The figures: 9,000 kg are 600 arrobas at 250, so 150,000; 5,400 kg are 360 at 230, so 82,800;
// together 232,800. The loyalty bonus of 2 % is 4,656 and the quality bonus of 0.25 % + 0.25 % is
// 1,164.
TEST_F(DetalheLotes, ValuePanelShowsTheLotsValueWithItsBonuses)
{
    const std::string oc = std::to_string(long(ordem()));
    const std::string lt = std::to_string(long(lote()));
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET FUNRURAL_LIVRE = 1, PARTICIPA_PROGRAMA_BONUS = 1"
                 " WHERE ID_ORDEM_COMPRA_GADO = " +
                 oc);
    db().execute("INSERT INTO ZEPTA_PEC.BONUS_PECUARISTA (ID_ENTIDADE, PERCENTUAL_FIDELIDADE)"
                 " SELECT ID_ENTIDADE_PROPRIETARIO, 2 FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = " +
                 oc);
    // The age percentage is left NULL on purpose: it must count as zero, not turn the whole
    // quality bonus into NULL.
    db().execute("INSERT INTO ZEPTA_PEC.BONUS_PECUARISTA_LOTE (ID_LOTE_ABATE, PERCENTUAL_UE, PERCENTUAL_PESO,"
                 " PERCENTUAL_ACABAMENTO, PERCENTUAL_IDADE) VALUES (" +
                 lt + ", 1, 0.25, 0.25, NULL)");
    abreLotes();
    // 9,000 kg at 250.00 and 5,400 kg at 230.00 the arroba; a Funrural-free order
    db::DataSet& t = PartesDe(d->Lotes).Precos.Q_TotalLAPreco;
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(t.FieldByName("TOTAL_CABECAS").AsFloat(), 30);
    EXPECT_DOUBLE_EQ(t.FieldByName("TOTAL_GERAL").AsFloat(), 232800);
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR_FUNRURAL").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(t.FieldByName("BONUS_FIDELIDADE").AsFloat(), 4656);
    EXPECT_DOUBLE_EQ(t.FieldByName("BONUS_UE").AsFloat(), 0) << "the lot is not enabled for the EU";
    EXPECT_DOUBLE_EQ(t.FieldByName("BONUS_QUALIDADE").AsFloat(), 1164);
    EXPECT_EQ(d->DBText18->Caption(), "232.800,00");
    // The value with bonuses: 232,800 + 4,656 + 1,164 = 238,620. The EU bonus has a percentage but
    // is not added yet.
    EXPECT_EQ(d->DBText19->Caption(), "238.620,00");
    EXPECT_EQ(d->DBText21->Caption(), "2,00");

    // ticking the EU box posts the lot and the EU bonus follows
    db::Query& l = ConsultasDe(d->Lotes).Q_LoteAbate;
    // Nothing is reopened by the test: posting the lot must itself refresh the totals that t
    // refers to.
    l.Edit();
    l.FieldByName("HABILITADO_UE").SetAsInteger(1);
    l.Post();
    EXPECT_DOUBLE_EQ(t.FieldByName("BONUS_UE").AsFloat(), 2328);
    // The 1 % for the EU adds 2,328 to the 238,620.
    EXPECT_EQ(d->DBText19->Caption(), "240.948,00");
    EXPECT_EQ(d->DBText17->Caption(), "2.328,00");
}

// The settlement of 1,000 covers two lots, so this one bears 500, and 232,800 less 500 leaves
// 232,300.
TEST_F(DetalheLotes, ValuePanelTakesTheSettlementsFunruralSharedAmongTheirLots)
{
    const std::string oc = std::to_string(long(ordem()));
    const std::string lt = std::to_string(long(lote()));
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET FUNRURAL_LIVRE = 0, PARTICIPA_PROGRAMA_BONUS = 0"
                 " WHERE ID_ORDEM_COMPRA_GADO = " +
                 oc);
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET IMPRIME_INSS = 1");
    // a settlement of this lot and another, and a cancelled one
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, ENCERRADO, FUNRURAL)"
                 " VALUES (9001, " +
                 oc + ", 0, 0, 1000)");
    // Cancelled but linked to this lot as well. Were it counted, the 700 would raise the Funrural
    // to 1,200.
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, ENCERRADO, FUNRURAL)"
                 " VALUES (9002, " +
                 oc + ", 1, 0, 700)");
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (9001, " + lt + ")");
    // The second lot exists merely as a link row, and that is enough to halve the amount: the
    // share goes by the number of links and not by weight or value.
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (9001, 999999)");
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (9002, " + lt + ")");
    abreLotes();
    db::DataSet& t = PartesDe(d->Lotes).Precos.Q_TotalLAPreco;
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR_FUNRURAL").AsFloat(), 500);
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR_LIQUIDO").AsFloat(), 232300);
    EXPECT_EQ(d->DBText20->Caption(), "500,00");
}

// A closed settlement of the focused lot holds the whole order as the detail shows: every control
// and menu of the detail's tabs is off, Leave alone stays.
TEST_F(DetalheLotes, AClosedSettlementOfTheLotLocksEveryTabButLeave)
{
    // A closed, uncancelled settlement linked to the lot is stored before the detail is opened, so
    // the lock has to be found while the detail loads.
    const std::string oc = std::to_string(long(ordem()));
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET GERA_FATURAMENTO_ORDEM_COMPRA = 0");
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, ENCERRADO, FUNRURAL)"
                 " VALUES (9001, " +
                 oc + ", 0, 1, 0)");
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (9001, " +
                 std::to_string(long(lote())) + ")");
    // The lots tab is not visited, unlike in abreLotes(): the lock must already hold when the form
    // has just been shown.
    abre();
    d = static_cast<TF_OrdemCompraDetalhe*>(DetalheDemonstracao(&ui::Application()));
    d->ShowForm();
    EXPECT_TRUE(d->B_Sair->Enabled());
    // Samples from different parts of the detail, the lots' slip button and the terms of the
    // header, as the lock must reach beyond the lots tab.
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {
             ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3, ControlesDe(d->Cabecalho.Termos).DBCheckBox2,
             ControlesDe(d->Cabecalho.Termos).DBCheckBox4, ControlesDe(d->Cabecalho.Termos).cxDBRadioGroupNegociacao})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    for (const char* menu : {"Detalhe1", "Adiciona5", "Exclui5", "Detalhes1", "MenuItem12", "Adiciona4", "Modifica4",
                             "Exclui4", "MenuItem7"}) {
        // Menu items are found by component name. The null check is an ASSERT because the next
        // line uses the pointer.
        auto* item = d->FindComponent<ui::TMenuItem>(menu);
        ASSERT_NE(item, nullptr) << menu;
        EXPECT_FALSE(item->Enabled()) << menu;
    }
    // The payment grid is locked through its editing option and not by disabling a control.
    EXPECT_FALSE(ControlesDe(d->Pagamento).view_FormaPagamento->OptionsData.Editing);
}

// The lot-price list shows each class's discount with its unit, the age band's description, the
// bonus unit, the rows' shares, and the lot's settlement values with what is left to pay.
TEST_F(DetalheLotes, LotPriceListShowsDiscountsAgeAndTheLotsSettlementValues)
{
    const db::Value oc(ordem()), lt(lote());
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET CODIGO_INDICE = 1, FUNRURAL_LIVRE = 0"
                 " WHERE ID_ORDEM_COMPRA_GADO = :oc",
                 {{"oc", oc}});
    // The two classes take the two kinds of discount, 'P' shown as "%" and 'V' as "R$", so each
    // row proves one unit.
    db().execute("UPDATE ZEPTA_PEC.CLASSIFICACAO_PESAGEM SET TIPO_DESCONTO = 'P', VALOR_DESCONTO = 2"
                 " WHERE ID_CLASSIFICACAO_PESAGEM = 1");
    db().execute("UPDATE ZEPTA_PEC.CLASSIFICACAO_PESAGEM SET TIPO_DESCONTO = 'V', VALOR_DESCONTO = 5"
                 " WHERE ID_CLASSIFICACAO_PESAGEM = 3");
    db().execute("INSERT INTO ZEPTA_PEC.IDADE (ID_IDADE, DESCRICAO, MESES_INICIO, MESES_FIM)"
                 " VALUES (1, '24 a 36 meses', 24, 36)");
    // The rows get Funrural discounts of 10 and 20. They stay unused while the settlement's 300
    // applies and count as 30 once the order is free of Funrural.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET ID_IDADE = 1, VALOR_DESCONTO_FUNRURAL = 10"
                 " WHERE ID_CLASSIFICACAO_PESAGEM = 1");
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET TIPO_BONUS = 'P', VALOR_DESCONTO_FUNRURAL = 20"
                 " WHERE ID_CLASSIFICACAO_PESAGEM = 3");
    // one settlement counts; the cancelled one and the other tax kinds and invoice types do not
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, VALOR_ADIANTAMENTO,"
                 " DESPESAS, FUNRURAL) VALUES (901, :oc, 0, 1000, 100, 300)",
                 {{"oc", oc}});
    // The cancelled settlement has 5,000 in each amount, so that counting any of them would show
    // at once in the totals.
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, VALOR_ADIANTAMENTO,"
                 " DESPESAS, FUNRURAL) VALUES (902, :oc, 1, 5000, 5000, 5000)",
                 {{"oc", oc}});
    for (int acerto : {901, 902})
        db().execute("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (:a, :l)",
                     {{"a", db::Value(acerto)}, {"l", lt}});
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, SEQUENCIAL_NOTA_ENTRADA, TIPO_NOTA)"
                 " VALUES (901, 7001, 'E')");
    db().execute("INSERT INTO ZEPTA_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, SEQUENCIAL_NOTA_ENTRADA, TIPO_NOTA)"
                 " VALUES (901, 7002, 'C')");
    const char* tributo = "INSERT INTO ZEPTA_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA,"
                          " SEQUENCIAL_NOTA_ENTRADA, TIPO_IMPOSTO, TIPO_TRIBUTACAO, IMPOSTO_CREDITADO)"
                          " VALUES (:s, :n, :i, :t, :v)";
    // Columns are key, invoice, tax kind, taxation type and amount. The first two rows must arrive
    // as IRRF 40 and CSLL 25. The 999s must not count: one has taxation type 2, the other belongs
    // to invoice 7002 of type 'C'.
    const int tributos[][5] = {{1, 7001, 5, 1, 40}, {2, 7001, 11, 1, 25}, {3, 7001, 5, 2, 999}, {4, 7002, 5, 1, 999}};
    for (const auto& t : tributos)
        db().execute(tributo,
                     {{"s", db::Value(t[0])},
                      {"n", db::Value(t[1])},
                      {"i", db::Value(t[2])},
                      {"t", db::Value(t[3])},
                      {"v", db::Value(t[4])}});
    abreLotes();
    db::Query& p = PartesDe(d->Lotes).Precos.Q_LoteAbatePreco;
    ASSERT_EQ(p.RecordCount(), 2);
    // The row of class 1 comes first and that of class 3 second; the expectations below depend on
    // this order.
    p.First();
    EXPECT_DOUBLE_EQ(p.FieldByName("DESCONTO_CLASSIFICACAO").AsFloat(), 2);
    EXPECT_EQ(p.FieldByName("UNIDADE_DESCONTO").AsString(), "%");
    EXPECT_EQ(p.FieldByName("DESC_IDADE").AsString(), "24 a 36 meses");
    EXPECT_EQ(p.FieldByName("UNIDADE_BONUS").AsString(), "R$");
    // 150,000.00 of 232,800.00, the row alone in its species
    EXPECT_NEAR(p.FieldByName("PERCENTUAL_TOTAL").AsFloat(), 64.43, 1e-9);
    // 150,000 / 232,800 is 64.433 %. The tiny margin means the query must give it already rounded
    // to two decimals; the other row's 35.57 completes the 100.
    EXPECT_NEAR(p.FieldByName("PERCENTUAL_ESPECIE").AsFloat(), 64.43, 1e-9);
    // Settlement 901 has one lot, so its amounts arrive whole. What is left to pay is 232,800 -
    // 100 - 1,000 - 300 - 40 - 25 = 231,335.
    const struct {
        const char* campo;
        double valor;
    } doLote[] = {
        {"TOTAL_GERAL", 232800},      {"DESPESAS", 100},
        {"VALOR_ADIANTAMENTO", 1000}, {"FUNRURAL", 300},
        {"VALOR_FUNRURAL", 300},      {"VALOR_IRRF", 40},
        {"VALOR_CSLL", 25},           {"VALOR_TOTAL_GERAL", 232800 - 100 - 1000 - 300 - 40 - 25},
    };
    for (const auto& c : doLote)
        EXPECT_DOUBLE_EQ(p.FieldByName(c.campo).AsFloat(), c.valor) << c.campo;
    p.Next();
    EXPECT_DOUBLE_EQ(p.FieldByName("DESCONTO_CLASSIFICACAO").AsFloat(), 5);
    EXPECT_EQ(p.FieldByName("UNIDADE_DESCONTO").AsString(), "R$");
    EXPECT_EQ(p.FieldByName("UNIDADE_BONUS").AsString(), "%");
    EXPECT_TRUE(p.FieldByName("DESC_IDADE").IsNull());
    EXPECT_NEAR(p.FieldByName("PERCENTUAL_TOTAL").AsFloat(), 35.57, 1e-9);
    EXPECT_NEAR(p.FieldByName("PERCENTUAL_ESPECIE").AsFloat(), 35.57, 1e-9);
    EXPECT_DOUBLE_EQ(p.FieldByName("VALOR_TOTAL_GERAL").AsFloat(), 231335) << "the lot's values repeat";

    // a Funrural-free order withholds no settlement Funrural: the rows' discounts count instead
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET FUNRURAL_LIVRE = 1 WHERE ID_ORDEM_COMPRA_GADO = :oc",
                 {{"oc", oc}});
    // Reads the price list again, since the order's flag was changed in the database. The amount
    // left becomes 232,800 - 100 - 1,000 - 30 - 40 - 25 = 231,605.
    PartesDe(d->Lotes).Precos.AbrePrecosLote();
    EXPECT_DOUBLE_EQ(p.FieldByName("FUNRURAL").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(p.FieldByName("VALOR_FUNRURAL").AsFloat(), 30);
    EXPECT_DOUBLE_EQ(p.FieldByName("VALOR_TOTAL_GERAL").AsFloat(), 232800 - 100 - 1000 - 30 - 40 - 25);
}

// The lot list's columns as the lot's receipts, settlements and billing situation give them, each
// read again from the stored lot.
TEST_F(DetalheLotes, LotListColumnsFollowTheStoredLot)
{
    const db::Value oc(ordem()), lt(lote());
    abreLotes();
    // The property must have a city, because the town and state expected below come from a join on
    // it.
    const auto propriedade = db().queryValue("SELECT MIN(ID_PROPRIEDADE_RURAL) FROM ZEPTA_PEC.PROPRIEDADE_RURAL"
                                             " WHERE ID_CIDADE IS NOT NULL");
    ASSERT_FALSE(propriedade.isNull());
    // Fetches the expected text from the database itself, so the table does not depend on the
    // names in the demo data. It runs while the table is built, before the first case changes
    // anything.
    const auto daPropriedade = [&](const char* coluna) {
        return db()
            .queryValue(std::string("SELECT ") + coluna +
                            " FROM ZEPTA_PEC.PROPRIEDADE_RURAL P, ZEPTA_FIN.CIDADE C"
                            " WHERE C.ID_CIDADE = P.ID_CIDADE AND P.ID_PROPRIEDADE_RURAL = :p",
                        {{"p", propriedade}})
            .asText();
    };
    struct Caso {
        const char* nome;
        // Statements run before the check. Nothing is undone between cases, so each builds on
        // those above it, and an empty list looks at another column of the same state.
        std::vector<std::string> sql;
        const char* campo;
        // "<null>" and "!<null>" stand for a NULL and for any value at all; other texts are
        // compared as they are. EXISTE_ACERTO needs this: NULL with no closed settlement, "0" when
        // the closed one is cancelled.
        std::string esperado; // "<null>": empty
    } casos[] = {
        {"no settlement", {}, "EXISTE_ACERTO", "<null>"},
        {"an open settlement does not count",
         {"INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, ENCERRADO) VALUES (931, :oc, 0, "
          "0)",
          "INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (931, :lt)"},
         "EXISTE_ACERTO",
         "<null>"},
        {"a closed settlement",
         {"INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, ENCERRADO) VALUES (932, :oc, 0, "
          "1)",
          "INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (932, :lt)"},
         "EXISTE_ACERTO",
         "1"},
        {"every closed settlement cancelled",
         {"UPDATE ZEPTA_PEC.ACERTO SET CANCELADO = 1 WHERE ID_ACERTO = 932"},
         "EXISTE_ACERTO",
         "0"},
        {"released through the workflow",
         {"UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = NULL, DATA_LIBERACAO_FAT_WF = TRUNC(SYSDATE)"
          " WHERE ID_LOTE_ABATE = :lt"},
         "DATA_LIBERACAO_FAT",
         "!<null>"},
        {"no billing situation reads active",
         {"UPDATE ZEPTA_PEC.LOTE_ABATE SET SITUACAO = NULL WHERE ID_LOTE_ABATE = :lt"},
         "SITUACAO_LOTE",
         "A"},
        {"... and not cancelled", {}, "SITUACAO_LOTE_DESCRICAO", "Não"},
        {"cancelled",
         {"UPDATE ZEPTA_PEC.LOTE_ABATE SET SITUACAO = 'C' WHERE ID_LOTE_ABATE = :lt"},
         "SITUACAO_LOTE_DESCRICAO",
         "Sim"},
        {"EU flag of the order's property while nothing is received",
         {"UPDATE ZEPTA_PEC.PROPRIEDADE_RURAL SET HABILITADO_UE = 1 WHERE ID_PROPRIEDADE_RURAL ="
          " (SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :oc)"},
         "PROPRIEDADE_HABILITADO_UE",
         "1"},
        {"received heads allocated to the lot",
         {"INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL)"
          " VALUES (940, :oc, :pr)",
          "INSERT INTO ZEPTA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO,"
          " ID_ESPECIE_GADO, QUANTIDADE) VALUES (941, 940, 1, 25)",
          "INSERT INTO ZEPTA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, NUMERO_CURRAL,"
          " ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE) VALUES (942, :lt, 7, 941, 25)",
          "UPDATE ZEPTA_PEC.PROPRIEDADE_RURAL SET HABILITADO_UE = 0 WHERE ID_PROPRIEDADE_RURAL = :pr"},
         "QUANTIDADE",
         "25"},
        {"... the received property's town", {}, "CIDADE", daPropriedade("C.DESCRICAO")},
        {"... its state", {}, "UF", daPropriedade("C.UF")},
        {"... its description", {}, "PROPRIEDADE_RURAL", daPropriedade("P.DESCRICAO")},
        {"... and its EU flag rather than the order's", {}, "PROPRIEDADE_HABILITADO_UE", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The three binds go with each statement, whichever of them it names.
        for (const std::string& sql : c.sql)
            db().execute(sql, {{"oc", oc}, {"lt", lt}, {"pr", db::Value(propriedade.asInteger())}});
        // The changes were made behind the open list, so it is read again before the field is
        // fetched.
        d->Lotes.ReleLotes();
        const db::Field& f = ConsultasDe(d->Lotes).Q_LoteAbate.FieldByName(c.campo);
        if (c.esperado == "<null>")
            EXPECT_TRUE(f.IsNull()) << f.AsString();
        else if (c.esperado == "!<null>")
            EXPECT_FALSE(f.IsNull());
        else
            EXPECT_EQ(f.AsString(), c.esperado);
    }
}

// A lot row added in the list takes its key from the lots' sequence and the order's slaughter
// date; a lot deleted from the list recomputes the order's purchase authority, only for an order
// that counts in it.
TEST_F(DetalheLotes, LotListInsertAndDeleteSteps)
{
    // Kept before the status changes: ordem() looks for 'PE' and would no longer find this order
    // once the loop has set 'FE'.
    const db::Value oc(ordem());
    abreLotes();
    db::Query& l = ConsultasDe(d->Lotes).Q_LoteAbate;
    const double proximo =
        db().queryValue("SELECT NVL(MAX(ID_LOTE_ABATE), 0) + 1 FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
    l.Append();
    // At least and not exactly the next number, because a sequence may already have run ahead of
    // the highest stored key.
    EXPECT_GE(l.FieldByName("ID_LOTE_ABATE").AsFloat(), proximo);
    EXPECT_EQ(l.FieldByName("Data").AsString(), d->MainTable->FieldByName("Data Abate").AsString());
    // Drops the new row; only its default values were of interest, and the list goes back to the
    // stored lots.
    l.Cancel();

    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 1 WHERE CODIGO_EMPRESA = 1");
    // The parameters were loaded when the detail opened, so they are reopened to see the purchase
    // authority just turned on.
    d->Q_Parametros.Close();
    d->Q_Parametros.Open();
    db().execute("INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                 " ID_ORDEM_COMPRA_GADO, FORMA_PAGAMENTO, DATA, PORCENTAGEM, VALOR_PARCELA)"
                 " VALUES (950, :oc, 'VI', TRUNC(SYSDATE) + 40, 100, 1000)",
                 {{"oc", oc}});
    // The day matches the instalment's date, 40 days ahead. The purchased value starts at -1, a
    // figure no sum of instalments gives, so a row that was not recomputed can be told from one
    // recomputed to 0.
    db().execute("INSERT INTO ZEPTA_PEC.ALCADA_COMPRA_DIARIA (ID_ALCADA_COMPRA_DIARIA, CODIGO_EMPRESA, DATA,"
                 " CAIXA_PREVISTO, VALOR_COMPRADO, VALOR_FATURADO, CAIXA_DISPONIVEL)"
                 " VALUES (951, 1, TRUNC(SYSDATE) + 40, 5000, -1, 0, 5001)");
    const auto comprado = [this] {
        return db()
            .queryValue("SELECT VALOR_COMPRADO FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA WHERE ID_ALCADA_COMPRA_DIARIA = 951")
            .asNumber();
    };
    // A pending order must leave the -1 untouched; with 'FE' the recomputation finds the single
    // instalment of 1,000.
    const struct {
        const char* situacao;
        double comprado;
    } casos[] = {{"PE", -1}, {"FE", 1000}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :s WHERE ID_ORDEM_COMPRA_GADO = :oc",
                     {{"s", db::Value(c.situacao)}, {"oc", oc}});
        // The status is changed in the open order row as well as in the table, so both agree when
        // the lot is deleted.
        d->MainTable->Edit();
        d->MainTable->FieldByName("Situação").SetAsString(c.situacao);
        // Read again in each pass, since the first one deletes a row from the list; the ASSERT
        // makes sure the second also has a lot to delete.
        d->Lotes.ReleLotes();
        ASSERT_FALSE(l.IsEmpty());
        l.Delete();
        EXPECT_DOUBLE_EQ(comprado(), c.comprado);
    }
}

// The settlement remark typed in its memo is stored with the lot by the list's save; the lot's
// billing situation stays.
TEST_F(DetalheLotes, SettlementRemarkIsStoredWithTheLot)
{
    // The lot is cancelled beforehand so that a save which reset the billing situation would be
    // noticed at the end.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET SITUACAO = 'C'");
    abreLotes();
    EXPECT_EQ(ControlesDe(d->Lotes).gbObsAcerto->Caption(), "Observação para o Acerto");
    // An ASSERT, since typing into a memo that cannot take the focus would prove nothing about the
    // save.
    ASSERT_TRUE(ControlesDe(d->Lotes).DBMemoObsAcerto->CanFocus());
    ControlesDe(d->Lotes).DBMemoObsAcerto->SetFocus();
    ControlesDe(d->Lotes).DBMemoObsAcerto->UserSetText("Descontar o frete\r\ndo acerto");
    // Leaving the memo is what passes the typed text on to the lot's row.
    ControlesDe(d->Lotes).cxGrid2->SetFocus();
    // The move to the grid may already have saved the row, so Post is called just when an edit is
    // still open.
    if (ConsultasDe(d->Lotes).Q_LoteAbate.InEditMode())
        ConsultasDe(d->Lotes).Q_LoteAbate.Post();
    EXPECT_EQ(db().queryValue("SELECT OBSERVACOES_ACERTO FROM ZEPTA_PEC.LOTE_ABATE").asText(),
              "Descontar o frete\r\ndo acerto");
    EXPECT_EQ(db().queryValue("SELECT SITUACAO FROM ZEPTA_PEC.LOTE_ABATE").asText(), "C");
    d->Lotes.ReleLotes();
    // After a fresh read the memo must show the same text, line break included.
    EXPECT_EQ(ControlesDe(d->Lotes).DBMemoObsAcerto->Text(), "Descontar o frete\r\ndo acerto");
}

// A changed weighed species recomputes the row's net weight, as its other class cells do.
TEST_F(DetalheLotes, AChangedWeighedSpeciesRecomputesTheNetWeight)
{
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0 WHERE ID_ORDEM_COMPRA_GADO = :oc",
                 {{"oc", db::Value(ordem())}});
    // The net weight is set to a wrong 1 on purpose: the 445 expected later can then come from the
    // recomputation alone.
    db().execute(
        "UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET PESO = 500, DESCONTO = 10, DESCONTO_PESO = 5, PESO_LIQUIDO = 1");
    abreLotes();
    db::Query& p = PartesDe(d->Lotes).Precos.Q_LoteAbatePreco;
    ASSERT_FALSE(p.IsEmpty());
    ui::TcxGridDBBandedTableView& v = *ControlesDe(PartesDe(d->Lotes).Precos).cxGrid1DBBandedTableView1;
    ui::TcxGridDBColumn* especie = v.GetColumnByFieldName("ESPECIE PESAGEM");
    // Opens the column by hand, which spares the test the supervisor login that normally precedes
    // editing.
    especie->SetEditable(true);
    especie->SetFocusable(true);
    p.Edit();
    // Goes through the grid cell and not the field, because the recomputation hangs on the cell
    // being edited.
    ASSERT_TRUE(v.UserEditCell(0, especie, "Vaca gorda"));
    EXPECT_EQ(p.FieldByName("ESPECIE PESAGEM").AsString(), "Vaca gorda");
    EXPECT_DOUBLE_EQ(p.FieldByName("PESO_LIQUIDO").AsFloat(), 445); // 500 less 10 %, less 5 kg
    p.Cancel();
}

// Lot prices: selected rows white on dark blue, refused rows red, the others black; lots: the
// cancelled ones red.
TEST_F(DetalheLotes, RowColoursOfBothGrids)
{
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET SITUACAO_APROVACAO = 'R' WHERE ID_ESPECIE_GADO = 2");
    abreLotes();
    ui::TcxGridDBBandedTableView& v = *ControlesDe(PartesDe(d->Lotes).Precos).cxGrid1DBBandedTableView1;
    ASSERT_EQ(v.RowCount(), 2);
    ui::TcxGridDBColumn& coluna = *v.GetColumnByFieldName("TOTAL");
    // Finds the refused row by its value and does not assume the sort order. Taking the other as 1
    // - refused works because exactly two rows were asserted.
    const int refused = v.Value(0, *v.GetColumnByFieldName("SITUACAO_APROVACAO")).asText() == "R" ? 0 : 1;
    const int other = 1 - refused;
    ASSERT_TRUE(v.UserClickCell(other, &coluna));
    const ui::CellStyle selecionada = v.CellStyleAt(other, coluna);
    EXPECT_EQ(selecionada.color, ui::RGB(10, 36, 106));
    EXPECT_EQ(selecionada.fontColor, ui::clWhite);
    EXPECT_EQ(v.CellStyleAt(refused, coluna).fontColor, ui::clRed);
    // Selects the refused row: the selection colours must win over the red, and the row left
    // behind must go back to black.
    ASSERT_TRUE(v.UserClickCell(refused, &coluna));
    EXPECT_EQ(v.CellStyleAt(refused, coluna).color, ui::RGB(10, 36, 106)) << "selected, even when refused";
    EXPECT_EQ(v.CellStyleAt(refused, coluna).fontColor, ui::clWhite);
    EXPECT_EQ(v.CellStyleAt(other, coluna).fontColor, ui::clBlack);

    ui::TcxGridDBTableView& lotes = *ControlesDe(d->Lotes).cxGrid2DBTableView1;
    ui::TcxGridDBColumn& lote = *lotes.GetColumnByFieldName("Lote");
    EXPECT_EQ(lotes.CellStyleAt(0, lote).fontColor, ui::clBlack);
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET SITUACAO = 'C'");
    // The list holds the lot as it was read, so the new situation colours the row only after a
    // reread.
    d->Lotes.ReleLotes();
    EXPECT_EQ(lotes.CellStyleAt(0, lote).fontColor, ui::clRed);
}

// The reclassification dialog may close the lot: once it ends, the lot's row is the stored one
// and its buttons follow it, with no leaving and entering of the tab.
TEST_F(DetalheLotes, TheLotRowAndButtonsFollowWhatTheReclassificationStored)
{
    // Opens the lot again, which explains the two buttons asserted as disabled below: price
    // editing and release both need a closed lot.
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = NULL, USUARIO_ENCERRAMENTO = NULL");
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 1 WHERE ID_ORDEM_COMPRA_GADO = :oc",
                 {{"oc", db::Value(ordem())}});
    abreLotes();
    ASSERT_FALSE(ControlesDe(PartesDe(d->Lotes).Precos).SpeedButton1->Enabled());
    ASSERT_FALSE(ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento->Enabled());
    // Stands in for the reclassification: it closes the lot in the database, as the real dialog
    // may, and then closes itself.
    driver.OnModal("F_ReclassificacaoPesagens", [this](ui::TForm& f) {
        db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = SYSDATE, USUARIO_ENCERRAMENTO = USER");
        f.Close();
    });
    // The test calls neither ReleLotes nor the tab's change handler afterwards, so the button's
    // own handler has to refresh the row and the buttons.
    PartesDe(d->Lotes).Pesagens.SpeedButton4Click(ControlesDe(PartesDe(d->Lotes).Pesagens).SpeedButton4);
    EXPECT_FALSE(ConsultasDe(d->Lotes).Q_LoteAbate.FieldByName("DATA_ENCERRAMENTO").IsNull());
    EXPECT_TRUE(ControlesDe(PartesDe(d->Lotes).Precos).SpeedButton1->Enabled());
    EXPECT_TRUE(ControlesDe(PartesDe(d->Lotes).Liberacao).b_LiberaFaturamento->Enabled());
    EXPECT_TRUE(EstadoDe(d->Lotes).liberado_faturamento);
}

// The tolerance reclassification moves the heaviest weighings of the item's species and class,
// as many as its tolerance, and marks them changed; the others stay.
TEST_F(DetalheLotes, ToleranceMovesTheHeaviestWeighingsOfTheClass)
{
    const db::Value oc(ordem()), lt(lote());
    // Species 1, a tolerance of 2 heads, to be moved from class 1 to class 2.
    db().execute("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                 " ID_ESPECIE_GADO, QUANTIDADE, QUANTIDADE_TOLERANCIA, DE_CLASSIFICACAO, PARA_CLASSIFICACAO)"
                 " VALUES (9901, :oc, 1, 30, 2, 1, 2)",
                 {{"oc", oc}});
    // Added halves of species 1 and class 1: 240, 261, 250 and 261 kg. The two of 261 move, and
    // with a tolerance of 2 their tie does not matter. The heavier 9005 and 9006 must stay out, at
    // 300 kg for its species and at 320 kg for its class.
    const struct {
        int id, especie, classe;
        double peso1, peso2;
        int classeDepois;
    } carcacas[] = {
        {9001, 1, 1, 120, 120, 1}, {9002, 1, 1, 130, 131, 2}, {9003, 1, 1, 125, 125, 1},
        {9004, 1, 1, 131, 130, 2}, {9005, 2, 1, 150, 150, 1}, // another species
        {9006, 1, 2, 160, 160, 2}, // already in the target class
    };
    for (const auto& c : carcacas)
        db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                     " ID_CLASSIFICACAO_PESAGEM, PESO1, PESO2, MODIFICADO) VALUES (:i, :l, :e, :c, :p1, :p2, 0)",
                     {{"i", db::Value(c.id)},
                      {"l", lt},
                      {"e", db::Value(c.especie)},
                      {"c", db::Value(c.classe)},
                      {"p1", db::Value(c.peso1)},
                      {"p2", db::Value(c.peso2)}});
    abreLotes();
    // The update works from this query, so it is bound to the order and opened first. A single row
    // shows that the order's other items, without a tolerance, are not in it.
    PartesDe(d->Lotes).Pesagens.Q_ConsultaTolerancia.ParamByName("ID_ORDEM_COMPRA_GADO").SetValue(oc);
    PartesDe(d->Lotes).Pesagens.Q_ConsultaTolerancia.Open();
    ASSERT_EQ(PartesDe(d->Lotes).Pesagens.Q_ConsultaTolerancia.RecordCount(), 1);
    PartesDe(d->Lotes).Pesagens.AtualizaCarcaca_Pesagem();
    for (const auto& c : carcacas) {
        const db::Binds id {{"i", db::Value(c.id)}};
        EXPECT_EQ(db().queryValue("SELECT ID_CLASSIFICACAO_PESAGEM FROM ZEPTA_PEC.CARCACA_PESAGEM"
                                  " WHERE ID_CARCACA_PESAGEM = :i",
                                  id)
                      .asInteger(),
                  c.classeDepois)
            << c.id;
        // Separates a moved weighing from one that was in class 2 all along: 9006 ends in the
        // target class too, but its mark must still be 0.
        EXPECT_EQ(db().queryValue("SELECT MODIFICADO FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_CARCACA_PESAGEM = :i", id)
                      .asInteger(),
                  c.classe != c.classeDepois ? 1 : 0)
            << c.id;
    }
}
