#pragma once
#include <string>

#include "Engine/Core/Event.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/UI/Windows/PanelBase.h"

namespace Engine::UI {
class Image;
class RectTransform;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Enemy::Spawning {
class EnemySpawner;
class EnemyWaveConfig;
class WaveDirector;
} // namespace Runtime::Enemy::Spawning

namespace Runtime::UI::Panels {

class ProgressPanelTransition;

// Tells the player about the zombie waves: the countdown (or the calendar day and hour a
// wave starts), then the kills out of the wave's total with a bar, and a fill, hold and
// fade when a wave ends. Hidden in every other phase. Countdown updates arrive every frame;
// they are drawn at most every countdownRefreshInterval of real time.
class WaveProgressPanel final : public Windows::PanelBase {
public:
    // Set by the scene builder; each optional.
    Engine::UI::TextLabel* titleText = nullptr;
    Engine::UI::TextLabel* progressText = nullptr;
    Engine::UI::Image* progressFill = nullptr;
    // The fill's parent when unset.
    Engine::UI::RectTransform* progressBarRoot = nullptr;
    float progressBarWithSubtitleY = -80.0f;
    float progressBarWithoutSubtitleY = -58.0f;
    // The one on this object when unset, made there when missing.
    ProgressPanelTransition* transition = nullptr;
    float countdownRefreshInterval = 0.1f;

    void Construct(Enemy::Spawning::WaveDirector* waveDirector, Enemy::Spawning::EnemySpawner* enemySpawner);

    void Show() override;
    void Hide() override;
    void Refresh();

    bool IsCompletingWave() const { return isCompletingWave_; }
    int CurrentWaveIndex() const { return currentWaveIndex_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Subscribe();
    void Unsubscribe();
    void Store(const Enemy::Spawning::EnemyWaveConfig* wave, int index);
    void RefreshCountdown(float remaining);
    void RefreshWave(int defeated, int total);
    int CurrentTotal() const;
    void SetTitle();
    void SetProgressText(const std::string& text);
    void SetFill(float value);
    bool ScheduleUsesCalendar() const;

    Enemy::Spawning::WaveDirector* waveDirector_ = nullptr;
    Enemy::Spawning::EnemySpawner* enemySpawner_ = nullptr;
    const Enemy::Spawning::EnemyWaveConfig* currentWave_ = nullptr;
    int currentWaveIndex_ = -1;
    bool isConstructed_ = false;
    bool isCompletingWave_ = false;
    double nextCountdownRefreshTime_ = 0.0;
    Engine::Subscription phaseChanged_;
    Engine::Subscription countdownStarted_;
    Engine::Subscription countdownChanged_;
    Engine::Subscription waveStarted_;
    Engine::Subscription progressChanged_;
    Engine::Subscription waveCompleted_;
};

} // namespace Runtime::UI::Panels
