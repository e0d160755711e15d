/*
 * Lets placement targets join, leave and have their look updated through an interface, so callers
 * need not know the implementing class.
 */
#pragma once

namespace Runtime::Placement {

class IPlacementVisualizationTarget;

class IPlacementVisualizationService {
public:
    virtual ~IPlacementVisualizationService() = default;
    virtual void Register(IPlacementVisualizationTarget* target) = 0;
    virtual void Unregister(IPlacementVisualizationTarget* target) = 0;
    virtual void Refresh(IPlacementVisualizationTarget* target) = 0;
};

} // namespace Runtime::Placement
