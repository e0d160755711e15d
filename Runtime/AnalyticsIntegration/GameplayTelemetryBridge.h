/*
 * Declares the listener that feeds gameplay happenings to telemetry. It is built by injection and
 * holds plain references to the services it watches, so these must outlive it. All its listening
 * starts in Initialize and ends in Dispose, and the handlers between them keep no state of their
 * own; the only thing remembered is whether entry into gameplay was already reported.
 */
#pragma once
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/Inject.h"

namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestController;
class QuestStepConfig;
} // namespace Infrastructure::Services::Quests
namespace Runtime::Enemy::Spawning {
class WaveDirector;
// Declared without its enumerators, which is enough for the handler signatures since a scoped enum
// defaults to int.
enum class WaveLoopPhase;
} // namespace Runtime::Enemy::Spawning
namespace Runtime::Environment { class GameCalendar; }
namespace Runtime::UI::Windows {
class IWindow;
class IWindowsController;
} // namespace Runtime::UI::Windows

namespace Runtime::AnalyticsIntegration {

// Turns what happens in a run (quests, waves, windows, the language, trades, planting and
// the machines) into analytics events and crash-report context through GameTelemetry.
class GameplayTelemetryBridge final : public Engine::DI::IInitializable, public Engine::DI::IDisposable {
public:
    using Inject = Engine::DI::Inject<Infrastructure::Services::GameSignals::IGameSignalBus&,
                                      Infrastructure::Services::Quests::QuestController&,
                                      Enemy::Spawning::WaveDirector&, Environment::GameCalendar&,
                                      UI::Windows::IWindowsController&>;
    // Only binds the references; nothing is subscribed or sent until Initialize runs.
    GameplayTelemetryBridge(Infrastructure::Services::GameSignals::IGameSignalBus& bus,
                            Infrastructure::Services::Quests::QuestController& quests,
                            Enemy::Spawning::WaveDirector& waves, Environment::GameCalendar& calendar,
                            UI::Windows::IWindowsController& windows);

    void Initialize() override;
    void Dispose() override;

    void OnQuestStarted(const Infrastructure::Services::Quests::QuestConfig& quest);
    void OnQuestCompleted(const Infrastructure::Services::Quests::QuestConfig& quest);
    void OnStepStarted(const Infrastructure::Services::Quests::QuestConfig& quest,
                       const Infrastructure::Services::Quests::QuestStepConfig& step, int index);
    void OnStepCompleted(const Infrastructure::Services::Quests::QuestConfig& quest,
                         const Infrastructure::Services::Quests::QuestStepConfig& step, int index);
    // Takes the zero-based wave index and sends the wave events.
    void OnWavePhase(Enemy::Spawning::WaveLoopPhase phase, int index);
    // Takes the same kind of index but writes context only, so it can run during a restore without
    // adding events.
    void OnWaveContext(Enemy::Spawning::WaveLoopPhase phase, int index);
    // Accepts null, which is ignored.
    void OnWindow(UI::Windows::IWindow* window);
    void OnLanguage();

private:
    Infrastructure::Services::GameSignals::IGameSignalBus& bus;
    Infrastructure::Services::Quests::QuestController& quests;
    Enemy::Spawning::WaveDirector& waves;
    // Read when an event is sent, so the day is the current one and not the day of subscribing.
    Environment::GameCalendar& calendar;
    UI::Windows::IWindowsController& windows;
    // Owns every subscription made in Initialize; dropping an entry ends it, so nothing has to be
    // unsubscribed by hand.
    std::vector<Engine::Subscription> subscriptions;
    // Set at the first calendar restore; later restores then send no further "gameplay_enter".
    bool entered = false;
};

} // namespace Runtime::AnalyticsIntegration
