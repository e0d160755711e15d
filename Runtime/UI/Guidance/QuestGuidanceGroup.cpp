/*
 * Keeps a quest step's group of points registered with the guidance service while the group is
 * enabled, and supplies those points, or targets made from them, on request. Construct and
 * OnEnable may run in either order: whichever comes second finds both the service and the active
 * state, and registers. Children are searched on each call, so points added or removed later are
 * picked up.
 */
#include "Runtime/UI/Guidance/QuestGuidanceGroup.h"

#include <algorithm>

#include "Engine/Core/Errors.h"
#include "Engine/Scene/GameObject.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/UI/Guidance/GuidancePoint.h"
#include "Runtime/UI/Guidance/ITutorialGuidanceService.h"

namespace Runtime::UI::Guidance {

void QuestGuidanceGroup::Construct(ITutorialGuidanceService* guidance) {
    if (guidance == nullptr) throw Engine::ArgumentNullError("guidance");
    guidance_ = guidance;
    guidanceObject_ = dynamic_cast<Engine::Object*>(guidance);
    // Recorded once, so that an empty weak reference later means a destroyed service, while a
    // service that is no engine object is still used through its plain pointer.
    guidanceIsObject_ = static_cast<bool>(guidanceObject_);
    if (IsActiveAndEnabled()) guidance_->Register(this);
}

ITutorialGuidanceService* QuestGuidanceGroup::Guidance() const {
    if (guidance_ == nullptr) return nullptr;
    if (guidanceIsObject_ && guidanceObject_.GetLive() == nullptr) return nullptr;
    return guidance_;
}

std::vector<GuidancePoint*> QuestGuidanceGroup::Points() const { return GetComponentsInChildren<GuidancePoint>(true); }

bool QuestGuidanceGroup::Matches(const Infrastructure::Services::Quests::QuestStepConfig* step) const {
    if (!IsActiveAndEnabled() || !Step || step == nullptr) return false;
    return Infrastructure::Services::Quests::SameStep(Step.get(), step);
}

void QuestGuidanceGroup::AppendPoints(std::vector<GuidancePoint*>& results) const {
    for (GuidancePoint* point : Points()) {
        // The search covers what earlier groups appended too, so a point reachable from two groups
        // enters once.
        if (std::find(results.begin(), results.end(), point) == results.end()) results.push_back(point);
    }
}

void QuestGuidanceGroup::AppendVisibleTargets(std::vector<TutorialGuidanceTarget>& results) const {
    for (const GuidancePoint* point : Points()) {
        if (point->IsActiveAndEnabled() && point->IsVisible) results.push_back(point->CreateTarget());
    }
}

void QuestGuidanceGroup::OnEnable() {
    if (ITutorialGuidanceService* guidance = Guidance()) guidance->Register(this);
}

void QuestGuidanceGroup::OnDisable() {
    if (ITutorialGuidanceService* guidance = Guidance()) guidance->Unregister(this);
}

void QuestGuidanceGroup::OnDestroy() {
    if (ITutorialGuidanceService* guidance = Guidance()) guidance->Unregister(this);
}

} // namespace Runtime::UI::Guidance
