// The slaughter schedule of a day: the buttons' rule from a table (exported day, schedule closing
// with a weighed carcass, the user's prohibitions), the lot-adding refusals, and against the demo
// lot's day a lot moved later and back, a lot added after the day's last sequence, a delete
// refused with an allocation and done after the question, and an exported day that allows nothing.
#include "module/purchase_orders/lots/U_OrdemCompraAlteraEscalaAbate.h"
#include "platform/sys/Errors.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
using namespace zepta::purchase_orders;

namespace {

TEST(EscalaAbateRegras, ButtonsOfTheDay)
{
    struct Caso {
        EstadoEscala e;
        BotoesEscala b;
    };
    const Caso casos[] = {
        {{.TemLotes = true}, {.Mover = true, .Novo = true, .Exclui = true}},
        {{.TemLotes = false}, {.Mover = false, .Novo = true, .Exclui = false}},
        {{.Exportado = true, .TemLotes = true}, {}},
        {{.TemLotes = true, .FechamentoEscala = true, .Abatidos = 1}, {.Mover = false, .Novo = true, .Exclui = true}},
        {{.TemLotes = true, .FechamentoEscala = true, .Abatidos = 0}, {.Mover = true, .Novo = true, .Exclui = true}},
        {{.TemLotes = true, .FechamentoEscala = false, .Abatidos = 5}, {.Mover = true, .Novo = true, .Exclui = true}},
        {{.TemLotes = true, .NoInsert = true, .NoDelete = true}, {.Mover = true, .Novo = false, .Exclui = false}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BotoesDaEscala(c.e), c.b) << c.e.Exportado << c.e.TemLotes << c.e.FechamentoEscala << c.e.Abatidos;

    EXPECT_EQ(RecusaLancarLote({}), std::nullopt);
    EXPECT_EQ(RecusaLancarLote({.Recebida = true, .TemLote = true})->Mensagem,
              "Esta Ordem de Compra já foi recebida.\rCaso deseje incluir um novo lote, faça através do programa "
              "\"Dudazi Dorova zi Vivar\"");
    EXPECT_EQ(RecusaLancarLote({.TemLote = true})->Mensagem,
              "Já existe um Lote Abate lançado para esta Ordem de Compra\rCaso deseje incluir um novo lote, somente "
              "será possível após o Recebimento do Gado, através do programa \"Dudazi Dorova zi Vivar\"");
}

class EscalaAbate : public zepta::test::DetalheTest {
protected:
    double lote = 0, ordem = 0, linha = 0, empresa = 0, outraOrdem = 0;
    db::Value dia;
    TF_OrdemCompraAlteraEscalaAbate* e = nullptr;

    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra_lotes.sql");
    }
    void SetUp() override
    {
        DetalheTest::SetUp();
        lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
        ordem = db().queryValue("SELECT ID_ORDEM_COMPRA_GADO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                                {{"l", db::Value(lote)}})
                    .asNumber();
        linha =
            db().queryValue("SELECT ID_LINHA_PRODUCAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o",
                            {{"o", db::Value(ordem)}})
                .asNumber();
        empresa =
            db().queryValue("SELECT CODIGO_EMPRESA FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o",
                            {{"o", db::Value(ordem)}})
                .asNumber();
        // the demo lot on its order's line and the order's slaughter day, with two other lots of the day
        db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE L SET CODIGO_EMPRESA = :e, ID_LINHA_PRODUCAO = :li, SEQUENCIA = 1,"
                     " DATA = (SELECT TRUNC(O.DATA_ABATE) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                     "  WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO) WHERE ID_LOTE_ABATE = :l",
                     {{"e", db::Value(empresa)}, {"li", db::Value(linha)}, {"l", db::Value(lote)}});
        dia =
            db().queryValue("SELECT DATA FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l", {{"l", db::Value(lote)}});
        // other orders of the same company and line
        auto st = db().prepare("SELECT ID_ORDEM_COMPRA_GADO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = :e"
                               " AND ID_LINHA_PRODUCAO = :li AND ID_ORDEM_COMPRA_GADO <> :o ORDER BY 1");
        st.bind("e", db::Value(empresa));
        st.bind("li", db::Value(linha));
        st.bind("o", db::Value(ordem));
        std::vector<double> outras;
        while (st.step())
            outras.push_back(st.value(0).asNumber());
        ASSERT_GE(outras.size(), 3u);
        for (int i = 0; i < 2; ++i)
            db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA,"
                         " ID_LINHA_PRODUCAO, DATA, SEQUENCIA) VALUES (ZEPTA_PEC.SQ_LOTE_ABATE.NEXTVAL, :o, :e, :li,"
                         " :d, :s)",
                         {{"o", db::Value(outras[size_t(i)])},
                          {"e", db::Value(empresa)},
                          {"li", db::Value(linha)},
                          {"d", dia},
                          {"s", db::Value(double(i + 2))}});
        outraOrdem = outras[2];
        db().execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :o",
                     {{"o", db::Value(outraOrdem)}});
    }
    void TearDown() override
    {
        delete e;
        DetalheTest::TearDown();
    }
    TF_OrdemCompraAlteraEscalaAbate& tela(double daOrdem)
    {
        e = ui::TForm::Create<TF_OrdemCompraAlteraEscalaAbate>(&ui::Application());
        e->Prepara({.Ordem = daOrdem, .Pecuarista = "", .Linha = linha, .Data = dia.asDate()});
        e->ShowForm();
        return *e;
    }
    std::vector<double> sequencia()
    {
        std::vector<double> r;
        db::Query& m = e->MainTable;
        for (m.First(); !m.Eof(); m.Next())
            r.push_back(m.FieldByName("ID_LOTE_ABATE").AsFloat());
        return r;
    }
};

