// The payable-title list and the installments on real Qt widgets: a search text typed and F9
// fill the grid with the titles found; on the detail of a stored title, "G&erar Parcelas" opens the
// installment dialog, the count typed, "&OK" and "Yes" store the series and the detail shows the
// last installment.
#include "module/payables/titles/U_GerarParcelasContasPagar.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/dataset/Field.h"
#include "platform/qt/TableModel.h"
#include "platform/sys/Clock.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/module/qt_views/TitulosNaVista.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::payables::F_GerarParcelasContasPagar;
using zepta::payables::F_Titulo_Pagar_Detalhe;
using zepta::payables::TF_Titulo_Pagar;
using zepta::test::Clica;
using zepta::test::QuandoModal;
using zepta::test::WidgetQt;

// Clicks the first button of the message box with this text as soon as it shows (the platform may
// show it in the box it used for the message before); none within a few seconds fails the test.
void RespondeQuandoAparecer(const QString& texto)
{
    ++zepta::test::MensagensEsperadas();
    auto inicio = std::chrono::steady_clock::now();
    auto* vez = new QTimer;
    QObject::connect(vez, &QTimer::timeout, [vez, inicio, texto] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const bool achou = box != nullptr && box->isVisible() && box->text().startsWith(texto);
        if (!achou && std::chrono::steady_clock::now() - inicio < std::chrono::seconds(5))
            return;
        vez->stop();
        vez->deleteLater();
        --zepta::test::MensagensEsperadas();
        if (!achou) {
            ADD_FAILURE() << "no message " << texto.toStdString();
            return;
        }
        box->buttons()[0]->click();
    });
    vez->start(10);
}

using TituloListaVista = zepta::test::TitulosNaVista;

TEST_F(TituloListaVista, TextoDigitadoEF9MostramOsTitulosAchados)
{
    zepta::test::VigiaModal vigia;
    lista->Show();
    QCoreApplication::processEvents();
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*lista->DBGrid1));
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->model()->rowCount(), 2);
    auto* busca = qobject_cast<QLineEdit*>(WidgetQt(*lista->Word_Search));
    ASSERT_NE(busca, nullptr);
    QTest::mouseClick(busca, Qt::LeftButton);
    QTest::keyClicks(busca, "rec");
    QTest::keyClick(busca, Qt::Key_F9);
    QCoreApplication::processEvents();
    EXPECT_EQ(grade->model()->rowCount(), 1);
    EXPECT_EQ(lista->Q_TituloPagar.FieldByName("NUMERO_TITULO").AsString(), "REC-20");
    lista->Hide();
}

// A double click on a row opens that title in the detail (the press of its first click must not
// lose the table's pressed cell); the "PagFor" column shows pictures.
TEST_F(TituloListaVista, DuploCliqueNaGradeAbreOTitulo)
{
    zepta::test::VigiaModal vigia;
    lista->Show();
    QCoreApplication::processEvents();
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*lista->DBGrid1));
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 2);
    // The "PagFor" cells show their picture, the form's own, loaded and drawn on every row.
    for (int linha : {0, 1})
        EXPECT_TRUE(grade->model()->index(linha, 10).data(platform::qt::RowTableModel::PictureRole).isValid());
    std::string aberto;
    QuandoModal([&](QWidget*) {
        aberto = qobject_cast<QLineEdit*>(WidgetQt(*F_Titulo_Pagar_Detalhe->Partes.DBEdit1))->text().toStdString();
        F_Titulo_Pagar_Detalhe->Close();
    });
    const QRect celula = grade->visualRect(grade->model()->index(1, 3));
    // As a person's double click comes: press, release, double click, release.
    QTest::mousePress(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(aberto, "REC-20");
    lista->Hide();
}

// The origin choices of the detail as the buyer sees them, by caption.
std::map<std::string, bool> OrigensNaTela()
{
    std::map<std::string, bool> r;
    for (auto* b : WidgetQt(*F_Titulo_Pagar_Detalhe->Origem.RG_Origem)->findChildren<QRadioButton*>())
        r[b->text().toStdString()] = b->isEnabled();
    return r;
}

