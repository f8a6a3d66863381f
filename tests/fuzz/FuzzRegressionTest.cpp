// Every input kept in corpus/ (crashes the fuzz target found, and hostile statements met before)
// goes through the fuzz target's entry: the engine runs it or refuses it with its own error.
#include "tests/fuzz/FuzzEntry.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include "tests/support/CaminhosTeste.h"

namespace fs = std::filesystem;

TEST(FuzzRegression, EveryKeptInputIsRunOrRefusedWithTheEnginesError)
{
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(ZEPTA_FUZZ_CORPUS))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::string text {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(zepta::fuzz::runStatement(text), "") << f.filename();
    }
}
