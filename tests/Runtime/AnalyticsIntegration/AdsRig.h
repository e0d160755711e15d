/*
 * Supplies the fixture on which the ads tests stand: a host that moves only when stepped, a
 * replaceable SDK, a recorder for telemetry and the objects of one scene. A test creates the
 * runtime with Boot or Ready, attaches a bridge with LoadScene and steps frames so that queued
 * work runs. The runtime lives in the persistent scene while scenes and bridges are replaced
 * beneath it. Runtime, telemetry, consent, pause and time scale have static state, so the fixture
 * resets them both when it is built and when it is torn down.
 */
#pragma once
// The ads runtime over the scripted SDK on a plain host, with a gameplay-like scene whose
// bridge is built on real services (clock, control locks, windows, quests, wave director).
// Time is stepped: each step is that many unscaled seconds.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/AnalyticsIntegration/AdsConfig.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/AnalyticsIntegration/GameplayAdsBridge.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Telemetry/AnalyticsRuntime.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/ITelemetrySink.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace AdsTests {

using Engine::Ads::Delivery;
using Engine::Ads::ScriptedAdsSdk;
using Runtime::AnalyticsIntegration::AdsConfig;
using Runtime::AnalyticsIntegration::AdsRuntime;
using Runtime::AnalyticsIntegration::GameplayAdsBridge;
using Params = std::vector<std::pair<std::string, std::string>>;

// The recording sink: every event with its parameters as text, in order.
struct Recorder final : Runtime::Telemetry::ITelemetrySink {
    struct Event {
        std::string Name;
        // Ordered pairs, so a comparison notices a changed order or a duplicate as well as a wrong
        // value.
        Params Parameters;
    };
    std::vector<Event> events;
    void Track(const std::string& name,
               const std::vector<Runtime::Telemetry::TelemetryParameter>& parameters) override {
        Event event{name, {}};
        // Values are stored as text, so numbers and flags compare with literals such as 0.25 or 1,
        // and nothing refers to the caller's vector afterwards.
        for (const auto& p : parameters) event.Parameters.emplace_back(p.Name, p.ValueText());
        events.push_back(std::move(event));
    }
    // Context values are dropped; only events are recorded.
    void Context(const std::string&, const std::string&) override {}

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.Name);
        return names;
    }
    // The parameters of the only event of that name (fails when not exactly one).
    Params Only(const std::string& name) const {
        const Event* found = nullptr;
        int count = 0;
        for (const auto& e : events)
            if (e.Name == name) {
                found = &e;
                ++count;
            }
        EXPECT_EQ(count, 1) << name;
        // The check above does not stop the test, so a missing event still needs a result: an
        // empty list. With several matches the last one is returned.
        return found ? found->Parameters : Params{};
    }
    // Unlike Only, this never fails by itself, so it can also show that an event was not sent.
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& e : events) count += e.Name == name ? 1 : 0;
        return count;
    }
    void Clear() { events.clear(); }
};

// The common leading parameters of every advert event (test mode on).
inline Params Common(Params rest = {}, const std::string& format = "", const std::string& placement = "") {
    // Empty format and placement are left out, and the extra parameters come last. Attempts 2 with
    // format rewarded gives ad_platform, test_mode, ad_format, attempts.
    Params p{{"ad_platform", "local"}, {"test_mode", "1"}};
    if (!format.empty()) p.emplace_back("ad_format", format);
    if (!placement.empty()) p.emplace_back("placement", placement);
    for (auto& r : rest) p.push_back(std::move(r));
    return p;
}

// One flag answers everything. TriggerGameOver sets it, and the first TryGiveSecondChance clears
// it and returns true, so a second call returns false until the game is over again.
class GameOverStub final : public Runtime::GameOver::IGameOverService {
public:
    bool over = false;
    bool IsGameOver() const override { return over; }
    int DefeatDayIndex() const override { return 0; }
    void TriggerGameOver() override { over = true; }
    Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew() override { return {}; }
    bool CanGiveSecondChance() const override { return over; }
    bool TryGiveSecondChance() override {
        if (!over) return false;
        over = false;
        return true;
    }
    void RestartRun() override { over = false; }
};

