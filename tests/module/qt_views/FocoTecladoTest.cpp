// The keyboard and the focus mark on the order's windows, through real Qt widgets: a tab's
// underlined letter chooses its page; Left and Right turn the pages of every tab strip; a click on
// a tab inside another page control's page marks the strip clicked; after "Localiza" the keyboard
// stands on the list.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/settlement/U_Acerto.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "module/purchase_orders/workspace/U_OrdemCompraPesquisa.h"
#include "platform/ui/Application.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace po = zepta::purchase_orders;
using zepta::test::WidgetQt;

class FocoTeclado : public zepta::test::JanelasDaOrdemQt {
protected:
    void TearDown() override
    {
        for (ui::TForm* f : abertas_)
            f->Free();
        JanelasDaOrdemQt::TearDown();
    }
    // Shown with the keyboard, freed at the end.
    template <class Tela> Tela* mostra(Tela* tela)
    {
        abertas_.push_back(tela);
        tela->ShowForm();
        QApplication::setActiveWindow(WidgetQt(*tela));
        QCoreApplication::processEvents();
        return tela;
    }
    po::TF_OrdemCompraDetalhe* detalhe()
    {
        return mostra(static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application())));
    }
    // The strip of a page control, and whether the mark stands round it.
    static QTabBar* faixa(ui::TPageControl& abas) { return qobject_cast<QTabWidget*>(WidgetQt(abas))->tabBar(); }
    static bool marcada(ui::TPageControl& abas)
    {
        QTabBar* f = faixa(abas);
        const QWidget* marca = zepta::test::MarcaEmVolta(*f);
        return marca != nullptr && marca->height() < f->height() + 8;
    }

private:
    std::vector<ui::TForm*> abertas_;
};

// Alt+T chooses "&Tabela de Descontos" from wherever the keyboard is; the strip takes the keyboard
// when it stood on the page that went.
TEST_F(FocoTeclado, ATabsUnderlinedLetterChoosesItsPage)
{
    zepta::test::VigiaModal vigia;
    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTROLE_DESCONTO = 1 WHERE CODIGO_EMPRESA = 1");
    po::TF_OrdemCompraDetalhe* d = detalhe();
    ASSERT_TRUE(d->tabTabelaDesconto->TabVisible());
    d->pageControlItens->SetActivePage(d->tabItens);
    QCoreApplication::processEvents();
    for (ui::TWinControl* onde : std::vector<ui::TWinControl*> {d->pageControlItens, d->PageControl2}) {
        SCOPED_TRACE(onde->Name());
        d->pageControlItens->SetActivePage(d->tabItens);
        onde->SetFocus();
        QCoreApplication::processEvents();
        zepta::test::Tecla(Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(d->pageControlItens->ActivePage(), d->tabTabelaDesconto);
        EXPECT_EQ(faixa(*d->pageControlItens)->tabText(faixa(*d->pageControlItens)->currentIndex()),
                  QString::fromUtf8("&Tabela de Descontos"));
    }
    // From a control on the page that goes: the keyboard goes to the strip, with its mark.
    d->pageControlItens->SetActivePage(d->tabItens);
    auto* itens = d->FindComponent<ui::TWinControl>("DBGrid13");
    ASSERT_NE(itens, nullptr);
    itens->SetFocus();
    QCoreApplication::processEvents();
    zepta::test::Tecla(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(d->pageControlItens->ActivePage(), d->tabTabelaDesconto);
    EXPECT_EQ(d->ActiveControl(), d->pageControlItens);
    EXPECT_EQ(QApplication::focusWidget(), faixa(*d->pageControlItens));
    EXPECT_TRUE(marcada(*d->pageControlItens));
}

// Left and Right on a strip choose the tab beside, as a click does, the keyboard staying on the
// strip; past the last tab nothing turns. The order search's strip as the detail's two.
TEST_F(FocoTeclado, LeftAndRightOnEveryTabStripTurnItsPages)
{
    zepta::test::VigiaModal vigia;
    zepta::frame::Ex_F_OrdemCompra(false);
    auto* pesquisa =
        ui::TForm::Create<po::TF_OrdemCompraPesquisa>(po::F_OrdemCompra, po::F_OrdemCompra->ContextoDaPesquisa());
    struct Caso {
        ui::TForm* tela;
        ui::TPageControl* abas;
    };
    mostra(pesquisa);
    std::vector<Caso> casos = {{pesquisa, pesquisa->PageControl1}};
    po::TF_OrdemCompraDetalhe* d = detalhe();
    casos.push_back({d, d->pageControlItens});
    casos.push_back({d, d->PageControl2});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tela->Name() + "." + c.abas->Name());
        QApplication::setActiveWindow(WidgetQt(*c.tela));
        c.abas->SetActivePageIndex(0);
        c.abas->SetFocus();
        QCoreApplication::processEvents();
        int mudou = 0;
        c.abas->OnChange = [&](ui::Component*) { ++mudou; };
        std::vector<int> visiveis;
        for (int i = 0; i < c.abas->PageCount(); ++i)
            if (c.abas->Pages(i)->TabVisible())
                visiveis.push_back(i);
        ASSERT_GE(visiveis.size(), 2u);
        for (std::size_t k = 1; k < visiveis.size(); ++k) {
            zepta::test::Tecla(Qt::Key_Right);
            EXPECT_EQ(c.abas->ActivePageIndex(), visiveis[k]);
        }
        zepta::test::Tecla(Qt::Key_Right);
        EXPECT_EQ(c.abas->ActivePageIndex(), visiveis.back()) << "past the last tab";
        zepta::test::Tecla(Qt::Key_Left);
        EXPECT_EQ(c.abas->ActivePageIndex(), visiveis[visiveis.size() - 2]);
        EXPECT_EQ(mudou, int(visiveis.size()));
        EXPECT_EQ(c.tela->ActiveControl(), c.abas);
        EXPECT_EQ(QApplication::focusWidget(), faixa(*c.abas));
        c.abas->OnChange = nullptr;
    }
}

