#pragma once
#include <array>

namespace Engine {
class GameObject;
class IResources;
class TemplateLibrary;
} // namespace Engine
namespace Runtime::Plants::Growing { class PlantPot; }

namespace Content {

inline constexpr const char* LaboratoryPotTemplateName = "LaboratoryPot";
// The recipe assets, the default (pea shooter) first.
inline constexpr std::array<const char*, 4> GrowthRecipeNames{
    "Growing/PeaShooterRecipe", "Growing/FrostPeaShooterRecipe", "Growing/GustMushroomRecipe",
    "Growing/WatermelonRecipe"};

// Three growth stages per defender species, built from primitives in the plant's colours,
// and the bought laboratory pot.
void RegisterPlantPotTemplates(Engine::TemplateLibrary& templates, Engine::IResources& resources);

// A clay pot with soil, seed, a stage parent, a collider and a status card shown on hover,
// growing every recipe (the pea shooter's by default). Used by the scene's pots and the
// bought pot's template.
Runtime::Plants::Growing::PlantPot& BuildPlantPot(Engine::GameObject& root, Engine::IResources& resources);

} // namespace Content
