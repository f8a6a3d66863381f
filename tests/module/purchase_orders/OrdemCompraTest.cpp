// The order packages' effects on an order's situation, and the main purchase-order screen on the
// demo database: the list's default parameters and filters, the calendar items, the lower
// buttons by situation and approver, and the parameter rows per company.
#include "module/forms/U_FiltroGlobal2.h"
#include "module/forms/U_Preview.h"
#include "module/frame/U_Erro.h"
#include "module/frame/U_Library.h"
#include "module/purchase_orders/order/SituacaoOrdemCompraCores.h"
#include "module/purchase_orders/order/U_OrdemCompraRelatorio.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/db/engine/Errors.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "tests/module/MarcaCartao.h"
#include "tests/module/purchase_orders/TelaOrdemCompraFixture.h"
#include "tests/support/ModuloFixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

// Runs the order and lot packages through SQL alone, with no screen open. Tests create a row with
// ordem(), call a package step on it and read the stored code back with situacao().
class Pacotes : public zepta::test::DbTest {
protected:
    // A new order in a situation; returns its id.
    std::int64_t ordem(const char* situacao)
    {
        db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, SITUACAO, CODIGO_EMPRESA,"
                     " ID_LINHA_PRODUCAO, DATA_ABATE, CODIGO_INDICE) VALUES (ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO.NEXTVAL,"
                     " :s, 1, 1, TRUNC(SYSDATE), 1)",
                     {{"s", db::Value(situacao)}});
        // CURRVAL belongs to the session: it gives the number that this session's own NEXTVAL took
        // in the insert above. It must therefore run on the same connection and before any other
        // NEXTVAL on the sequence.
        return db().queryValue("SELECT ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO.CURRVAL FROM DUAL").asInteger();
    }
    // Reads the order row itself and not the history, so a test can tell a situation that was
    // stored from one that was only recorded.
    std::string situacao(std::int64_t id)
    {
        return db()
            .queryValue("SELECT SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(id)}})
            .asText();
    }
};

// Every step from every situation of the one table: the package runs exactly the transitions the
// table allows (the literal cases are in the routines' case file).
TEST_F(Pacotes, LifeCycleStepsStoreOrRefuse)
{
    // Each pair of step and situation gets an order of its own, so the effect of one step cannot
    // become the starting point of the next.
    for (const PassoCicloVida& p : kPassosCicloVida)
        for (const Situacao& s : kSituacoes) {
            SCOPED_TRACE(std::string(s.Codigo) + " " + p.Nome);
            const auto id = ordem(s.Codigo);
            // A procedure name cannot be a bind variable, so it is joined into the block and only
            // the id is bound. CALCULAR takes a second argument; the other steps take the id
            // alone.
            const std::string bloco = std::string("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.") + p.Nome +
                (std::string(p.Nome) == "CALCULAR" ? "(:id, 1)" : "(:id)") + "; END;";
            // ParteDe says whether the step may start from this situation. If it may not, the call
            // has to raise: ADD_FAILURE is reached only when execute returns normally, and the
            // continue below keeps the checks for allowed steps from running.
            if (!ParteDe(p, s.Codigo)) {
                try {
                    db().execute(bloco, {{"id", db::Value(id)}});
                    ADD_FAILURE() << "no refusal";
                } catch (const db::DatabaseError& e) {
                    // Oracle lets packages raise their own errors from 20000 to 20999. Checking
                    // both code and text tells the package's refusal for this step from some other
                    // database error, such as a missing table.
                    EXPECT_EQ(e.code(), 20001);
                    EXPECT_EQ(e.text(), p.Recusa);
                }
                // A refused step must leave the stored situation as it was, not merely report the
                // error.
                EXPECT_EQ(situacao(id), s.Codigo);
                continue;
            }
            db().execute(bloco, {{"id", db::Value(id)}});
            // The history must name the step's target situation even when Grava is false. Such a
            // step leaves its trace here and nowhere in the order's own SITUACAO.
            EXPECT_EQ(db().queryValue("SELECT SITUACAO FROM ZEPTA_PEC.HISTORICO_ORDEM_COMPRA WHERE"
                                      " ID_ORDEM_COMPRA_GADO = :id",
                                      {{"id", db::Value(id)}})
                          .asText(),
                      p.Para);
            // With Grava true the order moves to Para; with Grava false it keeps the situation it
            // was created in.
            EXPECT_EQ(situacao(id), p.Grava ? p.Para : s.Codigo);
        }
}

// Follows one order through closing and its undo, looking at the columns beside SITUACAO that the
// two steps fill and empty.
TEST_F(Pacotes, ClosingRecordsWhoAndWhenAndItsUndoClearsThem)
{
    // PE is a situation that closing accepts, so FECHAR runs here without a refusal. After it the
    // order is closed, which is what DESFAZER_FECHAR needs to start from.
    const auto id = ordem("PE");
    db().execute("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.FECHAR(:id); END;", {{"id", db::Value(id)}});
    EXPECT_EQ(
        db().queryValue("SELECT USUARIO_FECHAMENTO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(id)}})
            .asText(),
        "DEMO");
    db().execute("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESFAZER_FECHAR(:id); END;", {{"id", db::Value(id)}});
    EXPECT_TRUE(
        db().queryValue("SELECT DATA_FECHAMENTO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(id)}})
            .isNull());
    // An update that matches no row is not an error in SQL, so the package has to notice the
    // unknown id and raise by itself.
    EXPECT_THROW(db().execute("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.FECHAR(:id); END;", {{"id", db::Value(999999)}}),
                 db::DatabaseError);
}

TEST_F(Pacotes, DescriptionsAndLotRelease)
{
    // The package and the screens name each situation from the one table.
    for (const Situacao& s : kSituacoes) {
        // Package and C++ function are each compared with the same table entry, so a description
        // changed on one side only fails here under its code.
        EXPECT_EQ(db().queryValue("SELECT ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESCRICAO_SITUACAO(:s) FROM DUAL",
                                  {{"s", db::Value(s.Codigo)}})
                      .asText(),
                  s.Descricao);
        EXPECT_EQ(DescricaoSituacao(s.Codigo), s.Descricao);
    }
    // An unknown code raises on neither side: the package answers null and the C++ function an
    // empty text.
    EXPECT_TRUE(db().queryValue("SELECT ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESCRICAO_SITUACAO('XX') FROM DUAL").isNull());
    EXPECT_EQ(DescricaoSituacao("XX"), "");

    // the lot the release procedures work on (its place in the schedule: CabecasEEscalaLoteTest)
    for (int k = 1; k <= 2; ++k)
        db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, CODIGO_EMPRESA, DATA, SEQUENCIA)"
                     " VALUES (:id, 1, TRUNC(SYSDATE), :id)",
                     {{"id", db::Value(k)}});
    // Lot 1 goes through a full round: the release sets the date, a second release is refused
    // while the date is set, and the undo clears it. The order of these calls matters, since each
    // one starts from the state the one before it left.
    db().execute("BEGIN ZEPTA_PEC.PKG_LOTE_ABATE.LIBERAR_FATURAMENTO(1); END;");
    EXPECT_FALSE(
        db().queryValue("SELECT DATA_LIBERACAO_FAT FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 1").isNull());
    EXPECT_THROW(db().execute("BEGIN ZEPTA_PEC.PKG_LOTE_ABATE.LIBERAR_FATURAMENTO(1); END;"), db::DatabaseError);
    db().execute("BEGIN ZEPTA_PEC.PKG_LOTE_ABATE.DESFAZER_LIBERACAO_FATURAMENTO(1); END;");
    EXPECT_TRUE(
        db().queryValue("SELECT DATA_LIBERACAO_FAT FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 1").isNull());
    // Lot 2 is used so that the end of weighing is checked on a lot the release steps above never
    // touched. The arguments are passed by name, so the parameter names of the procedure are part
    // of what this call depends on.
    db().execute("BEGIN ZEPTA_PEC.PKG_LOTE_ABATE.ENCERRAR_PESAGEM(p_id_lote_abate => 2, p_codigo_empresa => 1); END;");
    EXPECT_FALSE(
        db().queryValue("SELECT DATA_ENCERRAMENTO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 2").isNull());
}

