// Carcass weighings generated for the demo lot, which also holds real scale weighings: the rules
// of a run from tables, and the dialog's new, appended and replaced runs, its undo, the head-count
// limit and a weight without a class, against the database.
#include "module/purchase_orders/lots/U_GeraPesagemCarcaca.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Random.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
using namespace zepta::purchase_orders;

namespace {

// Gives the numbers it was handed, in order, and records the ranges asked.
class Roteiro : public sys::RandomSource {
public:
    explicit Roteiro(std::deque<int> valores)
        : valores_(std::move(valores))
    {
    }
    // Each limit n is recorded before the script is looked at, so draws made after the script runs
    // out are counted too. An empty script answers 0, the lowest draw, and a scripted number is
    // returned as it is, without a check against n.
    int below(int n) override
    {
        pedidos.push_back(n);
        if (valores_.empty())
            return 0;
        const int v = valores_.front();
        valores_.pop_front();
        return v;
    }
    // The limits passed to below, in call order. The tests read it to learn how many draws a run
    // made and which limit each one had.
    std::vector<int> pedidos;

private:
    std::deque<int> valores_;
};

TEST(GeraPesagemRegras, HalfWeightsAroundTheAverageUpToTheHalfKilo)
{
    // One head: the two scripted draws and the pair of half weights they must give.
    struct Caso {
        int primeiro, segundo;
        PesoCabeca pesos;
    };
    // average 120: the first half is 96.0 plus tenths, the second the first plus hundredths
    const Caso casos[] = {
        {0, 0, {96, 96}},         {53, 0, {101.5, 101.5}}, {56, 0, {102, 102}},        {50, 0, {101, 101}},
        {53, 20, {101.5, 101.5}}, {53, 21, {101.5, 102}},  {431, 139, {139.5, 140.5}}, // the largest first half: 139.1
    };
    for (const Caso& c : casos) {
        // A new script for each case, so that pedidos starts empty and the count of two below
        // belongs to this head alone.
        Roteiro r({c.primeiro, c.segundo});
        EXPECT_EQ(PesosDaCabeca(120, r), c.pesos) << c.primeiro << "/" << c.segundo;
        ASSERT_EQ(r.pedidos.size(), 2u);
        EXPECT_EQ(r.pedidos[0], 432) << "Trunc(144 x 3)";
        // The second limit depends on the first draw, so the order of the two draws matters. For
        // draw 53 the first half is 101.3 and the limit 101, which keeps the second half within
        // about one per cent of the first before rounding.
        EXPECT_EQ(r.pedidos[1], int(96 + c.primeiro / 10.0)) << "Trunc of the first half";
    }
    // The fixed seed makes the 500 heads the same on each run, so a failure here can be repeated.
    sys::StandardRandom aleatorio(7);
    for (int i = 0; i < 500; ++i) {
        const PesoCabeca p = PesosDaCabeca(120, aleatorio);
        ASSERT_GE(p.Peso1, 96);
        // The highest first draw is 431, one below the limit of 432; it gives 139.1, which rounds
        // up to 139.5.
        ASSERT_LE(p.Peso1, 139.5);
        ASSERT_GE(p.Peso2, p.Peso1);
        // The hundredths add at most about one per cent to the first half and the rounding less
        // than half a kilo, so this bound leaves a little room above what a draw can reach.
        ASSERT_LE(p.Peso2, p.Peso1 * 1.0139 + 0.5);
    }
}

TEST(GeraPesagemRegras, ChecksNumberingAndQualitiesOfARun)
{
    using M = ModoGeracao;
    // An empty result means the parameters are accepted; the cases below each spoil one value of
    // this valid set.
    EXPECT_EQ(RecusaParametrosGeracao({.Cabecas = 10, .Media = 120, .Especie = 1}), std::nullopt);
    for (const EntradaGeracao e : {EntradaGeracao {.Cabecas = 0, .Media = 120, .Especie = 1},
                                   EntradaGeracao {.Cabecas = 10, .Media = 0, .Especie = 1},
                                   EntradaGeracao {.Cabecas = 10, .Media = 120, .Especie = 0}})
        EXPECT_EQ(RecusaParametrosGeracao(e)->Mensagem, kParametrosGeracao);
    // below zero: the field and its value named, the focus on it
    EXPECT_EQ(RecusaParametrosGeracao({.Cabecas = -2, .Media = 120, .Especie = 1}),
              (zepta::Recusa {"Valor deve ser maior que zero: -2 (campo \"Quantidade Cabeças\")", ui::MsgDlgType::Error,
                              false, "NumEdit1"}));
    // The average is shown with two decimals and a decimal comma, while the head count above is
    // shown as a whole number. The last member names the edit box that takes the focus.
    EXPECT_EQ(RecusaParametrosGeracao({.Cabecas = 10, .Media = -120.5, .Especie = 1}),
              (zepta::Recusa {"Valor deve ser maior que zero: -120,50 (campo \"Média\")", ui::MsgDlgType::Error, false,
                              "NumEdit2"}));
    // A lot that has no start yet needs a date typed in the dialog; the same input with
    // DataInformada set passes in the next check.
    EXPECT_EQ(RecusaParametrosGeracao({.Cabecas = 1, .Media = 120, .Especie = 1, .LoteSemInicio = true})->Mensagem,
              kDataAbateGeracao);
    EXPECT_EQ(RecusaParametrosGeracao(
                  {.Cabecas = 1, .Media = 120, .Especie = 1, .LoteSemInicio = true, .DataInformada = true}),
              std::nullopt);

    struct Limite {
        LimiteGeracao l;
        bool recusa;
    };
    // Appending counts the weighings already there: 28 + 2 = 30 fits the 30 planned heads and 29 +
    // 2 = 31 does not. Replacing leaves them out: 30 heads pass although 2 exist, and 31 are
    // refused by their own number, whatever the 40 existing ones.
    const Limite limites[] = {
        {{M::Nova, 30, 0, 30}, false},      {{M::Nova, 31, 0, 30}, true},       {{M::Acrescenta, 28, 2, 30}, false},
        {{M::Acrescenta, 29, 2, 30}, true}, {{M::Substitui, 30, 2, 30}, false}, {{M::Substitui, 31, 40, 30}, true},
    };
    for (const Limite& c : limites) {
        const auto r = RecusaLimiteGeracao(c.l);
        EXPECT_EQ(r.has_value(), c.recusa) << c.l.Cabecas << " + " << c.l.Existentes;
        if (r) {
            EXPECT_EQ(r->Mensagem, kUltrapassaLote);
        }
    }

    // The function returns the number just before the first new carcass, and a head takes the next
    // two numbers. Each mode reads a different part of this structure: none of it, the highest
    // numbers, or the first pair.
    const NumeracaoAnterior n {.MaiorCarcaca1 = 39, .MaiorCarcaca2 = 40, .PrimeiraCarcaca1 = 7, .PrimeiraCarcaca2 = 8};
    EXPECT_EQ(NumeroAntesDaGeracao(M::Nova, n), 0);
    EXPECT_EQ(NumeroAntesDaGeracao(M::Acrescenta, n), 40) << "the next head is 41/42";
    EXPECT_EQ(NumeroAntesDaGeracao(M::Substitui, n), 6) << "the first rewritten head is 7/8";

    std::vector<CarcacaGerada> dez;
    for (int i = 0; i < 10; ++i)
        dez.push_back({double(100 + i), 130.0 - i}); // the last ones are the lightest
    // Trunc(10 x 0.3) is 3 heads, taken from the lightest upwards: 109 with 121 kg gets quality 1,
    // 108 with 122 kg gets 2, and 107 with 123 kg finds the list used up and takes its last
    // quality again.
    EXPECT_EQ(QualidadesDaGeracao(dez, 10, {1, 2}), (std::vector<QualidadeCarcaca> {{109, 1}, {108, 2}, {107, 2}}))
        << "three of ten, the last quality repeating";
    // The share is worked out from the head count passed in, not from the length of the list: the
    // same ten carcasses with a count of 3 give 0.9, cut to none.
    EXPECT_TRUE(QualidadesDaGeracao(dez, 3, {1, 2}).empty()) << "Trunc(0.9) is none";
    EXPECT_TRUE(QualidadesDaGeracao(dez, 10, {}).empty());
}

// Runs the dialog against a lot that starts with two scale weighings. The tests queue the answers
// first, then click, then compare the rows read back from the table.
class GeraPesagem : public zepta::test::DetalheTest {
protected:
    // Empty unless a test fills it, so each draw is 0 and an average of 120 gives halves of 96 kg.
    // The dialog draws from this same object, which is why a test can read pedidos after a run and
    // why the dialog has to be deleted before the fixture goes.
    Roteiro roteiro {{}};
    double lote = 0, empresa = 1, prevista = 0;

    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra_lotes.sql");
    }
    void SetUp() override
    {
        // The base class sets up the database first; the queries below need it.
        DetalheTest::SetUp();
        lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
        // Quality 24 is the one a run gives to the heads outside its 30 per cent, and the tests
        // tell the two groups apart by it.
        db().execute("INSERT INTO ZEPTA_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (24, 'NORMAL')");
        // two real scale weighings, numbered up to 40
        db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                     " ID_CLASSIFICACAO_PESAGEM, CARCACA1, CARCACA2, PESO1, PESO2, ID_QUALIDADE_CARCACA, MODIFICADO)"
                     " VALUES (ZEPTA_PEC.SQ_CARCACA_PESAGEM.NEXTVAL, :l, 1, 1, 37, 38, 100, 101, 1, 0)",
                     {{"l", db::Value(lote)}});
        // The second pair makes 40 the highest number while 37 stays the first: an appended run
        // begins at 41/42 and a replacing one at 37/38. ORIGEM is left null here, unlike in
        // generated rows, which carry M.
        db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                     " ID_CLASSIFICACAO_PESAGEM, CARCACA1, CARCACA2, PESO1, PESO2, ID_QUALIDADE_CARCACA, MODIFICADO)"
                     " VALUES (ZEPTA_PEC.SQ_CARCACA_PESAGEM.NEXTVAL, :l, 1, 1, 39, 40, 90, 91, 1, 0)",
                     {{"l", db::Value(lote)}});
        // With two weighings in the lot, an appended run may add up to 28 heads before the limit
        // refuses it.
        prevista = 30;
    }
    // The dialog on the demo lot with the scripted weights.
    TF_GeraPesagemCarcaca* dialogo(double cabecas, double media, double especie = 1,
                                   std::optional<sys::DateTime> inicio = 46000.5)
    {
        auto* g = ui::TForm::Create<TF_GeraPesagemCarcaca>(&ui::Application());
        g->Prepara({.IdLote = lote,
                    .NumeroOrdem = 1,
                    .DataAbate = std::nullopt,
                    .DataInicio = inicio,
                    .QuantidadePrevista = prevista,
                    .Empresa = empresa});
        g->UsaAleatorio(roteiro);
        // The typed values come after Prepara, so that the test's numbers are the ones the run
        // finds in the boxes.
        g->NumEdit1->SetValue(cabecas);
        g->NumEdit2->SetValue(media);
        g->NumEdit3->SetValue(especie);
        return g;
    }
    struct Pesagem {
        double c1, c2, p1, p2;
        int qualidade;
        std::string origem;
    };
    // Reads the rows in the order of their sequence numbers, so the two scale weighings of the
    // fixture come first and the generated ones follow from index 2. A null ORIGEM comes back as a
    // dash.
    std::vector<Pesagem> pesagens()
    {
        std::vector<Pesagem> r;
        auto st = db().prepare("SELECT CARCACA1, CARCACA2, PESO1, PESO2, ID_QUALIDADE_CARCACA, NVL(ORIGEM, '-')"
                               " FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = :l ORDER BY ID_CARCACA_PESAGEM");
        st.bind("l", db::Value(lote));
        while (st.step())
            r.push_back({st.value(0).asNumber(), st.value(1).asNumber(), st.value(2).asNumber(), st.value(3).asNumber(),
                         int(st.value(4).asInteger()), st.value(5).asText()});
        return r;
    }
    // "&Desfazer" answered Yes; the lot's weighings afterwards.
    std::vector<Pesagem> desfaz(TF_GeraPesagemCarcaca& g)
    {
        driver.Answer(ui::mrYes, "Deseja Desfazer o Processo?");
        driver.Answer(ui::mrOk, "Processamento Concluído com Sucesso!");
        g.SpeedButton2Click(g.SpeedButton2);
        return pesagens();
    }
    // For a lot that already has weighings: the run then asks whether to replace them, Yes
    // rewriting from the first pair and No appending. A lot without weighings skips that question,
    // so a test on an empty lot queues its own answers.
    void executa(TF_GeraPesagemCarcaca& g, bool substitui)
    {
        driver.Answer(ui::mrYes, "Deseja Gerar Pesagens para o Lote selecionado?");
        driver.Answer(substitui ? ui::mrYes : ui::mrNo, "deseja substituí-las?");
        driver.Answer(ui::mrOk, "Processamento Concluído com Sucesso!");
        g.B_SairClick(g.B_Sair);
    }
};

