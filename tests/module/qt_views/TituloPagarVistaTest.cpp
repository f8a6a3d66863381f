// The payable title of an advance on real Qt widgets: the detail shown modally over a new title,
// the number typed into its field, "&Grava" clicked; the title is stored with what was typed and
// the value field shows the amount.
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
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

    // The list form over a new title due in ten days, of the value given.
    TF_Titulo_Pagar* novoTitulo(double valor)
    {
        db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
        auto* lista = ui::TForm::Create<TF_Titulo_Pagar>(nullptr);
        lista->Q_Empresa.Open();
        lista->AbreVazio();
        auto& q = lista->Q_TituloPagar;
        q.Insert();
        q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(sys::dateOf(sys::Clock::now()) + 10);
        q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(sys::dateOf(sys::Clock::now()) + 10);
        q.FieldByName("VALOR").SetAsFloat(valor);
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
        return lista;
    }
    // Clicks "&Grava"; a message box that comes up instead ends the test as a failure, not a
    // hang (the watch's timer dies with `vigia`, so it fires in no later test).
    static void grava(QObject& vigia)
    {
        auto* grava = qobject_cast<QToolButton*>(zepta::test::FrontEndQt().WidgetOf(*F_Titulo_Pagar_Detalhe->B_Grava));
        ASSERT_NE(grava, nullptr);
        QTimer::singleShot(2000, &vigia, [] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                for (auto* l : m->findChildren<QLabel*>())
                    ADD_FAILURE() << l->text().toStdString();
                m->close();
            }
        });
        grava->click();
    }
};

TEST_F(TituloPagarVista, NumeroDigitadoEGravaGuardamOAdiantamento)
{
    auto* lista = novoTitulo(1500);
    auto& q = lista->Q_TituloPagar;
    const double chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(1001);
    q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("João da Silva Pecuária");
    q.FieldByName("ORIGEM").SetAsString("A");
    auto& detalhe = *F_Titulo_Pagar_Detalhe;
    // The watch's timers die with the test, so none fires in the next one.
    QObject vigia;
    bool agiu = false;
    QTimer::singleShot(0, [&] {
        agiu = true;
        QCoreApplication::processEvents();
        auto* valor = qobject_cast<QLineEdit*>(zepta::test::FrontEndQt().WidgetOf(*detalhe.Documento.DBEdit7));
        ASSERT_NE(valor, nullptr);
        EXPECT_EQ(valor->text().toStdString(), "1.500,00");
        auto* numero = qobject_cast<QLineEdit*>(zepta::test::FrontEndQt().WidgetOf(*detalhe.Partes.DBEdit1));
        ASSERT_NE(numero, nullptr);
        QTest::mouseClick(numero, Qt::LeftButton);
        QTest::keyClicks(numero, "OC-77");
        EXPECT_EQ(numero->text().toStdString(), "OC-77");
        grava(vigia);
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

TEST_F(TituloPagarVista, CamposDoCabecalhoAoSairComTab)
{
    auto* lista = novoTitulo(300);
    auto& q = lista->Q_TituloPagar;
    const double chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    auto& detalhe = *F_Titulo_Pagar_Detalhe;
    QObject vigia;
    bool agiu = false;
    QTimer::singleShot(0, [&] {
        agiu = true;
        QCoreApplication::processEvents();
        const auto edit = [&](ui::TControl& c) {
            return qobject_cast<QLineEdit*>(zepta::test::FrontEndQt().WidgetOf(c));
        };
        auto* fornecedor = edit(*detalhe.Partes.DBEdit2);
        auto* numero = edit(*detalhe.Partes.DBEdit1);
        ASSERT_NE(fornecedor, nullptr);
        ASSERT_NE(numero, nullptr);
        QTest::mouseClick(fornecedor, Qt::LeftButton);
        fornecedor->selectAll();
        QTest::keyClicks(fornecedor, "1001");
        QTest::keyClick(fornecedor, Qt::Key_Tab);
        EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").AsString(), "João da Silva Pecuária");
        auto* nome = qobject_cast<QLabel*>(zepta::test::FrontEndQt().WidgetOf(*detalhe.Partes.DBText_Fornecedor));
        ASSERT_NE(nome, nullptr);
        EXPECT_EQ(nome->text().toStdString(), "João da Silva Pecuária");
        QTest::mouseClick(numero, Qt::LeftButton);
        QTest::keyClicks(numero, "Nº 5ª");
        QTest::keyClick(numero, Qt::Key_Tab);
        EXPECT_EQ(numero->text().toStdString(), "N. 5.");
        grava(vigia);
    });
    detalhe.ShowModal();
    EXPECT_TRUE(agiu);
    EXPECT_EQ(db().queryValue("SELECT CODIGO_FORNECEDOR || ' ' || NUMERO_TITULO FROM ZEPTA_FIN.TITULO_PAGAR"
                              " WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                              {{"k", Value(chave)}})
                  .asText(),
              "1001 N. 5.");
    lista->Free();
}

} // namespace
