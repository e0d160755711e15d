#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Processes {

// The accelerator use shared by pots and bioroot machines, built by the container.
void BindProcessAcceleration(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Processes
