#pragma once
// A fresh demo database per test with the shared database component "Data_Base" attached to
// the test's session, as the library data module has it after binding.
#include "platform/db/dataset/DatabaseComponent.h"
#include "tests/support/DbFixture.h"

#include <memory>

namespace zepta::test {

class BancoTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        base = std::make_unique<platform::db::DatabaseComponent>("Data_Base");
        base->SetHandle(&db());
    }
    void TearDown() override
    {
        base.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<platform::db::DatabaseComponent> base;
};

} // namespace zepta::test
