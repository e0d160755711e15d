/*
 * Ties four config classes to string keys in the registry it is given. Each key is the class's own
 * name without its namespace, so renaming a class leaves its key unchanged until edited here.
 */
#include "Runtime/Enemy/EnemyConfigTypes.h"

#include "Config/Enemy/ZombieTypeConfig.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Runtime/Enemy/Encyclopedia/ZombieCatalogConfig.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"

namespace Runtime::Enemy {

void RegisterEnemyConfigTypes(Engine::AssetTypeRegistry& registry) {
    registry.Register<Spawning::EnemyWaveConfig>("EnemyWaveConfig");
    registry.Register<Spawning::WaveScheduleConfig>("WaveScheduleConfig");
    registry.Register<Encyclopedia::ZombieCatalogConfig>("ZombieCatalogConfig");
    registry.Register<Config::Enemy::ZombieTypeConfig>("ZombieTypeConfig");
}

} // namespace Runtime::Enemy
