// The header fields of the order detail on the demo month: a typed code left through the
// scripted driver (found, not found, inactive, not in its role), F3 opening the search dialog
// and its choice running the same exit step, and the destination and responsible checks.
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

// Fixture that holds the order list (tela) and the detail form (d) open together on one order. The
// tests type into the detail's controls and read the outcome from the list's MainTable, the record
// both forms work on. Direct SQL sets up the rows that the exit steps look up.
class Cabecalho : public zepta::test::DetalheTest {
protected:
    // Stays null until the detail form has been created, so TearDown can tell whether there is a
    // form to free when an assertion in SetUp stopped early.
    TF_OrdemCompraDetalhe* d = nullptr;

    void SetUp() override
    {
        ModuloTest::SetUp();
        // The demo's assessors are 3001-3003, its sellers 2001-2006; 3003 made inactive.
        db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 3003");
        zepta::frame::Ex_F_OrdemCompra(false);
        // A fatal assertion only returns from SetUp. The test body is then skipped, but TearDown
        // still runs and finds d null.
        ASSERT_NE(F_OrdemCompra, nullptr);
        tela = F_OrdemCompra;
        // Leaves the cursor on an order whose Situação is PE. PreparaAlteracao below receives the
        // table at that row, so the search has to come before it.
        ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("PE")));
        ui::Application().CreateForm(F_OrdemCompraDetalhe, ContextoDaLista(*tela));
        d = F_OrdemCompraDetalhe;
        d->PreparaAlteracao(tela->MainTable);
        d->ShowForm();
    }
    void TearDown() override
    {
        if (d != nullptr) {
            // Drops the pending header changes while the form still exists, so nothing a test
            // typed is posted when the form goes away.
            tela->MainTable.Cancel();
            d->Free();
        }
        ModuloTest::TearDown();
    }
    // Reads the current row of the list's table, pending changes included, not what is stored in
    // the database.
    db::Field& campo(const char* nome) { return tela->MainTable.FieldByName(nome); }
    // Types the text into the edit and leaves it for `proximo`; true when the focus left.
    bool digitaESai(ui::TDBEdit* edit, const std::string& texto, ui::TWinControl* proximo)
    {
        edit->SetFocus();
        edit->UserSetText(texto);
        // Moving the focus is what runs the exit step of `edit`. A step that refuses the value
        // puts the focus back, and the return value below reports that as false.
        proximo->SetFocus();
        return !edit->Focused();
    }
};

