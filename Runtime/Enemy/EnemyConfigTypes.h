#pragma once

namespace Engine { class AssetTypeRegistry; }

namespace Runtime::Enemy {

// The zombie module's config asset classes: the zombie kinds, waves, the wave schedule and the
// zombie catalogue.
void RegisterEnemyConfigTypes(Engine::AssetTypeRegistry& registry);

} // namespace Runtime::Enemy
