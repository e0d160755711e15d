// What translation costs on the render path: a cached text, a text seen for the first time
// against the whole catalogue, and a language switch rebuilding every lookup.
#include <benchmark/benchmark.h>

#include <string>

#include "Engine/Resources/MemoryResources.h"
#include "Runtime/Localization/GameLocalization.h"
#include "bench/Support/EnglishGameText.h"

namespace {

using Runtime::Localization::GameLocalization;

struct Catalogue {
    Catalogue() { GameLocalization::EnsureInitialized(); }
    Engine::MemoryResources resources;
    BenchSupport::EnglishGameText text{resources};
};

void TranslateCached(benchmark::State& state) {
    Catalogue catalogue;
    const std::string text = "ВОЛНА 3";
    GameLocalization::Translate(text);
    for (auto _ : state) benchmark::DoNotOptimize(GameLocalization::Translate(text));
}
BENCHMARK(TranslateCached)->Unit(benchmark::kNanosecond);

// A HUD text not met before: every lookup is tried before the cache holds it.
void TranslateNewHudText(benchmark::State& state) {
    Catalogue catalogue;
    int n = 0;
    for (auto _ : state) {
        const std::string text = "Убито " + std::to_string(n % 400) + "/" + std::to_string((n + 1) % 97 + 400);
        ++n;
        benchmark::DoNotOptimize(GameLocalization::Translate(text));
    }
}
BENCHMARK(TranslateNewHudText)->Unit(benchmark::kMicrosecond);

void SwitchLanguage(benchmark::State& state) {
    Catalogue catalogue;
    const char* languages[] = {"zh", "ru", "en"};
    int i = 0;
    for (auto _ : state) GameLocalization::SetPreviewLanguage(languages[i++ % 3]);
}
BENCHMARK(SwitchLanguage)->Unit(benchmark::kMillisecond);

} // namespace
