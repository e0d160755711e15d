/*
 * Checks a list of zombie templates in one pass, remembering which template name first claimed
 * each id. It stops at the first broken rule by throwing, so later templates go unchecked. Null
 * entries are skipped.
 */
#include "Runtime/Enemy/Simple/EnemyTypeIds.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "Engine/Resources/ConfigAssetError.h"
#include "Engine/Scene/Template.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace Runtime::Enemy::Simple {

void RequireDistinctEnemyTypeIds(const std::vector<const Engine::Template*>& templates) {
    std::map<std::string, std::string> owners;
    for (const Engine::Template* zombie : templates) {
        if (zombie == nullptr) continue;
        const SimpleEnemy* enemy = zombie->PrototypeComponent<SimpleEnemy>();
        if (enemy == nullptr) throw Engine::ConfigAssetError(zombie->Name(), "a zombie template needs a SimpleEnemy");
        const std::string& id = enemy->EnemyTypeId;
        // An empty id counts as blank too, since all_of is true for an empty range.
        if (std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c) != 0; }))
            throw Engine::ConfigAssetError(zombie->Name(), "the zombie has no EnemyTypeId");
        const auto [it, added] = owners.emplace(id, zombie->Name());
        // Names are compared so that the same template may be listed twice; emplace keeps the
        // first owner for the message.
        if (!added && it->second != zombie->Name())
            throw Engine::ConfigAssetError(zombie->Name(), "EnemyTypeId '" + id + "' is already used by " + it->second);
    }
}

} // namespace Runtime::Enemy::Simple