// Any window but the HUD.
class OtherWindow final : public Runtime::UI::Windows::WindowBase {};

// One gameplay scene's services and its bridge; a reload builds a new one.
struct SceneParts {
    Infrastructure::Services::Inputs::PCInput input;
    // Built on the input declared just above, so those two members must keep their order.
    Infrastructure::Services::Inputs::PlayerControlLockService controls{input, nullptr};
    std::unique_ptr<Runtime::Environment::GameClock> clock =
        std::make_unique<Runtime::Environment::GameClock>(240.0f, true, 1.0f);
    GameOverStub gameOver;
    // Declared last and so destroyed first, because the bridge is given references to the clock,
    // the lock service and the game-over stub above.
    std::unique_ptr<GameplayAdsBridge> bridge;
};

// Public members let the lambdas in test tables change the rig through a reference.
class AdsRig : public ::testing::Test {
public:
    // Four steps make a second. A quarter has an exact binary form, so adding up many steps brings
    // no rounding drift into the time limits.
    static constexpr float Step = 0.25f;

    // The reset comes first, since an earlier test may have left static state behind, and the
    // recorder is installed after it so that the reset does not undo the installation.
    AdsRig() {
        ResetStatics();
        App().SetIsPlaying(true);
        App().SetIsDebugBuild(false);
        Runtime::Telemetry::GameTelemetry::Install(&recorder);
        config->AndroidAppKey = "test-key";
        // Runs on each load of the scene, which is how the scene pointers below are renewed.
        host.Scenes().Register("Garden", [this](Engine::Scene& scene) { BuildScene(scene); });
    }
    // The bridge is detached while the scene objects it refers to still exist, and the scenes are
    // unloaded only after the runtime has been told to go. The recorder is removed before it dies
    // with the fixture, because the telemetry was given its address.
    ~AdsRig() override {
        if (parts && parts->bridge) parts->bridge->Dispose();
        if (runtime) Engine::Destroy(runtime->GetGameObject());
        host.Scenes().UnloadAll();
        Runtime::Telemetry::GameTelemetry::Remove(&recorder);
        ResetStatics();
    }
    // These values are shared by the whole process, so a pause, a consent answer or a changed time
    // scale would otherwise carry over into the next test. It also resets the telemetry, so a test
    // that calls it must install the recorder again.
    static void ResetStatics() {
        AdsRuntime::ResetStatics();
        Runtime::Telemetry::GameTelemetry::Reset();
        Runtime::Telemetry::AnalyticsRuntime::ResetConsentStatics();
        Runtime::Environment::SimulationPause::Reset();
        Engine::Time::SetTimeScale(1.0f);
    }

    Engine::Application& App() { return host.Get<Engine::Application>(); }

    Runtime::AnalyticsIntegration::AdsPlatform Platform() {
        // The SDK goes in as a function that looks it up when called, so a test may replace sdk
        // before booting. The scenes, application and store go in by address and must outlive the
        // runtime.
        return {&host.Scenes(), &App(), [this] { return sdk.get(); }, &store};
    }

    // The runtime as the load hook makes it, started on the next frame.
    AdsRuntime& Boot() {
        // The persistent scene is not unloaded by LoadScene, so one runtime can see several
        // bridges come and go.
        Engine::GameObject& object = host.Scenes().PersistentScene().CreateGameObject(AdsRuntime::ObjectName);
        runtime = &object.AddComponent<AdsRuntime>();
        // The config and platform must be in place before the frame below, in which the runtime
        // starts.
        runtime->Initialize(config, Platform());
        Frame();
        return *runtime;
    }
    // Booted, initialised (answer taken) and with an interstitial and a rewarded advert loaded.
    AdsRuntime& Ready() {
        // The answer arrives inside the initialise call but is only queued, so the extra frame
        // after Boot is what takes it.
        sdk->OnInitialize = [this] { sdk->AnswerInitialized(Delivery::InCall, true); };
        Boot();
        Frame();
        EXPECT_TRUE(runtime->IsSdkInitialized());
        recorder.Clear();
        return *runtime;
    }