// Checks the pure function behind the lower buttons, without database or screen. The tests on the
// real form further down check that its answer reaches the buttons.
TEST(BotoesOrdemCompra, StatesBySituationAndApprover)
{
    // The three arrays run in parallel by button: 0 closes, 1 cancels, 2 calculates and 3
    // approves. For each one, hab says whether it can be used, desfazer whether it has turned into
    // its undo, and dica which hint it shows.
    struct Caso {
        const char* s;
        bool exige, aprovador;
        bool alterou;
        bool hab[4];
        bool desfazer[4];
        const char* dica[4];
    };
    // The forward hints, as a pending order shows them. The other cases reuse them for each button
    // that has not turned into an undo.
    const char* PE[4] = {"Fecha Ordem Compra", "Cancela Aprovação", "Calcula Ordem Compra", "Aprova Ordem Compra"};
    // Approving a closed order needs both flags: FE with approval required and an approver enables
    // button 3, and taking away either flag disables it. Undo and enabled are separate answers: AP
    // without an approver still shows "Desfazer aprovação" on button 3, but disabled. RE offers
    // the calculation under its forward hint, while AC offers the same button as an undo.
    const Caso casos[] = {
        {"PE",
         true,
         true,
         true,
         {true, true, false, false},
         {false, false, false, false},
         {PE[0], PE[1], PE[2], PE[3]}},
        {"FE",
         true,
         true,
         true,
         {true, false, false, true},
         {true, false, false, false},
         {"Desfazer fechamento", PE[1], PE[2], PE[3]}},
        {"FE",
         true,
         false,
         true,
         {true, false, false, false},
         {true, false, false, false},
         {"Desfazer fechamento", PE[1], PE[2], PE[3]}},
        {"FE",
         false,
         true,
         true,
         {true, false, false, false},
         {true, false, false, false},
         {"Desfazer fechamento", PE[1], PE[2], PE[3]}},
        {"AP",
         true,
         true,
         true,
         {false, false, false, true},
         {false, false, false, true},
         {PE[0], PE[1], PE[2], "Desfazer aprovação"}},
        {"AP",
         true,
         false,
         true,
         {false, false, false, false},
         {false, false, false, true},
         {PE[0], PE[1], PE[2], "Desfazer aprovação"}},
        {"CA",
         true,
         true,
         true,
         {false, true, false, false},
         {false, true, false, false},
         {PE[0], "Desfazer cancelamento", PE[2], PE[3]}},
        {"AC",
         true,
         true,
         true,
         {false, false, true, false},
         {false, false, true, false},
         {PE[0], PE[1], "Desfazer calculo de acerto", PE[3]}},
        {"RE",
         true,
         true,
         true,
         {false, false, true, false},
         {false, false, false, false},
         {PE[0], PE[1], PE[2], PE[3]}},
        {"XX",
         true,
         true,
         false,
         {false, false, false, false},
         {false, false, false, false},
         {PE[0], PE[1], PE[2], PE[3]}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.s) + (c.exige ? " approval" : "") + (c.aprovador ? " approver" : ""));
        const EstadoBotoes e = EstadoBotoesPorSituacao(c.s, c.exige, c.aprovador);
        // Alterou is false only for the unknown code XX, where all four buttons are also disabled
        // and keep their forward hints.
        EXPECT_EQ(e.Alterou, c.alterou);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(e.Botao[i].Habilitado, c.hab[i]) << i;
            EXPECT_EQ(e.Botao[i].Desfazer, c.desfazer[i]) << i;
            EXPECT_EQ(e.Botao[i].Dica, c.dica[i]) << i;
        }
    }
}

// Tests on the real screen over the demo database. Each one calls abre() first, or after the rows
// the screen has to find when it opens, and then works through tela.
class Tela : public zepta::test::ModuloTest {
protected:
    // Null until abre() has run. It points to the same form as the global F_OrdemCompra, so a test
    // that frees the form must also reset this pointer.
    TF_OrdemCompra* tela = nullptr;

    // Loads the calendar's demo orders and registers the function that creates the form. Both have
    // to be in place before abre() asks the frame for the screen.
    void antesDeSincronizar() override
    {
        carregaDemoCalendario();
        zepta::frame::DefineCriacaoOrdemCompra(CriaOrdemCompra);
    }
    // Opens the screen through the frame, as the program does, and marks a card. GoogleTest's
    // ASSERT_NE leaves only this helper and needs it to return void; it keeps a missing form from
    // being dereferenced on the lines below.
    void abre()
    {
        zepta::frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(F_OrdemCompra, nullptr);
        tela = F_OrdemCompra;
        zepta::test::MarcaCartaoNaTela(*tela); // what acts on an order acts on a marked card
    }
    // Today by the database's clock, because the expected counts in these tests use SYSDATE too.
    // dateOf drops the time, and a whole day is 1.0, so hoje() - 14 is midnight two weeks ago.
    double hoje() { return platform::sys::dateOf(db().queryValue("SELECT SYSDATE FROM DUAL").asDate()); }
};

