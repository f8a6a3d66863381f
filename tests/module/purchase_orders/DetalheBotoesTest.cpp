// The order detail's buttons and locks by situation and rights, the supervised change of the
// negotiated value, the futures-market flag and the seller's signature card, on the demo month.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheBotoes.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Files.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
using namespace zepta::purchase_orders;

namespace {

// ---- the decision table ----

using B = std::optional<bool>;
// One row of the table: the situation, the modification id and the four rights go in, and
// everything from alterou on is the expected result. Rows are filled by position, so a field added
// or moved here shifts the meaning of each value in kTabela, and neighbouring bools would still
// compile without complaint.
struct CasoTabela {
    const char* situacao;
    std::optional<double> modifica;
    bool cancelar, aprovador, desconto, inclui;
    bool alterou;
    // Fechar, Cancelar, Aprovar: enabled, undo glyph, hint
    bool f, fDesfaz, c, cDesfaz, a, aDesfaz;
    // Null in the rows that match no case. The loop leaves such a row before it compares hints, so
    // a null pointer is not compared with a text.
    const char *dicaF, *dicaC, *dicaA;
    // Three answers are possible: true and false set the control, while an empty value means the
    // case has no say and the control stays as it was. An expected empty value therefore differs
    // from an expected false.
    B modificar, itemInclui, itemAltera, pagBotoes, pagGrade, tabDesconto, futuro;
};

// The hint texts as the user sees them, accents included. The comparison is exact, so a wording
// change on the screen has to be made here too.
constexpr const char* F = "Fecha Ordem Compra";
constexpr const char* DF = "Desfazer fechamento";
constexpr const char* C = "Cancela Aprovação";
constexpr const char* DC = "Desfazer cancelamento";
constexpr const char* A = "Aprova Ordem Compra";
constexpr const char* DA = "Desfazer aprovação";
constexpr std::nullopt_t _ = std::nullopt;

// Reading the first AP row: no modification, cancel and approver rights given, discount and
// include rights not. Close is disabled, cancel enabled, approve enabled with the undo glyph and
// the hint "Desfazer aprovação". The modification button is on, the item and payment controls are
// left alone, and the discount table and futures flag are off. The second AP row swaps the rights:
// cancel and approve become disabled and the discount table opens, while approve keeps its undo
// glyph and hint.
const CasoTabela kTabela[] = {
    // pending: cancel on whatever the right; the modification button is left alone
    {"PE",  _, false, false, false, false, true, true, false, true, false, false,
     false, F, C,     A,     _,     true,  true, true, true,  true, true},
    {"FE",  _,  true, true, true,  false, true, true, true, true, false, true,
     false, DF, C,    A,    false, _,     _,    _,    _,    true, false},
    {"FE",  _,  false, false, false, false, true, true, true, false, false, false,
     false, DF, C,     A,     false, _,     _,    _,    _,    false, false},
    // a closed order with a modification id of 0 matches no case
    {"FE",  0.0,     true,    true,    true, true, false, false, false, false, false, false,
     false, nullptr, nullptr, nullptr, _,    _,    _,     _,     _,     _,     _},
    {"FE", 7.0, true, true, false, false, true, false, false, true,  false, true,
     true, DF,  C,    A,    false, true,  true, true,  _,     false, false},
    {"FE", 7.0, false, false, true,  false, true, false, false, false, false, false,
     true, DF,  C,     A,     false, true,  true, true,  _,     true,  false},
    {"CA",  _, false, false, false, false, true, false, false, true, true, false,
     false, F, DC,    A,     false, _,     _,    _,     _,     true, false},
    {"AC",  _, true, true, true,  true, true, false, false, false, false, false,
     false, F, C,    A,    false, _,    _,    _,     _,     true,  false},
    {"AP", _, true, true, false, false, true, false, false, true,  false, true,
     true, F, C,    DA,   true,  _,     _,    _,     _,     false, false},
    {"AP", _, false, false, true, true, true, false, false, false, false, false,
     true, F, C,     DA,    true, _,    _,    _,     _,     true,  false},
    {"RE",  _, true, true, true, true, true, false, false, false, false, false,
     false, F, C,    A,    true, true, true, _,     _,     true,  false},
    {"RE",  _, true, true, false, false, true, false, false, false, false, false,
     false, F, C,    A,    true,  false, true, _,     _,     false, false},
    {"XX",  _,       true,    true,    true, true, false, false, false, false, false, false,
     false, nullptr, nullptr, nullptr, _,    _,    _,     _,     _,     _,     _},
};

// Runs the decision as a plain function of its inputs, with no screen or database, so a failure
// here points at the rules themselves and not at how the detail applies them.
TEST(BotoesDetalhe, TheTableSetsEachControlBySituationModificationAndRights)
{
    for (const CasoTabela& c : kTabela) {
        // Several rows share a situation, so the trace also carries the modification id and the
        // rights that tell them apart. The include right is not in it.
        SCOPED_TRACE(std::string(c.situacao) + (c.modifica ? " mod " + std::to_string(*c.modifica) : " no mod") +
                     " cancel " + std::to_string(c.cancelar) + " approver " + std::to_string(c.aprovador) +
                     " discount " + std::to_string(c.desconto));
        const EstadoBotoesDetalhe e =
            EstadoBotoesDetalhePorSituacao({c.situacao, c.modifica, c.cancelar, c.aprovador, c.desconto, c.inclui});
        // Asserted, not just expected: with the wrong answer here the remaining comparisons of the
        // row would mean nothing. A failure also ends the test, so later rows are not tried.
        ASSERT_EQ(e.Alterou, c.alterou);
        if (!c.alterou) {
            // With no matching case each optional has to stay empty; a stray true or false would
            // change a control for a situation the table does not know.
            for (const B& v : {e.Modificar, e.ItemInclui, e.ItemAltera, e.PagamentoBotoes, e.PagamentoGrade,
                               e.TabelaDesconto, e.MercadoFuturo})
                EXPECT_FALSE(v.has_value());
            continue;
        }
        EXPECT_EQ(e.Fechar.Habilitado, c.f);
        EXPECT_EQ(e.Fechar.Desfazer, c.fDesfaz);
        EXPECT_EQ(e.Cancelar.Habilitado, c.c);
        EXPECT_EQ(e.Cancelar.Desfazer, c.cDesfaz);
        EXPECT_EQ(e.Aprovar.Habilitado, c.a);
        EXPECT_EQ(e.Aprovar.Desfazer, c.aDesfaz);
        EXPECT_EQ(e.Fechar.Dica, c.dicaF);
        EXPECT_EQ(e.Cancelar.Dica, c.dicaC);
        EXPECT_EQ(e.Aprovar.Dica, c.dicaA);
        EXPECT_EQ(e.Modificar, c.modificar);
        EXPECT_EQ(e.ItemInclui, c.itemInclui);
        EXPECT_EQ(e.ItemAltera, c.itemAltera);
        EXPECT_EQ(e.PagamentoBotoes, c.pagBotoes);
        EXPECT_EQ(e.PagamentoGrade, c.pagGrade);
        EXPECT_EQ(e.TabelaDesconto, c.tabDesconto);
        EXPECT_EQ(e.MercadoFuturo, c.futuro);
    }
}

TEST(BotoesDetalhe, StoredCardNamesAreCutToASafeLastComponentAndOnlyDocumentsOrPicturesOpen)
{
    // Both slash styles and a drive colon count as separators, whatever the platform.
    // "C:\Cartoes\..\joao.PNG" keeps joao.PNG with its case, and "D:assinatura.jpg" loses the
    // drive though it has no slash. A last component of ".." or nothing gives an empty name, and
    // trailing dots and spaces are dropped, so "cartao.pdf. " becomes "cartao.pdf".
    const std::pair<const char*, const char*> nomes[] = {
        {"cartao.pdf", "cartao.pdf"},
        {"C:\\Cartoes\\..\\joao.PNG", "joao.PNG"},
        {"../../etc/passwd", "passwd"},
        {"D:assinatura.jpg", "assinatura.jpg"},
        {"pasta/..", ""},
        {"..\\", ""},
        {"", ""},
        {"cartao.pdf. ", "cartao.pdf"},
    };
    for (auto [guardado, seguro] : nomes)
        EXPECT_EQ(NomeArquivoSeguro(guardado), seguro) << guardado;
    // The extension is matched without regard to case, as b.JPEG shows.
    for (const char* ok : {"a.pdf", "b.JPEG", "c.png", "d.tif", "e.bmp", "f.gif", "g.jpg"})
        EXPECT_TRUE(TipoCartaoPermitido(ok)) << ok;
    // The last extension decides, so e.pdf.exe is refused in spite of its .pdf. The bare name
    // "pdf" has no dot and so no extension, and "f" fails the same way.
    for (const char* nao : {"a.exe", "b.desktop", "c.sh", "d.docm", "pdf", "e.pdf.exe", "f"})
        EXPECT_FALSE(TipoCartaoPermitido(nao)) << nao;
}

// ---- the screen ----

class DetalheBotoes : public zepta::test::DetalheTest {
protected:
    // Cleans up after tests that end with a detail still open, including those stopped early by an
    // assertion. The detail goes first because fecha still uses the main screen's table; the base
    // teardown comes last. The null check relies on the global being cleared when a detail is
    // released, since many tests have already called fecha by then.
    void TearDown() override
    {
        if (F_OrdemCompraDetalhe != nullptr)
            fecha(F_OrdemCompraDetalhe);
        if (tela != nullptr) {
            tela->Close();
            tela->Free();
        }
        ModuloTest::TearDown();
    }
    // The first order of company 1 in the situation, current on the main screen.
    double vaiPara(const char* situacao)
    {
        // Taking the lowest id makes the choice repeatable: as long as no situation changes, a
        // second call finds the same order. Tests that rewrite the row and come back to it depend
        // on this.
        const double id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                          " WHERE SITUACAO = :s AND CODIGO_EMPRESA = 1",
                                          {{"s", db::Value(situacao)}})
                              .asNumber();
        // An EXPECT because this function returns a value; the ASSERT macros need a void function.
        // A test therefore goes on after a failed search, with the table not on the wanted order.
        EXPECT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id))) << situacao;
        return id;
    }
    // Closes and releases the detail without saving.
    void fecha(TF_OrdemCompraDetalhe* d)
    {
        // Showing a detail can leave the main table in edit. Cancelling first drops what the test
        // typed or clicked, so the next detail starts from the stored row.
        if (tela->MainTable.State() != db::DataSetState::Browse)
            tela->MainTable.Cancel();
        d->Close();
        d->Free();
    }
    // Binds the order id and nothing else, so the statement has to use :id. Statements with more
    // parameters call db().execute directly.
    void executa(const std::string& sql, double id) { db().execute(sql, {{"id", db::Value(id)}}); }
    // The main screen re-read after a change of the stored rows.
    void relê()
    {
        // Rows changed by direct SQL do not reach a table that is already open. Reopening also
        // gives up the current position, so callers follow this with vaiPara.
        tela->MainTable.Close();
        tela->MainTable.Open();
    }
};

