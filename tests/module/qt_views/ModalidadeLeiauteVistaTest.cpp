// The bills page of the payment-modality screen on real Qt widgets: a new Santander row, the form
// "Pagamento de Contas e Tributos com Código de Barras" chosen, the layout switched to the typeable
// line and its four blocks typed (a short block refused first); the bar code they carry is read
// into the row and stored with "&Grava". Then the Bradesco PagFor tab: the DOC/TED kind clicked shows
// its purpose radio, and a slip's field-grid value typed is written into the row.
#include "module/payables/modality/ModalidadeLeiaute.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/module/qt_views/ModalidadeNaVista.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::test::WidgetQt;
using namespace zepta::payables;

class LeiauteVista : public zepta::test::ModalidadeNaVista {
protected:
    TModalidadesTitulo& abreTitulo(double chave) { return abre(chave, 33, "Santander"); }
    // A new row of the title `chave` on the Bradesco PagFor tab (bank 237 typed in), `passos` run on
    // it with no message expected; the row is cancelled and the screen closed in any case.
    void naAbaPagFor(double chave,
                     const std::function<void(TModalidadesTitulo&, TF_Titulo_Pagar_Detalhe_Modalidade&)>& passos);
};

QLineEdit* linhaQt(TF_Titulo_Pagar_Detalhe_Modalidade& tela, const std::string& nome)
{
    auto* c = tela.FindComponent<ui::TWinControl>(nome);
    return c ? qobject_cast<QLineEdit*>(WidgetQt(*c)) : nullptr;
}

// Every message box that comes up over the screen: each text of it handed to `porTexto`, then the
// box answered, so that none hangs the test.
void vigiaMensagens(QTimer& aviso, std::function<void(const QString&)> porTexto)
{
    aviso.setInterval(50);
    QObject::connect(&aviso, &QTimer::timeout, [porTexto = std::move(porTexto)] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->windowTitle() == "Modalidade de Pagamento")
            return;
        for (auto* l : w->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                porTexto(l->text());
        QTest::keyClick(w, Qt::Key_Return);
    });
    aviso.start();
}

