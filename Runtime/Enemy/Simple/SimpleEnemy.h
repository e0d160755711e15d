#pragma once
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Enemy/Core/IDamageable.h"

namespace Engine {
class IRandomValueSource;
class Transform;
} // namespace Engine

namespace Runtime::Enemy::Core {
class IDoor;
class IPlantFieldService;
class IPlantTarget;
} // namespace Runtime::Enemy::Core

namespace Runtime::Enemy::Simple {

class EnemyFrostVisual;

// A point of a zombie's path: a column point (its column), the lane's end point of a lane
// without columns (NoColumn) or a door approach point or the door target (-1).
struct PathPoint {
    Engine::WeakRef<Engine::Transform> Point;
    int ColumnIndex = INT_MAX;
    bool FollowsGroundElevation() const { return ColumnIndex < 0; }
};

// The zombie: walks its lane's path toward the house door, eats the first living plant
// ahead of it in its lane, follows the ground near the house and ends the run at the door.
// Everything runs on scaled frame time, so a zombie stands still at time scale 0.
class SimpleEnemy : public Engine::Behaviour, public Core::IDamageable {
public:
    static constexpr int NoColumn = INT_MAX;

    // Tunables, set by the zombie's template.
    float MovementTempo = 1.0f;
    float AttackTempo = 1.0f;
    float MoveSpeed = 1.5f;
    float StopDistance = 0.25f;
    float MaxHealth = 10.0f;
    bool DestroyOnDeath = true;
    int LaneIndex = -1;
    bool RequiresLobbedProjectiles = false;
    float MinimumSpawnSpacing = 0.0f;
    float PlantAttackDamage = 1.0f;
    float PlantAttackInterval = 1.5f;
    float PlantEatDistance = 0.5f;
    float PlantTargetRefreshInterval = 0.1f;
    float DoorContactDistance = 0.85f;
    std::uint32_t DoorApproachGroundLayers = 1u;
    float GroundProbeHeight = 2.0f;
    float GroundProbeDistance = 3.0f;
    float ElevationFollowSpeed = 4.0f;
    std::string EnemyTypeId;

    // Raised once when the zombie dies; a throwing handler is logged and the others still run.
    Engine::Event<SimpleEnemy&> Died;
    // After every change of health; restoring is true for a spawn reset and a save restore.
    Engine::Event<SimpleEnemy&, bool> HealthChanged;

    SimpleEnemy();
    ~SimpleEnemy() override;

    // Either may be missing: then the zombie never finds a plant, or never ends the run.
    // Without the game's random source its moans keep the middle of their intervals.
    void Construct(Core::IPlantFieldService* plantFieldService, Core::IDoor* door,
                   Engine::IRandomValueSource* random = nullptr);
    void SetPlantFieldService(Core::IPlantFieldService* service) { plantFieldService_ = service; }
    void SetDoor(Core::IDoor* targetDoor) { door_ = targetDoor; }
    void SetLaneIndex(int laneIndex) { LaneIndex = laneIndex; }
    Core::IDoor* Door() const { return door_; }

    void SetPathWithColumns(const std::vector<Engine::Transform*>& points, const std::vector<int>* columnIndexes);
    void SetPath(const std::vector<Engine::Transform*>& points);
    void SetPathOrigin(const glm::vec3& origin) { routeOrigin_ = origin; }
    void ResetForSpawn();

    // IDamageable
    bool IsAlive() const override { return currentHealth_ > 0.0f; }
    void ApplyDamage(float damage) override;
    void Defeat();
    void ApplySlow(float speedMultiplier, float duration);
    bool CanApplyWindPush(float distance) const;
    bool TryApplyWindPush(float distance, float duration);

    void RestorePathIndex(int index);
    void RestoreHealth(float health);
    void RestoreWindState(float recoveryDistance, float remainingPushDistance, float remainingDuration);
    void RefreshAccessoryState(bool restoring);
    // Clamps the tunables as the scene builder's checks do.
    void ValidateTunables();

