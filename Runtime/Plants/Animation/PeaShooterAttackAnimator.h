#pragma once
#include <optional>

#include <glm/vec3.hpp>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class Animator;
class Transform;
} // namespace Engine

namespace Runtime::Plants::Animation {

// Drives a defender's attack animation so one attack clip spans one attack interval,
// tells the powers when in the cycle the shot leaves, and keeps the shoot point on the
// animated muzzle. Used by all three powers.
class PeaShooterAttackAnimator : public Engine::Behaviour {
public:
    static constexpr const char* IdleState = "Idle";
    static constexpr const char* AttackState = "Attack";
    static constexpr const char* AttackSpeedParameter = "AttackSpeed";
    static constexpr float DefaultReleaseNormalizedTime = 0.31f;

    // Set by the template builder. Animator: found among the children when empty;
    // AttackClip: found in the animator's controller when empty.
    Engine::WeakRef<Engine::Animator> Animator;
    std::optional<Engine::AnimationClipInfo> AttackClip;
    Engine::WeakRef<Engine::Transform> MuzzleAnchor;
    Engine::WeakRef<Engine::Transform> ShootPoint;
    glm::vec3 MuzzleLocalOffset{0.0f};

    float ProjectileReleaseNormalizedTime() const { return releaseNormalizedTime_; }
    // Kept within 0..1.
    void SetProjectileReleaseNormalizedTime(float value);

    // An animator with a controller and an attack clip.
    bool IsConfigured() const;
    // Plays "Attack" from its start with "AttackSpeed" set so the clip spans the interval.
    void PlayAttack(float attackInterval);
    // Plays "Idle" from its start when an animator with a controller is there.
    void PlayIdle();
    void ResolveReferences();
    // True with the state playing on layer 0 when it is "Attack".
    bool TryGetAttackProgress(float& normalizedTime) const;

    // max(0.01, clip length) / max(0.01, interval).
    static float CalculatePlaybackSpeed(float attackClipLength, float attackInterval);
    // max(0.01, interval) x the release time within 0..1.
    static float CalculateReleaseDelay(float attackInterval, float releaseNormalizedTime);

    void OnEnable() override;
    void LateUpdate() override;

private:
    float releaseNormalizedTime_ = DefaultReleaseNormalizedTime;
};

} // namespace Runtime::Plants::Animation
