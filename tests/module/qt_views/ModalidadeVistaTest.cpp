// The payment-modality screen on real Qt widgets: a new row of a stored title, the modality bank
// typed and left (its tab appears), the form of payment chosen from the bank's list, the agency
// typed over the supplier's and "&Grava" clicked; the row is stored with what was chosen and typed.
#include "module/common/U_FuncoesBanco.h"
#include "module/payables/modality/U_ConfiguraLeitor.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Text.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/module/qt_views/ModalidadeNaVista.h"
#include "tests/support/PseudoTerminal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

#include <termios.h>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::test::WidgetQt;
using namespace zepta::payables;

class ModalidadeVista : public zepta::test::ModalidadeNaVista {
protected:
    // Banco do Brasil's default bar-code type 1 with its field layout rows (the rows' VALUES).
    void tipoFebrabanDoBancoDoBrasil(const std::string& campos)
    {
        db().execute("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)"
                     " VALUES (1, 1, 'Boleto Padrão FEBRABAN', 1)");
        db().execute("INSERT INTO ZEPTA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO, NOME_CAMPO,"
                     " POSICAO, TAMANHO, DESCRICAO, TIPO, ID_TIPO_CODBAR) VALUES" +
                     campos);
    }
};

// A message box that comes up ends the test as a failure, not a hang; the watch's timer dies
// with the test's QObject.
void vigiaMensagens(QObject& vigia)
{
    QTimer::singleShot(3000, &vigia, [] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->windowTitle() != "Modalidade de Pagamento") {
            for (auto* l : w->findChildren<QLabel*>())
                ADD_FAILURE() << l->text().toStdString();
            for (auto* t : w->findChildren<QPlainTextEdit*>())
                ADD_FAILURE() << t->toPlainText().toStdString();
            w->close();
        }
    });
}

