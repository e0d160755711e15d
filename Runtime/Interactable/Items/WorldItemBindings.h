#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Interactable::Items {

// The service over the scene's world items; an empty list gives an empty service.
void BindWorldItems(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Interactable::Items
