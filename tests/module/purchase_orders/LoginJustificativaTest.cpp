// The re-login dialogs and the justification dialogs as the order's life-cycle steps use them: the
// caller shows one modally and reads what it returns (conectou, current_user and codigo_user; the
// justification stored on the order row; the confirmed price justification).
#include "module/frame/U_Library.h"
#include "module/purchase_orders/logins/U_LoginFaturamento.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/order/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_orders/order/U_OrdemCompraJustificativaPreco.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::purchase_orders;

// A second user of the database, whose password has capitals.
constexpr const char* kOutroUsuario = "SUPERVISOR";
constexpr const char* kSenhaOutro = "Chefe2";

// Base for both login dialogs: adds a second database user and offers helpers to show a dialog,
// type into it and check what is left of the password.
class Login : public zepta::test::ModuloTest {
protected:
    void SetUp() override
    {
        ModuloTest::SetUp();
        db::Database::setUser(folder(), kOutroUsuario, kSenhaOutro);
    }
    // The database's own number for the user, read apart from the dialog, to compare with its
    // codigo_user.
    std::int64_t idDoUsuario(const std::string& nome)
    {
        return db()
            .queryValue("SELECT USER_ID FROM ALL_USERS WHERE USERNAME = :n", {{"n", db::Value(nome)}})
            .asInteger();
    }
    // Shows a new dialog of class T modally; `usuario` acts on it while it is shown and ends it.
    // The checks after the show run with the closed dialog, which is then released.
    template <class T> void mostra(std::function<void(T&)> usuario, std::function<void(T&)> depois)
    {
        // Created without an owner, so this method has to free it, and does so after the last
        // check has read its fields.
        T* f = ui::TForm::Create<T>(nullptr);
        // The callback has to be registered under the form's name before ShowModal, which does not
        // return until the callback has closed the dialog.
        driver.OnModal(f->Name(), [usuario](ui::TForm& d) { usuario(static_cast<T&>(d)); });
        f->ShowModal();
        depois(*f);
        f->Free();
    }
    // An empty usuario leaves the name the dialog proposes. A failed assertion here ends this
    // helper but not the caller's callback.
    static void digita(TCF_Login& d, const std::string& usuario, const std::string& senha)
    {
        if (!usuario.empty())
            d.Edit1->UserSetText(usuario);
        // Typed text goes to the focused control, so the password box must have the focus first.
        ASSERT_TRUE(d.UserFocus(d.Edit2));
        d.TypeText(senha);
    }
    // Nothing of the password is left in the dialog once it is closed.
    static void semSenha(const TCF_Login& d)
    {
        EXPECT_EQ(d.Edit2->Text(), "");
        EXPECT_EQ(d.Database_Login.Params().Count(), 0);
        EXPECT_FALSE(d.Database_Login.Connected());
    }
};