// The modality bank typed and left, as a user does.
void digitaBanco(TF_Titulo_Pagar_Detalhe_Modalidade& tela, const char* banco)
{
    auto* e = qobject_cast<QLineEdit*>(WidgetQt(*tela.DBEdit2));
    ASSERT_NE(e, nullptr);
    QTest::mouseClick(e, Qt::LeftButton);
    e->selectAll(); // typed over the bank there was
    QTest::keyClicks(e, banco);
    QTest::keyClick(e, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// The boleto page's layout chosen as the typeable line.
void escolheLinhaDigitavel(TF_Titulo_Pagar_Detalhe_Modalidade& tela, const std::string& pagina)
{
    auto botoes =
        WidgetQt(*tela.FindComponent<ui::TRadioGroup>("rgTipoLayout" + pagina))->findChildren<QAbstractButton*>();
    ASSERT_EQ(botoes.size(), 2);
    QTest::mouseClick(botoes[1], Qt::LeftButton);
    QCoreApplication::processEvents();
}

// A slip's code typed into the boleto page's code edit and ended with `tecla`.
void digitaCodigoDoBoleto(TF_Titulo_Pagar_Detalhe_Modalidade& tela, const std::string& pagina, const std::string& texto,
                          Qt::Key tecla)
{
    auto* codigo = qobject_cast<QLineEdit*>(WidgetQt(*tela.FindComponent<ui::TEdit>("edtCodigoBarras" + pagina)));
    ASSERT_NE(codigo, nullptr);
    QTest::mouseClick(codigo, Qt::LeftButton);
    QTest::keyClicks(codigo, QString::fromStdString(texto));
    QTest::keyClick(codigo, tecla);
    QCoreApplication::processEvents();
}

// An item of a drop-down chosen from its open list.
void escolheItem(QComboBox& lista, int item)
{
    lista.showPopup();
    QAbstractItemView* itens = lista.view();
    itens->setCurrentIndex(itens->model()->index(item, 0));
    QTest::keyClick(itens, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The drawn button of an item of a choice, by its caption.
QAbstractButton* itemDoGrupo(TF_Titulo_Pagar_Detalhe_Modalidade& tela, const char* grupo, const char* item)
{
    for (auto* b : WidgetQt(*tela.FindComponent<ui::TDBRadioGroup>(grupo))->findChildren<QAbstractButton*>())
        if (b->text() == QString::fromUtf8(item))
            return b;
    ADD_FAILURE() << item;
    return nullptr;
}

// A row's screen shown (a new row's, or the current row's to alter), and the steps run on it once
// it is up; the watch's timers die with the test, so none fires in the next one.
void naTela(TModalidadesTitulo& m, const std::function<void()>& passos, bool nova = true)
{
    QObject vigia;
    bool agiu = false;
    QTimer::singleShot(0, [&] {
        agiu = true;
        QCoreApplication::processEvents();
        vigiaMensagens(vigia);
        passos();
    });
    if (nova)
        m.NovaModalidade();
    else
        m.AlteraModalidade();
    EXPECT_TRUE(agiu);
}
void novaNaTela(TModalidadesTitulo& m, const std::function<void()>& passos) { naTela(m, passos); }

TEST_F(ModalidadeVista, NovaLinhaComBancoFormaEAgenciaDigitados)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900001;
    auto& m = abre(chave, 1, "Banco do Brasil");
    auto& tela = m.Tela();
    novaNaTela(m, [&] {
        EXPECT_FALSE(tela.Aba("TabBrasil")->TabVisible()); // no bank yet: no tab
        digitaBanco(tela, "1");
        EXPECT_TRUE(tela.Aba("TabBrasil")->TabVisible());
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("BANCO_MODALIDADE").AsString(), "Banco do Brasil");
        // The supplier's account and name came with the new row.
        auto* agencia = qobject_cast<QLineEdit*>(WidgetQt(*tela.FindComponent<ui::TDBEdit>("dbAgFornTabCreditoCCBB")));
        ASSERT_NE(agencia, nullptr);
        EXPECT_EQ(agencia->text().toStdString(), "1234");
        auto* forma = qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamento")));
        ASSERT_NE(forma, nullptr);
        escolheItem(*forma, 0);
        EXPECT_EQ(forma->currentText().toStdString(), "Crédito em Conta Corrente");
        QTest::mouseClick(agencia, Qt::LeftButton);
        agencia->selectAll();
        QTest::keyClicks(agencia, "4321");
        grava(tela);
    });
    const auto linha = [&](const char* coluna) {
        return db().queryValue(std::string("SELECT ") + coluna +
                                   " FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE"
                                   " WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                               {{"k", Value(chave)}});
    };
    EXPECT_EQ(linha("CODIGO_BANCO_MODALIDADE").asNumber(), 1);
    EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").asText(), "01");
    EXPECT_EQ(linha("DESCRICAO_MODALIDADE").asText(), "Crédito em Conta Corrente");
    EXPECT_EQ(linha("CODIGO_AGENCIA_FORNECEDOR").asNumber(), 4321);
    EXPECT_EQ(linha("CONTA_CORRENTE_FORNECEDOR").asNumber(), 98765);
    EXPECT_EQ(linha("RAZAO_SOCIAL_FAVORECIDO").asText(), "João da Silva Pecuária");
    EXPECT_EQ(linha("VALOR").asNumber(), 1000);
    EXPECT_EQ(m.Q_Titulo_Modalidade.RecordCount(), 1); // reopened after the screen closed
}

TEST_F(ModalidadeVista, BradescoCnab240TributoIpvaEscolhidoNaLista)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900002;
    auto& m = abre(chave, 237, "Bradesco");
    auto& tela = m.Tela();
    novaNaTela(m, [&] {
        digitaBanco(tela, "237");
        ASSERT_TRUE(tela.Aba("TabBradescoCNAB240")->TabVisible());
        EXPECT_FALSE(tela.Aba("TabBradesco")->TabVisible());
        auto* forma =
            qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("DBCBFormaLancamentoBradesco")));
        ASSERT_NE(forma, nullptr);
        ASSERT_EQ(forma->count(), 33);
        escolheItem(*forma, 31);
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "25");
        // The vehicle-tax page alone, with its fields on screen.
        auto* ipva = tela.FindComponent<ui::TTabSheet>("TabIpvaBradeco");
        EXPECT_TRUE(ipva->TabVisible());
        EXPECT_FALSE(tela.FindComponent<ui::TTabSheet>("TabCreditoCCBradesco")->TabVisible());
        auto* renavam =
            qobject_cast<QLineEdit*>(WidgetQt(*tela.FindComponent<ui::TDBEdit>("dbeRenavamTabIpvaBradeco")));
        ASSERT_NE(renavam, nullptr);
        EXPECT_TRUE(renavam->isVisible());
        QTest::mouseClick(renavam, Qt::LeftButton);
        QTest::keyClicks(renavam, "12345678901");
        grava(tela);
    });
    const auto linha = [&](const char* coluna) { return colunaGravada(chave, coluna); };
    EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").asText(), "25");
    // The stored caption keeps the list's trailing tab.
    EXPECT_EQ(linha("DESCRICAO_MODALIDADE").asText(), "Tributo - IPVA\t");
    EXPECT_EQ(linha("RENAVAM").asText(), "12345678901");
    EXPECT_EQ(linha("FINALIDADE_DOC").asText(), "01");
}

