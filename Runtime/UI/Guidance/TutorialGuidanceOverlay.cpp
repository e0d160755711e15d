#include "Runtime/UI/Guidance/TutorialGuidanceOverlay.h"

namespace Runtime::UI::Guidance {

void TutorialGuidanceOverlay::Construct(Engine::Camera* /*worldCamera*/) {}

void TutorialGuidanceOverlay::ShowWorldMarkers(const std::vector<TutorialGuidanceTarget>& /*targets*/) {}

void TutorialGuidanceOverlay::ShowWorldMarkers(const std::vector<Engine::Transform*>& /*transforms*/) {}

void TutorialGuidanceOverlay::HideAll() {}

} // namespace Runtime::UI::Guidance
