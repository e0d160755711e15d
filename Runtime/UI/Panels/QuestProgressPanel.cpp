/*
 * Shows the quest controller's current step as title, description, counter and bar, and sizes the
 * panel around the texts. Controller events lead to SetStep, which fills the labels, lays them out
 * and passes the progress to the transition. While a finished step plays its completion animation,
 * a new step or a finished quest is only queued, and ShowQueuedStep settles what comes next when
 * the transition calls back. The controller's live state takes precedence over the queue.
 */
#include "Runtime/UI/Panels/QuestProgressPanel.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/Text/Utf8.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/UI/Panels/ProgressPanelTransition.h"

namespace Runtime::UI::Panels {

using Engine::UI::Axis;
using Engine::UI::RectTransform;
using Infrastructure::Services::Quests::SameQuest;

namespace {

int RequiredOf(const QuestProgressPanel::QuestStepConfig* step) { return step ? step->RequiredProgress : 0; }

RectTransform* RectOf(const Engine::Component* component) {
    return component ? component->GetComponent<RectTransform>() : nullptr;
}

// Places a top-anchored rectangle `top` units below its parent's top edge, `height` tall.
void PlaceFromTop(RectTransform& rect, float top, float height) {
    // Positions below the parent's top edge are negative: a top of 12 is stored as -12.
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, -top});
    rect.SetSizeWithCurrentAnchors(Axis::Vertical, height);
}

} // namespace

void QuestProgressPanel::Construct(Infrastructure::Services::Quests::QuestController* questController) {
    questController_ = questController;
    isConstructed_ = true;
    if (IsActiveAndEnabled()) Subscribe();
}

void QuestProgressPanel::Awake() {
    PanelBase::Awake();
    // An assigned transition is kept, then one on this object is used, and failing both one is
    // added, so the Initialize call below has an object to work on.
    if (!transition) transition = GetComponent<ProgressPanelTransition>();
    if (!transition) transition = &GetGameObject().AddComponent<ProgressPanelTransition>();
    for (Engine::UI::TextLabel* label : {titleText, descriptionText}) {
        if (!label) continue;
        // The layout measures text at a fixed font size and grows the panel to fit. Automatic
        // sizing would change the font under that measurement, and without wrapping the width
        // would have no effect on the height.
        label->SetEnableWordWrapping(true);
        label->SetOverflowMode(Engine::UI::TextOverflow::Overflow);
        label->SetEnableAutoSizing(false);
    }
    CheckLayoutParts();
    transition->Initialize(Root, CanvasGroup, progressFill);
}

bool QuestProgressPanel::CheckLayoutParts() {
    const bool complete = titleText && descriptionText && Root && RectOf(&Root->GetTransform());
    // Logged once per panel, however often the check runs.
    if (!complete && !missingPartsLogged_) {
        missingPartsLogged_ = true;
        Engine::Log::Error("[HUD] The quest panel '" + GetGameObject().Name() +
                           "' lacks its rectangle, title or description label; it keeps its authored layout.");
    }
    return complete;
}

void QuestProgressPanel::OnEnable() {
    PanelBase::OnEnable();
    // Another language can change the number of lines, so the layout is redone. This does not
    // depend on the controller and is therefore subscribed even before Construct.
    languageChanged_ = Localization::GameLocalization::Changed().Add([this] { RefreshAdaptiveLayout(); });
    if (!isConstructed_) return;
    Subscribe();
    // Events raised while the panel was disabled were not received, so the step is read afresh
    // from the controller.
    ShowCurrentStep();
}

void QuestProgressPanel::OnDisable() {
    languageChanged_.Reset();
    if (isConstructed_) Unsubscribe();
}

void QuestProgressPanel::Subscribe() {
    // Lets Construct and OnEnable both call this without doubling the handlers, and releases the
    // old controller's events even if the new one is null.
    Unsubscribe();
    if (!questController_) return;
    stepStarted_ = questController_->StepStarted.Add(
        [this](const QuestConfig& quest, const QuestStepConfig& step, int) { OnStepStarted(quest, step); });
    stepProgressChanged_ = questController_->StepProgressChanged.Add(
        [this](const QuestConfig&, const QuestStepConfig& step, int current, int required) {
            OnStepProgressChanged(step, current, required);
        });
    stepCompleted_ = questController_->StepCompleted.Add(
        [this](const QuestConfig& quest, const QuestStepConfig& step, int) { OnStepCompleted(quest, step); });
    questCompleted_ = questController_->QuestCompleted.Add([this](const QuestConfig& quest) { OnQuestCompleted(quest); });
}