TEST_F(GeraPesagem, AppendsAfterTheLastNumberAndUndoesOnlyWhatItAdded)
{
    TF_GeraPesagemCarcaca* g = dialogo(10, 120);
    EXPECT_TRUE(g->SpeedButton2->Enabled()) << "the undo is offered from the start";
    executa(*g, false);
    const auto depois = pesagens();
    ASSERT_EQ(depois.size(), 12u);
    EXPECT_EQ(depois[0].qualidade, 1) << "scale weighings keep their quality";
    // This weighing of 90 + 91 kg is lighter than the generated heads of 192 kg. It would be the
    // first one chosen if the 30 per cent were picked from the whole lot instead of from the run.
    EXPECT_EQ(depois[1].qualidade, 1);
    int outras = 0;
    for (size_t i = 2; i < depois.size(); ++i) {
        // Two numbers per head: index 2 is 41/42 and the last one, index 11, is 59/60.
        EXPECT_EQ(depois[i].c1, 41 + 2 * (i - 2));
        EXPECT_EQ(depois[i].c2, 42 + 2 * (i - 2));
        EXPECT_EQ(depois[i].p1, 96) << "the scripted weights give the minimum";
        EXPECT_EQ(depois[i].origem, "M");
        outras += depois[i].qualidade != 24;
    }
    EXPECT_EQ(outras, 3) << "30 % of ten heads";
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = :l"
                              " AND ID_CLASSIFICACAO_PESAGEM = 1 AND ID_TIPIFICACAO_GADO = 54",
                              {{"l", db::Value(lote)}})
                  .asInteger(),
              10)
        << "192 kg falls in the first class";

    ASSERT_TRUE(g->SpeedButton2->Enabled());
    const auto desfeito = desfaz(*g);
    ASSERT_EQ(desfeito.size(), 2u) << "the scale weighings stay";
    EXPECT_EQ(desfeito[1].c2, 40);
    // The undo has used up the list of added weighings, so the button goes off until another run
    // is tried.
    EXPECT_FALSE(g->SpeedButton2->Enabled());
    delete g;
}

