// libFuzzer target: every save the load accepts is restored into the real Gameplay scene,
// headless, which then plays a few seconds (see SaveSceneFuzzCheck.h). An accepted tree
// must neither crash, hang (libFuzzer's -timeout), nor make a scene object throw; refused
// bytes stop at the load, which the other targets cover.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Core/Log.h"
#include "fuzz/SaveSceneFuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string fault = SaveFuzzing::CheckScene(text, GARDEN_FUZZ_CONTENT_DIR);
    if (!fault.empty()) {
        std::fprintf(stderr, "save scene fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
