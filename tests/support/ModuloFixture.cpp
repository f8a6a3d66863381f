/*
 * Ties scripted dialogs and the library's loading and unloading to each database test, with the
 * driver installed before the library loads.
 */
#include "tests/support/ModuloFixture.h"
#include "module/frame/U_Erro.h"
#include "module/frame/U_Library.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

namespace zepta::test {

DriverDoModulo::DriverDoModulo()
    : ScriptedDriver([](const std::string& what) { ADD_FAILURE() << what; })
{
}

void DriverDoModulo::EsperaErro(const std::string& texto)
{
    // The text is captured by value because the handler runs when the dialog opens, after this
    // call has returned.
    OnModal("F_Erro", [texto](platform::ui::TForm& f) {
        EXPECT_EQ(static_cast<zepta::frame::TF_Erro&>(f).Memo1->Text(), texto);
        f.Close();
    });
}

void ModuloTest::SetUp()
{
    DbTest::SetUp();
    platform::ui::Application().SetDriver(&driver);
    zepta::frame::CarregaBiblioteca();
    antesDeSincronizar();
    if (sincroniza_)
        zepta::frame::DBSync(&db());
}

void ModuloTest::TearDown()
{
    driver.VerifyAllUsed();
    zepta::frame::LibExit();
    zepta::frame::DefineCriacaoOrdemCompra(nullptr);
    platform::ui::Application().Reset();
    platform::ui::Application().SetDriver(nullptr);
    // Last, since it closes the session whose address DBSync was given and deletes its folder.
    DbTest::TearDown();
}

void ModuloTest::carregaDemoCalendario() { loadDemoCalendar(folder()); }

} // namespace zepta::test
