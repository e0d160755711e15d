/*
 * Translates gameplay events into analytics events and context values. Initialize subscribes to
 * the quest, wave, window, language and signal sources, then writes the language and quest step
 * that already hold, because subscriptions report only later changes. Handlers with context to
 * keep write it through GameTelemetry before they track their event, while the signal handlers
 * only track. The subscriptions share one list, and clearing it in Dispose ends them together.
 */
#include "Runtime/AnalyticsIntegration/GameplayTelemetryBridge.h"

#include <string>
#include <typeinfo>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Engine/Core/TypeName.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameSignals/BioRootOutputCollectedSignal.h"
#include "Runtime/GameSignals/BioRootProcessingStartedSignal.h"
#include "Runtime/GameSignals/MerchantItemBoughtSignal.h"
#include "Runtime/GameSignals/MerchantItemSoldSignal.h"
#include "Runtime/GameSignals/PlantPlacedSignal.h"
#include "Runtime/GameSignals/PlantPotHarvestedSignal.h"
#include "Runtime/GameSignals/PlantPotSeedPlantedSignal.h"
#include "Runtime/GameSignals/ProcessAcceleratedSignal.h"
#include "Runtime/GameSignals/SeedBreedingCollectedSignal.h"
#include "Runtime/GameSignals/SeedBreedingStartedSignal.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/UI/Windows/IWindow.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::AnalyticsIntegration {
namespace {

using Enemy::Spawning::WaveLoopPhase;
using Telemetry::GameTelemetry;
using Telemetry::TelemetryParameter;

// A missing item becomes an empty id, so the event is still sent with its other parameters intact.
std::string ItemId(const Config::Inventory::Item::ItemConfig* item) { return item ? item->RuntimeId() : std::string(); }

// These names are the values reported as "wave_phase", so renaming one splits the reported data.
// The switch has no default, which lets a compiler warn about a phase added without a name; the
// final return covers values outside the enumerators.
const char* PhaseName(WaveLoopPhase phase) {
    switch (phase) {
    case WaveLoopPhase::None: return "None";
    case WaveLoopPhase::WaitingForStart: return "WaitingForStart";
    case WaveLoopPhase::CountdownToWave: return "CountdownToWave";
    case WaveLoopPhase::WaveInProgress: return "WaveInProgress";
    case WaveLoopPhase::PostWaveCleanup: return "PostWaveCleanup";
    case WaveLoopPhase::Completed: return "Completed";
    }
    return "None";
}

// A trade's three parameters, bought or sold alike.
template <class Signal>
std::vector<TelemetryParameter> Trade(const Signal& signal) {
    // Fits any signal with Item, Amount and TotalPrice. The price goes out as it stands and is not
    // multiplied by the quantity: 3 items with a TotalPrice of 30 give quantity 3 and coins 30.
    return {{"item_id", ItemId(signal.Item)}, {"quantity", signal.Amount}, {"coins", signal.TotalPrice}};
}

} // namespace

GameplayTelemetryBridge::GameplayTelemetryBridge(Infrastructure::Services::GameSignals::IGameSignalBus& signalBus,
                                                 Infrastructure::Services::Quests::QuestController& questController,
                                                 Enemy::Spawning::WaveDirector& waveDirector,
                                                 Environment::GameCalendar& gameCalendar,
                                                 UI::Windows::IWindowsController& windowsController)
    : bus(signalBus), quests(questController), waves(waveDirector), calendar(gameCalendar), windows(windowsController) {}

