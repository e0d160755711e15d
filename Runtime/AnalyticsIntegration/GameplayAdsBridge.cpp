/*
 * Connects the gameplay scene to the ads runtime, which is kept across scene loads. Starting up
 * finds the intro quest, listens to the wave director and attaches to the runtime if there is one;
 * each wave cleanup is then passed on as a wave offer. The state queries read the live services on
 * every call instead of a cached state. Disposing stops the wave events first and detaches after
 * that.
 */
#include "Runtime/AnalyticsIntegration/GameplayAdsBridge.h"

#include <typeinfo>

#include "Engine/Core/TypeName.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/UI/Windows/IWindow.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::AnalyticsIntegration {

using Enemy::Spawning::WaveLoopPhase;

GameplayAdsBridge::GameplayAdsBridge(Environment::IGameClock& clock,
                                     Infrastructure::Services::Inputs::IPlayerControlLockService& controls,
                                     Enemy::Spawning::WaveDirector& waveDirector,
                                     Infrastructure::Services::Quests::QuestController& questController,
                                     UI::Windows::IWindowsController& windowsController,
                                     GameOver::IGameOverService& gameOverService)
    : Clock(clock),
      Controls(controls),
      waves(waveDirector),
      quests(questController),
      windows(windowsController),
      gameOver(gameOverService) {}

// A bridge destroyed without Dispose still unsubscribes and detaches; after an earlier Dispose the
// cleared flag ends this second call early.
GameplayAdsBridge::~GameplayAdsBridge() { Dispose(); }

void GameplayAdsBridge::Initialize() {
    intro = nullptr;
    for (const auto& quest : quests.Quests)
        if (quest && quest->RuntimeId() == IntroQuestId) intro = quest.get();
    phaseChanged =
        waves.GameplayPhaseChanged.Add([this](WaveLoopPhase phase, int index) { OnGameplayPhase(phase, index); });
    // No instance means adverts are off: the flag stays false, so Dispose has nothing to detach.
    if (AdsRuntime* runtime = AdsRuntime::Instance()) {
        runtime->Attach(*this);
        attached = true;
    }
}

void GameplayAdsBridge::Dispose() {
    phaseChanged.Reset();
    if (!attached) return;
    attached = false;
    if (AdsRuntime* runtime = AdsRuntime::Instance()) runtime->Detach(*this);
}

bool GameplayAdsBridge::Active() const {
    if (gameOver.IsGameOver() || Clock.IsPaused() || Environment::SimulationPause::IsPaused()) return false;
    // Exactly the HUD window: its class is named, not included, so this layer stays below the windows.
    const UI::Windows::IWindow* current = windows.CurrentWindow();
    // The null test comes first because typeid on a dereferenced null pointer throws. It yields
    // the dynamic type, so a class derived from MainWindow does not match.
    if (!current || Engine::ShortTypeName(typeid(*current)) != "MainWindow") return false;
    return Engine::Time::TimeScale() > 0.0f;
}

// With no intro quest in the list, the intro counts as complete.
bool GameplayAdsBridge::IntroComplete() const { return !intro || quests.IsQuestCompleted(intro); }

// True in every phase but one, so also in None and Completed.
bool GameplayAdsBridge::BetweenWaves() const { return !WaveInProgress(); }

bool GameplayAdsBridge::WaveInProgress() const { return waves.Phase() == WaveLoopPhase::WaveInProgress; }

void GameplayAdsBridge::OnGameplayPhase(WaveLoopPhase phase, int index) {
    if (phase != WaveLoopPhase::PostWaveCleanup) return;
    // The director counts waves from zero: index 0 is offered as wave 1.
    if (AdsRuntime* runtime = AdsRuntime::Instance()) runtime->OfferWaveBreak(*this, index + 1);
}

} // namespace Runtime::AnalyticsIntegration
