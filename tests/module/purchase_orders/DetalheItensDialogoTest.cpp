// The order detail's item actions on the demo month: add, change and delete through the items
// dialog, and the item row's save rule in its order with its messages.
#include "module/common/U_FuncoesSQL.h"
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/order/TotaisOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraItens.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Rounding.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

// Items are added, changed and deleted on an open order, and the tests compare the stored rows,
// the order's totals and the messages. SetUp opens the detail and picks a species the order lacks,
// without a weight classification, so a test that wants its save to succeed calls classifica
// first. Some tests click the tab's buttons and script the modal dialog beforehand, because it
// opens and closes within the click. Others insert or edit on the detail's item query and call
// Post, which reaches the save rule without the dialog. Both ways work on the same query, which
// the dialog's controls edit as well.
class DetalheItensDialogo : public zepta::test::DetalheTest {
protected:
    // Null until the detail is shown, and set back to null while a test reopens it; TearDown
    // relies on that.
    TF_OrdemCompraDetalhe* d = nullptr;
    double id = 0;

    // The first pending order of company 1 in its detail, opened as Alter opens it; one breed.
    void SetUp() override
    {
        // The base comes first because the statements below already use its database.
        ModuloTest::SetUp();
        // The tests type the code NEL and expect the id 5 in the stored item.
        db().execute("INSERT INTO ZEPTA_PEC.RACA (ID_RACA, CODIGO_RACA, DESCRICAO) VALUES (5, 'NEL', 'Nelore')");
        id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                             " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                 .asNumber();
        abre();
        // The detail opens on the list's current row, so the order must be located before mostra.
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        d = mostra();
        // Takes the lowest species with no item on this order, so adding it does not run into the
        // duplicate rule.
        kEspecieNova =
            int(valor("SELECT MIN(E.ID_ESPECIE_GADO) FROM ZEPTA_PEC.ESPECIE_GADO E WHERE NOT EXISTS (SELECT 1"
                      " FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I WHERE I.ID_ORDEM_COMPRA_GADO = :id"
                      " AND I.ID_ESPECIE_GADO = E.ID_ESPECIE_GADO)"));
        // ... and without a weight classification until a test gives it one.
        db().execute("DELETE FROM ZEPTA_PEC.CLASSIFICACAO_PESAGEM WHERE ID_ESPECIE_GADO = :e",
                     {{"e", db::Value(kEspecieNova)}});
        // These three kinds may appear without a script and are compared afterwards by their text.
        // A confirmation is not among them, so the delete question needs an answer prepared with
        // Answer.
        for (auto tipo : {ui::MsgDlgType::Warning, ui::MsgDlgType::Error, ui::MsgDlgType::Information})
            driver.AllowUnscripted(tipo);
    }
    void TearDown() override
    {
        // The order row is still being edited when a test ends; the edit is given up before the
        // detail is freed.
        if (d != nullptr) {
            tela->MainTable.Cancel();
            d->Free();
        }
        ModuloTest::TearDown();
    }
    // Binds :id to the order, so the statement passed in has to name it.
    double valor(const std::string& sql) { return db().queryValue(sql, {{"id", db::Value(id)}}).asNumber(); }
    double itens()
    {
        // Counts stored rows; an item still being typed in the dialog does not show up here.
        return valor("SELECT COUNT(*) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id");
    }
    // A species the order has not got yet.
    int kEspecieNova = 0;
    // The save rule refuses a species without a classification. The key is 90 plus the species, so
    // species 1 to 4 get 91 to 94 and do not collide.
    void classifica(int especie)
    {
        db().execute(
            "INSERT INTO ZEPTA_PEC.CLASSIFICACAO_PESAGEM (ID_CLASSIFICACAO_PESAGEM, ID_ESPECIE_GADO, DESCRICAO,"
            " CODIGO_EMPRESA) VALUES (90 + :e, :e, 'Teste', 1)",
            {{"e", db::Value(especie)}});
    }
    // Fills the dialog's item row as a user types it.
    static void preenche(TF_OrdemCompraItens& f, const char* raca, db::Variant especie, int cabecas, double peso,
                         double arroba)
    {
        // A static helper has no access to d, so it reaches the item query through the global
        // detail.
        db::Query& i = F_OrdemCompraDetalhe->Itens.Q_Item_Ordem_Compra_Gado;
        i.FieldByName("CODIGO_RACA").SetAsString(raca);
        // Setting the field does not move the focus, so the exit handler that follows a typed
        // breed code is called by hand.
        f.DBEdit5Exit(f.DBEdit5);
        i.FieldByName("Código").SetValue(especie);
        i.FieldByName("Quantidade").SetAsInteger(cabecas);
        i.FieldByName("Média de Peso").SetAsFloat(peso);
        i.FieldByName("Valor Arroba").SetAsFloat(arroba);
    }
};

