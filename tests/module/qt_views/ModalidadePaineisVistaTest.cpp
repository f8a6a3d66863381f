// Santander's credit page on real Qt widgets: a new row of a stored title with an electronic-payment
// note, the bank typed, "Crédito em Conta Corrente" then the transfer to another bank chosen from
// the list; the observation shows the title's note, the account-type and clearing-house panels
// come with the transfer, the page takes the form's caption, and the row is stored as chosen.
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "tests/module/TelaQt.h"
#include "tests/module/qt_views/ModalidadeNaVista.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::test::WidgetQt;
using namespace zepta::payables;

class PaineisVista : public zepta::test::ModalidadeNaVista { };

// An item of a drop-down chosen from its open list; a box that comes up is answered with OK and
// its text kept.
void escolhePainelDaLista(QComboBox& c, int item, std::string* aviso = nullptr)
{
    if (aviso)
        QTimer::singleShot(200, [aviso] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->windowTitle() != "Modalidade de Pagamento") {
                for (auto* l : w->findChildren<QLabel*>())
                    *aviso += l->text().toStdString();
                if (auto* b = w->findChild<QAbstractButton*>())
                    b->click();
            }
        });
    c.showPopup();
    c.view()->setCurrentIndex(c.view()->model()->index(item, 0));
    QTest::keyClick(c.view(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Whether a control is drawn, its Qt widget and every parent shown.
bool painelNaTela(ui::TControl& c)
{
    QWidget* w = WidgetQt(c);
    return w && w->isVisible();
}

TEST_F(PaineisVista, SantanderTransferenciaMostraContaECamaraEAObservacao)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900021;
    auto& m = abre(chave, 33, "SANTANDER", "PAGAR ATE O MEIO-DIA");
    auto& tela = m.Tela();
    bool agiu = false;
    QTimer::singleShot(0, [&] {
        agiu = true;
        QCoreApplication::processEvents();
        auto* banco = qobject_cast<QLineEdit*>(WidgetQt(*tela.DBEdit2));
        ASSERT_NE(banco, nullptr);
        QTest::mouseClick(banco, Qt::LeftButton);
        QTest::keyClicks(banco, "33");
        QTest::keyClick(banco, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(tela.Aba("TabSantander")->TabVisible());
        auto* forma =
            qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamentoSantander")));
        ASSERT_NE(forma, nullptr);
        auto& observacao = *tela.FindComponent<ui::TPanel>("pnlObservacao");
        auto& conta = *tela.FindComponent<ui::TPanel>("pnlTipoContaSantander");
        auto& camara = *tela.FindComponent<ui::TPanel>("pnlCamaraCompensacaoSantander");
        auto& servico = *tela.FindComponent<ui::TPanel>("pnlTipoServicoSantander");
        // Santander's own credit: the note, no account type or clearing house.
        std::string aviso;
        escolhePainelDaLista(*forma, 0, &aviso); // the supplier banks elsewhere: Santander's message
        EXPECT_NE(aviso.find("Banco Santander"), std::string::npos) << aviso;
        EXPECT_TRUE(painelNaTela(observacao));
        auto* nota = qobject_cast<QLineEdit*>(WidgetQt(*tela.FindComponent<ui::TDBEdit>("dbeObservacao")));
        ASSERT_NE(nota, nullptr);
        EXPECT_EQ(nota->text().toStdString(), "PAGAR ATE O MEIO-DIA");
        EXPECT_TRUE(nota->isReadOnly());
        EXPECT_FALSE(painelNaTela(conta));
        EXPECT_FALSE(painelNaTela(camara));
        EXPECT_TRUE(painelNaTela(servico));
        // The transfer to another bank: its account type and clearing house drawn, the page
        // captioned by the form.
        escolhePainelDaLista(*forma, 1);
        EXPECT_TRUE(painelNaTela(conta));
        EXPECT_TRUE(painelNaTela(camara));
        EXPECT_TRUE(painelNaTela(observacao));
        auto* paginas =
            qobject_cast<QTabWidget*>(WidgetQt(*tela.FindComponent<ui::TPageControl>("pgFormaLancSantander")));
        ASSERT_NE(paginas, nullptr);
        EXPECT_EQ(paginas->tabText(paginas->currentIndex()).toStdString(),
                  "Transferências para outros bancos (DOC, TED CIP e TED STR)");
        // Its clearing house as the list wrote it; a TED chosen by a click.
        auto* ted = [&]() -> QAbstractButton* {
            for (auto* b : WidgetQt(*tela.FindComponent<ui::TDBRadioGroup>("rgCamaraCompensacaoSantander"))
                               ->findChildren<QAbstractButton*>())
                if (b->text() == "TED STR")
                    return b;
            return nullptr;
        }();
        ASSERT_NE(ted, nullptr);
        QTest::mouseClick(ted, Qt::LeftButton, {}, QPoint(8, ted->height() / 2));
        QCoreApplication::processEvents();
        grava(tela);
    });
    m.NovaModalidade();
    EXPECT_TRUE(agiu);
    const auto linha = [&](const char* coluna) { return colunaGravada(chave, coluna); };
    EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").asText(), "03");
    EXPECT_EQ(linha("CODIGO_COMPENSACAO").asText(), "810");
}

} // namespace
