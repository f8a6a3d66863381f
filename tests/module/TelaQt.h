#pragma once
// For the tests that drive the module's screens on real Qt widgets (offscreen): one front end for
// the whole process, and a fixture with the library loaded and bound to a fresh demo database that
// holds the calendar's demo month.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "suitedb/SuiteDb.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TelaOffscreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zepta::test {

inline platform::qt::FrontEnd& FrontEndQt()
{
    // Offscreen on the smallest screen a buyer works on, unless ZEPTA_QT_ON_SCREEN asks for the
    // display (a run under Xvfb to look at).
    static auto* front = [] {
        const bool offscreen = std::getenv("ZEPTA_QT_ON_SCREEN") == nullptr;
        if (offscreen)
            TelaOffscreen(std::filesystem::temp_directory_path(), kTelaLargura, kTelaAltura);
        auto* f = new platform::qt::FrontEnd(offscreen); // the process's
        f->OnDialogUnderWriteLock([](const std::string& what) { ADD_FAILURE() << what; });
        return f;
    }();
    return *front;
}

class TelaQt : public DbTest {
protected:
    // The files of the calendar's demo data this database gets, in order.
    virtual std::vector<std::string> ArquivosDemo() const { return {"ordem_compra.sql"}; }
    // True: the demo database as the programs make it (every calendar file and the figures its
    // steps compute) in place of those files.
    virtual bool DemoDosProgramas() const { return false; }

    void SetUp() override
    {
        DbTest::SetUp();
        FrontEndQt();
        zepta::frame::CarregaBiblioteca();
        if (DemoDosProgramas())
            suitedb::addDemoCalendar(folder());
        else
            for (const std::string& arquivo : ArquivosDemo())
                loadDemoCalendar(folder(), arquivo);
        zepta::frame::DefineCriacaoOrdemCompra(zepta::purchase_orders::CriaOrdemCompra);
        zepta::frame::DBSync(&db());
    }
    void TearDown() override
    {
        zepta::frame::LibExit();
        zepta::frame::DefineCriacaoOrdemCompra(nullptr);
        platform::ui::Application().Reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        DbTest::TearDown();
    }
};

// The order detail on real widgets over the demo month with its orders' items, freed at the end.
class DetalheDaOrdemQt : public TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"ordem_compra.sql", "ordem_compra_detalhe.sql"}; }
    void TearDown() override
    {
        if (purchase_orders::F_OrdemCompraDetalhe)
            purchase_orders::F_OrdemCompraDetalhe->Free();
        TelaQt::TearDown();
    }
    // The detail of order `numero` opened from the workspace's list as Altera opens it, its window
    // active; with `altura`, the form asks for that height (a desktop whose title bars and panels
    // leave the window less room than the offscreen screen does).
    purchase_orders::TF_OrdemCompraDetalhe* abre(double numero, int altura = 0)
    {
        namespace po = purchase_orders;
        zepta::frame::Ex_F_OrdemCompra(false);
        po::TF_OrdemCompra* lista = po::F_OrdemCompra;
        EXPECT_TRUE(lista->MainTable.Locate("Número Ordem Compra", platform::db::Variant(numero)));
        platform::ui::Application().CreateForm(po::F_OrdemCompraDetalhe, po::ContextoDaLista(*lista));
        po::TF_OrdemCompraDetalhe* d = po::F_OrdemCompraDetalhe;
        d->PreparaAlteracao(lista->MainTable);
        if (altura > 0)
            d->SetClientHeight(altura);
        d->Show();
        QCoreApplication::processEvents();
        QWidget* janela = platform::qt::FrontEnd::Current()->WidgetOf(*d);
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        QCoreApplication::processEvents();
        return d;
    }
};

// The order's windows on real widgets: the demo month with its orders' items and, beside them,
// their lots (or the demo file the test names in their place).
class JanelasDaOrdemQt : public TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", ArquivoAoLado()};
    }
    virtual std::string ArquivoAoLado() const { return "ordem_compra_lotes.sql"; }
};

// A lot screen on real widgets: the demo month with its orders' items and lots, the screen the
// test makes kept in `tela` and freed at the end.
template <class Tela> class TelaDeLotesQt : public JanelasDaOrdemQt {
protected:
    void TearDown() override
    {
        if (tela)
            tela->Free();
        TelaQt::TearDown();
    }
    QWidget* widget(platform::ui::TControl& c) { return FrontEndQt().WidgetOf(c); }
    Tela* tela = nullptr;
};

} // namespace zepta::test
