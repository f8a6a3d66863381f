// Every input kept in corpus/ (crashes the fuzz target found, and hostile statements met before)
// goes through the fuzz target's entry: the engine runs it or refuses it with its own error; the
// dataset layer's inputs (corpus_dataset/) likewise through its entry. Random (+) outer joins,
// and the choices kept in corpus_outer_joins/, answer alike in each of their written forms.
#include "tests/fuzz/FuzzEntry.h"
#include "tests/fuzz/OuterJoinForms.h"
#include "tests/support/CaminhosTeste.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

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

TEST(OuterJoinForms, RandomOuterJoinsAnswerAsTheirAnsiFormInEveryWrittenForm)
{
    std::mt19937 random(20240315);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int run = 0; run < 400; ++run) {
        std::string choices(64, '\0');
        for (auto& ch : choices)
            ch = static_cast<char>(byte(random));
        const std::string fault = zepta::fuzz::compareOuterJoinForms(choices);
        ASSERT_EQ(fault, "") << "run " << run;
    }
}

TEST(OuterJoinForms, EveryKeptChoiceAnswersAlikeInEveryWrittenForm)
{
    runCorpus(ZEPTA_FUZZ_OUTER_JOIN_CORPUS, zepta::fuzz::compareOuterJoinForms);
}