TEST_F(Login, OrdemCompraTestaOQueFoiDigitadoERecusaSemFecharAteOCancelamento)
{
    struct Caso {
        const char* como;
        std::string usuario; // empty: the one the dialog proposes
        std::string senha;
        bool aceita;
    };
    // The expected result depends on the exact case of the password: demo passes and DEMO fails,
    // Chefe2 passes and chefe2 fails. The dialog accepts another valid user as well and reports
    // who it was, which leaves the caller to compare the names.
    const Caso casos[] = {
        {"the current user", "", "demo", true},
        {"capitals are not turned to lower case", "", "DEMO", false},
        {"another user's credentials are the caller's to refuse", kOutroUsuario, kSenhaOutro, true},
        {"that user's password in lower case", kOutroUsuario, "chefe2", false},
        {"a wrong password", "", "errada", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        // The record is cleared per case so that the count of one message below is not disturbed
        // by earlier refusals.
        driver.ClearRecord();
        if (!c.aceita)
            driver.Answer(ui::mrOk, "Senha e usuário não combinam !");
        mostra<TF_LoginOrdemCompra>(
            [&](TF_LoginOrdemCompra& d) {
                EXPECT_EQ(d.Caption(), "Login");
                EXPECT_EQ(d.Edit1->Text(), "DEMO");
                EXPECT_EQ(d.Edit2->Text(), "");
                EXPECT_EQ(d.ActiveControl(), d.Edit2);
                EXPECT_FALSE(d.conectou);
                digita(d, c.usuario, c.senha);
                d.PressKey(ui::VK_RETURN);
                // An accepted login has already closed the dialog at this point; the rest applies
                // to a refusal, which keeps it open.
                if (c.aceita)
                    return;
                // Refused: the message, and the dialog waits for another try in the empty box.
                ASSERT_EQ(driver.Messages().size(), 1u);
                EXPECT_EQ(driver.Messages()[0].request.type, ui::MsgDlgType::Error);
                EXPECT_TRUE(d.Visible());
                EXPECT_FALSE(d.conectou);
                EXPECT_EQ(d.current_user, "");
                EXPECT_EQ(d.ActiveControl(), d.Edit2);
                semSenha(d);
                // After a refusal the dialog must be ended by the user, here with Esc; otherwise
                // the modal show would have no end.
                d.PressKey(ui::VK_ESCAPE);
            },
            [&](TF_LoginOrdemCompra& d) {
                EXPECT_FALSE(d.Visible());
                EXPECT_EQ(d.conectou, c.aceita);
                const std::string quem = c.usuario.empty() ? "DEMO" : c.usuario;
                EXPECT_EQ(d.current_user, c.aceita ? quem : "");
                // A refused login leaves the number at 0 and the name empty, so a caller that
                // skips conectou still finds no user.
                EXPECT_EQ(d.codigo_user, c.aceita ? idDoUsuario(quem) : 0);
                semSenha(d);
                // What was typed as password must not appear in a message, whether the login was
                // accepted or refused.
                for (const std::string& texto : driver.MessageTexts())
                    EXPECT_EQ(texto.find(c.senha), std::string::npos) << texto;
            });
    }
}

TEST_F(Login, OrdemCompraAceitaDepoisDeUmaRecusaECancelarNaoDesfazOLoginAceito)
{
    // Created directly instead of through mostra, because the same dialog is shown twice and has
    // to keep its result between the shows.
    auto* f = ui::TForm::Create<TF_LoginOrdemCompra>(nullptr);
    driver.Answer(ui::mrOk, "Senha e usuário não combinam !");
    // Two tries in one show: the first is refused through the button and leaves the dialog open,
    // the second is accepted through Ok1, so both ways of confirming are used.
    driver.OnModal(f->Name(), [](ui::TForm& t) {
        auto& d = static_cast<TF_LoginOrdemCompra&>(t);
        digita(d, "", "errada");
        d.B_Ok->UserClick();
        digita(d, "", "demo");
        d.Ok1->Click();
    });
    f->ShowModal();
    EXPECT_TRUE(f->conectou);
    EXPECT_EQ(f->current_user, "DEMO");

    // Shown again and cancelled after typing: the accepted login stands, the typing is gone.
    driver.OnModal(f->Name(), [](ui::TForm& t) {
        auto& d = static_cast<TF_LoginOrdemCompra&>(t);
        digita(d, "", "qualquer");
        d.B_Cancel->UserClick();
    });
    f->ShowModal();
    EXPECT_TRUE(f->conectou);
    EXPECT_EQ(f->current_user, "DEMO");
    semSenha(*f);
    f->Free();
}

TEST_F(Login, FaturamentoFechaNosDoisDesfechosSemMensagemMostrandoSoUmaFaixaDaJanela)
{
    struct Caso {
        std::string senha;
        bool aceita;
    };
    // Demo differs from the right password in its first letter alone and must still be refused.
    for (const Caso& c : {Caso {"demo", true}, Caso {"errada", false}, Caso {"Demo", false}}) {
        SCOPED_TRACE(c.senha);
        driver.ClearRecord();
        mostra<TF_LoginFaturamento>(
            [&](TF_LoginFaturamento& d) {
                EXPECT_EQ(d.GetFormStyle(), ui::FormStyle::StayOnTop);
                ASSERT_TRUE(d.WindowRegion().has_value());
                EXPECT_EQ(*d.WindowRegion(), (ui::Rect {200, 182, 399, 200}));
                EXPECT_EQ(d.Edit1->Text(), "DEMO");
                // The box keeps its design text, selected, so what is typed replaces it.
                EXPECT_EQ(d.ActiveControl(), d.Edit2);
                EXPECT_EQ(d.Edit2->Text(), "edit2");
                d.TypeText(c.senha);
                EXPECT_EQ(d.Edit2->Text(), c.senha);
                // Return ends this dialog whatever the password, so unlike the purchase order
                // login there is no second try and no Esc.
                d.PressKey(ui::VK_RETURN);
            },
            [&](TF_LoginFaturamento& d) {
                EXPECT_FALSE(d.Visible());
                // Since nothing is shown on a refusal, conectou and the empty current_user are how
                // the caller learns of it.
                EXPECT_EQ(d.conectou, c.aceita);
                EXPECT_EQ(d.current_user, c.aceita ? "DEMO" : "");
                semSenha(d);
            });
        EXPECT_TRUE(driver.Messages().empty());
    }
}

// Opens the order screen on its first order, whose stored justification is set to a known text, so
// that a test can tell an untouched value from a saved one.
class JustificativaCancelamento : public zepta::test::ModuloTest {
protected:
    void antesDeSincronizar() override
    {
        carregaDemoCalendario();
        // Registers the function that creates the order screen; it has to be in place before SetUp
        // opens that screen through the frame.
        zepta::frame::DefineCriacaoOrdemCompra(CriaOrdemCompra);
    }
    void SetUp() override
    {
        ModuloTest::SetUp();
        zepta::frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(F_OrdemCompra, nullptr);
        auto& m = F_OrdemCompra->MainTable;
        ASSERT_FALSE(m.Eof());
        numero = m.FieldByName("Número Ordem Compra").AsFloat();
        // This update goes straight to the database, past the dataset that is already open. The
        // search click then reads the rows again, and Locate goes back to the same order.
        db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET JUSTIFICATIVA_CANCELAMENTO = 'anterior'"
                     " WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"id", db::Value(numero)}});
        F_OrdemCompra->B_Localiza->UserClick();
        ASSERT_TRUE(m.Locate("Número Ordem Compra", db::Variant(numero)));
    }
    // Reads the table itself and not the screen's dataset, so a text that is only being edited
    // does not count as saved.
    std::string gravada()
    {
        return db()
            .queryValue("SELECT JUSTIFICATIVA_CANCELAMENTO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                        " WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(numero)}})
            .asText();
    }
    double numero = 0;
};