TEST_F(DetalheBotoes, ShownOrdersTakeGlyphsHintsAndTheFuturesFlagFromTheirCase)
{
    abre();
    struct Caso {
        const char* situacao;
        bool desfazAprovar;
        const char* dicaAprovar;
        bool futuro;
    };
    // The three situations cover both sides of each check: AP alone expects the undo look on
    // approve, CA alone the undo hint on cancel, and PE alone an enabled futures flag.
    for (const Caso& c :
         {Caso {"PE", false, "Aprova Ordem Compra", true}, Caso {"AP", true, "Desfazer aprovação", false},
          Caso {"CA", false, "Aprova Ordem Compra", false}}) {
        SCOPED_TRACE(c.situacao);
        vaiPara(c.situacao);
        TF_OrdemCompraDetalhe* d = mostra();
        EXPECT_EQ(d->SpeedButton38->Hint(), c.dicaAprovar);
        // The glyph is compared with the picture held by the main screen's image controls, which
        // is where the detail's button is expected to take it from.
        EXPECT_EQ(d->SpeedButton38->Glyph(), (c.desfazAprovar ? tela->ImageRetorna : tela->ImageAprovar)->GetPicture());
        EXPECT_EQ(d->SpeedButton28->Hint(),
                  std::string(c.situacao) == "CA" ? "Desfazer cancelamento" : "Cancela Aprovação");
        EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).ckbNegociacaoMercadoFuturo->Enabled(), c.futuro);
        fecha(d);
    }
}

