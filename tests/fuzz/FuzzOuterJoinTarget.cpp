// libFuzzer target: the input's bytes choose a random (+) outer join, which must answer as written,
// with parentheses, with its FROM list reversed and as its ANSI form alike.
#include "tests/fuzz/OuterJoinForms.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string fault = zepta::fuzz::compareOuterJoinForms(input);
    if (!fault.empty()) {
        std::fprintf(stderr, "outer join forms answered differently:\n%s", fault.c_str());
        std::abort();
    }
    return 0;
}
