// The order detail on real Qt widgets on the smallest screen a buyer works on: the window opens as
// wide as its pages ask, so the header's long names show whole, and stays within the screen.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/DBControls.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace po = zepta::purchase_orders;
using zepta::test::DigitaSobre;
using zepta::test::Tecla;
using zepta::test::WidgetQt;

using DetalheLarguraVista = zepta::test::DetalheDaOrdemQt;

// Order 19's seller has the demo's longest name: on the Geral page its label shows it whole, and
// so does every other name or value the header's labels show; the window, frame and title bar
// included, lies within the screen's available area.
TEST_F(DetalheLarguraVista, OpensAsWideAsItsPagesAskSoTheSellersNameShowsWholeWithinTheScreen)
{
    const double id = 19;
    const std::string nome = db().queryValue("SELECT E.NOME FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                                             " JOIN ZEPTA_VEN.ENTIDADE E ON E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO"
                                             " WHERE O.ID_ORDEM_COMPRA_GADO = :id",
                                             {{"id", db::Value(id)}})
                                 .asText();
    ASSERT_EQ(nome, "Fazenda Santa Rita Agropecuária Ltda");
    po::TF_OrdemCompraDetalhe* detalhe = abre(id);
    ASSERT_NE(detalhe, nullptr);
    QWidget* janela = WidgetQt(*detalhe);
    ASSERT_TRUE(janela->isVisible());

    auto* vendedor = detalhe->FindComponent<ui::TDBText>("DBText4");
    ASSERT_NE(vendedor, nullptr);
    auto* rotulo = qobject_cast<QLabel*>(WidgetQt(*vendedor));
    ASSERT_NE(rotulo, nullptr);
    ASSERT_TRUE(rotulo->isVisible()) << "the seller is on the page the detail opens on";
    EXPECT_EQ(rotulo->text().toStdString(), nome);
    // the page it stands on shows its whole width, not scrolled
    for (QWidget* p = rotulo->parentWidget(); p != janela; p = p->parentWidget()) {
        if (auto* rolagem = qobject_cast<QScrollArea*>(p)) {
            EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0) << "the page scrolls across";
        }
    }
    const int precisa = QFontMetrics(rotulo->font()).horizontalAdvance(rotulo->text());
    EXPECT_GE(rotulo->width(), precisa) << "the seller's name is cut: " << rotulo->width() << " px for " << precisa
                                        << " in a window " << janela->width() << " px wide";

    // Every data text the window shows now shows whole.
    std::vector<ui::TDBText*> textos;
    for (ui::Component* c : detalhe->ComponentList())
        if (auto* t = dynamic_cast<ui::TDBText*>(c))
            textos.push_back(t);
    for (ui::TDBText* t : textos) {
        auto* l = qobject_cast<QLabel*>(WidgetQt(*t));
        if (l == nullptr || !l->isVisible() || l->wordWrap() || l->text().isEmpty())
            continue;
        EXPECT_GE(l->width(), QFontMetrics(l->font()).horizontalAdvance(l->text()))
            << t->Name() << " cuts \"" << l->text().toStdString() << "\"";
    }

    const QRect area = janela->screen()->availableGeometry();
    const QRect moldura = janela->frameGeometry();
    EXPECT_TRUE(area.contains(moldura)) << "the window lies at " << moldura.x() << "," << moldura.y() << " "
                                        << moldura.width() << "x" << moldura.height() << " on a screen area of "
                                        << area.width() << "x" << area.height();
}

// On a desktop the title bar leaves the detail less height than its pages ask: at the height it
// opens with under a plain window manager at 1366x768 the Geral page is taller than its room and
// scrolls down. Its scroll bar's width is added to the window's, so nothing scrolls across and the
// route's box at the page's right edge shows whole; a page that fits asks for no more (above).
TEST_F(DetalheLarguraVista, APageThatScrollsDownAsksForItsScrollBarSoNothingScrollsAcross)
{
    po::TF_OrdemCompraDetalhe* detalhe = abre(19, 728);
    ASSERT_NE(detalhe, nullptr);
    QWidget* janela = WidgetQt(*detalhe);
    ASSERT_TRUE(janela->isVisible());
    auto* roteiro = detalhe->FindComponent<ui::TControl>("gbRoteiro");
    ASSERT_NE(roteiro, nullptr);
    QWidget* caixa = WidgetQt(*roteiro);
    ASSERT_TRUE(caixa->isVisible()) << "the route's box is on the page the detail opens on";
    QScrollArea* pagina = nullptr;
    for (QWidget* p = caixa->parentWidget(); p != janela && !pagina; p = p->parentWidget())
        pagina = qobject_cast<QScrollArea*>(p);
    ASSERT_NE(pagina, nullptr);
    ASSERT_GT(pagina->verticalScrollBar()->maximum(), 0) << "the Geral page fits the window's height";
    ASSERT_TRUE(pagina->verticalScrollBar()->isVisible());

    EXPECT_EQ(pagina->horizontalScrollBar()->maximum(), 0)
        << "the Geral page scrolls across in a window " << janela->width() << " px wide";
    const QRect visto = pagina->viewport()->rect();
    const QRect ocupa(caixa->mapTo(pagina->viewport(), QPoint(0, 0)), caixa->size());
    EXPECT_TRUE(visto.contains(ocupa)) << "the Roteiro box lies at " << ocupa.left() << ".." << ocupa.right()
                                       << " in a page showing " << visto.left() << ".." << visto.right();
    EXPECT_TRUE(janela->screen()->availableGeometry().contains(janela->frameGeometry()));
}

// A name that comes only after the window opened, as a buyer types another seller's code: the
// label was given room enough for it, so it shows whole, and the code's field beside it stays put.
TEST_F(DetalheLarguraVista, ASellerTypedAfterTheWindowOpenedShowsItsNameWhole)
{
    po::TF_OrdemCompraDetalhe* detalhe = abre(27);
    ASSERT_NE(detalhe, nullptr);
    auto* codigo = detalhe->FindComponent<ui::TDBEdit>("DBEdit2");
    auto* vendedor = detalhe->FindComponent<ui::TDBText>("DBText4");
    ASSERT_NE(codigo, nullptr);
    ASSERT_NE(vendedor, nullptr);
    auto* rotulo = qobject_cast<QLabel*>(WidgetQt(*vendedor));
    ASSERT_NE(rotulo, nullptr);
    ASSERT_EQ(rotulo->text().toStdString(), "Antônio Ferreira de Souza");
    const QRect antes = WidgetQt(*codigo)->geometry();
    DigitaSobre(*codigo, "2002");
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(rotulo->text().toStdString(), "Fazenda Santa Rita Agropecuária Ltda");
    const int precisa = QFontMetrics(rotulo->font()).horizontalAdvance(rotulo->text());
    EXPECT_GE(rotulo->width(), precisa) << "the seller's name is cut: " << rotulo->width() << " px for " << precisa;
    EXPECT_EQ(WidgetQt(*codigo)->geometry(), antes);
}

} // namespace
