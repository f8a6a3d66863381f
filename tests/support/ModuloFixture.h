#pragma once
// A test of the module as a host drives it: a fresh demo database (DbTest), the scripted driver
// as the application's driver, the library loaded and bound to the test's session (DBSync); at
// the end every scripted answer must have been used, then LibExit, no order-screen hook, and the
// application reset without a driver.
#include "platform/ui/ScriptedDriver.h"
#include "tests/support/DbFixture.h"

namespace zepta::test {

// The scripted driver of a module test: its failures are the test's (a dialog that opens while
// the session holds a write transaction among them).
class DriverDoModulo : public platform::ui::ScriptedDriver {
public:
    DriverDoModulo();
    // The next modal is the error dialog showing `texto` (a value its field cannot hold); it is
    // closed.
    void EsperaErro(const std::string& texto);
};

class ModuloTest : public DbTest {
protected:
    // `sincroniza` false: the test binds the library itself (after writing its session rows).
    explicit ModuloTest(bool sincroniza = true)
        : sincroniza_(sincroniza)
    {
    }
    void SetUp() override;
    void TearDown() override;
    // Runs after the library loads and before it binds to the session: demo rows, hooks.
    virtual void antesDeSincronizar() { }
    // The calendar's demo month, as the host loads it into the demo database it creates.
    void carregaDemoCalendario();

    DriverDoModulo driver;

private:
    bool sincroniza_;
};

} // namespace zepta::test
