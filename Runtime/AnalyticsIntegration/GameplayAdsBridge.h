/*
 * Declares the scene-side partner of the ads runtime, built by injection from the scene's services
 * and driven by the container's initialize and dispose hooks. It owns none of those services, only
 * its wave subscription, and remembers whether it attached so that detaching happens at most once
 * per attach. Services are forward declared, which keeps their headers out of every includer.
 */
#pragma once
#include "Engine/Core/Event.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/Inject.h"

namespace Infrastructure::Services::Inputs {
class IPlayerControlLockService;
}
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestController;
} // namespace Infrastructure::Services::Quests
namespace Runtime::Enemy::Spawning {
class WaveDirector;
// A scoped enum without a stated type is an int, so this declaration is enough to pass a phase by
// value.
enum class WaveLoopPhase;
} // namespace Runtime::Enemy::Spawning
namespace Runtime::Environment {
class IGameClock;
}
namespace Runtime::GameOver {
class IGameOverService;
}
namespace Runtime::UI::Windows {
class IWindowsController;
}

namespace Runtime::AnalyticsIntegration {

// The gameplay scene's side of the adverts: tells the ads runtime when a wave was cleared
// and whether play is active, and lends it the scene's clock and control locks.
class GameplayAdsBridge final : public Engine::DI::IInitializable, public Engine::DI::IDisposable {
public:
    // Compared with each quest's RuntimeId in Initialize; a changed quest id must be changed here
    // too, or the intro reads as complete.
    static constexpr const char* IntroQuestId = "Day1Tutorial";

    using Inject =
        Engine::DI::Inject<Environment::IGameClock&, Infrastructure::Services::Inputs::IPlayerControlLockService&,
                           Enemy::Spawning::WaveDirector&, Infrastructure::Services::Quests::QuestController&,
                           UI::Windows::IWindowsController&, GameOver::IGameOverService&>;
    GameplayAdsBridge(Environment::IGameClock& clock,
                      Infrastructure::Services::Inputs::IPlayerControlLockService& controls,
                      Enemy::Spawning::WaveDirector& waves, Infrastructure::Services::Quests::QuestController& quests,
                      UI::Windows::IWindowsController& windows, GameOver::IGameOverService& gameOver);
    ~GameplayAdsBridge() override;

    // Public so that the holder of an attached bridge can reach them; valid only as long as the
    // scene's services live.
    Environment::IGameClock& Clock;
    Infrastructure::Services::Inputs::IPlayerControlLockService& Controls;

    void Initialize() override;
    void Dispose() override;

    // False as soon as one of its conditions fails: game over, a paused clock or simulation,
    // another window, or a time scale of zero.
    bool Active() const;
    bool IntroComplete() const;
    bool BetweenWaves() const;
    bool WaveInProgress() const;

    void OnGameplayPhase(Enemy::Spawning::WaveLoopPhase phase, int index);

private:
    Enemy::Spawning::WaveDirector& waves;
    Infrastructure::Services::Quests::QuestController& quests;
    UI::Windows::IWindowsController& windows;
    GameOver::IGameOverService& gameOver;
    // Borrowed from the quest controller's list; null until Initialize finds a match.
    const Infrastructure::Services::Quests::QuestConfig* intro = nullptr;
    Engine::Subscription phaseChanged;
    // True from a successful attach until Dispose.
    bool attached = false;
};

} // namespace Runtime::AnalyticsIntegration