    float CurrentHealth() const { return currentHealth_; }
    float EffectiveAttackTempo() const;
    float EffectiveMovementTempo() const;
    float EffectiveMoveSpeed() const { return MoveSpeed * EffectiveMovementTempo(); }
    float EffectivePlantAttackInterval() const;
    float MovementSpeedMultiplier() const { return movementSpeedMultiplier_; }
    float MovementSlowRemaining() const { return movementSlowRemaining_; }
    int PathIndex() const { return pathIndex_; }
    int PathCount() const { return static_cast<int>(path_.size()); }
    const std::vector<PathPoint>& Path() const { return path_; }
    bool IsAttackingDoor() const;
    bool DoorContactTriggered() const { return doorContactTriggered_; }
    float DistanceToFirstPlant() const { return distanceToPlantTarget_; }
    float DistanceToPlantTarget() const { return distanceToPlantTarget_; }
    bool IsPlantTargetInEatDistance() const { return plantTargetInEatDistance_; }
    int CurrentColumnIndex() const { return currentColumnIndex_; }
    bool IsBeingWindPushed() const { return windPushing_ && IsAlive(); }
    float WindRecoveryDistanceRemaining() const { return windRecoveryDistance_; }
    float WindPushRemainingDistance() const;
    float WindPushRemainingDuration() const;
    Core::IPlantTarget* PlantTarget() const;
    EnemyFrostVisual* FrostVisual() const { return frostVisual_.get(); }
    const glm::vec3& RouteOrigin() const { return routeOrigin_; }
    // Horizontal route progress of a position, metres along the path from the route origin.
    float RouteProgress(const glm::vec3& position) const;

    // Kept helpers without callers in the game's flow.
    glm::vec3 GetMoveDirection() const;
    void MoveToTarget();
    void UpdateMovementSlow();
    void TickAttackCooldown(float deltaTime);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void RefreshCurrentColumn();
    bool TargetExists(Core::IPlantTarget* target) const;
    bool TargetReachable(Core::IPlantTarget* target) const;
    void SetTarget(Core::IPlantTarget* target);
    void RefreshPlantTarget();
    void RefreshTargetDistanceState();
    void FaceTarget();
    void TryBite();
    void WalkPath(float deltaTime);
    void MakeDoorContact();
    float FollowGround(const glm::vec3& next, float pointHeight, bool horizontallyReached, float deltaTime);
    bool ProbeGround(const glm::vec3& position, float& height);
    void TickSlow(float deltaTime);
    void TickWindPush(float deltaTime);
    void BeginWindPush(float startProgress, float targetProgress, float duration);
    glm::vec3 PointAtProgress(float progress, int& index) const;
    void AmbientSounds();
    void Die();
    double Now() const;
    float RandomRange(float min, float max);

    Core::IPlantFieldService* plantFieldService_ = nullptr;
    Core::IDoor* door_ = nullptr;
    float currentHealth_ = 10.0f;

    std::vector<PathPoint> path_;
    int pathIndex_ = 0;
    bool hasColumnPath_ = false;
    glm::vec3 routeOrigin_{0.0f};
    int currentColumnIndex_ = NoColumn;

    Core::IPlantTarget* plantTarget_ = nullptr;
    std::weak_ptr<void> plantTargetAlive_;
    bool plantTargetTracked_ = false;
    float plantAttackCooldown_ = 0.0f;
    double nextPlantTargetRefreshTime_ = 0.0;
    bool doorContactTriggered_ = false;
    float distanceToPlantTarget_ = -1.0f;
    bool plantTargetInEatDistance_ = false;

    float movementSpeedMultiplier_ = 1.0f;
    float movementSlowRemaining_ = 0.0f;
    std::unique_ptr<EnemyFrostVisual> frostVisual_;

    bool windPushing_ = false;
    float windStartProgress_ = 0.0f;
    float windTargetProgress_ = 0.0f;
    float windElapsed_ = 0.0f;
    float windDuration_ = 0.0f;
    glm::vec3 windStartOffset_{0.0f};
    float windRecoveryDistance_ = 0.0f;

    glm::vec3 audioPreviousPosition_{0.0f};
    float audioStepDistance_ = 0.0f;
    double nextMoanTime_ = 0.0;
    std::array<Engine::RaycastHit, 8> groundHits_{};
    Engine::IRandomValueSource* random_ = nullptr;
    bool dying_ = false;
};

} // namespace Runtime::Enemy::Simple
