#pragma once
// A test fixture for code that uses the form layer: a scripted driver whose surprises fail the
// test, installed for the test and removed after it, with a clean application on both sides.
#include "platform/ui/UI.h"
#include <gtest/gtest.h>

namespace platform::ui::testing {

class UiFixture : public ::testing::Test {
protected:
    UiFixture()
        : driver([](const std::string& what) { ADD_FAILURE() << what; })
    {
        Application().Reset();
        Application().SetDriver(&driver);
    }
    ~UiFixture() override
    {
        driver.VerifyAllUsed();
        Application().Reset();
        Application().SetDriver(nullptr);
    }
    ScriptedDriver driver;
};

} // namespace platform::ui::testing
