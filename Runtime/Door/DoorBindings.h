#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Doors {

// The service over the scene's simple doors; an empty list gives an empty service.
void BindSimpleDoors(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The house door, under its own type and as the scene's one IDoor.
void BindDoor(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Doors