TEST_F(Cabecalho, AssessorExitFillsTheNameOrRefusesByTheEntitysStateAndRole)
{
    // One row per outcome. An unknown code (9999) and an inactive one (3003) hold the focus and
    // keep what was typed; 2004 exists but has another role, so its code and name are emptied and
    // the focus goes on. A null nome means the name is not checked.
    struct Caso {
        const char* codigo;
        const char* mensagem; // empty: none
        bool sai;
        const char* codigoDepois;
        const char* nome;
    } casos[] = {
        {"3001", "", true, "3001", "Carlos Assessor Pecuário"},
        {"9999", "encontra-se inativado", false, "9999", nullptr},
        {"3003", "Esse Assessor Pecuário encontra-se inativado", false, "3003", nullptr},
        {"2004", "não é um assessor valido", true, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Empties the recorded messages so that the count checked below, 0 or 1, belongs to this
        // case alone.
        driver.ClearRecord();
        // The reply has to be queued before the focus moves, because the message comes up during
        // the exit step itself.
        if (*c.mensagem)
            driver.Answer(ui::mrOk, c.mensagem);
        EXPECT_EQ(
            digitaESai(ControlesDe(d->Cabecalho.Partes).DBEdit1, c.codigo, ControlesDe(d->Cabecalho.Termos).DBEdit4),
            c.sai);
        EXPECT_EQ(campo("Código Assessor").AsString(), c.codigoDepois);
        if (c.nome != nullptr) {
            EXPECT_EQ(campo("Assessor Pecuário").AsString(), c.nome);
        }
        EXPECT_EQ(driver.Messages().size(), *c.mensagem ? 1u : 0u);
        driver.VerifyAllUsed();
        // After a refusal the edit still has the focus and the bad code. Blanking it lets the next
        // case start from an empty edit.
        if (!c.sai)
            ControlesDe(d->Cabecalho.Partes).DBEdit1->UserSetText("");
    }
}

TEST_F(Cabecalho, F3InTheSellerFieldOpensTheSearchAndItsChoiceRunsTheExitStep)
{
    std::vector<double> oferecidos;
    // The handler is registered before F3 is pressed and runs in place of a user once the dialog
    // opens: it notes each row offered, picks seller 2001 and confirms.
    driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& f) {
        auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(f);
        for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
            oferecidos.push_back(p.Query.FieldByName("Entidade").AsFloat());
        ASSERT_TRUE(p.Query.Locate("Entidade", db::Variant(2001.0)));
        p.B_OK->UserClick();
    });
    ControlesDe(d->Cabecalho.Partes).DBEdit2->SetFocus();
    d->PressKey(ui::VK_F3);
    // Compares order as well as content, so the list must come sorted by code, and an assessor
    // such as 3001 in it would fail the test.
    EXPECT_EQ(oferecidos, (std::vector<double> {2001, 2002, 2003, 2004, 2005, 2006})) << "sellers only";
    EXPECT_EQ(campo("Código Pecuarista").AsFloat(), 2001);
    EXPECT_EQ(campo("Pecuarista").AsString(), "Antônio Ferreira de Souza");
    EXPECT_EQ(campo("PREVIDENCIA").AsString(), "Contribuinte Individual");
    // The order keeps the entity's internal id beside its visible code. The expected id is looked
    // up from code 2001 rather than written as a number.
    EXPECT_EQ(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat(),
              db().queryValue("SELECT ID_ENTIDADE FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = 2001").asNumber());
}

TEST_F(Cabecalho, DestinationNotFoundEmptiesTheFieldWithoutKeepingTheFocus)
{
    // A valid code goes first, so that id, signature flag and description hold values and the
    // emptying checked further down is a real change.
    EXPECT_TRUE(
        digitaESai(ControlesDe(d->Cabecalho.Termos).DBEdt_Procedencia, "UE", ControlesDe(d->Cabecalho.Termos).DBEdit4));
    EXPECT_EQ(campo("ID_DESTINO_ABATE").AsFloat(), 2);
    EXPECT_EQ(campo("EXIGE_CONFERENCIA_ASSINATURA").AsFloat(), 1);
    EXPECT_EQ(campo("DESCRICAO_DESTINO_ABATE").AsString(), "União Europeia");

    driver.Answer(ui::mrOk, "Sigla não cadastrada ou inativa!!");
    digitaESai(ControlesDe(d->Cabecalho.Termos).DBEdt_Procedencia, "XX", ControlesDe(d->Cabecalho.Termos).DBEdit4);
    driver.VerifyAllUsed();
    EXPECT_TRUE(campo("SIGLA").IsNull());
    // The flag goes back to 0 instead of null, unlike the code and the description around it.
    EXPECT_EQ(campo("EXIGE_CONFERENCIA_ASSINATURA").AsFloat(), 0);
    EXPECT_TRUE(campo("DESCRICAO_DESTINO_ABATE").IsNull());
}