// From the list screen a stand-alone title ("Outras Despesas") offers no other origin, when it
// opens and again after a change of tab; opened with the list hidden, as the purchase orders open
// a title, it keeps "Notas de Entradas", "Contratos" and "Previsões".
TEST_F(TituloListaVista, TituloAvulsoPelaListaSoOfereceOutrasDespesas)
{
    zepta::test::VigiaModal vigia;
    // The list never shown, as the purchase orders use it.
    lista->Q_Empresa.Open();
    lista->AbreTitulo(7001);
    std::map<std::string, bool> oculta;
    QuandoModal([&](QWidget*) {
        oculta = OrigensNaTela();
        F_Titulo_Pagar_Detalhe->Close();
    });
    lista->B_AlteraClick(nullptr);
    ASSERT_EQ(oculta.size(), 7u);
    for (const char* dentro : {"Notas de Entradas", "Contratos", "Outras Despesas", "Previsões"})
        EXPECT_TRUE(oculta.at(dentro)) << dentro;

    lista->Show();
    QCoreApplication::processEvents();
    std::map<std::string, bool> aoAbrir, aposAba;
    QuandoModal([&](QWidget*) {
        auto& d = *F_Titulo_Pagar_Detalhe;
        aoAbrir = OrigensNaTela();
        d.Origem.RG_Origem->SetItemEnabled(0, true);
        d.PageControl1->UserSelectPage(d.Favorecido.TS_Favorecido);
        QCoreApplication::processEvents();
        aposAba = OrigensNaTela();
        d.Close();
    });
    lista->B_AlteraClick(nullptr);
    for (const auto* vistas : {&aoAbrir, &aposAba}) {
        const auto& v = *vistas;
        ASSERT_EQ(v.size(), 7u);
        for (const char* fora :
             {"Notas de Entradas", "Contratos", "Adiantamento", "Previsões", "Conversão", "Folha Pagamento"})
            EXPECT_FALSE(v.at(fora)) << fora;
        EXPECT_TRUE(v.at("Outras Despesas"));
    }
    lista->Hide();
}

TEST_F(TituloListaVista, ParcelasDigitadasEConfirmadasPeloBotaoDoDetalhe)
{
    zepta::test::VigiaModal vigia;
    lista->Q_Empresa.Open();
    lista->AbreTitulo(7001);
    lista->Q_TituloPagar.Edit();
    auto& detalhe = *F_Titulo_Pagar_Detalhe;
    detalhe.AtivaOuDesativa = true;
    bool viu = false;
    std::string mostrado;
    QuandoModal([&](QWidget*) {
        QuandoModal([&](QWidget*) {
            auto& d = *F_GerarParcelasContasPagar;
            viu = true;
            auto* quantidade = qobject_cast<QLineEdit*>(WidgetQt(*d.Edit1));
            ASSERT_NE(quantidade, nullptr);
            QTest::mouseClick(quantidade, Qt::LeftButton);
            quantidade->selectAll();
            QTest::keyClicks(quantidade, "3");
            QuandoModal(
                [&](QWidget* w) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    ASSERT_NE(box, nullptr);
                    EXPECT_TRUE(box->text().startsWith(QString::fromUtf8("Confirma a criação das parcelas?")));
                    RespondeQuandoAparecer("Parcelas geradas com sucesso !");
                    box->buttons()[0]->click();
                },
                true);
            Clica(*d.B_OK);
            Clica(*d.B_Sair);
        });
        Clica(*detalhe.b_parcela);
        QCoreApplication::processEvents();
        mostrado = qobject_cast<QLineEdit*>(WidgetQt(*detalhe.Partes.DBEdit1))->text().toStdString();
        detalhe.Close();
    });
    detalhe.ShowModal();
    EXPECT_TRUE(viu);
    EXPECT_EQ(mostrado, "NF-13");
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.TITULO_PAGAR WHERE NUMERO_TITULO IN ('NF-11', 'NF-12',"
                              " 'NF-13') AND VALOR = 250")
                  .asInteger(),
              3);
}

} // namespace
