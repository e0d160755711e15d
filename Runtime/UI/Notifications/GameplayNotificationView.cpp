/*
 * Runs a toast as a small state machine: fade in, hold, fade out, idle. Show sets the text, fits
 * the pill, restarts the hold and begins a fade in, whatever phase was running. After that Update
 * drives Step once a frame, and Step moves from phase to phase. The canvas group's alpha is the
 * only record of how visible the toast is, so a new fade reads its start from there.
 */
#include "Runtime/UI/Notifications/GameplayNotificationView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"

namespace Runtime::UI::Notifications {

namespace {
// Empty text counts as blank too. The unsigned char matters: isspace is undefined for negative
// values, which bytes beyond ASCII can give as plain char.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
} // namespace

bool GameplayNotificationView::HasParts() const { return CanvasGroup && MessageText; }

void GameplayNotificationView::Awake() {
    if (!HasParts()) throw Engine::InvalidOperationError("GameplayNotificationView requires an authored layout.");
    CanvasGroup->SetAlpha(0.0f);
    CanvasGroup->SetBlocksRaycasts(false);
    CanvasGroup->SetInteractable(false);
}

void GameplayNotificationView::Show(const std::string& message, float durationSeconds) {
    if (!HasParts()) {
        // Its creation already failed loudly; the notices that follow are dropped quietly after one line.
        if (!missingPartsLogged_) {
            missingPartsLogged_ = true;
            Engine::Log::Error("[HUD] The toast '" + GetGameObject().Name() +
                               "' has no canvas group or label; its notices are not shown.");
        }
        return;
    }
    // A blank message leaves a toast that is already showing as it is.
    if (IsBlank(message)) return;
    MessageText->SetText(message);
    FitToText();
    // A length of 0.02, NaN or infinity gives 0.1 seconds, so no toast can stay forever by way of
    // an infinite time.
    holdSeconds_ = std::isfinite(durationSeconds) ? std::max(MinimumHoldSeconds, durationSeconds) : MinimumHoldSeconds;
    held_ = 0.0f;
    StartFade(Phase::FadingIn, 1.0f);
}

void GameplayNotificationView::FitToText() {
    auto* pill = GetGameObject().GetComponent<Engine::UI::RectTransform>();
    if (pill == nullptr || !(MaximumWidth > 0.0f)) return;
    // Measured as drawn, in the player's language; the label stretches over the pill.
    const float widest = std::max(MinimumWidth, MaximumWidth);
    // The upper bound is never below the lower one, which clamp requires. With widths 120 to 400,
    // a text of 87.3 gives 120 and one of 512.4 gives 400.
    const float width = std::clamp(std::ceil(MessageText->PreferredWidth()), std::max(0.0f, MinimumWidth), widest);
    pill->SetSizeWithCurrentAnchors(Engine::UI::Axis::Horizontal, width);
    // Wider than the widest pill, it breaks into lines rather than running past the pill.
    MessageText->SetEnableWordWrapping(true);
    // Measured for the width just set, so the width has to be settled first.
    const float height = std::ceil(MessageText->PreferredHeightForWidth(width));
    pill->SetSizeWithCurrentAnchors(Engine::UI::Axis::Vertical, std::max(MinimumHeight, height));
}

void GameplayNotificationView::StartFade(Phase phase, float target) {
    phase_ = phase;
    fadeStart_ = CanvasGroup->Alpha();
    fadeTarget_ = target;
    fadeElapsed_ = 0.0f;
    // Marks the frame as stepped before stepping, so an Update later in this frame does not add
    // the same time twice.
    steppedFrame_ = Engine::Time::FrameCount();
    Step(Engine::Time::UnscaledDeltaTime()); // the first step in the frame the fade starts
}

void GameplayNotificationView::Step(float dt) {
    switch (phase_) {
    case Phase::Idle:
        return;
    case Phase::Holding:
        held_ += dt;
        // StartFade calls Step again, so the fade out takes its first step in this same frame.
        if (held_ >= holdSeconds_) StartFade(Phase::FadingOut, 0.0f);
        return;
    case Phase::FadingIn:
    case Phase::FadingOut: {
        // The floor keeps the division below valid when the duration is 0.
        const float fadeTime = std::max(0.01f, FadeDuration);
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeTime) {
            CanvasGroup->SetAlpha(fadeTarget_);
            // Time left over from the fade is dropped; the hold starts counting at the next step.
            phase_ = phase_ == Phase::FadingIn ? Phase::Holding : Phase::Idle;
            return;
        }
        // With 0.18 seconds and 0.045 elapsed, a quarter is done: a fade from 0 to 1 stands at
        // 0.25, one from 0.4 at 0.55.
        CanvasGroup->SetAlpha(fadeStart_ + (fadeTarget_ - fadeStart_) * std::clamp(fadeElapsed_ / fadeTime, 0.0f, 1.0f));
        return;
    }
    }
}

void GameplayNotificationView::Update() {
    if (phase_ == Phase::Idle || !HasParts()) return;
    const std::int64_t frame = Engine::Time::FrameCount();
    if (steppedFrame_ == frame) return;
    steppedFrame_ = frame;
    Step(Engine::Time::UnscaledDeltaTime());
}

} // namespace Runtime::UI::Notifications
