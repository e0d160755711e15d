// The telemetry bridge in the real Gameplay scene: what each quest, wave, window, language
// and signal event becomes, as recorded by a sink in place of the analytics runtime.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/AnalyticsIntegration/GameplayTelemetryBridge.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameSignals/BioRootOutputCollectedSignal.h"
#include "Runtime/GameSignals/BioRootProcessingStartedSignal.h"
#include "Runtime/GameSignals/MerchantDeliveryCompletedSignal.h"
#include "Runtime/GameSignals/MerchantDeliveryItemCollectedSignal.h"
#include "Runtime/GameSignals/MerchantItemBoughtSignal.h"
#include "Runtime/GameSignals/MerchantItemSoldSignal.h"
#include "Runtime/GameSignals/PlantPlacedSignal.h"
#include "Runtime/GameSignals/PlantPotHarvestedSignal.h"
#include "Runtime/GameSignals/PlantPotSeedPlantedSignal.h"
#include "Runtime/GameSignals/ProcessAcceleratedSignal.h"
#include "Runtime/GameSignals/SeedBreedingCollectedSignal.h"
#include "Runtime/GameSignals/SeedBreedingCompletedSignal.h"
#include "Runtime/GameSignals/SeedBreedingStartedSignal.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/ITelemetrySink.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/HeadlessGameplay.h"
#include "Support/WaitForSaveRestore.h"

namespace {

namespace S = Runtime::GameSignals;
using Runtime::Enemy::Spawning::WaveLoopPhase;
using Runtime::Localization::GameLocalization;
using Runtime::Telemetry::GameTelemetry;
using Runtime::Telemetry::TelemetryParameter;
using Params = std::vector<TelemetryParameter>;

// Recorder keeps events in arrival order and, for each context key, just its latest value, so the
// tests can check the two kinds of telemetry separately.
struct Recorder : Runtime::Telemetry::ITelemetrySink {
    std::vector<std::pair<std::string, Params>> events;
    std::map<std::string, std::string> context;

    void Track(const std::string& name, const Params& parameters) override { events.emplace_back(name, parameters); }
    // Reading a key that was never set through operator[] inserts an empty string, so an
    // expectation on a missing key fails as a mismatch instead of crashing.
    void Context(const std::string& key, const std::string& value) override { context[key] = value; }
    // The exchange hands over the recorded events and leaves the list empty, so each call returns
    // what arrived since the previous one. The context map is left untouched.
    std::vector<std::pair<std::string, Params>> Take() { return std::exchange(events, {}); }
};

// The fixture owns the sink and lends its address to GameTelemetry, so the pointer must be
// installed in SetUp and withdrawn in TearDown, before the fixture is destroyed.
class TelemetryBridge : public TestSupport::HeadlessGameplayTest {
protected:
    // The sink goes in before Load, otherwise the context values and events sent while the scene
    // is entered would be missed. The calendar can be looked up only once the scene is there.
    void SetUp() override {
        HeadlessGameplayTest::SetUp();
        GameTelemetry::Install(&sink);
        Load();
        calendar = Find<Runtime::Environment::GameCalendar>();
        ASSERT_NE(calendar, nullptr);
    }
    // The sink is removed first, so nothing raised while the base class tears the scene down
    // reaches it. The preview language is static state that one test switches to "en"; putting it
    // back keeps later tests independent of the run order.
    void TearDown() override {
        GameTelemetry::Remove(&sink);
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
        HeadlessGameplayTest::TearDown();
    }

