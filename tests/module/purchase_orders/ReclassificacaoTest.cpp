// The reclassification of a lot's weighings and the closing of the lot, against the demo lot with
// three weighings (two with a slaughter record): the grid's order, a changed carcass written with
// its class to the weighing and its slaughter record and every weighing of the lot marked, a
// species without a class stopping the run, the hidden second half written empty, the close
// question, and the lot closing with and without the dead-animal counts.
#include "module/purchase_orders/lots/U_LoteAbateQuantidadeMortos.h"
#include "module/purchase_orders/lots/U_ReclassificacaoPesagens.h"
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

class Reclassificacao : public zepta::test::DetalheTest {
protected:
    double lote = 0;
    double w1 = 0, w2 = 0, w3 = 0;
    TF_ReclassificacaoPesagens* r = nullptr;

    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra_lotes.sql");
    }
    double pesagem(double peso1, double peso2, const char* sequencia)
    {
        const double id = db().queryValue("SELECT ZEPTA_PEC.SQ_CARCACA_PESAGEM.NEXTVAL FROM DUAL").asNumber();
        db().execute(
            "INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
            " ID_CLASSIFICACAO_PESAGEM, CARCACA1, CARCACA2, PESO1, PESO2, ID_TIPIFICACAO_GADO,"
            " ID_QUALIDADE_CARCACA, MODIFICADO) VALUES (:id, :l, 1, 1, 1, 2, :p1, :p2, 101, 1, 0)",
            {{"id", db::Value(id)}, {"l", db::Value(lote)}, {"p1", db::Value(peso1)}, {"p2", db::Value(peso2)}});
        if (sequencia)
            db().execute("INSERT INTO ZEPTA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_CARCACA_PESAGEM, ID_LOTE_ABATE,"
                         " SEQUENCIA_ABATE, ID_QUALIDADE) VALUES (:id, :id, :l, " +
                             std::string(sequencia) + ", 1)",
                         {{"id", db::Value(id)}, {"l", db::Value(lote)}});
        return id;
    }
    void SetUp() override
    {
        DetalheTest::SetUp();
        lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
        db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = NULL WHERE ID_LOTE_ABATE = :l",
                     {{"l", db::Value(lote)}});
        db().execute("INSERT INTO ZEPTA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO, ATIVO) VALUES (9, 'Bezerro', 1)");
        w1 = pesagem(100, 101, "2");
        w2 = pesagem(110, 111, "1");
        w3 = pesagem(90, 91, nullptr);
    }
    void TearDown() override
    {
        delete r;
        DetalheTest::TearDown();
    }
    TF_ReclassificacaoPesagens& tela(bool informarMortos = false)
    {
        const double empresa =
            db().queryValue("SELECT O.CODIGO_EMPRESA FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                            " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO AND L.ID_LOTE_ABATE = :l",
                            {{"l", db::Value(lote)}})
                .asNumber();
        r = ui::TForm::Create<TF_ReclassificacaoPesagens>(&ui::Application());
        r->Prepara({.IdLote = lote, .Empresa = empresa, .InformarAnimaisMortos = informarMortos});
        r->ShowForm();
        return *r;
    }
    // Picks the list row with that key in a lookup cell of the weighing's grid row.
    void escolhe(double pesagem, const char* campo, double chave)
    {
        ui::TcxGridDBTableView& v = *r->CXG_PesagensDBTV;
        ui::TcxGridDBColumn* c = v.GetColumnByFieldName(campo);
        db::DataSet& lista = *c->Properties.ListSource->GetDataSet();
        int item = -1;
        for (int i = 0; i < lista.rowCount(); ++i)
            if (lista.rowValue(i, lista.FieldByName(c->Properties.KeyFieldNames).Index()).asNumber() == chave)
                item = i;
        ASSERT_GE(item, 0) << campo << " " << chave;
        int linha = -1;
        for (int i = 0; i < v.RowCount(); ++i)
            if (r->Q_Pesagens.rowValue(v.RecordIndex(i), r->Q_Pesagens.FieldByName("ID_CARCACA_PESAGEM").Index())
                    .asNumber() == pesagem)
                linha = i;
        ASSERT_GE(linha, 0);
        ASSERT_TRUE(v.UserPickItem(linha, c, item));
    }
    db::Value coluna(double pesagem, const char* expressao)
    {
        return db().queryValue(
            std::string("SELECT ") + expressao +
                " FROM ZEPTA_PEC.CARCACA_PESAGEM C, ZEPTA_PEC.REGISTRO_ABATE R"
                " WHERE R.ID_CARCACA_PESAGEM(+) = C.ID_CARCACA_PESAGEM AND C.ID_CARCACA_PESAGEM = :id",
            {{"id", db::Value(pesagem)}});
    }
    bool encerrado()
    {
        return !db().queryValue("SELECT DATA_ENCERRAMENTO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                                {{"l", db::Value(lote)}})
                    .isNull();
    }
};