// Approval is required in both passes and only the negotiation block changes, so the first group
// of checks shows what stays locked either way and the second what the block switches.
TEST_F(DetalheBotoes, ApprovalRequiredLocksTheApprovedOrdersPartiesAndTermsByTheNegotiationBlock)
{
    abre();
    for (int bloqueia : {0, 1}) {
        SCOPED_TRACE(bloqueia);
        // Written after the main screen is open and before the detail is shown, so the detail has
        // to pick up the parameters on showing. A value kept from an earlier display would fail
        // the second pass.
        db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1, BLOQ_NEGOCIACAO_OC_APROVADA = :b"
                     " WHERE CODIGO_EMPRESA = 1",
                     {{"b", db::Value(bloqueia)}});
        vaiPara("AP");
        TF_OrdemCompraDetalhe* d = mostra();
        for (ui::TControl* c : std::initializer_list<ui::TControl*> {
                 static_cast<ui::TControl*>(ControlesDe(d->Cabecalho.Partes).DBEdit1),
                 ControlesDe(d->Cabecalho.Partes).DBEdit2, ControlesDe(d->Cabecalho.Partes).DBEdit3,
                 ControlesDe(d->Cabecalho.Partes).DBEDT_ResponsavelAbate,
                 static_cast<ui::TControl*>(ControlesDe(d->Cabecalho.Termos).WimbelDBRadioGroup1)})
            EXPECT_FALSE(c->Enabled()) << c->Name();
        // This field is expected to be read-only, which is a different property from the Enabled
        // state checked on its neighbours.
        EXPECT_TRUE(ControlesDe(d->Cabecalho.Termos).DBEdit6->ReadOnly());
        // Blocked: only the dates stay editable; otherwise the negotiation stays open and the dates lock.
        for (ui::TControl* c : std::initializer_list<ui::TControl*> {
                 ControlesDe(d->Cabecalho.Termos).DBCheckBox2,
                 ControlesDe(d->Cabecalho.Termos).cxDBRadioGroupNegociacao, ControlesDe(d->Cabecalho.Termos).DBEdit4})
            EXPECT_EQ(c->Enabled(), bloqueia == 0) << c->Name();
        // The dates run opposite to the negotiation fields above: with the block at 0 they are
        // locked and the others open, with 1 the other way round.
        EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).WimbelDBDateTimeEdit1->Enabled(), bloqueia == 1);
        EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).WimbelDBDateTimeEdit2->Enabled(), bloqueia == 1);
        // Payment terms cannot be edited in the grid in either pass.
        EXPECT_FALSE(ControlesDe(d->Pagamento).view_FormaPagamento->OptionsData.Editing);
        fecha(d);
    }
}