TEST_F(ModalidadeVista, SantanderLinhaDigitavelDigitadaGuardaOCodigoDeBarras)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900003;
    auto& m = abre(chave, 33, "Santander");
    auto& tela = m.Tela();
    novaNaTela(m, [&] {
        digitaBanco(tela, "33");
        ASSERT_TRUE(tela.Aba("TabSantander")->TabVisible());
        auto* forma =
            qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamentoSantander")));
        ASSERT_NE(forma, nullptr);
        escolheItem(*forma, 15); // "30": the bank's own slip
        ASSERT_TRUE(tela.FindComponent<ui::TTabSheet>("TabDupBancariaSantander")->TabVisible());
        // The due date typed as its digits alone, as a date edit takes it.
        auto* campoVencimento = tela.FindComponent<ui::TWinControl>("dbeVencimentoTabDupBancariaSantander");
        ASSERT_NE(campoVencimento, nullptr);
        auto* vencimento = qobject_cast<QLineEdit*>(WidgetQt(*campoVencimento));
        ASSERT_NE(vencimento, nullptr);
        zepta::test::DigitaSobre(*campoVencimento, "15012027");
        QTest::keyClick(vencimento, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("DATA_VENCIMENTO_BOLETO").AsDateTime(),
                  sys::encodeDate(2027, 1, 15));
        EXPECT_EQ(vencimento->text().toStdString(), "15/01/2027");
        auto* leiaute = WidgetQt(*tela.FindComponent<ui::TRadioGroup>("rgTipoLayoutTabDupBancariaSantander"));
        ASSERT_NE(leiaute, nullptr);
        auto botoes = leiaute->findChildren<QAbstractButton*>();
        ASSERT_EQ(botoes.size(), 2);
        QTest::mouseClick(botoes[1], Qt::LeftButton);
        QCoreApplication::processEvents();
        auto* codigo = qobject_cast<QLineEdit*>(
            WidgetQt(*tela.FindComponent<ui::TEdit>("edtCodigoBarrasTabDupBancariaSantander")));
        ASSERT_NE(codigo, nullptr);
        QTest::mouseClick(codigo, Qt::LeftButton);
        // The line typed with a 48th digit: the edit holds 47.
        QTest::keyClicks(codigo, "033991234756700000120345678010134120000000999907");
        EXPECT_EQ(codigo->text().size(), 47);
        QTest::keyClick(codigo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("CODIGO_BARRA_BOLETO").AsString(),
                  "03394120000000999909123456700000123456780101");
        grava(tela);
    });
    EXPECT_EQ(db().queryValue("SELECT CODIGO_BARRA_BOLETO FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE"
                              " WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                              {{"k", Value(chave)}})
                  .asText(),
              "03394120000000999909123456700000123456780101");
}

// "&Leitor" on the screen of a new row: the port the workstation's parameters name is open; the
// set-up dialog shows its settings, other ones are chosen from its lists and confirmed; the screen
// keeps them and the port is open again with them.
TEST_F(ModalidadeVista, LeitorConfiguradoNoDialogoReabreAPortaComOEscolhido)
{
    const double chave = 900004;
    zepta::test::PseudoTerminal leitor;
    auto& m = abre(chave, 1, "Banco do Brasil");
    db().execute("INSERT INTO ZEPTA_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, PORTA_LEITOR, BITS_SEGUNDOS_LEITOR,"
                 " BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, PARIDADE_LEITOR, CONTROLE_FLUXO_LEITOR)"
                 " VALUES (1, :e, :p, 4800, 8, 1, 'Nenhum', 'Hardware')",
                 {{"e", Value(sys::upperCase(zepta::NomeComputadorCliente()))}, {"p", Value(leitor.name)}});
    auto& tela = m.Tela();
    // The product takes serial devices only; this test's device is a pseudo-terminal.
    tela.AceitaDispositivoLeitor = [&](const std::string& c) { return c == leitor.name; };
    std::vector<std::string> mostrados;
    novaNaTela(m, [&] {
        ASSERT_TRUE(tela.ComPortLeitor->isOpen());
        zepta::test::QuandoModal([&](QWidget*) {
            auto* d = tela.FindComponent<TF_ConfiguraLeitor>("F_ConfiguraLeitor");
            ASSERT_NE(d, nullptr);
            for (ui::TControl* c : std::initializer_list<ui::TControl*> {d->edtPorta, d->cbVelocidade, d->cbBitsDados,
                                                                         d->cbBitsParada, d->cbParidade, d->cbFluxo}) {
                QWidget* w = WidgetQt(*c);
                auto* e = qobject_cast<QLineEdit*>(w);
                auto* b = qobject_cast<QComboBox*>(w);
                mostrados.push_back(e ? e->text().toStdString() : b ? b->currentText().toStdString() : "?");
            }
            zepta::test::EscolheItem(*d->cbVelocidade, "19200");
            zepta::test::EscolheItem(*d->cbBitsDados, "7");
            zepta::test::EscolheItem(*d->cbBitsParada, "2");
            zepta::test::EscolheItem(*d->cbParidade, "Par");
            zepta::test::EscolheItem(*d->cbFluxo, "Nenhum");
            zepta::test::Clica(*d->B_Confirma);
        });
        zepta::test::Clica(*tela.B_Leitor);
        QCoreApplication::processEvents();
        const ParametroLeitor& p = tela.ParametroAtualLeitor;
        EXPECT_EQ(p.Porta, leitor.name);
        EXPECT_EQ(p.Velocidade, 19200);
        EXPECT_EQ(p.BitsDados, 7);
        EXPECT_EQ(p.BitsParada, 2);
        EXPECT_EQ(p.Paridade, "Par");
        EXPECT_EQ(p.ControleFluxo, "Nenhum");
        ASSERT_TRUE(tela.ComPortLeitor->isOpen());
        const sys::SerialSettings a = ConfiguraLeitor(p, tela.AceitaDispositivoLeitor).Ajustes;
        EXPECT_EQ(a.dataBits, 7);
        EXPECT_EQ(a.parity, sys::SerialSettings::Parity::Even);
        // The line as the port set it (a pseudo-terminal keeps 8 bits without parity whatever it
        // is given, so those two are read from the settings above).
        termios t {};
        ASSERT_EQ(tcgetattr(tela.ComPortLeitor->nativeHandle(), &t), 0);
        EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
        EXPECT_NE(t.c_cflag & CSTOPB, 0u) << "two stop bits";
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << "no flow control";
        auto* rotulo = tela.FindComponent<ui::TLabel>("lblLeitorTabDupBancariaBB");
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(WidgetQt(*rotulo))->text().toStdString(), "Leitor CodBar ativado");
        zepta::test::RespondeMensagem("Dados alterados", 1); // No: the new row is not kept
        zepta::test::Clica(*tela.B_Sair);
    });
    EXPECT_EQ(mostrados, (std::vector<std::string> {leitor.name, "4800", "8", "1", "Nenhum", "Hardware"}))
        << "the dialog shows the workstation's settings";
    EXPECT_FALSE(tela.ComPortLeitor->isOpen()) << "the port closes with the screen";
}

