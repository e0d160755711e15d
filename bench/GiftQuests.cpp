// What the gift quests cost a frame: both directors' frame work while the shovel waits at the
// truck and the crawler quest asks the truck to come again every frame. The goal is under 0.3%
// of a 16.7 ms frame (read share_of_frame_pct in the output).
#include <benchmark/benchmark.h>

#include "../tests/Runtime/Tutorial/TraderGiftWorld.h"
#include "Engine/Core/Log.h"

namespace {

using namespace GiftFixtures;
constexpr double FrameSeconds = 1.0 / 60.0;

void BothDirectorsWhileTheCrawlerCallsTheTruck(benchmark::State& state) {
    Engine::CaptureLogScope quiet;
    GiftWorld world;
    // Both gifts open: the shovel is served first, so the crawler keeps calling the truck.
    world.SeedWaves(9, WaveLoopPhase::Completed);
    world.Load();
    world.Arrive();
    if (world.truck->State() != MerchantVisitState::Unloading || !world.crawlerDirector->ShovelPending()) {
        state.SkipWithError("the truck is not parked with the shovel waiting");
        return;
    }
    for (auto _ : state) {
        world.shovelDirector->Update();
        world.crawlerDirector->Update();
    }
    state.counters["share_of_frame_pct"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * FrameSeconds / 100.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BothDirectorsWhileTheCrawlerCallsTheTruck)->Unit(benchmark::kMicrosecond);

} // namespace
