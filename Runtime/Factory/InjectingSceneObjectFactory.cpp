#include "Runtime/Factory/InjectingSceneObjectFactory.h"

#include "Engine/DI/Container.h"
#include "Engine/Scene/SafeCall.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Factory/ISceneObjectSpawnListener.h"

namespace Runtime::Factory {

InjectingSceneObjectFactory::InjectingSceneObjectFactory(Engine::DI::Container& container) : container_(container) {}

Engine::GameObject* InjectingSceneObjectFactory::Spawn(const Engine::Template* source, const glm::vec3& position,
                                                       const glm::quat& rotation, Engine::Transform* parent) {
    if (source == nullptr) return nullptr;
    Engine::GameObject& copy = container_.InstantiateTemplate(*source, position, rotation, parent);
    // Depth first, the copy's root first; listeners are components, so a throwing one is
    // logged like any other hook and the rest still hear of the spawn.
    for (ISceneObjectSpawnListener* listener : copy.GetComponentsInChildren<ISceneObjectSpawnListener>(true)) {
        const auto& component = dynamic_cast<const Engine::Component&>(*listener);
        Engine::SafeCall(component, "OnSpawnedByFactory", [&] { listener->OnSpawnedByFactory(); });
    }
    return &copy;
}

} // namespace Runtime::Factory
