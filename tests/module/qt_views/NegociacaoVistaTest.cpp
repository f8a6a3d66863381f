// The order detail's live-weight lot negotiation on real Qt widgets: the grid's band headings
// drawn over their columns, the farm weight and the negotiated yield typed into their cells, and
// the lot's row stored when it is left.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/GridView.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/support/Pixels.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace po = zepta::purchase_orders;

class NegociacaoVista : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", "ordem_compra_lotes.sql"};
    }
    // The first pending order bought by live weight, its lots' negotiation tab shown.
    void SetUp() override
    {
        TelaQt::SetUp();
        id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                             " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                 .asNumber();
        db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0 WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"id", db::Value(id)}});
        db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VISUALIZA_NEGOCIACAO_PESO_VIVO = 1,"
                     " NEGOCIACAO_PESO_VIVO_LOTE = 1 WHERE CODIGO_EMPRESA = 1");
        lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :id",
                               {{"id", db::Value(id)}})
                   .asNumber();
        detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
        detalhe->Show();
        detalhe->PageControl1->SetActivePage(detalhe->TabPesoVivoLote);
        QCoreApplication::processEvents();
        grade =
            qobject_cast<QTableView*>(zepta::test::FrontEndQt().WidgetOf(*ControlesDe(detalhe->Negociacao).cxGrid6));
        if (grade)
            grade->window()->activateWindow();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (detalhe) {
            detalhe->Negociacao.Q_LoteAbateNegociacao.Cancel();
            detalhe->Free();
        }
        TelaQt::TearDown();
    }
    int coluna(const char* campo) const
    {
        const auto cols = ControlesDe(detalhe->Negociacao).cxGrid6DBBandedTableView1->VisibleColumns();
        return int(std::find(cols.begin(), cols.end(),
                             ControlesDe(detalhe->Negociacao).cxGrid6DBBandedTableView1->GetColumnByFieldName(campo)) -
                   cols.begin());
    }
    QRect celula(int linha, const char* campo) const
    {
        return grade->visualRect(grade->model()->index(linha, coluna(campo)));
    }
    double doLote(const char* coluna)
    {
        return db()
            .queryValue(std::string("SELECT ") + coluna + " FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                        {{"l", db::Value(lote)}})
            .asNumber();
    }
    double id = 0, lote = 0;
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
    QTableView* grade = nullptr;
};

TEST_F(NegociacaoVista, TheBandsAreDrawnAndTheFarmWeightAndYieldAreTypedAndStored)
{
    ASSERT_NE(grade, nullptr);
    ASSERT_GT(lote, 0);
    ui::TcxGridDBBandedTableView& v = *ControlesDe(detalhe->Negociacao).cxGrid6DBBandedTableView1;
    ASSERT_GE(grade->model()->rowCount(), 1);
    std::vector<std::string> bandas;
    for (const auto& h : v.BandHeadings())
        bandas.push_back(h.Caption);
    EXPECT_EQ(bandas, (std::vector<std::string> {"", "Peso Origem", "Abate", "Rendimento (%)"}));
    // each titled band's caption is drawn in the strip over its columns
    const QImage img = grade->grab().toImage();
    QHeaderView* h = grade->horizontalHeader();
    for (auto [primeira, ultima] : {std::pair {"PESO_FAZENDA", "PESO_FAZENDA_LIQUIDO"},
                                    {"PESO_ABATE", "PESO_ABATE"},
                                    {"RENDIMENTO_NEGOCIADO", "RENDIMENTO"}}) {
        const int x0 = h->geometry().left() + h->sectionViewportPosition(coluna(primeira));
        const int x1 =
            h->geometry().left() + h->sectionViewportPosition(coluna(ultima)) + h->sectionSize(coluna(ultima));
        EXPECT_GT(zepta::test::DarkPixels(img, QRect(x0 + 2, h->geometry().top() - 18, x1 - x0 - 4, 16)), 30)
            << primeira;
    }

    zepta::test::VigiaModal vigia;
    // the farm weight: a click on its cell, the digits typed open its editor, Tab hands them over
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula(0, "PESO_FAZENDA").center());
    QCoreApplication::processEvents();
    zepta::test::Teclas("10000");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "\"Fazenda\" opens an editor";
    zepta::test::Tecla(Qt::Key_Tab);
    EXPECT_FALSE(v.Editing());
    EXPECT_DOUBLE_EQ(detalhe->Negociacao.Q_LoteAbateNegociacao.FieldByName("PESO_FAZENDA").AsFloat(), 10000);
    // the negotiated yield, with F2, and the row left downwards: stored
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula(0, "RENDIMENTO_NEGOCIADO").center());
    QCoreApplication::processEvents();
    zepta::test::Tecla(Qt::Key_F2);
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "\"Negociado\" opens an editor";
    zepta::test::Teclas("54");
    zepta::test::Tecla(Qt::Key_Down);
    if (grade->model()->rowCount() > 1) {
        EXPECT_EQ(v.FocusedRowIndex(), 1);
    }
    EXPECT_EQ(detalhe->Negociacao.Q_LoteAbateNegociacao.State(), db::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(doLote("PESO_FAZENDA"), 10000);
    EXPECT_DOUBLE_EQ(doLote("RENDIMENTO_NEGOCIADO"), 54);
}

// A negative farm weight typed in its cell and left with Enter: the error dialog names the column
// and the value, the editor stays, and the lot and its prices are as they were.
TEST_F(NegociacaoVista, ANegativeFarmWeightIsRefusedOnLeavingItsCellNamingTheColumn)
{
    ASSERT_NE(grade, nullptr);
    ASSERT_GT(lote, 0);
    ui::TcxGridDBBandedTableView& v = *ControlesDe(detalhe->Negociacao).cxGrid6DBBandedTableView1;
    const double antes = doLote("NVL(PESO_FAZENDA, -1)");
    const auto precos = [this] {
        return db()
            .queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = :l",
                        {{"l", db::Value(lote)}})
            .asInteger();
    };
    const auto precosAntes = precos();
    zepta::test::VigiaModal vigia;
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula(0, "PESO_FAZENDA").center());
    QCoreApplication::processEvents();
    zepta::test::Teclas("-500");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "\"Fazenda\" opens an editor";
    std::string mensagem;
    zepta::test::RespondeErro(mensagem);
    zepta::test::Tecla(Qt::Key_Return);
    EXPECT_EQ(mensagem, "Valor deve ser maior que zero: -500 (campo \"Fazenda\")");
    EXPECT_TRUE(v.Editing()) << "the editor stays with what was typed";
    zepta::test::Tecla(Qt::Key_Escape);
    detalhe->Negociacao.Q_LoteAbateNegociacao.Cancel();
    EXPECT_DOUBLE_EQ(doLote("NVL(PESO_FAZENDA, -1)"), antes);
    EXPECT_EQ(precos(), precosAntes);
}

} // namespace
