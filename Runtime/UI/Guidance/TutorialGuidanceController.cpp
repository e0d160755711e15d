/*
 * Decides which markers are drawn: groups register here, and the current quest step, the current
 * window and the visibility set through ConfigureStep choose which of their points reach the
 * overlay. Quest and window events lead to Refresh, which collects the matching groups' targets
 * and hands them over as one set, or hides everything. Subscribing needs both services from
 * Construct, so OnEnable and StartUp each try it. Groups are held by weak reference, and destroyed
 * ones are passed over.
 */
#include "Runtime/UI/Guidance/TutorialGuidanceController.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/Render/Camera.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/UI/Guidance/GuidancePoint.h"
#include "Runtime/UI/Guidance/QuestGuidanceGroup.h"
#include "Runtime/UI/Guidance/TutorialGuidanceOverlay.h"
#include "Runtime/UI/Windows/IWindow.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Runtime::UI::Guidance {

using Infrastructure::Services::Quests::QuestConfig;
using Infrastructure::Services::Quests::QuestController;
using Infrastructure::Services::Quests::QuestStepConfig;

void TutorialGuidanceController::Construct(QuestController* questController, Windows::IWindowsController* windowsController) {
    if (questController == nullptr) throw Engine::ArgumentNullError("questController");
    if (windowsController == nullptr) throw Engine::ArgumentNullError("windowsController");
    questController_ = questController;
    windowsController_ = windowsController;
    // The interface pointer cannot tell whether its object was destroyed, so a controller that is
    // an engine object is also tracked weakly; Windows() checks that before handing the pointer
    // out.
    windowsObject_ = dynamic_cast<Engine::Object*>(windowsController);
    windowsIsObject_ = static_cast<bool>(windowsObject_);
}

void TutorialGuidanceController::OnInject(Engine::DI::Container& container) {
    Engine::Behaviour::OnInject(container);
    // The overlay draws for the player's view, which the container binds by its id.
    worldCamera_ = container.TryResolve<Engine::Camera>(WorldCameraId);
}

QuestController* TutorialGuidanceController::Quests() const { return questController_.GetLive(); }

Windows::IWindowsController* TutorialGuidanceController::Windows() const {
    if (windowsController_ == nullptr || (windowsIsObject_ && windowsObject_.GetLive() == nullptr)) return nullptr;
    return windowsController_;
}

void TutorialGuidanceController::Register(QuestGuidanceGroup* group) {
    if (group == nullptr) return;
    for (const auto& known : groups_) {
        // A group may register from both Construct and OnEnable; the repeat is dropped without a
        // redraw.
        if (known.Get() == group) return;
    }
    groups_.emplace_back(group);
    // A group can arrive while its step is already running, so its markers are drawn at once.
    RefreshWhenReady();
}

void TutorialGuidanceController::Unregister(QuestGuidanceGroup* group) {
    if (group == nullptr) return;
    const auto found = std::find_if(groups_.begin(), groups_.end(),
                                    [group](const Engine::WeakRef<QuestGuidanceGroup>& known) { return known.Get() == group; });
    // Groups unregister on disable and again on destroy; the second call finds nothing and must
    // not cause a redraw.
    if (found == groups_.end()) return;
    groups_.erase(found);
    RefreshWhenReady();
}

std::vector<QuestGuidanceGroup*> TutorialGuidanceController::Groups() const {
    std::vector<QuestGuidanceGroup*> live;
    for (const auto& group : groups_) {
        if (QuestGuidanceGroup* g = group.GetLive()) live.push_back(g);
    }
    return live;
}

void TutorialGuidanceController::GetPoints(const QuestStepConfig* step, std::vector<GuidancePoint*>& results) {
    results.clear();
    if (step == nullptr) return;
    for (const auto& group : groups_) {
        const QuestGuidanceGroup* g = group.GetLive();
        if (g != nullptr && g->Matches(step)) g->AppendPoints(results);
    }
}

void TutorialGuidanceController::ConfigureStep(const QuestStepConfig* step, const VisibilityRule& isVisible) {
    GetPoints(step, points_);
    // The result is stored on the points, so a step configured before it starts is drawn by the
    // same rule once StepStarted fires. The rule must not call ConfigureStep itself, since that
    // would refill points_ during this loop.
    for (GuidancePoint* point : points_) point->SetVisible(isVisible ? isVisible(*point) : true);
    QuestController* quests = Quests();
    if (quests == nullptr || step == nullptr) return;
    const QuestStepConfig* current = quests->CurrentStep();
    if (Infrastructure::Services::Quests::SameStep(current, step)) Refresh(step);
}

