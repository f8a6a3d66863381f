// libFuzzer target: statement texts through the translator and the block interpreter.
#include "tests/fuzz/FuzzEntry.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string fault = zepta::fuzz::runStatement(text);
    if (!fault.empty()) {
        std::fprintf(stderr, "escaped the engine: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
