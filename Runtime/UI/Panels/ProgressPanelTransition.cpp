/*
 * Runs two independent animations, one for the panel's visibility and one for the bar's progress,
 * both stepped from Update with unscaled time. Starting a fade or a bar animation takes its first
 * step at once and stamps the frame, so Update does not step it again in that frame. Initialize
 * must come first, as it supplies the references and the full bar width. A pending completion
 * callback is taken out and run before another visibility request is handled.
 */
#include "Runtime/UI/Panels/ProgressPanelTransition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/Log.h"
#include "Engine/Core/Maths.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Runtime/UI/Theme/UiProgressBarThemeComponent.h"

namespace Runtime::UI::Panels {

namespace {

using Engine::Math::Clamp01;

// The tolerance is a millionth of the larger magnitude, about 0.000001 near 1. The tiny lower
// bound matters for two zeros: the comparison is strict, so a tolerance of 0 would call them
// different.
bool Approximately(float a, float b) {
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

Engine::UI::RectTransform* RectOf(const Engine::UI::Image& image) {
    return image.GetComponent<Engine::UI::RectTransform>();
}

// A bar made from the themed template: its theme component owns the fill's geometry, so
// the value goes through it and survives a later theme change.
Theme::UiProgressBarThemeComponent* ThemedBarOf(const Engine::UI::Image& fill) {
    Engine::GameObject* parent = fill.GetGameObject().Parent();
    return parent ? parent->GetComponent<Theme::UiProgressBarThemeComponent>() : nullptr;
}

} // namespace

void ProgressPanelTransition::Initialize(Engine::GameObject* root, Engine::UI::CanvasGroup* canvasGroup,
                                         Engine::UI::Image* progressFill) {
    root_ = root;
    canvasGroup_ = canvasGroup;
    progressFill_ = progressFill;
    targetProgress_ = 0.0f;
    if (!progressFill) {
        if (!missingFillLogged_) {
            missingFillLogged_ = true;
            Engine::Log::Error("[HUD] The progress panel '" + (root ? root->Name() : GetGameObject().Name()) +
                               "' has no fill image; its bar is not shown.");
        }
        // The root and group are already stored, so fades still work without a bar.
        return;
    }
    Engine::UI::RectTransform* fillRect = RectOf(*progressFill);
    Engine::UI::RectTransform* parentRect = fillRect ? fillRect->ParentRect() : nullptr;
    // This is the width of a full bar: the track's when it is positive, else the fill's own. It is
    // read before the anchors change below, since that may alter the fill's size.
    progressFillWidth_ = parentRect && parentRect->Size().x > 0.0f ? parentRect->Size().x
                                                                    : (fillRect ? fillRect->Size().x : 0.0f);
    if (fillRect) {
        // Putting both horizontal anchors and the pivot at the left edge makes the size delta's x
        // the fill's real width, which ApplyProgress relies on, and lets the bar grow to the
        // right.
        fillRect->SetAnchors({0.0f, fillRect->AnchorMin().y}, {0.0f, fillRect->AnchorMax().y});
        fillRect->SetPivot({0.0f, fillRect->Pivot().y});
        fillRect->SetAnchoredPosition({0.0f, fillRect->AnchoredPosition().y});
        fillRect->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    const auto& sprite = progressFill->GetSprite();
    progressFill->SetType(sprite ? Engine::UI::Image::Type::Sliced : Engine::UI::Image::Type::Simple);
    const float fillHeight = fillRect ? fillRect->Size().y : 0.0f;
    if (sprite && fillHeight > 0.0f) {
        // The multiplier exceeds 1 only when the two border values together are larger than the
        // fill's height: 12 + 12 over a height of 16 gives 1.5, over 40 it stays 1. The track gets
        // the same value so that both are scaled alike.
        const float multiplier = std::max(1.0f, (sprite->Border().y + sprite->Border().w) / fillHeight);
        progressFill->SetPixelsPerUnitMultiplier(multiplier);
        Engine::GameObject* parent = progressFill->GetGameObject().Parent();
        auto* track = parent ? parent->GetComponent<Engine::UI::Image>() : nullptr;
        if (track && track->GetSprite()) {
            track->SetType(Engine::UI::Image::Type::Sliced);
            track->SetPixelsPerUnitMultiplier(multiplier);
        }
    }
    ApplyProgress(0.0f);
}

bool ProgressPanelTransition::HasFill() const { return progressFill_.GetLive() != nullptr; }

float ProgressPanelTransition::Alpha() const {
    if (auto* group = canvasGroup_.GetLive()) return group->Alpha();
    Engine::GameObject* root = root_.GetLive();
    return root && root->ActiveSelf() ? 1.0f : 0.0f;
}

void ProgressPanelTransition::SetVisibility(float alpha) {
    alpha = Clamp01(alpha);
    if (auto* group = canvasGroup_.GetLive()) {
        group->SetAlpha(alpha);
        // Input is blocked almost from the start of a fade in, but controls respond only near its
        // end: at alpha 0.5 the panel stops raycasts and is not yet interactable.
        group->SetInteractable(alpha > 0.99f);
        group->SetBlocksRaycasts(alpha > 0.01f);
        return;
    }
    // Without a group there is no partial alpha, so anything above 0 shows the whole root.
    if (Engine::GameObject* root = root_.GetLive()) root->SetActive(alpha > 0.0f);
}

void ProgressPanelTransition::Show() {
    // When a completion was pending, its callback has just decided what the panel shows; a fade
    // started here would override that, for instance after a callback that hides.
    if (FinishPendingCompletion()) return;
    FadeTo(1.0f, showDuration);
}

void ProgressPanelTransition::Hide() {
    // Unlike in Show, the result is ignored: the callback runs first and may show something, then
    // the hide still wins.
    FinishPendingCompletion();
    FadeTo(0.0f, hideDuration);
}

void ProgressPanelTransition::ShowImmediate() {
    if (FinishPendingCompletion()) return;
    StopFade();
    SetVisibility(1.0f);
}

void ProgressPanelTransition::HideImmediate() {
    FinishPendingCompletion();
    StopFade();
    SetVisibility(0.0f);
}

void ProgressPanelTransition::FadeTo(float target, float duration) {
    StopFade();
    // The negated comparison also catches NaN, and without a live group there is nothing to fade,
    // so the target is applied at once.
    if (!(duration > 0.0f) || !canvasGroup_.GetLive()) {
        SetVisibility(target);
        return;
    }
    // Starting from the current alpha avoids a jump when a fade is reversed. The duration is not
    // shortened: a hide begun at 0.5 still takes the full hideDuration.
    fadeStart_ = canvasGroup_->Alpha();
    fadeTarget_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0.0f;
    visibility_ = Visibility::Fading;
    visibilityFrame_ = Engine::Time::FrameCount();
    StepVisibility(Engine::Time::UnscaledDeltaTime()); // the first step in the frame it starts
}

void ProgressPanelTransition::CompleteThen(std::function<void()> onHidden) {
    // An earlier completion still gets its callback before the new one replaces it. With the
    // default durations the new callback runs after about 0.5 s of hold and 0.2 s of fade.
    FinishPendingCompletion();
    StopFade();
    pendingCompletion_ = std::move(onHidden);
    SetVisibility(1.0f);
    holdRemaining_ = completedHoldDuration;
    visibility_ = Visibility::CompletionHold;
    visibilityFrame_ = Engine::Time::FrameCount();
}

bool ProgressPanelTransition::FinishPendingCompletion() {
    if (!pendingCompletion_) return false;
    StopFade();
    // The callback leaves the member before it runs. If it calls Show or Hide, they find nothing
    // pending, so it can neither run twice nor recurse.
    std::function<void()> callback = std::exchange(pendingCompletion_, nullptr);
    callback();
    return true;
}

void ProgressPanelTransition::StepVisibility(float dt) {
    switch (visibility_) {
    case Visibility::Idle:
        return;
    case Visibility::CompletionHold:
        holdRemaining_ -= dt;
        if (holdRemaining_ > 0.0f) return;
        // The frame that ends the hold falls through and takes the first fade step as well, so no
        // frame is spent between the two phases.
        fadeStart_ = canvasGroup_.GetLive() ? canvasGroup_->Alpha() : 1.0f;
        fadeTarget_ = 0.0f;
        fadeDuration_ = hideDuration;
        fadeElapsed_ = 0.0f;
        visibility_ = Visibility::CompletionFade;
        [[fallthrough]];
    case Visibility::Fading:
    case Visibility::CompletionFade: {
        fadeElapsed_ += dt;
        // A duration of zero finishes at once and keeps the division below from being reached.
        const bool done = !(fadeDuration_ > 0.0f) || fadeElapsed_ >= fadeDuration_;
        const float t = done ? 1.0f : std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
        SetVisibility(fadeStart_ + (fadeTarget_ - fadeStart_) * t);
        if (!done) return;
        const bool completing = visibility_ == Visibility::CompletionFade;
        // Idle is set before the callback, because the callback may start a new fade, and setting
        // it afterwards would cancel that fade.
        visibility_ = Visibility::Idle;
        if (completing && pendingCompletion_) {
            std::function<void()> callback = std::exchange(pendingCompletion_, nullptr);
            callback();
        }
        return;
    }
    }
}

void ProgressPanelTransition::SetProgress(float value, bool animated) {
    if (!HasFill()) return;
    value = Clamp01(value);
    // Compares with the target, not with what is shown, so repeated reports of one value leave a
    // running animation alone instead of restarting it.
    if (Approximately(value, targetProgress_)) return;
    progressRunning_ = false;
    targetProgress_ = value;
    if (!animated || !(progressDuration > 0.0f)) {
        ApplyProgress(value);
        return;
    }
    // Starts from the width shown now, so a new target in the middle of an animation bends the
    // movement without a jump.
    progressStart_ = ShownProgress();
    progressElapsed_ = 0.0f;
    progressRunning_ = true;
    progressFrame_ = Engine::Time::FrameCount();
    StepProgress(Engine::Time::UnscaledDeltaTime());
}

void ProgressPanelTransition::SetProgressImmediate(float value) {
    if (!HasFill()) return;
    progressRunning_ = false;
    // There is no equality check here: the bar is set even if the target is unchanged, which ends
    // an animation still on its way to it.
    targetProgress_ = Clamp01(value);
    ApplyProgress(targetProgress_);
}

void ProgressPanelTransition::StepProgress(float dt) {
    if (!progressRunning_) return;
    progressElapsed_ += dt;
    if (progressElapsed_ >= progressDuration) {
        progressRunning_ = false;
        ApplyProgress(targetProgress_);
        return;
    }
    // Linear in time: from 0.2 to 0.8, after 0.09 s of 0.18 s, the bar shows 0.5.
    ApplyProgress(progressStart_ + Clamp01(progressElapsed_ / progressDuration) * (targetProgress_ - progressStart_));
}

float ProgressPanelTransition::ShownProgress() const {
    Engine::UI::Image* fill = progressFill_.GetLive();
    Engine::UI::RectTransform* rect = fill ? RectOf(*fill) : nullptr;
    // A width of zero means the bar could not be measured; returning 0 avoids dividing by it.
    if (!rect || !(progressFillWidth_ > 0.0f)) return 0.0f;
    if (auto* themed = ThemedBarOf(*fill)) return themed->NormalizedValue();
    return Clamp01(rect->Size().x / progressFillWidth_);
}

void ProgressPanelTransition::ApplyProgress(float progress) {
    Engine::UI::Image* fill = progressFill_.GetLive();
    if (!fill) return;
    // The value is expressed through the fill's width, so the image's own fill amount stays full
    // and does not cut the bar a second time.
    fill->SetFillAmount(1.0f);
    if (auto* themed = ThemedBarOf(*fill)) {
        themed->SetNormalizedValue(progress);
        return;
    }
    // With a full width of 200, a progress of 0.25 gives a fill 50 wide; the height part is kept.
    if (auto* rect = RectOf(*fill)) rect->SetSizeDelta({progressFillWidth_ * progress, rect->SizeDelta().y});
}

void ProgressPanelTransition::Update() {
    const std::int64_t frame = Engine::Time::FrameCount();
    const float dt = Engine::Time::UnscaledDeltaTime();
    if (visibility_ != Visibility::Idle && visibilityFrame_ != frame) {
        visibilityFrame_ = frame;
        StepVisibility(dt);
    }
    // Checked after the visibility step, whose callback may have started a bar animation in this
    // very frame; the stamp then prevents a second step.
    if (progressRunning_ && progressFrame_ != frame) {
        progressFrame_ = frame;
        StepProgress(dt);
    }
}

} // namespace Runtime::UI::Panels
