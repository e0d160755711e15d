/*
 * Keeps the living zombies in order, each paired with a Died subscription that takes it out again,
 * and rebuilds the list given to readers after every change.
 */
#include "Runtime/Enemy/Spawning/EnemiesService.h"

#include <algorithm>

#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace Runtime::Enemy::Spawning {

EnemiesService::~EnemiesService() = default;

void EnemiesService::AddAlive(Simple::SimpleEnemy* enemy) {
    if (enemy == nullptr) return;
    // A second entry would outlive the zombie's death, since RemoveAlive erases only the first
    // match.
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Enemy.Get() == enemy; })) return;
    Entry entry;
    entry.Enemy = Engine::WeakRef<Simple::SimpleEnemy>(enemy);
    entry.Died = enemy->Died.Add([this](Simple::SimpleEnemy& dead) { RemoveAlive(&dead); });
    entries_.push_back(std::move(entry));
    Rebuild();
}

void EnemiesService::RemoveAlive(Simple::SimpleEnemy* enemy) {
    if (enemy == nullptr) return;
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Enemy.Get() == enemy; });
    if (it == entries_.end()) return;
    entries_.erase(it);
    Rebuild();
}

void EnemiesService::Rebuild() {
    // Readers get a reference to this vector, so a loop that may kill a zombie needs its own copy.
    aliveEnemies_.clear();
    for (const Entry& entry : entries_) aliveEnemies_.push_back(entry.Enemy);
}

} // namespace Runtime::Enemy::Spawning
