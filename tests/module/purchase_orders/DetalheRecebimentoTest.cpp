// The order detail's receipt-order link and the receipt's own seller and property: the link and
// its undo through the package, the empty receipt order, the lock after a release for billing,
// and the seller and property exits with their refusals.
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
using namespace zepta::purchase_orders;

namespace {

// The tests open the detail on one pending order and then act through its header controls or the
// exit handlers. They compare two views: campo reads the row on screen with its unsaved values,
// vinculo reads the link stored in the database.
class DetalheRecebimento : public zepta::test::DetalheTest {
protected:
    TF_OrdemCompraDetalhe* d = nullptr;
    // Number of the order opened by abreNaPendente; vinculo and the inserted lots refer to it.
    double ordem = 0;

    void abreNaPendente()
    {
        // Receipt orders are switched on before the screen opens, because the detail shows its
        // link panel only under this setting.
        db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET UTILIZA_ORDEM_RECEBIMENTO = 1");
        abre();
        // The lowest number is taken, so the test picks the same order at each run. It must belong
        // to company 1, like the receipt orders that the tests insert.
        ordem = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                    .asNumber();
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(ordem)));
        d = mostra();
    }
    // Goes to the table and not to the screen, so a caption or field that changed without a stored
    // link would be noticed. Null means that the order is not linked.
    db::Value vinculo()
    {
        return db().queryValue("SELECT ID_ORDEM_RECEBIMENTO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                               " WHERE ID_ORDEM_COMPRA_GADO = :id",
                               {{"id", db::Value(ordem)}});
    }
    // Types into a field of the header and leaves it for another.
    void digita(ui::TDBEdit* edit, const std::string& texto)
    {
        edit->SetFocus();
        edit->UserSetText(texto);
        // Moving the focus away is what runs the exit of the edited field, and with it the lookup
        // of the typed number.
        ControlesDe(d->Cabecalho.Termos).DBEdit4->SetFocus();
    }
    // A field of the receipt's tab (shown only with the monitoring integration), then its exit.
    void poe(const char* nome, const std::string& valor)
    {
        // The value goes to the dataset, which accepts it only in edit mode. No exit runs by
        // itself here, so the tests call the handler right afterwards.
        if (!tela->MainTable.InEditMode())
            tela->MainTable.Edit();
        // An empty text is stored as null and not as an empty string, so the number fields can be
        // emptied too.
        if (valor.empty())
            tela->MainTable.FieldByName(nome).Clear();
        else
            tela->MainTable.FieldByName(nome).SetAsString(valor);
    }
    std::string campo(const char* nome) { return tela->MainTable.FieldByName(nome).AsString(); }
};

// One button serves both directions: its caption tells whether the next click links or undoes. The
// test goes through no number, link, undo and finally a refused link, in that order, on the same
// open order.
TEST_F(DetalheRecebimento, LinkAndUndoThroughThePackageAndNoLinkOnceALotIsReleased)
{
    abreNaPendente();
    ASSERT_TRUE(ControlesDe(d->Cabecalho.Recebimento).pnlOrdemRecebimento->Visible());
    EXPECT_EQ(ControlesDe(d->Cabecalho.Recebimento).b_vincularOrdemRecebimento->Caption(), "Vincular Recebimento");
    EXPECT_TRUE(ControlesDe(d->Cabecalho.Recebimento).b_vincularOrdemRecebimento->Enabled());

    // no receipt order typed: the warning and no call
    driver.Answer(ui::mrOk, "Informe a Ordem de Recebimento!");
    ControlesDe(d->Cabecalho.Recebimento).b_vincularOrdemRecebimento->UserClick();
    EXPECT_TRUE(vinculo().isNull());

    // A receipt order is a row of the same table as the purchase orders, told apart by its record
    // type 'R'.
    db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, TIPO_REGISTRO,"
                 " PROCEDENCIA, SITUACAO) VALUES (880001, 1, 'R', 'Fazenda São José', 'PE')");
    digita(ControlesDe(d->Cabecalho.Recebimento).DBEditOrdemRecebimento, "880001");
    EXPECT_EQ(campo("PROCEDENCIA_ORDEM_RECEBIMENTO"), "Fazenda São José");
    ControlesDe(d->Cabecalho.Recebimento).b_vincularOrdemRecebimento->UserClick();
    // The link is in the table right after the click, though the test has posted nothing.
    EXPECT_EQ(vinculo().asNumber(), 880001);
    EXPECT_EQ(ControlesDe(d->Cabecalho.Recebimento).b_vincularOrdemRecebimento->Caption(), "Desfazer Vínculo");

    ControlesDe(d->Cabecalho.Recebimento).b_vincularOrdemRecebimento->UserClick();
    EXPECT_TRUE(vinculo().isNull());
    EXPECT_EQ(ControlesDe(d->Cabecalho.Recebimento).b_vincularOrdemRecebimento->Caption(), "Vincular Recebimento");
    // The undo empties the number and the origin on the screen as well, so the number has to be
    // typed again before the next link.
    EXPECT_TRUE(tela->MainTable.FieldByName("ID_ORDEM_RECEBIMENTO").IsNull());
    EXPECT_EQ(campo("PROCEDENCIA_ORDEM_RECEBIMENTO"), "");

    // a lot released for billing closes both directions
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, NUMERO_LOTE,"
                 " DATA_LIBERACAO_FAT) VALUES (880002, :id, 1, SYSDATE)",
                 {{"id", db::Value(ordem)}});
    // The lot was released after the detail had opened, so the field can still be typed in. The
    // click is what finds the release, refuses the link and then disables both the button and the
    // field.
    digita(ControlesDe(d->Cabecalho.Recebimento).DBEditOrdemRecebimento, "880001");
    driver.Answer(ui::mrOk, "Operação não permitida! Ordem de Compra Liberada para Faturamento!");
    ControlesDe(d->Cabecalho.Recebimento).b_vincularOrdemRecebimento->UserClick();
    EXPECT_TRUE(vinculo().isNull());
    EXPECT_FALSE(ControlesDe(d->Cabecalho.Recebimento).b_vincularOrdemRecebimento->Enabled());
    EXPECT_FALSE(ControlesDe(d->Cabecalho.Recebimento).DBEditOrdemRecebimento->Enabled());
    // The refused number is still in the open row; cancelling drops it before the screen is
    // closed.
    tela->MainTable.Cancel();
}