void QuestProgressPanel::Unsubscribe() {
    stepStarted_.Reset();
    stepProgressChanged_.Reset();
    stepCompleted_.Reset();
    questCompleted_.Reset();
}

void QuestProgressPanel::Forget() {
    // With both cleared, late progress or completion events of the old step no longer match and
    // are ignored.
    currentQuest_ = nullptr;
    currentStep_ = nullptr;
}

void QuestProgressPanel::ShowCurrentStep() {
    const QuestStepConfig* step = questController_ ? questController_->CurrentStep() : nullptr;
    if (!step) {
        Forget();
        Hide();
        return;
    }
    currentQuest_ = questController_->CurrentQuest();
    currentStep_ = step;
    // Not animated: the bar jumps to the step's value instead of sliding there from the previous
    // step's.
    SetStep(step, questController_->GetCurrentStepProgress(), RequiredOf(step), false);
    Show();
}

void QuestProgressPanel::OnStepStarted(const QuestConfig& quest, const QuestStepConfig& step) {
    // The finished step stays on screen until its animation ends, so the new one waits in the
    // queue.
    if (isCompletingStep_) {
        QueueStep(&quest, &step, 0, RequiredOf(&step));
        return;
    }
    currentQuest_ = &quest;
    currentStep_ = &step;
    SetStep(&step, 0, RequiredOf(&step), false);
    Show();
}

// The queue holds one step, and a later one replaces it. The completed mark survives only if it
// belongs to the same quest: if quest A completes and quest B then starts a step, A's mark is
// dropped so that it cannot hide B.
void QuestProgressPanel::QueueStep(const QuestConfig* quest, const QuestStepConfig* step, int progress, int required) {
    queuedQuest_ = quest;
    queuedStep_ = step;
    queuedProgress_ = progress;
    queuedRequiredProgress_ = required;
    hasQueuedStep_ = step != nullptr;
    if (queuedQuestCompleted_ && !SameQuest(queuedCompletedQuest_, quest)) {
        queuedQuestCompleted_ = false;
        queuedCompletedQuest_ = nullptr;
    }
}

void QuestProgressPanel::ClearQueue() {
    queuedQuest_ = nullptr;
    queuedStep_ = nullptr;
    queuedProgress_ = 0;
    queuedRequiredProgress_ = 0;
    hasQueuedStep_ = false;
    queuedQuestCompleted_ = false;
    queuedCompletedQuest_ = nullptr;
}

void QuestProgressPanel::OnStepProgressChanged(const QuestStepConfig& step, int current, int required) {
    // Steps are matched by address, not by content. During a completion animation this also
    // ignores progress of the queued step, which ShowQueuedStep later reads from the controller.
    if (&step != currentStep_) return;
    SetStep(&step, current, required, true);
}

void QuestProgressPanel::OnStepCompleted(const QuestConfig& quest, const QuestStepConfig& step) {
    if (!SameQuest(&quest, currentQuest_) || &step != currentStep_) return;
    const int required = RequiredOf(&step);
    // Shows the full count, such as 5/5, and lets the bar run to its end. With the default
    // durations that takes 0.18 s and fits within the 0.5 s hold.
    SetStep(&step, required, required, true);
    // A repeated completion of the step still being animated must not restart the hold.
    if (isCompletingStep_) return;
    isCompletingStep_ = true;
    if (!transition) {
        ShowQueuedStep();
        return;
    }
    const Engine::WeakRef<QuestProgressPanel> self(this);
    // The transition keeps this callback beyond the call, so it holds the panel weakly and does
    // nothing once the panel is gone.
    transition->CompleteThen([self] {
        if (QuestProgressPanel* panel = self.GetLive()) panel->ShowQueuedStep();
    });
}

