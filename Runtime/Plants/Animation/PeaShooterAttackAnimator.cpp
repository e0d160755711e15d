/*
 * Plays idle and attack states on an animator and makes a shoot point follow a muzzle anchor.
 * OnEnable fills in missing references and starts idle; PlayAttack tries the references again,
 * sets the speed parameter and restarts the attack state. The static calculations turn an attack
 * interval into a playback speed or a release delay. LateUpdate is independent of the rest and
 * needs only the two transforms.
 */
#include "Runtime/Plants/Animation/PeaShooterAttackAnimator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Maths.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Runtime::Plants::Animation {
namespace {

// Hashed once for the whole class.
const int IdleHash = Engine::Animator::StringToHash(PeaShooterAttackAnimator::IdleState);
const int AttackHash = Engine::Animator::StringToHash(PeaShooterAttackAnimator::AttackState);
const int AttackSpeedHash = Engine::Animator::StringToHash(PeaShooterAttackAnimator::AttackSpeedParameter);

// Ignores case, so "Pea_Attack" and "attack01" both match.
bool ContainsAttack(const std::string& name) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("attack") != std::string::npos;
}

using Engine::Math::Clamp01;

} // namespace

void PeaShooterAttackAnimator::SetProjectileReleaseNormalizedTime(float value) {
    releaseNormalizedTime_ = Clamp01(value);
}

bool PeaShooterAttackAnimator::IsConfigured() const {
    const Engine::Animator* animator = Animator.Get();
    return animator != nullptr && animator->HasController() && AttackClip.has_value();
}

void PeaShooterAttackAnimator::ResolveReferences() {
    if (!Animator) Animator = GetComponentInChildren<Engine::Animator>(true);
    Engine::Animator* animator = Animator.Get();
    // A clip that is already set is kept; the controller is searched only while there is none.
    if (AttackClip || animator == nullptr || !animator->HasController()) return;
    // The first match wins, so clip order decides when several names contain "attack".
    for (const Engine::AnimationClipInfo& clip : animator->Controller()->AnimationClips()) {
        if (ContainsAttack(clip.Name)) {
            AttackClip = clip;
            return;
        }
    }
}

void PeaShooterAttackAnimator::PlayAttack(float attackInterval) {
    // Tried again here, since the animator or its controller may have been missing in OnEnable.
    ResolveReferences();
    if (!IsConfigured()) return;
    Engine::Animator& animator = *Animator.Get();
    animator.SetFloat(AttackSpeedHash, CalculatePlaybackSpeed(AttackClip->Length, attackInterval));
    animator.Play(AttackHash, 0, 0.0f);
}

void PeaShooterAttackAnimator::PlayIdle() {
    Engine::Animator* animator = Animator.Get();
    if (animator == nullptr || !animator->HasController()) return;
    animator->Play(IdleHash, 0, 0.0f);
}

bool PeaShooterAttackAnimator::TryGetAttackProgress(float& normalizedTime) const {
    const Engine::Animator* animator = Animator.Get();
    if (animator == nullptr || !animator->HasController()) return false;
    const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // On false the output is left unchanged, so callers must check the result before reading it.
    if (state.ShortNameHash != AttackHash) return false;
    normalizedTime = state.NormalizedTime;
    return true;
}

// A 1.2 s clip plays at speed 2 for a 0.6 s interval and at 0.5 for a 2.4 s one. The floors keep
// the divisor and the result above zero.
float PeaShooterAttackAnimator::CalculatePlaybackSpeed(float attackClipLength, float attackInterval) {
    return std::max(0.01f, attackClipLength) / std::max(0.01f, attackInterval);
}

// An interval of 1.5 s and a release time of 0.31 give 0.465 s.
float PeaShooterAttackAnimator::CalculateReleaseDelay(float attackInterval, float releaseNormalizedTime) {
    return std::max(0.01f, attackInterval) * Clamp01(releaseNormalizedTime);
}

void PeaShooterAttackAnimator::OnEnable() {
    ResolveReferences();
    PlayIdle();
}

void PeaShooterAttackAnimator::LateUpdate() {
    // Late, so the pose this frame's evaluation just applied is the one followed.
    Engine::Transform* muzzle = MuzzleAnchor.Get();
    Engine::Transform* shootPoint = ShootPoint.Get();
    if (muzzle == nullptr || shootPoint == nullptr) return;
    // The offset is in the muzzle's local space, so it turns with the anchor; the shoot point's
    // own rotation is not changed.
    shootPoint->SetPosition(muzzle->TransformPoint(MuzzleLocalOffset));
}

} // namespace Runtime::Plants::Animation
