// The order screen's criteria filter and the error dialog on real Qt widgets, over the demo
// database with the calendar's demo month, driven with the mouse and the keyboard: criteria
// added and deleted with the navigator, a field and operator picked before the value is typed,
// a slaughter-date criterion that narrows the calendar, the dialog's keys and refusals.
#include "module/forms/U_FiltroGlobal2.h"
#include "module/frame/U_Erro.h"
#include "module/frame/U_Library.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Application.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/support/Pixels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <functional>
#include <string>
#include <type_traits>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace pq = platform::qt;
using zepta::forms::TF_FiltroGlobal2;
using zepta::purchase_orders::F_OrdemCompra;
using zepta::purchase_orders::TF_OrdemCompra;

pq::FrontEnd& Front() { return zepta::test::FrontEndQt(); }

QWidget* W(ui::TControl& c) { return Front().WidgetOf(c); }

// Runs `step` on the first modal window of the kind asked for once Qt shows it (the dialog's
// own loop runs it); a window of another kind, or none, fails the test.
int messagesAwaited = 0;

template <class Window> void WhenModal(std::function<void(Window*)> step)
{
    constexpr bool message = std::is_same_v<Window, QMessageBox>;
    if (message)
        ++messagesAwaited;
    auto tries = std::make_shared<int>(0);
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, tries, step] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!w && ++*tries < 1000)
            return;
        poll->stop();
        poll->deleteLater();
        // Awaited until the step is done with it.
        struct Done {
            ~Done()
            {
                if (message)
                    --messagesAwaited;
            }
        } done;
        if (!w) {
            ADD_FAILURE() << "no modal window came up";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        QApplication::setActiveWindow(w->window());
        QCoreApplication::processEvents();
        step(w);
    });
    poll->start(0);
}

void Pick(ui::TComboBox& combo, const std::string& item) { zepta::test::EscolheItem(combo, item); }

// A person clicks into an edit and types.
void Type(ui::TControl& edit, const QString& text)
{
    QTest::mouseClick(W(edit), Qt::LeftButton);
    QTest::keyClicks(W(edit), text);
}

QToolButton* Button(TF_FiltroGlobal2& f, const char* name) { return W(*f.DBNavigator1)->findChild<QToolButton*>(name); }

using zepta::test::DarkPixels;

class FiltroNaTela : public zepta::test::TelaQt {
protected:
    void SetUp() override
    {
        TelaQt::SetUp();
        zepta::frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(F_OrdemCompra, nullptr);
        tela = F_OrdemCompra;
        QApplication::setActiveWindow(W(*tela));
        QCoreApplication::processEvents();
        hoje = platform::sys::dateOf(db().queryValue("SELECT SYSDATE FROM DUAL").asDate());
        // A message no step waits for fails the test and is closed, so that nothing hangs.
        QObject::connect(&vigia, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || messagesAwaited > 0)
                return;
            ADD_FAILURE() << "unexpected message: " << box->text().toStdString();
            box->done(0);
        });
        vigia.start(20);
    }
    void TearDown() override
    {
        vigia.stop();
        TelaQt::TearDown();
    }
    // Opens the filter with a click on "&Filtro"; `step` works the dialog and closes it.
    void filtra(std::function<void(TF_FiltroGlobal2&)> step)
    {
        WhenModal<QWidget>([step](QWidget* w) {
            auto* f = dynamic_cast<TF_FiltroGlobal2*>(F_OrdemCompra->F_FiltroGlobal2);
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(w, W(*f));
            step(*f);
            // A step cut short by a failed assertion must not leave the dialog's loop running.
            if (f->GetModalResult() == ui::mrNone) {
                ADD_FAILURE() << "the dialog was left open";
                f->B_Cancela->Click();
            }
        });
        QTest::mouseClick(W(*tela->B_Filtro), Qt::LeftButton);
    }
    std::string data(int dias) const { return platform::sys::formatDateTime("dd/mm/yyyy", hoje + dias); }
    // Orders of the screen's company and line with these conditions, as the database counts them.
    std::int64_t conta(const std::string& condicao)
    {
        return db()
            .queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = 1 AND "
                        "ID_LINHA_PRODUCAO = 1 AND DATA_ABATE BETWEEN TRUNC(SYSDATE) - 14 AND "
                        "TRUNC(SYSDATE) + 14 AND " +
                        condicao)
            .asInteger();
    }
    TF_OrdemCompra* tela = nullptr;
    double hoje = 0;
    QTimer vigia;
};

