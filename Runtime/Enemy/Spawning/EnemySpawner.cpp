/*
 * Puts zombies on lanes, follows each one until it dies or is removed, and turns those events into
 * wave counters and notifications. A spawn and a restore share one route: the factory makes the
 * enemy, the lane builds its path, and Track adds it to alive_, the list that the alive count,
 * lane lookups and saves are taken from. A death comes back through OnEnemyDied, which takes the
 * entry out, counts a defeat and asks for a save. The directed-wave calls set the wave, index and
 * flags before they raise events, so a listener that reads the spawner sees the new state.
 */
#include "Runtime/Enemy/Spawning/EnemySpawner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/PlayerSaves/WaveSaveData.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Enemy/Core/IDoor.h"
#include "Runtime/Enemy/Core/IPlantFieldService.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"

namespace Runtime::Enemy::Spawning {
namespace {

using Infrastructure::Services::PlayerSaves::EnemySaveData;
using Infrastructure::Services::PlayerSaves::WaveSaveData;
using Simple::SimpleEnemy;

// Height is left out, so a spawn point above or below the ground does not add to the gap: dx 3 and
// dz 4 give 5 whatever the two y values are.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// NaN, infinity and negative times all become 0, which the callers then read as no countdown.
float FiniteNonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

// Reads the enemy component from the template itself, so spacing and type id are known before
// anything is spawned. Null for a null template or one without a SimpleEnemy.
const SimpleEnemy* TemplateEnemy(const Engine::Template* enemyTemplate) {
    return enemyTemplate ? enemyTemplate->PrototypeComponent<SimpleEnemy>() : nullptr;
}

std::string TypeIdOf(const Engine::Template* enemyTemplate) {
    const SimpleEnemy* enemy = TemplateEnemy(enemyTemplate);
    return enemy ? enemy->EnemyTypeId : std::string();
}

} // namespace

EnemySpawner::EnemySpawner() = default;
EnemySpawner::~EnemySpawner() = default;

// Services are looked up with TryResolve and may be null. Spawning refuses to run without the
// factory, while the enemies service, save requests, signal bus and discovery are skipped where
// they are absent.
void EnemySpawner::OnInject(Engine::DI::Container& container) {
    Construct(container.TryResolve<Factory::ISceneObjectFactory>(), container.TryResolve<EnemiesService>(),
              container.TryResolve<Infrastructure::Services::Save::ISaveRequestService>(),
              container.TryResolve<Engine::Transform>(DoorTargetId), container.TryResolve<Core::IPlantFieldService>(),
              container.TryResolve<Infrastructure::Services::GameSignals::IGameSignalBus>(),
              container.TryResolve<Core::IDoor>(), container.TryResolve<Encyclopedia::ZombieDiscoveryService>());
}

void EnemySpawner::Construct(Factory::ISceneObjectFactory* objectFactory, EnemiesService* enemiesService,
                             Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                             Engine::Transform* doorTarget, Core::IPlantFieldService* plantFieldService,
                             Infrastructure::Services::GameSignals::IGameSignalBus* signalBus, Core::IDoor* door,
                             Encyclopedia::ZombieDiscoveryService* zombieDiscovery) {
    objectFactory_ = objectFactory;
    enemiesService_ = enemiesService;
    saveRequests_ = saveRequests;
    injectedDoorTarget_ = Engine::WeakRef<Engine::Transform>(doorTarget);
    plantFieldService_ = plantFieldService;
    signalBus_ = signalBus;
    door_ = door;
    zombieDiscovery_ = zombieDiscovery;
}

// The override set on the spawner wins over the injected target. It is evaluated on each call, so
// a target assigned later is picked up by the next spawn.
Engine::Transform* EnemySpawner::DoorTarget() const {
    return DoorTargetOverride ? DoorTargetOverride : injectedDoorTarget_.Get();
}

std::vector<SimpleEnemy*> EnemySpawner::AliveEnemies() const {
    std::vector<SimpleEnemy*> result;
    for (const Tracked& t : alive_) result.push_back(t.Enemy.Get());
    return result;
}

// Null for an index outside the list, so the -1 that FindNearestLane returns can be passed
// straight in. The pointer goes stale when Lanes is resized.
const EnemyLanePath* EnemySpawner::Lane(int index) const {
    if (index < 0 || index >= static_cast<int>(Lanes.size())) return nullptr;
    return &Lanes[static_cast<std::size_t>(index)];
}

// ---- Spawning ----

bool EnemySpawner::SpawnLane(int laneIndex) { return SpawnLane(DefaultEnemyTemplate, laneIndex); }

// False means that no zombie was added and no counter changed, so the caller can try the same
// spawn again later. That covers missing setup, a crowded spawn point and a factory that returned
// nothing.
bool EnemySpawner::SpawnLane(const Engine::Template* enemyTemplate, int laneIndex) {
    Engine::Transform* doorTarget = DoorTarget();
    const EnemyLanePath* lane = Lane(laneIndex);
    const SimpleEnemy* prototype = TemplateEnemy(enemyTemplate);
    if (enemyTemplate == nullptr || doorTarget == nullptr || lane == nullptr || !lane->IsValid() || objectFactory_ == nullptr)
        return false;
    const glm::vec3 spawn = lane->SpawnPoint->Position();
    const float ownSpacing = prototype ? prototype->MinimumSpawnSpacing : 0.0f;
    for (const Tracked& tracked : alive_) {
        const SimpleEnemy* other = tracked.Enemy.GetLive();
        if (!other || !other->IsAlive() || GetLaneIndex(other) != laneIndex) continue;
        // The larger of the two spacings decides. With 1.0 for the new zombie and 1.5 for the
        // other, one standing 1.2 from the spawn point still blocks the lane. Zombies of other
        // lanes do not count, and a spacing of 0 on both sides turns the test off.
        const float spacing = std::max(ownSpacing, other->MinimumSpawnSpacing);
        if (spacing > 0.0f && HorizontalDistance(other->GetTransform().Position(), spawn) < spacing) return false;
    }
    // Dropping y keeps the zombie upright when the lane's two ends differ in height.
    glm::vec3 facing = lane->LineEndPoint->Position() - spawn;
    facing.y = 0.0f;
    // A zero vector cannot be normalized, so a lane whose ends share x and z gets the identity
    // rotation (glm takes w first).
    const glm::quat rotation =
        facing.x * facing.x + facing.z * facing.z > 0.0f ? Engine::Math::LookRotation(glm::normalize(facing)) : glm::quat(1, 0, 0, 0);
    SimpleEnemy* enemy = objectFactory_->Spawn<SimpleEnemy>(enemyTemplate, spawn, rotation, nullptr);
    if (enemy == nullptr) return false;
    enemy->ResetForSpawn();
    // The two path buffers are members reused by every spawn and restore, so they hold the path of
    // the last zombie built.
    lane->BuildPathToDoor(DoorApproachPoints, doorTarget, pathPoints_, pathColumns_);
    enemy->SetPathWithColumns(pathPoints_, &pathColumns_);
    enemy->SetPlantFieldService(plantFieldService_);
    enemy->SetDoor(door_);
    enemy->SetLaneIndex(laneIndex);
    Track(*enemy, laneIndex);
    ++currentWaveSpawned_;
    // Taken from the list size instead of being incremented, so the number cannot drift away from
    // alive_.
    currentWaveAlive_ = static_cast<int>(alive_.size());
    if (zombieDiscovery_) zombieDiscovery_->Discover(enemy->EnemyTypeId);
    return true;
}

// The list keeps a weak reference, so tracking does not keep the zombie alive. The death handler
// captures this, and its subscription is stored in the entry, so dropping the entry also ends the
// callback.
void EnemySpawner::Track(SimpleEnemy& enemy, int lane) {
    Tracked tracked;
    tracked.Enemy = Engine::WeakRef<SimpleEnemy>(&enemy);
    tracked.Lane = lane;
    tracked.Mapped = true;
    tracked.Died = enemy.Died.Add([this](SimpleEnemy& dead) { OnEnemyDied(dead); });
    if (enemiesService_) enemiesService_->AddAlive(&enemy);
    alive_.push_back(std::move(tracked));
}

// Ends the subscription first, so a later death of this zombie no longer reaches the spawner. The
// entry itself stays in alive_ with Mapped off, which makes lookups pass over it; the caller must
// erase it.
void EnemySpawner::Untrack(Tracked& tracked) {
    tracked.Died.Reset();
    if (SimpleEnemy* enemy = tracked.Enemy.Get())
        if (enemiesService_) enemiesService_->RemoveAlive(enemy);
    tracked.Mapped = false;
}

// Handles one death. With 4 alive and 3 defeated in a wave of 10, it leaves 3 alive and 4 defeated
// and reports 4 of 10. A zombie that is no longer mapped is ignored, so one death cannot be
// counted twice.
void EnemySpawner::OnEnemyDied(SimpleEnemy& enemy) {
    const auto it = std::find_if(alive_.begin(), alive_.end(),
                                 [&](const Tracked& t) { return t.Mapped && t.Enemy.Get() == &enemy; });
    if (it == alive_.end()) return;
    Untrack(*it);
    alive_.erase(it);
    ++currentWaveDefeated_;
    currentWaveAlive_ = static_cast<int>(alive_.size());
    if (currentWave_) WaveProgressChanged.Raise(currentWave_, currentWaveIndex_, currentWaveDefeated_, currentWave_->TotalEnemies());
    // Requested last, so a save taken at once already has the new counters and no longer lists the
    // dead zombie.
    if (saveRequests_) saveRequests_->RequestImmediate();
}

// Removes the zombies without defeating them: each is untracked before it is destroyed, so
// OnEnemyDied does not run and the defeated counter stays as it was. DefeatRemainingEnemies is the
// variant that goes through damage.
void EnemySpawner::ClearLivingEnemies() {
    for (auto it = alive_.rbegin(); it != alive_.rend(); ++it) {
        SimpleEnemy* enemy = it->Enemy.Get();
        Untrack(*it);
        if (enemy && !enemy->IsDestroyed()) Engine::Destroy(enemy->GetGameObject());
    }
    alive_.clear();
    currentWaveAlive_ = 0;
}

// Callers empty alive_ first; otherwise the zero alive count would disagree with the list.
void EnemySpawner::ResetCounters() {
    currentWaveSpawned_ = 0;
    currentWaveDefeated_ = 0;
    currentWaveAlive_ = 0;
}

void EnemySpawner::OnDestroy() {
    // The scene is going: only our own subscriptions are let go, services may be gone already.
    alive_.clear();
}

// ---- Directed waves ----

void EnemySpawner::PrepareDirectedWave(const EnemyWaveConfig* wave, int waveIndex) {
    // Leaves the wave selected but idle, with no zombies, zero counters and both flags off. No
    // event is raised; callers that need one raise it themselves.
    ClearLivingEnemies();
    currentWave_ = wave;
    currentWaveIndex_ = waveIndex;
    ResetCounters();
    currentCountdownRemainingTime_ = 0.0f;
    isCountdownInProgress_ = false;
    isWaveInProgress_ = false;
}

// Starts from an empty field. A duration of 0 or NaN leaves the countdown flag off, yet both
// events are still raised with 0, so listeners can show the wave without a running timer.
void EnemySpawner::BeginDirectedCountdown(const EnemyWaveConfig* wave, int waveIndex, float duration) {
    ClearLivingEnemies();
    currentWave_ = wave;
    currentWaveIndex_ = waveIndex;
    ResetCounters();
    isWaveInProgress_ = false;
    currentCountdownRemainingTime_ = FiniteNonNegative(duration);
    isCountdownInProgress_ = currentCountdownRemainingTime_ > 0.0f;
    WaveCountdownStarted.Raise(wave, waveIndex, currentCountdownRemainingTime_);
    WaveCountdownChanged.Raise(wave, waveIndex, currentCountdownRemainingTime_);
}

// Unlike the begin call, this keeps the zombies and counters and only moves the clock, so it can
// be called repeatedly. The countdown flag drops by itself once the time reaches 0.
void EnemySpawner::UpdateDirectedCountdown(const EnemyWaveConfig* wave, int waveIndex, float remainingTime) {
    currentWave_ = wave;
    currentWaveIndex_ = waveIndex;
    currentCountdownRemainingTime_ = FiniteNonNegative(remainingTime);
    isCountdownInProgress_ = currentCountdownRemainingTime_ > 0.0f;
    WaveCountdownChanged.Raise(wave, waveIndex, currentCountdownRemainingTime_);
}

// More than a pause: the preparation it calls also removes living zombies and zeroes the counters.
// The final 0 tells listeners that the shown countdown is over.
void EnemySpawner::SuspendDirectedCountdown(const EnemyWaveConfig* wave, int waveIndex) {
    PrepareDirectedWave(wave, waveIndex);
    WaveCountdownChanged.Raise(wave, waveIndex, 0.0f);
}

// Clears leftovers before the counters are zeroed, so zombies from an earlier wave cannot count
// towards this one. The progress event with 0 defeated gives listeners a starting value before the
// first death.
void EnemySpawner::BeginDirectedWave(const EnemyWaveConfig* wave, int waveIndex) {
    ClearLivingEnemies();
    currentWave_ = wave;
    currentWaveIndex_ = waveIndex;
    ResetCounters();
    currentCountdownRemainingTime_ = 0.0f;
    isCountdownInProgress_ = false;
    isWaveInProgress_ = true;
    const int total = wave ? wave->TotalEnemies() : 0;
    WaveStarted.Raise(wave, waveIndex, total);
    WaveProgressChanged.Raise(wave, waveIndex, 0, total);
}

// Spawns one zombie of the entry, not its whole count. The wave index is not a parameter: the
// event reports the one set by an earlier prepare, countdown, begin or restore call.
bool EnemySpawner::SpawnDirectedEntry(const EnemyWaveConfig* wave, const EnemyWaveEntry* entry) {
    if (entry == nullptr) return false;
    if (!SpawnLane(entry->GetEnemyTemplate(DefaultEnemyTemplate), entry->laneIndex)) return false;
    currentWave_ = wave;
    // Without a wave there is no planned total, so the number spawned so far stands in for it.
    WaveProgressChanged.Raise(wave, currentWaveIndex_, currentWaveDefeated_, wave ? wave->TotalEnemies() : currentWaveSpawned_);
    return true;
}

// With both parts absent the text reads "lanes and a door target", ready to follow "has no" in the
// log message. Only an empty lane list counts here; whether a particular lane is usable is tested
// in CanEverSpawn.
std::string EnemySpawner::MissingSetup() const {
    std::string missing;
    if (Lanes.empty()) missing = "lanes";
    if (DoorTarget() == nullptr) missing += missing.empty() ? "a door target" : " and a door target";
    return missing;
}

// Tells a spawn that is worth retrying from one that cannot work. True does not promise a spawn
// now, as zombies near the spawn point are not considered.
bool EnemySpawner::CanEverSpawn(const EnemyWaveEntry* entry) {
    if (entry == nullptr) return false;
    const std::string missing = MissingSetup();
    if (!missing.empty()) {
        // Kept for a retry (the scene may still be set up), but never silently.
        if (missingSetupLoggedWave_ != currentWaveIndex_) {
            // Remembering the wave index keeps repeated retries from logging the same error again;
            // another wave index logs anew. The message shows index + 1, so index 0 reads as wave
            // 1.
            missingSetupLoggedWave_ = currentWaveIndex_;
            Engine::Log::Error(Describe() + ": wave " + std::to_string(currentWaveIndex_ + 1) +
                               " waits for its zombies, but the spawner has no " + missing + ".");
        }
        return true;
    }
    // With lanes and a target present, an entry without a template, or with a lane that is out of
    // range or lacks an end, is reported as impossible.
    const Engine::Template* enemyTemplate = entry->GetEnemyTemplate(DefaultEnemyTemplate);
    const EnemyLanePath* lane = Lane(entry->laneIndex);
    return enemyTemplate != nullptr && lane != nullptr && lane->IsValid();
}

// Closes the wave but leaves living zombies and counters alone, so listeners can still read the
// results. Direct subscribers hear of it before the signal bus does.
void EnemySpawner::CompleteDirectedWave(const EnemyWaveConfig* wave, int waveIndex) {
    currentWave_ = wave;
    currentWaveIndex_ = waveIndex;
    currentCountdownRemainingTime_ = 0.0f;
    isCountdownInProgress_ = false;
    isWaveInProgress_ = false;
    WaveCompleted.Raise(wave, waveIndex);
    if (signalBus_) signalBus_->Publish(GameSignals::WaveCompletedSignal{this, wave, waveIndex});
}

void EnemySpawner::NotifyAllDirectedWavesCompleted() { AllWavesCompleted.Raise(); }

void EnemySpawner::DefeatRemainingEnemies() {
    // A killing hit runs OnEnemyDied, which erases from alive_, so walking that list directly
    // would break the loop. The copied weak references also skip a zombie that vanished because of
    // an earlier death.
    std::vector<Engine::WeakRef<SimpleEnemy>> copy;
    for (const Tracked& tracked : alive_) copy.push_back(tracked.Enemy);
    for (const auto& ref : copy) {
        SimpleEnemy* enemy = ref.GetLive();
        if (enemy && enemy->IsAlive()) enemy->ApplyDamage(enemy->CurrentHealth());
    }
}

// ---- Lanes ----

int EnemySpawner::GetLaneIndex(const SimpleEnemy* enemy) const {
    // A tracked zombie keeps the lane it was given, wherever it stands now. Only an untracked one
    // is judged by position, and -1 means no enemy or no lane with an end point.
    if (enemy == nullptr) return -1;
    for (const Tracked& tracked : alive_)
        if (tracked.Mapped && tracked.Enemy.Get() == enemy) return tracked.Lane;
    return FindNearestLane(enemy->GetTransform().Position());
}

// Measures to the house end of each lane in all three axes. On equal distances the lower index
// wins, because only a strictly smaller distance replaces the best. A position with NaN matches
// nothing and gives -1.
int EnemySpawner::FindNearestLane(const glm::vec3& position) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(Lanes.size()); ++i) {
        const Engine::Transform* end = Lanes[static_cast<std::size_t>(i)].LineEndPoint;
        if (end == nullptr) continue;
        const float distance = glm::length(end->Position() - position);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// ---- Save ----

WaveSaveData EnemySpawner::CaptureSave() {
    // Capturing also tidies up: zombies that are gone or dead are dropped from alive_ along the
    // way, so this call can change the spawner.
    WaveSaveData data;
    data.CurrentWaveIndex = currentWaveIndex_;
    data.CurrentWaveSpawned = currentWaveSpawned_;
    data.CurrentWaveDefeated = currentWaveDefeated_;
    data.CurrentWaveAlive = currentWaveAlive_;
    data.HasState = currentWaveIndex_ >= 0;
    data.IsWaveInProgress = isWaveInProgress_;
    data.IsCountdownInProgress = isCountdownInProgress_;
    data.CountdownRemainingTime = currentCountdownRemainingTime_;
    // Creates an empty list, so a wave without zombies is stored as an empty list and not as an
    // absent one.
    data.Enemies.emplace();
    // Runs backwards so that an erase shifts only entries already handled. Ids take the index at
    // that moment: with the middle one of three dead, the records are Enemy_2 and Enemy_0, unique
    // but with a gap.
    for (int i = static_cast<int>(alive_.size()) - 1; i >= 0; --i) {
        Tracked& tracked = alive_[static_cast<std::size_t>(i)];
        SimpleEnemy* enemy = tracked.Enemy.GetLive();
        if (enemy == nullptr || !enemy->IsAlive()) {
            Untrack(tracked);
            alive_.erase(alive_.begin() + i);
            continue;
        }
        EnemySaveData record;
        record.ObjectId = "Enemy_" + std::to_string(i);
        record.EnemyTypeId = enemy->EnemyTypeId;
        record.LaneIndex = GetLaneIndex(enemy);
        record.PathIndex = enemy->PathIndex();
        record.Health = enemy->CurrentHealth();
        if (auto* shield = enemy->GetComponent<Simple::EnemyDoorShield>()) {
            record.HasDoorDurability = true;
            // Tells RestoreEnemy that Health is to be used as it stands, without adding the door's
            // share again.
            record.DoorHealthIncluded = true;
            record.DoorDurability = shield->CurrentDurability();
        }
        record.WindRecoveryDistanceRemaining = enemy->WindRecoveryDistanceRemaining();
        record.WindPushRemainingDistance = enemy->WindPushRemainingDistance();
        record.WindPushRemainingDuration = enemy->WindPushRemainingDuration();
        const glm::vec3 position = enemy->GetTransform().Position();
        const glm::quat rotation = enemy->GetTransform().Rotation();
        record.Position = {position.x, position.y, position.z};
        record.Rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
        data.Enemies->emplace_back(record);
    }
    // The loop may have dropped entries, so the count stored above is replaced with the real one.
    currentWaveAlive_ = static_cast<int>(alive_.size());
    data.CurrentWaveAlive = currentWaveAlive_;
    return data;
}

// Replaces the whole state with the saved one. No save, or one without state, gives the idle state
// with index -1 and raises nothing.
void EnemySpawner::RestoreSave(const WaveSaveData* saveData, const EnemyWaveConfig* wave) {
    ClearLivingEnemies();
    if (saveData == nullptr || !saveData->HasState) {
        currentWave_ = nullptr;
        currentWaveIndex_ = -1;
        ResetCounters();
        currentCountdownRemainingTime_ = 0.0f;
        isCountdownInProgress_ = false;
        isWaveInProgress_ = false;
        return;
    }
    // Must be set before the zombies are restored, because FindSavedTemplate also searches this
    // wave's entries.
    currentWave_ = wave;
    currentWaveIndex_ = saveData->CurrentWaveIndex;
    isWaveInProgress_ = saveData->IsWaveInProgress;
    currentWaveAlive_ = 0;
    currentCountdownRemainingTime_ = FiniteNonNegative(saveData->CountdownRemainingTime);
    currentWaveSpawned_ = std::max(0, saveData->CurrentWaveSpawned);
    currentWaveDefeated_ = std::max(0, saveData->CurrentWaveDefeated);
    // The saved flag alone is not enough: a countdown resumes only with time left on it.
    isCountdownInProgress_ = currentCountdownRemainingTime_ > 0.0f && saveData->IsCountdownInProgress;
    if (saveData->Enemies)
        for (const auto& record : *saveData->Enemies)
            if (record) RestoreEnemy(*record);
    currentWaveAlive_ = static_cast<int>(alive_.size());
    if (wave) {
        const int total = std::max(0, wave->TotalEnemies());
        currentWaveDefeated_ = std::clamp(currentWaveDefeated_, 0, total);
        // Spawned may not fall below defeated plus alive. In a wave of 10, a saved 5 with 4
        // defeated and 3 restored becomes 7.
        currentWaveSpawned_ = std::max(std::clamp(std::max(0, saveData->CurrentWaveSpawned), 0, total),
                                       currentWaveDefeated_ + currentWaveAlive_);
        // Only a running wave is announced; a restored countdown raises no event here.
        if (isWaveInProgress_) {
            WaveStarted.Raise(wave, currentWaveIndex_, total);
            WaveProgressChanged.Raise(wave, currentWaveIndex_, currentWaveDefeated_, total);
        }
    }
}

// Searches the default template, then the registered save templates, then the templates of the
// current wave's entries; the first match wins. An unknown type is logged and becomes the default
// zombie, so the wave keeps its number of enemies.
const Engine::Template* EnemySpawner::FindSavedTemplate(const std::string& typeId) const {
    if (typeId.empty() || typeId == TypeIdOf(DefaultEnemyTemplate)) return DefaultEnemyTemplate;
    for (const Engine::Template* candidate : saveEnemyTemplates)
        if (candidate && TypeIdOf(candidate) == typeId) return candidate;
    if (currentWave_) {
        for (const auto& entry : currentWave_->Entries) {
            if (!entry) continue;
            const Engine::Template* candidate = entry->GetEnemyTemplate(DefaultEnemyTemplate);
            if (candidate && TypeIdOf(candidate) == typeId) return candidate;
        }
    }
    Engine::Log::Error(Describe() + ": saved zombie type '" + typeId + "' has no registered template; restored as '" +
                       TypeIdOf(DefaultEnemyTemplate) + "'.");
    return DefaultEnemyTemplate;
}

// Rebuilds one zombie where it stood, with no spacing test, since saved zombies may stand close
// together. The spawned counter is left to RestoreSave. Missing setup or an unusable lane skips
// the record.
void EnemySpawner::RestoreEnemy(const EnemySaveData& record) {
    Engine::Transform* doorTarget = DoorTarget();
    if (DefaultEnemyTemplate == nullptr || doorTarget == nullptr || objectFactory_ == nullptr) return;
    const glm::vec3 position{record.Position.X, record.Position.Y, record.Position.Z};
    // A saved index that no longer fits, such as 5 with four lanes, falls back to the lane nearest
    // the saved position.
    int laneIndex = record.LaneIndex >= 0 && record.LaneIndex < static_cast<int>(Lanes.size()) ? record.LaneIndex
                                                                                             : FindNearestLane(position);
    const EnemyLanePath* lane = Lane(laneIndex);
    if (lane == nullptr || !lane->IsValid()) return;
    const Engine::Template* enemyTemplate = FindSavedTemplate(record.EnemyTypeId.value_or(""));
    // glm's constructor takes w first, while CaptureSave lists x, y, z, w.
    const glm::quat rotation{record.Rotation.W, record.Rotation.X, record.Rotation.Y, record.Rotation.Z};
    SimpleEnemy* enemy = objectFactory_->Spawn<SimpleEnemy>(enemyTemplate, position, rotation, nullptr);
    if (enemy == nullptr) return;
    enemy->ResetForSpawn();
    lane->BuildPathToDoor(DoorApproachPoints, doorTarget, pathPoints_, pathColumns_);
    enemy->SetPathWithColumns(pathPoints_, &pathColumns_);
    // The zombie appears partway along the lane, so the path's origin is given separately as the
    // lane's spawn point.
    enemy->SetPathOrigin(lane->SpawnPoint->Position());
    enemy->SetPlantFieldService(plantFieldService_);
    enemy->SetDoor(door_);
    enemy->SetLaneIndex(laneIndex);
    // The index refers to the path set above, so the path has to be in place first.
    enemy->RestorePathIndex(std::max(0, record.PathIndex));

    float health = record.Health;
    if (auto* shield = enemy->GetComponent<Simple::EnemyDoorShield>()) {
        const float m = shield->MaxDurability();
        // Without a saved durability it is inferred from health. With MaxHealth 100 and a door of
        // 40, health of 60 or more means a full door and anything lower means none.
        const float fallback = record.Health >= std::max(0.0f, enemy->MaxHealth - m) ? m : 0.0f;
        const float d = record.HasDoorDurability ? record.DoorDurability : fallback;
        if (record.DoorHealthIncluded) {
            shield->RestoreDurability(d);
        } else {
            // Here the saved health leaves the door out. A saved durability is divided by 10 and
            // scaled to the door's maximum: 5 with a maximum of 40 gives 20, and health 60 then
            // becomes 80.
            float share = record.HasDoorDurability ? m * std::clamp(record.DoorDurability / 10.0f, 0.0f, 1.0f) : d;
            // NaN passes through the clamp, so it is caught here before it can spoil durability
            // and health.
            if (!std::isfinite(share)) share = 0.0f;
            shield->RestoreDurability(share);
            health = record.Health + share;
        }
    }
    enemy->RestoreHealth(health);
    enemy->RestoreWindState(record.WindRecoveryDistanceRemaining, record.WindPushRemainingDistance,
                            record.WindPushRemainingDuration);
    // Tracked last, so nothing the zombie raises while its state is being restored can count as a
    // defeat.
    Track(*enemy, laneIndex);
    if (zombieDiscovery_) zombieDiscovery_->Discover(enemy->EnemyTypeId);
}

} // namespace Runtime::Enemy::Spawning
