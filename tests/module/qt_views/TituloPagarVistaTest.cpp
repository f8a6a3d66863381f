// The payable title of an advance on real Qt widgets: the detail shown modally over a new title,
// the number typed into its field, "&Grava" clicked; the title is stored with what was typed and
// the value field shows the amount.
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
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
using zepta::payables::F_Titulo_Pagar_Detalhe;
using zepta::payables::TF_Titulo_Pagar;

class TituloPagarVista : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"titulo_pagar.sql"}; }
};

TEST_F(TituloPagarVista, NumeroDigitadoEGravaGuardamOAdiantamento)
{
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
    auto* lista = ui::TForm::Create<TF_Titulo_Pagar>(nullptr);
    lista->Q_Empresa.Open();
    lista->AbreVazio();
    auto& q = lista->Q_TituloPagar;
    q.Insert();
    const double chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(1001);
    q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("João da Silva Pecuária");
    q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(sys::dateOf(sys::Clock::now()) + 10);
    q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(sys::dateOf(sys::Clock::now()) + 10);
    q.FieldByName("ORIGEM").SetAsString("A");
    q.FieldByName("VALOR").SetAsFloat(1500);
    auto& detalhe = *F_Titulo_Pagar_Detalhe;
    detalhe.AtivaOuDesativa = true;
    // The watch's timers die with the test, so none fires in the next one.
    QObject vigia;
    bool agiu = false;
    QTimer::singleShot(0, [&] {
        agiu = true;
        QCoreApplication::processEvents();
        auto* valor = qobject_cast<QLineEdit*>(zepta::test::FrontEndQt().WidgetOf(*detalhe.DBEdit7));
        ASSERT_NE(valor, nullptr);
        EXPECT_EQ(valor->text().toStdString(), "1.500,00");
        auto* numero = qobject_cast<QLineEdit*>(zepta::test::FrontEndQt().WidgetOf(*detalhe.DBEdit1));
        ASSERT_NE(numero, nullptr);
        QTest::mouseClick(numero, Qt::LeftButton);
        QTest::keyClicks(numero, "OC-77");
        EXPECT_EQ(numero->text().toStdString(), "OC-77");
        auto* grava = qobject_cast<QToolButton*>(zepta::test::FrontEndQt().WidgetOf(*detalhe.B_Grava));
        ASSERT_NE(grava, nullptr);
        // A message box that comes up instead would end the test as a failure, not a hang.
        QTimer::singleShot(2000, &vigia, [] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                for (auto* l : m->findChildren<QLabel*>())
                    ADD_FAILURE() << l->text().toStdString();
                m->close();
            }
        });
        grava->click();
    });
    detalhe.ShowModal();
    EXPECT_TRUE(agiu);
    EXPECT_EQ(lista->TituloGravado(), chave);
    EXPECT_EQ(db().queryValue("SELECT NUMERO_TITULO FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                              {{"k", Value(chave)}})
                  .asText(),
              "OC-77");
    lista->Free();
}

} // namespace