TEST_F(Cabecalho, ResponsibleExitTestsTheResponsiblesOwnActiveFlag)
{
    d->Cabecalho.Partes.HabilitaResponsavelAbate("T");
    // Fatal on purpose: the remaining steps type into the edit on this panel, which the call above
    // makes visible.
    ASSERT_TRUE(ControlesDe(d->Cabecalho.Partes).PNL_ResponsavelAbate->Visible());
    // An active responsible is accepted whatever the seller's flag.
    db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = :id",
                 {{"id", db::Value(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat())}});
    EXPECT_TRUE(digitaESai(ControlesDe(d->Cabecalho.Partes).DBEDT_ResponsavelAbate, "2004",
                           ControlesDe(d->Cabecalho.Termos).DBEdit4));
    EXPECT_EQ(campo("RESPONSAVEL_ABATE").AsString(), "Marta Oliveira Campos");

    // Entity 3003 was made inactive in SetUp. The refusal depends on that entity's own flag, and
    // the focus stays in the edit.
    driver.Answer(ui::mrOk, "Esse Pecuarista encontra-se inativado");
    EXPECT_FALSE(digitaESai(ControlesDe(d->Cabecalho.Partes).DBEDT_ResponsavelAbate, "3003",
                            ControlesDe(d->Cabecalho.Termos).DBEdit4));
    driver.VerifyAllUsed();

    driver.Answer(ui::mrOk, "Responsável não encontrado, ou não cadastrado");
    EXPECT_FALSE(digitaESai(ControlesDe(d->Cabecalho.Partes).DBEDT_ResponsavelAbate, "9999",
                            ControlesDe(d->Cabecalho.Termos).DBEdit4));
    driver.VerifyAllUsed();
    // An unknown code is wiped from the record even though the focus is kept, so the user is left
    // in an empty field.
    EXPECT_TRUE(campo("CODIGO_RESPONSAVEL_ABATE").IsNull());
}

} // namespace

