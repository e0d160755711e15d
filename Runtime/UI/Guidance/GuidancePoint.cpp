/*
 * Turns a scene point into the target value that markers are drawn from, using the point's own
 * transform when its target is unset or gone.
 */
#include "Runtime/UI/Guidance/GuidancePoint.h"

#include <algorithm>

#include "Engine/Scene/Transform.h"

namespace Runtime::UI::Guidance {

Engine::Transform& GuidancePoint::ResolvedTarget() const {
    if (Engine::Transform* target = Target.GetLive()) return *target;
    return GetTransform();
}

TutorialGuidanceTarget GuidancePoint::CreateTarget() const {
    return TutorialGuidanceTarget(&ResolvedTarget(), Offset, WorldSize);
}

void GuidancePoint::OnValidate() { WorldSize = std::max(MinimumWorldSize, WorldSize); }

} // namespace Runtime::UI::Guidance