    // The scene owns these objects. The pointers kept here hold only until the next load or
    // unload, so a test reads them again after LoadScene.
    void BuildScene(Engine::Scene& scene) {
        namespace W = Runtime::UI::Windows;
        hud = &scene.CreateGameObject("HUD").AddComponent<W::MainWindow>();
        other = &scene.CreateGameObject("Other").AddComponent<OtherWindow>();
        windows = &scene.CreateGameObject("Windows").AddComponent<W::WindowsController>();
        windows->windows = {hud, other};
        windows->initialWindow = hud;
        quests = &scene.CreateGameObject("Quests").AddComponent<Infrastructure::Services::Quests::QuestController>();
        // Added only when WithIntroQuest was called before the scene was loaded.
        if (intro) quests->Quests.push_back(intro);
        waves = &scene.CreateGameObject("Waves").AddComponent<Runtime::Enemy::Spawning::WaveDirector>();
    }
    // Loads the scene and attaches a new bridge, as the scene's container would.
    GameplayAdsBridge& LoadScene() {
        // The old scene's clock and lock service go before the new bridge attaches.
        if (parts && parts->bridge) parts->bridge->Dispose();
        parts.reset();
        host.Scenes().LoadScene("Garden");
        // Gives the new scene's components a frame before the bridge is attached to them.
        Frame();
        auto next = std::make_unique<SceneParts>();
        next->bridge = std::make_unique<GameplayAdsBridge>(*next->clock, next->controls, *waves, *quests, *windows,
                                                           next->gameOver);
        next->bridge->Initialize();
        // Ownership moves only after the bridge is initialised. The parts live on the heap, so the
        // references held by the bridge stay valid through the move.
        parts = std::move(next);
        return *parts->bridge;
    }
    // A quest with the intro's id, one step, not started.
    void WithIntroQuest() {
        // Only stores the quest, so it must be called before LoadScene to have an effect.
        auto quest = std::make_shared<Infrastructure::Services::Quests::QuestConfig>();
        quest->Id = GameplayAdsBridge::IntroQuestId;
        quest->StartAutomatically = false;
        quest->Steps.push_back(std::make_shared<Infrastructure::Services::Quests::QuestStepConfig>());
        intro = quest;
    }

    void Frame(float seconds = Step) { host.Step(seconds); }
    void Advance(double seconds, float step = Step) {
        // Rounds to whole frames: 2.75 s gives 11 steps, while 0.1 s gives 0.4 and so none.
        // Stepping frame by frame lets queued callbacks and waits run as they would in play.
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) host.Step(step);
    }
    // A cleared wave offered as the bridge does, with index wave - 1.
    void ClearWave(int wave) {
        // Wave 2 is sent as index 1. It needs a loaded scene, because waves is null before the
        // first LoadScene.
        waves->GameplayPhaseChanged.Raise(Runtime::Enemy::Spawning::WaveLoopPhase::PostWaveCleanup, wave - 1);
    }

    // Declared first, so it is destroyed after all the other members, among them the parts whose
    // bridge refers to scene objects.
    Engine::Host host;
    std::shared_ptr<ScriptedAdsSdk> sdk = std::make_shared<ScriptedAdsSdk>();
    Engine::Ads::MemoryTcfConsentStore store;
    std::shared_ptr<AdsConfig> config = std::make_shared<AdsConfig>();
    Recorder recorder;
    // Owned by its game object. A test that destroys it must set this to null, or the destructor
    // would destroy it again.
    AdsRuntime* runtime = nullptr;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> intro;
    // Null until the first LoadScene, hence the checks before each use.
    std::unique_ptr<SceneParts> parts;
    Runtime::UI::Windows::MainWindow* hud = nullptr;
    OtherWindow* other = nullptr;
    Runtime::UI::Windows::WindowsController* windows = nullptr;
    Infrastructure::Services::Quests::QuestController* quests = nullptr;
    Runtime::Enemy::Spawning::WaveDirector* waves = nullptr;
};

} // namespace AdsTests