// Banrisul's PIX transfer on real widgets: a CPF key typed with letters among its digits keeps
// the digits and locks the payee account; "Dados Bancários" opens it again for the account typed.
TEST_F(ModalidadeVista, BanrisulPixComChaveOuDadosBancarios)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900003;
    auto& m = abre(chave, 41, "Banrisul");
    // The supplier's bank, which the credit page looks up when the new row takes it.
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'Banco do Brasil')");
    auto& tela = m.Tela();
    auto radio = [&](const char* grupo, const char* item) { return itemDoGrupo(tela, grupo, item); };
    novaNaTela(m, [&] {
        digitaBanco(tela, "41");
        ASSERT_TRUE(tela.Aba("tabBanrisul")->TabVisible());
        auto* forma =
            qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBLookupComboBox>("cmbBanrisulModalidade")));
        ASSERT_NE(forma, nullptr);
        escolheItem(*forma, forma->findText("Pix Transferência"));
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "45");
        auto* cpf = radio("ckb_Banrisul_tipo_chave_pix", "CPF/CNPJ");
        ASSERT_NE(cpf, nullptr);
        QTest::mouseClick(cpf, Qt::LeftButton, {}, QPoint(8, cpf->height() / 2));
        auto* agencia =
            qobject_cast<QLineEdit*>(WidgetQt(*tela.FindComponent<ui::TDBEdit>("dbAgForntabBanrisulContaCorrente")));
        ASSERT_NE(agencia, nullptr);
        EXPECT_TRUE(agencia->isReadOnly());
        zepta::test::Digita(*tela.FindComponent<ui::TDBEdit>("edt_Banrisul_chave_pix"), "123ab45678909");
        auto* dados = radio("ckb_Banrisul_tipo_chave_pix", "Dados Bancários");
        ASSERT_NE(dados, nullptr);
        QTest::mouseClick(dados, Qt::LeftButton, {}, QPoint(8, dados->height() / 2));
        EXPECT_FALSE(agencia->isReadOnly());
        zepta::test::Digita(*tela.FindComponent<ui::TDBEdit>("dbeBancotabBanrisulContaCorrente"), "41");
        zepta::test::DigitaSobre(*tela.FindComponent<ui::TDBEdit>("dbAgForntabBanrisulContaCorrente"), "4321");
        zepta::test::DigitaSobre(*tela.FindComponent<ui::TDBEdit>("dbCcForntabBanrisulContaCorrente"), "55555");
        zepta::test::Clica(*tela.B_Grava);
    });
    const auto linha = [&](const char* coluna) { return colunaGravada(chave, coluna); };
    EXPECT_EQ(linha("TIPO_CHAVE").asText(), "05");
    EXPECT_EQ(linha("CHAVE_PIX").asText(), "12345678909");
    EXPECT_EQ(linha("CODIGO_COMPENSACAO").asText(), "009");
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").asNumber(), 41);
    EXPECT_EQ(linha("CODIGO_AGENCIA_FORNECEDOR").asNumber(), 4321);
    EXPECT_EQ(linha("CONTA_CORRENTE_FORNECEDOR").asNumber(), 55555);
}