// The counterpart of the test above: the same kind of order with the approval parameter off. It
// samples a party field, a date and a negotiation field, which are locked there in one pass or
// both.
TEST_F(DetalheBotoes, WithoutApprovalRequiredAnApprovedOrderKeepsItsHeaderOpen)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 0 WHERE CODIGO_EMPRESA = 1");
    abre();
    vaiPara("AP");
    TF_OrdemCompraDetalhe* d = mostra();
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {
             static_cast<ui::TControl*>(ControlesDe(d->Cabecalho.Partes).DBEdit1),
             ControlesDe(d->Cabecalho.Termos).WimbelDBDateTimeEdit1, ControlesDe(d->Cabecalho.Termos).DBEdit4})
        EXPECT_TRUE(c->Enabled()) << c->Name();
    // Asks for the lock outright, to show that the approval parameter is checked inside the method
    // and not just by whoever calls it.
    d->Botoes.HabilitaDadosPrincipais(false);
    EXPECT_TRUE(ControlesDe(d->Cabecalho.Partes).DBEdit1->Enabled())
        << "the parties lock only applies when approval is required";
}

TEST_F(DetalheBotoes, ReleasingTheNegotiationFollowsTheArgumentAndColoursTheFields)
{
    abre();
    vaiPara("PE");
    TF_OrdemCompraDetalhe* d = mostra();
    // Locking comes first and releasing second, so the second pass also proves that a release
    // undoes the lock, colours included.
    for (bool libera : {false, true}) {
        d->Botoes.liberaDadosNegociacao(libera);
        for (ui::TControl* c : std::initializer_list<ui::TControl*> {
                 static_cast<ui::TControl*>(ControlesDe(d->Cabecalho.Partes).DBEdit1),
                 ControlesDe(d->Cabecalho.Termos).DBEdit4, ControlesDe(d->Cabecalho.Termos).DBEdt_Procedencia,
                 static_cast<ui::TControl*>(ControlesDe(d->Cabecalho.Termos).WimbelDBDateTimeEdit2),
                 ControlesDe(d->Cabecalho.Termos).cxDBRadioGroup1, ControlesDe(d->Cabecalho.Termos).DBCheckBox2}) {
            EXPECT_EQ(c->Enabled(), libera) << c->Name();
        }
        // A locked field takes the menu colour and an open one the window colour. Enabled state
        // and colour are separate properties, so both are checked.
        EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).DBEdit4->GetColor(), libera ? ui::clWindow : ui::clMenu);
        // Without a closed slaughter schedule the seller and property stay editable either way.
        EXPECT_TRUE(ControlesDe(d->Cabecalho.Partes).DBEdit2->Enabled());
        EXPECT_EQ(ControlesDe(d->Cabecalho.Partes).DBEdit2->GetColor(), ui::clWindow);
    }
}

