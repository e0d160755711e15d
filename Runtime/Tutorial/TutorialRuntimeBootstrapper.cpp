/*
 * Instantiates the template under this object at its own position and rotation, going through the
 * container if OnInject has supplied one. Injection therefore has to come before Awake, or the
 * plain fallback copy is made. Only a weak reference is kept.
 */
#include "Runtime/Tutorial/TutorialRuntimeBootstrapper.h"

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"

namespace Runtime::Tutorial {

void TutorialRuntimeBootstrapper::OnInject(Engine::DI::Container& container) {
    Engine::Behaviour::OnInject(container);
    container_ = &container;
}

void TutorialRuntimeBootstrapper::Awake() {
    // Having no template is accepted silently: nothing is created or logged.
    if (RuntimeTemplate == nullptr) return;
    Engine::Transform& parent = GetTransform();
    if (container_ != nullptr) {
        runtimeInstance_ = &container_->InstantiateTemplate(*RuntimeTemplate, parent.Position(), parent.Rotation(), &parent);
        return;
    }
    // Without injection every director of the copy stays inert; say which bootstrapper it is.
    Engine::Log::Error("The tutorial runtime bootstrapper '" + GetGameObject().Name() +
                       "' has no scene container: its runtime '" + RuntimeTemplate->Name() +
                       "' is created without injection and stays inert.");
    Engine::Scene* scene = GetGameObject().GetScene();
    if (scene == nullptr) return;
    runtimeInstance_ = &RuntimeTemplate->Instantiate(*scene, &parent, parent.Position(), parent.Rotation());
}

void TutorialRuntimeBootstrapper::OnDestroy() {
    // The copy may already have been destroyed, for instance along with its parent, so only a live
    // one is destroyed here.
    if (Engine::GameObject* instance = runtimeInstance_.GetLive()) Engine::Destroy(*instance);
    runtimeInstance_.Reset();
}

} // namespace Runtime::Tutorial
