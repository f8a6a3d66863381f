// The workspace's e-mail and filter dialog on real Qt widgets: "&Enviar" asked, the password typed
// in its prompt and the order sent to a loopback SMTP server; "&Pesquisa" opened beside the
// workspace, a situation ticked and the list narrowed with "&Localizar".
#include "module/frame/U_Library.h"
#include "module/integrations/U_AutenticaSenha.h"
#include "module/purchase_orders/order/U_OrdemCompraEmail.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "module/purchase_orders/workspace/U_OrdemCompraPesquisa.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/data/Planner.h"
#include "tests/module/MarcaCartao.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/platform/net/LoopbackServers.h"

#include <QAbstractScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <cstdlib>
#include <functional>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using zepta::purchase_orders::F_OrdemCompra;
using zepta::test::Clica;
using zepta::test::Digita;
using zepta::test::QuandoModal;
using zepta::test::RespondeMensagem;
using zepta::test::WidgetQt;

void Foto(ui::TForm& f, const std::string& nome)
{
    const std::string arquivo = std::string(ZEPTA_QT_TEST_OUTPUT) + "/" + nome;
    zepta::test::FrontEndQt().RenderToPng(f, arquivo);
    if (std::getenv("ZEPTA_QT_ON_SCREEN") != nullptr) {
        QCoreApplication::processEvents();
        // The last four characters, ".png", are cut off to build the second name:
        // "autentica_senha.png" gives "autentica_senha_tela.png". The names passed in must
        // therefore end in a four-character extension.
        EXPECT_EQ(std::system(("import -window root '" + arquivo.substr(0, arquivo.size() - 4) + "_tela.png'").c_str()),
                  0);
    }
}

class EnviaEPesquisaNaTela : public zepta::test::TelaQt {
protected:
    void SetUp() override
    {
        TelaQt::SetUp();
        // With false the workspace opens without a modal loop and the call returns, so the test
        // can drive it directly; PesquisaSobreAreaModal passes true and has to work from inside
        // the loop.
        zepta::frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(F_OrdemCompra, nullptr);
        QApplication::setActiveWindow(WidgetQt(*F_OrdemCompra));
        QCoreApplication::processEvents();
    }
    zepta::test::VigiaModal vigia;
};

