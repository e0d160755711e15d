// The player's share of a frame in the full Gameplay scene: the body's move, the look
// hover and the HUD's focus query at the screen centre, standing in the house by the
// letter. Budget: a median of at most 0.05 ms, 0.3 % of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "Content/GameContent.h"
#include "Engine/Host.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerMove.h"

namespace {

constexpr double FrameMilliseconds = 1000.0 / 60.0;
constexpr double BudgetMilliseconds = 0.05;

struct Homestead {
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("garden-bench-" + std::to_string(getpid()));
    std::unique_ptr<Engine::Host> host;
    Runtime::Player::PlayerMove* move = nullptr;
    Runtime::Player::Interactor* interactor = nullptr;

    Homestead() {
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<Engine::Host>(options);
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        host->Scenes().LoadScene("Gameplay");
        host->RunFrames(10, 1.0f / 60.0f);
        Engine::Scene& scene = *host->Scenes().ActiveScene();
        move = scene.FindFirst<Runtime::Player::PlayerMove>();
        interactor = scene.FindFirst<Runtime::Player::Interactor>();
    }
    ~Homestead() {
        host.reset();
        std::filesystem::remove_all(data);
    }
};

void PlayerFrame(benchmark::State& state) {
    Homestead homestead;
    if (!homestead.move || !homestead.interactor) {
        state.SkipWithError("the Gameplay scene has no player");
        return;
    }
    Runtime::Player::Interactor::WorldInteractionTarget target;
    for (auto _ : state) {
        homestead.move->Update();
        homestead.interactor->UpdateHover();
        benchmark::DoNotOptimize(homestead.interactor->TryGetFocusedTarget(target));
    }
    state.counters["budget_ms"] = BudgetMilliseconds;
    state.counters["budget_share_of_frame"] = BudgetMilliseconds / FrameMilliseconds;
}

} // namespace

BENCHMARK(PlayerFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
