#pragma once
#include "Engine/DI/Inject.h"
#include "Runtime/Factory/ISceneObjectFactory.h"

namespace Engine::DI { class Container; }

namespace Runtime::Factory {

// Instantiates templates through the gameplay scene's container, so every component of
// the copy with an injection hook gets its services.
class InjectingSceneObjectFactory final : public ISceneObjectFactory {
public:
    using Inject = Engine::DI::Inject<Engine::DI::Container&>;
    explicit InjectingSceneObjectFactory(Engine::DI::Container& container);

    using ISceneObjectFactory::Spawn;
    Engine::GameObject* Spawn(const Engine::Template* source, const glm::vec3& position, const glm::quat& rotation,
                              Engine::Transform* parent) override;

private:
    Engine::DI::Container& container_;
};

} // namespace Runtime::Factory
