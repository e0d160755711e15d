#pragma once
#include <functional>
#include <vector>

namespace Infrastructure::Services::Quests { class QuestStepConfig; }

namespace Runtime::UI::Guidance {

class GuidancePoint;
class QuestGuidanceGroup;

// The registry of per-step guidance groups the tutorial directors ask about a step's points.
class ITutorialGuidanceService {
public:
    using VisibilityRule = std::function<bool(const GuidancePoint&)>;

    virtual ~ITutorialGuidanceService() = default;

    virtual void Register(QuestGuidanceGroup* group) = 0;
    virtual void Unregister(QuestGuidanceGroup* group) = 0;
    // Empties results, then appends every registered group's points for the step, group by
    // group in registration order, each point once.
    virtual void GetPoints(const Infrastructure::Services::Quests::QuestStepConfig* step,
                           std::vector<GuidancePoint*>& results) = 0;
    // Sets each of the step's points visible by the rule (all, without one) and redraws the
    // markers when the step is the current one.
    virtual void ConfigureStep(const Infrastructure::Services::Quests::QuestStepConfig* step,
                               const VisibilityRule& isVisible) = 0;
};

} // namespace Runtime::UI::Guidance
