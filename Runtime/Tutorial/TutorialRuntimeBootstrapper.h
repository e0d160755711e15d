#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class GameObject;
class Template;
} // namespace Engine

namespace Runtime::Tutorial {

// Creates the tutorial's runtime objects from a template when the scene starts, as its own
// child, injected by the scene's container; removes them with itself.
class TutorialRuntimeBootstrapper : public Engine::Behaviour {
public:
    // Set by the scene builder.
    const Engine::Template* RuntimeTemplate = nullptr;

    Engine::GameObject* RuntimeInstance() const { return runtimeInstance_.Get(); }

    void OnInject(Engine::DI::Container& container) override;
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::DI::Container* container_ = nullptr;
    Engine::WeakRef<Engine::GameObject> runtimeInstance_;
};

} // namespace Runtime::Tutorial