bool TutorialGuidanceController::CanShowGuidance() const {
    const Windows::IWindowsController* windows = Windows();
    const Windows::IWindow* current = windows ? windows->CurrentWindow() : nullptr;
    // Compares the dynamic type, so even a window derived from MainWindow counts as a different
    // one and hides the markers.
    return current != nullptr && typeid(*current) == typeid(Windows::MainWindow);
}

void TutorialGuidanceController::Refresh(const QuestStepConfig* step) {
    // A null step is ordinary input: RefreshCurrentStep passes it when there is no quest
    // controller, and the markers are cleared.
    if (!CanShowGuidance() || step == nullptr) {
        HideAll();
        return;
    }
    markerTargets_.clear();
    for (const auto& group : groups_) {
        const QuestGuidanceGroup* g = group.GetLive();
        if (g != nullptr && g->Matches(step)) g->AppendVisibleTargets(markerTargets_);
    }
    TutorialGuidanceOverlay* overlay = Overlay.GetLive();
    if (overlay == nullptr) return;
    if (markerTargets_.empty()) {
        overlay->HideAll();
    } else {
        overlay->ShowWorldMarkers(markerTargets_);
    }
}

void TutorialGuidanceController::RefreshCurrentStep() {
    QuestController* quests = Quests();
    Refresh(quests ? quests->CurrentStep() : nullptr);
}

void TutorialGuidanceController::RefreshWhenReady() {
    // Groups may register before injection or while this is disabled; drawing is then left to a
    // later refresh, such as the one at the end of StartUp.
    if (Quests() == nullptr || Windows() == nullptr || !IsActiveAndEnabled()) return;
    RefreshCurrentStep();
}

void TutorialGuidanceController::HideAll() {
    if (TutorialGuidanceOverlay* overlay = Overlay.GetLive()) overlay->HideAll();
}

void TutorialGuidanceController::Subscribe() {
    QuestController* quests = Quests();
    Windows::IWindowsController* windows = Windows();
    // The flag makes repeated calls harmless, and a call made before Construct leaves it false so
    // that a later one can still succeed.
    if (isSubscribed_ || quests == nullptr || windows == nullptr) return;
    // The handlers capture this, so the subscriptions must not outlive the controller; OnDisable
    // drops them.
    stepStarted_ = quests->StepStarted.Add(
        [this](const QuestConfig&, const QuestStepConfig& step, int) { Refresh(&step); });
    stepCompleted_ = quests->StepCompleted.Add([this](const QuestConfig&, const QuestStepConfig&, int) { HideAll(); });
    windowChanged_ = windows->CurrentWindowChanged().Add([this](Windows::IWindow*) {
        if (CanShowGuidance()) {
            RefreshCurrentStep();
        } else {
            HideAll();
        }
    });
    isSubscribed_ = true;
}

void TutorialGuidanceController::Unsubscribe() {
    stepStarted_.Reset();
    stepCompleted_.Reset();
    windowChanged_.Reset();
    isSubscribed_ = false;
}

void TutorialGuidanceController::OnEnable() { Subscribe(); }

void TutorialGuidanceController::Start() { StartRoutine(StartUp()); }

Engine::Routine TutorialGuidanceController::StartUp() {
    // Covers the case where OnEnable ran before Construct and could not subscribe.
    Subscribe();
    if (TutorialGuidanceOverlay* overlay = Overlay.GetLive(); overlay != nullptr && worldCamera_ != nullptr) {
        overlay->Construct(worldCamera_);
    }
    const std::int64_t startFrame = Engine::Time::FrameCount();
    // Waits until the frame counter has really moved, even if the routine is resumed within the
    // starting frame. Groups and visibility rules set up during that frame are then included in
    // the first draw.
    do {
        co_await Engine::NextFrame();
    } while (Engine::Time::FrameCount() == startFrame);
    RefreshCurrentStep();
}

void TutorialGuidanceController::OnDisable() {
    // Unsubscribing comes first so that no event can bring markers back after they are hidden.
    if (isSubscribed_) Unsubscribe();
    HideAll();
}

} // namespace Runtime::UI::Guidance