TEST_F(DetalheBotoes, TheSupervisedChangeOfTheNegotiatedValueRefusesSettledOrdersOtherUsersAndMissingRights)
{
    // Creates a second user with a known password, so that the later refusal concerns who logged
    // in and not a mistyped password.
    db::Database::setUser(folder(), "SUPERVISOR", "Chefe2");
    abre();
    const double id = vaiPara("PE");
    TF_OrdemCompraDetalhe* d = mostra();
    // Another user's login and a missing right are answered with the same text, so the message
    // does not tell the two apart.
    const std::string semPermissao = "Usuário sem permissão para alterar o Valor e Prazo Negociado!";
    // Sets up what the simulated user does when the login window opens. It has to run before the
    // authorisation call, because that call opens the window and does not return until it is
    // closed.
    const auto loginComo = [&](const char* usuario, const char* senha) {
        driver.OnModal("F_LoginOrdemCompra", [usuario, senha](ui::TForm& f) {
            auto& l = static_cast<TF_LoginOrdemCompra&>(f);
            l.Edit1->UserSetText(usuario);
            ASSERT_TRUE(l.UserFocus(l.Edit2));
            l.TypeText(senha);
            l.B_Ok->UserClick();
        });
    };

    // Allowed: the same user, with the right.
    loginComo("demo", "demo");
    // The name is typed in lower case here and in upper case further down, while the stored user
    // is DEMO: the comparison ignores case.
    EXPECT_TRUE(d->Botoes.AutorizaAlteracaoNegociacao());

    // Another user's valid credentials.
    loginComo("SUPERVISOR", "Chefe2");
    // The reply to the message box is queued before the call that shows it. The SilentAbort that
    // follows ends the step without a second message.
    driver.Answer(ui::mrOk, semPermissao);
    EXPECT_THROW(d->Botoes.AutorizaAlteracaoNegociacao(), sys::SilentAbort);

    // The same user without the right.
    db().execute("UPDATE ZEPTA_RH.FUNCIONARIO SET ALTERAR_VALOR_NEGOCIADO = 0 WHERE USERNAME = 'DEMO'");
    // From here on the user has no right to change the value. That does not disturb the steps
    // below, which end before the right could matter.
    loginComo("DEMO", "demo");
    driver.Answer(ui::mrOk, semPermissao);
    EXPECT_THROW(d->Botoes.AutorizaAlteracaoNegociacao(), sys::SilentAbort);

    // A login that is cancelled ends the step without a message of its own.
    driver.OnModal("F_LoginOrdemCompra",
                   [](ui::TForm& f) { static_cast<TF_LoginOrdemCompra&>(f).B_Cancel->UserClick(); });
    EXPECT_THROW(d->Botoes.AutorizaAlteracaoNegociacao(), sys::SilentAbort);

    // A settlement that is not cancelled refuses before any login.
    executa(
        "INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, DATA_ACERTO, SITUACAO, CANCELADO, ENCERRADO)"
        " VALUES (ZEPTA_PEC.SQ_ACERTO.NEXTVAL, :id, TRUNC(SYSDATE), 'A', 0, 0)",
        id);
    // The settlement is inserted last because it stays in the database and would refuse each
    // earlier step as well. No login is set up for this attempt, since the refusal has to come
    // before the window opens.
    driver.Answer(ui::mrOk, "Operação não permitida! Já existe(m) acerto(s) relacionado(s) a esta Ordem de Compra!");
    EXPECT_THROW(d->Botoes.AutorizaAlteracaoNegociacao(), sys::SilentAbort);
}