TEST_F(Reclassificacao, WritesTheChangedCarcassWithItsClassAndMarksEveryWeighingOfTheLot)
{
    TF_ReclassificacaoPesagens& t = tela();
    std::vector<double> ordem;
    for (t.Q_Pesagens.First(); !t.Q_Pesagens.Eof(); t.Q_Pesagens.Next())
        ordem.push_back(t.Q_Pesagens.FieldByName("ID_CARCACA_PESAGEM").AsFloat());
    EXPECT_EQ(ordem, (std::vector<double> {w2, w1, w3})) << "slaughter order, the unrecorded one last";
    EXPECT_FALSE(t.CXG_PesagensDBTV->GetColumnByFieldName("TIPIFICACAO_B")->Visible());
    EXPECT_FALSE(t.CXG_PesagensDBTV->GetColumnByFieldName("QUALIDADE_B")->Visible());
    EXPECT_TRUE(t.btnEncerrarLote->Enabled());
    t.Q_Pesagens.First();
    EXPECT_EQ(t.Q_Pesagens.FieldByName("PESO_TOTAL").DisplayText(), "221,00");

    db().execute("UPDATE ZEPTA_PEC.CARCACA_PESAGEM SET ID_TIPIFICACAO_GADO_B = 101, ID_QUALIDADE_CARCACA_B = 1");
    escolhe(w1, "QUALIDADE_A", 2);
    escolhe(w1, "ESPECIE_A", 2); // 201 kg of a cow: class 3
    EXPECT_FALSE(t.Q_Pesagens.InEditMode()) << "a chosen value is posted at once";
    t.B_ConfirmaClick(t.B_Confirma);

    EXPECT_EQ(coluna(w1, "C.ID_QUALIDADE_CARCACA").asInteger(), 2);
    EXPECT_EQ(coluna(w1, "C.ID_ESPECIE_GADO").asInteger(), 2);
    EXPECT_EQ(coluna(w1, "C.ID_CLASSIFICACAO_PESAGEM").asInteger(), 3);
    EXPECT_EQ(coluna(w1, "C.MODIFICADO").asInteger(), 1);
    EXPECT_TRUE(coluna(w1, "C.ID_TIPIFICACAO_GADO_B").isNull()) << "the hidden second half is written empty";
    EXPECT_EQ(coluna(w1, "R.ID_QUALIDADE").asInteger(), 2);
    EXPECT_EQ(coluna(w1, "R.ID_ESPECIE").asInteger(), 2);
    EXPECT_EQ(coluna(w1, "R.ID_TIPIFICACAO").asInteger(), 101);
    for (double outra : {w2, w3}) {
        EXPECT_EQ(coluna(outra, "C.MODIFICADO").asInteger(), 1) << "every weighing of the lot is reclassified";
        EXPECT_TRUE(coluna(outra, "C.ID_TIPIFICACAO_GADO_B").isNull());
        EXPECT_EQ(coluna(outra, "C.ID_QUALIDADE_CARCACA").asInteger(), 1) << "its own values kept";
    }
    EXPECT_EQ(db().packageVariable("ZEPTA.PKG_RPL.G_ATIVO").asInteger(), 0);
    EXPECT_FALSE(t.Q_Pesagens.UpdatesPending()) << "the list is read again";
}