namespace {

// The property exit on the order's seller: another seller's property, a blocked one, an
// accepted one (name, town, distances from the package, reference values of the new state
// written into the items at once), and an emptied field.
TEST_F(Cabecalho, PropertyExitChecksOwnerAndBlockThenFillsTownDistancesAndReferenceValues)
{
    const double vendedor = campo("ID_ENTIDADE_PROPRIETARIO").AsFloat();
    // Runs a one-value query with the order's seller bound to :v, so each statement passed in has
    // to use that parameter.
    const auto propriedade = [&](const char* sql) {
        return db().queryValue(sql, {{"v", db::Value(vendedor)}}).asNumber();
    };
    const double alheia =
        propriedade("SELECT MIN(ID_PROPRIEDADE_RURAL) FROM ZEPTA_PEC.PROPRIEDADE_RURAL WHERE ID_ENTIDADE <> :v");
    // The lowest and highest ids of the seller's properties serve as the accepted and the blocked
    // one. With a single property both would be the same row, which the assertion below rules out.
    const double propria =
        propriedade("SELECT MIN(ID_PROPRIEDADE_RURAL) FROM ZEPTA_PEC.PROPRIEDADE_RURAL WHERE ID_ENTIDADE = :v");
    const double bloqueada =
        propriedade("SELECT MAX(ID_PROPRIEDADE_RURAL) FROM ZEPTA_PEC.PROPRIEDADE_RURAL WHERE ID_ENTIDADE = :v");
    ASSERT_NE(propria, bloqueada) << "the demo seller has two properties";
    // Blocks only the second property, from today. The MOTIVO text matters, since the expected
    // message repeats it after its own first line.
    db().execute(
        "INSERT INTO ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE (ID_HISTORICO_BLOQUEIO, ID_PROPRIEDADE_RURAL, DATA, TIPO,"
        " SITUACAO_APROVACAO, MOTIVO) VALUES (1, :p, TRUNC(SYSDATE), 'B', 'P', 'Embargo ambiental')",
        {{"p", db::Value(bloqueada)}});
    // A reference value for the first item's species in the property's state.
    const double item = db().queryValue("SELECT MIN(ID_ITEM_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO"
                                        " WHERE ID_ORDEM_COMPRA_GADO = :o",
                                        {{"o", db::Value(d->IdOrdem())}})
                            .asNumber();
    const db::Value uf = db().queryValue("SELECT C.UF FROM ZEPTA_PEC.PROPRIEDADE_RURAL R, ZEPTA_FIN.CIDADE C"
                                         " WHERE C.ID_CIDADE = R.ID_CIDADE AND R.ID_PROPRIEDADE_RURAL = :p",
                                         {{"p", db::Value(propria)}});
    db().execute("INSERT INTO ZEPTA_MAT.ESTADO (UF, DESCRICAO) VALUES (:uf, 'Estado')", {{"uf", uf}});
    // Takes the species from the item itself, so the reference value surely applies to it. The
    // figure 321 is a marker: finding it in the item later shows that the item was rewritten.
    db().execute("INSERT INTO ZEPTA_PEC.PAUTA_COMPRA_GADO (UF, ID_ESPECIE_GADO, VALOR) SELECT :uf, ID_ESPECIE_GADO, 321"
                 " FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ITEM_ORDEM_COMPRA_GADO = :i",
                 {{"uf", uf}, {"i", db::Value(item)}});
    // Queries the stored item instead of the open dataset, so it sees only what has really been
    // written to the database.
    const auto pauta = [&] {
        return db()
            .queryValue("SELECT VALOR_PAUTA FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ITEM_ORDEM_COMPRA_GADO = :i",
                        {{"i", db::Value(item)}})
            .asNumber();
    };
    // Kept before the first refusal, because a refused property must leave the name shown earlier
    // untouched.
    const std::string nomeAntes = campo("Propriedade Rural").AsString();

    struct Caso {
        double id;
        const char* mensagem;
    } recusas[] = {
        {alheia, "ATENÇÃO! A proriedade rural informada não pertence a este produtor."},
        {bloqueada, "Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo ambiental"},
    };
    for (const Caso& c : recusas) {
        SCOPED_TRACE(c.mensagem);
        driver.Answer(ui::mrOk, c.mensagem);
        // The id is cut to an int first; to_string on the double would type "5.000000" instead of
        // "5".
        digitaESai(ControlesDe(d->Cabecalho.Partes).DBEdit3, std::to_string(int(c.id)),
                   ControlesDe(d->Cabecalho.Termos).DBEdit4);
        driver.VerifyAllUsed();
        EXPECT_EQ(campo("ID_PROPRIEDADE_RURAL").AsFloat(), c.id) << "the typed id stays";
        EXPECT_EQ(campo("Propriedade Rural").AsString(), nomeAntes);
    }
    // Holds only if ownership and block are both tested before the items are updated.
    EXPECT_NE(pauta(), 321) << "a refused property rewrites nothing";

    EXPECT_TRUE(digitaESai(ControlesDe(d->Cabecalho.Partes).DBEdit3, std::to_string(int(propria)),
                           ControlesDe(d->Cabecalho.Termos).DBEdit4));
    // Accepts a column or a whole expression over the accepted property and its town, which is how
    // the total distance is computed as asphalt plus dirt road.
    const auto daPropriedade = [&](const char* coluna) {
        return db().queryValue(std::string("SELECT ") + coluna +
                                   " FROM ZEPTA_PEC.PROPRIEDADE_RURAL R, ZEPTA_FIN.CIDADE C"
                                   " WHERE C.ID_CIDADE = R.ID_CIDADE AND R.ID_PROPRIEDADE_RURAL = :p",
                               {{"p", db::Value(propria)}});
    };
    EXPECT_EQ(campo("Propriedade Rural").AsString(), daPropriedade("R.DESCRICAO").asText());
    EXPECT_EQ(campo("Cidade").AsString(), daPropriedade("C.DESCRICAO").asText());
    EXPECT_EQ(campo("UF").AsString(), uf.asText());
    EXPECT_EQ(campo("Distância Asfalto").AsFloat(), daPropriedade("R.DISTANCIA_ASFALTO").asNumber());
    EXPECT_EQ(campo("Distância Total").AsFloat(), daPropriedade("R.DISTANCIA_ASFALTO + R.DISTANCIA_TERRA").asNumber());
    EXPECT_EQ(pauta(), 321) << "stored at once, outside the save";
    EXPECT_EQ(d->Itens.Q_Item_Ordem_Compra_Gado.FieldByName("Valor Pauta").AsFloat(), 321) << "items reopened";

    EXPECT_TRUE(digitaESai(ControlesDe(d->Cabecalho.Partes).DBEdit3, "", ControlesDe(d->Cabecalho.Termos).DBEdit4));
    EXPECT_EQ(campo("Propriedade Rural").AsString(), "");
    for (const char* c : {"Distância Asfalto", "Distância Terra", "Distância Total"}) {
        // Tested apart from the value, to tell a distance set to 0 from a field left empty.
        EXPECT_FALSE(campo(c).IsNull()) << c;
        EXPECT_EQ(campo(c).AsFloat(), 0) << c;
    }
}

TEST_F(Cabecalho, BuyerExitByTheStaffRowAndItsEntity)
{
    const double entidade =
        db().queryValue("SELECT ID_ENTIDADE FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = 3003").asNumber();
    // The active flag tested on exit is the one of the entity linked to the staff row. Staff 3 is
    // tied to the inactive entity 3003, and staff 1, further down, to the active 3001.
    db().execute("UPDATE ZEPTA_RH.FUNCIONARIO SET ID_ENTIDADE = :e WHERE CODIGO_FUNCIONARIO = 3",
                 {{"e", db::Value(entidade)}});
    struct Caso {
        const char* codigo;
        const char* mensagem;
        bool sai;
        const char* codigoDepois;
        const char* nome;
    } casos[] = {
        {"1", "", true, "1", "Comprador Demonstração"},
        {"77", "não é um Funcionário Comprador válido", true, "", ""},
        {"3", "Esse Comprador encontra-se inativado", false, "3", "Pedro Comprador"},
    };
    db().execute("UPDATE ZEPTA_RH.FUNCIONARIO SET ID_ENTIDADE = (SELECT ID_ENTIDADE FROM ZEPTA_VEN.ENTIDADE"
                 " WHERE CODIGO_ENTIDADE = 3001) WHERE CODIGO_FUNCIONARIO = 1");
    // The refused code 3 comes last: it stays in the edit with the focus, and this loop does not
    // blank the edit between cases. Its name is filled in all the same.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        driver.ClearRecord();
        if (*c.mensagem)
            driver.Answer(ui::mrOk, c.mensagem);
        EXPECT_EQ(
            digitaESai(ControlesDe(d->Cabecalho.Partes).DBEdit7, c.codigo, ControlesDe(d->Cabecalho.Termos).DBEdit4),
            c.sai);
        driver.VerifyAllUsed();
        EXPECT_EQ(campo("Código Funcionário").AsString(), c.codigoDepois);
        EXPECT_EQ(campo("Comprador Ordem Compra").AsString(), c.nome);
    }
}