// The new item is worth 10 x 18 x 300 = 54,000. Two more heads add 10,800, and the delete must
// bring the total back to what it was before the add.
TEST_F(DetalheItensDialogo, AddChangeAndDeleteThroughTheDialogRecomputeTheTotals)
{
    classifica(kEspecieNova);
    const double antes = itens();
    // Registered before the click, since the click does not return until the dialog has closed.
    driver.OnModal("F_OrdemCompraItens", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraItens&>(t);
        EXPECT_EQ(f.Label7->Caption(), "@");
        EXPECT_TRUE(f.DBEdit1->Enabled());
        // A new item must already carry VI before anything is typed.
        EXPECT_EQ(F_OrdemCompraDetalhe->Itens.Q_Item_Ordem_Compra_Gado.FieldByName("FORMA_PAGAMENTO").AsString(), "VI");
        preenche(f, "NEL", db::Variant(kEspecieNova), 10, 18, 300);
        // Leaving the species code looks up the name, which the next check expects to be filled.
        f.DBEdit1Exit(f.DBEdit1);
        EXPECT_FALSE(
            F_OrdemCompraDetalhe->Itens.Q_Item_Ordem_Compra_Gado.FieldByName("Espécie do Gado").AsString().empty());
        f.B_Grava->Click();
    });
    ControlesDe(d->Itens).SpeedButton6->Click();
    // Fatal on failure, because the checks below read the row that has just been added.
    ASSERT_EQ(itens(), antes + 1);
    // The breed was typed as a code; what is stored must be its id.
    EXPECT_EQ(valor("SELECT ID_RACA FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"
                    " AND ID_ESPECIE_GADO = " +
                    std::to_string(kEspecieNova)),
              5);
    // Summed from the stored items after the add, so it includes the demo items and serves as the
    // base for the next two steps.
    const double total =
        valor("SELECT SUM(QUANTIDADE * PESO_MEDIO * VALOR_ARROBA) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO"
              " WHERE ID_ORDEM_COMPRA_GADO = :id");
    EXPECT_DOUBLE_EQ(tela->MainTable.FieldByName("Valor Total").AsFloat(), total);

    // Change: the new item is current; its heads change and the totals follow.
    ASSERT_TRUE(d->Itens.Q_Item_Ordem_Compra_Gado.Locate("Código", db::Variant(kEspecieNova)));
    // Only the heads change; weight and price stay at 18 and 300, which keeps the difference easy
    // to work out.
    driver.OnModal("F_OrdemCompraItens", [](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraItens&>(t);
        F_OrdemCompraDetalhe->Itens.Q_Item_Ordem_Compra_Gado.FieldByName("Quantidade").SetAsInteger(12);
        f.B_Grava->Click();
    });
    ControlesDe(d->Itens).SpeedButton11->Click();
    EXPECT_EQ(valor("SELECT QUANTIDADE FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"
                    " AND ID_ESPECIE_GADO = " +
                    std::to_string(kEspecieNova)),
              12);
    // Going from 10 to 12 heads adds 2 x 18 x 300 = 10,800.
    EXPECT_DOUBLE_EQ(tela->MainTable.FieldByName("Valor Total").AsFloat(), total + 2 * 18 * 300);

    // Delete, after the question.
    ASSERT_TRUE(d->Itens.Q_Item_Ordem_Compra_Gado.Locate("Código", db::Variant(kEspecieNova)));
    // The answer is tied to the text of the question and must be waiting before the delete button
    // is clicked.
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    ControlesDe(d->Itens).SpeedButton13->Click();
    EXPECT_EQ(itens(), antes);
    // total was taken with 10 heads, so 10 x 18 x 300 = 54,000 comes off, not the value of the
    // later 12 heads.
    EXPECT_DOUBLE_EQ(tela->MainTable.FieldByName("Valor Total").AsFloat(), total - 10 * 18 * 300);
}

