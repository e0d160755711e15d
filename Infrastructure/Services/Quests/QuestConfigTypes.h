#pragma once

namespace Engine { class AssetTypeRegistry; }

namespace Infrastructure::Services::Quests {

// Registers QuestConfig and QuestStepConfig under their class names as "$type".
void RegisterQuestConfigTypes(Engine::AssetTypeRegistry& registry);

} // namespace Infrastructure::Services::Quests
