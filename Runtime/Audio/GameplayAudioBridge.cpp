/*
 * Turns game state into sound along two paths. Signals and quest completions become one-shots the
 * moment they arrive, while Tick polls machines, mowers and the hour and turns what it finds into
 * loop gains. Initialize has to run before signals are heard, and Dispose ends the listening
 * before it stops the voices. Processors and mowers are held as weak references and resolved again
 * on each refresh, so a destroyed one drops out without any notice to this class.
 */
#include "Runtime/Audio/GameplayAudioBridge.h"

#include <bit>

#include <glm/vec3.hpp>

#include "Engine/Render/Camera.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Selectable.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/GameAudioService.h"
#include "Runtime/Audio/UiSoundFeedback.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Bioroot/BioRootsService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/NightGardenLighting.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/GameSignals/BioRootOutputCollectedSignal.h"
#include "Runtime/GameSignals/BioRootProcessedSignal.h"
#include "Runtime/GameSignals/BioRootProcessingStartedSignal.h"
#include "Runtime/GameSignals/MerchantDeliveryCompletedSignal.h"
#include "Runtime/GameSignals/MerchantDeliveryItemCollectedSignal.h"
#include "Runtime/GameSignals/MerchantItemBoughtSignal.h"
#include "Runtime/GameSignals/MerchantItemSoldSignal.h"
#include "Runtime/GameSignals/PlantPlacedSignal.h"
#include "Runtime/GameSignals/PlantPotHarvestedSignal.h"
#include "Runtime/GameSignals/PlantPotSeedPlantedSignal.h"
#include "Runtime/GameSignals/ProcessAcceleratedSignal.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/GameSignals/SeedBreedingCompletedSignal.h"
#include "Runtime/GameSignals/SeedBreedingStartedSignal.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/GrassCutters/GrassCuttersService.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Processes/IProcessAccelerationTarget.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"