// One order is taken through three stored states: no answer, accepted and refused. Each pass then
// unticks and reticks the flag, so all three finish in the same pending state.
TEST_F(DetalheBotoes, TheFuturesFlagStartsPendingKeepsAnAnswerAndClearsWhenUnticked)
{
    // Turned on before the screen opens; with it the futures group is expected to be visible in
    // each pass.
    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET ACEITE_NEGOCIACAO_FUTURA = 1");
    abre();
    const double id = vaiPara("PE");
    struct Caso {
        const char* guardada; // stored status; the flag is stored ticked when there is one
        ui::Color cor;
    };
    for (const Caso& c : {Caso {nullptr, 9696511}, Caso {"A", 7978398}, Caso {"R", 7762365}}) {
        SCOPED_TRACE(c.guardada ? c.guardada : "none");
        // Oracle's DECODE treats two nulls as equal, which an ordinary comparison would not. With
        // :s null the flag becomes 0 and date and reason stay null; with 'A' the flag is 1 with
        // today's date and no reason; with 'R' it is 1 with today's date and "Preço baixo".
        db().execute(
            "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET NEGOCIACAO_MERCADO_FUTURO = DECODE(:s, NULL, 0, 1),"
            " SITUACAO_NEGOCIACAO_M_FUTURO = :s, RESPOSTA_NEGOCIACAO_M_FUTURO = DECODE(:s, NULL, NULL, TRUNC(SYSDATE)),"
            " JUSTIFICA_RECUSA_NEGOCIACAO = DECODE(:s, 'R', 'Preço baixo', NULL) WHERE ID_ORDEM_COMPRA_GADO = :id",
            {{"s", c.guardada ? db::Value(c.guardada) : db::Value()}, {"id", db::Value(id)}});
        relê();
        vaiPara("PE");
        TF_OrdemCompraDetalhe* d = mostra();
        db::Query& m = tela->MainTable;
        EXPECT_TRUE(ControlesDe(d->Cabecalho.Termos).gbNegociacaoMercadoFuturo->Visible());
        // With nothing stored the flag starts unticked, so the test ticks it itself. From that
        // point the three cases can share the checks below.
        if (!c.guardada) {
            EXPECT_FALSE(ControlesDe(d->Cabecalho.Termos).txtDescricaoSituacaoMercadoFuturo->Visible());
            ControlesDe(d->Cabecalho.Termos).ckbNegociacaoMercadoFuturo->UserClick();
            EXPECT_TRUE(ControlesDe(d->Cabecalho.Termos).ckbNegociacaoMercadoFuturo->Checked());
            EXPECT_EQ(m.FieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").AsString(), "P");
            // The description follows the status code: ticking the flag fills both, without
            // saving.
            EXPECT_EQ(m.FieldByName("DESCR_SIT_NEGOCIACAO_M_FUTURO").AsString(), "Pendente");
        } else {
            // Shown with the flag on: the seller's answer stands.
            EXPECT_EQ(m.FieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").AsString(), c.guardada);
            EXPECT_FALSE(m.FieldByName("RESPOSTA_NEGOCIACAO_M_FUTURO").IsNull());
        }
        EXPECT_TRUE(ControlesDe(d->Cabecalho.Termos).txtDescricaoSituacaoMercadoFuturo->Visible());
        EXPECT_TRUE(ControlesDe(d->Cabecalho.Termos).edtJustificativaMercadoFuturo->Visible());
        // The justification belongs to the seller's answer, so the buyer's screen shows it but
        // does not let it be typed over.
        EXPECT_TRUE(ControlesDe(d->Cabecalho.Termos).edtJustificativaMercadoFuturo->ReadOnly());
        EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).txtDescricaoSituacaoMercadoFuturo->GetColor(), c.cor);
        // Unticked: everything of the answer goes; ticked again it starts over as pending.
        ControlesDe(d->Cabecalho.Termos).ckbNegociacaoMercadoFuturo->UserClick();
        EXPECT_FALSE(ControlesDe(d->Cabecalho.Termos).txtDescricaoSituacaoMercadoFuturo->Visible());
        EXPECT_FALSE(ControlesDe(d->Cabecalho.Termos).edtJustificativaMercadoFuturo->Visible());
        // The four fields are cleared together. A date or reason left behind would look like an
        // answer to a negotiation that no longer exists.
        for (const char* campo : {"SITUACAO_NEGOCIACAO_M_FUTURO", "RESPOSTA_NEGOCIACAO_M_FUTURO",
                                  "DESCR_SIT_NEGOCIACAO_M_FUTURO", "JUSTIFICA_RECUSA_NEGOCIACAO"})
            EXPECT_TRUE(m.FieldByName(campo).IsNull()) << campo;
        ControlesDe(d->Cabecalho.Termos).ckbNegociacaoMercadoFuturo->UserClick();
        EXPECT_EQ(m.FieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").AsString(), "P");
        // Starting from 'R', the colour has gone from 7762365 to 9696511, the same as in the case
        // without an answer: the old refusal leaves no trace after the flag is ticked again.
        EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).txtDescricaoSituacaoMercadoFuturo->GetColor(), 9696511);
        // Closing cancels the edit, so none of these clicks reach the database and the next pass
        // can rewrite the row.
        fecha(d);
    }
}