// The order's total has one figure, to the cent, wherever it shows or is stored: an item whose
// value has fractions of a cent, stored through the dialog, stores the order's rounded total and
// its instalments in the item's own save, the order row shows that figure (as stored, nothing
// left to write), and after the order's save the list read again, the items tab's strip and the
// instalments all show it. A change of the item's heads moves them all together.
TEST_F(DetalheItensDialogo, TheOrdersTotalIsOneFigureToTheCentStoredWithTheItemsSave)
{
    classifica(kEspecieNova);
    // The demo instalments make way for two with known shares, 30 and 70 percent.
    db().execute("DELETE FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(id)}});
    // Both start with an amount of 0, so the amounts read later must come from the item's save.
    for (int p : {30, 70})
        db().execute(
            "INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
            " ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, DATA,"
            " PORCENTAGEM, VALOR_PARCELA, CAIXA_DISPONIVEL) SELECT ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL,"
            " O.ID_ORDEM_COMPRA_GADO, 1, 'VI', 1, TRUNC(O.DATA_ABATE), :p, 0, 0"
            " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = :id",
            {{"id", db::Value(id)}, {"p", db::Value(p)}});
    // Value of the items already there, left unrounded and taken before the add; NVL gives 0 for
    // an order without items.
    const double outros = valor("SELECT NVL(SUM(QUANTIDADE * PESO_MEDIO * VALOR_ARROBA), 0)"
                                " FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id");
    // Holds one expected figure against the stored total, both total fields of the order row, the
    // strip and the instalments. It goes through the global detail, so it also works after the
    // detail has been opened again.
    const auto confere = [&](double esperado, const char* quando) {
        SCOPED_TRACE(quando);
        db::Query& m = tela->MainTable;
        EXPECT_DOUBLE_EQ(valor("SELECT VALOR_TOTAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"),
                         esperado);
        EXPECT_DOUBLE_EQ(m.FieldByName("Valor Total").AsFloat(), esperado);
        EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_TOTAL").AsFloat(), esperado);
        // The strip is compared with the field's display text, so the format has to agree as well
        // as the amount.
        EXPECT_EQ(ControlesDe(F_OrdemCompraDetalhe->Itens).DBTextTotalCompra->Caption(),
                  m.FieldByName("Valor Total").DisplayText());
        // The expected sum is made of the two parts as ValorParcela gives them, not of the total,
        // so the check does not assume that the parts add up to it.
        EXPECT_DOUBLE_EQ(valor("SELECT SUM(VALOR_PARCELA) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                               " WHERE ID_ORDEM_COMPRA_GADO = :id"),
                         ValorParcela(30, esperado) + ValorParcela(70, esperado));
        // The sum alone would miss cents moved from one instalment to the other, so the 30 percent
        // row is also checked by itself.
        EXPECT_DOUBLE_EQ(valor("SELECT VALOR_PARCELA FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                               " WHERE ID_ORDEM_COMPRA_GADO = :id AND PORCENTAGEM = 30"),
                         ValorParcela(30, esperado));
    };

    // 7 x 17.333 x 301.17 = 36,541.25727: the total has fractions of a cent.
    driver.OnModal("F_OrdemCompraItens", [this](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraItens&>(t);
        preenche(f, "NEL", db::Variant(kEspecieNova), 7, 17.333, 301.17);
        f.B_Grava->Click();
        // Compared while the dialog's script is still running, so a total stored only after the
        // dialog returns to the tab would come too late.
        EXPECT_EQ(tela->MainTable.FieldByName("Valor Total").AsFloat(),
                  valor("SELECT VALOR_TOTAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"))
            << "stored by the item's own save";
    });
    ControlesDe(d->Itens).SpeedButton6->Click();
    // The other items and the new one are added first and rounded once. Rounding item by item
    // could end a cent away.
    const double primeiro = platform::sys::roundToCents(outros + 7 * 17.333 * 301.17);
    // Makes sure the figures do have a fraction to round; otherwise an unrounded total would pass
    // as well.
    ASSERT_NE(primeiro, outros + 7 * 17.333 * 301.17);
    confere(primeiro, "the item stored");
    // The old value is what the row takes as already stored. Being equal to the new one, it leaves
    // no change of the total for the order's own save.
    EXPECT_DOUBLE_EQ(tela->MainTable.FieldByName("Valor Total").OldValue().asNumber(), primeiro)
        << "the row holds what is stored";

    ASSERT_TRUE(d->Itens.Q_Item_Ordem_Compra_Gado.Locate("Código", db::Variant(kEspecieNova)));
    driver.OnModal("F_OrdemCompraItens", [](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraItens&>(t);
        // 9 x 17.333 x 301.17 = 46,981.61649, again with fractions of a cent.
        F_OrdemCompraDetalhe->Itens.Q_Item_Ordem_Compra_Gado.FieldByName("Quantidade").SetAsInteger(9);
        f.B_Grava->Click();
    });
    ControlesDe(d->Itens).SpeedButton11->Click();
    // Starts again from the unrounded outros and not from primeiro, so the first rounding does not
    // carry over into the second.
    const double segundo = platform::sys::roundToCents(outros + 9 * 17.333 * 301.17);
    confere(segundo, "the item changed");

    // The order's save, then the list read again and the detail opened on it.
    d->B_GravaClick(nullptr);
    d->Free();
    // Cleared at once, because a failed Locate below ends the test before mostra and TearDown must
    // not free the old detail again.
    d = nullptr;
    // Closing and opening makes the list fetch the order from the database instead of showing the
    // row it held.
    tela->MainTable.Close();
    tela->MainTable.Open();
    ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
    d = mostra();
    confere(segundo, "saved and read again");
}

// While the items dialog the tab opened shows the justification, a new item is not saved without
// one; with it, it is.
TEST_F(DetalheItensDialogo, ANewItemWaitsForTheJustificationTheDialogShows)
{
    classifica(kEspecieNova);
    const double antes = itens();
    driver.OnModal("F_OrdemCompraItens", [this, antes](ui::TForm& t) {
        auto& f = static_cast<TF_OrdemCompraItens&>(t);
        // The rule depends on the memo being visible, so the test shows it by hand.
        f.mmJustificativa->SetVisible(true);
        preenche(f, "NEL", db::Variant(kEspecieNova), 10, 18, 300);
        // Cleared after the fields are filled, so the comparison sees just what the save reports.
        driver.ClearRecord();
        f.B_Grava->Click();
        EXPECT_EQ(driver.MessageTexts(),
                  std::vector<std::string> {"É necessário informar uma Justificativa para a inclusão do item!"});
        // The refusal stores nothing but keeps the dialog and its new row, so the second click
        // saves the same row once the text is there.
        EXPECT_EQ(itens(), antes);
        F_OrdemCompraDetalhe->Itens.Q_Item_Ordem_Compra_Gado.FieldByName("JUSTIFICATIVA").SetAsString("Cota extra");
        f.B_Grava->Click();
    });
    ControlesDe(d->Itens).SpeedButton6->Click();
    EXPECT_EQ(itens(), antes + 1);
}

// Each case refuses the save of a new item with its message; the cases follow the rule's order,
// each one passing the steps before it.
TEST_F(DetalheItensDialogo, SaveRuleRefusesInOrderWithItsMessages)
{
    // A species already on the order, needed for the duplicate case.
    const int existente = int(valor("SELECT MIN(ID_ESPECIE_GADO) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO"
                                    " WHERE ID_ORDEM_COMPRA_GADO = :id"));
    struct Caso {
        const char* raca;
        // A variant, because one case needs a species that is null and not 0.
        db::Variant especie;
        int cabecas;
        double peso, arroba;
        const char* mensagem;
    };
    // Each row fails at a single step and passes the ones before it. The last one uses
    // kEspecieNova while it has no classification, so this test must not call classifica.
    const Caso casos[] = {
        {"", db::Variant(kEspecieNova), 1, 1, 1, "ATENÇÃO: Raça não informada! "},
        {"NEL", db::Variant(), 1, 1, 1, "ATENÇÃO: Espécie não informada! "},
        {"XXX", db::Variant(kEspecieNova), 1, 1, 1, "Atenção: Raça não cadastrada!"},
        {"NEL", db::Variant(99), 1, 1, 1, "Atenção: Espécie não cadastrada!"},
        {"NEL", db::Variant(existente), 1, 1, 1,
         "Atenção: A espécie informada já foi cadastrada para esta ordem de compra."},
        {"NEL", db::Variant(kEspecieNova), 1, 1, 1,
         "Atenção! Não existe classificação pesagem para a Espécie Informada!"},
    };
    db::Query& item = d->Itens.Q_Item_Ordem_Compra_Gado;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        driver.ClearRecord();
        // The row goes in through the query itself, which shows that the rule belongs to the save
        // and not to the dialog's button.
        item.Insert();
        db::Query& i = item;
        i.FieldByName("CODIGO_RACA").SetAsString(c.raca);
        i.FieldByName("Código").SetValue(c.especie);
        i.FieldByName("Quantidade").SetAsInteger(c.cabecas);
        i.FieldByName("Média de Peso").SetAsFloat(c.peso);
        i.FieldByName("Valor Arroba").SetAsFloat(c.arroba);
        EXPECT_THROW(item.Post(), platform::sys::SilentAbort);
        // The whole list is compared, so a rule that went on after its first refusal and showed a
        // second message would fail.
        EXPECT_EQ(driver.MessageTexts(), std::vector<std::string> {c.mensagem});
        // A refused Post leaves the row in insert; it has to be given up before the next Insert.
        item.Cancel();
    }
    // Required quantity, weight and price, in that order.
    const std::pair<const char*, const char*> obrigatorios[] = {
        {"Quantidade", "ATENÇÃO: Quantidade não informada! "},
        {"Média de Peso", "ATENÇÃO: Média de peso não informada! "},
        {"Valor Arroba", "ATENÇÃO: Valor unitário não informado! "},
    };
    // kEspecieNova still has no classification here, yet the message is about the empty field, so
    // the required values are checked before the classification.
    for (const auto& [campo, mensagem] : obrigatorios) {
        SCOPED_TRACE(mensagem);
        driver.ClearRecord();
        item.Insert();
        item.FieldByName("CODIGO_RACA").SetAsString("NEL");
        item.FieldByName("Código").SetAsInteger(kEspecieNova);
        // The other two fields get 1, which leaves the named one as the sole reason to refuse.
        for (const char* f : {"Quantidade", "Média de Peso", "Valor Arroba"})
            if (std::string(f) != campo)
                item.FieldByName(f).SetAsFloat(1);
        EXPECT_THROW(item.Post(), platform::sys::SilentAbort);
        EXPECT_EQ(driver.MessageTexts(), std::vector<std::string> {mensagem});
        item.Cancel();
    }
}

TEST_F(DetalheItensDialogo, SpeciesChangeToATakenSpeciesIsRefusedOtherChangesPass)
{
    db::Query& item = d->Itens.Q_Item_Ordem_Compra_Gado;
    // The order needs a second item whose species can be changed to that of the first; it is
    // written straight to the table, past the save rule.
    db().execute("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                 " ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, FORMA_PAGAMENTO, SITUACAO)"
                 " VALUES (ZEPTA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO.NEXTVAL, :id, :e, 5, 18, 300, 'VI', 'O')",
                 {{"id", db::Value(id)}, {"e", db::Value(kEspecieNova)}});
    // The rule refuses an item without a breed, so all the items get one and the edits below fail
    // or pass on the species alone.
    db().execute("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO SET ID_RACA = 5 WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(id)}});
    // Loads the rows just written to the table into the detail's queries.
    d->AtivaQuery();
    item.First();
    // Kept before moving on, as the species that is already taken when the second row is edited.
    const db::Variant primeira = item.FieldByName("Código").Value();
    item.Next();
    // Species 1 to 4 are classified so that a missing classification does not stop the saves in
    // place of the rule being tested.
    for (int e = 1; e <= 4; ++e)
        classifica(e);
    // Saving a row with its species unchanged must pass: an item is not a duplicate of itself.
    item.Edit();
    item.FieldByName("Quantidade").SetAsInteger(7);
    item.Post();
    item.Edit();
    item.FieldByName("Código").SetValue(primeira);
    EXPECT_THROW(item.Post(), platform::sys::SilentAbort);
    // Only the last message matters here, since the record was not cleared before the first save.
    EXPECT_EQ(driver.MessageTexts().back(),
              "Atenção: A espécie informada já foi cadastrada para esta ordem de compra.");
    item.Cancel();
}

TEST_F(DetalheItensDialogo, CommissionPerSpeciesWithoutARateFailsNamingTheType)
{
    classifica(kEspecieNova);
    // Takes the rate of type 2 away from the new species, so the lookup during the save has
    // nothing to find.
    db().execute("DELETE FROM ZEPTA_PEC.TIPO_COMISSAO_ESPECIE WHERE ID_TIPO_COMISSAO = 2 AND ID_ESPECIE_GADO = :e",
                 {{"e", db::Value(kEspecieNova)}});
    // The row of the order's ID_ENTIDADE_ACESSOR is replaced by one of type 2, which fixes the
    // type the save works with and the [2] in the message.
    db().execute("DELETE FROM ZEPTA_PEC.ASSESSOR_PECUARIO WHERE ID_ENTIDADE ="
                 " (SELECT ID_ENTIDADE_ACESSOR FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id)",
                 {{"id", db::Value(id)}});
    db().execute("INSERT INTO ZEPTA_PEC.ASSESSOR_PECUARIO (ID_ENTIDADE, ID_TIPO_COMISSAO) SELECT ID_ENTIDADE_ACESSOR, 2"
                 " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", db::Value(id)}});
    db::Query& item = d->Itens.Q_Item_Ordem_Compra_Gado;
    item.Insert();
    item.FieldByName("CODIGO_RACA").SetAsString("NEL");
    item.FieldByName("Código").SetAsInteger(kEspecieNova);
    for (const char* f : {"Quantidade", "Média de Peso", "Valor Arroba"})
        item.FieldByName(f).SetAsFloat(1);
    // Caught by hand because the text matters too: this failure arrives as an exception with a
    // message, not as a warning and a silent abort.
    try {
        item.Post();
        // Reached only when Post returns, which means the item was accepted without a rate.
        ADD_FAILURE() << "saved";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Atenção Alíquota de Comissão não cadastrada para a Espécie! Verifique as Espécies "
                     "informadas nos itens no Tipo de Comissão [2]");
    }
    item.Cancel();
    // The same item is tried again with the rate in place, so the rate is the one thing that
    // differs between refusal and success.
    db().execute("INSERT INTO ZEPTA_PEC.TIPO_COMISSAO_ESPECIE (ID_TIPO_COMISSAO, ID_ESPECIE_GADO, ALIQUOTA_COMISSAO)"
                 " VALUES (2, :e, 1.5)",
                 {{"e", db::Value(kEspecieNova)}});
    item.Insert();
    item.FieldByName("CODIGO_RACA").SetAsString("NEL");
    item.FieldByName("Código").SetAsInteger(kEspecieNova);
    for (const char* f : {"Quantidade", "Média de Peso", "Valor Arroba"})
        item.FieldByName(f).SetAsFloat(1);
    item.Post();
    // The save itself copies the rate of 1.5 into the item; the test never sets that field.
    EXPECT_DOUBLE_EQ(item.FieldByName("ALIQUOTA_COMISSAO").AsFloat(), 1.5);
    // The row is already posted, so Cancel would no longer take it back; the pending updates are
    // dropped instead.
    item.CancelUpdates();
}

