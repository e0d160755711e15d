#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Plants {

// The defenders' rows of the composition root, each called in the table's order.
// The pea pool, then the watermelon pool (disposed with the scene).
void BindProjectilePools(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The service over the scene's plant places (a missing list counts as empty).
void BindPlantPlaces(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The plant field, then the placement policy.
void BindPlantField(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Plants