TEST_F(EscalaAbate, MovesALotLaterAndBackAndAddsOneAfterTheLastSequence)
{
    TF_OrdemCompraAlteraEscalaAbate& t = tela(outraOrdem);
    const std::vector<double> antes = sequencia();
    ASSERT_EQ(antes.size(), 3u);
    EXPECT_EQ(antes[0], lote);
    EXPECT_TRUE(t.SpeedButton1->Enabled());
    EXPECT_FALSE(t.WimbelDateTimeEdit1->Enabled()) << "the day is the order's";

    t.MainTable.Locate("ID_LOTE_ABATE", db::Variant(lote));
    t.SpeedButton1Click(t.SpeedButton1);
    EXPECT_EQ(sequencia(), (std::vector<double> {antes[1], lote, antes[2]}));
    t.MainTable.Locate("ID_LOTE_ABATE", db::Variant(lote));
    t.SpeedButton1Click(t.SpeedButton1);
    EXPECT_EQ(t.MainTable.FieldByName("ID_LOTE_ABATE").AsFloat(), lote) << "the moved lot stays current";
    EXPECT_EQ(t.MainTable.FieldByName("SEQUENCIA").AsInteger(), 3);
    t.SpeedButton3Click(t.SpeedButton3);
    EXPECT_EQ(sequencia(), (std::vector<double> {antes[1], lote, antes[2]}));

    const double maiorNumero =
        db().queryValue("SELECT MAX(NUMERO_LOTE) FROM ZEPTA_PEC.LOTE_ABATE WHERE CODIGO_EMPRESA = :e",
                        {{"e", db::Value(empresa)}})
            .asNumber();
    t.B_NovoClick(t.B_Novo);
    const auto depois = sequencia();
    ASSERT_EQ(depois.size(), 4u);
    EXPECT_EQ(db().queryValue("SELECT SEQUENCIA FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :o",
                              {{"o", db::Value(outraOrdem)}})
                  .asInteger(),
              4)
        << "after the day's last";
    EXPECT_EQ(db().queryValue("SELECT NUMERO_LOTE FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :o",
                              {{"o", db::Value(outraOrdem)}})
                  .asNumber(),
              maiorNumero + 1)
        << "numbered after the company's highest lot number";

    // the order has a lot now: a second one is refused
    driver.Answer(ui::mrOk, "Já existe um Lote Abate lançado para esta Ordem de Compra");
    t.B_NovoClick(t.B_Novo);
    EXPECT_EQ(sequencia().size(), 4u);
}