// Opening alone must give a usable list: line, company, parameter rows and query parameters are
// all read here before the test touches any control.
TEST_F(Tela, ShowOpensTheFirstLineWithItsParametersAndTheDefaultList)
{
    abre();
    EXPECT_EQ(tela->form, "O");
    EXPECT_TRUE(tela->Visible());
    // The lines of the current company first, by description; the inactive line is not offered.
    EXPECT_EQ(tela->Q_Empresa.RecordCount(), 3);
    EXPECT_EQ(tela->Q_Empresa.FieldByName("DESCRICAO").AsString(), "Abate Bovinos - Linha 1");
    EXPECT_EQ(tela->EmpresaSelecionada(), 1);
    EXPECT_EQ(tela->Q_Parametro_Compra.FieldByName("UNIDADE_COMPRA").AsString(), "@");
    EXPECT_EQ(tela->Q_Parametro_Compra.FieldByName("INFORMAR_GUIA_RECOLHIMENTO").AsInteger(), 0);
    EXPECT_EQ(tela->Q_Parametros.FieldByName("CODIGO_EMPRESA").AsInteger(), 1);
    EXPECT_EQ(tela->Q_Parametros.FieldByName("ATIVA_ALCADA_COMPRA").AsInteger(), 0);
    EXPECT_TRUE(tela->btnFecharPrevisao->Visible());

    auto& m = tela->MainTable;
    // The order matters: SITUACAO1 must hold PE, SITUACAO2 FE and so on up to SITUACAO6 with CA.
    // With all six bound, no situation is left out of the default list.
    const char* situacoes[] = {"PE", "FE", "RE", "AC", "AP", "CA"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.ParamByName("SITUACAO" + std::to_string(i + 1)).AsString(), situacoes[i]);
    EXPECT_EQ(m.ParamByName("ABATE").AsInteger(), 1);
    EXPECT_EQ(m.ParamByName("ORDEM_COMPRA").AsInteger(), 0);
    const double h = hoje();
    // The default window is 29 days: 14 before today, today, and 14 after. The same bounds stand
    // in the counting SQL below.
    EXPECT_EQ(m.ParamByName("DATA_INICIO").AsDateTime(), h - 14);
    EXPECT_EQ(m.ParamByName("DATA_FIM").AsDateTime(), h + 14);
    // With one column per day from h - 14 on, column 14 is today, so the calendar opens at the
    // current day and not at the start of the window.
    EXPECT_EQ(tela->DBPlanner2->FirstVisibleColumn(), 14);

    // The expected number comes straight from the table, independent of the screen's own query
    // with its joins. A join that dropped or doubled an order would make the two differ.
    const auto esperadas =
        db().queryValue(
                "SELECT COUNT(1) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = 1 AND ID_LINHA_PRODUCAO = 1"
                " AND DATA_ABATE BETWEEN TRUNC(SYSDATE) - 14 AND TRUNC(SYSDATE) + 14")
            .asInteger();
    // Without this check an empty demo month would satisfy the equality below as 0 = 0, and the
    // loop would test nothing.
    ASSERT_GT(esperadas, 0);
    EXPECT_EQ(m.RecordCount(), esperadas);
    std::set<std::string> vistas;
    std::map<double, int> porDia;
    for (m.First(); !m.Eof(); m.Next()) {
        EXPECT_EQ(m.FieldByName("ID_LINHA_PRODUCAO").AsInteger(), 1);
        vistas.insert(m.FieldByName("Situação").AsString());
        const double dia = m.FieldByName("Data Abate").AsDateTime();
        // A day not yet in the map starts at 0, and the ++ takes effect after the value is read.
        // Three orders on one day must therefore carry 0, 1 and 2, in the order in which the list
        // returns them.
        EXPECT_EQ(m.FieldByName("CAMPO_RESOURCE").AsInteger(), porDia[dia]++) << "positions count up per day";
        EXPECT_EQ(m.FieldByName("Descrição Situação").AsString(),
                  DescricaoSituacao(m.FieldByName("Situação").AsString()));
    }
    EXPECT_EQ(vistas.size(), 6u) << "the demo month has every situation";
    EXPECT_EQ(m.FieldByName("Valor Total").DisplayFormat(), "##,###,##0.00");
    EXPECT_EQ(m.FieldByName("PESO_ORIGEM").DisplayFormat(), "##,###,##0.000");

    // The carrier's name comes with the order; an order without a carrier still shows.
    db().execute(
        "INSERT INTO ZEPTA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES (7, 'Rodo Gado')");
    m.First();
    const double numero = m.FieldByName("Número Ordem Compra").AsFloat();
    db().execute(
        "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SEQUENCIAL_TRANSPORTADORA = 7 WHERE ID_ORDEM_COMPRA_GADO = :id",
        {{"id", db::Value(numero)}});
    // The update went to the database directly, so the list shows it only after its query has run
    // again.
    tela->B_Localiza->UserClick();
    // The count stays the same although only one order has a carrier from this test: looking up
    // the name must not remove orders that have none.
    EXPECT_EQ(m.RecordCount(), esperadas);
    ASSERT_TRUE(m.Locate("Número Ordem Compra", db::Variant(numero)));
    EXPECT_EQ(m.FieldByName("Razão Social Transportadora").AsString(), "Rodo Gado");
    // The order that was changed came from the first row, so there is a row after it, and that one
    // was given no carrier.
    m.Next();
    EXPECT_TRUE(m.FieldByName("Razão Social Transportadora").IsNull());
}

// Goes from the calendar back to the list: each item is traced to its row by key, and its place,
// colours and text are compared with the fields of that row.
TEST_F(Tela, CalendarItemsFollowTheRows)
{
    abre();
    auto& m = tela->MainTable;
    auto& p = *tela->DBPlanner2;
    ASSERT_EQ(p.ItemCount(), m.RecordCount());
    int cinzas = 0;
    for (int i = 0; i < p.ItemCount(); ++i) {
        auto& item = p.Items(i);
        // Locate moves the list to the item's order. The checks below read the current row, so
        // they depend on this having succeeded.
        ASSERT_TRUE(m.Locate("Número Ordem Compra", item.KeyValue));
        EXPECT_EQ(item.ItemStartTime, m.FieldByName("Data Abate").AsDateTime());
        EXPECT_EQ(item.ItemPos, m.FieldByName("CAMPO_RESOURCE").AsInteger());
        ui::Color cor;
        // Two colours with two sources: the font follows the order's situation, while the
        // background follows whether the day's forecast is closed.
        ASSERT_TRUE(CorSituacao(m.FieldByName("Situação").AsString(), cor));
        EXPECT_EQ(item.Font.Color, cor);
        const bool fechada = m.FieldByName("SITUACAO_ESCALA_OC").AsString() == "F";
        EXPECT_EQ(item.Color, fechada ? ui::clBtnFace : ui::Color(8454143));
        // The bool counts as 0 or 1, so this adds up the items of closed days. The check after the
        // loop uses the sum to make sure that the grey branch was really met.
        cinzas += fechada;
        const std::string texto = item.Text;
        EXPECT_NE(texto.find("<P align=\"left\">O.C: Nº " + m.FieldByName("Número Ordem Compra").AsString() + "</P>"),
                  std::string::npos);
        EXPECT_NE(texto.find("Cabeças: "), std::string::npos);
        // Three states have a text of their own. Whatever else the field holds, an empty value
        // included, must appear as "Não Solicitado" in yellow.
        const std::string status = m.FieldByName("STATUS_MONITORAMENTO").AsString();
        const std::string esperado = status == "Liberado" ? "<FONT color=\"clGreen\">Liberado</FONT>"
            : status == "Bloqueado"                       ? "<FONT color=\"clRed\">Bloqueado</FONT>"
            : status == "Em Análise"                      ? "<FONT color=\"clBlue\">Em Análise</FONT>"
                                                          : "<FONT color=\"clYellow\">Não Solicitado</FONT>";
        // rfind with position 0 can only match at the very start, so a result of 0 means the text
        // begins with the status line. Finding it further down would not be enough.
        EXPECT_EQ(texto.rfind("<P align=\"center\" bgcolor=\"clSilver\"><B>" + esperado + "</B></P>\r\n", 0), 0u)
            << texto;
        // Compared as two booleans, so it works both ways: the words must be there when the flag
        // is 1 and must be missing otherwise.
        const bool futuro = m.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1;
        EXPECT_EQ(texto.find("Mercado Futuro") != std::string::npos, futuro);
    }
    EXPECT_GT(cinzas, 0) << "line 1 has closed forecast days in the demo";
}

