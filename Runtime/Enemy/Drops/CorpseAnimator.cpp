/*
 * Moves a corpse's model with the progress of its death animation and stops all per-frame work
 * once the fall has ended. LateUpdate drives a live fall, while RestoreSettledPose jumps straight
 * to the last pose. Both apply the same offset and end in Freeze, so a restored corpse rests at
 * the height a fallen one reaches.
 */
#include "Runtime/Enemy/Drops/CorpseAnimator.h"

#include <algorithm>

#include "Engine/Animation/Animator.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Ray.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Enemy/Core/IPlantTarget.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Factory/ISceneObjectSpawnListener.h"

namespace Runtime::Enemy::Drops {

// The sink follows a smoothstep, so it starts and ends without a jerk. At progress 0.825, k is
// 0.175 / 0.35 = 0.5 and sink is 0.75 - 0.25 = 0.5, half of settledSinkDepth; up to 0.65 it is 0,
// and from 1 on it is full.
float CorpseAnimator::OffsetAt(float progress) const {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const float k = std::clamp((progress - 0.65f) / 0.35f, 0.0f, 1.0f);
    const float sink = 3 * k * k - 2 * k * k * k;
    return groundOffset.Evaluate(p) - sink * settledSinkDepth;
}

void CorpseAnimator::Awake() { SetUpColliders(); }

void CorpseAnimator::Start() { SnapToGround(); }

void CorpseAnimator::SetUpColliders() {
    // The player's body passes through corpses.
    const std::uint32_t player = Engine::Layers::GetMask({"Player"});
    for (Engine::Collider* collider : GetGameObject().GetComponentsInChildren<Engine::Collider>(true)) {
        // The mask is OR-ed in, so exclusions the collider already had survive. The priority is
        // raised to at least 1, and a higher one is kept.
        collider->SetExcludeLayers(collider->ExcludeLayers() | player);
        collider->SetLayerOverridePriority(std::max(1, collider->LayerOverridePriority()));
    }
}

// Probes from 0.5 above the corpse to 2.5 below it and takes the nearest accepted hit. Faces
// steeper than 60 degrees are refused, as are bodies, plants and spawned objects, so a corpse does
// not come to rest on another one. Without a hit the position stays as it is.
void CorpseAnimator::SnapToGround() {
    const glm::vec3 position = GetTransform().Position();
    const Engine::Ray ray{position + glm::vec3(0.0f, 0.5f, 0.0f), {0.0f, -1.0f, 0.0f}};
    const auto hits = Engine::Physics::RaycastAll(ray, 3.0f, Engine::LayerMask::DefaultRaycastLayers,
                                                  Engine::QueryTriggerInteraction::Ignore);
    const Engine::RaycastHit* best = nullptr;
    for (const Engine::RaycastHit& hit : hits) {
        if (hit.Collider == nullptr || hit.Normal.y < 0.5f) continue;
        const Engine::Collider& c = *hit.Collider;
        if (c.GetComponentInParent<CorpseAnimator>(true) || c.GetComponentInParent<Simple::SimpleEnemy>(true) ||
            c.GetComponentInParent<Core::IPlantTarget>(true) || c.GetComponentInParent<Factory::ISceneObjectSpawnListener>(true) ||
            c.GetComponentInParent<Engine::CharacterController>(true))
            continue;
        if (!best || hit.Distance < best->Distance) best = &hit;
    }
    if (best) GetTransform().SetPosition({position.x, best->Point.y, position.z});
}

void CorpseAnimator::ApplyGroundOffset(float progress) {
    if (animator == nullptr) return;
    // Set from the fixed modelPosition, not added to the current position, so repeated calls do
    // not accumulate.
    animator->GetTransform().SetLocalPosition(modelPosition + glm::vec3(0.0f, OffsetAt(progress), 0.0f));
}

void CorpseAnimator::LateUpdate() {
    if (settled_ || animator == nullptr) return;
    const float progress = animator->GetCurrentAnimatorStateInfo(0).NormalizedTime;
    // Applied before the freeze below, so the frame that ends the fall still places the model at
    // its final height.
    ApplyGroundOffset(progress);
    if (progress >= 0.75f && !landingSoundPlayed_) {
        landingSoundPlayed_ = true;
        Audio::GameAudio::Play("zombie_body_fall", GetTransform().Position(), 1.0f);
    }
    if (progress >= 1.0f) Freeze();
}

void CorpseAnimator::Freeze() {
    if (animator) {
        animator->SetSpeed(0.0f);
        animator->SetKeepAnimatorStateOnDisable(true);
        animator->SetEnabled(false);
    }
    settled_ = true;
    SetEnabled(false);
}

// Can run without a fall having been played: it sets up the colliders itself, and without an
// animator does no more than that. The animator is enabled first because Freeze may have switched
// it off.
void CorpseAnimator::RestoreSettledPose() {
    SetUpColliders();
    if (animator == nullptr) return;
    SnapToGround();
    animator->SetEnabled(true);
    animator->Rebind();
    animator->Play(DeathState, 0, 1.0f);
    // A step of zero time evaluates the pose at the end of the state without advancing it.
    animator->Update(0.0f);
    ApplyGroundOffset(1.0f);
    // Marked as played so that a restored corpse makes no landing sound.
    landingSoundPlayed_ = true;
    Freeze();
}

} // namespace Runtime::Enemy::Drops
