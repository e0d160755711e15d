#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Placement {

// Placement visualisation (non-lazy, initialised and disposed by the container).
void BindPlacementVisualization(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Placement