TEST_F(FiltroNaTela, CampoEOperadorEscolhidosFicamEADataDeAbateFiltraOCalendario)
{
    const auto esperadas = conta("DATA_ABATE BETWEEN TRUNC(SYSDATE) + 5 AND TRUNC(SYSDATE) + 6");
    ASSERT_GT(esperadas, 0);
    ASSERT_GT(tela->DBPlanner2->ItemCount(), esperadas);
    filtra([&](TF_FiltroGlobal2& f) {
        EXPECT_TRUE(f.Q_Criterio.IsEmpty());
        // Only Insert and Delete show; nothing to delete yet.
        for (const char* hidden :
             {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbEdit", "nbPost", "nbCancel", "nbRefresh"})
            EXPECT_FALSE(Button(f, hidden)->isVisibleTo(W(f))) << hidden;
        EXPECT_TRUE(Button(f, "nbInsert")->isEnabled());
        EXPECT_FALSE(Button(f, "nbDelete")->isEnabled());
        // Field and operator first, on the empty list: the row they make keeps them when the
        // value's first key comes.
        Pick(*f.DBCB_Campo, "Data Abate");
        Pick(*f.DBCB_Operador, "ENTRE");
        Type(*f.DBE_Valor1, QString::fromStdString(data(5)).left(1));
        EXPECT_EQ(qobject_cast<QComboBox*>(W(*f.DBCB_Campo))->currentText(), "Data Abate");
        EXPECT_EQ(qobject_cast<QComboBox*>(W(*f.DBCB_Operador))->currentText(), "ENTRE");
        EXPECT_EQ(qobject_cast<QComboBox*>(W(*f.DBCB_Conector))->currentText(), "E");
        QTest::keyClicks(W(*f.DBE_Valor1), QString::fromStdString(data(5)).mid(1));
        Type(*f.DBE_Valor2, QString::fromStdString(data(6)));
        EXPECT_FALSE(qobject_cast<QLineEdit*>(W(*f.DBE_Valor2))->isReadOnly());
        QTest::mouseClick(W(*f.B_OK), Qt::LeftButton);
    });
    auto& m = tela->MainTable;
    EXPECT_EQ(m.RecordCount(), esperadas);
    EXPECT_EQ(tela->DBPlanner2->ItemCount(), esperadas);
    for (m.First(); !m.Eof(); m.Next()) {
        EXPECT_GE(m.FieldByName("Data Abate").AsDateTime(), hoje + 5);
        EXPECT_LE(m.FieldByName("Data Abate").AsDateTime(), hoje + 6);
    }
    ASSERT_EQ(tela->Q_Criterio_Filtro2.RecordCount(), 1);
    EXPECT_EQ(tela->Q_Criterio_Filtro2.FieldByName("CAMPO").AsString(), "Data Abate");
    EXPECT_EQ(tela->Q_Criterio_Filtro2.FieldByName("OPERADOR").AsString(), "ENTRE");

    // The same day as IGUAL.
    filtra([&](TF_FiltroGlobal2& f) {
        Pick(*f.DBCB_Operador, "IGUAL");
        EXPECT_EQ(qobject_cast<QLineEdit*>(W(*f.DBE_Valor2))->text(), "") << "the second value is for ENTRE only";
        QTest::mouseClick(W(*f.B_OK), Qt::LeftButton);
    });
    EXPECT_EQ(m.RecordCount(), conta("DATA_ABATE = TRUNC(SYSDATE) + 5"));
}

TEST_F(FiltroNaTela, NavegadorIncluiEExcluiCriteriosSemPerguntar)
{
    const int todas = tela->MainTable.RecordCount();
    const auto fechadas = conta("SITUACAO = 'FE'");
    ASSERT_GT(fechadas, 0);
    filtra([&](TF_FiltroGlobal2& f) {
        QTest::mouseClick(Button(f, "nbInsert"), Qt::LeftButton);
        EXPECT_EQ(f.Q_Criterio.State(), db::DataSetState::Insert);
        EXPECT_EQ(qobject_cast<QComboBox*>(W(*f.DBCB_Campo))->currentText(), "Número Ordem Compra") << "CampoDefault";
        EXPECT_EQ(qobject_cast<QComboBox*>(W(*f.DBCB_Operador))->currentText(), "IGUAL");
        Pick(*f.DBCB_Campo, "Situação");
        Type(*f.DBE_Valor1, "FE");
        QTest::mouseClick(Button(f, "nbInsert"), Qt::LeftButton);
        Pick(*f.DBCB_Campo, "Data Abate");
        Type(*f.DBE_Valor1, QString::fromStdString(data(5)));
        EXPECT_EQ(f.Q_Criterio.RecordCount(), 1) << "the second is still being inserted";

        // Both criteria show, one panel each, the current one in its own widgets and the other
        // painted over its row; the panels below stay blank.
        const std::string png = std::string(ZEPTA_QT_TEST_OUTPUT) + "/criteria_filter.png";
        Front().RenderToPng(f, png);
        const QImage img(QString::fromStdString(png));
        ASSERT_FALSE(img.isNull());
        QWidget* grade = W(*f.DBCtrlGrid1);
        const QPoint origem = grade->mapTo(grade->window(), QPoint(0, 0));
        const int altura = grade->height() / f.DBCtrlGrid1->RowCount();
        auto painel = [&](int i) {
            return QRect(origem.x() + 4, origem.y() + i * altura + 2, grade->width() - 30, altura - 4);
        };
        EXPECT_GT(DarkPixels(img, painel(0)), 150);
        EXPECT_GT(DarkPixels(img, painel(1)), 150);
        EXPECT_LT(DarkPixels(img, painel(3)), 20);
        const QRect navegador(W(*f.DBNavigator1)->mapTo(W(f), QPoint(0, 0)), W(*f.DBNavigator1)->size());
        EXPECT_GT(DarkPixels(img, navegador), 10) << "its + and - glyphs";

        // The current criterion (the date) goes at once: no question is asked (the fixture fails
        // on any message nobody waits for).
        QTest::mouseClick(Button(f, "nbDelete"), Qt::LeftButton);
        ASSERT_EQ(f.Q_Criterio.RecordCount(), 1);
        EXPECT_EQ(f.Q_Criterio.FieldByName("CAMPO").AsString(), "Situação");
        EXPECT_EQ(qobject_cast<QComboBox*>(W(*f.DBCB_Campo))->currentText(), "Situação");
        QTest::mouseClick(W(*f.B_OK), Qt::LeftButton);
    });
    EXPECT_EQ(tela->MainTable.RecordCount(), fechadas);
    EXPECT_EQ(tela->DBPlanner2->ItemCount(), fechadas);

    // Deleting the last criterion and confirming removes the filter.
    filtra([&](TF_FiltroGlobal2& f) {
        ASSERT_EQ(f.Q_Criterio.RecordCount(), 1);
        QTest::mouseClick(Button(f, "nbDelete"), Qt::LeftButton);
        EXPECT_TRUE(f.Q_Criterio.IsEmpty());
        EXPECT_FALSE(Button(f, "nbDelete")->isEnabled());
        QTest::mouseClick(W(*f.B_OK), Qt::LeftButton);
    });
    EXPECT_EQ(tela->MainTable.RecordCount(), todas);
}

TEST_F(FiltroNaTela, GradeRolaEUmCliqueEmOutroPainelEditaSuaLinha)
{
    filtra([&](TF_FiltroGlobal2& f) {
        // Ten criteria: more than the eight panels.
        for (int i = 0; i < 10; ++i) {
            f.Q_Criterio.Append();
            f.Q_Criterio.FieldByName("CAMPO").SetAsString("Situação");
            f.Q_Criterio.FieldByName("VALOR1").SetAsString("V" + std::to_string(i));
            f.Q_Criterio.Post();
        }
        ui::TDBCtrlGrid& grade = *f.DBCtrlGrid1;
        EXPECT_EQ(grade.PanelIndex(), 7) << "the last row in the last panel";
        EXPECT_EQ(grade.TopRow(), 2);
        // The wheel goes back row by row; the panels follow once the current row leaves them.
        QWidget* area = W(grade);
        for (int i = 0; i < 9; ++i) {
            QWheelEvent roda(QPointF(50, 10), area->mapToGlobal(QPointF(50, 10)), QPoint(), QPoint(0, 120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area, &roda);
        }
        EXPECT_EQ(f.Q_Criterio.FieldByName("VALOR1").AsString(), "V0");
        EXPECT_EQ(grade.TopRow(), 0);
        // A click on the value of the fourth panel's criterion moves there and edits that one.
        const int altura = area->height() / grade.RowCount();
        const QRect valor = W(*f.DBE_Valor1)->geometry();
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(valor.center().x(), 3 * altura + altura / 2));
        EXPECT_EQ(f.Q_Criterio.FieldByName("VALOR1").AsString(), "V3");
        EXPECT_EQ(f.ActiveControl(), f.DBE_Valor1);
        QTest::keyClick(W(*f.DBE_Valor1), Qt::Key_End);
        QTest::keyClicks(W(*f.DBE_Valor1), "X");
        f.Q_Criterio.CheckBrowseMode();
        EXPECT_EQ(f.Q_Criterio.FieldByName("VALOR1").AsString(), "V3X");
        QTest::mouseClick(W(*f.B_Cancela), Qt::LeftButton);
    });
}

TEST_F(FiltroNaTela, EnterAvancaEscCancelaEAsRecusasAvisam)
{
    const auto antes = tela->MainTable.SQL().Lines();
    // Enter moves from box to box; Esc cancels the dialog.
    filtra([&](TF_FiltroGlobal2& f) {
        QTest::mouseClick(Button(f, "nbInsert"), Qt::LeftButton);
        QTest::mouseClick(W(*f.DBE_Valor1), Qt::LeftButton);
        QTest::keyClick(W(*f.DBE_Valor1), Qt::Key_Return);
        EXPECT_EQ(f.ActiveControl(), f.DBE_Valor2);
        EXPECT_TRUE(W(*f.DBE_Valor2)->hasFocus());
        QTest::keyClick(W(*f.DBE_Valor2), Qt::Key_Escape);
        if (f.GetModalResult() != ui::mrCancel) {
            ADD_FAILURE() << "Esc did not cancel";
            f.B_Cancela->Click();
        }
    });
    EXPECT_TRUE(tela->Q_Criterio_Filtro2.IsEmpty());
    EXPECT_EQ(tela->MainTable.SQL().Lines(), antes);

    // A date that does not read: the date message, closed here by Enter while its text has the
    // focus; then a number that does not: the dry run's message, closed by Esc.
    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensagem;
        Qt::Key tecla;
    } casos[] = {
        {"Data Abate", "31/02/2026", "Data Inválida!\nFormato válido : DD/MM/AAAA", Qt::Key_Return},
        {"Número Ordem Compra", "21/12/2026", "Erro no Critério de Seleção!", Qt::Key_Escape},
    };
    for (const Caso& c : casos) {
        QString mostrada;
        filtra([&](TF_FiltroGlobal2& f) {
            Pick(*f.DBCB_Campo, c.campo);
            Type(*f.DBE_Valor1, QString::fromUtf8(c.valor));
            WhenModal<QMessageBox>([&](QMessageBox* box) {
                mostrada = box->text();
                EXPECT_EQ(box->icon(), QMessageBox::Critical);
                auto* texto = box->findChild<QLabel*>("qt_msgbox_label");
                texto->setFocus();
                QTest::keyClick(texto, c.tecla);
                if (box->isVisible()) {
                    ADD_FAILURE() << "the key did not close the message";
                    box->done(0);
                }
            });
            QTest::mouseClick(W(*f.B_OK), Qt::LeftButton);
        });
        EXPECT_EQ(mostrada.toStdString(), c.mensagem);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.campo;
        EXPECT_TRUE(tela->Q_Criterio_Filtro2.IsEmpty());
        EXPECT_EQ(tela->MainTable.SQL().Lines(), antes);
        EXPECT_TRUE(tela->MainTable.Active());
    }
}

TEST_F(FiltroNaTela, JanelaDeErroFechaComEnterEEscComOTextoEmFoco)
{
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Escape}) {
        WhenModal<QWidget>([tecla](QWidget* janela) {
            auto* texto = janela->findChild<QPlainTextEdit*>();
            ASSERT_NE(texto, nullptr);
            QTest::mouseClick(texto->viewport(), Qt::LeftButton);
            EXPECT_EQ(zepta::frame::F_Erro->ActiveControl(), zepta::frame::F_Erro->Memo1);
            QTest::keyClick(texto, tecla);
            if (zepta::frame::F_Erro->GetModalResult() == ui::mrNone) {
                ADD_FAILURE() << "the key did not close the dialog";
                zepta::frame::F_Erro->B_OK->Click();
            }
        });
        ui::Application().HandleException(nullptr, std::make_exception_ptr(std::runtime_error("falhou")));
        EXPECT_FALSE(zepta::frame::F_Erro->Visible()) << tecla;
    }
}

} // namespace
