/*
 * Draws the state of the enemy waves as a title, a line of text and a bar. Spawner events,
 * director phase changes and a timed poll in Update all lead to RefreshCountdown or RefreshWave,
 * which fill the parts and show the panel. Each path calls Store first, because the title and the
 * total are read from the stored index and wave. While a finished wave's transition runs,
 * isCompletingWave_ makes Refresh do nothing, so the closing view is not replaced early.
 */
#include "Runtime/UI/Panels/WaveProgressPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/ScheduledWave.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/UI/Panels/ProgressPanelTransition.h"

namespace Runtime::UI::Panels {

using Enemy::Spawning::EnemyWaveConfig;
using Enemy::Spawning::WaveLoopPhase;
using Localization::TextFormat;

namespace {
// Empty text counts as blank. The parameter is unsigned char because std::isspace is undefined for
// negative values, which bytes of Cyrillic UTF-8 text can be as plain char.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
} // namespace

// Construct and OnEnable may come in either order: OnEnable does nothing until isConstructed_ is
// set, and an already active panel subscribes here.
void WaveProgressPanel::Construct(Enemy::Spawning::WaveDirector* waveDirector,
                                  Enemy::Spawning::EnemySpawner* enemySpawner) {
    waveDirector_ = waveDirector;
    enemySpawner_ = enemySpawner;
    isConstructed_ = true;
    if (IsActiveAndEnabled()) Subscribe();
}

// Fills in the references the scene left unset, then hands the panel's parts to the transition.
// SetFill, Show and Hide go through that transition once it exists.
void WaveProgressPanel::Awake() {
    PanelBase::Awake();
    if (!progressBarRoot && progressFill) {
        if (Engine::GameObject* parent = progressFill->GetGameObject().Parent()) {
            progressBarRoot = parent->GetComponent<Engine::UI::RectTransform>();
        }
    }
    if (!transition) transition = GetComponent<ProgressPanelTransition>();
    if (!transition) transition = &GetGameObject().AddComponent<ProgressPanelTransition>();
    transition->Initialize(Root, CanvasGroup, progressFill);
}

void WaveProgressPanel::OnEnable() {
    PanelBase::OnEnable();
    if (!isConstructed_) return;
    Subscribe();
    Refresh();
}

void WaveProgressPanel::OnDisable() {
    if (isConstructed_) Unsubscribe();
}

// Dropping the old subscriptions first keeps a repeated call from registering the handlers twice.
// The handlers capture this, so OnDisable releases them.
void WaveProgressPanel::Subscribe() {
    Unsubscribe();
    if (waveDirector_) {
        phaseChanged_ = waveDirector_->PhaseChanged.Add([this](WaveLoopPhase, int index) {
            // The phase argument is ignored because Refresh reads the phase from the director.
            Store(waveDirector_->GetWaveAt(index), index);
            Refresh();
        });
    }
    if (!enemySpawner_) return;
    countdownStarted_ = enemySpawner_->WaveCountdownStarted.Add([this](const EnemyWaveConfig* wave, int index, float remaining) {
        Store(wave, index);
        // Clearing the deadline lets the next countdown change draw at once instead of waiting out
        // an interval left from earlier drawing.
        nextCountdownRefreshTime_ = 0.0;
        RefreshCountdown(remaining);
    });
    countdownChanged_ = enemySpawner_->WaveCountdownChanged.Add([this](const EnemyWaveConfig* wave, int index, float remaining) {
        // Stored even when the redraw below is skipped, so the next draw from any path uses the
        // right wave.
        Store(wave, index);
        const double now = Engine::Time::UnscaledTime();
        if (now < nextCountdownRefreshTime_) return;
        // Update shares this deadline. With an interval of 0.1, a draw at 5.00 holds back both
        // paths until 5.10.
        nextCountdownRefreshTime_ = now + countdownRefreshInterval;
        RefreshCountdown(remaining);
    });
    waveStarted_ = enemySpawner_->WaveStarted.Add([this](const EnemyWaveConfig* wave, int index, int totalEnemies) {
        Store(wave, index);
        // A new wave ends the completing state, otherwise Refresh would go on ignoring it.
        isCompletingWave_ = false;
        RefreshWave(enemySpawner_->CurrentWaveDefeated(), totalEnemies);
    });
    progressChanged_ = enemySpawner_->WaveProgressChanged.Add(
        [this](const EnemyWaveConfig* wave, int index, int defeated, int totalEnemies) {
            Store(wave, index);
            isCompletingWave_ = false;
            RefreshWave(defeated, totalEnemies);
        });
    waveCompleted_ = enemySpawner_->WaveCompleted.Add([this](const EnemyWaveConfig* wave, int index) {
        Store(wave, index);
        // Draws the final counts before the flag is set and the transition starts.
        RefreshWave(enemySpawner_->CurrentWaveDefeated(), CurrentTotal());
        // A repeated completion event must not start a second transition while one is running.
        if (isCompletingWave_) return;
        isCompletingWave_ = true;
        // The callback can run after the panel is destroyed, so it holds a weak reference and
        // checks it before use.
        const Engine::WeakRef<WaveProgressPanel> self(this);
        const auto done = [self] {
            WaveProgressPanel* panel = self.GetLive();
            if (!panel) return;
            // Must be cleared before Refresh, which returns at once while it is set.
            panel->isCompletingWave_ = false;
            panel->Refresh();
        };
        if (transition) transition->CompleteThen(done);
        else done();
    });
}

void WaveProgressPanel::Unsubscribe() {
    phaseChanged_.Reset();
    countdownStarted_.Reset();
    countdownChanged_.Reset();
    waveStarted_.Reset();
    progressChanged_.Reset();
    waveCompleted_.Reset();
}

void WaveProgressPanel::Store(const EnemyWaveConfig* wave, int index) {
    currentWave_ = wave;
    currentWaveIndex_ = index;
}

// Polls only the views that change without a countdown event: a running wave, whose bar may follow
// time, and a countdown to a calendar start. An ordinary countdown is redrawn by the spawner's
// events.
void WaveProgressPanel::Update() {
    if (!isConstructed_ || !waveDirector_) return;
    const double now = Engine::Time::UnscaledTime();
    if (now < nextCountdownRefreshTime_) return;
    const WaveLoopPhase phase = waveDirector_->Phase();
    if (phase != WaveLoopPhase::WaveInProgress &&
        !(phase == WaveLoopPhase::CountdownToWave && waveDirector_->UsesCalendarSchedule())) {
        return;
    }
    nextCountdownRefreshTime_ = now + countdownRefreshInterval;
    Refresh();
}

// Rebuilds the whole view from the director and spawner, without relying on an earlier event.
// Phases other than countdown and running wave hide the panel, as does a missing director.
void WaveProgressPanel::Refresh() {
    if (isCompletingWave_) return;
    if (!waveDirector_) {
        Hide();
        return;
    }
    const WaveLoopPhase phase = waveDirector_->Phase();
    int index = waveDirector_->CurrentWaveIndex();
    // During a wave the spawner's index wins over the director's, unless it is negative.
    if (phase == WaveLoopPhase::WaveInProgress && enemySpawner_ && enemySpawner_->CurrentWaveIndex() >= 0) {
        index = enemySpawner_->CurrentWaveIndex();
    }
    Store(waveDirector_->GetWaveAt(index), index);
    if (phase == WaveLoopPhase::CountdownToWave) {
        RefreshCountdown(waveDirector_->CountdownRemainingTime());
    } else if (phase == WaveLoopPhase::WaveInProgress) {
        RefreshWave(enemySpawner_ ? enemySpawner_->CurrentWaveDefeated() : 0, CurrentTotal());
    } else {
        Hide();
    }
}

// A missing wave or a negative total becomes 0, which RefreshWave shows as a spawned count instead
// of kills.
int WaveProgressPanel::CurrentTotal() const {
    const int total = currentWave_ ? currentWave_->TotalEnemies() : 0;
    return std::max(0, total);
}

// True only when a director exists, which is why RefreshWave can use waveDirector_ without another
// check.
bool WaveProgressPanel::ScheduleUsesCalendar() const {
    const Enemy::Spawning::ScheduledWave* row = waveDirector_ ? waveDirector_->CurrentSchedule() : nullptr;
    return row && row->UsesCalendar();
}

void WaveProgressPanel::RefreshCountdown(float remaining) {
    // Written as a negated comparison so that NaN also ends here.
    if (!(remaining > 0.0f)) {
        // A suspended countdown reports 0 too: only a running wave turns it into the wave view.
        if (waveDirector_ && waveDirector_->Phase() == WaveLoopPhase::WaveInProgress) {
            RefreshWave(enemySpawner_ ? enemySpawner_->CurrentWaveDefeated() : 0, CurrentTotal());
        }
        return;
    }
    SetTitle();
    const Enemy::Spawning::ScheduledWave* row = waveDirector_ ? waveDirector_->CurrentSchedule() : nullptr;
    if (row && row->UsesCalendar()) {
        const double hour = static_cast<double>(row->StartHour);
        const double wholeHours = std::floor(hour);
        // The fraction of the hour becomes minutes: a StartHour of 7.5 gives 7 and 30, shown as
        // 07:30.
        const auto minutes = static_cast<std::int64_t>(std::floor((hour - wholeHours) * 60.0));
        SetProgressText(TextFormat::Of("Начало: день {0}, {1:00}:{2:00}", row->StartDay,
                                       static_cast<std::int64_t>(wholeHours), minutes));
    } else {
        // Rounds up, so 2.1 seconds reads 3 and the text never reaches 0 while time remains.
        const auto seconds = static_cast<std::int64_t>(std::max(0.0, std::ceil(static_cast<double>(remaining))));
        SetProgressText(TextFormat::Of("До начала: {0}", seconds));
    }
    const float duration = waveDirector_ ? waveDirector_->CurrentCountdownDuration() : 0.0f;
    // The bar fills as time runs out: 3 seconds left of 12 gives 0.75. Without a positive duration
    // it is full, which also avoids dividing by zero.
    SetFill(duration > 0.0f ? 1.0f - remaining / duration : 1.0f);
    Show();
}

// Picks one of three views. A calendar wave has no text and its bar follows time; a wave without a
// known total shows the number spawned over an empty bar; otherwise 5 kills of 20 fill 0.25.
void WaveProgressPanel::RefreshWave(int defeated, int total) {
    SetTitle();
    if (ScheduleUsesCalendar()) {
        SetProgressText(std::string());
        SetFill(waveDirector_->CurrentWaveTimeProgress());
    } else if (total < 1) {
        SetProgressText(TextFormat::Of("Появилось {0}", enemySpawner_ ? enemySpawner_->CurrentWaveSpawned() : 0));
        SetFill(0.0f);
    } else {
        SetProgressText(TextFormat::Of("Убито {0}/{1}", defeated, total));
        SetFill(static_cast<float>(defeated) / static_cast<float>(total));
    }
    Show();
}

void WaveProgressPanel::SetTitle() {
    if (!titleText) return;
    titleText->GetGameObject().SetActive(true);
    titleText->SetEnabled(true);
    titleText->SetAlpha(1.0f);
    // The index counts from 0 and the title from 1; a negative index leaves the number out.
    titleText->SetText(currentWaveIndex_ < 0 ? std::string("ВОЛНА") : TextFormat::Of("ВОЛНА {0}", currentWaveIndex_ + 1));
    titleText->SetEnableWordWrapping(false);
    titleText->SetOverflowMode(Engine::UI::TextOverflow::Overflow);
    titleText->ForceMeshUpdate();
}

// Blank text hides the label and moves the bar to its other height, by default from -80 to -58; x
// is kept.
void WaveProgressPanel::SetProgressText(const std::string& text) {
    const bool blank = IsBlank(text);
    if (progressText) {
        progressText->GetGameObject().SetActive(!blank);
        progressText->SetText(blank ? std::string() : text);
    }
    if (progressBarRoot) {
        progressBarRoot->SetAnchoredPosition(
            {progressBarRoot->AnchoredPosition().x, blank ? progressBarWithoutSubtitleY : progressBarWithSubtitleY});
    }
}

void WaveProgressPanel::SetFill(float value) {
    // Non-finite values are replaced before the clamp, since std::clamp would let NaN through.
    if (progressFill && transition) transition->SetProgress(std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f), true);
}

void WaveProgressPanel::Show() {
    if (transition) transition->Show();
    else PanelBase::Show();
}

void WaveProgressPanel::Hide() {
    if (transition) transition->Hide();
    else PanelBase::Hide();
}

} // namespace Runtime::UI::Panels
