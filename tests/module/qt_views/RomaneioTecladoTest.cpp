// The slip button of the order detail's lots tab on real Qt widgets: with layout J configured, a
// click on the drawn button opens the print dialog on the system's printers (print commands stood
// in for on the PATH) and sends the lot's "ROMANEIO DE ABATE" raw to the printer and copies chosen;
// Esc sends nothing, and without a printer a message says so; with layout N
// it previews the slaughter slip, whose window closes again. ZEPTA_ROMANEIO_PNG names a file for
// the picture of the preview (a run under Xvfb to look at).
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/support/ImpressorasFalsas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace po = zepta::purchase_orders;

class RomaneioTeclado : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", "ordem_compra_lotes.sql"};
    }
    void TearDown() override
    {
        if (detalhe)
            detalhe->Free();
        TelaQt::TearDown();
    }
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
};

TEST_F(RomaneioTeclado, TheDrawnSlipButtonPrintsLayoutJThroughThePrintDialog)
{
    const double lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
    db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                 " ID_CLASSIFICACAO_PESAGEM, CARCACA1, PESO1, CARCACA2, PESO2, ID_TIPIFICACAO_GADO,"
                 " ID_QUALIDADE_CARCACA, PERCENTUAL_DESCONTO_PESO) VALUES (1, :l, 1, 1, 1, 120, 2, 118, 101, 1, 2)",
                 {{"l", db::Value(lote)}});
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = 'LAYOUT_J'");
    // the system's print commands, stood in for on the PATH
    zepta::test::ImpressorasFalsas lp(std::filesystem::path(folder()) / "lp", {"Laser", "Matricial"}, "Laser");

    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    detalhe->Show();
    detalhe->PageControl2->SetActivePage(detalhe->TabSheet12);
    detalhe->PageControl2Change(detalhe->PageControl2);
    QCoreApplication::processEvents();
    auto* botao = qobject_cast<QAbstractButton*>(
        zepta::test::FrontEndQt().WidgetOf(*ControlesDe(PartesDe(detalhe->Lotes).Romaneio).SpeedButton3));
    ASSERT_NE(botao, nullptr);
    ASSERT_TRUE(botao->isVisible());
    ASSERT_TRUE(botao->isEnabled());
    zepta::test::VigiaModal vigia;

    // the dialog lists the system's printers, the default chosen; the other one and two copies
    QStringList listadas;
    zepta::test::QuandoModal([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Imprimir"));
        auto* impressora = w->findChild<QComboBox*>(QStringLiteral("impressora"));
        auto* copias = w->findChild<QSpinBox*>(QStringLiteral("copias"));
        ASSERT_NE(impressora, nullptr);
        ASSERT_NE(copias, nullptr);
        for (int i = 0; i < impressora->count(); ++i)
            listadas << impressora->itemText(i);
        EXPECT_EQ(impressora->currentText(), QStringLiteral("Laser"));
        impressora->setCurrentIndex(impressora->findText(QStringLiteral("Matricial")));
        copias->selectAll();
        QTest::keyClicks(copias, QStringLiteral("2"));
        QTest::keyClick(w, Qt::Key_Return);
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(listadas, (QStringList {QStringLiteral("Laser"), QStringLiteral("Matricial")}));
    auto trabalhos = lp.Trabalhos();
    ASSERT_EQ(trabalhos.size(), 1u);
    EXPECT_NE(trabalhos[0].argumentos.find("-d\nMatricial\n-n\n2\n"), std::string::npos) << trabalhos[0].argumentos;
    EXPECT_NE(trabalhos[0].argumentos.find("-o\nraw\n"), std::string::npos);
    EXPECT_NE(trabalhos[0].bytes.find("ROMANEIO DE ABATE"), std::string::npos);
    EXPECT_NE(trabalhos[0].bytes.find("233,24"), std::string::npos) << "the weighing after its 2 % discount";

    // Esc cancels: nothing is sent
    zepta::test::QuandoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::mouseClick(botao, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(lp.Trabalhos().size(), 1u);

    // no printer configured: the message, and nothing sent
    lp.Define({}, "");
    zepta::test::RespondeMensagem(QString::fromUtf8("Nenhuma impressora está configurada neste computador."));
    QTest::mouseClick(botao, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(lp.Trabalhos().size(), 1u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RomaneioTeclado, TheDrawnSlipButtonPreviewsLayoutN)
{
    const double lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
    for (const char* sql :
         {"INSERT INTO ZEPTA_PEC.IDADE (ID_IDADE, CODIGO_IDADE, DESCRICAO) VALUES (1, '2D', '24 a 36 meses')",
          "INSERT INTO ZEPTA_PEC.TIPIFICACAO_CARCACA (ID_TIPIFICACAO_CARCACA, DESCRICAO) VALUES (1, 'Inteiro')",
          "INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
          " ID_CLASSIFICACAO_PESAGEM, CARCACA1, PESO1, CARCACA2, PESO2, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA)"
          " VALUES (1, :l, 1, 1, 1, 120, 2, 118, 101, 1)",
          "INSERT INTO ZEPTA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_CARCACA_PESAGEM, SEQUENCIA_ABATE, ID_ESPECIE,"
          " ID_QUALIDADE, ID_TIPIFICACAO, ID_IDADE, ID_TIPIFICACAO_CARCACA, SEXO) VALUES (1, 1, 1, 1, 1, 101, 1, 1,"
          " 'F')",
          "UPDATE ZEPTA.CONFIG_ZEPTA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = 'LAYOUT_N'"})
        db().execute(sql, {{"l", db::Value(lote)}});

    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    detalhe->Show();
    detalhe->PageControl2->SetActivePage(detalhe->TabSheet12);
    detalhe->PageControl2Change(detalhe->PageControl2);
    QCoreApplication::processEvents();
    auto* botao = qobject_cast<QAbstractButton*>(
        zepta::test::FrontEndQt().WidgetOf(*ControlesDe(PartesDe(detalhe->Lotes).Romaneio).SpeedButton3));
    ASSERT_NE(botao, nullptr);
    zepta::test::VigiaModal vigia;
    bool visto = false;
    zepta::test::QuandoModal([&](QWidget* w) {
        visto = true;
        EXPECT_EQ(w->windowTitle().toStdString(), "Visualização");
        EXPECT_GT(w->width(), 400);
        if (const char* png = std::getenv("ZEPTA_ROMANEIO_PNG"))
            w->grab().save(png);
        w->close();
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(visto) << "the preview came up";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
