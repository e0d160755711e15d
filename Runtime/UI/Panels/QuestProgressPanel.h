#pragma once
#include <string>

#include "Engine/Core/Event.h"
#include "Runtime/UI/Windows/PanelBase.h"

namespace Engine::UI {
class Image;
class TextLabel;
} // namespace Engine::UI
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestController;
class QuestStepConfig;
} // namespace Infrastructure::Services::Quests

namespace Runtime::UI::Panels {

class ProgressPanelTransition;

// The player's current quest step: title, description, a count and a bar. A completed step
// fills the bar, holds, fades out and then shows the next step; steps that start meanwhile
// wait in a one-step queue. The panel grows and shrinks with its texts in the current
// language, laid out again only when a step is set or the language changes.
class QuestProgressPanel final : public Windows::PanelBase {
public:
    using QuestConfig = Infrastructure::Services::Quests::QuestConfig;
    using QuestStepConfig = Infrastructure::Services::Quests::QuestStepConfig;

    // Set by the scene builder; the progress label optional.
    Engine::UI::TextLabel* titleText = nullptr;
    Engine::UI::TextLabel* descriptionText = nullptr;
    Engine::UI::TextLabel* progressText = nullptr;
    Engine::UI::Image* progressFill = nullptr;
    // The one on this object when unset, made there when missing.
    ProgressPanelTransition* transition = nullptr;

    // Layout, in canvas units; never below 0.
    float minimumPanelHeight = 140.0f;
    float horizontalPadding = 12.0f;
    float topPadding = 10.0f;
    float titleDescriptionSpacing = 4.0f;
    float descriptionFooterSpacing = 8.0f;
    float bottomPadding = 10.0f;
    float minimumTitleHeight = 28.0f;
    float minimumDescriptionHeight = 50.0f;
    float minimumFooterHeight = 30.0f;

    void Construct(Infrastructure::Services::Quests::QuestController* questController);

    void Show() override;
    void Hide() override;
    void RefreshAdaptiveLayout();

    const QuestConfig* CurrentQuest() const { return currentQuest_; }
    const QuestStepConfig* CurrentStep() const { return currentStep_; }
    bool IsCompletingStep() const { return isCompletingStep_; }
    bool HasQueuedStep() const { return hasQueuedStep_; }

    // A label's height for its translated text at a width, as drawn: measured (inactive
    // labels too), or estimated when the measure says nothing.
    static float MeasureLabelHeight(const Engine::UI::TextLabel& label, float width);
    static float EstimateLabelHeight(const Engine::UI::TextLabel& label, const std::string& text, float width);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    void ShowCurrentStep();
    void OnStepStarted(const QuestConfig& quest, const QuestStepConfig& step);
    void OnStepProgressChanged(const QuestStepConfig& step, int current, int required);
    void OnStepCompleted(const QuestConfig& quest, const QuestStepConfig& step);
    void OnQuestCompleted(const QuestConfig& quest);
    void QueueStep(const QuestConfig* quest, const QuestStepConfig* step, int progress, int required);
    void ClearQueue();
    void ShowQueuedStep();
    void Forget();
    void SetStep(const QuestStepConfig* step, int current, int required, bool animate);
    bool CheckLayoutParts();

    Infrastructure::Services::Quests::QuestController* questController_ = nullptr;
    const QuestConfig* currentQuest_ = nullptr;
    const QuestStepConfig* currentStep_ = nullptr;
    const QuestConfig* queuedQuest_ = nullptr;
    const QuestStepConfig* queuedStep_ = nullptr;
    int queuedProgress_ = 0;
    int queuedRequiredProgress_ = 0;
    bool hasQueuedStep_ = false;
    bool queuedQuestCompleted_ = false;
    const QuestConfig* queuedCompletedQuest_ = nullptr;
    bool isConstructed_ = false;
    bool isCompletingStep_ = false;
    bool missingPartsLogged_ = false;

    Engine::Subscription languageChanged_;
    Engine::Subscription stepStarted_;
    Engine::Subscription stepProgressChanged_;
    Engine::Subscription stepCompleted_;
    Engine::Subscription questCompleted_;
};

} // namespace Runtime::UI::Panels