// Compares the legend with CorSituacao, which also colours the calendar's items. Both lists are
// written out here, so changing a colour in one place only makes the test fail.
TEST_F(Tela, LegendAndItemColoursBySituation)
{
    abre();
    struct Rotulo {
        ui::TLabel* l;
        const char* legenda;
        ui::Color cor;
    };
    const Rotulo rotulos[] = {
        {tela->Label_Legenda, "Legenda:", ui::clBlack},       {tela->Label_Pendentes, "Pendentes", ui::clBlack},
        {tela->Label_Fechadas, "Fechadas", ui::clRed},        {tela->Label_Aprovadas, "Aprovadas", ui::clBlue},
        {tela->Label_Recebidas, "Recebidas", ui::clGreen},    {tela->Label_Calculadas, "Calculadas", ui::clPurple},
        {tela->Label_Canceladas, "Canceladas", ui::clFuchsia}};
    // The lower panel's row lists them left to right in the legend's order.
    std::vector<ui::TControl*> naLinha;
    // CollectControls returns the controls in layout order, which is what the position check below
    // relies on. The layout is optional, hence the check before it is used.
    ASSERT_TRUE(tela->Panel_Botoes->GetLayout().has_value());
    tela->Panel_Botoes->GetLayout()->CollectControls(naLinha);
    // Starts at -1 so that a first label at index 0 still counts as being further right.
    std::ptrdiff_t antes = -1;
    for (const Rotulo& r : rotulos) {
        SCOPED_TRACE(r.legenda);
        ASSERT_NE(r.l, nullptr);
        EXPECT_EQ(r.l->Caption(), r.legenda);
        EXPECT_EQ(r.l->Font().GetColor(), r.cor);
        // The distance from the start is the label's index in the row. Each index must be larger
        // than the one before, but other controls may stand between the labels.
        const auto onde = std::find(naLinha.begin(), naLinha.end(), r.l) - naLinha.begin();
        EXPECT_GT(onde, antes) << "left to right in the legend's order";
        antes = onde;
    }
    const std::pair<const char*, ui::Color> cores[] = {{"PE", ui::clBlack},  {"FE", ui::clRed},
                                                       {"RE", ui::clGreen},  {"AP", ui::clBlue},
                                                       {"AC", ui::clPurple}, {"CA", ui::clFuchsia}};
    for (const auto& [codigo, esperada] : cores) {
        // Starts from a colour no situation uses, so a call that returned true without setting the
        // colour would be noticed, even for PE, whose colour is plain black.
        ui::Color cor = ui::clNone;
        EXPECT_TRUE(CorSituacao(codigo, cor));
        EXPECT_EQ(cor, esperada) << codigo;
    }
    // For an unknown code the function returns false and leaves the caller's variable alone.
    // Callers must look at the result before they use the colour.
    ui::Color intocada = ui::clNone;
    EXPECT_FALSE(CorSituacao("XX", intocada));
    EXPECT_EQ(intocada, ui::clNone);
    EXPECT_EQ(tela->SpeedButton3->Caption(), "Calc&ular"); // Alt+A is Altera's
}

// First empties the list through its parameters and looks at what depends on it having rows, then
// changes the line and looks at what depends on the company.
TEST_F(Tela, EmptySituationMatchesNothingAndTheLineChangesTheCompany)
{
    abre();
    auto& m = tela->MainTable;
    // The query is closed while its parameters change and opened again afterwards, so all six new
    // values apply to the same run.
    m.Close();
    for (int i = 1; i <= 6; ++i)
        m.ParamByName("SITUACAO" + std::to_string(i)).SetAsString("");
    m.Open();
    EXPECT_EQ(m.RecordCount(), 0);
    // Calendar, print button and menu item must all follow the reopened query by themselves; the
    // test calls nothing to refresh them.
    EXPECT_EQ(tela->DBPlanner2->ItemCount(), 0);
    EXPECT_FALSE(tela->B_Print->Enabled()) << "nothing to print";
    EXPECT_FALSE(tela->Imprime1->Enabled());

    // Choosing the other company's line refreshes for that company.
    zepta::test::EscolheLinha(*tela, "Abate Goiás");
    // One choice has to move the company, its parameter row and its purchase parameters together.
    // The unit shows a stale row at once: it was "@" for company 1 and must now be "K".
    EXPECT_EQ(tela->EmpresaSelecionada(), 2);
    EXPECT_EQ(tela->Q_Parametros.FieldByName("CODIGO_EMPRESA").AsInteger(), 2);
    EXPECT_EQ(tela->Q_Parametro_Compra.FieldByName("UNIDADE_COMPRA").AsString(), "K");
    EXPECT_FALSE(tela->btnFecharPrevisao->Visible());
    for (m.First(); !m.Eof(); m.Next())
        EXPECT_EQ(m.FieldByName("Empresa").AsInteger(), 2);
}

// The user of the session is DEMO. Company 1 already lists that user as an approver; company 2
// does not until the second insert.
TEST_F(Tela, ApproversMatchTheWholeUserNameOfTheOrdersCompany)
{
    abre();
    EXPECT_TRUE(tela->Servico().UsuarioAprovador(1));
    EXPECT_FALSE(tela->Servico().UsuarioAprovador(2));
    // A name with pattern characters is no wildcard.
    db().execute("INSERT INTO ZEPTA_PEC.PERMISSAO_APROVACAO (CODIGO_EMPRESA, USUARIO) VALUES (2, 'D_M%')");
    // Under LIKE this row would match DEMO: D, any one character for E, M, and the rest for O. The
    // name has to be compared as plain text, or such a row would grant the right to approve.
    EXPECT_FALSE(tela->Servico().UsuarioAprovador(2));
    db().execute("INSERT INTO ZEPTA_PEC.PERMISSAO_APROVACAO (CODIGO_EMPRESA, USUARIO) VALUES (2, ' DEMO ')");
    EXPECT_TRUE(tela->Servico().UsuarioAprovador(2)) << "the stored name is trimmed";
}

// The counterpart on the form of the button table tested above: hint, picture and enabled state of
// a closed order, then the double click on a calendar item.
TEST_F(Tela, LowerButtonsFollowTheSituationAndDoubleClickNeedsAlter)
{
    abre();
    auto& m = tela->MainTable;
    ASSERT_TRUE(m.Locate("Situação", db::Variant("FE")));
    EXPECT_EQ(tela->SpeedButton1->Hint(), "Desfazer fechamento");
    // The button has turned into an undo and so takes the return picture. The cancel button beside
    // it has not, and keeps its own.
    EXPECT_EQ(tela->SpeedButton1->Glyph(), tela->ImageRetorna->GetPicture());
    EXPECT_EQ(tela->SpeedButton2->Glyph(), tela->ImageCancelar->GetPicture());
    EXPECT_TRUE(tela->SpeedButton1->Enabled());
    for (auto* b : {tela->SpeedButton2, tela->SpeedButton3})
        EXPECT_FALSE(b->Enabled());
    // Which of the two captions appears depends on whether the forecast of the order's day is
    // closed in the demo data, so either one is accepted.
    const std::string caption = tela->btnFecharPrevisao->Caption();
    EXPECT_TRUE(caption == "&Fechar Previsão Abate" || caption == "&Reabrir Previsão Abate");

    bool alterou = false;
    // Replaces the real handler, so the click only sets the flag and no order form opens. The
    // variable is captured by reference and must stay alive as long as the handler can run.
    tela->B_Altera->OnClick = [&alterou](ui::Component*) { alterou = true; };
    ASSERT_GT(tela->DBPlanner2->ItemCount(), 0);
    // The double click has to respect the button's enabled state. The same item is clicked twice
    // with only that state changed, so the differing outcome can come from nothing else.
    tela->B_Altera->SetEnabled(false);
    tela->DBPlanner2->UserDblClickItem(tela->DBPlanner2->Items(0));
    EXPECT_FALSE(alterou);
    tela->B_Altera->SetEnabled(true);
    tela->DBPlanner2->UserDblClickItem(tela->DBPlanner2->Items(0));
    EXPECT_TRUE(alterou);
}