// Itaú's service type on its credit page: drawn with the new row's "Fornecedores", its items
// opened and closed as the form of payment changes in the list, one clicked and stored.
TEST_F(ModalidadeVista, TipoDeServicoItauSegueAFormaEscolhida)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900005;
    auto& m = abre(chave, 341, "Itaú");
    auto& tela = m.Tela();
    novaNaTela(m, [&] {
        digitaBanco(tela, "341");
        ASSERT_TRUE(tela.Aba("TabItau")->TabVisible());
        auto* forma = qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamentoItau")));
        ASSERT_NE(forma, nullptr);
        QWidget* grupo = WidgetQt(*tela.FindComponent<ui::TDBRadioGroup>("rgTipoServicoItau"));
        ASSERT_NE(grupo, nullptr);
        auto item = [&](const char* titulo) { return itemDoGrupo(tela, "rgTipoServicoItau", titulo); };
        auto* dividendos = item("Dividendos");
        auto* fornecedores = item("Fornecedores");
        auto* tributos = item("Tributos");
        auto* salarios = item("Salários");
        auto* diversos = item("Diversos");
        ASSERT_TRUE(dividendos && fornecedores && tributos && salarios && diversos);
        escolheItem(*forma, forma->findText("CRÉDITO EM CONTA CORRENTE NO ITAÚ"));
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "01");
        EXPECT_TRUE(grupo->isVisible());
        EXPECT_TRUE(fornecedores->isChecked());
        EXPECT_TRUE(dividendos->isEnabled());
        EXPECT_FALSE(tributos->isEnabled());
        EXPECT_TRUE(salarios->isEnabled());
        // The salary card: dividends closed, salaries open; "Diversos" is never touched.
        escolheItem(*forma, forma->findText("CARTÃO SALÁRIO"));
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "60");
        EXPECT_FALSE(dividendos->isEnabled());
        EXPECT_FALSE(fornecedores->isEnabled());
        EXPECT_TRUE(salarios->isEnabled());
        EXPECT_TRUE(diversos->isEnabled());
        // A click on a closed item chooses nothing; on an open one it is the row's.
        QTest::mouseClick(dividendos, Qt::LeftButton, {}, QPoint(8, dividendos->height() / 2));
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("FINALIDADE_DOC").AsString(), "20");
        QTest::mouseClick(salarios, Qt::LeftButton, {}, QPoint(8, salarios->height() / 2));
        EXPECT_TRUE(salarios->isChecked());
        zepta::test::Clica(*tela.B_Grava);
    });
    EXPECT_EQ(db().queryValue("SELECT FINALIDADE_DOC FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE"
                              " WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                              {{"k", Value(chave)}})
                  .asText(),
              "30");
}

// Sofisa's credit page on a new row: the supplier's bank named as the page is set up, the
// clearing house fixed by a TED and chosen by hand for a credit in account, the service-type
// complement picked from the bank's list; the row is stored with them.
TEST_F(ModalidadeVista, SofisaCamaraEComplementoNoCredito)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900006;
    auto& m = abre(chave, 637, "Sofisa");
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'Banco do Brasil')");
    auto& tela = m.Tela();
    novaNaTela(m, [&] {
        digitaBanco(tela, "637");
        ASSERT_TRUE(tela.Aba("tabSofisa")->TabVisible());
        auto* forma =
            qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBLookupComboBox>("cmbSofisaModalidade")));
        ASSERT_NE(forma, nullptr);
        escolheItem(*forma, forma->findText("TED - Outra Titularidade"));
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "41");
        auto* nome =
            qobject_cast<QLabel*>(WidgetQt(*tela.FindComponent<ui::TDBText>("dbtBancotabSofisaContaCorrente")));
        ASSERT_NE(nome, nullptr);
        EXPECT_EQ(nome->text().toStdString(), "Banco do Brasil");
        auto* doc = itemDoGrupo(tela, "rgpSofisaCamaraCompensacao", "DOC");
        auto* ted = itemDoGrupo(tela, "rgpSofisaCamaraCompensacao", "TED");
        ASSERT_TRUE(doc && ted);
        EXPECT_TRUE(ted->isChecked());
        EXPECT_FALSE(doc->isEnabled());
        // A credit in account leaves the clearing house to the user.
        escolheItem(*forma, forma->findText("Crédito em Conta Corrente"));
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "01");
        EXPECT_TRUE(doc->isEnabled());
        EXPECT_FALSE(ted->isChecked());
        QTest::mouseClick(doc, Qt::LeftButton, {}, QPoint(8, doc->height() / 2));
        EXPECT_TRUE(doc->isChecked());
        auto* complemento = qobject_cast<QComboBox*>(
            WidgetQt(*tela.FindComponent<ui::TDBLookupComboBox>("cmbCompTipoServicotabSofisaContaCorrente")));
        ASSERT_NE(complemento, nullptr);
        EXPECT_EQ(complemento->currentText().toStdString(), "Crédito em Conta"); // the new row's "01"
        escolheItem(*complemento, complemento->findText("Pagamento de Duplicata / Títulos"));
        zepta::test::Clica(*tela.B_Grava);
    });
    const auto linha = [&](const char* coluna) {
        return db()
            .queryValue(std::string("SELECT ") + coluna +
                            " FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                        {{"k", Value(chave)}})
            .asText();
    };
    EXPECT_EQ(linha("MODALIDADE_PAGAMENTO"), "01");
    EXPECT_EQ(linha("CODIGO_COMPENSACAO"), "700");
    EXPECT_EQ(linha("COMP_TIPO_SERVICO"), "03");
    EXPECT_EQ(linha("FINALIDADE_TED"), "5");
}

