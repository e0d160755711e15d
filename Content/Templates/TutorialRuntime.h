#pragma once

namespace Engine {
class IResources;
class Template;
class TemplateLibrary;
} // namespace Engine

namespace Content {

inline constexpr const char* TutorialRuntimeTemplateName = "TutorialRuntime";
// The day-one quest's step assets, in the quest's order.
inline constexpr const char* Day1StepNames[] = {
    "Quests/Day1Tutorial/01_ReadNote",          "Quests/Day1Tutorial/02_GoToGreenhouse",
    "Quests/Day1Tutorial/03_TakePlants",        "Quests/Day1Tutorial/04_PlantDefenders",
    "Quests/Day1Tutorial/05_SurviveWave",       "Quests/Day1Tutorial/06_CollectBodies",
    "Quests/Day1Tutorial/07_FeedBioRoot",       "Quests/Day1Tutorial/08_BuyAccelerators",
    "Quests/Day1Tutorial/09_CollectAccelerators", "Quests/Day1Tutorial/10_AccelerateBioRoot",
    "Quests/Day1Tutorial/11_CollectBioRootOutput", "Quests/Day1Tutorial/12_StartGrowingPlant",
    "Quests/Day1Tutorial/13_AcceleratePlantGrowth"};

// The tutorial's runtime objects, which the scene's bootstrapper creates: the day-one and
// day-two directors, set up from assets only.
const Engine::Template& RegisterTutorialRuntimeTemplate(Engine::TemplateLibrary& templates, Engine::IResources& resources);

} // namespace Content
