/*
 * Ties the type names "QuestConfig" and "QuestStepConfig" to their C++ classes; assets refer to
 * these strings, so changing one breaks the assets that use it.
 */
#include "Infrastructure/Services/Quests/QuestConfigTypes.h"

#include "Engine/Resources/AssetTypeRegistry.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"

namespace Infrastructure::Services::Quests {

void RegisterQuestConfigTypes(Engine::AssetTypeRegistry& registry) {
    registry.Register<QuestConfig>("QuestConfig");
    registry.Register<QuestStepConfig>("QuestStepConfig");
}

} // namespace Infrastructure::Services::Quests