// Call once per Dispose: a second call would append a second set of subscriptions, and every event
// would then be tracked twice.
void GameplayTelemetryBridge::Initialize() {
    namespace S = GameSignals;
    subscriptions.push_back(quests.QuestStarted.Add([this](const auto& quest) { OnQuestStarted(quest); }));
    subscriptions.push_back(
        quests.StepStarted.Add([this](const auto& quest, const auto& step, int index) { OnStepStarted(quest, step, index); }));
    subscriptions.push_back(quests.StepCompleted.Add(
        [this](const auto& quest, const auto& step, int index) { OnStepCompleted(quest, step, index); }));
    subscriptions.push_back(quests.QuestCompleted.Add([this](const auto& quest) { OnQuestCompleted(quest); }));
    // The director has two events with different uses: this one feeds the started and completed
    // events, the next one only the context. Tracking from PhaseChanged instead would send wave
    // events during a restore.
    subscriptions.push_back(waves.GameplayPhaseChanged.Add([this](WaveLoopPhase phase, int index) { OnWavePhase(phase, index); }));
    subscriptions.push_back(waves.PhaseChanged.Add([this](WaveLoopPhase phase, int index) { OnWaveContext(phase, index); }));
    subscriptions.push_back(windows.CurrentWindowChanged().Add([this](UI::Windows::IWindow* window) { OnWindow(window); }));
    subscriptions.push_back(Localization::GameLocalization::Changed().Add([this] { OnLanguage(); }));

    // The signal handlers capture nothing, as all they report comes from the signal itself; the
    // handlers above need this object for its members.
    subscriptions.push_back(bus.Subscribe<S::MerchantItemBoughtSignal>(
        [](const S::MerchantItemBoughtSignal& s) { GameTelemetry::Track("shop_buy", Trade(s)); }));
    subscriptions.push_back(bus.Subscribe<S::MerchantItemSoldSignal>(
        [](const S::MerchantItemSoldSignal& s) { GameTelemetry::Track("shop_sell", Trade(s)); }));
    subscriptions.push_back(bus.Subscribe<S::PlantPlacedSignal>([](const S::PlantPlacedSignal& s) {
        GameTelemetry::Track("plant_placed", {{"item_id", ItemId(s.PlantItem)}});
    }));
    subscriptions.push_back(bus.Subscribe<S::PlantPotSeedPlantedSignal>(
        [](const S::PlantPotSeedPlantedSignal&) { GameTelemetry::Track("growth_started"); }));
    subscriptions.push_back(bus.Subscribe<S::PlantPotHarvestedSignal>(
        [](const S::PlantPotHarvestedSignal&) { GameTelemetry::Track("plant_harvested"); }));
    subscriptions.push_back(bus.Subscribe<S::BioRootProcessingStartedSignal>(
        [](const S::BioRootProcessingStartedSignal&) { GameTelemetry::Track("bioroot_started"); }));
    subscriptions.push_back(bus.Subscribe<S::BioRootOutputCollectedSignal>(
        [](const S::BioRootOutputCollectedSignal&) { GameTelemetry::Track("bioroot_collected"); }));
    subscriptions.push_back(bus.Subscribe<S::ProcessAcceleratedSignal>([](const S::ProcessAcceleratedSignal& s) {
        GameTelemetry::Track("accelerator_used", {{"item_id", ItemId(s.Accelerator)}});
    }));
    subscriptions.push_back(bus.Subscribe<S::SeedBreedingStartedSignal>(
        [](const S::SeedBreedingStartedSignal&) { GameTelemetry::Track("breeding_started"); }));
    subscriptions.push_back(bus.Subscribe<S::SeedBreedingCollectedSignal>([](const S::SeedBreedingCollectedSignal& s) {
        GameTelemetry::Track("breeding_collected", {{"item_id", ItemId(s.Result)}, {"quantity", s.Amount}});
    }));

    // Language and quest step get a starting value here, since their handlers would otherwise
    // leave them unset until the first change.
    const std::string language = Localization::GameLocalization::Language();
    GameTelemetry::Context("game_language", language);
    const auto* step = quests.CurrentStep();
    const std::string stepId = step ? step->RuntimeId() : std::string();
    // Both a missing current step and a step with an empty id are reported as "none", so the
    // context value is never blank.
    GameTelemetry::Context("quest_step", stepId.empty() ? std::string("none") : stepId);
    // The save is restored a frame after the scene starts: the entry waits for it, so it
    // reports the continued day, and comes once however often the calendar is restored.
    subscriptions.push_back(calendar.Restored.Add([this] {
        // The flag is not cleared by Dispose, so one bridge object sends this event at most once
        // in its life.
        if (entered) return;
        entered = true;
        GameTelemetry::Track("gameplay_enter",
                             {{"day", calendar.DayIndex()}, {"game_language", Localization::GameLocalization::Language()}});
    }));
}