// A Banco do Brasil slip on a new row: its bar code split by the bank's field layout (Enter on
// the code, as a reader sends it) or read from its typed line; the document value it carries shows
// in the amounts' format, and so it does once the row is stored and opened again.
TEST_F(ModalidadeVista, ValorDoDocumentoDoBoletoNoFormatoDosValores)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900007;
    auto& m = abre(chave, 1, "Banco do Brasil");
    tipoFebrabanDoBancoDoBrasil(" (1, 1, 1, 'VALOR_DOCUMENTO', 10, 10, 'Valor do Documento', 0, 1),"
                                " (2, 1, 1, 'VALOR_DOCUMENTO', 38, 10, 'Valor do Documento', 1, 1)");
    auto& tela = m.Tela();
    // A slip of the title's value, 1000.
    const std::string barra = "00199120000001000009123456700000123456780101";
    const std::string linha = "00199123445670000012034567801013912000000100000";
    auto valor = [&] {
        return qobject_cast<QLineEdit*>(
            WidgetQt(*tela.FindComponent<ui::TDBEdit>("dbeValorDocumentoTabDupBancariaBB")));
    };
    for (const bool pelaLinha : {false, true}) {
        novaNaTela(m, [&] {
            digitaBanco(tela, "1");
            auto* forma = qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamento")));
            ASSERT_NE(forma, nullptr);
            escolheItem(*forma, forma->findText("Liquidação de Títulos do próprio Banco"));
            ASSERT_TRUE(tela.FindComponent<ui::TTabSheet>("TabDupBancariaBB")->TabVisible());
            auto* tipo =
                qobject_cast<QLineEdit*>(WidgetQt(*tela.FindComponent<ui::TDBEdit>("dbeTipoCodBarTabDupBancariaBB")));
            ASSERT_NE(tipo, nullptr);
            QTest::mouseClick(tipo, Qt::LeftButton);
            tipo->selectAll();
            QTest::keyClicks(tipo, "1");
            QTest::keyClick(tipo, Qt::Key_Tab);
            QCoreApplication::processEvents();
            if (pelaLinha)
                escolheLinhaDigitavel(tela, "TabDupBancariaBB");
            digitaCodigoDoBoleto(tela, "TabDupBancariaBB", pelaLinha ? linha : barra,
                                 pelaLinha ? Qt::Key_Tab : Qt::Key_Return);
            EXPECT_DOUBLE_EQ(m.Q_Titulo_Modalidade.FieldByName("VALOR_DOCUMENTO").AsFloat(), 1000);
            ASSERT_NE(valor(), nullptr);
            EXPECT_EQ(valor()->text().toStdString(), "1.000,00") << (pelaLinha ? "line" : "bar code");
            grava(tela);
        });
        QTimer::singleShot(0, [&] {
            QCoreApplication::processEvents();
            EXPECT_EQ(valor()->text().toStdString(), "1.000,00") << "reopened";
            m.Q_Titulo_Modalidade.Cancel();
            tela.B_Sair->Click();
        });
        m.AlteraModalidade();
        db().execute("DELETE FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE");
        m.Reabre();
    }
}

// Itaú's list of forms closed shows its longest item whole ("PAGAMENTO DE TÍTULOS EM COBRANÇA EM
// OUTROS BANCOS"), and the screen still fits the screen.
TEST_F(ModalidadeVista, ListaDeFormasFechadaMostraOItemMaisLongo)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    auto& m = abre(900008, 341, "Itaú");
    auto& tela = m.Tela();
    novaNaTela(m, [&] {
        digitaBanco(tela, "341");
        auto* forma = qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamentoItau")));
        ASSERT_NE(forma, nullptr);
        ASSERT_GT(forma->count(), 20);
        QStyleOptionComboBox opcao;
        opcao.initFrom(forma);
        const int campo =
            forma->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, forma).width();
        for (int i = 0; i < forma->count(); ++i)
            EXPECT_LE(forma->fontMetrics().horizontalAdvance(forma->itemText(i)), campo)
                << forma->itemText(i).toStdString();
        QWidget* janela = forma->window();
        EXPECT_LE(janela->frameGeometry().right(), zepta::test::kTelaLargura - 1);
        m.Q_Titulo_Modalidade.Cancel();
        tela.B_Sair->Click();
    });
}

