// libFuzzer targets: any bytes as a save file on one branch of the load. The build makes
// one executable per branch group, naming it in GARDEN_FUZZ_BRANCHES.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/SaveLoadFuzzCheck.h"

#ifndef GARDEN_FUZZ_BRANCHES
#define GARDEN_FUZZ_BRANCHES SaveFuzzing::Branch::Current
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const SaveFuzzing::Branch branch : {GARDEN_FUZZ_BRANCHES}) {
        const std::string fault = SaveFuzzing::CheckLoad(text, branch);
        if (!fault.empty()) {
            std::fprintf(stderr, "save load fault (%s): %s\n", SaveFuzzing::NameOf(branch), fault.c_str());
            std::abort();
        }
    }
    return 0;
}