TEST_F(Tela, ToolbarComesFromTheListBaseWithTheMissingDialogsOff)
{
    abre();
    ASSERT_GT(tela->MainTable.RecordCount(), 0);
    for (auto* b : {tela->btnReprogramar, tela->btnFecharPrevisao})
        EXPECT_TRUE(b->Enabled()) << b->Name();
    EXPECT_TRUE(tela->B_Pesquisa_Principal->Visible()) << "the base hides it, this screen shows it";
    for (auto* b :
         {tela->B_Localiza, tela->B_Filtro, tela->B_Print, tela->B_Sair, tela->B_Pesquisa_Principal, tela->b_enviar})
        EXPECT_TRUE(b->Enabled()) << b->Name();
    EXPECT_TRUE(tela->Filtro1->Enabled());
    EXPECT_TRUE(tela->Imprime1->Enabled());
    EXPECT_EQ(tela->Filtro1->GetShortCut(), ui::TextToShortCut("Ctrl+F"));
    EXPECT_EQ(tela->B_Filtro->Caption(), "&Filtro");
    // Exit must hide the form. It comes last because the checks above need an open screen.
    tela->B_Sair->UserClick();
    EXPECT_FALSE(tela->Visible());
}

// New follows the insert right; Alter and Delete need rows, Delete the delete right too; the
// menu items follow their buttons.
TEST_F(Tela, NewAlterAndDeleteFollowTheRightsAndTheRows)
{
    struct Caso {
        const char* proibicoes; // NO_INSERT, NO_UPDATE, NO_DELETE of the user's row; "" none
        bool linhas;
        bool novo, altera, exclui;
    } casos[] = {
        {"", true, true, true, true},
        {"1,0,1", true, false, true, false},
        {"0,1,0", true, true, true, true}, // a user who may not change opens the order to view it
        {"", false, true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.proibicoes) + (c.linhas ? " with rows" : " empty"));
        // Removes the rights left by the previous case, since two of the cases need a user without
        // a row of their own.
        db().execute("DELETE FROM ZEPTA.PERMISSAO_FORMULARIO");
        // The text is pasted in as three column values. "1,0,1" thus forbids inserting and
        // deleting, which turns New and Delete off and leaves Alter on. The row has to exist
        // before abre() opens the screen.
        if (*c.proibicoes)
            db().execute(
                std::string("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO (USUARIO, FORMULARIO, NO_INSERT, NO_UPDATE,"
                            " NO_DELETE) VALUES ('DEMO', NULL, ") +
                c.proibicoes + ")");
        abre();
        if (!c.linhas) {
            // The demo has no orders around 1990, so searching there gives an empty list through
            // the screen's own controls. New stays enabled in that case because it needs no row.
            tela->cxDatePeriodo->SetDate(platform::sys::encodeDate(1990, 1, 1));
            tela->B_Localiza->Click();
        }
        // Checks the setup before the result: if the list did not have the expected rows, the
        // button checks below would be testing some other case.
        ASSERT_EQ(!tela->MainTable.IsEmpty(), c.linhas);
        EXPECT_EQ(tela->B_Novo->Enabled(), c.novo);
        EXPECT_EQ(tela->B_Altera->Enabled(), c.altera);
        EXPECT_EQ(tela->B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(tela->Novo1->Enabled(), c.novo);
        EXPECT_EQ(tela->Altera1->Enabled(), c.altera);
        EXPECT_EQ(tela->Exclui1->Enabled(), c.exclui);
        // The form is closed and freed so that the next case opens a new one under its own rights.
        // The pointer is cleared because it would otherwise refer to a freed form until the next
        // abre().
        tela->Close();
        tela->Free();
        tela = nullptr;
    }
}

// With approval required and an approver, the approval button of an order marked in each
// situation: its own hint, usable only on a closed order; on an approved one it undoes the approval.
TEST_F(Tela, ApprovalButtonShowsItsSituationsHint)
{
    // Changed before abre(), so the parameter row that the screen loads already asks for approval.
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1 WHERE CODIGO_EMPRESA = 1");
    abre();
    ASSERT_TRUE(tela->Servico().UsuarioAprovador(1));
    struct Caso {
        const char* situacao;
        const char* dica;
        bool habilitado;
    };
    const Caso casos[] = {
        {"PE", "Aprova Ordem Compra", false}, {"FE", "Aprova Ordem Compra", true}, {"RE", "Aprova Ordem Compra", false},
        {"AC", "Aprova Ordem Compra", false}, {"AP", "Desfazer aprovação", true},  {"CA", "Aprova Ordem Compra", false},
    };
    auto& m = tela->MainTable;
    int vistas = 0;
    for (const Caso& c : casos) {
        // A situation that the demo month happens to lack is skipped and not failed. The count
        // after the loop limits this: at least four of the six must have been tested.
        if (!m.Locate("Situação", db::Variant(c.situacao)))
            continue;
        // Moving the list to the row is not enough, as the lower buttons act on the marked card.
        // Marking the card is what brings the button to this order's state.
        zepta::test::MarcaCartao(*tela, m.FieldByName("Número Ordem Compra").AsFloat());
        ++vistas;
        SCOPED_TRACE(c.situacao);
        EXPECT_EQ(tela->SpeedButton4->Hint(), c.dica);
        EXPECT_EQ(tela->SpeedButton4->Enabled(), c.habilitado);
    }
    EXPECT_GE(vistas, 4) << "the demo month has orders in most situations";
}