void digitaEmLinha(QLineEdit& e, const std::string& texto)
{
    QTest::mouseClick(&e, Qt::LeftButton);
    QTest::keyClicks(&e, QString::fromStdString(texto));
    QTest::keyClick(&e, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

TEST_F(LeiauteVista, SantanderBlocosDaLinhaDigitavelGuardamOCodigo)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900011;
    auto& m = abreTitulo(chave);
    auto& tela = m.Tela();
    const PaginaContas& p = *PaginaContasDoBanco(33);
    const std::string linha = "826500000102000000010124345678901231456789012345";
    bool agiu = false;
    QTimer::singleShot(0, [&] {
        agiu = true;
        QCoreApplication::processEvents();
        auto* banco = qobject_cast<QLineEdit*>(WidgetQt(*tela.DBEdit2));
        ASSERT_NE(banco, nullptr);
        digitaEmLinha(*banco, "33");
        ASSERT_TRUE(tela.Aba("TabSantander")->TabVisible());
        auto* forma =
            qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamentoSantander")));
        ASSERT_NE(forma, nullptr);
        forma->showPopup();
        forma->view()->setCurrentIndex(forma->view()->model()->index(4, 0));
        QTest::keyClick(forma->view(), Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "11");
        ASSERT_TRUE(tela.FindComponent<ui::TTabSheet>(p.Pagina)->TabVisible());
        // On the bar code the blocks take no typing.
        QLineEdit* bloco1 = linhaQt(tela, p.Blocos[0]);
        ASSERT_NE(bloco1, nullptr);
        EXPECT_TRUE(bloco1->isReadOnly());
        auto* radio = WidgetQt(*tela.FindComponent<ui::TRadioGroup>(p.Leiaute));
        ASSERT_NE(radio, nullptr);
        auto botoes = radio->findChildren<QAbstractButton*>();
        ASSERT_EQ(botoes.size(), 2);
        QTest::mouseClick(botoes[1], Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(bloco1->isReadOnly());
        EXPECT_TRUE(linhaQt(tela, EdicaoCodigoContas(p))->isReadOnly());
        // A block of 11 digits: the warning comes up and is answered; the block stays as typed.
        // Of the messages that come up: the one expected is looked at, any other is a failure; each
        // is answered, so that none hangs the test.
        bool espera = true, viu = false;
        QTimer aviso;
        vigiaMensagens(aviso, [&](const QString& texto) {
            if (espera)
                viu = viu || texto.contains("12 dígitos");
            else
                ADD_FAILURE() << texto.toStdString();
        });
        digitaEmLinha(*bloco1, linha.substr(0, 11));
        espera = false;
        EXPECT_TRUE(viu);
        EXPECT_EQ(bloco1->text().toStdString(), linha.substr(0, 11));
        // The focus came back to the block: its 12th digit typed at its end.
        QTest::keyClick(bloco1, Qt::Key_End);
        QTest::keyClicks(bloco1, QString::fromStdString(linha.substr(11, 1)));
        QTest::keyClick(bloco1, Qt::Key_Tab);
        QCoreApplication::processEvents();
        for (int i = 1; i < 4; ++i) {
            QLineEdit* b = linhaQt(tela, p.Blocos[static_cast<std::size_t>(i)]);
            ASSERT_NE(b, nullptr);
            digitaEmLinha(*b, linha.substr(static_cast<std::size_t>(i) * 12, 12));
        }
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("CODIGO_BARRA_BOLETO").AsString(),
                  "82650000010000000010123456789012345678901234");
        // The slip's amount, the title's open value, in the read-only value edit.
        EXPECT_DOUBLE_EQ(m.Q_Titulo_Modalidade.FieldByName("VALOR").AsFloat(), 1000);
        EXPECT_TRUE(linhaQt(tela, p.Valor)->isReadOnly());
        grava(tela);
        aviso.stop();
    });
    m.NovaModalidade();
    EXPECT_TRUE(agiu);
    const auto coluna = [&](const char* c) { return colunaGravada(chave, c); };
    EXPECT_EQ(coluna("CODIGO_BARRA_BOLETO").asText(), "82650000010000000010123456789012345678901234");
    EXPECT_EQ(coluna("LINHA_DIGITAVEL_BOLETO").asText(), linha);
    EXPECT_DOUBLE_EQ(coluna("VALOR").asNumber(), 1000);
    EXPECT_DOUBLE_EQ(coluna("VALOR_DOCUMENTO").asNumber(), 1000);
}

// A fixed-list choice made on screen, as a person picks it from the drop-down.
void escolheNaLista(TF_Titulo_Pagar_Detalhe_Modalidade& tela, const char* lista, int posicao)
{
    auto* forma = qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>(lista)));
    ASSERT_NE(forma, nullptr);
    forma->showPopup();
    forma->view()->setCurrentIndex(forma->view()->model()->index(posicao, 0));
    QTest::keyClick(forma->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

void LeiauteVista::naAbaPagFor(
    double chave, const std::function<void(TModalidadesTitulo&, TF_Titulo_Pagar_Detalhe_Modalidade&)>& passos)
{
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (237, 'Bradesco', 'PAGFOR', 'REMESSA')");
    auto& m = abreTitulo(chave);
    auto& tela = m.Tela();
    bool agiu = false;
    // Any message that comes up is a failure, and is answered so as not to hang.
    QTimer aviso;
    vigiaMensagens(aviso, [](const QString& texto) { ADD_FAILURE() << texto.toStdString(); });
    QTimer::singleShot(0, [&] {
        agiu = true;
        QCoreApplication::processEvents();
        auto* banco = qobject_cast<QLineEdit*>(WidgetQt(*tela.DBEdit2));
        if (banco)
            digitaEmLinha(*banco, "237");
        if (banco && tela.Aba("TabBradesco")->TabVisible())
            passos(m, tela);
        else
            ADD_FAILURE() << "the PagFor tab did not show";
        m.Q_Titulo_Modalidade.Cancel();
        tela.B_Sair->Click();
    });
    m.NovaModalidade();
    aviso.stop();
    EXPECT_TRUE(agiu);
}

TEST_F(LeiauteVista, PagForTipoDocMostraSuaFinalidadeEValorDaGradeVaiParaALinha)
{
    db().execute("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)"
                 " VALUES (5, 237, 'BRADESCO PADRAO', 1)");
    db().execute("INSERT INTO ZEPTA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO, NOME_CAMPO,"
                 " POSICAO, TAMANHO, DESCRICAO, TIPO, ID_TIPO_CODBAR) VALUES (1, 1, 237, 'NOSSO_NUMERO', 20, 11,"
                 " 'Nosso Número', 0, 5)");
    // The steps stop at the first failed assertion; the form is closed in any case.
    naAbaPagFor(900012, [&](TModalidadesTitulo& m, TF_Titulo_Pagar_Detalhe_Modalidade& tela) {
        escolheNaLista(tela, "DBComboBox1", 2);
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "03");
        QWidget* todas = WidgetQt(*tela.FindComponent<ui::TDBRadioGroup>("WimbelRadioGroup3"));
        QWidget* mesma = WidgetQt(*tela.FindComponent<ui::TDBRadioGroup>("WimbelRadioGroup4"));
        ASSERT_NE(todas, nullptr);
        ASSERT_NE(mesma, nullptr);
        EXPECT_TRUE(todas->isVisible());
        EXPECT_TRUE(todas->isEnabled());
        EXPECT_FALSE(mesma->isVisible());
        auto tipo =
            WidgetQt(*tela.FindComponent<ui::TDBRadioGroup>("WimbelRadioGroup2"))->findChildren<QAbstractButton*>();
        ASSERT_EQ(tipo.size(), 2);
        QTest::mouseClick(tipo[1], Qt::LeftButton); // "D (Mesma Titularidade)"
        QCoreApplication::processEvents();
        EXPECT_FALSE(todas->isVisible());
        EXPECT_TRUE(mesma->isVisible());
        EXPECT_EQ(mesma->findChildren<QAbstractButton*>().size(), 2);
        QTest::mouseClick(tipo[0], Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(todas->isVisible());
        EXPECT_FALSE(mesma->isVisible());
        // The third party's slip: its bank brings its bar-code type and the field grid.
        escolheNaLista(tela, "DBComboBox1", 6);
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "31");
        QLineEdit* bancoBoleto = linhaQt(tela, "dbeBancoTabSheet_terceiro");
        ASSERT_NE(bancoBoleto, nullptr);
        QTest::mouseClick(bancoBoleto, Qt::LeftButton);
        QTest::keyClick(bancoBoleto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(bancoBoleto, "237");
        QTest::keyClick(bancoBoleto, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(tela.Q_Grid.Active());
        QLineEdit* valor = linhaQt(tela, "dbeCampoBoletoBrd");
        ASSERT_NE(valor, nullptr);
        EXPECT_TRUE(valor->isVisible());
        QTest::mouseClick(valor, Qt::LeftButton);
        QTest::keyClick(valor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(valor, "00123");
        QTest::keyClick(valor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("NOSSO_NUMERO").AsString(), "00123");
        EXPECT_EQ(tela.Q_Grid.FieldByName("VALOR_CAMPO").AsString(), "00123");
    });
}

// The older Bradesco list chosen on screen: the OP cheque locks the value edit, the current-account
// credit opens it and shows the document type ("05 - Outros" on a new row, another clicked into the
// row), the real-time credit hides it and shows the balance time.
TEST_F(LeiauteVista, PagForFormaEscolhidaMudaValorETipoDeDocumento)
{
    naAbaPagFor(900013, [&](TModalidadesTitulo& m, TF_Titulo_Pagar_Detalhe_Modalidade& tela) {
        auto* valor = qobject_cast<QLineEdit*>(WidgetQt(*tela.dbeValor));
        ASSERT_NE(valor, nullptr);
        escolheNaLista(tela, "DBComboBox1", 1);
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "02");
        EXPECT_TRUE(valor->isReadOnly());
        escolheNaLista(tela, "DBComboBox1", 0);
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "01");
        EXPECT_FALSE(valor->isReadOnly());
        QWidget* tipo = WidgetQt(*tela.FindComponent<ui::TDBRadioGroup>("WimbelRadioGroup5"));
        QWidget* hora = WidgetQt(*tela.FindComponent<ui::TDBEdit>("WimbelDBDateTimeEdit1"));
        ASSERT_NE(tipo, nullptr);
        ASSERT_NE(hora, nullptr);
        EXPECT_TRUE(tipo->isVisible());
        EXPECT_FALSE(hora->isVisible());
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("TIPO_DOCUMENTO").AsString(), "05");
        auto botoes = tipo->findChildren<QAbstractButton*>();
        ASSERT_EQ(botoes.size(), 5);
        EXPECT_TRUE(botoes[4]->isChecked());
        EXPECT_EQ(botoes[1]->text().toStdString(), "02 - Fatura");
        QTest::mouseClick(botoes[1], Qt::LeftButton);
        QTest::keyClick(botoes[1], Qt::Key_Tab); // left: the choice goes into the row
        QCoreApplication::processEvents();
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("TIPO_DOCUMENTO").AsString(), "02");
        escolheNaLista(tela, "DBComboBox1", 3);
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "05");
        EXPECT_FALSE(tipo->isVisible());
        EXPECT_TRUE(hora->isVisible());
        EXPECT_FALSE(valor->isReadOnly());
    });
}

} // namespace
