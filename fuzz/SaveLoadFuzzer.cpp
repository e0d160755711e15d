// libFuzzer target: any bytes as the current save file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/SaveLoadFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = SaveFuzzing::CheckLoad(std::string(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "save load fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