namespace Runtime::Audio {
namespace {

// Passed as the position of sounds that belong to no place in the scene, such as a purchase or a
// completed quest.
constexpr glm::vec3 Origin(0.0f);

// Null counts as not working. A disabled component does too, so its loop is refreshed with gain 0
// instead of holding its last gain.
bool Working(const Engine::Behaviour* behaviour) { return behaviour && behaviour->IsActiveAndEnabled(); }

} // namespace

// The processor and mower lists are copied once here, so a machine added to the services' lists
// afterwards gets no loop. The control buffer starts with 64 null slots, enough for scenes of up
// to 64 controls without growing.
GameplayAudioBridge::GameplayAudioBridge(Infrastructure::Services::GameSignals::IGameSignalBus& signalBus,
                                         Environment::GameCalendar& gameCalendar,
                                         Infrastructure::Services::Quests::QuestController* questController,
                                         Bioroot::BioRootsService& bioRoots, GrassCutters::GrassCuttersService& grassCutters,
                                         SeedBreeding::SeedBreedingWorkbench* workbench)
    : bus(signalBus), calendar(gameCalendar), quests(questController), processors(bioRoots.SceneBioRoots()),
      mowers(grassCutters.SceneGrassCutters()), breeder(workbench),
      controls(InitialScanBuffer, nullptr) {}

// Call this once. The handles pile up in subscriptions, so a second call would add a second set of
// handlers and each signal would ask for its sound twice.
void GameplayAudioBridge::Initialize() {
    namespace S = GameSignals;
    // Handlers like this one can capture nothing because At is static and the signal itself names
    // the component to sound from.
    subscriptions.push_back(
        bus.Subscribe<S::PlantPlacedSignal>([](const S::PlantPlacedSignal& s) { At("plant_place", s.Place); }));
    subscriptions.push_back(bus.Subscribe<S::PlantPotSeedPlantedSignal>(
        [](const S::PlantPotSeedPlantedSignal& s) { At("seed_plant", s.Pot); }));
    subscriptions.push_back(bus.Subscribe<S::PlantPotHarvestedSignal>(
        [](const S::PlantPotHarvestedSignal& s) { At("plant_harvest", s.Pot); }));
    subscriptions.push_back(bus.Subscribe<S::BioRootProcessingStartedSignal>(
        [](const S::BioRootProcessingStartedSignal& s) { At("bioroot_load", s.Processor); }));
    subscriptions.push_back(bus.Subscribe<S::BioRootProcessedSignal>(
        [](const S::BioRootProcessedSignal& s) { At("bioroot_ready", s.Processor); }));
    subscriptions.push_back(bus.Subscribe<S::BioRootOutputCollectedSignal>(
        [](const S::BioRootOutputCollectedSignal& s) { At("item_pickup", s.Storage); }));
    subscriptions.push_back(bus.Subscribe<S::SeedBreedingStartedSignal>(
        [](const S::SeedBreedingStartedSignal& s) { At("breeding_start", s.Workbench); }));
    subscriptions.push_back(bus.Subscribe<S::SeedBreedingCompletedSignal>(
        [](const S::SeedBreedingCompletedSignal& s) { At("breeding_ready", s.Workbench); }));
    subscriptions.push_back(bus.Subscribe<S::ProcessAcceleratedSignal>([](const S::ProcessAcceleratedSignal& s) {
        // The target is an interface pointer and need not be a component. The cast then gives
        // null, and At plays nothing.
        At("process_accelerate", dynamic_cast<const Engine::Component*>(s.Target));
    }));
    subscriptions.push_back(bus.Subscribe<S::MerchantItemBoughtSignal>(
        [](const S::MerchantItemBoughtSignal&) { GameAudio::Play("shop_buy", Origin, 1.0f); }));
    subscriptions.push_back(bus.Subscribe<S::MerchantItemSoldSignal>(
        [](const S::MerchantItemSoldSignal&) { GameAudio::Play("shop_sell", Origin, 1.0f); }));
    subscriptions.push_back(
        bus.Subscribe<S::MerchantDeliveryCompletedSignal>([](const S::MerchantDeliveryCompletedSignal& s) {
            // A delivery that completed without handing over a stack stays silent.
            if (s.DeliveredStacks > 0) GameAudio::Play("delivery_arrived", Origin, 1.0f);
        }));
    subscriptions.push_back(bus.Subscribe<S::MerchantDeliveryItemCollectedSignal>(
        [this](const S::MerchantDeliveryItemCollectedSignal&) {
            // This handler takes no place from the signal, so the pickup sounds where the main
            // camera is.
            if (const Engine::Camera* camera = Engine::Camera::Main()) {
                GameAudio::Play("item_pickup", camera->GetTransform().Position(), 1.0f);
            } else {
                // With no main camera the calendar's object stands in as the place, which is the
                // one reason this lambda captures this.
                At("item_pickup", &calendar);
            }
        }));
    subscriptions.push_back(bus.Subscribe<S::WaveCompletedSignal>(
        [](const S::WaveCompletedSignal&) { GameAudio::Play("wave_complete", Origin, 1.0f); }));
    // Quests are optional. Their completion is an event of the controller and not a bus signal, so
    // its handle is kept apart from the others.
    if (quests) {
        questCompleted = quests->QuestCompleted.Add([this](const auto& quest) { OnQuestComplete(quest); });
    }
}

// Listening ends first, so no signal can start a new voice after StopAll. The service pointer may
// be null by then and is tested.
void GameplayAudioBridge::Dispose() {
    subscriptions.clear();
    questCompleted.Reset();
    if (GameAudioService* service = GameAudio::Service()) service->StopAll();
}

// Hands over the position of this moment only. The loops pass the transform itself instead.
void GameplayAudioBridge::At(const std::string& id, const Engine::Component* owner) {
    if (!owner || owner->IsDestroyed()) return;
    GameAudio::Play(id, owner->GetTransform().Position(), 1.0f);
}

void GameplayAudioBridge::OnQuestComplete(const Infrastructure::Services::Quests::QuestConfig& /*quest*/) {
    GameAudio::Play("quest_complete", Origin, 1.0f);
}

// Runs on unscaled time, so slowing or pausing the game does not hold up the refresh. A refresh at
// 5.00 s sets the next to 5.20; a frame at 5.13 returns early, and one at 5.21 refreshes and sets
// 5.41. Counting from now means a long hitch is followed by one refresh, not a burst of missed
// ones.
void GameplayAudioBridge::Tick() {
    const double now = Engine::Time::UnscaledTime();
    if (now < nextTick) return;
    nextTick = now + LoopRefreshInterval;
    // The scan is tested only on a refresh, so it can run slightly late: due at 6.00 with
    // refreshes at 5.98 and 6.18, it runs at 6.18.
    if (now >= nextScan) {
        nextScan = now + ControlScanInterval;
        RefreshUiFeedback();
    }
    RefreshLoops();
}

// Gain 0 calls are made too: they let a running voice fade and never start one.
void GameplayAudioBridge::RefreshLoops() {
    for (const auto& entry : processors) {
        Bioroot::BioRootProcessor* machine = entry.GetLive();
        // Only a destroyed machine is skipped, since it has no transform left to pass. A disabled
        // one still gets its gain 0 call.
        if (!machine) continue;
        const float gain = Working(machine) && machine->IsProcessing() ? 1.0f : 0.0f;
        GameAudio::Loop("bioroot_work_loop", &machine->GetTransform(), gain);
    }
    if (SeedBreeding::SeedBreedingWorkbench* workbench = breeder.GetLive()) {
        // Any phase other than Processing gives gain 0, so the workbench hums only while it
        // breeds.
        const bool working = Working(workbench) && workbench->Phase() == SeedBreeding::SeedBreedingProcessPhase::Processing;
        GameAudio::Loop("breeding_work_loop", &workbench->GetTransform(), working ? 1.0f : 0.0f);
    }
    for (const auto& entry : mowers) {
        GrassCutters::GrassCutter* mower = entry.GetLive();
        if (!mower) continue;
        const float gain = Working(mower) && mower->IsMoving() ? 1.0f : 0.0f;
        GameAudio::Loop("mower_motor_loop", &mower->GetTransform(), gain);
    }
    const Environment::TimeOfDayController* timeOfDay = calendar.TimeOfDay;
    // Leaves without touching the wind, birds or crickets. Keep loops that don't depend on the
    // hour above this line, or they would stop being refreshed when there is no controller.
    if (!timeOfDay || timeOfDay->IsDestroyed()) return;
    const float night = Environment::NightGardenLighting::EvaluateNightWeight(timeOfDay->CurrentHour(), NightOnHour,
                                                                             NightOffHour, NightFadeHours);
    Engine::Transform* owner = &calendar.GetTransform();
    GameAudio::Loop("amb_wind_loop", owner, WindGain);
    // Birds and crickets share one weight, so their gains add up to 1: a night weight of 0.25
    // gives birds 0.75 and crickets 0.25.
    GameAudio::Loop("amb_birds_loop", owner, 1.0f - night);
    GameAudio::Loop("amb_crickets_loop", owner, night);
}

// Controls appear while the game runs, so the whole set is scanned again each time. Objects that
// already have the component are left alone.
void GameplayAudioBridge::RefreshUiFeedback() {
    const int count = Engine::UI::Selectable::AllSelectableCount();
    if (controls.size() < static_cast<std::size_t>(count)) {
        // Growing to a power of two keeps later scans from reallocating for each new control: 65
        // controls make a buffer of 128, which then serves up to 128.
        controls.assign(std::bit_ceil(static_cast<std::size_t>(count)), nullptr);
    }
    const int filled = Engine::UI::Selectable::AllSelectablesNonAlloc(controls);
    for (std::size_t i = 0; i < static_cast<std::size_t>(filled); ++i) {
        Engine::UI::Selectable* control = controls[i];
        // The slot is emptied at once so the buffer keeps no raw pointer to a control that may be
        // destroyed before the next scan.
        controls[i] = nullptr;
        if (!control || control->IsDestroyed()) continue;
        Engine::GameObject& object = control->GetGameObject();
        // A second component on the same object would hook the same button again and double its
        // click.
        if (!object.GetComponent<UiSoundFeedback>()) object.AddComponent<UiSoundFeedback>();
    }
}

} // namespace Runtime::Audio
