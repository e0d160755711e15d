#include "Infrastructure/Services/Quests/QuestBindings.h"

#include "Engine/DI/Container.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Installers/GameplayInstaller.h"

namespace Infrastructure::Services::Quests {

void BindQuestController(Engine::DI::Container& c, const Runtime::Installers::GameplayInstaller& installer) {
    if (installer.QuestController) c.Bind<QuestController>().FromInstance(*installer.QuestController);
}

} // namespace Infrastructure::Services::Quests