// The audit row of an item action is written only once the action is allowed, as the action done.
TEST_F(DetalheItensDialogo, AuditRowsOnlyForActionsDoneNamedAsDone)
{
    // Together with the global flag below, this sets the state in which the delete at the end
    // writes its audit row.
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET ATIVA_LOG_AUDITORIA = 0");
    zepta::EntryGridCriado = true;
    // Counted by form name, which is the items dialog's even though the buttons clicked are on the
    // tab.
    const auto linhas = [this] {
        return db().queryValue("SELECT COUNT(*) FROM ZEPTA.LOG_ZEPTA WHERE FORM = 'F_OrdemCompraItens'").asInteger();
    };
    // A closed lot under negotiated-species validation stops change and delete before any row.
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET VALIDAR_ESPECIE_NEGOCIADA_OC = 1");
    // The closing date is what makes the lot count as closed for the two clicks below.
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, DATA_ENCERRAMENTO,"
                 " USUARIO_ENCERRAMENTO) VALUES (9901, :id, SYSDATE, 'DEMO')",
                 {{"id", db::Value(id)}});
    // Opened again so that the detail sees the parameter changed in the table.
    d->Q_Parametros.Close();
    d->Q_Parametros.Open();
    // No answer is prepared for the delete question here, so the closed lot has to stop the action
    // before the question is asked.
    ControlesDe(d->Itens).SpeedButton11->Click();
    ControlesDe(d->Itens).SpeedButton13->Click();
    EXPECT_EQ(driver.MessageTexts(),
              (std::vector<std::string> {"Atenção!! O Lote já foi encerrado.", "Atenção!! O Lote já foi encerrado."}));
    EXPECT_EQ(linhas(), 0);
    // With the lot gone the same button gets as far as its question.
    db().execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 9901");

    // A delete answered No leaves no row; answered Yes, one row of a delete.
    const double antes = itens();
    driver.Answer(ui::mrNo, "Deseja excluir registro?");
    ControlesDe(d->Itens).SpeedButton13->Click();
    // The question comes before the audit row: after a No there must be neither a delete nor a
    // trace of one.
    EXPECT_EQ(linhas(), 0);
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    ControlesDe(d->Itens).SpeedButton13->Click();
    EXPECT_EQ(itens(), antes - 1);
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(db().queryValue("SELECT ACTION FROM ZEPTA.LOG_ZEPTA WHERE FORM = 'F_OrdemCompraItens'").asText(),
              "delete");
    // Just the first nine characters are compared, the fixed start of the note; the rest depends
    // on the item deleted.
    EXPECT_EQ(db().queryValue("SELECT SUBSTR(OBSERVACAO, 1, 9) FROM ZEPTA.LOG_ZEPTA WHERE FORM = 'F_OrdemCompraItens'")
                  .asText(),
              "Espécie: ");
    // The flag is global and outlives the fixture, so it is put back for the tests that follow.
    zepta::EntryGridCriado = false;
}