TEST_F(JustificativaCancelamento, SoGravarGuardaAJustificativaNaLinhaEDeixaALinhaEmEdicao)
{
    auto& m = F_OrdemCompra->MainTable;
    using D = TF_JustificativaOrdemCompraGado;
    struct Caso {
        const char* como;
        std::string texto;
        std::function<void(D&)> fecha;
        bool grava;
    };
    const Caso casos[] = {
        {"Esc", "digitado e largado", [](D& d) { d.PressKey(ui::VK_ESCAPE); }, false},
        {"window button", "digitado e largado", [](D& d) { d.UserClose(); }, false},
        {"Gravar", "Pecuarista desistiu da venda", [](D& d) { d.B_Sair->UserClick(); }, true},
        {"Gravar with the text emptied", "", [](D& d) { d.B_Sair->UserClick(); }, true},
    };
    // Carries the stored text from one case to the next, so the order of the cases matters: the
    // two abandoned ones must still find anterior, and the last one opens with the text saved
    // before it and empties it.
    std::string esperada = "anterior";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        // A saving case leaves the row in Edit. Cancelling it gives the next case a row in Browse,
        // and the text already stored is not lost by that.
        if (m.State() == db::DataSetState::Edit)
            m.Cancel();
        D* f = ui::TForm::Create<D>(nullptr);
        // The memo edits a field of the order's current row, so the dialog has to be linked to the
        // dataset before it is shown.
        f->LigaAoPedido(m, F_OrdemCompra->DS_MainTable);
        driver.OnModal(f->Name(), [&](ui::TForm& t) {
            auto& d = static_cast<D&>(t);
            EXPECT_EQ(d.Caption(), "Justificativa Ordem de Compra Gado");
            EXPECT_EQ(d.B_Sair->Caption(), "&Gravar");
            EXPECT_EQ(d.DBMemo1->Text(), esperada);
            d.DBMemo1->UserSetText(c.texto);
            c.fecha(d);
        });
        f->ShowModal();
        // The flag tells whether the user chose to save, not whether there is a text: saving an
        // emptied memo sets it too.
        EXPECT_EQ(f->vJustificativaGravada, c.grava);
        f->Free();
        if (c.grava)
            esperada = c.texto;
        EXPECT_EQ(gravada(), esperada);
        EXPECT_EQ(m.FieldByName("JUSTIFICATIVA_CANCELAMENTO").AsString(), esperada);
        // Giving up cancels the edit and returns to Browse, while saving puts the row in Edit
        // again for the caller's next changes.
        EXPECT_EQ(m.State(), c.grava ? db::DataSetState::Edit : db::DataSetState::Browse);
        // Even with the row in Edit nothing waits to be applied, because the save has already
        // reached the table.
        EXPECT_FALSE(m.UpdatesPending());
    }
    m.Cancel();
}

