// libFuzzer target: every input must keep the properties of CheckSavePutInput.
#include <cstdio>
#include <cstdlib>

#include "fuzz/JsonFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string fault = zapper::CheckSavePutInput({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "property failed: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