// An approved order reopened for modification lets only heads, unit price and payment kind of an
// existing item change; a new item, or an order not under modification, keeps every control free.
TEST_F(DetalheItensDialogo, ModificationOfAnApprovedOrderLocksTheItemsCodesAndWeight)
{
    struct Caso {
        const char* situacao;
        double modifica;
        bool altera;
        bool bloqueado;
    };
    // The first case meets all three conditions for the lock. Each of the others drops one: the
    // modification number, the approved status, or the item being an existing one.
    const Caso casos[] = {
        {"FE", 1, true, true},
        {"FE", 0, true, false},
        {"PE", 1, true, false},
        {"FE", 1, false, false},
    };
    db::Query& ordem = tela->MainTable;
    db::Query& item = d->Itens.Q_Item_Ordem_Compra_Gado;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + (c.altera ? " change" : " new"));
        // The row stays in edit from case to case and is never posted, so Edit is called only when
        // it is back in browse.
        if (ordem.State() == db::DataSetState::Browse)
            ordem.Edit();
        ordem.FieldByName("Situação").SetAsString(c.situacao);
        ordem.FieldByName("ID_MODIFICA_OC").SetAsFloat(c.modifica);
        // Created without the modal loop, so its controls can be examined after each case; the
        // global pointer is then set by hand.
        auto* f = ui::TForm::Create<TF_OrdemCompraItens>(nullptr, d->Itens.ContextoDoDialogo());
        F_OrdemCompraItens = f;
        // The item's state must be set before FormShow, which tells a change from a new item by
        // it.
        if (c.altera)
            item.Edit();
        else
            item.Insert();
        f->FormShow(f);
        // These six open and close together, so one expected value per case is enough.
        for (ui::TControl* k : std::initializer_list<ui::TControl*> {f->DBEdit5, f->b_raca, f->DBEdit1,
                                                                     f->SpeedButton12, f->DBEdit3, f->B_Novo})
            EXPECT_EQ(k->Enabled(), !c.bloqueado) << k->Name();
        // Stay enabled in all four cases, the locked one included.
        for (ui::TControl* k : std::initializer_list<ui::TControl*> {f->DBEdit2, f->DBEdit4, f->rdgFormaPagamento})
            EXPECT_TRUE(k->Enabled()) << k->Name();
        item.Cancel();
        f->Free();
    }
}

