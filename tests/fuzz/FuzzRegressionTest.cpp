// Every input kept in corpus/ (crashes the fuzz target found, and hostile statements met before)
// goes through the fuzz target's entry: the engine runs it or refuses it with its own error; the
// dataset layer's inputs (corpus_dataset/) likewise through its entry.
#include "tests/fuzz/FuzzEntry.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include "tests/support/CaminhosTeste.h"

namespace fs = std::filesystem;

namespace {

// Every input of a corpus folder through an entry.
void runCorpus(const char* folder, std::string (*entry)(std::string_view))
{
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(folder))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::string text {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(entry(text), "") << f.filename();
    }
}

} // namespace

TEST(FuzzRegression, EveryKeptInputIsRunOrRefusedWithTheEnginesError)
{
    runCorpus(ZEPTA_FUZZ_CORPUS, zepta::fuzz::runStatement);
}

TEST(FuzzRegression, EveryKeptDataSetInputIsRunOrRefusedWithTheLayersError)
{
    runCorpus(ZEPTA_FUZZ_DATASET_CORPUS, zepta::fuzz::runDataSet);
}
