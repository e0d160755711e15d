#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Plants/Power/IPlantAttackPower.h"

namespace Engine {
class Collider;
class Transform;
} // namespace Engine
namespace Runtime::Enemy::Simple { class SimpleEnemy; }
namespace Runtime::Enemy::Spawning { class EnemiesService; }
namespace Runtime::Plants::Attack { class WindPulseVfx; }
namespace Runtime::Plants::Core { class BasePlant; }

namespace Runtime::Plants::Power {

// The mushroom does no damage: a gust down its lane pushes every zombie it can reach
// back along the zombie's own path. A cycle starts only when some zombie ahead can be
// pushed; a gust that pushed nothing drops the cycle so the next frame may try again.
class MushroomGustPower : public Engine::Behaviour, public IPlantAttackPower {
public:
    static constexpr float MinimumAttackInterval = 0.05f;
    static constexpr float MinimumRange = 0.1f;
    static constexpr int InitialCapacity = 32;

    // Set by the template builder. ShootPoint: 1 m above the plant when empty.
    Engine::WeakRef<Engine::Transform> ShootPoint;
    Engine::WeakRef<Attack::WindPulseVfx> PulseVfx;
    float PushDistance = 4.0f;
    float PushDuration = 0.35f;
    float LaneHalfWidth = 1.5f;
    // Searched only without the enemies registry.
    std::uint32_t EnemyMask = Engine::LayerMask::Everything;

    // After each gust that pushed at least one zombie.
    Engine::Event<> GustReleased;

    MushroomGustPower();
    ~MushroomGustPower() override;

    void Construct(Enemy::Spawning::EnemiesService* enemiesService);

    void SetAttackInterval(float value) { attackInterval_ = value; }
    void SetRange(float value) { range_ = value; }
    void SetAttackAnimator(Animation::PeaShooterAttackAnimator* animator);

    float Damage() const override { return 0.0f; }
    float AttackInterval() const override { return attackInterval_; }
    float Range() const override { return range_; }
    float ProjectileSpeed() const override { return 0.0f; }
    Animation::PeaShooterAttackAnimator* AttackAnimator() const override;
    void ApplyStatMultipliers(float damageMultiplier, float attackSpeedMultiplier, float rangeMultiplier) override;

    bool CanPushAnyTarget();
    void ReleaseGust();
    void CollectTargets();
    Enemy::Simple::SimpleEnemy* FindFirstTarget();
    void CancelCycle();

    int ReleasedCount() const { return releasedCount_; }
    int LastPushedCount() const { return lastPushedCount_; }
    bool LastPushSucceeded() const { return lastPushSucceeded_; }
    bool IsCycling() const { return cycling_; }
    const std::vector<Enemy::Simple::SimpleEnemy*>& Targets() const { return targets_; }

    void Update() override;
    void OnDisable() override;
    // One frame of the power with the scaled frame time.
    void Advance(float dt);

private:
    void EnsurePlant();
    Engine::Transform& Owner() const;
    void Consider(Enemy::Simple::SimpleEnemy* enemy, const glm::vec3& origin, const glm::vec3& dir);
    void EndCycle();

    float attackInterval_ = 3.0f;
    float range_ = 12.0f;
    Engine::WeakRef<Animation::PeaShooterAttackAnimator> attackAnimator_;

    int releasedCount_ = 0;
    int lastPushedCount_ = 0;
    bool lastPushSucceeded_ = false;
    Enemy::Spawning::EnemiesService* enemies_ = nullptr;
    Engine::WeakRef<Core::BasePlant> plant_;
    bool plantLooked_ = false;
    std::vector<Engine::Collider*> candidates_;
    std::vector<Enemy::Simple::SimpleEnemy*> targets_;
    float cycleElapsed_ = 0.0f;
    float cycleDuration_ = 0.0f;
    float releaseDelay_ = 0.0f;
    bool cycling_ = false;
    bool released_ = false;
};

} // namespace Runtime::Plants::Power