// Leaving the species code: an unknown or inactive species is reported by its name (empty when
// unknown) and the name cleared; no code clears the name without a message.
TEST_F(DetalheItensDialogo, SpeciesExitReportsUnknownAndInactiveSpecies)
{
    // Makes the species inactive but keeps it in the table, so its name can still be found for the
    // message.
    db().execute("UPDATE ZEPTA_PEC.ESPECIE_GADO SET ATIVO = 0 WHERE ID_ESPECIE_GADO = :e",
                 {{"e", db::Value(kEspecieNova)}});
    const std::string nome = db().queryValue("SELECT DESCRICAO FROM ZEPTA_PEC.ESPECIE_GADO WHERE ID_ESPECIE_GADO = :e",
                                             {{"e", db::Value(kEspecieNova)}})
                                 .asText();
    struct Caso {
        db::Variant codigo;
        std::vector<std::string> mensagens;
    };
    // Code 99 finds no species, so the name in its message is empty and two spaces stand side by
    // side. An inactive species is named, and an empty code gives no message at all.
    const Caso casos[] = {
        {db::Variant(99), {"Atenção! Esta espécie  está inativado no sistema!"}},
        {db::Variant(kEspecieNova), {"Atenção! Esta espécie " + nome + " está inativado no sistema!"}},
        {db::Variant(), {}},
    };
    db::Query& item = d->Itens.Q_Item_Ordem_Compra_Gado;
    auto* f = ui::TForm::Create<TF_OrdemCompraItens>(nullptr, d->Itens.ContextoDoDialogo());
    F_OrdemCompraItens = f;
    for (const Caso& c : casos) {
        driver.ClearRecord();
        item.Insert();
        // A placeholder name, so that the check at the end proves the handler cleared it and not
        // that it was empty from the start.
        item.FieldByName("Espécie do Gado").SetAsString("x");
        item.FieldByName("Código").SetValue(c.codigo);
        // An empty code returns normally, while the other two show their message and abort.
        if (c.mensagens.empty())
            f->DBEdit1Exit(f->DBEdit1);
        else
            EXPECT_THROW(f->DBEdit1Exit(f->DBEdit1), platform::sys::SilentAbort);
        EXPECT_EQ(driver.MessageTexts(), c.mensagens);
        // Holds after an abort too, so the name has to be cleared before the handler leaves.
        EXPECT_TRUE(item.FieldByName("Espécie do Gado").IsNull());
        item.Cancel();
    }
    f->Free();
}

} // namespace
