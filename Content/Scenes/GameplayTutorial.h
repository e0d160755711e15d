#pragma once
#include <string>
#include <vector>

namespace Engine {
class IResources;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Config::Shop { class MerchantCatalogConfig; }
namespace Runtime::Installers { class GameplayInstaller; }
namespace Runtime::Tutorial { class Day1TutorialQuestDirector; }
namespace Runtime::UI::Guidance { class QuestGuidanceGroup; }

namespace Engine::UI { class SpriteRegistry; }

namespace Content {

// Scene object names, for screenshots and tests.
inline constexpr const char* TutorialGuidanceName = "Tutorial Guidance";
inline constexpr const char* TutorialGuidanceOverlayName = "Tutorial Guidance Overlay";
inline constexpr const char* TutorialGuidanceGroupsName = "Tutorial Guidance Groups";
inline constexpr const char* EntranceTutorialGuidanceName = "Entrance Tutorial Guidance";
inline constexpr const char* GreenhouseEntryTriggerName = "Greenhouse Entry Trigger";
inline constexpr const char* TutorialRuntimeBootstrapperName = "Tutorial Runtime";

// The day-one tutorial in the garden: the guidance controller, its overlay inside the HUD's
// safe area, one guidance group per step with its points, the entrance switch, the
// greenhouse trigger of the go-to-greenhouse step and the bootstrapper that creates the
// director. Builds after every object it marks, and before the save coordinator.
void BuildGameplayTutorial(Engine::Scene& scene, Engine::IResources& resources, const Engine::TemplateLibrary& templates,
                           const Engine::UI::SpriteRegistry* sprites, Runtime::Installers::GameplayInstaller& installer);

// What would leave the tutorial broken, each naming the object: a group without a step,
// and the director's own checks (its accelerator's product, the plant-defenders places).
std::vector<std::string> CheckTutorialContent(const Runtime::Tutorial::Day1TutorialQuestDirector* director,
                                              const Config::Shop::MerchantCatalogConfig* catalog,
                                              const std::vector<Runtime::UI::Guidance::QuestGuidanceGroup*>& groups);

} // namespace Content
