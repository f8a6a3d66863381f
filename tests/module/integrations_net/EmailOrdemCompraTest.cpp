// The purchase order's e-mail against a loopback SMTP server: the message with its attachment
// "ORDEM_COMPRA.PDF" sent over TLS with the buyer's login, the missing addresses, the password
// prompt (cancelled, blanks refused, the remembered password never shown back and kept sealed),
// a failed send that keeps the stored choice, and a server without login that leaves it alone.
#include "module/integrations/U_AutenticaSenha.h"
#include "module/purchase_orders/order/U_OrdemCompraEmail.h"
#include "platform/sys/Files.h"
#include "platform/sys/Secret.h"
#include "tests/module/purchase_orders/TelaOrdemCompraFixture.h"
#include "tests/platform/net/LoopbackServers.h"

#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <cstdlib>
#include <optional>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::integrations::TF_AutenticaSenha;

constexpr const char* kChave = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const sys::SecretKey kChaveBinaria = *sys::SecretKeyFromHex(kChave);

class EmailOrdemCompra : public zepta::test::TelaOrdemCompraTest {
protected:
    void SetUp() override
    {
        ::setenv("ZEPTA_CREDENTIAL_KEY", kChave, 1);
        zepta::purchase_orders::CertificadosServidorEmail() = std::string(NET_TEST_DATA) + "/loopback-cert.pem";
        TelaOrdemCompraTest::SetUp();
        ordem = vaiPara("PE");
        empresa = tela->MainTable.FieldByName("Empresa").AsFloat();
        db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET E_MAIL = 'pecuarista@fazenda.test' WHERE ID_ENTIDADE ="
                     " (SELECT ID_ENTIDADE_PROPRIETARIO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                     "   WHERE ID_ORDEM_COMPRA_GADO = :o)",
                     {{"o", Value(ordem)}});
    }
    void TearDown() override
    {
        TelaOrdemCompraTest::TearDown();
        zepta::purchase_orders::CertificadosServidorEmail().clear();
        ::unsetenv("ZEPTA_CREDENTIAL_KEY");
    }
    // The company's mailbox on the loopback server.
    void caixa(int porta, int autentica, int lembra, std::optional<std::string> senha,
               const char* comprador = "comprador@frigorifico.test")
    {
        db().execute("UPDATE ZEPTA_FIS.EMPRESA SET SMTP = '127.0.0.1', PORTA = :p, POP3 = 110,"
                     " POSSUI_CONEXAO_SEGURA_SSL = 0, UTILIZA_AUTENTICACAO_SERVIDOR = :a,"
                     " GRAVAR_SENHA_AUTENTICACAO = :l, SENHA_AUTENTICACAO = :s, E_MAIL_COMPRADOR = :c"
                     " WHERE CODIGO_EMPRESA = :e",
                     {{"p", Value(porta)},
                      {"a", Value(autentica)},
                      {"l", Value(lembra)},
                      {"s", senha ? Value(*senha) : Value()},
                      {"c", Value(comprador)},
                      {"e", Value(empresa)}});
    }
    std::pair<long long, std::string> guardada()
    {
        auto st = db().prepare("SELECT NVL(GRAVAR_SENHA_AUTENTICACAO, 0), SENHA_AUTENTICACAO FROM ZEPTA_FIS.EMPRESA"
                               " WHERE CODIGO_EMPRESA = :e");
        st.bind("e", Value(empresa));
        EXPECT_TRUE(st.step());
        return {st.value(0).asInteger(), st.value(1).asText()};
    }
    // The question answered first; the answers scripted after it come next.
    void pergunta(bool confirma = true) { driver.Answer(confirma ? ui::mrYes : ui::mrNo, "por e-mail ao Fornecedor?"); }
    void envia() { tela->b_enviar->UserClick(); }
    nettest::SmtpPeer::Options tls()
    {
        nettest::SmtpPeer::Options o;
        o.offerStartTls = true;
        return o;
    }
    double ordem = 0, empresa = 0;
};