// A stored Itaú PIX transfer, opened and turned into a credit in account in its list: the agency
// and account boxes show the supplier's account, "&Grava" stores it, and the rows show what is
// stored.
TEST_F(ModalidadeVista, CreditoDepoisDoPixMostraEGuardaAContaDoFornecedor)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900009;
    auto& m = abre(chave, 341, "Itaú");
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, CODIGO_BANCO_MODALIDADE, TIPO_CHAVE, CHAVE_PIX,"
                 " FINALIDADE_DOC, TIPO_CONTA) VALUES (1, :k, 100, '45', 'PIX TRANSFERÊNCIA', 341, '02',"
                 " 'joao@fazenda.com.br', '20', '01')",
                 {{"k", Value(chave)}});
    m.Reabre();
    auto& tela = m.Tela();
    naTela(
        m,
        [&] {
            auto* forma =
                qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamentoItau")));
            ASSERT_NE(forma, nullptr);
            escolheItem(*forma, 0);
            EXPECT_EQ(forma->currentText().toStdString(), "CRÉDITO EM CONTA CORRENTE NO ITAÚ");
            const auto caixa = [&](const char* nome) {
                auto* e = qobject_cast<QLineEdit*>(WidgetQt(*tela.FindComponent<ui::TDBEdit>(nome)));
                EXPECT_NE(e, nullptr) << nome;
                return e ? e->text().toStdString() : std::string();
            };
            EXPECT_EQ(caixa("dbeBancoTabCreditoCCItau"), "1");
            EXPECT_EQ(caixa("dbAgFornTabCreditoCCItau"), "1234");
            EXPECT_EQ(caixa("dbCcFornTabCreditoCCItau"), "98765");
            EXPECT_EQ(caixa("dbDigCcFornTabCreditoCCItau"), "0");
            grava(tela);
        },
        /*nova=*/false);
    EXPECT_EQ(colunaGravada(chave, "MODALIDADE_PAGAMENTO").asText(), "01");
    EXPECT_EQ(colunaGravada(chave, "CODIGO_BANCO_FORNECEDOR").asNumber(), 1);
    EXPECT_EQ(colunaGravada(chave, "CODIGO_AGENCIA_FORNECEDOR").asNumber(), 1234);
    EXPECT_EQ(colunaGravada(chave, "CONTA_CORRENTE_FORNECEDOR").asNumber(), 98765);
    ASSERT_EQ(m.Q_Titulo_Modalidade.RecordCount(), 1);
    EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString(), "98765");
}

// A new row of a bank whose list names the current-account credit otherwise than the row's first
// caption ("Crédito Conta Corrente"): the list shows the row's form as the bank is left, the row
// stores the list's caption, and a stored row with the first caption shows it as well.
TEST_F(ModalidadeVista, FormaDaLinhaNovaEReabertaNaListaDoBanco)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900009;
    auto& m = abre(chave, 1, "Banco do Brasil");
    auto& tela = m.Tela();
    auto forma = [&] {
        auto* f = qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamento")));
        return f ? f->currentText().toStdString() : std::string("(no list)");
    };
    novaNaTela(m, [&] {
        digitaBanco(tela, "1");
        EXPECT_EQ(forma(), "Crédito em Conta Corrente");
        EXPECT_TRUE(tela.FindComponent<ui::TTabSheet>("TabCreditoCCBB")->TabVisible());
        grava(tela);
    });
    EXPECT_EQ(colunaGravada(chave, "MODALIDADE_PAGAMENTO").asText(), "01");
    EXPECT_EQ(colunaGravada(chave, "DESCRICAO_MODALIDADE").asText(), "Crédito em Conta Corrente");
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET DESCRICAO_MODALIDADE = 'Crédito Conta Corrente'");
    m.Reabre();
    QTimer::singleShot(0, [&] {
        QCoreApplication::processEvents();
        EXPECT_EQ(forma(), "Crédito em Conta Corrente") << "reopened";
        tela.B_Sair->Click();
    });
    m.AlteraModalidade();
    // Left unchanged, the stored row keeps what it stored.
    EXPECT_EQ(colunaGravada(chave, "DESCRICAO_MODALIDADE").asText(), "Crédito Conta Corrente");
}

