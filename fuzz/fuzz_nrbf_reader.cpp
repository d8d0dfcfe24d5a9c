// libFuzzer target for the save reader: every input goes through the generic
// reader and the game's binding, and must keep CheckNrbfInput's properties.
#include <cstdio>
#include <cstdlib>

#include "fuzz/NrbfFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string fault = zapper::CheckNrbfInput({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "property failed: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