// Most handlers capture this object, so the subscriptions have to end before it does.
void GameplayTelemetryBridge::Dispose() { subscriptions.clear(); }

void GameplayTelemetryBridge::OnQuestStarted(const Infrastructure::Services::Quests::QuestConfig& quest) {
    GameTelemetry::Track("quest_started", {{"quest_id", quest.RuntimeId()}});
}

// The "quest_step" context is left alone: after a quest ends it keeps the last started step until
// another one starts.
void GameplayTelemetryBridge::OnQuestCompleted(const Infrastructure::Services::Quests::QuestConfig& quest) {
    GameTelemetry::Track("quest_completed", {{"quest_id", quest.RuntimeId()}});
}

void GameplayTelemetryBridge::OnStepStarted(const Infrastructure::Services::Quests::QuestConfig& quest,
                                            const Infrastructure::Services::Quests::QuestStepConfig& step, int index) {
    // Set before the event is tracked, so from here on the context already names the new step.
    GameTelemetry::Context("quest_step", step.RuntimeId());
    // The step index is passed on unchanged, unlike wave indexes, which are raised by one.
    GameTelemetry::Track("quest_step_started",
                         {{"quest_id", quest.RuntimeId()}, {"step_id", step.RuntimeId()}, {"step_index", index}});
}

void GameplayTelemetryBridge::OnStepCompleted(const Infrastructure::Services::Quests::QuestConfig& quest,
                                              const Infrastructure::Services::Quests::QuestStepConfig& step, int index) {
    GameTelemetry::Track("quest_step_completed",
                         {{"quest_id", quest.RuntimeId()}, {"step_id", step.RuntimeId()}, {"step_index", index}});
}

void GameplayTelemetryBridge::OnWavePhase(WaveLoopPhase phase, int index) {
    // Waves are reported from one: index 4 becomes wave 5, the same number the ads bridge offers.
    const int wave = index + 1;
    // Cleanup is what counts as completion; phases other than these two send no event.
    if (phase == WaveLoopPhase::PostWaveCleanup) {
        GameTelemetry::Track("wave_completed", {{"wave", wave}, {"day", calendar.DayIndex()}});
    } else if (phase == WaveLoopPhase::WaveInProgress) {
        // Context values are text while the event parameter stays a number, hence the conversion
        // only here.
        GameTelemetry::Context("wave", std::to_string(wave));
        GameTelemetry::Track("wave_started", {{"wave", wave}, {"day", calendar.DayIndex()}});
    }
}

// Also raised while a save is restored, so the context follows a restore without wave events.
void GameplayTelemetryBridge::OnWaveContext(WaveLoopPhase phase, int index) {
    // Uses the same shift by one as OnWavePhase, so when both handlers run for one index they
    // write the same wave and their order does not matter.
    GameTelemetry::Context("wave", std::to_string(index + 1));
    GameTelemetry::Context("wave_phase", PhaseName(phase));
}

void GameplayTelemetryBridge::OnWindow(UI::Windows::IWindow* window) {
    // With no current window nothing is sent, and the context keeps the name of the last one.
    if (!window) return;
    // The name comes from the window's dynamic class, so renaming a window class also renames its
    // screen in the analytics.
    const std::string name = Engine::ShortTypeName(typeid(*window));
    GameTelemetry::Context("window", name);
    GameTelemetry::Track("screen_view", {{"screen_name", name}, {"screen_class", name}});
}

void GameplayTelemetryBridge::OnLanguage() {
    // The change event carries no language, so it is read back here. Only the context is updated;
    // no event is tracked.
    GameTelemetry::Context("game_language", Localization::GameLocalization::Language());
}

} // namespace Runtime::AnalyticsIntegration
