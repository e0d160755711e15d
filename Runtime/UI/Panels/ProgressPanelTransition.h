#pragma once
#include <cstdint>
#include <functional>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class CanvasGroup;
class Image;
} // namespace Engine::UI

namespace Runtime::UI::Panels {

// Fades a HUD progress panel and animates its bar, all in real time so it runs on while
// the simulation is paused. The completion animation fills the panel, holds, fades out and
// then calls back once; a Show or Hide meanwhile ends it at once by running the callback.
class ProgressPanelTransition final : public Engine::Behaviour {
public:
    // Seconds of real time.
    float showDuration = 0.15f;
    float hideDuration = 0.2f;
    float progressDuration = 0.18f;
    float completedHoldDuration = 0.5f;

    // The panel's root, its canvas group (optional) and the bar's fill (required for the bar).
    void Initialize(Engine::GameObject* root, Engine::UI::CanvasGroup* canvasGroup, Engine::UI::Image* progressFill);

    void SetVisibility(float alpha);
    void Show();
    void Hide();
    void ShowImmediate();
    void HideImmediate();
    void SetProgress(float value, bool animated);
    void SetProgressImmediate(float value);
    void CompleteThen(std::function<void()> onHidden);
    bool FinishPendingCompletion();

    float TargetProgress() const { return targetProgress_; }
    // What the bar shows now (its fill's width over the full width).
    float ShownProgress() const;
    float ProgressFillWidth() const { return progressFillWidth_; }
    bool HasPendingCompletion() const { return static_cast<bool>(pendingCompletion_); }
    bool IsFading() const { return visibility_ != Visibility::Idle; }
    bool IsAnimatingProgress() const { return progressRunning_; }
    float Alpha() const;

    void Update() override;

private:
    enum class Visibility { Idle, Fading, CompletionHold, CompletionFade };

    void FadeTo(float target, float duration);
    void StopFade() { visibility_ = Visibility::Idle; }
    void StepVisibility(float dt);
    void StepProgress(float dt);
    void ApplyProgress(float progress);
    bool HasFill() const;

    Engine::WeakRef<Engine::GameObject> root_;
    Engine::WeakRef<Engine::UI::CanvasGroup> canvasGroup_;
    Engine::WeakRef<Engine::UI::Image> progressFill_;
    float progressFillWidth_ = 0.0f;
    float targetProgress_ = -1.0f;
    bool missingFillLogged_ = false;

    Visibility visibility_ = Visibility::Idle;
    float fadeStart_ = 0.0f;
    float fadeTarget_ = 0.0f;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float holdRemaining_ = 0.0f;
    std::int64_t visibilityFrame_ = -1;
    std::function<void()> pendingCompletion_;

    bool progressRunning_ = false;
    float progressStart_ = 0.0f;
    float progressElapsed_ = 0.0f;
    std::int64_t progressFrame_ = -1;
};

} // namespace Runtime::UI::Panels