TEST_F(Tela, TheSharedFilterNarrowsTheListAndKeepsItsParameters)
{
    abre();
    auto& m = tela->MainTable;
    const double inicio = m.ParamByName("DATA_INICIO").AsDateTime();
    const auto fechadas =
        db().queryValue(
                "SELECT COUNT(1) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = 1 AND ID_LINHA_PRODUCAO = 1"
                " AND SITUACAO = 'FE' AND DATA_ABATE BETWEEN TRUNC(SYSDATE) - 14 AND TRUNC(SYSDATE) + 14")
            .asInteger();
    // Together these two checks make sure there are closed orders and others too. Otherwise a
    // filter that did nothing could pass for one that works.
    ASSERT_GT(fechadas, 0);
    ASSERT_GT(m.RecordCount(), fechadas);
    // The dialog opens with the criteria of the last filter; these scripts replace them.
    auto criterio = [this](const char* campo, const char* operador, const char* valor, int anteriores) {
        // This only registers what to do; it runs later, when the click opens the dialog. By then
        // criterio has returned, so the values are captured by copy and not by reference.
        driver.OnModal("F_FiltroGlobal2", [=](ui::TForm& f) {
            auto& dialogo = dynamic_cast<zepta::forms::TF_FiltroGlobal2&>(f);
            // Counts the criteria that the dialog still holds from the filter before: none for the
            // first one, one for each of the later two.
            EXPECT_EQ(dialogo.Q_Criterio.RecordCount(), anteriores);
            // Clears the old criteria first. Left in place, they would be joined with the new one
            // and the result would no longer show what the new one does alone.
            while (!dialogo.Q_Criterio.IsEmpty())
                dialogo.Q_Criterio.Delete();
            dialogo.Q_Criterio.Append();
            dialogo.Q_Criterio.FieldByName("CONECTOR").SetAsString("E");
            dialogo.Q_Criterio.FieldByName("CAMPO").SetAsString(campo);
            dialogo.Q_Criterio.FieldByName("OPERADOR").SetAsString(operador);
            dialogo.Q_Criterio.FieldByName("VALOR1").SetAsString(valor);
            dialogo.Q_Criterio.Post();
            dialogo.B_OK->UserClick();
        });
    };
    criterio("Situação", "IGUAL", "FE", 0);
    tela->B_Filtro->UserClick();
    EXPECT_EQ(m.RecordCount(), fechadas);
    for (m.First(); !m.Eof(); m.Next())
        EXPECT_EQ(m.FieldByName("Situação").AsString(), "FE");
    EXPECT_EQ(m.ParamByName("DATA_INICIO").AsDateTime(), inicio) << "the list's own parameters stay";
    EXPECT_EQ(tela->DBPlanner2->ItemCount(), fechadas);
    // Positions are counted among the rows shown.
    std::map<double, int> porDia;
    // Positions are numbered again after filtering. An order that was third on its day, at 2, must
    // move to 0 if it is the only closed one there.
    for (m.First(); !m.Eof(); m.Next())
        EXPECT_EQ(m.FieldByName("CAMPO_RESOURCE").AsInteger(), porDia[m.FieldByName("Data Abate").AsDateTime()]++);

    // The menu item reaches the same dialog; a second filter replaces the first, and a column
    // that the outer select computes can be filtered on too.
    criterio("Distância Total", "MAIOR IGUAL", "0", 1);
    tela->Filtro1->UserClick();
    // More rows than there are closed orders can only appear if the earlier condition on FE is
    // gone, which shows that the new filter replaced it and was not added to it.
    EXPECT_GT(m.RecordCount(), fechadas);
    EXPECT_TRUE(driver.MessageTexts().empty());

    // A refresh keeps the filter and rebinds the defaults.
    criterio("Situação", "IGUAL", "FE", 1);
    tela->B_Filtro->UserClick();
    tela->B_Localiza->UserClick();
    EXPECT_EQ(m.RecordCount(), fechadas);
}

// Sets up a day whose contents are fully known, so that the number, position and dates of a new
// order can be predicted exactly.
TEST_F(Tela, NewOrderDefaultsAndItsPlaceAmongEveryCompanysOrdersOfTheDay)
{
    abre();
    // A workstation day with no demo orders: two orders of company 1 and one of company 2 on it,
    // one of company 1 on the next day.
    const double dia = platform::sys::encodeDate(2031, 3, 3);
    // Sets the workstation's clock to 18:00 on that day. The default dates are compared with dia
    // itself, so they must come from this clock and must have lost the 0.75.
    platform::sys::ScopedClock relogio(dia + 0.75);
    for (auto [empresa, linha, d] : {std::tuple {1, 1, dia}, {1, 2, dia}, {2, 3, dia}, {1, 1, dia + 1}})
        db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, SITUACAO, CODIGO_EMPRESA,"
                     " ID_LINHA_PRODUCAO, DATA_ABATE, CODIGO_INDICE) VALUES (ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO.NEXTVAL,"
                     " 'PE', :e, :l, :d, 1)",
                     {{"e", db::Value(empresa)}, {"l", db::Value(linha)}, {"d", db::Value::date(d)}});
    // The last number handed out so far, read after the loop so that it covers all four inserts.
    // The new orders below are expected at +1 and +2.
    const auto ultimo = db().queryValue("SELECT ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO.CURRVAL FROM DUAL").asInteger();

    auto& m = tela->MainTable;
    m.Insert();
    EXPECT_EQ(m.FieldByName("Número Ordem Compra").AsInteger(), ultimo + 1);
    EXPECT_EQ(m.FieldByName("ID_ORDEM_COMPRA_GADO").AsInteger(), ultimo + 1);
    // Three of the four orders fall on dia and take places 0, 1 and 2, so the next free place is
    // 3. Counting company 1 alone would give 2, and counting the next day as well would give 4.
    EXPECT_EQ(m.FieldByName("CAMPO_RESOURCE").AsInteger(), 3) << "orders of every company on that day";
    for (const char* f : {"Data", "Data Embarque", "Data Abate", "DATA_EMISSAO"})
        EXPECT_EQ(m.FieldByName(f).AsDateTime(), dia) << f;
    const std::map<std::string, std::string> textos = {
        {"Comprador", "DEMO"}, {"Situação", "PE"}, {"Tipo Frete", "C"}, {"TIPO_ABATE", "P"}};
    for (const auto& [f, v] : textos)
        EXPECT_EQ(m.FieldByName(f).AsString(), v) << f;
    const std::map<std::string, int> numeros = {{"Empresa", 1},
                                                {"ID_LINHA_PRODUCAO", 1},
                                                {"Pesar Balança", 1},
                                                {"Peso Morto", 1},
                                                {"VALOR_ICMS", 1},
                                                {"Código Moeda", 1},
                                                {"Valor Total", 0},
                                                {"Funrural", 0},
                                                {"ALIQUOTA_ICMS", 0},
                                                {"REDUCAO_ICMS", 0},
                                                {"ALIQUOTA_FUNRURAL", 0},
                                                {"VALOR_FUNRURAL", 0},
                                                {"KM_FRETE", 0},
                                                {"VALOR_TOTAL_FRETE", 0},
                                                {"TOTAL_PAUTA", 0},
                                                {"CABECA", 0},
                                                {"COMPRA_TRANSFERENCIA", 0},
                                                {"PARTICIPA_PROGRAMA_BONUS", 0},
                                                {"DESCONSIDERA_DESPESA_ACESSORIA", 0},
                                                {"RASTREADO", 0},
                                                {"PRIORIDADE_SOLICITACAO", 0},
                                                {"NEGOCIACAO_MERCADO_FUTURO", 0}};
    for (const auto& [f, v] : numeros) {
        // Null is checked apart from the value, so that a default of zero has to be a real zero in
        // the field and not just an empty field read as a number.
        EXPECT_FALSE(m.FieldByName(f).IsNull()) << f;
        EXPECT_EQ(m.FieldByName(f).AsInteger(), v) << f;
    }
    for (const char* f :
         {"ID_PROPRIEDADE_RURAL", "ID_ENTIDADE_PROPRIETARIO", "ID_ENTIDADE_ACESSOR", "Código Funcionário",
          "SITUACAO_NEGOCIACAO_M_FUTURO", "ID_PRECO_ORIGINACAO", "OBSERVACAO_TRANSPORTE"})
        EXPECT_TRUE(m.FieldByName(f).IsNull()) << f;
    EXPECT_FALSE(m.Modified()) << "defaults are not a change of the user's";
    m.Cancel();

    // On another company's line the new order takes that line and company.
    zepta::test::EscolheLinha(*tela, "Abate Goiás");
    m.Insert();
    EXPECT_EQ(m.FieldByName("Empresa").AsInteger(), 2);
    EXPECT_EQ(m.FieldByName("ID_LINHA_PRODUCAO").AsInteger(), tela->LinhaSelecionada());
    // The number was taken at Insert, and Cancel does not give it back. The cancelled order used
    // ultimo + 1, so this one gets ultimo + 2 and a gap stays in the numbering.
    EXPECT_EQ(m.FieldByName("Número Ordem Compra").AsInteger(), ultimo + 2) << "a number is never handed out twice";
    m.Cancel();
}

