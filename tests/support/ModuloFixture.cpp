#include "tests/support/ModuloFixture.h"
#include "module/frame/U_Library.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

namespace zepta::test {

namespace {

bool emTransacao()
{
    const platform::db::DatabaseComponent* base = platform::db::DatabaseComponent::FindDatabase("Data_Base");
    return base != nullptr && base->InTransaction();
}

} // namespace

DriverDoModulo::DriverDoModulo()
    : ScriptedDriver([](const std::string& what) { ADD_FAILURE() << what; })
{
}

platform::ui::ModalResult DriverDoModulo::Message(const platform::ui::MessageRequest& request)
{
    if (!TransacaoDoTeste && emTransacao())
        ADD_FAILURE() << "a message waits with a transaction open: " << request.text;
    return ScriptedDriver::Message(request);
}

void DriverDoModulo::RunModal(platform::ui::TForm& form)
{
    if (!TransacaoDoTeste && emTransacao())
        ADD_FAILURE() << "a modal form waits with a transaction open: " << form.Name();
    ScriptedDriver::RunModal(form);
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
    DbTest::TearDown();
}

void ModuloTest::carregaDemoCalendario() { loadDemoCalendar(folder()); }

} // namespace zepta::test