TEST_F(Cabecalho, ProducerPayingTheFreightClearsAndLocksTheCarrier)
{
    db().execute("INSERT INTO ZEPTA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES (2, 'Boiadeiro "
                 "Transportes')");
    // Brings the page with the carrier controls to the front before the test types into them.
    d->pageControlItens->SetActivePage(d->tabTransporte);
    // The second round shows that the lock can be undone: choosing option 0 again must make the
    // edit and its button usable after option 1 locked them.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        ControlesDe(d->Cabecalho.Termos).WimbelDBRadioGroup1->UserSelect(0);
        EXPECT_FALSE(ControlesDe(d->Cabecalho.Termos).DBEdit6->ReadOnly());
        EXPECT_TRUE(ControlesDe(d->Cabecalho.Termos).b_transportadora->Enabled());
        // The carrier must really be filled here, or the null checks after option 1 would pass
        // without anything having been cleared.
        ASSERT_TRUE(
            digitaESai(ControlesDe(d->Cabecalho.Termos).DBEdit6, "2", ControlesDe(d->Cabecalho.Termos).DBEdit4));
        EXPECT_EQ(campo("Razão Social Transportadora").AsString(), "Boiadeiro Transportes");
        ControlesDe(d->Cabecalho.Termos).WimbelDBRadioGroup1->UserSelect(1);
        EXPECT_TRUE(campo("Código Transportadora").IsNull());
        EXPECT_TRUE(campo("Razão Social Transportadora").IsNull());
        EXPECT_TRUE(ControlesDe(d->Cabecalho.Termos).DBEdit6->ReadOnly());
        EXPECT_FALSE(ControlesDe(d->Cabecalho.Termos).b_transportadora->Enabled());
    }
}

} // namespace