// The handlers look at the receipt's own seller and property, kept apart from those of the order.
// The cases go from refused, to accepted without a name, to fully valid.
TEST_F(DetalheRecebimento, ReceiptSellerAndPropertyExits)
{
    db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES"
                 " (880011, 880011, 'Inativo da Silva', 0)");
    // This entity is active but has no seller record, which separates the second refusal from the
    // one for inactive entities.
    db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES"
                 " (880012, 880012, 'Sem Vínculo Ltda', 1)");
    abreNaPendente();

    // no seller: the property search does not open
    driver.Answer(ui::mrOk, "Informe o pecuarista!!");
    ControlesDe(d->Cabecalho.Recebimento).btnPropriedadeReceb->UserClick();

    // an inactive entity, and a code no entity has, are refused
    for (const char* codigo : {"880011", "777777"}) {
        SCOPED_TRACE(codigo);
        driver.Answer(ui::mrOk,
                      "Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
        poe("CODIGO_ENTIDADE_RECEB", codigo);
        // The exit aborts, so the user cannot go on with this code. An unknown code gets the same
        // message as an inactive entity.
        EXPECT_THROW(d->Cabecalho.Recebimento.DBEditPecuaristaRecebExit(
                         ControlesDe(d->Cabecalho.Recebimento).DBEditPecuaristaReceb),
                     sys::SilentAbort);
    }
    // an active entity that is no seller keeps its code and shows no name
    driver.Answer(ui::mrOk, "O Código selecionado não é um pecuarista válido! ");
    poe("CODIGO_ENTIDADE_RECEB", "880012");
    // Here the exit warns but does not abort: the code and the entity number stay in the row and
    // only the name remains empty.
    d->Cabecalho.Recebimento.DBEditPecuaristaRecebExit(ControlesDe(d->Cabecalho.Recebimento).DBEditPecuaristaReceb);
    EXPECT_EQ(campo("CODIGO_ENTIDADE_RECEB"), "880012");
    EXPECT_EQ(tela->MainTable.FieldByName("ID_ENTIDADE_PROPRIETARIO_RECEB").AsFloat(), 880012);
    EXPECT_EQ(campo("NOME_ENTIDADE_RECEB"), "");

    // the order's own seller and one of its properties are taken
    const std::string codigo = db().queryValue("SELECT E.CODIGO_ENTIDADE FROM ZEPTA_VEN.ENTIDADE E,"
                                               " ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = :id"
                                               " AND E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO",
                                               {{"id", db::Value(ordem)}})
                                   .asText();
    poe("CODIGO_ENTIDADE_RECEB", codigo);
    d->Cabecalho.Recebimento.DBEditPecuaristaRecebExit(ControlesDe(d->Cabecalho.Recebimento).DBEditPecuaristaReceb);
    // The receipt now has the same seller as the order, so both names must agree. This seller also
    // has to be in place before the property is checked.
    EXPECT_EQ(campo("NOME_ENTIDADE_RECEB"), campo("Pecuarista"));
    poe("ID_PROPRIEDADE_RURAL_RECEB", campo("ID_PROPRIEDADE_RURAL"));
    d->Cabecalho.Recebimento.DBEditPropriedadeRecebExit(ControlesDe(d->Cabecalho.Recebimento).DBEditPropriedadeReceb);
    EXPECT_EQ(campo("DESC_PROPRIEDADE_RECEBIMENTO"), campo("Propriedade Rural"));
    // emptied, the description goes too
    poe("ID_PROPRIEDADE_RURAL_RECEB", "");
    d->Cabecalho.Recebimento.DBEditPropriedadeRecebExit(ControlesDe(d->Cabecalho.Recebimento).DBEditPropriedadeReceb);
    EXPECT_EQ(campo("DESC_PROPRIEDADE_RECEBIMENTO"), "");
    tela->MainTable.Cancel();
}