TEST_F(EnviaEPesquisaNaTela, EnviarPedeASenhaEMandaAOrdem)
{
    ::setenv("ZEPTA_CREDENTIAL_KEY", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", 1);
    zepta::purchase_orders::CertificadosServidorEmail() = std::string(NET_TEST_DATA) + "/loopback-cert.pem";
    nettest::SmtpPeer::Options o;
    o.offerStartTls = true;
    nettest::SmtpPeer peer(o);
    auto& m = F_OrdemCompra->MainTable;
    ASSERT_FALSE(m.IsEmpty());
    zepta::test::MarcaCartaoNaTela(*F_OrdemCompra);
    // Authentication is on and the password is not kept, which is the case where the prompt has to
    // ask for it. The port is known only once the peer exists, so this comes after it is built.
    // Without a WHERE, every company row gets these values.
    db().execute("UPDATE ZEPTA_FIS.EMPRESA SET SMTP = '127.0.0.1', PORTA = :p, POSSUI_CONEXAO_SEGURA_SSL = 0,"
                 " UTILIZA_AUTENTICACAO_SERVIDOR = 1, GRAVAR_SENHA_AUTENTICACAO = 0,"
                 " E_MAIL_COMPRADOR = 'comprador@frigorifico.test'",
                 {{"p", db::Value(peer.port())}});
    db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET E_MAIL = 'pecuarista@fazenda.test'");

    RespondeMensagem("Deseja enviar a Ordem de Compra");
    // After the question, the prompt; with the password typed, "Confirmar".
    QuandoModal([](QWidget*) {
        // This wait is armed from inside the first step rather than beside it, since the question
        // comes up before the prompt and a single wait could be spent on the question.
        QuandoModal([](QWidget*) {
            auto* p = zepta::integrations::F_AutenticaSenha;
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(WidgetQt(*p->edtSenha)->isVisible());
            EXPECT_FALSE(WidgetQt(*p->edtEmail)->isEnabled());
            Digita(*p->edtSenha, "s3gredo");
            Foto(*p, "autentica_senha.png");
            Clica(*p->B_Confirma);
        });
    });
    Clica(*F_OrdemCompra->b_enviar);
    // finish() comes before the reads, since authPassword and data hold what the peer received
    // during the session.
    peer.finish();
    EXPECT_EQ(peer.authPassword, "s3gredo");
    EXPECT_FALSE(peer.data.empty());
    zepta::purchase_orders::CertificadosServidorEmail().clear();
    ::unsetenv("ZEPTA_CREDENTIAL_KEY");
}

TEST_F(EnviaEPesquisaNaTela, PesquisaFicaAoLadoENarraALista)
{
    Clica(*F_OrdemCompra->B_Pesquisa_Principal);
    QCoreApplication::processEvents();
    auto* p = zepta::purchase_orders::F_OrdemCompraPesquisa;
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(WidgetQt(*p)->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "not modal";
    // Only "Pendentes", on the situation page.
    auto* abas = WidgetQt(*p->PageControl1)->findChild<QTabBar*>();
    ASSERT_NE(abas, nullptr);
    // The check boxes are on the third tab, index 2, so that page must be in front before they can
    // be clicked.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(2).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(abas->currentIndex(), 2);
    ASSERT_TRUE(WidgetQt(*p->CheckBox1)->isVisible());
    // A click toggles a box, so the two checks after these clicks mean that CheckBox1 began clear
    // and CheckBox3 began ticked.
    Clica(*p->CheckBox1);
    Clica(*p->CheckBox3);
    EXPECT_TRUE(p->CheckBox1->Checked());
    EXPECT_FALSE(p->CheckBox3->Checked());
    Foto(*p, "pesquisa_ordem_compra.png");
    Clica(*p->SpeedButton1);
    auto& m = F_OrdemCompra->MainTable;
    // Without this an empty result would skip the loop, and the test would pass having checked no
    // row.
    ASSERT_GT(m.RecordCount(), 0);
    for (m.First(); !m.Eof(); m.Next())
        EXPECT_EQ(m.FieldByName("Situação").AsString(), "PE");
}

// The workspace as the host shows it, modal, each test's steps run inside its loop; the
// workspace is closed after them, whatever they found.
class PesquisaSobreAreaModal : public zepta::test::TelaQt {
protected:
    void NaAreaDeTrabalho(const std::function<void(zepta::purchase_orders::TF_OrdemCompra&)>& passos)
    {
        bool rodou = false;
        // The step is registered before the call that shows the form, because
        // Ex_F_OrdemCompra(true) returns only after the window closes. That also keeps the
        // captured references valid. rodou catches the case where no modal window came up.
        zepta::test::QuandoModal([&](QWidget* janela) {
            rodou = true;
            struct Fecha {
                QWidget* janela;
                // A failed ASSERT returns from the lambda early; the destructor still closes the
                // window, without which the modal loop would run on and the test would hang.
                ~Fecha() { janela->close(); }
            } fecha {janela};
            ASSERT_NE(F_OrdemCompra, nullptr);
            ASSERT_EQ(janela, WidgetQt(*F_OrdemCompra));
            passos(*F_OrdemCompra);
        });
        zepta::frame::Ex_F_OrdemCompra(true);
        EXPECT_TRUE(rodou);
    }
    zepta::test::VigiaModal vigia;
};

// A search that finds nothing empties the calendar; with the search closed by its window's X,
// Localiza brings the cards back and a card clicked where it is drawn is marked, its buttons
// enabled.
TEST_F(PesquisaSobreAreaModal, AfterAnEmptySearchLocalizaBringsBackCardsThatCanBeMarked)
{
    NaAreaDeTrabalho([](zepta::purchase_orders::TF_OrdemCompra& tela) {
        Clica(*tela.B_Pesquisa_Principal);
        QCoreApplication::processEvents();
        auto* p = zepta::purchase_orders::F_OrdemCompraPesquisa;
        ASSERT_NE(p, nullptr);
        Digita(*p->NumEdit6, "9999");
        Clica(*p->SpeedButton1);
        EXPECT_TRUE(tela.MainTable.IsEmpty());
        EXPECT_EQ(tela.DBPlanner2->ItemCount(), 0);
        EXPECT_FALSE(tela.B_Altera->Enabled());
        WidgetQt(*p)->close(); // the window's X
        QCoreApplication::processEvents();
        // The form is still read after its window was closed: closing only hides it and does not
        // free it.
        EXPECT_FALSE(p->Visible());
        Clica(*tela.B_Localiza);
        ASSERT_GT(tela.DBPlanner2->ItemCount(), 0);
        // a click on the first card of the first day in view, where the calendar draws it
        ui::TDBPlanner& calendario = *tela.DBPlanner2;
        int posicao = -1;
        // Takes the smallest ItemPos among the cards in the first visible column, with -1 meaning
        // none found yet. Positions 2, 0 and 1 give 2, then 0, then 0.
        for (int i = 0; i < calendario.ItemCount(); ++i)
            if (calendario.ColumnOfDate(calendario.Items(i).ItemStartTime) == calendario.FirstVisibleColumn())
                posicao = posicao < 0 ? calendario.Items(i).ItemPos : std::min(posicao, calendario.Items(i).ItemPos);
        ASSERT_GE(posicao, 0) << "no card on the first day in view";
        auto* area = qobject_cast<QAbstractScrollArea*>(WidgetQt(calendario));
        ASSERT_NE(area, nullptr);
        // Each position lies 84 pixels below the one before: position 0 is clicked at y = 56,
        // position 1 at y = 140. The click goes to the viewport, the child widget in which a
        // scroll area shows its contents.
        zepta::test::ClicaComoOSistema(*area->viewport(), QPoint(12, 36 + posicao * 84 + 20));
        ASSERT_NE(tela.DBPlanner2->SelectedItem(), nullptr);
        // Marking a card must also move the table to that order, so the card's key has to equal
        // the current record's number.
        EXPECT_EQ(tela.DBPlanner2->SelectedItem()->DBKey, tela.MainTable.FieldByName("Número Ordem Compra").AsString());
        for (ui::TSpeedButton* b : {tela.B_Altera, tela.B_Exclui, tela.B_Print, tela.b_enviar, tela.btnReprogramar})
            EXPECT_TRUE(b->Enabled()) << b->Name();
    });
}

} // namespace
