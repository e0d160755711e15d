#pragma once
#include <string>
#include <vector>

namespace Engine {
class IResources;
class Scene;
} // namespace Engine
namespace Runtime::Installers { class GameplayInstaller; }

namespace Content {

struct ZombieTemplates;
struct LyingItemTemplate;

// Every item asset a save may name, by asset name.
extern const std::vector<const char*> SaveKnownItemAssets;

// The scene's save coordinator with its known items, the world-item templates of the
// drops, corpses and lying boxes, the first-day tutorial steps and the bought pot item.
// Built last, once every saveable object of the scene exists.
void BuildSaveCoordinator(Engine::Scene& scene, Engine::IResources& resources, const ZombieTemplates& zombies,
                          const std::vector<LyingItemTemplate>& lying);

// Save ids that repeat within one section, as errors naming both objects: on restore the
// first object would silently take the other's record.
std::vector<std::string> CheckSaveIds(const Runtime::Installers::GameplayInstaller& installer);

} // namespace Content