TEST_F(GeraPesagem, ReplacesFromTheFirstPairUndoesOnlyTheAddedAndRefusesMoreHeadsThanTheLot)
{
    TF_GeraPesagemCarcaca* g = dialogo(3, 120);
    // Three heads over two existing weighings: the first two reuse the rows and numbers 37/38 and
    // 39/40, and the third is inserted as 41/42.
    executa(*g, true);
    const auto depois = pesagens();
    ASSERT_EQ(depois.size(), 3u) << "two rewritten, one added";
    EXPECT_EQ(depois[0].c1, 37);
    EXPECT_EQ(depois[0].c2, 38);
    EXPECT_EQ(depois[1].c1, 39);
    EXPECT_EQ(depois[2].c2, 42);
    EXPECT_EQ(g->Inseridas().size(), 1u) << "only the added one can be undone";
    const auto desfeito = desfaz(*g);
    ASSERT_EQ(desfeito.size(), 2u) << "the rewritten scale weighings are not deleted";
    EXPECT_EQ(desfeito[1].c2, 40);

    // appending 29 to the two weighings passes the 30 planned heads: the run ends there and
    // offers the undo again
    EXPECT_FALSE(g->SpeedButton2->Enabled());
    // No answer for the success message is queued below, because 29 + 2 = 31 heads must end the
    // run at the limit message with a silent abort.
    g->NumEdit1->SetValue(29);
    driver.Answer(ui::mrYes, "Deseja Gerar Pesagens");
    driver.Answer(ui::mrNo, "deseja substituí-las?");
    driver.Answer(ui::mrOk, kUltrapassaLote);
    EXPECT_THROW(g->B_SairClick(g->B_Sair), sys::SilentAbort);
    EXPECT_EQ(pesagens().size(), 2u);
    EXPECT_TRUE(g->SpeedButton2->Enabled());
    // with nothing this dialog added, the undo says there is nothing to undo, asks nothing and
    // deletes nothing
    const size_t vistas = driver.Messages().size();
    driver.Answer(ui::mrOk, "Nenhuma pesagem foi gerada nesta tela: não há o que desfazer.");
    g->SpeedButton2Click(g->SpeedButton2);
    ASSERT_EQ(driver.Messages().size(), vistas + 1);
    EXPECT_EQ(driver.Messages().back().request.text, "Nenhuma pesagem foi gerada nesta tela: não há o que desfazer.");
    EXPECT_EQ(pesagens().size(), 2u);
    EXPECT_FALSE(g->SpeedButton2->Enabled());
    // a run answered No offers it too
    driver.Answer(ui::mrNo, "Deseja Gerar Pesagens");
    // A No to the first question returns normally, whereas a refused run leaves the handler
    // through SilentAbort.
    g->B_SairClick(g->B_Sair);
    EXPECT_TRUE(g->SpeedButton2->Enabled());

    // The parameters are checked before the confirmation is asked, so one answer is enough here.
    g->NumEdit1->SetValue(0);
    driver.Answer(ui::mrOk, kParametrosGeracao);
    EXPECT_THROW(g->B_SairClick(g->B_Sair), sys::SilentAbort);
    delete g;
}

