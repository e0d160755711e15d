#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/Inject.h"
#include "Engine/Scene/Object.h"

namespace Runtime::Enemy::Simple { class SimpleEnemy; }

namespace Runtime::Enemy::Spawning {

// The scene's living zombies, read by the lane mowers and the mushroom gust. A zombie
// leaves it when it dies or when the spawner clears or prunes it.
class EnemiesService {
public:
    using Inject = Engine::DI::Inject<>;
    EnemiesService() = default;
    ~EnemiesService();
    EnemiesService(const EnemiesService&) = delete;
    EnemiesService& operator=(const EnemiesService&) = delete;

    void AddAlive(Simple::SimpleEnemy* enemy);
    void RemoveAlive(Simple::SimpleEnemy* enemy);
    // In the order added; a freed zombie reads as null.
    const std::vector<Engine::WeakRef<Simple::SimpleEnemy>>& AliveEnemies() const { return aliveEnemies_; }
    int Count() const { return static_cast<int>(aliveEnemies_.size()); }

private:
    struct Entry {
        Engine::WeakRef<Simple::SimpleEnemy> Enemy;
        Engine::Subscription Died;
    };
    void Rebuild();

    std::vector<Entry> entries_;
    std::vector<Engine::WeakRef<Simple::SimpleEnemy>> aliveEnemies_;
};

} // namespace Runtime::Enemy::Spawning