namespace {

// "Terceiros": while inserting the responsible defaults to the seller, while editing the panel
// only shows; a seller without a warehouse of stock for others is refused with the warning.
TEST_F(Cabecalho, SlaughterForOtherOwnersDefaultsTheResponsibleOnlyWhileInserting)
{
    const double vendedor =
        db().queryValue("SELECT ID_ENTIDADE FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = 2001").asNumber();
    // The first round works on the row the fixture opened for editing, the second on a newly
    // appended one. Both get the same seller, so only the state of the row can explain a different
    // result.
    for (bool insere : {false, true}) {
        SCOPED_TRACE(insere);
        auto& m = tela->MainTable;
        if (insere) {
            // Discards the edit under way so that none of the first round's values is carried into
            // or saved by the append.
            m.Cancel();
            m.Append();
        }
        // Starts from the other type, so that selecting option 1 below is a real change; the
        // responsible is cleared for the same reason.
        campo("TIPO_ABATE").SetAsString("P");
        campo("Código Pecuarista").SetAsFloat(2001);
        campo("ID_PECUARISTA").SetAsFloat(vendedor);
        campo("Pecuarista").SetAsString("Antônio Ferreira de Souza");
        campo("CODIGO_RESPONSAVEL_ABATE").Clear();

        driver.Answer(ui::mrOk, "Almoxarifado do Tipo \"Estoque de Terceiro\" para o Pecuarista 2001 - Antônio");
        ControlesDe(d->Cabecalho.Termos).cxDBRadioGroup1->UserSelect(1);
        driver.VerifyAllUsed();
        // The warning does not undo the choice: the type is already T and the panel is open once
        // the message has been answered.
        EXPECT_EQ(campo("TIPO_ABATE").AsString(), "T");
        EXPECT_TRUE(ControlesDe(d->Cabecalho.Partes).PNL_ResponsavelAbate->Visible());
        if (insere) {
            EXPECT_EQ(campo("CODIGO_RESPONSAVEL_ABATE").AsFloat(), 2001);
            EXPECT_EQ(campo("ID_ENTIDADE_RESPONSAVEL_ABATE").AsFloat(), vendedor);
            EXPECT_EQ(campo("RESPONSAVEL_ABATE").AsString(), "Antônio Ferreira de Souza");
        } else {
            EXPECT_TRUE(campo("CODIGO_RESPONSAVEL_ABATE").IsNull());
        }

        ControlesDe(d->Cabecalho.Termos).cxDBRadioGroup1->UserSelect(0);
        EXPECT_EQ(campo("TIPO_ABATE").AsString(), "P");
        EXPECT_FALSE(ControlesDe(d->Cabecalho.Partes).PNL_ResponsavelAbate->Visible());
        // Checked only for the new row, since in the edited one the responsible was empty before
        // the panel closed.
        if (insere) {
            EXPECT_TRUE(campo("CODIGO_RESPONSAVEL_ABATE").IsNull()) << "cleared with its panel";
        }
    }
}

} // namespace

namespace {

// On show, a seller code of an entity that is not a seller informs; the name is cleared only
// in a row being edited (a detail opened to delete leaves the stored row alone).
TEST_F(Cabecalho, ShowingANonSellerInformsAndClearsTheNameOnlyInAnEditedRow)
{
    // Removes the entity's relationships but not the entity, so the order's seller code still
    // exists and merely lacks the seller role.
    db().execute("DELETE FROM ZEPTA_VEN.RELACIONAMENTO_ENTIDADE WHERE ID_ENTIDADE = :e",
                 {{"e", db::Value(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat())}});
    const std::string nome = campo("Pecuarista").AsString();
    // An empty name at the start would make the cleared and the untouched outcome look the same.
    ASSERT_FALSE(nome.empty());
    for (bool edita : {false, true}) {
        SCOPED_TRACE(edita);
        if (edita)
            tela->MainTable.Edit();
        else
            tela->MainTable.Cancel();
        driver.Answer(ui::mrOk, "O Código selecionado não é um pecuarista válido! ");
        // Runs the on-show check directly, so both row states can be tried without opening the
        // form again. The message is expected in both; only the edited row loses the name.
        d->Cabecalho.Partes.VerificaPecuaristaAoMostrar();
        driver.VerifyAllUsed();
        EXPECT_EQ(campo("Pecuarista").AsString(), edita ? "" : nome);
    }
}

} // namespace
