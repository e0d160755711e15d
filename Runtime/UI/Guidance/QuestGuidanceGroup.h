#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Guidance/TutorialGuidanceTarget.h"

namespace Infrastructure::Services::Quests { class QuestStepConfig; }

namespace Runtime::UI::Guidance {

class GuidancePoint;
class ITutorialGuidanceService;

// The guidance of one quest step: the GuidancePoints among its children.
class QuestGuidanceGroup : public Engine::Behaviour {
public:
    // Set by the scene builder.
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> Step;

    void Construct(ITutorialGuidanceService* guidance);

    // Its points, inactive ones included, in hierarchy order.
    std::vector<GuidancePoint*> Points() const;
    // False while the group is not active and enabled, or either step is unset.
    bool Matches(const Infrastructure::Services::Quests::QuestStepConfig* step) const;
    void AppendPoints(std::vector<GuidancePoint*>& results) const;
    // A target for each of its active and enabled points that is visible.
    void AppendVisibleTargets(std::vector<TutorialGuidanceTarget>& results) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The service while it lives: a scene's controller may go before its groups.
    ITutorialGuidanceService* Guidance() const;

    ITutorialGuidanceService* guidance_ = nullptr;
    Engine::WeakRef<Engine::Object> guidanceObject_;
    bool guidanceIsObject_ = false;
};

} // namespace Runtime::UI::Guidance
