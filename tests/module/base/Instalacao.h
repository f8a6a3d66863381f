/*
 * Prepares the process-wide state the installation settings depend on: the environment variables
 * and the folder taken as the executable's. SetUp clears the variables before it announces the new
 * folder, and TearDown clears them again, so that nothing a test sets reaches the next one. Tests
 * put their files into that folder with escreve and then call the code that reads them. A derived
 * fixture that overrides TearDown has to call this one too.
 */
#pragma once
// A fixture with a clean environment for the installation settings and a temporary folder that
// stands for the host executable's folder; both are put back afterwards.
#include "module/base/ConfiguracaoInstalacao.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zepta::test {

class Instalacao : public ::testing::Test {
protected:
    std::filesystem::path pasta;

    void SetUp() override
    {
        // Process number and test name keep test programs running at the same time apart. A folder
        // left by an earlier run under the same name is removed first.
        pasta = std::filesystem::temp_directory_path() /
            ("zepta-frame-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(pasta);
        std::filesystem::create_directories(pasta);
        limpaAmbiente();
        zepta::base::DefinePastaExecutavel(pasta);
    }
    void TearDown() override
    {
        limpaAmbiente();
        zepta::base::DefinePastaExecutavel({});
        std::filesystem::remove_all(pasta);
    }
    // The default permissions are the ones the settings reader accepts; tests of a refusal pass
    // wider ones.
    std::filesystem::path escreve(const std::string& nome, const std::string& texto,
                                  std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                      std::filesystem::perms::owner_write)
    {
        const auto p = pasta / nome;
        // The temporary stream closes at the end of this statement, so the text is complete before
        // the permissions change and before a test reads it. An existing file is replaced.
        std::ofstream(p) << texto;
        std::filesystem::permissions(p, perms);
        return p;
    }

private:
    // A variable newly read by the settings belongs in this list, or its value would carry over
    // between tests.
    static void limpaAmbiente()
    {
        for (const char* v : {"ZEPTA_SETTINGS_FILE", "ZEPTA_ROLE_PASSWORD", "ZEPTA_SERVER_NAME", "ZEPTA_USER_NAME",
                              "ZEPTA_PASSWORD", "ZEPTA_CEP_HOST", "ZEPTA_CEP_HASH_AUT", "ZEPTA_CEP_INFO",
                              "ZEPTA_CREDENTIAL_KEY", "ZEPTA_WEBHOOK_CONNECT_TIMEOUT", "ZEPTA_WEBHOOK_TIMEOUT"})
            ::unsetenv(v);
    }
};

} // namespace zepta::test
