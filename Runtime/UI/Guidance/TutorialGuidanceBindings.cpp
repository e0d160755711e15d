/*
 * Binds the guidance service to the controller in the scene's hierarchy. Without a scene or a
 * controller nothing is bound, so the service may be absent from the container.
 */
#include "Runtime/UI/Guidance/TutorialGuidanceBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/Scene/Scene.h"
#include "Runtime/UI/Guidance/TutorialGuidanceController.h"

namespace Runtime::UI::Guidance {

void BindTutorialGuidance(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    const Engine::Scene* scene = container.GetScene();
    if (scene == nullptr || scene->FindAll<TutorialGuidanceController>(true).empty()) return;
    container.Bind<ITutorialGuidanceService>().To<TutorialGuidanceController>().FromComponentInHierarchy();
}

} // namespace Runtime::UI::Guidance