void QuestProgressPanel::OnQuestCompleted(const QuestConfig& quest) {
    if (isCompletingStep_) {
        // The mark matters only when nothing is queued or the queued step belongs to this quest; a
        // queued step of another quest is still to be shown.
        if (!hasQueuedStep_ || SameQuest(queuedQuest_, &quest)) {
            queuedQuestCompleted_ = true;
            queuedCompletedQuest_ = &quest;
        }
        return;
    }
    const QuestStepConfig* next = questController_ ? questController_->CurrentStep() : nullptr;
    // With no step left, or with the completed quest still reported as current, there is nothing
    // new to show. If the controller has moved on to another quest, its step is shown at once.
    if (!next || SameQuest(questController_->CurrentQuest(), &quest)) {
        if (currentQuest_ && !SameQuest(currentQuest_, &quest)) return; // another quest is shown
        Forget();
        Hide();
        return;
    }
    ShowCurrentStep();
}

void QuestProgressPanel::ShowQueuedStep() {
    // Cleared first, so that events arriving from now on are handled directly and not queued.
    isCompletingStep_ = false;
    // The queue can be out of date: a step queued at 0/5 may have reached 2/5 during the
    // animation, and the controller knows the 2.
    if (questController_ && questController_->CurrentStep()) {
        ShowCurrentStep();
        ClearQueue();
        return;
    }
    // Without a current step in the controller, the panel hides if no step is queued, or if the
    // quest of the queued step has itself been completed meanwhile.
    if ((queuedQuestCompleted_ && (!queuedQuest_ || SameQuest(queuedQuest_, queuedCompletedQuest_))) || !hasQueuedStep_) {
        ClearQueue();
        Forget();
        Hide();
        return;
    }
    currentQuest_ = queuedQuest_;
    currentStep_ = queuedStep_;
    // Copied out because ClearQueue resets these members before SetStep uses the values.
    const QuestStepConfig* step = queuedStep_;
    const int progress = queuedProgress_;
    const int required = queuedRequiredProgress_;
    ClearQueue();
    SetStep(step, progress, required, false);
    Show();
}

void QuestProgressPanel::SetStep(const QuestStepConfig* step, int current, int required, bool animate) {
    if (!step) {
        Hide();
        return;
    }
    if (titleText) titleText->SetText(step->Title);
    if (descriptionText) descriptionText->SetText(step->Description);
    if (progressText) {
        // A requirement below 1 means there is nothing to count, so the counter is emptied and the
        // bar below stays at 0, which also avoids dividing by zero.
        progressText->SetText(required < 1 ? std::string() : Localization::TextFormat::Of("{0}/{1}", current, required));
    }
    // Must follow the text changes, since the heights are measured from the labels' new content.
    RefreshAdaptiveLayout();
    if (progressFill && transition) {
        // The casts keep the fraction: 2 of 5 gives 0.4, where integer division would give 0. A
        // count beyond the requirement is clamped by SetProgress.
        transition->SetProgress(required < 1 ? 0.0f : static_cast<float>(current) / static_cast<float>(required), animate);
    }
}

void QuestProgressPanel::Show() {
    // If a completion is still pending, the transition runs its callback instead of fading, which
    // brings ShowQueuedStep in early.
    if (transition) transition->Show();
    else PanelBase::Show();
}

void QuestProgressPanel::Hide() {
    if (transition) transition->Hide();
    else PanelBase::Hide();
}