TEST_F(EmailOrdemCompra, EnviaOPdfComALoginDigitadaELembraSelada)
{
    nettest::SmtpPeer peer(tls());
    caixa(peer.port(), 1, 0, std::nullopt);
    ASSERT_TRUE(tela->b_enviar->Enabled());
    pergunta();
    driver.OnModal("F_AutenticaSenha", [](ui::TForm& f) {
        auto& p = static_cast<TF_AutenticaSenha&>(f);
        EXPECT_EQ(p.edtEmail->Text(), "comprador@frigorifico.test");
        EXPECT_FALSE(p.edtEmail->Enabled());
        EXPECT_FALSE(p.cbGravaSenha->Checked());
        EXPECT_FALSE(p.LSenhaLembrada->Visible());
        // Blanks only are no password.
        p.edtSenha->SetText("   ");
        p.B_Confirma->UserClick();
        EXPECT_TRUE(p.Visible());
        EXPECT_EQ(p.ActiveControl(), p.edtSenha);
        p.edtSenha->SetText("s3gredo");
        p.cbGravaSenha->SetChecked(true);
        p.B_Confirma->UserClick();
    });
    driver.Answer(ui::mrOk, "Informe a senha e confirme!");
    envia();
    peer.finish();
    EXPECT_TRUE(peer.authOverTls);
    EXPECT_EQ(peer.authUser, "comprador@frigorifico.test");
    EXPECT_EQ(peer.authPassword, "s3gredo");
    EXPECT_EQ(peer.mailFrom, "<comprador@frigorifico.test>");
    EXPECT_EQ(peer.recipients, (std::vector<std::string> {"<pecuarista@fazenda.test>"}));
    EXPECT_EQ(nettest::MessageHeader(peer.data, "To"), "pecuarista@fazenda.test");
    EXPECT_FALSE(nettest::MessageHeader(peer.data, "Subject").empty());
    const std::string numero = std::to_string(static_cast<long long>(ordem));
    const auto partes = nettest::SplitMultipart(peer.data);
    ASSERT_EQ(partes.size(), 2u);
    // The body without its soft line breaks (it is plain ASCII).
    std::string corpo = partes[0].body;
    for (auto p = corpo.find("=\r\n"); p != std::string::npos; p = corpo.find("=\r\n", p))
        corpo.erase(p, 3);
    EXPECT_EQ(corpo.rfind("Prezado Fornecedor", 0), 0u) << corpo;
    EXPECT_NE(corpo.find("ORDEM_COMPRA.PDF anexado referente a Ordem de Compra " + numero), std::string::npos) << corpo;
    EXPECT_NE(partes[1].headers.at("content-disposition").find("ORDEM_COMPRA.PDF"), std::string::npos);
    EXPECT_EQ(partes[1].headers.at("content-type"), "application/pdf");
    EXPECT_EQ(nettest::DecodeBase64(partes[1].body).rfind("%PDF", 0), 0u);

    // Remembered sealed: not the password in clear, and it opens under the installation's key.
    const auto [lembra, selada] = guardada();
    EXPECT_EQ(lembra, 1);
    EXPECT_EQ(selada.find("s3gredo"), std::string::npos);
    EXPECT_EQ(sys::OpenSecret(kChaveBinaria, selada), "s3gredo");

    // The next send: the prompt shows that one is remembered, never the password itself; an
    // empty box sends with it.
    nettest::SmtpPeer segundo(tls());
    caixa(segundo.port(), 1, 1, selada);
    pergunta();
    driver.OnModal("F_AutenticaSenha", [](ui::TForm& f) {
        auto& p = static_cast<TF_AutenticaSenha&>(f);
        EXPECT_EQ(p.edtSenha->Text(), "");
        EXPECT_TRUE(p.LSenhaLembrada->Visible());
        EXPECT_TRUE(p.cbGravaSenha->Checked());
        // Unticked: forgotten after this send.
        p.cbGravaSenha->SetChecked(false);
        p.B_Confirma->UserClick();
    });
    envia();
    segundo.finish();
    EXPECT_EQ(segundo.authPassword, "s3gredo");
    EXPECT_EQ(guardada(), (std::pair<long long, std::string> {0, ""}));
}