// The boleto's field grid: a field's value is typed beside its description and name, the name
// (the row's column the value goes to) cannot be typed over.
TEST_F(ModalidadeVista, GradeDoBoletoNomeDoCampoSoLeitura)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    auto& m = abre(900010, 1, "Banco do Brasil");
    tipoFebrabanDoBancoDoBrasil(" (1, 1, 1, 'NOSSO_NUMERO', 20, 11, 'Nosso Número', 0, 1)");
    auto& tela = m.Tela();
    novaNaTela(m, [&] {
        digitaBanco(tela, "1");
        auto* forma = qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamento")));
        ASSERT_NE(forma, nullptr);
        escolheItem(*forma, forma->findText("Liquidação de Títulos do próprio Banco"));
        auto* banco = qobject_cast<QLineEdit*>(WidgetQt(*tela.FindComponent<ui::TDBEdit>("dbeBancoTabDupBancariaBB")));
        ASSERT_NE(banco, nullptr);
        QTest::mouseClick(banco, Qt::LeftButton);
        QTest::keyClick(banco, Qt::Key_Tab); // the bank's default type and its grid
        QCoreApplication::processEvents();
        ASSERT_TRUE(tela.Q_Grid.Active());
        auto* grade =
            qobject_cast<QTableView*>(WidgetQt(*tela.FindComponent<ui::TDBGrid>("grdBoletoTabDupBancariaBB")));
        ASSERT_NE(grade, nullptr);
        QAbstractItemModel* modelo = grade->model();
        ASSERT_EQ(modelo->rowCount(), 1);
        ASSERT_EQ(modelo->columnCount(), 3);
        EXPECT_EQ(modelo->headerData(2, Qt::Horizontal).toString().toStdString(), "NOME_CAMPO");
        EXPECT_TRUE(modelo->flags(modelo->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_FALSE(modelo->flags(modelo->index(0, 2)) & Qt::ItemIsEditable);
        const auto clica = [&](int coluna) {
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(modelo->index(0, coluna)).center());
            QCoreApplication::processEvents();
        };
        const auto desenhada = [&](int coluna) {
            return modelo->data(modelo->index(0, coluna)).toString().toStdString();
        };
        zepta::test::VigiaModal vigia;
        QApplication::setActiveWindow(grade->window()); // the keys go where the person types
        // the value typed into its cell and left with Enter: the cell draws it, the grid's row holds it
        clica(1);
        zepta::test::Teclas("12345678901");
        zepta::test::Tecla(Qt::Key_Return);
        EXPECT_EQ(desenhada(1), "12345678901");
        EXPECT_EQ(tela.Q_Grid.FieldByName("VALOR_CAMPO").AsString(), "12345678901");
        // typed on, the name cell keeps its name
        clica(2);
        zepta::test::Teclas("XYZ");
        zepta::test::Tecla(Qt::Key_Return);
        EXPECT_EQ(desenhada(2), "NOSSO_NUMERO");
        EXPECT_EQ(tela.Q_Grid.FieldByName("NOME_CAMPO").AsString(), "NOSSO_NUMERO");
        EXPECT_EQ(tela.Q_Grid.FieldByName("VALOR_CAMPO").AsString(), "12345678901");
        m.Q_Titulo_Modalidade.Cancel();
        tela.B_Sair->Click();
    });
}

// A new row first on Banco do Brasil's tab, whose account credit writes the payee bank, then on
// Bradesco's boleto page: the typed line is split by the payee bank's default type, as on Banco do
// Brasil's own boleto page, without the bank edit being left or the type searched for.
TEST_F(ModalidadeVista, LinhaDigitavelNoBradescoDepoisDoBancoDoBrasilDivididaPeloTipoPadrao)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900011;
    auto& m = abre(chave, 1, "Banco do Brasil");
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (237, 'Bradesco', 'CNAB 240', 'REMESSA')");
    tipoFebrabanDoBancoDoBrasil(" (1, 1, 1, 'VALOR_DOCUMENTO', 38, 10, 'Valor do Documento', 1, 1)");
    auto& tela = m.Tela();
    novaNaTela(m, [&] {
        digitaBanco(tela, "1");
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "1");
        digitaBanco(tela, "237");
        ASSERT_TRUE(tela.Aba("TabBradescoCNAB240")->TabVisible());
        auto* forma =
            qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("DBCBFormaLancamentoBradesco")));
        ASSERT_NE(forma, nullptr);
        escolheItem(*forma, 16); // "31": another bank's slip
        ASSERT_TRUE(tela.FindComponent<ui::TTabSheet>("TabDupBancariaBradesco")->TabVisible());
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "1");
        escolheLinhaDigitavel(tela, "TabDupBancariaBradesco");
        digitaCodigoDoBoleto(tela, "TabDupBancariaBradesco", "00190000099012345678390123456783112340000100000",
                             Qt::Key_Return);
        EXPECT_EQ(m.Q_Titulo_Modalidade.FieldByName("ID_TIPO_CODBAR").AsString(), "1");
        EXPECT_DOUBLE_EQ(m.Q_Titulo_Modalidade.FieldByName("VALOR_DOCUMENTO").AsFloat(), 1000);
        auto* tipo = tela.FindComponent<ui::TLabel>("lblTipoCodBarTabDupBancariaBradesco");
        ASSERT_NE(tipo, nullptr);
        EXPECT_EQ(tipo->Caption(), "Boleto Padrão FEBRABAN");
        grava(tela);
    });
    EXPECT_EQ(colunaGravada(chave, "ID_TIPO_CODBAR").asText(), "1");
    EXPECT_DOUBLE_EQ(colunaGravada(chave, "VALOR_DOCUMENTO").asNumber(), 1000);
}

} // namespace
