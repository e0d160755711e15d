#pragma once
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/Inject.h"
#include "Engine/Scene/Object.h"

namespace Engine { class Component; }
namespace Engine::UI { class Selectable; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestController;
} // namespace Infrastructure::Services::Quests
namespace Runtime::Bioroot {
class BioRootProcessor;
class BioRootsService;
} // namespace Runtime::Bioroot
namespace Runtime::Environment { class GameCalendar; }
namespace Runtime::GrassCutters {
class GrassCutter;
class GrassCuttersService;
} // namespace Runtime::GrassCutters

namespace Runtime::Audio {

// Turns game-wide facts into sound: one-shots for signals and quest completions, and,
// a few times a second, the garden's loops (mower motors, wind, birds by day, crickets by
// night, the bioroot machines' work hum). Once a second every active UI control gets its UiSoundFeedback.
class GameplayAudioBridge final : public Engine::DI::IInitializable,
                                  public Engine::DI::ITickable,
                                  public Engine::DI::IDisposable {
public:
    static constexpr double LoopRefreshInterval = 0.2;
    static constexpr double ControlScanInterval = 1.0;
    static constexpr int InitialScanBuffer = 64;
    static constexpr float WindGain = 0.55f;
    static constexpr float NightOnHour = 21.0f;
    static constexpr float NightOffHour = 6.0f;
    static constexpr float NightFadeHours = 1.0f;

    using Inject = Engine::DI::Inject<Infrastructure::Services::GameSignals::IGameSignalBus&, Environment::GameCalendar&,
                                      Infrastructure::Services::Quests::QuestController*, Bioroot::BioRootsService&,
                                      GrassCutters::GrassCuttersService&>;
    GameplayAudioBridge(Infrastructure::Services::GameSignals::IGameSignalBus& bus, Environment::GameCalendar& calendar,
                        Infrastructure::Services::Quests::QuestController* quests, Bioroot::BioRootsService& bioRoots,
                        GrassCutters::GrassCuttersService& grassCutters);

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    // Plays the id at a live owner's position; nothing for none or a destroyed owner.
    static void At(const std::string& id, const Engine::Component* owner);
    void OnQuestComplete(const Infrastructure::Services::Quests::QuestConfig& quest);
    void RefreshUiFeedback();

    // The scan buffer's size, for tests of its growth.
    std::size_t ScanBufferSize() const { return controls.size(); }

private:
    void RefreshLoops();

    Infrastructure::Services::GameSignals::IGameSignalBus& bus;
    Environment::GameCalendar& calendar;
    Infrastructure::Services::Quests::QuestController* quests;
    std::vector<Engine::Subscription> subscriptions;
    Engine::Subscription questCompleted;
    std::vector<Engine::WeakRef<Bioroot::BioRootProcessor>> processors;
    std::vector<Engine::WeakRef<GrassCutters::GrassCutter>> mowers;
    std::vector<Engine::UI::Selectable*> controls;
    double nextScan = 0.0;
    double nextTick = 0.0;
};

} // namespace Runtime::Audio
