#pragma once
#include <string>
#include <vector>

namespace Engine {
class IResources;
class Scene;
} // namespace Engine
namespace Runtime::Installers { class GameplayInstaller; }

namespace Content {

inline constexpr const char* ShovelGiftQuestName = "Quests/ShovelGift";
inline constexpr const char* CrawlerWarningQuestName = "Quests/CrawlerWarning";
inline constexpr const char* TraderCatalogName = "Shop/TraderCatalog";
inline constexpr const char* ReadNoteStepId = "Day1_01_ReadNote";

// The trader's gift quests on the truck (the shovel after wave 5, the watermelon after wave
// 10) served at the trader stand, and the note-first harvest gates on the day-one pots. Run
// after the merchant, the quests and the windows are built; the gift quests join the quest
// controller's list after the day-one quest.
void BuildGiftQuests(Engine::Scene& scene, Engine::IResources& resources, Runtime::Installers::GameplayInstaller& installer);

// Problems of the built gift quests and harvest gates, each naming the quest, director or
// pot; empty when the content is sound.
std::vector<std::string> CheckGiftQuests(const Engine::Scene& scene);

} // namespace Content
