// What translation costs on the render path: a cached text, a text seen for the first time
// against the whole catalogue, and a language switch rebuilding every lookup.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Resources/MemoryResources.h"
#include "Runtime/Localization/GameLocalization.h"

namespace {

using Runtime::Localization::GameLocalization;

struct Catalogue {
    Catalogue() {
        std::ifstream in(std::string(GARDEN_SOURCE_DIR) + "/Content/Resources/Localization/GameText.json");
        std::stringstream text;
        text << in.rdbuf();
        resources.AddText(GameLocalization::CatalogResource, text.str());
        Engine::ApplicationOptions options;
        options.SystemLanguage = "en";
        options.DataFolder = "/tmp";
        application = std::make_unique<Engine::Application>(fileSystem, options);
        GameLocalization::Reset();
        GameLocalization::Configure({&resources, &settings, application.get()});
        GameLocalization::EnsureInitialized();
    }
    ~Catalogue() {
        GameLocalization::Reset();
        GameLocalization::Configure({});
    }
    Engine::LocalFileSystem fileSystem;
    Engine::MemoryResources resources;
    Engine::MemoryStoredSettings settings;
    std::unique_ptr<Engine::Application> application;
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
        const std::string text = "Убито " + std::to_string(n++ % 400) + "/" + std::to_string(n % 97 + 400);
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