TEST_F(GeraPesagem, OneHeadIsTheAverageAndAWeightWithoutAClassWritesNothing)
{
    // With no weighings left, the run numbers from 1/2 and does not ask about replacing.
    db().execute("DELETE FROM ZEPTA_PEC.CARCACA_PESAGEM");
    // A single head takes the typed average for both halves without a draw's spread and without
    // rounding to the half kilo, so 125.25 must come back unchanged.
    TF_GeraPesagemCarcaca* g = dialogo(1, 125.25);
    driver.Answer(ui::mrYes, "Deseja Gerar Pesagens para o Lote selecionado?");
    driver.Answer(ui::mrOk, "Processamento Concluído com Sucesso!");
    g->B_SairClick(g->B_Sair);
    auto depois = pesagens();
    ASSERT_EQ(depois.size(), 1u);
    EXPECT_EQ(depois[0].p1, 125.25);
    EXPECT_EQ(depois[0].p2, 125.25);
    EXPECT_EQ(depois[0].c1, 1);
    EXPECT_EQ(depois[0].c2, 2);
    EXPECT_EQ(db().queryValue("SELECT ID_CLASSIFICACAO_PESAGEM FROM ZEPTA_PEC.CARCACA_PESAGEM").asInteger(), 2)
        << "250.5 kg: the class above 240";
    delete g;

    // with the classes of species 1 ending at 260 kg, a run of 320 kg heads is refused whole
    db().execute("UPDATE ZEPTA_PEC.CLASSIFICACAO_PESAGEM SET PESO_FINAL = 260 WHERE ID_CLASSIFICACAO_PESAGEM = 2");
    // The lowest half for an average of 200 is 160, so even the scripted minimum weighs 320 kg,
    // above the class end of 260. The weighing of the first run is still there, hence the question
    // about replacing.
    g = dialogo(2, 200);
    driver.Answer(ui::mrYes, "Deseja Gerar Pesagens");
    driver.Answer(ui::mrNo, "deseja substituí-las?");
    driver.Answer(ui::mrOk, "Classificação Pesagem não localizada! Espécie:");
    EXPECT_THROW(g->B_SairClick(g->B_Sair), sys::SilentAbort);
    EXPECT_EQ(pesagens().size(), 1u) << "nothing of the refused run stays";
    EXPECT_TRUE(g->SpeedButton2->Enabled()) << "as the dialog started";
    EXPECT_TRUE(g->Inseridas().empty());
    delete g;
}