TEST_F(EmailOrdemCompra, SemEnderecoCanceladoOuFalhaNadaEnviaENadaMuda)
{
    const std::string selada = sys::SealSecret(kChaveBinaria, "antiga");
    // No buyer address: said so, nothing asked.
    caixa(1, 1, 1, selada, "");
    pergunta();
    driver.Answer(ui::mrOk, "É necessário configurar o mail do comprador.");
    envia();

    // Answered No: nothing at all.
    pergunta(false);
    envia();

    // The prompt cancelled: nothing sent, nothing stored.
    caixa(1, 1, 1, selada);
    pergunta();
    driver.OnModal("F_AutenticaSenha", [](ui::TForm& f) { static_cast<TF_AutenticaSenha&>(f).B_Sair->UserClick(); });
    envia();
    EXPECT_EQ(guardada(), (std::pair<long long, std::string> {1, selada}));

    // No seller address: said so after the prompt.
    db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET E_MAIL = NULL WHERE E_MAIL = 'pecuarista@fazenda.test'");
    pergunta();
    driver.OnModal("F_AutenticaSenha", [](ui::TForm& f) {
        static_cast<TF_AutenticaSenha&>(f).B_Confirma->UserClick(); // the remembered one
    });
    driver.Answer(ui::mrOk, "É necessário configurar o mail do fornecedor ");
    envia();
    db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET E_MAIL = 'pecuarista@fazenda.test' WHERE ID_ENTIDADE ="
                 " (SELECT ID_ENTIDADE_PROPRIETARIO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o)",
                 {{"o", Value(ordem)}});

    // A server that refuses the login: the send failed, the stored choice stays as it was.
    nettest::SmtpPeer::Options recusa = tls();
    recusa.password = "outra";
    nettest::SmtpPeer peer(recusa);
    caixa(peer.port(), 1, 1, selada);
    pergunta();
    driver.OnModal("F_AutenticaSenha", [](ui::TForm& f) {
        auto& p = static_cast<TF_AutenticaSenha&>(f);
        p.edtSenha->SetText("nova");
        p.cbGravaSenha->SetChecked(false);
        p.B_Confirma->UserClick();
    });
    // the reason follows the message
    driver.Answer(ui::mrOk, "Problemas no envio do e-mail...\rO servidor 127.0.0.1:");
    envia();
    peer.finish();
    EXPECT_TRUE(peer.data.empty());
    EXPECT_EQ(guardada(), (std::pair<long long, std::string> {1, selada}));
}

TEST_F(EmailOrdemCompra, ServidorSemLoginNaoPedeSenhaEApagaALembrada)
{
    const std::string selada = sys::SealSecret(kChaveBinaria, "antiga");
    nettest::SmtpPeer::Options o = tls();
    o.offerAuth = false;
    nettest::SmtpPeer peer(o);
    caixa(peer.port(), 0, 1, selada);
    pergunta();
    envia();
    peer.finish();
    EXPECT_FALSE(peer.data.empty());
    EXPECT_TRUE(peer.authUser.empty());
    EXPECT_TRUE(driver.ModalForms().empty()) << "no prompt";
    // after the send, no password is remembered
    EXPECT_EQ(guardada(), (std::pair<long long, std::string> {0, ""}));
}

// A PDF whose write fails half-way (a full disk) is said so and nothing is sent: the supplier once
// got a PDF cut short and the buyer saw nothing.
TEST_F(EmailOrdemCompra, PdfNaoGravadoInteiroNaoEEnviado)
{
    // no server listens on port 1: a send would end in "Problemas no envio do e-mail..."
    caixa(1, 0, 0, std::nullopt);
    pergunta();
    driver.Answer(ui::mrOk, "O PDF da ordem de compra não foi gravado; o e-mail não foi enviado.");
    {
        sys::ScopedWriteLimit cheio(2000);
        envia();
    }
    driver.VerifyAllUsed();
    const auto textos = driver.MessageTexts();
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_NE(textos.back().find("No space left on device"), std::string::npos) << textos.back();
}

} // namespace