// A click on the inner "Forma de Pagamento" tab gives that strip the keyboard and the mark, not
// the detail's outer strip; so does a click on an outer tab.
TEST_F(FocoTeclado, AClickOnATabMarksTheStripClicked)
{
    zepta::test::VigiaModal vigia;
    po::TF_OrdemCompraDetalhe* d = detalhe();
    d->PageControl2->SetActivePage(d->TabSheet2);
    d->pageControlItens->SetActivePage(d->tabItens);
    QCoreApplication::processEvents();
    const auto clica = [](ui::TPageControl& abas, ui::TTabSheet& aba) {
        QTabBar* f = faixa(abas);
        int i = -1;
        for (int k = 0; k < f->count(); ++k)
            if (f->tabText(k) == QString::fromStdString(aba.Caption()))
                i = k;
        ASSERT_GE(i, 0) << aba.Caption();
        QTest::mouseClick(f, Qt::LeftButton, {}, f->tabRect(i).center());
        QCoreApplication::processEvents();
    };
    clica(*d->pageControlItens, *d->tabFormaPagamento);
    EXPECT_EQ(d->pageControlItens->ActivePage(), d->tabFormaPagamento);
    EXPECT_EQ(d->ActiveControl(), d->pageControlItens);
    EXPECT_EQ(QApplication::focusWidget(), faixa(*d->pageControlItens));
    EXPECT_TRUE(marcada(*d->pageControlItens));
    EXPECT_FALSE(marcada(*d->PageControl2));
    clica(*d->PageControl2, *d->TabSheet5);
    EXPECT_EQ(d->PageControl2->ActivePage(), d->TabSheet5);
    EXPECT_EQ(d->ActiveControl(), d->PageControl2);
    EXPECT_TRUE(marcada(*d->PageControl2));
}

// After "Localiza" the keyboard stands on the list: the settlements' grid, the workspace's
// calendar.
TEST_F(FocoTeclado, AfterLocalizaTheKeyboardStandsOnTheList)
{
    zepta::test::VigiaModal vigia;
    auto* acerto = mostra(static_cast<po::TF_Acerto*>(po::AcertoDemonstracao(&ui::Application())));
    zepta::test::Clica(*acerto->B_Localiza);
    ASSERT_NE(acerto->ActiveControl(), nullptr);
    EXPECT_EQ(acerto->ActiveControl(), acerto->DBGrid1);
    EXPECT_EQ(QApplication::focusWidget(), WidgetQt(*acerto->DBGrid1));
    acerto->Close();

    zepta::frame::Ex_F_OrdemCompra(false);
    po::TF_OrdemCompra* tela = po::F_OrdemCompra;
    QApplication::setActiveWindow(WidgetQt(*tela));
    QCoreApplication::processEvents();
    zepta::test::Clica(*tela->B_Localiza);
    EXPECT_EQ(tela->ActiveControl(), tela->DBPlanner2);
    EXPECT_EQ(QApplication::focusWidget(), WidgetQt(*tela->DBPlanner2));
}

} // namespace
