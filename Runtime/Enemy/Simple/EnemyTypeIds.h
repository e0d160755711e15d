#pragma once
#include <vector>

namespace Engine { class Template; }

namespace Runtime::Enemy::Simple {

// Zombie templates must carry a SimpleEnemy with a non-blank EnemyTypeId, each its own:
// saves, pity counters, discovery and the encyclopedia find the type by it. Throws a
// ConfigAssetError naming the template that breaks the rule.
void RequireDistinctEnemyTypeIds(const std::vector<const Engine::Template*>& templates);

} // namespace Runtime::Enemy::Simple
