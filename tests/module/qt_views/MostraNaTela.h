#pragma once
// The start and end the screens shown in a real window for a person share (not run by the test
// suite): the library loaded on the demo data (of the payable titles unless said), bound to the
// test's database for company 1, the front end on the display; at the end what the query finds
// printed, one row a line, and the library unloaded.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "tests/support/DbFixture.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace zepta::test {

class MostraNaTela : public DbTest {
protected:
    // The files of the calendar's demo data this database gets, in order.
    virtual std::vector<std::string> ArquivosDemo() const { return {"titulo_pagar.sql"}; }
    void SetUp() override
    {
        DbTest::SetUp();
        front_ = std::make_unique<platform::qt::FrontEnd>(/*offscreen=*/false);
        zepta::frame::CarregaBiblioteca();
        for (const std::string& arquivo : ArquivosDemo())
            loadDemoCalendar(folder(), arquivo);
        zepta::frame::DefineCriacaoOrdemCompra(zepta::purchase_orders::CriaOrdemCompra);
        zepta::frame::DBSync(&db());
        db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
    }
    void TearDown() override
    {
        zepta::frame::LibExit();
        zepta::frame::DefineCriacaoOrdemCompra(nullptr);
        platform::ui::Application().Reset();
        front_.reset();
        DbTest::TearDown();
    }
    // The rows the statement gives, tab-separated.
    void Imprime(const std::string& sql)
    {
        auto q = db().prepare(sql);
        while (q.step()) {
            for (int i = 0; i < q.columnCount(); ++i)
                std::cout << q.value(i).asText() << '\t';
            std::cout << '\n';
        }
    }

private:
    std::unique_ptr<platform::qt::FrontEnd> front_;
};

} // namespace zepta::test