// Prints twice by different routes, the button for an approved order and the menu item for a
// pending one, and looks inside the preview to see that the right order was printed.
TEST_F(Tela, PrintShowsTheCurrentOrderInThePreview)
{
    abre();
    auto& m = tela->MainTable;
    for (const char* situacao : {"AP", "PE"}) {
        SCOPED_TRACE(situacao);
        ASSERT_TRUE(m.Locate("Situação", db::Variant(situacao)));
        zepta::test::MarcaCartao(*tela, m.FieldByName("Número Ordem Compra").AsFloat());
        const std::string titulo = "Ordem de Compra " + m.FieldByName("Número Ordem Compra").AsString();
        bool mostrou = false;
        // Capturing by reference works here because the preview opens and closes within the click
        // below, while titulo and mostrou are still in scope.
        driver.OnModal("F_Preview", [&](ui::TForm& f) {
            auto& preview = dynamic_cast<zepta::forms::TF_Preview&>(f);
            EXPECT_GT(preview.ppViewer1.pageCount(), 0);
            // EXPECT_GT reports a failure but carries on, so this condition is needed to keep
            // pages[0] from being read in an empty document.
            if (preview.ppViewer1.pageCount() > 0) {
                EXPECT_TRUE(preview.ppViewer1.document().pages[0].hasText(titulo));
            }
            mostrou = true;
            // The preview is modal: the click that opened it does not return until the dialog is
            // closed.
            preview.B_Sair->UserClick();
        });
        // The button, then the menu item.
        if (std::string(situacao) == "AP")
            tela->B_Print->UserClick();
        else
            tela->Imprime1->UserClick();
        // If no preview opened, none of the checks in the handler would have run. This is what
        // turns that silence into a failure.
        EXPECT_TRUE(mostrou);
        // Both report queries must be closed again after printing, so that the next print reads
        // the data afresh.
        EXPECT_FALSE(tela->Relatorio->Q_Relatorio.Active());
        EXPECT_FALSE(tela->Relatorio->Q_RelatorioAdiantamento.Active());
    }
}

} // namespace

// Receipt orders live in the same table as purchase orders. Linking one must add its origin to the
// purchase order's row without the receipt becoming a row of its own.
TEST_F(Tela, ALinkedReceiptOrderShowsItsOrigin)
{
    abre();
    auto& m = tela->MainTable;
    m.First();
    const double id = m.FieldByName("Número Ordem Compra").AsFloat();
    EXPECT_TRUE(m.FieldByName("PROCEDENCIA_ORDEM_RECEBIMENTO").IsNull());

    // Type R, but with the company, line and date of today's list. Only its record type can keep
    // it out, which is what the unchanged count checks.
    db().execute(
        "INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, TIPO_REGISTRO, SITUACAO, CODIGO_EMPRESA,"
        " ID_LINHA_PRODUCAO, DATA_ABATE, CODIGO_INDICE, PROCEDENCIA) VALUES (ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO.NEXTVAL,"
        " 'R', 'PE', 1, 1, TRUNC(SYSDATE), 1, 'Fazenda Boa Vista')");
    const auto recebimento = db().queryValue("SELECT ZEPTA_PEC.SQ_ORDEM_COMPRA_GADO.CURRVAL FROM DUAL");
    db().execute("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.VINCULAR_ORDEM_RECEBIMENTO(:o, :r); END;",
                 {{"o", db::Value(id)}, {"r", recebimento}});
    // Taken before the refresh, while the list still shows what it read before the receipt order
    // was inserted.
    const int antes = m.RecordCount();
    tela->B_Localiza->UserClick();

    EXPECT_EQ(m.RecordCount(), antes) << "a receipt order is not a purchase order of the list";
    ASSERT_TRUE(m.Locate("Número Ordem Compra", id));
    EXPECT_EQ(m.FieldByName("PROCEDENCIA_ORDEM_RECEBIMENTO").AsString(), "Fazenda Boa Vista");
}

// Takes one order through insert, update and delete, and reads the table after each save, because
// the list would also show values that were never written.
TEST_F(Tela, TheUpdateObjectWritesInsertOnlyAndUpdateOnlyColumnsWhereTheyBelong)
{
    abre();
    auto& m = tela->MainTable;
    // Any line other than the new order's own will do. The update below tries to move the order to
    // it, and the stored line must not change.
    const auto linhaOutra = db().queryValue("SELECT MAX(ID_LINHA_PRODUCAO) FROM ZEPTA_PCP.LINHA_PRODUCAO");
    auto coluna = [&](const char* c, double id) {
        return db().queryValue(std::string("SELECT ") + c +
                                   " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                               {{"id", db::Value(id)}});
    };
    // The order is fixed: Post puts the edited row into the cache, ApplyUpdates sends it to the
    // database, and CommitUpdates clears the cache so that the same change is not sent again.
    auto grava = [&] {
        m.Post();
        m.ApplyUpdates();
        m.CommitUpdates();
    };

    m.Insert();
    // A seller, property and buyer of the demo that the save rules accept.
    const auto vendedor = db().queryValue("SELECT ID_ENTIDADE FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = 2004");
    m.FieldByName("Código Pecuarista").SetAsInteger(2004);
    m.FieldByName("ID_ENTIDADE_PROPRIETARIO").SetValue(vendedor);
    m.FieldByName("ID_PROPRIEDADE_RURAL")
        .SetValue(
            db().queryValue("SELECT MIN(ID_PROPRIEDADE_RURAL) FROM ZEPTA_PEC.PROPRIEDADE_RURAL WHERE ID_ENTIDADE = :e",
                            {{"e", vendedor}}));
    m.FieldByName("Código Funcionário").SetAsInteger(1);
    // The number is already there before the first save, since Insert assigns it. It is kept here
    // as the key for reading the row back.
    const double id = m.FieldByName("Número Ordem Compra").AsFloat();
    const double linha = m.FieldByName("ID_LINHA_PRODUCAO").AsFloat();
    m.FieldByName("USUARIO_APROVACAO").SetAsString("APROVADOR");
    // Filled in on purpose although the insert does not write it: a null column after saving then
    // shows that the insert left it out, not that there was nothing to write.
    m.FieldByName("JUSTIFICATIVA_CANCELAMENTO").SetAsString("na inclusão");
    grava();
    EXPECT_EQ(coluna("ID_LINHA_PRODUCAO", id).asNumber(), linha);
    EXPECT_EQ(coluna("USUARIO_APROVACAO", id).asText(), "APROVADOR");
    EXPECT_TRUE(coluna("JUSTIFICATIVA_CANCELAMENTO", id).isNull()) << "written by the update only";
    EXPECT_EQ(coluna("SITUACAO", id).asText(), "PE");

    m.Edit();
    // One save with four changes: two to columns that the update must leave alone and two to
    // columns that it must write. This also shows that skipping some columns does not stop the
    // rest.
    m.FieldByName("ID_LINHA_PRODUCAO").SetAsFloat(linhaOutra.asNumber());
    m.FieldByName("USUARIO_APROVACAO").SetAsString("OUTRO");
    m.FieldByName("JUSTIFICATIVA_CANCELAMENTO").SetAsString("Desistência do pecuarista");
    m.FieldByName("Observação").SetAsString("Nova observação");
    grava();
    EXPECT_EQ(coluna("ID_LINHA_PRODUCAO", id).asNumber(), linha) << "written by the insert only";
    EXPECT_EQ(coluna("USUARIO_APROVACAO", id).asText(), "APROVADOR") << "written by the insert only";
    EXPECT_EQ(coluna("JUSTIFICATIVA_CANCELAMENTO", id).asText(), "Desistência do pecuarista");
    EXPECT_EQ(coluna("OBSERVACAO", id).asText(), "Nova observação");

    // Deleting is cached as well: the row leaves the table only with ApplyUpdates.
    m.Delete();
    m.ApplyUpdates();
    m.CommitUpdates();
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                              {{"id", db::Value(id)}})
                  .asInteger(),
              0);
}

