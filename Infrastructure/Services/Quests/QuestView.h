/*
 * Keeps a quest panel in step with a quest controller through event subscriptions and one
 * animation routine at a time. The controller and the scene objects are held by weak references
 * that are looked up at each use. The displayed pointers say what the panel shows, the latest
 * fields hold the newest progress report, and the hidden pose is derived from the remembered
 * resting position.
 */
#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"

namespace Engine::UI {
class CanvasGroup;
class RectTransform;
class TextLabel;
} // namespace Engine::UI

namespace Infrastructure::Services::Quests {

class QuestController;

// A quest panel: the current step's title (with a count for steps that need more than one
// unit) and description, sliding and fading between steps on scaled time.
class QuestView : public Engine::Behaviour {
public:
    // Set by the scene builder; Construct replaces the controller.
    Engine::WeakRef<Quests::QuestController> QuestController;
    Engine::WeakRef<Engine::UI::TextLabel> TitleText;
    Engine::WeakRef<Engine::UI::TextLabel> DescriptionText;
    // Switched on and off as a whole, while AnimatedRoot is the part that slides.
    Engine::WeakRef<Engine::GameObject> Root;
    Engine::WeakRef<Engine::UI::CanvasGroup> CanvasGroup;
    Engine::WeakRef<Engine::UI::RectTransform> AnimatedRoot;
    // Added to the resting position: a panel resting at (20, -40) hides at (-340, -40).
    glm::vec2 HiddenOffset{-360.0f, 0.0f};
    // Seconds of scaled time; below 0 counts as 0.
    float HideDuration = 0.2f;
    float ShowDuration = 0.25f;

    // "{0} ({1}/{2})" for steps that need 2 or more units, the title alone otherwise.
    static std::string FormatTitle(const QuestStepConfig& step, int currentProgress, int requiredProgress);

    void Construct(Quests::QuestController* questController);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // During a switch this already names the new quest while DisplayedStep still names the step
    // sliding out.
    const QuestConfig* DisplayedQuest() const { return displayedQuest_; }
    const QuestStepConfig* DisplayedStep() const { return displayedStep_; }
    bool IsAnimating() const { return static_cast<bool>(animationRoutine_); }

private:
    void Subscribe();
    void Unsubscribe();
    void ShowCurrentAtOnce();
    void OnStepStarted(const QuestConfig& quest, const QuestStepConfig& step);
    void OnStepProgressChanged(const QuestStepConfig& step, int current, int required);
    void OnQuestCompleted(const QuestConfig& quest);
    // A null step hides the panel instead.
    void SwitchTo(const QuestStepConfig* step, int current, int required);
    void Hide();
    void StopAnimation();
    void RememberVisiblePosition();
    void WriteText(const QuestStepConfig& step, int current, int required);
    void ApplyPose(float alpha, const glm::vec2& position);
    // Meaningful only after RememberVisiblePosition has stored the resting position; until then it
    // is measured from (0, 0).
    glm::vec2 HiddenPosition() const { return visiblePosition_ + HiddenOffset; }
    bool RootIsActive() const;
    void SetRootActive(bool active);

    // The step pointer is used again after waiting for frames, so the config must outlive the
    // animation.
    Engine::Routine SwitchRoutine(const QuestStepConfig* step, int current, int required);
    Engine::Routine HideRoutine();
    Engine::Routine Animate(float fromAlpha, float toAlpha, glm::vec2 from, glm::vec2 to, float duration);

    // The controller that the subscriptions below belong to; Subscribe compares against it to skip
    // repeated work.
    Engine::WeakRef<Quests::QuestController> subscribedTo_;
    Engine::Subscription stepStarted_;
    Engine::Subscription stepCompleted_;
    Engine::Subscription stepProgressChanged_;
    Engine::Subscription questCompleted_;
    Engine::RoutineHandle animationRoutine_;
    // The step that the two counts below belong to, compared by address; null when no progress has
    // arrived since the last step start.
    const QuestStepConfig* latestProgressStep_ = nullptr;
    int latestCurrentProgress_ = 0;
    int latestRequiredProgress_ = 0;
    const QuestConfig* displayedQuest_ = nullptr;
    const QuestStepConfig* displayedStep_ = nullptr;
    glm::vec2 visiblePosition_{0.0f, 0.0f};
    // Stays true once set, which fixes visiblePosition_ for the life of the view.
    bool hasVisiblePosition_ = false;
};

} // namespace Infrastructure::Services::Quests