TEST_F(DetalheBotoes, AnOrderShownInBrowseKeepsItsStoredFuturesAnswer)
{
    abre();
    const double id = vaiPara("PE");
    executa("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET NEGOCIACAO_MERCADO_FUTURO = 1, SITUACAO_NEGOCIACAO_M_FUTURO = 'R'"
            " WHERE ID_ORDEM_COMPRA_GADO = :id",
            id);
    relê();
    vaiPara("PE");
    TF_OrdemCompraDetalhe* d = mostra();
    // Takes the table out of edit while the detail stays open. Fields cannot be assigned in this
    // state, so the calls below may change the display but not the record.
    tela->MainTable.Cancel();
    d->Botoes.HabilitaNegociacaoMercadoFuturo(true);
    EXPECT_EQ(tela->MainTable.FieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").AsString(), "R");
    EXPECT_EQ(ControlesDe(d->Cabecalho.Termos).txtDescricaoSituacaoMercadoFuturo->GetColor(), 7762365);
    // While editing, switching the flag off empties the status. In browse the same step has to
    // leave the stored 'R' alone.
    d->Botoes.HabilitaNegociacaoMercadoFuturo(false);
    EXPECT_EQ(tela->MainTable.FieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").AsString(), "R");
}

// Adds a pending order whose destination asks for the signature card, and a way to store cards for
// its seller.
class CartaoAssinatura : public DetalheBotoes {
protected:
    double id = 0;
    // Filled by prepara and used by cartao for each insert, so prepara has to run first; until
    // then it is 0 and would not point at the order's seller.
    double pecuarista = 0;
    void prepara()
    {
        abre();
        id = vaiPara("PE");
        executa("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET ID_DESTINO_ABATE = 2 WHERE ID_ORDEM_COMPRA_GADO = :id", id);
        // Cards hang on the seller's own id, while the order holds the owner's entity id. The join
        // goes from one to the other.
        pecuarista =
            db().queryValue("SELECT P.ID_PECUARISTA FROM ZEPTA_PEC.PECUARISTA P, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                            " WHERE P.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO AND O.ID_ORDEM_COMPRA_GADO = :id",
                            {{"id", db::Value(id)}})
                .asNumber();
        relê();
        vaiPara("PE");
    }
    // Stores one card, with diasAtras giving its age in days: 0 is today, and a smaller number
    // makes a later card. A null vigencia stores no expiry date. The bytes go in as they are, with
    // no check that they match the extension in the name.
    void cartao(int diasAtras, const char* vigencia, const char* nome, const std::string& bytes)
    {
        db().execute(
            "INSERT INTO ZEPTA_PEC.PECUARISTA_ASSINATURA (ID_PECUARISTA_ASSINATURA, ID_PECUARISTA, DATA_INCLUSAO,"
            " DATA_VIGENCIA, CARTAO_ASSINATURA_NOME, CARTAO_ASSINATURA_ARQUIVO) VALUES"
            " (ZEPTA_PEC.SQ_PECUARISTA_ASSINATURA.NEXTVAL, :p, TRUNC(SYSDATE) - :d, TO_DATE(:v, 'DD/MM/YYYY'), :n, :b)",
            {{"p", db::Value(pecuarista)},
             {"d", db::Value(diasAtras)},
             {"v", vigencia ? db::Value(vigencia) : db::Value()},
             {"n", db::Value(nome)},
             {"b", db::Value(db::Blob(bytes.begin(), bytes.end()))}});
    }
};

TEST_F(CartaoAssinatura, ThePanelTellsWhetherTheLatestCardIsMissingExpiredOrInForce)
{
    prepara();
    struct Caso {
        const char* oque;
        // The inserts are wrapped in functions so that each runs in its own pass. If they ran
        // while the array was being built, the first case would already find cards.
        std::function<void()> cartoes;
        ui::Color cor;
        const char* texto;
        bool botao;
    };
    // The order of the cases matters because cards are added and not removed. The last case has
    // three cards on file, aged 30, 2 and 1 days, and the one of 1 day decides; moved before the
    // second case, it would hide the expired one.
    const Caso casos[] = {
        {"none", [] {}, ui::clRed, "Cartão de Assinatura não Anexado no Cadastro de Pecuarista", false},
        // the latest card expired even though an older one is in force, whatever the date
        {"expired",
         [&] {
             cartao(30, nullptr, "antigo.pdf", "A");
             cartao(2, "01/01/2999", "novo.pdf", "B");
         },
         ui::clRed, "Cartão de Assinatura Expirado em 01/01/2999", false},
        {"in force", [&] { cartao(1, nullptr, "vigente.pdf", "C"); }, 47360, "Cartão de Assinatura Anexado", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oque);
        c.cartoes();
        // The main table is not reread between passes, since the cards live in another table; the
        // detail has to look them up each time it is shown.
        TF_OrdemCompraDetalhe* d = mostra();
        EXPECT_TRUE(ControlesDe(d->Cabecalho.Partes).pnlCartaoAssinatura->Visible());
        EXPECT_EQ(ControlesDe(d->Cabecalho.Partes).pnlCartaoAssinatura->GetColor(), c.cor);
        EXPECT_EQ(ControlesDe(d->Cabecalho.Partes).lblCartaoAssinatura->Caption(), c.texto);
        EXPECT_EQ(d->bVisualizarCartaoAssinatura->Visible(), c.botao);
        if (c.botao) {
            const auto& barra = d->B_Sair->Parent()->ControlList();
            // Guards the size() - 2 below: the size is unsigned, so a shorter list would wrap
            // round to a huge index.
            ASSERT_GE(barra.size(), 2u);
            // The card button is expected last in the bar, directly after the exit button.
            EXPECT_EQ(barra.back(), d->bVisualizarCartaoAssinatura);
            EXPECT_EQ(barra[barra.size() - 2], d->B_Sair);
        }
        fecha(d);
    }
    // A destination that does not ask for the check hides the panel and the button.
    executa("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET ID_DESTINO_ABATE = 1 WHERE ID_ORDEM_COMPRA_GADO = :id", id);
    relê();
    vaiPara("PE");
    TF_OrdemCompraDetalhe* d = mostra();
    EXPECT_FALSE(ControlesDe(d->Cabecalho.Partes).pnlCartaoAssinatura->Visible());
    EXPECT_FALSE(d->bVisualizarCartaoAssinatura->Visible());
}

TEST_F(CartaoAssinatura, TheCardIsWrittenInAPrivateFolderUnderItsLastNameAndOnlyADocumentOpens)
{
    prepara();
    std::vector<std::string> abertos;
    // Takes the place of the system's open call and records the path instead, so no viewer starts.
    // The vector is declared first because the hook refers to it and must be gone before it is.
    sys::ScopedOpenFileHook gancho([&](const std::string& p) { abertos.push_back(p); });
    cartao(1, nullptr, "C:\\Cartoes\\..\\..\\joao.pdf", "%PDF-1.4 cartao");
    TF_OrdemCompraDetalhe* d = mostra();
    ASSERT_TRUE(d->bVisualizarCartaoAssinatura->Visible());
    d->bVisualizarCartaoAssinatura->Click();
    ASSERT_EQ(abertos.size(), 1u);
    // A reference into the vector, used up to the second click and not after it: that click adds
    // an element, which may move the others.
    const std::string& arquivo = abertos[0];
    EXPECT_EQ(arquivo.substr(arquivo.rfind('/') + 1), "joao.pdf");
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // path begins with the temporary directory.
    EXPECT_EQ(arquivo.rfind(sys::tempDirectory(), 0), 0u) << arquivo;
    EXPECT_EQ(sys::readFile(arquivo), "%PDF-1.4 cartao");
    d->bVisualizarCartaoAssinatura->Click();
    ASSERT_EQ(abertos.size(), 2u);
    EXPECT_NE(abertos[1], abertos[0]) << "each opening gets a fresh folder";
    fecha(d);

    // A program or script stored as the card is refused and never written or opened.
    cartao(0, nullptr, "cartao.desktop", "[Desktop Entry]");
    d = mostra();
    driver.Answer(ui::mrOk, "formato não permitido");
    d->bVisualizarCartaoAssinatura->Click();
    // The count is still the 2 from before: the refused card did not reach the open call.
    EXPECT_EQ(abertos.size(), 2u);
}

TEST_F(CartaoAssinatura, AFailureToOpenTheCardNamesItsCause)
{
    prepara();
    // The text begins with a space because it is added straight after the exclamation mark of the
    // screen's own message, as the expected string below shows.
    sys::ScopedOpenFileHook gancho([](const std::string&) { throw std::runtime_error(" sem programa associado"); });
    cartao(1, nullptr, "joao.png", "PNG");
    TF_OrdemCompraDetalhe* d = mostra();
    // Counts the card folders in the temporary directory by their name prefix. Comparing before
    // and after, instead of expecting zero, keeps folders left by other runs from upsetting the
    // result.
    const auto pastas = [] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(sys::tempDirectory()))
            n += e.path().filename().string().rfind("QUORVANT", 0) == 0;
        return n;
    };
    const int antes = pastas();
    try {
        // Calls the method itself and not the button, so that the exception arrives in this catch.
        d->Botoes.AbreCartaoAssinatura();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The whole message is compared: the screen's own text first, then the cause as thrown by
        // the open call.
        EXPECT_STREQ(e.what(), "Erro ao Carregar o Cartão de Assinatura! sem programa associado");
    }
    EXPECT_EQ(pastas(), antes) << "the card that did not open leaves no folder behind";
}

TEST_F(CartaoAssinatura, ACardWithoutAFileNameIsReportedAsMissing)
{
    prepara();
    std::vector<std::string> abertos;
    sys::ScopedOpenFileHook gancho([&](const std::string& p) { abertos.push_back(p); });
    cartao(1, nullptr, "", "");
    TF_OrdemCompraDetalhe* d = mostra();
    driver.Answer(ui::mrOk, "Cartão de Assinatura não Anexado! Verifique.");
    // Called directly, so the result does not depend on whether the button is visible for such a
    // card.
    d->Botoes.AbreCartaoAssinatura();
    EXPECT_TRUE(abertos.empty());
}

} // namespace