// The slaughter-date window takes both of its edge days and nothing outside them; with its flag
// at 0 it takes every order of the line, whatever the dates.
TEST_F(Tela, TheSlaughterDateWindowKeepsItsEdgesAndItsFlagOpensIt)
{
    abre();
    auto& m = tela->MainTable;
    const double h = hoje();
    struct Caso {
        int abate;
        double inicio, fim;
    };
    // In turn: the default 29 days; a single day that is both edges at once; a start one day after
    // the end, which matches nothing; and the same reversed dates with the flag at 0, which must
    // be ignored and give all the orders of the line.
    const Caso casos[] = {{1, h - 14, h + 14}, {1, h - 3, h - 3}, {1, h + 5, h + 4}, {0, h + 5, h + 4}};
    for (const Caso& c : casos) {
        m.Close();
        m.ParamByName("ABATE").SetAsInteger(c.abate);
        m.ParamByName("DATA_INICIO").SetAsDateTime(c.inicio);
        m.ParamByName("DATA_FIM").SetAsDateTime(c.fim);
        m.Open();
        const auto esperadas = db().queryValue(
            "SELECT COUNT(1) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = 1 AND ID_LINHA_PRODUCAO = 1"
            " AND (:abate = 0 OR DATA_ABATE BETWEEN :inicio AND :fim)",
            {{"abate", db::Value(c.abate)}, {"inicio", db::Value::date(c.inicio)}, {"fim", db::Value::date(c.fim)}});
        // The message gives the dates as distances from today, such as "1 -3 -3", so a failure can
        // be read without converting date numbers.
        EXPECT_EQ(m.RecordCount(), esperadas.asInteger()) << c.abate << " " << c.inicio - h << " " << c.fim - h;
        // Leaves out only the reversed window with the flag on, where zero rows is the right
        // answer. In the other cases an equality of 0 = 0 would prove nothing.
        if (c.inicio <= c.fim || c.abate == 0) {
            EXPECT_GT(m.RecordCount(), 0) << "the demo month has orders there";
        }
    }
}

// Delete on the workspace: the order's own rows (items, payment forms) go with it in the same
// transaction; an order a later process holds (a slaughter lot) refuses with the database's
// message and keeps every row.
TEST_F(Tela, DeleteTakesTheOrdersOwnRowsAndRefusesWhileALaterProcessHoldsIt)
{
    abre();
    auto& m = tela->MainTable;
    ASSERT_TRUE(m.Locate("Situação", db::Variant("PE")));
    zepta::test::MarcaCartao(*tela, m.FieldByName("Número Ordem Compra").AsFloat());
    // Kept before the deletion, because afterwards the list stands on another row and the number
    // could no longer be read from it.
    const double id = m.FieldByName("Número Ordem Compra").AsFloat();
    auto conta = [&](const char* tabela, double ordem) {
        return db()
            .queryValue(std::string("SELECT COUNT(*) FROM ") + tabela + " WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(ordem)}})
            .asInteger();
    };
    // Gives the order at least one item, and below one payment form, so that the zero counts after
    // the deletion show rows that were really removed.
    db().execute("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                 " QUANTIDADE) VALUES (ZEPTA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO.NEXTVAL, :id, 10)",
                 {{"id", db::Value(id)}});
    db().execute("INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                 " ID_ORDEM_COMPRA_GADO, PORCENTAGEM) VALUES (ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, :id, 100)",
                 {{"id", db::Value(id)}});
    // The answer has to be registered before the click, which waits for the confirmation question.
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    tela->B_Exclui->Click();
    EXPECT_EQ(conta("ZEPTA_PEC.ORDEM_COMPRA_GADO", id), 0);
    EXPECT_EQ(conta("ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO", id), 0);
    EXPECT_EQ(conta("ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA", id), 0);

    ASSERT_TRUE(m.Locate("Situação", db::Variant("PE")));

    zepta::test::MarcaCartao(*tela, m.FieldByName("Número Ordem Compra").AsFloat());
    const double outra = m.FieldByName("Número Ordem Compra").AsFloat();
    // The lot's reference to the order is what holds it. This row is not one of the order's own,
    // so the deletion must not remove it to get its way.
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO)"
                 " VALUES (ZEPTA_PEC.SQ_LOTE_ABATE.NEXTVAL, :id)",
                 {{"id", db::Value(outra)}});
    // Counted before the attempt, since the demo order may have any number of items, none
    // included.
    const std::int64_t itens = conta("ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO", outra);
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    std::string mensagem;
    // Takes the technical message from the error dialog and closes it so that the click can
    // return. If the dialog never opens, mensagem stays empty and the search below fails.
    driver.OnModal("F_Erro", [&](ui::TForm& f) {
        mensagem = static_cast<zepta::frame::TF_Erro&>(f).sMensagemTecnica;
        f.Close();
    });
    tela->B_Exclui->Click();
    // ORA-02292 is Oracle's error for deleting a row that child rows still refer to. So the
    // refusal comes from the foreign key and not from a check in the screen.
    EXPECT_NE(mensagem.find("ORA-02292"), std::string::npos) << mensagem;
    EXPECT_EQ(conta("ZEPTA_PEC.ORDEM_COMPRA_GADO", outra), 1);
    // Rows of the order that were deleted before the refusal must be back, which requires the
    // whole attempt to be rolled back and not just its last statement.
    EXPECT_EQ(conta("ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO", outra), itens);
    // The failed deletion must also end its transaction. One left open would keep its locks and
    // mix with whatever is saved next.
    EXPECT_FALSE(db().inTransaction());
}
