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
using zepta::payables::TF_Titulo_Pagar_Detalhe_Custo;
using zepta::test::DigitaSobre;
using zepta::test::WidgetQt;

class CustoTituloVista : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"ordem_compra.sql", "titulo_pagar.sql"}; }
    void TearDown() override
    {
        if (lista)
            lista->Free();
        TelaQt::TearDown();
    }
    // A new title of 1.000,00 of the demo supplier, numbered `numero`, in the list; its key.
    double tituloNovo(const char* numero)
    {
        db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
        lista = ui::TForm::Create<TF_Titulo_Pagar>(nullptr);
        lista->Q_Empresa.Open();
        lista->AbreVazio();
        auto& q = lista->Q_TituloPagar;
        q.Insert();
        q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(1001);
        q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("João da Silva Pecuária");
        q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(sys::dateOf(sys::Clock::now()) + 10);
        q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(sys::dateOf(sys::Clock::now()) + 10);
        q.FieldByName("ORIGEM").SetAsString("A");
        q.FieldByName("NUMERO_TITULO").SetAsString(numero);
        q.FieldByName("VALOR").SetAsFloat(1000);
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
        return q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    }
    TF_Titulo_Pagar* lista = nullptr;
};

// The detail's cost tab chosen on its drawn tab strip; the strip.
QTabWidget* escolheAbaDeCustos()
{
    auto& detalhe = *F_Titulo_Pagar_Detalhe;
    QCoreApplication::processEvents();
    auto* abas = WidgetQt(*detalhe.PageControl1)->findChild<QTabWidget*>();
    if (abas == nullptr)
        abas = qobject_cast<QTabWidget*>(WidgetQt(*detalhe.PageControl1));
    if (abas == nullptr)
        return nullptr;
    abas->setCurrentIndex(1);
    QCoreApplication::processEvents();
    return abas;
}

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
    const double chave = tituloNovo("OC-90");
    auto& detalhe = *F_Titulo_Pagar_Detalhe;
    // The watch's timers die with the test, so none fires in the next one.
    QObject vigia;
    bool viuDialogo = false;
    std::string proposto, distribuido;
    // Where the first tab sits in the strip once the cost tab is chosen and once a row is added: a
    // hidden last tab once pushed the strip right, two tabs left in sight.
    int inicioAoEscolher = -1, inicioAposAdicionar = -1;
    QTimer::singleShot(0, [&] {
        QTabWidget* abas = escolheAbaDeCustos();
        ASSERT_NE(abas, nullptr);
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
}

// In the unified chart a commitment typed in the cost row dialog that names no ledger account
// leaves the row without a cost object: the object shown before is cleared and its field locked.
TEST_F(CustoTituloVista, ContaSemContaContabilLimpaOObjetoDeCusto)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET PLANO_CONTAS_UNIFICADO = 1");
    tituloNovo("OC-91");
    auto& detalhe = *F_Titulo_Pagar_Detalhe;
    zepta::test::VigiaModal vigia;
    bool viuDialogo = false;
    std::string objeto = "(not read)";
    bool objetoTravado = false;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(escolheAbaDeCustos(), nullptr);
        QTimer::singleShot(0, [&] {
            QCoreApplication::processEvents();
            ASSERT_NE(F_Titulo_Pagar_Detalhe_Custo, nullptr);
            auto& custo = *F_Titulo_Pagar_Detalhe_Custo;
            viuDialogo = true;
            custo.MainTable->FieldByName("CODIGO_OBJETO_CUSTO").SetAsInteger(10);
            custo.MainTable->FieldByName("DESCRICAO_OBJETO_CUSTO").SetAsString("(10) Objeto anterior");
            // No ledger account numbered so: the commitment is refused, and the object goes.
            zepta::test::RespondeMensagem(QString::fromUtf8("Esta conta contábil pode não estar cadastrada"));
            DigitaSobre(*custo.DBEdit3, "4101");
            QTest::keyClick(WidgetQt(*custo.DBEdit3), Qt::Key_Tab);
            QCoreApplication::processEvents();
            auto* campo = qobject_cast<QLineEdit*>(WidgetQt(*custo.DBEdit2));
            ASSERT_NE(campo, nullptr);
            objeto = campo->text().toStdString();
            objetoTravado = campo->isReadOnly();
            custo.MainTable->Cancel();
            custo.Close();
        });
        auto* adiciona = qobject_cast<QToolButton*>(WidgetQt(*detalhe.Custos.B_AdicionaCusto));
        ASSERT_NE(adiciona, nullptr);
        adiciona->click();
        QCoreApplication::processEvents();
        detalhe.Close();
    });
    detalhe.ShowModal();
    EXPECT_TRUE(viuDialogo);
    EXPECT_EQ(objeto, "");
    EXPECT_TRUE(objetoTravado);
}

// Esc on the cost row dialog of a new row left as it came up closes it without asking; once a
// value is typed over the proposed one, Esc asks whether to save it.
TEST_F(CustoTituloVista, EscNumaLinhaNovaIntocadaFechaSemPerguntar)
{
    const double chave = tituloNovo("OC-92");
    auto& detalhe = *F_Titulo_Pagar_Detalhe;
    zepta::test::VigiaModal vigia;
    int dialogos = 0;
    bool fechouIntocada = false, fechouAlterada = false;
    // Esc on the dialog's value field; whether the dialog went.
    auto esc = [](TF_Titulo_Pagar_Detalhe_Custo& custo) {
        QWidget* valor = WidgetQt(*custo.DBEdit1);
        QApplication::setActiveWindow(valor->window());
        valor->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(valor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        return !custo.Visible() || custo.GetModalResult() != ui::mrNone;
    };
    QTimer::singleShot(0, [&] {
        ASSERT_NE(escolheAbaDeCustos(), nullptr);
        auto* adiciona = qobject_cast<QToolButton*>(WidgetQt(*detalhe.Custos.B_AdicionaCusto));
        ASSERT_NE(adiciona, nullptr);
        QTimer::singleShot(0, [&] {
            QCoreApplication::processEvents();
            ASSERT_NE(F_Titulo_Pagar_Detalhe_Custo, nullptr);
            ++dialogos;
            fechouIntocada = esc(*F_Titulo_Pagar_Detalhe_Custo);
            if (!fechouIntocada)
                F_Titulo_Pagar_Detalhe_Custo->Close();
        });
        adiciona->click();
        QCoreApplication::processEvents();
        QTimer::singleShot(0, [&] {
            QCoreApplication::processEvents();
            ASSERT_NE(F_Titulo_Pagar_Detalhe_Custo, nullptr);
            auto& custo = *F_Titulo_Pagar_Detalhe_Custo;
            ++dialogos;
            DigitaSobre(*custo.DBEdit1, "250");
            zepta::test::RespondeMensagem(QString::fromUtf8("Dados alterados. Deseja gravar o registro?"), 1);
            fechouAlterada = esc(custo);
            if (!fechouAlterada)
                custo.Close();
        });
        adiciona->click();
        QCoreApplication::processEvents();
        detalhe.Close();
    });
    detalhe.ShowModal();
    EXPECT_EQ(dialogos, 2);
    EXPECT_TRUE(fechouIntocada);
    EXPECT_TRUE(fechouAlterada) << "answered No";
    EXPECT_EQ(zepta::test::MensagensEsperadas(), 0) << "the question was asked once";
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                              {{"k", Value(chave)}})
                  .asNumber(),
              0);
}

} // namespace
