/*
 * Drives a quest panel from the controller's events, writing the step's texts and sliding and
 * fading the panel between steps. Subscribing first shows the current step without animation;
 * later changes go through SwitchTo or Hide, which stop the running routine before starting
 * another. During a switch, displayedStep_ changes only after the old step has slid out, and
 * progress arriving meanwhile waits in the latest fields. Progress for the step on display goes
 * straight to the labels.
 */
#include "Infrastructure/Services/Quests/QuestView.h"

#include <algorithm>

#include <glm/common.hpp>

#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Quests/QuestController.h"

namespace Infrastructure::Services::Quests {

std::string QuestView::FormatTitle(const QuestStepConfig& step, int currentProgress, int requiredProgress) {
    // With 2 of 5 units done, a step titled Wood reads "Wood (2/5)"; when it needs 1 unit it reads
    // "Wood".
    if (requiredProgress < 2) return step.Title;
    return step.Title + " (" + std::to_string(currentProgress) + "/" + std::to_string(requiredProgress) + ")";
}

void QuestView::Construct(Quests::QuestController* questController) {
    if (questController != nullptr) QuestController = questController;
    // While the view is disabled, subscribing is left to OnEnable.
    if (IsActiveAndEnabled()) Subscribe();
}


void QuestView::OnEnable() { Subscribe(); }

void QuestView::OnDisable() {
    Unsubscribe();
    // Disabling stops the routines; only the handle is left to forget.
    animationRoutine_ = {};
}

void QuestView::OnDestroy() { Unsubscribe(); }

void QuestView::Subscribe() {
    Quests::QuestController* controller = QuestController.Get();
    // Returning early for the same controller also keeps ShowCurrentAtOnce below from snapping the
    // panel in the middle of an animation.
    if (controller == nullptr || subscribedTo_.Get() == controller) return;
    Unsubscribe();
    stepStarted_ = controller->StepStarted.Add(
        [this](const QuestConfig& quest, const QuestStepConfig& step, int) { OnStepStarted(quest, step); });
    stepCompleted_ = controller->StepCompleted.Add([](const QuestConfig&, const QuestStepConfig&, int) {});
    stepProgressChanged_ = controller->StepProgressChanged.Add(
        [this](const QuestConfig&, const QuestStepConfig& step, int current, int required) {
            OnStepProgressChanged(step, current, required);
        });
    questCompleted_ = controller->QuestCompleted.Add([this](const QuestConfig& quest) { OnQuestCompleted(quest); });
    subscribedTo_ = controller;
    // Must come before ShowCurrentAtOnce, which may move the panel to its hidden position; a first
    // capture after that would take the hidden position for the resting one.
    RememberVisiblePosition();
    ShowCurrentAtOnce();
}

void QuestView::Unsubscribe() {
    stepStarted_.Reset();
    stepCompleted_.Reset();
    stepProgressChanged_.Reset();
    questCompleted_.Reset();
    subscribedTo_.Reset();
}

void QuestView::ShowCurrentAtOnce() {
    Quests::QuestController* controller = QuestController.Get();
    const QuestStepConfig* step = controller ? controller->CurrentStep() : nullptr;
    if (step == nullptr) {
        displayedQuest_ = nullptr;
        displayedStep_ = nullptr;
        ApplyPose(0.0f, HiddenPosition());
        return;
    }
    displayedStep_ = step;
    displayedQuest_ = controller->CurrentQuest();
    WriteText(*step, controller->GetCurrentStepProgress(), step->RequiredProgress);
    SetRootActive(true);
    // Sets the full resting pose, so a panel disabled in mid-slide comes back in place and opaque.
    ApplyPose(1.0f, visiblePosition_);
}

void QuestView::OnStepStarted(const QuestConfig& quest, const QuestStepConfig& step) {
    displayedQuest_ = &quest;
    // Forgets counts from before this start, so SwitchRoutine cannot apply an old count to a step
    // that starts again.
    latestProgressStep_ = nullptr;
    SwitchTo(&step, 0, step.RequiredProgress);
}

void QuestView::OnStepProgressChanged(const QuestStepConfig& step, int current, int required) {
    // Remembered even when the step is not on display yet, because SwitchRoutine reads these
    // values once the old step has left.
    latestProgressStep_ = &step;
    latestCurrentProgress_ = current;
    latestRequiredProgress_ = required;
    if (&step == displayedStep_) WriteText(step, current, required);
}

void QuestView::OnQuestCompleted(const QuestConfig& quest) {
    Quests::QuestController* controller = QuestController.Get();
    if (controller == nullptr) return;
    const QuestConfig* currentQuest = controller->CurrentQuest();
    const QuestStepConfig* currentStep = controller->CurrentStep();
    // OnStepStarted changes displayedQuest_ at once, so a completion event for another quest that
    // arrives afterwards leaves the panel alone.
    const bool showsThisQuest = displayedQuest_ == nullptr || SameQuest(displayedQuest_, &quest);
    // The panel moves on only when the controller already reports a step of a different quest;
    // otherwise it hides.
    if (currentStep == nullptr || SameQuest(currentQuest, &quest)) {
        if (showsThisQuest) Hide();
        return;
    }
    if (showsThisQuest) {
        displayedQuest_ = currentQuest;
        SwitchTo(currentStep, controller->GetCurrentStepProgress(), currentStep->RequiredProgress);
    }
}

void QuestView::SwitchTo(const QuestStepConfig* step, int current, int required) {
    StopAnimation();
    if (step == nullptr) {
        Hide();
        return;
    }
    animationRoutine_ = StartRoutine(SwitchRoutine(step, current, required));
}

Engine::Routine QuestView::SwitchRoutine(const QuestStepConfig* step, int current, int required) {
    RememberVisiblePosition();
    // The root can be active with no displayed step, as after ShowCurrentAtOnce finds none; there
    // is nothing to slide out then.
    if (RootIsActive() && displayedStep_ != nullptr) {
        co_await Animate(1.0f, 0.0f, visiblePosition_, HiddenPosition(), HideDuration);
    }
    displayedStep_ = step;
    // Progress that arrived while the old step slid out belongs to the new one.
    if (latestProgressStep_ == step) {
        current = latestCurrentProgress_;
        required = latestRequiredProgress_;
    }
    WriteText(*step, current, required);
    SetRootActive(true);
    ApplyPose(0.0f, HiddenPosition());
    co_await Animate(0.0f, 1.0f, HiddenPosition(), visiblePosition_, ShowDuration);
    // Clearing the handle makes IsAnimating report false once the panel is at rest.
    animationRoutine_ = {};
}

void QuestView::Hide() {
    StopAnimation();
    if (!RootIsActive()) {
        // Nothing is on screen: forget what was shown so the next quest can take the panel.
        displayedStep_ = nullptr;
        displayedQuest_ = nullptr;
        ApplyPose(0.0f, HiddenPosition());
        return;
    }
    animationRoutine_ = StartRoutine(HideRoutine());
}

Engine::Routine QuestView::HideRoutine() {
    co_await Animate(1.0f, 0.0f, visiblePosition_, HiddenPosition(), HideDuration);
    // Cleared only after the slide, so progress for the leaving step still reaches the labels
    // while it is visible.
    displayedStep_ = nullptr;
    displayedQuest_ = nullptr;
    SetRootActive(false);
    animationRoutine_ = {};
}

// Advances one frame per pass and finishes by writing the exact end pose, so rounding or a long
// last frame leaves no offset. A duration of 0 reaches that pose without waiting for a frame.
Engine::Routine QuestView::Animate(float fromAlpha, float toAlpha, glm::vec2 from, glm::vec2 to, float duration) {
    duration = std::max(0.0f, duration);
    float elapsed = 0.0f;
    for (;;) {
        const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        // Smoothstep easing, slow at both ends: 0.05 s into a 0.2 s fade t is 0.25 and eased is
        // 0.0625 * 2.5 = 0.15625, so alpha going from 1 to 0 is about 0.84.
        const float eased = t * t * (3.0f - 2.0f * t);
        if (elapsed >= duration) {
            ApplyPose(toAlpha, to);
            co_return;
        }
        ApplyPose(fromAlpha + (toAlpha - fromAlpha) * eased, glm::mix(from, to, eased));
        co_await Engine::NextFrame();
        elapsed += Engine::Time::DeltaTime();
    }
}

void QuestView::StopAnimation() {
    if (animationRoutine_) StopRoutine(animationRoutine_);
    animationRoutine_ = {};
}

void QuestView::RememberVisiblePosition() {
    // Captured once, since a later reading could catch the panel in mid-slide. While AnimatedRoot
    // is unset nothing is stored, and the next call tries again.
    if (hasVisiblePosition_) return;
    if (Engine::UI::RectTransform* rect = AnimatedRoot.Get()) {
        visiblePosition_ = rect->AnchoredPosition();
        hasVisiblePosition_ = true;
    }
}

void QuestView::WriteText(const QuestStepConfig& step, int current, int required) {
    if (Engine::UI::TextLabel* title = TitleText.Get()) title->SetText(FormatTitle(step, current, required));
    if (Engine::UI::TextLabel* description = DescriptionText.Get()) description->SetText(step.Description);
}

void QuestView::ApplyPose(float alpha, const glm::vec2& position) {
    if (Engine::UI::CanvasGroup* group = CanvasGroup.Get()) group->SetAlpha(alpha);
    if (Engine::UI::RectTransform* rect = AnimatedRoot.Get()) rect->SetAnchoredPosition(position);
}

bool QuestView::RootIsActive() const {
    const Engine::GameObject* root = Root.Get();
    // A missing root counts as inactive, so Hide then resets its state without animating.
    return root != nullptr && root->ActiveSelf();
}

void QuestView::SetRootActive(bool active) {
    if (Engine::GameObject* root = Root.Get()) root->SetActive(active);
}

} // namespace Infrastructure::Services::Quests