TEST_F(JustificativaCancelamento, UmaGravacaoRecusadaNaoGuardaNadaEDevolveOTextoAnterior)
{
    auto& m = F_OrdemCompra->MainTable;
    // The screen's save rules refusing the post, with their own message already shown.
    auto regras = m.BeforePost;
    m.BeforePost = [](db::DataSet&) { platform::sys::Abort(); };
    auto* f = ui::TForm::Create<TF_JustificativaOrdemCompraGado>(nullptr);
    f->LigaAoPedido(m, F_OrdemCompra->DS_MainTable);
    driver.OnModal(f->Name(), [](ui::TForm& t) {
        auto& d = static_cast<TF_JustificativaOrdemCompraGado&>(t);
        d.DBMemo1->UserSetText("recusada");
        d.B_Sair->UserClick();
    });
    // The abort raised inside the post does not come out of ShowModal: the dialog closes as usual
    // and the caller learns of the refusal from the flag.
    f->ShowModal();
    EXPECT_FALSE(f->vJustificativaGravada);
    EXPECT_FALSE(f->Visible());
    f->Free();
    m.BeforePost = regras;
    EXPECT_EQ(gravada(), "anterior");
    EXPECT_EQ(m.FieldByName("JUSTIFICATIVA_CANCELAMENTO").AsString(), "anterior");
    // A refused save ends like a cancelled one, with the row in Browse and the old text in the
    // field, and not in Edit as after a successful save.
    EXPECT_EQ(m.State(), db::DataSetState::Browse);
}

class JustificativaPreco : public zepta::test::ModuloTest { };

TEST_F(JustificativaPreco, SoConfirmarConfirmaEOTextoFicaParaOChamador)
{
    using D = TF_OrdemCompraJustificativaPreco;
    struct Caso {
        const char* como;
        std::function<void(D&)> fecha;
        bool confirma;
    };
    const Caso casos[] = {
        {"Confirmar", [](D& d) { d.B_Sair->UserClick(); }, true},
        {"Cancelar", [](D& d) { d.bCancelar->UserClick(); }, false},
        {"Esc", [](D& d) { d.PressKey(ui::VK_ESCAPE); }, false},
        {"window button", [](D& d) { d.UserClose(); }, false},
    };
    // One dialog serves all the cases, so the flag and the text of one show are still there when
    // the next begins.
    D* f = ui::TForm::Create<D>(nullptr);
    EXPECT_EQ(f->Caption(), "Justifique Negociação Acima da Tabela de Preços");
    EXPECT_EQ(f->bCancelar->Hint(), "Fechar a tela");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        driver.OnModal(f->Name(), [&](ui::TForm& t) {
            auto& d = static_cast<D&>(t);
            // The confirming case runs first, so from the second show on this proves that showing
            // the dialog clears the earlier confirmation.
            EXPECT_FALSE(d.vConfirmaJustificativa);
            d.MemoJustificativa->UserSetText(std::string("Preço acertado com ") + c.como);
            c.fecha(d);
        });
        f->ShowModal();
        EXPECT_EQ(f->vConfirmaJustificativa, c.confirma);
        // The typed text stays even when the dialog is cancelled, so a caller has to look at the
        // flag before using it.
        EXPECT_EQ(f->MemoJustificativa->Text(), std::string("Preço acertado com ") + c.como);
    }
    f->Free();
}

} // namespace