TEST_F(GeraPesagem, ARunStoppedAtItsSecondHeadLeavesNeitherHeadsNorTheLotsStart)
{
    db().execute("UPDATE ZEPTA_PEC.CLASSIFICACAO_PESAGEM SET PESO_FINAL = 260 WHERE ID_CLASSIFICACAO_PESAGEM = 2");
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_INICIO = NULL WHERE ID_LOTE_ABATE = :l",
                 {{"l", db::Value(lote)}});
    // the first head 96 + 96 kg (class 1), the second 139.5 + 140.5 kg, which no class holds
    roteiro = Roteiro({0, 0, 431, 139});
    TF_GeraPesagemCarcaca* g = dialogo(2, 120, 1, std::nullopt);
    // The lot has no start, so without a date here the run would be refused by the parameter check
    // and would not reach the heads.
    g->WimbelDateTimeEdit1->SetValue(46001.25);
    driver.Answer(ui::mrYes, "Deseja Gerar Pesagens");
    driver.Answer(ui::mrNo, "deseja substituí-las?");
    driver.Answer(ui::mrOk, "Atenção! Classificação Pesagem não localizada! Espécie: ");
    EXPECT_THROW(g->B_SairClick(g->B_Sair), sys::SilentAbort);
    // The message gives the weight of the whole head, 139.5 + 140.5 = 280, not that of one half.
    EXPECT_NE(driver.MessageTexts().back().find("Peso: 280,00"), std::string::npos) << driver.MessageTexts().back();
    EXPECT_EQ(roteiro.pedidos.size(), 4u) << "the first head was written before the second failed";
    EXPECT_EQ(pesagens().size(), 2u) << "the first head went with the run";
    // The start is written in the same run as the heads, so a failure at a later head must take it
    // back as well; otherwise the lot would look started with no weighing from this run.
    EXPECT_TRUE(db().queryValue("SELECT DATA_INICIO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                                {{"l", db::Value(lote)}})
                    .isNull())
        << "and so did the lot's start";
    EXPECT_TRUE(g->Inseridas().empty()) << "nothing to undo";
    delete g;
}