    Recorder sink;
    // Points at an object of the loaded scene, which the fixture does not own; null until SetUp
    // has found it.
    Runtime::Environment::GameCalendar* calendar = nullptr;
};

// A continued game: the entry waits for the save's restore and reports its day.
class TelemetryBridgeContinued : public TelemetryBridge {
protected:
    // The save must be on disk before the base SetUp loads the scene, so the file is written first
    // and the base call comes last.
    void SetUp() override {
        Infrastructure::Services::PlayerSaves::PlayerSaveData tree;
        tree.Calendar->DayIndex = 5;
        tree.Calendar->Hour = 10.0f;
        // This runs ahead of the base SetUp, so the folder may not exist yet, and an ofstream does
        // not create missing folders.
        std::filesystem::create_directories(data);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // save is complete before the scene load reads it.
        std::ofstream(data / Infrastructure::Services::PlayerSaves::PlayerSaveSchema::CurrentFileName)
            << Infrastructure::Services::PlayerSaves::PlayerSaveJsonSerializer().Serialize(tree);
        TelemetryBridge::SetUp();
    }
};

// Follows the entry in three stages: context set right after the load, the enter event held back
// until the restore, and no second event when the calendar is restored again.
TEST_F(TelemetryBridgeContinued, EnteringThePlaySetsTheContextAndSendsGameplayEnterOnceWithTheRestoredDay) {
    auto& quests = Resolve<Infrastructure::Services::Quests::QuestController>();
    const auto* step = quests.CurrentStep();
    // The expected value mirrors the fallback: with no current step, or a step whose id is empty,
    // the context reads "none" rather than an empty string.
    EXPECT_EQ(sink.context["quest_step"], step && !step->RuntimeId().empty() ? step->RuntimeId() : "none");
    EXPECT_EQ(sink.context["game_language"], GameLocalization::Language());
    // Picks out the enter events by name, because other events may be recorded during the same
    // entry. It reads sink.events without emptying it, so each later call counts from the start of
    // the test.
    const auto enters = [this] {
        std::vector<Params> found;
        for (const auto& [name, parameters] : sink.events) {
            if (name == "gameplay_enter") found.push_back(parameters);
        }
        return found;
    };
    EXPECT_TRUE(enters().empty()) << "nothing before the save is restored";
    TestSupport::WaitForSaveRestore(*host);
    ASSERT_EQ(calendar->DayIndex(), 5);
    // Day 5 comes from the save written in SetUp, so an event sent too early, with the calendar's
    // day before the restore, would not match.
    EXPECT_EQ(enters(), (std::vector<Params>{{{"day", 5}, {"game_language", GameLocalization::Language()}}}));
    // A second restore, now to day 7, tries to provoke another event; stepping the scene gives the
    // bridge time to send one if it were going to.
    calendar->Restore(7, 6.0f);
    Step(5);
    EXPECT_EQ(enters().size(), 1u) << "once per scene load";
}

// Raises the controller's events by hand with a real quest asset, so the expected ids come from
// the content while the quest itself is not played.
TEST_F(TelemetryBridge, QuestEventsAndALanguageChange) {
    auto& quests = Resolve<Infrastructure::Services::Quests::QuestController>();
    const auto quest = Asset<Infrastructure::Services::Quests::QuestConfig>("Quests/Day1Tutorial");
    ASSERT_TRUE(quest);
    // StepAt(1) below is the second step, so the quest needs at least two.
    ASSERT_GE(quest->StepCount(), 2);
    const auto& step = *quest->StepAt(1);
    const std::string q = quest->RuntimeId(), s = step.RuntimeId();
    // The raised completion would start day two for real; only the bridge is under test.
    TestSupport::SetTutorialAside(*scene);
    // Drops everything recorded during the scene entry, because the comparison below is against
    // the full list of events.
    sink.Take();

    quests.QuestStarted.Raise(*quest);
    quests.StepStarted.Raise(*quest, step, 1);
    EXPECT_EQ(sink.context["quest_step"], s) << "set before the event";
    quests.StepCompleted.Raise(*quest, step, 1);
    quests.QuestCompleted.Raise(*quest);
    const auto events = sink.Take();
    // The step index is reported as raised, so 1 stays 1, unlike the wave number, which is sent
    // one higher than its index. Comparing whole vectors also fixes the order of events and
    // parameters.
    const std::vector<std::pair<std::string, Params>> expected{
        {"quest_started", {{"quest_id", q}}},
        {"quest_step_started", {{"quest_id", q}, {"step_id", s}, {"step_index", 1}}},
        {"quest_step_completed", {{"quest_id", q}, {"step_id", s}, {"step_index", 1}}},
        {"quest_completed", {{"quest_id", q}}},
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(sink.context["quest_step"], s) << "kept after the quest ends";

    GameLocalization::SetPreviewLanguage("en");
    EXPECT_EQ(sink.context["game_language"], "en");
    EXPECT_TRUE(sink.Take().empty()) << "a language change sends no event";
}

// Raises both of the director's events for each phase, then one of them alone, to show which
// drives the context and which sends telemetry events.
TEST_F(TelemetryBridge, WavePhasesSendTwoEventsAndEveryPhaseSetsTheContext) {
    auto* waves = Find<Runtime::Enemy::Spawning::WaveDirector>();
    ASSERT_NE(waves, nullptr);
    // Nothing in the loop moves the calendar on, so one reading serves as the expected day for
    // both wave events.
    const int day = calendar->DayIndex();
    // Index is the zero-based wave index passed to the events; a null Event means that the phase
    // changes the context but sends nothing.
    struct Case {
        WaveLoopPhase Phase;
        int Index;
        const char* Event;
        const char* PhaseName;
    };
    const Case cases[] = {
        {WaveLoopPhase::CountdownToWave, 0, nullptr, "CountdownToWave"},
        {WaveLoopPhase::WaveInProgress, 0, "wave_started", "WaveInProgress"},
        {WaveLoopPhase::PostWaveCleanup, 0, "wave_completed", "PostWaveCleanup"},
        {WaveLoopPhase::WaitingForStart, 1, nullptr, "WaitingForStart"},
        {WaveLoopPhase::Completed, 4, nullptr, "Completed"},
        {WaveLoopPhase::None, 2, nullptr, "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PhaseName);
        // Empties the list so that a case is judged by its own two raises alone.
        sink.Take();
        waves->PhaseChanged.Raise(c.Phase, c.Index);
        waves->GameplayPhaseChanged.Raise(c.Phase, c.Index);
        // Index 0 gives "1" and index 4 gives "5". The context holds text, while the event
        // parameter below carries the same number as an integer.
        EXPECT_EQ(sink.context["wave"], std::to_string(c.Index + 1)) << "the first wave is wave 1";
        EXPECT_EQ(sink.context["wave_phase"], c.PhaseName);
        const auto events = sink.Take();
        if (!c.Event) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        // The count has to be a fatal check, since events[0] is read next. It also shows that
        // raising both director events does not send the wave event twice.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].first, c.Event);
        EXPECT_EQ(events[0].second, (Params{{"wave", c.Index + 1}, {"day", day}}));
    }
    // A restore raises only the context event: the context follows, no wave event is sent.
    waves->PhaseChanged.Raise(WaveLoopPhase::WaveInProgress, 6);
    // Index 6 becomes wave "7", although only PhaseChanged was raised.
    EXPECT_EQ(sink.context["wave"], "7");
    EXPECT_EQ(sink.context["wave_phase"], "WaveInProgress");
    EXPECT_TRUE(sink.Take().empty());
}

// Closes everything first, so the later screen view can only come from opening the window.
TEST_F(TelemetryBridge, AWindowBecomingCurrentIsAScreenViewAndClosingAllIsNot) {
    auto& windows = Resolve<Runtime::UI::Windows::WindowsController>();
    sink.Take();
    windows.CloseAll();
    EXPECT_TRUE(sink.Take().empty());
    windows.Open<Runtime::UI::Windows::MainWindow>();
    EXPECT_EQ(sink.context["window"], "MainWindow");
    const auto events = sink.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (std::pair<std::string, Params>{
                             "screen_view", {{"screen_name", "MainWindow"}, {"screen_class", "MainWindow"}}}));
}

// Publishes each signal on the real bus and compares everything the sink received, so an extra
// event or parameter fails as surely as a missing one.
TEST_F(TelemetryBridge, SignalsBecomeEventsWithTheirParameters) {
    using namespace Config::Inventory::Item;
    auto& bus = Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>();
    const auto pea = Asset<PlantItemConfig>("Items/Plants/PeaShooter");
    const auto seed = Asset<InventoryItemConfig>("Items/Seeds/PeaShooterSeed");
    const auto corpse = Asset<InventoryItemConfig>("Items/Corpses/ZombieCorpse");
    const auto accelerator = Asset<ProcessAcceleratorItemConfig>("Items/Resources/GrowthAccelerator");
    // The table reads ids and raw pointers from all four assets, so a failed load has to end the
    // test here.
    ASSERT_TRUE(pea && seed && corpse && accelerator);
    // Publish is deferred so that the signal is sent inside the loop, after the sink is emptied.
    // An empty Expected list means the signal must send nothing.
    struct Case {
        const char* Name;
        std::function<void()> Publish;
        std::vector<std::pair<std::string, Params>> Expected;
    };
    // The lambdas capture the bus and assets by reference, which holds because they run in this
    // same function. Null is passed for signal fields that the expected parameters do not draw on.
    const std::vector<Case> cases{
        {"bought", [&] { bus.Publish(S::MerchantItemBoughtSignal{seed.get(), 3, 45}); },
         {{"shop_buy", {{"item_id", seed->RuntimeId()}, {"quantity", 3}, {"coins", 45}}}}},
        {"sold", [&] { bus.Publish(S::MerchantItemSoldSignal{corpse.get(), 2, 10}); },
         {{"shop_sell", {{"item_id", corpse->RuntimeId()}, {"quantity", 2}, {"coins", 10}}}}},
        {"planted", [&] { bus.Publish(S::PlantPlacedSignal{nullptr, pea.get(), nullptr}); },
         {{"plant_placed", {{"item_id", pea->RuntimeId()}}}}},
        {"seeded", [&] { bus.Publish(S::PlantPotSeedPlantedSignal{nullptr, seed.get(), nullptr}); },
         {{"growth_started", {}}}},
        {"harvested", [&] { bus.Publish(S::PlantPotHarvestedSignal{nullptr}); }, {{"plant_harvested", {}}}},
        {"bioroot started", [&] { bus.Publish(S::BioRootProcessingStartedSignal{nullptr, nullptr, nullptr}); },
         {{"bioroot_started", {}}}},
        {"bioroot collected", [&] { bus.Publish(S::BioRootOutputCollectedSignal{nullptr}); },
         {{"bioroot_collected", {}}}},
        {"accelerated", [&] { bus.Publish(S::ProcessAcceleratedSignal{nullptr, accelerator.get(), nullptr}); },
         {{"accelerator_used", {{"item_id", accelerator->RuntimeId()}}}}},
        {"breeding started", [&] { bus.Publish(S::SeedBreedingStartedSignal{nullptr, nullptr}); },
         {{"breeding_started", {}}}},
        {"breeding collected", [&] { bus.Publish(S::SeedBreedingCollectedSignal{nullptr, seed.get(), 2}); },
         {{"breeding_collected", {{"item_id", seed->RuntimeId()}, {"quantity", 2}}}}},
        // Finished breeding, deliveries and collecting them are not reported.
        {"breeding completed", [&] { bus.Publish(S::SeedBreedingCompletedSignal{nullptr, nullptr, seed.get()}); }, {}},
        {"delivery", [&] { bus.Publish(S::MerchantDeliveryCompletedSignal{4, 2}); }, {}},
        {"delivery collected", [&] { bus.Publish(S::MerchantDeliveryItemCollectedSignal{seed.get(), 1}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        sink.Take();
        c.Publish();
        EXPECT_EQ(sink.Take(), c.Expected);
    }
}

} // namespace