TEST_F(Reclassificacao, ASpeciesWithoutAClassStopsAtThatCarcassAndKeepsTheOnesBefore)
{
    TF_ReclassificacaoPesagens& t = tela();
    escolhe(w2, "QUALIDADE_A", 2);
    escolhe(w1, "ESPECIE_A", 9);
    escolhe(w3, "QUALIDADE_A", 2);
    driver.Answer(ui::mrOk,
                  "Atenção! Classificação Pesagem não localizada! Espécie: 1 - Boi gordo Peso: 201,00 Empresa: ");
    EXPECT_THROW(t.ConfirmaReclassificacao(), sys::SilentAbort);
    EXPECT_EQ(coluna(w2, "C.ID_QUALIDADE_CARCACA").asInteger(), 2) << "committed before the error";
    EXPECT_EQ(coluna(w1, "C.ID_ESPECIE_GADO").asInteger(), 1);
    EXPECT_EQ(coluna(w1, "C.MODIFICADO").asInteger(), 0);
    EXPECT_EQ(coluna(w3, "C.ID_QUALIDADE_CARCACA").asInteger(), 1) << "the run ends at the error";
    EXPECT_EQ(db().packageVariable("ZEPTA.PKG_RPL.G_ATIVO").asInteger(), 0);
    EXPECT_FALSE(t.Q_Pesagens.UpdatesPending());
}

TEST_F(Reclassificacao, AnUpdateThatFailsInReplicationModeSwitchesItOffAndStoresNothing)
{
    TF_ReclassificacaoPesagens& t = tela();
    escolhe(w1, "QUALIDADE_A", 2);
    // the slaughter records' typing holds two characters: the record's update fails after the
    // weighing's, inside the replication mode
    {
        db::Connection gestor = zepta::test::openAsAdmin(folder());
        gestor.execute("DROP TABLE ZEPTA_PEC.REGISTRO_ABATE");
        gestor.execute("CREATE TABLE ZEPTA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE NUMBER(10) PRIMARY KEY,"
                       " ID_CARCACA_PESAGEM NUMBER(10), ID_LOTE_ABATE NUMBER(10), SEQUENCIA_ABATE NUMBER(10),"
                       " ID_ESPECIE NUMBER(10), ID_QUALIDADE NUMBER(10), ID_QUALIDADE_B NUMBER(10),"
                       " ID_TIPIFICACAO VARCHAR2(2), ID_TIPIFICACAO_B NUMBER(10))");
    }
    db().execute("INSERT INTO ZEPTA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_CARCACA_PESAGEM, ID_LOTE_ABATE,"
                 " SEQUENCIA_ABATE) VALUES (:id, :id, :l, 2)",
                 {{"id", db::Value(w1)}, {"l", db::Value(lote)}});
    std::string erro;
    try {
        t.ConfirmaReclassificacao();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    EXPECT_NE(erro.find("ORA-12899"), std::string::npos) << "the record's update failed: " << erro;
    EXPECT_EQ(db().packageVariable("ZEPTA.PKG_RPL.G_ATIVO").asInteger(), 0);
    EXPECT_EQ(coluna(w1, "C.ID_QUALIDADE_CARCACA").asInteger(), 1) << "the weighing's update is rolled back";
    EXPECT_EQ(coluna(w1, "C.MODIFICADO").asInteger(), 0);
}

TEST_F(Reclassificacao, SecondHalfGradedApartIsWrittenAndEmptyCellsAreRefused)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = 1");
    TF_ReclassificacaoPesagens& t = tela();
    ASSERT_TRUE(t.CXG_PesagensDBTV->GetColumnByFieldName("QUALIDADE_B")->Visible());
    escolhe(w3, "TIPIFICACAO_B", 102);
    escolhe(w3, "QUALIDADE_B", 2);
    t.ConfirmaReclassificacao();
    EXPECT_EQ(coluna(w3, "C.ID_TIPIFICACAO_GADO_B").asInteger(), 102);
    EXPECT_EQ(coluna(w3, "C.ID_QUALIDADE_CARCACA_B").asInteger(), 2);
    EXPECT_TRUE(coluna(w3, "R.ID_TIPIFICACAO_B").isNull()) << "no slaughter record to write";

    struct Caso {
        const char* campo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"ESPECIE_A", "Espécie é um campo obrigatório. Por favor, verifique!"},
        {"TIPIFICACAO_A", "Tipificação é um campo obrigatório. Por favor, verifique!"},
        {"QUALIDADE_A", "Qualidade é um campo obrigatório. Por favor, verifique!"},
        {"TIPIFICACAO_B", "Tipificação é campo obrigatório. Por favor, verifique!"},
        {"QUALIDADE_B", "Qualidade é um campo obrigatório. Por favor, verifique!"},
        {"CLASSIFICACAO", "Classificação da Pesagem é um campo obrigatório. Por favor, verifique!"},
    };
    for (const Caso& c : casos) {
        ui::TcxGridDBColumn& col = *t.CXG_PesagensDBTV->GetColumnByFieldName(c.campo);
        db::Variant vazio;
        std::string erro;
        bool falha = false;
        t.ColunaValidate(col, vazio, erro, falha);
        EXPECT_TRUE(falha) << c.campo;
        EXPECT_EQ(erro, c.mensagem);
    }
    // a hidden column checks nothing
    t.CXG_PesagensDBTV->GetColumnByFieldName("QUALIDADE_B")->SetVisible(false);
    db::Variant vazio;
    std::string erro;
    bool falha = false;
    t.ColunaValidate(*t.CXG_PesagensDBTV->GetColumnByFieldName("QUALIDADE_B"), vazio, erro, falha);
    EXPECT_FALSE(falha);
}

