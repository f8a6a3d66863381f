// A tax page of the payment-modality screen on real Qt widgets: a new Bradesco "CNAB 240" row, DARF normal chosen
// from the list, the payment code typed and left; its description is drawn beside it and the row
// is stored with the code's parameter row.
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

class TributoVista : public zepta::test::ModalidadeNaVista { };

// Text typed into a line edit and left with Tab, as a user does.
void digitaESai(QLineEdit* e, const char* texto)
{
    ASSERT_NE(e, nullptr);
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

TEST_F(TributoVista, CodigoDePagamentoDigitadoMostraADescricaoEGrava)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900011;
    auto& m = abre(chave, 237, "BRADESCO");
    auto& tela = m.Tela();
    bool agiu = false;
    QObject vigia;
    QTimer::singleShot(0, [&] {
        agiu = true;
        QCoreApplication::processEvents();
        // A message box that comes up ends the test as a failure, not a hang.
        QTimer::singleShot(3000, &vigia, [] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->windowTitle() != "Modalidade de Pagamento") {
                std::string textos;
                for (auto* l : w->findChildren<QLabel*>())
                    textos += l->text().toStdString() + " | ";
                for (auto* l : w->findChildren<QAbstractButton*>())
                    textos += l->text().toStdString() + " | ";
                ADD_FAILURE() << w->windowTitle().toStdString() << ": " << textos;
                w->close();
            }
        });
        digitaESai(qobject_cast<QLineEdit*>(WidgetQt(*tela.DBEdit2)), "237");
        ASSERT_TRUE(tela.Aba("TabBradescoCNAB240")->TabVisible());
        auto* forma =
            qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("DBCBFormaLancamentoBradesco")));
        ASSERT_NE(forma, nullptr);
        const int darf = forma->findText("Tributo - DARF Normal\t");
        ASSERT_GE(darf, 0);
        forma->showPopup();
        forma->view()->setCurrentIndex(forma->view()->model()->index(darf, 0));
        QTest::keyClick(forma->view(), Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_TRUE(tela.FindComponent<ui::TTabSheet>("TabTributoBradesco")->TabVisible());
        auto* codigo =
            qobject_cast<QLineEdit*>(WidgetQt(*tela.FindComponent<ui::TDBEdit>("dbtCodigoPagamentoBradesco")));
        ASSERT_NE(codigo, nullptr);
        EXPECT_TRUE(codigo->isVisible());
        digitaESai(codigo, "2100");
        auto* descricao =
            qobject_cast<QLabel*>(WidgetQt(*tela.FindComponent<ui::TDBText>("dbtDescricaoPagamentoBradesco")));
        ASSERT_NE(descricao, nullptr);
        EXPECT_EQ(descricao->text().toStdString(), "EMPRESAS EM GERAL CNPJ");
        EXPECT_TRUE(descricao->isVisible());
        grava(tela);
    });
    m.NovaModalidade();
    EXPECT_TRUE(agiu);
    const auto linha = [&](const char* coluna) { return colunaGravada(chave, coluna); };
    EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").asText(), "16");
    EXPECT_EQ(linha("ID_PARAMETRO_PAGAMENTO_INSS").asNumber(), 2);
}

// Whether the whole of a widget shows: inside every widget around it up to its window (a scroll
// area's viewport cuts what lies past its edge).
bool inteiroNaVista(const QWidget* w)
{
    if (!w || !w->isVisible())
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect r(w->mapTo(p, QPoint(0, 0)), w->size());
        if (!p->rect().contains(r))
            return false;
        if (p->isWindow())
            break;
    }
    return true;
}

// A few passes of the event loop: a content's new size reaches the window through posted layout
// requests, one layout after the other up to the window, which then lays itself out again.
void assenta()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// Itaú's DARF page on a new row lays out as the same row reopened: as wide, with its service
// type, its other entities' value and its contributor choices whole inside the shown page.
TEST_F(TributoVista, DarfDoItauNovaComoReaberta)
{
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};
    const double chave = 900012;
    auto& m = abre(chave, 341, "Itaú");
    auto& tela = m.Tela();
    auto* pagina = WidgetQt(*tela.FindComponent<ui::TTabSheet>("TabTributoItau"));
    ASSERT_NE(pagina, nullptr);
    const auto campos = {"lblTipoServicoTributoItau", "cmbTipoServicoTributoItau", "lblValorOutrasEntidadesItau",
                         "dbeValorOutrasEntidadesItau", "rgTipoContribuinteItau"};
    // The page's width as it shows (the scroll area around it cuts what lies past its edge), and
    // each field whole in sight.
    auto mede = [&](const char* como) {
        assenta();
        EXPECT_TRUE(pagina->isVisible()) << como;
        for (const char* nome : campos)
            EXPECT_TRUE(inteiroNaVista(WidgetQt(*tela.FindComponent<ui::TControl>(nome)))) << como << ": " << nome;
        return pagina->parentWidget()->width();
    };
    int nova = 0, reaberta = 0;
    QTimer::singleShot(0, [&] {
        QCoreApplication::processEvents();
        digitaESai(qobject_cast<QLineEdit*>(WidgetQt(*tela.DBEdit2)), "341");
        auto* forma = qobject_cast<QComboBox*>(WidgetQt(*tela.FindComponent<ui::TDBComboBox>("dbFormaLancamentoItau")));
        ASSERT_NE(forma, nullptr);
        forma->showPopup();
        forma->view()->setCurrentIndex(forma->view()->model()->index(forma->findText("DARF NORMAL"), 0));
        QTest::keyClick(forma->view(), Qt::Key_Return);
        ASSERT_EQ(m.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "16");
        nova = mede("new");
        m.Q_Titulo_Modalidade.Cancel();
        tela.B_Sair->Click();
    });
    m.NovaModalidade();
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
                 " VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE) VALUES (1, :k, 1000, '16', 341)",
                 {{"k", Value(chave)}});
    m.Reabre();
    QTimer::singleShot(0, [&] {
        reaberta = mede("reopened");
        m.Q_Titulo_Modalidade.Cancel();
        tela.B_Sair->Click();
    });
    m.AlteraModalidade();
    EXPECT_GT(reaberta, 0);
    EXPECT_EQ(nova, reaberta);
}

} // namespace