TEST_F(EscalaAbate, ANewLotOnAnEmptyDayIsTheFirst)
{
    db().execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE");
    TF_OrdemCompraAlteraEscalaAbate& t = tela(outraOrdem);
    EXPECT_FALSE(t.SpeedButton1->Enabled());
    EXPECT_FALSE(t.B_Exclui->Enabled());
    t.B_NovoClick(t.B_Novo);
    EXPECT_EQ(db().queryValue("SELECT SEQUENCIA FROM ZEPTA_PEC.LOTE_ABATE").asInteger(), 1);
    EXPECT_EQ(db().queryValue("SELECT NUMERO_LOTE FROM ZEPTA_PEC.LOTE_ABATE").asInteger(), 1);
    EXPECT_EQ(db().queryValue("SELECT CODIGO_EMPRESA FROM ZEPTA_PEC.LOTE_ABATE").asNumber(), empresa);
    EXPECT_TRUE(t.SpeedButton1->Enabled());
}

TEST_F(EscalaAbate, DeletesOnlyALotNothingHangsOnAfterTheQuestion)
{
    db().execute(
        "INSERT INTO ZEPTA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, NUMERO_CURRAL, QUANTIDADE)"
        " VALUES (ZEPTA_PEC.SQ_LOTE_ABATE_CURRAL.NEXTVAL, :l, 3, 10)",
        {{"l", db::Value(lote)}});
    TF_OrdemCompraAlteraEscalaAbate& t = tela(ordem);
    const auto antes = sequencia();
    t.MainTable.Locate("ID_LOTE_ABATE", db::Variant(lote));
    driver.Answer(ui::mrOk, "O Lote não pode ser excluído.\rVerifique na Escala do Abate a Alocação de Currais");
    EXPECT_THROW(t.B_ExcluiClick(t.B_Exclui), sys::SilentAbort);

    t.MainTable.Locate("ID_LOTE_ABATE", db::Variant(antes[1]));
    driver.Answer(ui::mrNo, "Deseja excluir o Lote selecionado?");
    t.B_ExcluiClick(t.B_Exclui);
    EXPECT_EQ(sequencia().size(), 3u);
    bool reaberto = false;
    t.AoExcluirLote = [&reaberto] { reaberto = true; };
    t.MainTable.Locate("ID_LOTE_ABATE", db::Variant(antes[1]));
    driver.Answer(ui::mrYes, "Deseja excluir o Lote selecionado?");
    t.B_ExcluiClick(t.B_Exclui);
    EXPECT_EQ(sequencia(), (std::vector<double> {lote, antes[2]}));
    EXPECT_TRUE(reaberto) << "the detail rereads its lots";
    EXPECT_TRUE(db().queryValue("SELECT ID_LOTE_ABATE FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                                {{"l", db::Value(antes[1])}})
                    .isNull());
}

TEST_F(EscalaAbate, AnExportedDayAndAWeighedDayUnderScheduleClosing)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET FECHAMENTO_ESCALA_ABATE = 1");
    db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE)"
                 " VALUES (ZEPTA_PEC.SQ_CARCACA_PESAGEM.NEXTVAL, :l)",
                 {{"l", db::Value(lote)}});
    {
        TF_OrdemCompraAlteraEscalaAbate& t = tela(outraOrdem);
        EXPECT_FALSE(t.SpeedButton1->Enabled()) << "a carcass of the day is weighed";
        EXPECT_FALSE(t.SpeedButton3->Enabled());
        EXPECT_TRUE(t.B_Novo->Enabled());
        EXPECT_FALSE(t.Exportado()) << "no VEDU user: nothing is exported";
        delete e;
        e = nullptr;
    }
    db::Database::setUser(folder(), "VEDU", "Vedu1");
    db().execute("INSERT INTO VEDU.HISTORICO_EXPORTACAO_ESCALA (DATA_ABATE, CODIGO_EMPRESA) VALUES (:d, :e)",
                 {{"d", dia}, {"e", db::Value(empresa)}});
    TF_OrdemCompraAlteraEscalaAbate& t = tela(outraOrdem);
    EXPECT_TRUE(t.Exportado());
    EXPECT_EQ(sequencia().size(), 3u) << "the lots are shown";
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {t.B_Novo, t.B_Exclui, t.SpeedButton1, t.SpeedButton3})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_FALSE(t.Novo1->Enabled());
    EXPECT_FALSE(t.Exclui1->Enabled());
}

} // namespace