TEST_F(Reclassificacao, ClosingWithAnEditNotConfirmedAsks)
{
    TF_ReclassificacaoPesagens& t = tela();
    bool pode = true;
    t.FormCloseQuery(&t, pode);
    EXPECT_TRUE(pode) << "nothing changed: no question";
    escolhe(w1, "QUALIDADE_A", 2);
    driver.Answer(ui::mrNo, kSairSemSalvar);
    t.FormCloseQuery(&t, pode);
    EXPECT_FALSE(pode) << "the posted change counts";
    driver.Answer(ui::mrYes, kSairSemSalvar);
    t.FormCloseQuery(&t, pode);
    EXPECT_TRUE(pode);
    EXPECT_EQ(coluna(w1, "C.ID_QUALIDADE_CARCACA").asInteger(), 1) << "nothing stored";
}

TEST_F(Reclassificacao, ClosesTheLotWithTheTypingBonusesAndRefusesItOnce)
{
    db().execute(
        "INSERT INTO ZEPTA_PEC.BONUS_TIPIFICACAO (CODIGO_EMPRESA, ID_TIPIFICACAO_GADO, TIPO_BONUS, VALOR_BONUS)"
        " SELECT O.CODIGO_EMPRESA, 101, 'V', 2.5 FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
        " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO AND L.ID_LOTE_ABATE = :l",
        {{"l", db::Value(lote)}});
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET ID_TIPIFICACAO_GADO = 101, TIPO_PESO = 'M', VALOR_BONUS = NULL"
                 " WHERE ID_LOTE_ABATE = :l",
                 {{"l", db::Value(lote)}});
    TF_ReclassificacaoPesagens& t = tela();
    driver.Answer(ui::mrNo, "Deseja Encerrar o Lote?");
    t.btnEncerrarLoteClick(t.btnEncerrarLote);
    EXPECT_FALSE(encerrado());

    driver.Answer(ui::mrYes, "Deseja Encerrar o Lote?");
    t.btnEncerrarLoteClick(t.btnEncerrarLote);
    EXPECT_TRUE(encerrado()) << "no dead-animal counts asked";
    EXPECT_EQ(db().queryValue("SELECT MIN(VALOR_BONUS) FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = :l",
                              {{"l", db::Value(lote)}})
                  .asNumber(),
              2.5);
    EXPECT_TRUE(driver.ModalForms().empty());

    driver.Answer(ui::mrYes, "Deseja Encerrar o Lote?");
    driver.Answer(ui::mrOk, kLoteJaEncerrado);
    EXPECT_THROW(t.btnEncerrarLoteClick(t.btnEncerrarLote), sys::SilentAbort);
}