// The lot button opens the dialog on the focused lot, with the order's planned heads.
TEST_F(GeraPesagem, TheLotButtonOpensTheDialogOnTheFocusedLot)
{
    abre();
    auto* d = static_cast<TF_OrdemCompraDetalhe*>(DetalheDemonstracao(&ui::Application()));
    d->ShowForm();
    d->PageControl2->SetActivePage(d->TabSheet12);
    d->PageControl2Change(d->PageControl2);
    // The button is made visible by the test, but whether it is enabled is left to the screen and
    // checked next.
    ControlesDe(PartesDe(d->Lotes).Pesagens).SpeedButton2->SetVisible(true);
    ASSERT_TRUE(ControlesDe(PartesDe(d->Lotes).Pesagens).SpeedButton2->Enabled());
    // Neither starting value can match the expected ones, so the checks fail if the dialog does
    // not open.
    double cabecas = -1;
    std::string loteMostrado;
    // Registered before the click, because the modal dialog runs inside it. The callback copies
    // what it needs and closes the dialog, which is not touched after the click.
    driver.OnModal("F_GeraPesagemCarcaca", [&](ui::TForm& f) {
        auto& g = static_cast<TF_GeraPesagemCarcaca&>(f);
        cabecas = g.NumEdit1->Value();
        loteMostrado = g.lblLote->Caption();
        g.SpeedButton1->UserClick();
    });
    ControlesDe(PartesDe(d->Lotes).Pesagens).SpeedButton2->UserClick();
    EXPECT_EQ(loteMostrado, std::to_string(long(lote)));
    // Here the planned heads are the sum of the order's item quantities, not the fixture's 30,
    // since the screen prepares the dialog itself.
    EXPECT_EQ(cabecas,
              db().queryValue("SELECT NVL(SUM(QUANTIDADE), 0) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO"
                              " WHERE ID_ORDEM_COMPRA_GADO = (SELECT ID_ORDEM_COMPRA_GADO"
                              " FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l)",
                              {{"l", db::Value(lote)}})
                  .asNumber());
    EXPECT_TRUE(PartesDe(d->Lotes).Precos.Q_LoteAbatePreco.Active()) << "the prices are read again";
}

} // namespace