// Of the two receipt orders inserted, 880003 is already linked and 880001 is free, so the search
// may list just the second. The link is put on the highest purchase order, while the detail opens
// on the lowest pending one.
TEST_F(DetalheRecebimento, TheSearchOffersOnlyReceiptOrdersNotLinkedYet)
{
    db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, TIPO_REGISTRO,"
                 " PROCEDENCIA, SITUACAO) VALUES (880001, 1, 'R', 'Fazenda São José', 'PE')");
    db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, TIPO_REGISTRO,"
                 " PROCEDENCIA, SITUACAO) VALUES (880003, 1, 'R', 'Sítio Já Vinculado', 'PE')");
    db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET ID_ORDEM_RECEBIMENTO = 880003"
                 " WHERE ID_ORDEM_COMPRA_GADO = (SELECT MAX(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                 " WHERE TIPO_REGISTRO = 'C')");
    abreNaPendente();
    std::vector<double> oferecidos;
    // Notes all the codes on offer, then picks the free one and confirms. The comparison comes
    // after the dialog has closed.
    driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& f) {
        auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(f);
        for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
            oferecidos.push_back(p.Query.FieldByName("Código").AsFloat());
        ASSERT_TRUE(p.Query.Locate("Código", db::Variant(880001.0)));
        p.B_OK->UserClick();
    });
    ControlesDe(d->Cabecalho.Recebimento).bPesquisaOrdemRecebimento->UserClick();
    EXPECT_EQ(oferecidos, std::vector<double> {880001});
    // Choosing in the search fills the number and the origin as typing does. The link itself is
    // not made here, and the Cancel below drops the choice.
    EXPECT_EQ(tela->MainTable.FieldByName("ID_ORDEM_RECEBIMENTO").AsFloat(), 880001);
    EXPECT_EQ(campo("PROCEDENCIA_ORDEM_RECEBIMENTO"), "Fazenda São José");
    tela->MainTable.Cancel();
}

// The received cattle follow the receipt the list is on: each receipt's species and heads, none
// for a receipt without items.
TEST_F(DetalheRecebimento, ReceivedCattleFollowTheReceiptTheListIsOn)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET UTILIZA_ORDEM_RECEBIMENTO = 1");
    const double pendente = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                            " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                                .asNumber();
    // All three receipts belong to the order that abreNaPendente will open, found by the same
    // query. They are stored before the screen reads its data.
    for (int r : {910, 911, 912})
        db().execute(
            "INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (:r, :o)",
            {{"r", db::Value(r)}, {"o", db::Value(pendente)}});
    // Columns are item, receipt, species and heads: receipt 910 has two items, 911 has one and 912
    // has none.
    const int itens[][4] = {{920, 910, 1, 12}, {921, 910, 2, 8}, {922, 911, 3, 30}};
    for (const auto& i : itens)
        db().execute("INSERT INTO ZEPTA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO,"
                     " ID_ESPECIE_GADO, QUANTIDADE) VALUES (:i, :r, :e, :q)",
                     {{"i", db::Value(i[0])}, {"r", db::Value(i[1])}, {"e", db::Value(i[2])}, {"q", db::Value(i[3])}});
    abreNaPendente();
    d->PageControl2->SetActivePage(d->TabSheet9);
    // The handler is called directly, so the tab's data is loaded even if setting the page from
    // code does not run it.
    d->PageControl2Change(d->PageControl2);
    // Reads the cattle list from its first row at each call, so the result shows what the list
    // holds for the current receipt.
    const auto gado = [this] {
        std::vector<std::string> linhas;
        db::Query& g = d->Q_GadoRecebido;
        for (g.First(); !g.Eof(); g.Next())
            linhas.push_back(g.FieldByName("Espécie").AsString() + " " + g.FieldByName("Quantidade").AsString());
        return linhas;
    };
    db::Query& r = d->Q_Recebimento;
    ASSERT_EQ(r.RecordCount(), 3);
    r.First();
    EXPECT_EQ(gado(), (std::vector<std::string> {"Boi gordo 12", "Vaca gorda 8"}));
    r.Next();
    EXPECT_EQ(gado(), (std::vector<std::string> {"Novilha 30"}));
    r.Next();
    EXPECT_EQ(gado(), (std::vector<std::string> {}));
    // Going back from the empty receipt to the first one must bring its two rows back.
    r.First();
    EXPECT_EQ(gado().size(), 2u);
}

} // namespace
