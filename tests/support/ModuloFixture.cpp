#include "tests/support/ModuloFixture.h"
#include "module/frame/U_Library.h"
#include "platform/ui/Application.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zepta::test {

void ModuloTest::SetUp()
{
    DbTest::SetUp();
    platform::ui::Application().SetDriver(&driver);
    zepta::frame::CarregaBiblioteca();
    antesDeSincronizar();
    if (sincroniza_) zepta::frame::DBSync(&db());
}

void ModuloTest::TearDown()
{
    driver.VerifyAllUsed();
    zepta::frame::LibExit();
    zepta::frame::DefineCriacaoOrdemCompra(nullptr);
    platform::ui::Application().Reset();
    platform::ui::Application().SetDriver(nullptr);
    DbTest::TearDown();
}

void ModuloTest::carregaDemoCalendario()
{
    const auto arquivo = std::filesystem::path(ZEPTA_SOURCE_ROOT) / "suitedb" / "demo_calendario" / "ordem_compra.sql";
    std::ifstream f(arquivo, std::ios::binary);
    ASSERT_TRUE(f.good()) << arquivo;
    std::stringstream texto;
    texto << f.rdbuf();
    platform::db::Database::runScript(folder(), texto.str());
}

} // namespace zepta::test
