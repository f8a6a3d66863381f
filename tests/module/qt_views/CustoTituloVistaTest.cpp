// The cost distribution of a title on real Qt widgets: on the detail of a new title of 1.000,00,
// the "Distribuição Financeira" tab, "A&diciona" opens the cost row dialog proposing the whole
// value; a commitment typed there and "&Grava" store the row, and the tab's
// totals show it distributed.
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Custo.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::payables::F_Titulo_Pagar_Detalhe;
using zepta::payables::F_Titulo_Pagar_Detalhe_Custo;
using zepta::payables::TF_Titulo_Pagar;
using zepta::test::DigitaSobre;
using zepta::test::WidgetQt;

class CustoTituloVista : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"ordem_compra.sql", "titulo_pagar.sql"}; }
};

// A message box that comes up instead ends the test as a failure, not a hang.
void falhaSeAparecerMensagem(QObject& vigia)
{
    QTimer::singleShot(15000, &vigia, [] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            for (auto* l : m->findChildren<QLabel*>())
                ADD_FAILURE() << l->text().toStdString();
            m->close();
        }
    });
}

TEST_F(CustoTituloVista, AdicionaLinhaPeloDialogoEDistribuiOValor)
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
    q.FieldByName("NUMERO_TITULO").SetAsString("OC-90");
    q.FieldByName("VALOR").SetAsFloat(1000);
    auto& detalhe = *F_Titulo_Pagar_Detalhe;
    detalhe.AtivaOuDesativa = true;
    // The watch's timers die with the test, so none fires in the next one.
    QObject vigia;
    bool viuDialogo = false;
    std::string proposto, distribuido;
    // Where the first tab sits in the strip once the cost tab is chosen and once a row is added: a
    // hidden last tab once pushed the strip right, two tabs left in sight.
    int inicioAoEscolher = -1, inicioAposAdicionar = -1;
    QTimer::singleShot(0, [&] {
        QCoreApplication::processEvents();
        auto* abas = WidgetQt(*detalhe.PageControl1)->findChild<QTabWidget*>();
        if (abas == nullptr)
            abas = qobject_cast<QTabWidget*>(WidgetQt(*detalhe.PageControl1));
        ASSERT_NE(abas, nullptr);
        abas->setCurrentIndex(1);
        QCoreApplication::processEvents();
        inicioAoEscolher = abas->tabBar()->tabRect(0).left();
        QTimer::singleShot(0, [&] {
            QCoreApplication::processEvents();
            ASSERT_NE(F_Titulo_Pagar_Detalhe_Custo, nullptr);
            auto& custo = *F_Titulo_Pagar_Detalhe_Custo;
            viuDialogo = true;
            proposto = qobject_cast<QLineEdit*>(WidgetQt(*custo.DBEdit1))->text().toStdString();
            DigitaSobre(*custo.DBEdit3, "3102");
            falhaSeAparecerMensagem(vigia);
            qobject_cast<QToolButton*>(WidgetQt(*custo.B_Grava))->click();
        });
        falhaSeAparecerMensagem(vigia);
        auto* adiciona = qobject_cast<QToolButton*>(WidgetQt(*detalhe.Custos.B_AdicionaCusto));
        ASSERT_NE(adiciona, nullptr);
        adiciona->click();
        QCoreApplication::processEvents();
        distribuido = qobject_cast<QLabel*>(WidgetQt(*detalhe.Custos.lblDistribuido))->text().toStdString();
        inicioAposAdicionar = abas->tabBar()->tabRect(0).left();
        detalhe.Close();
    });
    detalhe.ShowModal();
    EXPECT_TRUE(viuDialogo);
    EXPECT_EQ(proposto, "1000"); // the focused value field shows its editing text
    EXPECT_EQ(distribuido, "1.000,00");
    EXPECT_EQ(inicioAoEscolher, 0);
    EXPECT_EQ(inicioAposAdicionar, 0);
    EXPECT_EQ(db().queryValue("SELECT SUM(VALOR) FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k"
                              " AND CODIGO_EMPENHO = '3102' AND CODIGO_OBJETO_CUSTO IS NULL",
                              {{"k", Value(chave)}})
                  .asNumber(),
              1000);
    lista->Free();
}

} // namespace