TEST_F(Reclassificacao, ALotWithoutWeighingsIsNotClosed)
{
    db().execute("DELETE FROM ZEPTA_PEC.CARCACA_PESAGEM");
    TF_ReclassificacaoPesagens& t = tela();
    EXPECT_TRUE(t.btnEncerrarLote->Enabled()) << "the lot is open";
    driver.Answer(ui::mrYes, "Deseja Encerrar o Lote?");
    driver.Answer(ui::mrOk, kLoteSemPesagens);
    EXPECT_THROW(t.btnEncerrarLoteClick(t.btnEncerrarLote), sys::SilentAbort);
    EXPECT_FALSE(encerrado());
}

TEST_F(Reclassificacao, DeadAnimalCountsAreCheckedStoredAndThenTheLotIsClosed)
{
    // in transit typed 102 on one weighing and one dead head in the corrals; sequestration 103
    db().execute(
        "INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, ATIVO) VALUES (103, 'SEQ', 1)");
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET TIPIFICACAO_MORTOS = 102, TIPIFICACAO_SEQUESTRO = 103");
    db().execute("UPDATE ZEPTA_PEC.CARCACA_PESAGEM SET ID_TIPIFICACAO_GADO = 102 WHERE ID_CARCACA_PESAGEM = :id",
                 {{"id", db::Value(w3)}});
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, NUMERO_CURRAL,"
                 " QUANTIDADE, QUANTIDADE_MORTO) VALUES (ZEPTA_PEC.SQ_LOTE_ABATE_CURRAL.NEXTVAL, :l, 4, 2, 1)",
                 {{"l", db::Value(lote)}});
    TF_ReclassificacaoPesagens& t = tela(true);

    // a sequestration count the weighings do not show: refused, the dialog left without saving
    driver.Answer(ui::mrYes, "Deseja Encerrar o Lote?");
    driver.OnModal("F_LoteAbateQuantidadeMortos", [this](ui::TForm& f) {
        auto& d = static_cast<TF_LoteAbateQuantidadeMortos&>(f);
        EXPECT_EQ(d.Q_Lote.FieldByName("QTDE_MORTOS_VIAGEM").AsInteger(), 1);
        EXPECT_EQ(d.Q_Lote.FieldByName("QTDE_PESADAS").AsInteger(), 3);
        EXPECT_EQ(d.Q_Lote.FieldByName("PESO_MORTOS_VIAGEM").DisplayText(), "181,00");
        d.Q_Lote.FieldByName("QTDE_MORTOS_SEQUESTRO").SetAsInteger(1);
        driver.Answer(ui::mrOk, "\"Atenção! A quantidade de animais mortos em sequestro não confere");
        d.B_Grava->Click();
        EXPECT_FALSE(d.vConfirmado);
        driver.Answer(ui::mrNo);
        d.B_Sair->Click();
    });
    t.btnEncerrarLoteClick(t.btnEncerrarLote);
    EXPECT_FALSE(encerrado());

    driver.Answer(ui::mrYes, "Deseja Encerrar o Lote?");
    driver.OnModal("F_LoteAbateQuantidadeMortos", [](ui::TForm& f) {
        auto& d = static_cast<TF_LoteAbateQuantidadeMortos&>(f);
        d.B_Grava->Click();
    });
    t.btnEncerrarLoteClick(t.btnEncerrarLote);
    EXPECT_TRUE(encerrado());
    EXPECT_EQ(db().queryValue("SELECT NVL(TO_CHAR(QTDE_MORTOS_VIAGEM), '-') || '/' ||"
                              " NVL(TO_CHAR(QTDE_MORTOS_SEQUESTRO), '-') FROM ZEPTA_PEC.LOTE_ABATE"
                              " WHERE ID_LOTE_ABATE = :l",
                              {{"l", db::Value(lote)}})
                  .asText(),
              "1/0")
        << "the confirmed counts are stored, a 0 over an empty column too";
}

} // namespace
