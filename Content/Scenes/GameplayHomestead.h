#pragma once

namespace Engine {
class IResources;
class Scene;
} // namespace Engine
namespace Runtime::Installers { class GameplayInstaller; }

namespace Content {

inline constexpr const char* PeaShooterItemName = "Items/Plants/PeaShooter";

// The player's homestead: the hollow house with its door, the letter on the table, the
// greenhouse with its door and plant pick-ups, the player with the camera, and the screen
// canvas with the lose screen and the close button. Sets the installer's references.
void BuildHomestead(Engine::Scene& scene, Engine::IResources& resources, Runtime::Installers::GameplayInstaller& installer);

// Static colliders on layer 0 for what the garden builders made without them (ground,
// fence posts and rails, garden beds), so the player walks on and against them.
void AddGardenColliders(Engine::Scene& scene);

} // namespace Content
