#pragma once

namespace Engine {
class GameObject;
class IResources;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Engine::UI {
class SpriteRegistry;
}
namespace Config::SeedBreeding {
class SeedBreedingCatalogConfig;
}
namespace Runtime::Installers {
class GameplayInstaller;
}
namespace Runtime::UI::PlantInspection {
class PlantInspectionView;
}
namespace Runtime::UI::SeedBreeding {
class SeedBreedingWindow;
}

namespace Content {

inline constexpr const char* SeedBreedingCatalogName = "SeedBreeding/SeedBreedingCatalog";

// The breeding workbench in the greenhouse (a lab bench with flasks) and the catalogue it
// works from; the day-two tutorial unlocks it.
void BuildSeedBreedingWorkbench(Engine::GameObject& greenhouse, Engine::IResources& resources,
                                Runtime::Installers::GameplayInstaller& installer);

// The breeding window under the screen canvas: five process cards, three inputs, a page of
// backpack cells, the catalogue with its details pane.
Runtime::UI::SeedBreeding::SeedBreedingWindow& BuildSeedBreedingWindow(Engine::Scene& scene,
                                                                       const Engine::TemplateLibrary& templates,
                                                                       const Engine::UI::SpriteRegistry* sprites,
                                                                       Engine::GameObject& canvas);

// Leaves the catalogue page one cell per seed of the catalogue (when it has no more seeds
// than the page has cells).
void FitSeedCatalogCells(Runtime::UI::SeedBreeding::SeedBreedingWindow& window,
                         const Config::SeedBreeding::SeedBreedingCatalogConfig* catalog);

// The plant card, an overlay with a canvas group that never takes a click.
Runtime::UI::PlantInspection::PlantInspectionView&
BuildPlantInspectionCard(Engine::Scene& scene, const Engine::TemplateLibrary& templates, Engine::GameObject& canvas);

} // namespace Content
