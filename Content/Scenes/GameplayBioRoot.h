#pragma once

namespace Engine {
class GameObject;
class IResources;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Engine::UI { class SpriteRegistry; }
namespace Runtime::Bioroot { class BioRootInventoryWindow; }
namespace Runtime::Installers { class GameplayInstaller; }
namespace Runtime::UI::Windows { class WindowsController; }

namespace Content {

// The cellar chest's slots: soil, a seed and a culture can come from one job, and the
// machine only starts a world job whose every outcome fits.
inline constexpr int CellarChestCapacity = 3;
inline constexpr const char* BioRootResultSlotTemplateName = "Bioroot/ResultSlot";
inline constexpr const char* BioRootEconomyName = "Bioroot/BioRootEconomy";

// The window's slot cells: the slot template with a slot view, so result slots past the
// second are made at run time from the same template.
void RegisterBioRootTemplates(Engine::TemplateLibrary& templates);

// The cellar under the house (stairs down from the house's back right corner) with the
// bioroot machine, its output chest and its world progress bar.
void BuildBioRootCellar(Engine::Scene& scene, Runtime::Installers::GameplayInstaller& installer);

// The bioroot window on the screen canvas, registered with the windows controller.
Runtime::Bioroot::BioRootInventoryWindow& BuildBioRootWindow(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                                              Engine::IResources& resources, Engine::GameObject& canvas,
                                                              Runtime::UI::Windows::WindowsController& controller);

} // namespace Content
