/*
 * Binds the scene's own QuestController instance in the container; when the scene has none,
 * nothing is bound and no controller is created here.
 */
#include "Infrastructure/Services/Quests/QuestBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Infrastructure/Services/Quests/QuestController.h"

namespace Infrastructure::Services::Quests {

void BindQuestController(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    if (QuestController* quests = scene.Get<QuestController>()) c.Bind<QuestController>().FromInstance(*quests);
}

} // namespace Infrastructure::Services::Quests
