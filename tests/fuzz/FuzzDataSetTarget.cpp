// libFuzzer target: the dataset layer over a query's text (filter, locate, typed edit, apply).
#include "tests/fuzz/FuzzEntry.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string fault = zepta::fuzz::runDataSet(input);
    if (!fault.empty()) {
        std::fprintf(stderr, "escaped the dataset layer: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