void QuestProgressPanel::RefreshAdaptiveLayout() {
    RectTransform* panel = Root ? RectOf(&Root->GetTransform()) : nullptr;
    RectTransform* title = RectOf(titleText);
    RectTransform* description = RectOf(descriptionText);
    // The parts are placed as one stack, so if a required one is missing the layout is left
    // untouched as a whole.
    if (!panel || !title || !description) return;

    // A panel 320 wide with a padding of 16 leaves 288 for text. Negative padding counts as 0, and
    // the result is at least 1, so wrapping has a positive width to work with.
    const float width = std::max(1.0f, panel->Size().x - 2.0f * std::max(0.0f, horizontalPadding));
    title->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
    description->SetSizeWithCurrentAnchors(Axis::Horizontal, width);

    const float top = std::max(0.0f, topPadding);
    const float titleHeight = std::max(minimumTitleHeight, MeasureLabelHeight(*titleText, width));
    PlaceFromTop(*title, top, titleHeight);

    const float descriptionTop = top + titleHeight + std::max(0.0f, titleDescriptionSpacing);
    const float descriptionHeight = std::max(minimumDescriptionHeight, MeasureLabelHeight(*descriptionText, width));
    PlaceFromTop(*description, descriptionTop, descriptionHeight);

    const float footerTop = descriptionTop + descriptionHeight + std::max(0.0f, descriptionFooterSpacing);
    // The counter and the bar share this row; a counter taller than the minimum makes it higher
    // for both.
    float footerHeight = std::max(0.0f, minimumFooterHeight);
    if (progressText) {
        footerHeight = std::max(footerHeight, std::ceil(progressText->PreferredHeight()));
        if (RectTransform* progress = RectOf(progressText)) PlaceFromTop(*progress, footerTop, footerHeight);
    }
    if (progressFill) {
        Engine::GameObject* parent = progressFill->GetGameObject().Parent();
        if (RectTransform* bar = parent ? parent->GetComponent<RectTransform>() : nullptr) {
            const float barHeight = std::max(0.0f, bar->Size().y);
            // Centres the bar in the footer: a footer at 100 and 24 high puts a bar 8 high at 108,
            // stored as -108. A bar taller than the footer starts at the footer's top.
            bar->SetAnchoredPosition(
                {bar->AnchoredPosition().x, -(footerTop + std::max(0.0f, (footerHeight - barHeight) / 2.0f))});
        }
    }
    // Tops and heights add up downwards: a footer at 90, 20 high, with 12 below it gives a panel
    // of 122, unless the minimum is larger.
    panel->SetSizeWithCurrentAnchors(
        Axis::Vertical, std::max(minimumPanelHeight, footerTop + footerHeight + std::max(0.0f, bottomPadding)));
}

float QuestProgressPanel::MeasureLabelHeight(const Engine::UI::TextLabel& label, float width) {
    const std::string text = Localization::GameLocalization::Translate(label.Text());
    // What is drawn is the preprocessor's text, which may differ from the translation: the
    // taller of the two is what the panel must hold.
    const std::string shown = label.DisplayedText();
    const float wrapAt = std::max(1.0f, width);
    // Measured as drawn (the style's case change included) even while the label is inactive:
    // a panel enabled with its HUD is laid out before its labels count as active.
    const float measured = std::max(label.GetPreferredValues(text, wrapAt).y, label.GetPreferredValues(shown, wrapAt).y);
    // A result that is not finite, or is below half the font size, cannot be the height of a real
    // line and is replaced by the estimate. At font size 20, a height of 8 is rejected and 10
    // accepted.
    if (std::isfinite(measured) && measured >= label.FontSize() * 0.5f) return std::ceil(measured);
    return std::max(EstimateLabelHeight(label, text, width), EstimateLabelHeight(label, shown, width));
}

float QuestProgressPanel::EstimateLabelHeight(const Engine::UI::TextLabel& label, const std::string& text, float width) {
    const float fontSize = label.FontSize();
    // Empty text still takes up one line of the font's size, so its row does not collapse.
    if (text.empty()) return std::ceil(std::max(1.0f, fontSize));
    const float lineHeight = std::max(fontSize, label.LineHeight());
    const float wrapAt = std::max(1.0f, width);
    const bool wraps = label.EnableWordWrapping();
    int lines = 1;
    float x = 0.0f;
    for (const char32_t c : Engine::UI::Utf8::Decode(text)) {
        // Skipped so that a carriage return followed by a line feed counts as one break.
        if (c == U'\r') continue;
        if (c == U'\n') {
            ++lines;
            x = 0.0f;
            continue;
        }
        // A character the font lacks is taken as half the font size wide, so it still adds to the
        // line.
        const float advance = label.HasCharacter(c) ? std::max(0.0f, label.GetAdvance(c)) : fontSize * 0.5f;
        // Breaks between characters, not words: at a width of 100 and an advance of 30, the fourth
        // character would reach 120 and starts line two at 30. Requiring x above 0 keeps a
        // character wider than the line from adding an empty line before it.
        if (wraps && x > 0.0f && x + advance > wrapAt) {
            ++lines;
            x = advance;
        } else {
            x += advance;
        }
    }
    // Rounded up so that a fraction is not cut off: three lines of 18.5 give 55.5 and return 56.
    return std::ceil(lineHeight * static_cast<float>(lines));
}

} // namespace Runtime::UI::Panels
