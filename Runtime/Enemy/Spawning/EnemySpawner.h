/*
 * Declares the component that carries out wave orders on the field and reports back through
 * events. The scene builder fills the public fields and injection supplies the services; after
 * that a wave normally goes through countdown, begin, repeated entry spawns and completion. The
 * spawner does not advance waves or end them by itself, so each step needs a call from outside.
 * Raw pointers to templates, transforms, configs and services are not owned and must outlive their
 * use here.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Enemy/Spawning/EnemyLanePath.h"

namespace Engine {
class Template;
class Transform;
} // namespace Engine
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::PlayerSaves { struct WaveSaveData; struct EnemySaveData; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Factory { class ISceneObjectFactory; }
namespace Runtime::Enemy::Core {
class IDoor;
class IPlantFieldService;
} // namespace Runtime::Enemy::Core
namespace Runtime::Enemy::Encyclopedia { class ZombieDiscoveryService; }
namespace Runtime::Enemy::Simple { class SimpleEnemy; }

namespace Runtime::Enemy::Spawning {

class EnemiesService;
class EnemyWaveConfig;
class EnemyWaveEntry;

// Owns the zombies of the running wave: spawns them on lanes, counts them, tells listeners
// about countdowns, waves and progress, and saves and restores the living ones. The wave
// director decides when waves run.
class EnemySpawner : public Engine::Behaviour {
public:
    // The door target has to be bound in the container under this same id, or injection finds none
    // and only DoorTargetOverride can supply it.
    static constexpr const char* DoorTargetId = "EnemyDoorTarget";

    // Set by the scene builder.
    const Engine::Template* DefaultEnemyTemplate = nullptr;
    // Extra templates that a restore may match by type id, needed for saved zombies whose type is
    // neither the default nor in the current wave.
    std::vector<const Engine::Template*> saveEnemyTemplates;
    // The position in this list is the lane index used by wave entries and saves, so reordering
    // lanes moves saved zombies to other lanes.
    std::vector<EnemyLanePath> Lanes;
    // Shared by all lanes and walked after a lane's own points, just before the door target. May
    // be empty.
    std::vector<Engine::Transform*> DoorApproachPoints;
    Engine::Transform* DoorTargetOverride = nullptr;

    // Carries the wave, its zero-based index and the cleaned duration. WaveCountdownChanged
    // follows at once with the same values.
    Engine::Event<const EnemyWaveConfig*, int, float> WaveCountdownStarted;
    // The last value is the time left; suspending a countdown raises it with 0.
    Engine::Event<const EnemyWaveConfig*, int, float> WaveCountdownChanged;
    Engine::Event<const EnemyWaveConfig*, int, int> WaveStarted;
    // The last two values are defeated and total. It is raised after a directed spawn too, when
    // the defeated number has not moved.
    Engine::Event<const EnemyWaveConfig*, int, int, int> WaveProgressChanged;
    Engine::Event<const EnemyWaveConfig*, int> WaveCompleted;
    // Raised only through NotifyAllDirectedWavesCompleted; the spawner does not work out by itself
    // which wave is the last.
    Engine::Event<> AllWavesCompleted;

    EnemySpawner();
    ~EnemySpawner() override;

    void OnInject(Engine::DI::Container& container) override;
    void Construct(Factory::ISceneObjectFactory* objectFactory, EnemiesService* enemiesService,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests, Engine::Transform* doorTarget,
                   Core::IPlantFieldService* plantFieldService,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus, Core::IDoor* door,
                   Encyclopedia::ZombieDiscoveryService* zombieDiscovery);

    int CurrentWaveIndex() const { return currentWaveIndex_; }
    // One-based for display: index 0 gives 1, and no wave gives 0.
    int CurrentWaveNumber() const { return currentWaveIndex_ < 0 ? 0 : currentWaveIndex_ + 1; }
    int CurrentWaveSpawned() const { return currentWaveSpawned_; }
    int CurrentWaveDefeated() const { return currentWaveDefeated_; }
    // A stored number, refreshed on spawn, death, clearing, capture and restore. A zombie
    // destroyed without a death event stays counted until one of these drops its entry.
    int CurrentWaveAlive() const { return currentWaveAlive_; }
    bool IsWaveInProgress() const { return isWaveInProgress_; }
    bool IsCountdownInProgress() const { return isCountdownInProgress_; }
    float CountdownRemainingTime() const { return currentCountdownRemainingTime_; }
    const EnemyWaveConfig* CurrentWave() const { return currentWave_; }
    Engine::Transform* DoorTarget() const;
    // The spawner's living zombies in spawn order (freed ones read as null).
    std::vector<Simple::SimpleEnemy*> AliveEnemies() const;

    bool SpawnLane(int laneIndex);
    // Ignores wave state: it works with no wave running and still raises the spawned counter.
    bool SpawnLane(const Engine::Template* enemyTemplate, int laneIndex);

    void PrepareDirectedWave(const EnemyWaveConfig* wave, int waveIndex);
    void BeginDirectedCountdown(const EnemyWaveConfig* wave, int waveIndex, float duration);
    void UpdateDirectedCountdown(const EnemyWaveConfig* wave, int waveIndex, float remainingTime);
    void SuspendDirectedCountdown(const EnemyWaveConfig* wave, int waveIndex);
    void BeginDirectedWave(const EnemyWaveConfig* wave, int waveIndex);
    bool SpawnDirectedEntry(const EnemyWaveConfig* wave, const EnemyWaveEntry* entry);
    // True for an entry to retry later; an entry that may wait forever (no lanes or no door
    // target) logs an error once per wave naming what the spawner lacks.
    bool CanEverSpawn(const EnemyWaveEntry* entry);
    void CompleteDirectedWave(const EnemyWaveConfig* wave, int waveIndex);
    void NotifyAllDirectedWavesCompleted();
    void DefeatRemainingEnemies();

    Infrastructure::Services::PlayerSaves::WaveSaveData CaptureSave();
    void RestoreSave(const Infrastructure::Services::PlayerSaves::WaveSaveData* saveData, const EnemyWaveConfig* wave);

    int GetLaneIndex(const Simple::SimpleEnemy* enemy) const;
    int FindNearestLane(const glm::vec3& position) const;
    // What keeps entries of this spawner from ever spawning, empty when nothing does.
    std::string MissingSetup() const;

    void OnDestroy() override;

private:
    // One followed zombie. The entry owns the death subscription, so it is moved into the list and
    // erasing it unsubscribes.
    struct Tracked {
        Engine::WeakRef<Simple::SimpleEnemy> Enemy;
        int Lane = -1;
        // On from Track to Untrack. Lookups require it, so an entry that is being removed is no
        // longer found.
        bool Mapped = false;
        Engine::Subscription Died;
    };

    void ClearLivingEnemies();
    void Track(Simple::SimpleEnemy& enemy, int lane);
    void Untrack(Tracked& tracked);
    void OnEnemyDied(Simple::SimpleEnemy& enemy);
    void ResetCounters();
    void RestoreEnemy(const Infrastructure::Services::PlayerSaves::EnemySaveData& record);
    const Engine::Template* FindSavedTemplate(const std::string& typeId) const;
    const EnemyLanePath* Lane(int index) const;

    Factory::ISceneObjectFactory* objectFactory_ = nullptr;
    EnemiesService* enemiesService_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    // Weak, so a door target destroyed with its scene is not kept as a plain pointer.
    Engine::WeakRef<Engine::Transform> injectedDoorTarget_;
    Core::IPlantFieldService* plantFieldService_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Core::IDoor* door_ = nullptr;
    Encyclopedia::ZombieDiscoveryService* zombieDiscovery_ = nullptr;

    // Read again on every death for the total, so the config must stay alive while its zombies do.
    const EnemyWaveConfig* currentWave_ = nullptr;
    // Zero-based; -1 means no wave, and a capture then marks the save as having no state.
    int currentWaveIndex_ = -1;
    int currentWaveSpawned_ = 0;
    int currentWaveDefeated_ = 0;
    int currentWaveAlive_ = 0;
    float currentCountdownRemainingTime_ = 0.0f;
    bool isCountdownInProgress_ = false;
    bool isWaveInProgress_ = false;
    // The source for the alive count, lane lookups and saves. Change it through Track and Untrack
    // so that the enemies service stays in step.
    std::vector<Tracked> alive_;
    // Working buffers for building a path, kept as members so their memory is reused between
    // spawns.
    std::vector<Engine::Transform*> pathPoints_;
    std::vector<int> pathColumns_;
    // Starts at -2 because -1 already means no wave; the first missing setup is therefore logged
    // even before a wave is set.
    int missingSetupLoggedWave_ = -2;
};

} // namespace Runtime::Enemy::Spawning
