/*
 * Gives a head centre and radius for a zombie, using the best source at hand: head bone with tip,
 * head bone alone, body collider, then fixed fallbacks. ResolveBones must run before the queries
 * to find bones and collider; both Awake and Resolve do that.
 */
#include "Runtime/Enemy/Simple/EnemyHeadTarget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Engine/Physics/Collider.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace Runtime::Enemy::Simple {
namespace {

// Compares only the part after the last colon, ignoring case, so "rig:Head" matches "head" but
// "HeadTop_End" does not.
bool BoneIs(const Engine::Transform& transform, const char* name) {
    const std::string& full = transform.GetGameObject().Name();
    const auto colon = full.rfind(':');
    const std::string bone = colon == std::string::npos ? full : full.substr(colon + 1);
    const std::string wanted = name;
    return bone.size() == wanted.size() &&
           std::equal(bone.begin(), bone.end(), wanted.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

Engine::Transform* FindBone(const Engine::GameObject& root, const char* name) {
    Engine::Transform* found = nullptr;
    root.VisitHierarchy(true, [&](const Engine::GameObject& go) {
        if (BoneIs(go.GetTransform(), name)) found = &go.GetTransform();
        return found == nullptr;
    });
    return found;
}

} // namespace

EnemyHeadTarget* EnemyHeadTarget::Resolve(SimpleEnemy* owner) {
    if (owner == nullptr) return nullptr;
    auto* target = owner->GetComponent<EnemyHeadTarget>();
    if (target == nullptr) target = &owner->GetGameObject().AddComponent<EnemyHeadTarget>();
    // Running this again on an existing component renews the enemy and collider references, while
    // a head already set is kept.
    target->ResolveBones();
    return target;
}

void EnemyHeadTarget::Awake() { ResolveBones(); }

void EnemyHeadTarget::ResolveBones() {
    enemy_ = Engine::WeakRef<SimpleEnemy>(GetComponent<SimpleEnemy>());
    body_ = Engine::WeakRef<Engine::Collider>(GetComponent<Engine::Collider>());
    // A head assigned beforehand wins, and then its tip isn't searched for either.
    if (head != nullptr) return;
    // Without humanoid rigs in our engine the head is the bone named "Head".
    head = FindBone(GetGameObject(), "Head");
    if (head != nullptr) headTip = FindBone(head->GetGameObject(), "HeadTop_End");
}

glm::vec3 EnemyHeadTarget::Center() const {
    if (head != nullptr) {
        const glm::vec3 a = head->Position();
        // Without a tip the bone's own origin stands in for the middle. The offset is in the
        // head's local space, so it turns with the head.
        const glm::vec3 middle = headTip ? (a + headTip->Position()) * 0.5f : a;
        return middle + head->TransformVector(centerOffset);
    }
    if (const Engine::Collider* body = body_.Get()) {
        const auto bounds = body->GetBounds();
        // For a body centred at height 1 with a vertical extent of 1, this gives 1.65.
        return bounds.Center + glm::vec3(0.0f, 1.0f, 0.0f) * 0.65f * bounds.Extents.y;
    }
    return GetTransform().Position();
}

float EnemyHeadTarget::Radius() const {
    // A tip 0.25 from the head gives 0.105; the floor keeps a tiny rig from shrinking the target
    // to nothing.
    if (head != nullptr && headTip != nullptr) return std::max(0.04f, 0.42f * glm::length(headTip->Position() - head->Position()));
    if (head != nullptr) {
        const glm::vec3 scale = glm::abs(head->LossyScale());
        // The largest axis is used, so uneven scaling doesn't make the sphere too small.
        return radius * std::max({scale.x, scale.y, scale.z});
    }
    // This is 15% of the full height: an extent of 0.9 means a height of 1.8 and a radius of 0.27.
    if (const Engine::Collider* body = body_.Get()) return std::max(0.04f, 0.15f * body->GetBounds().Extents.y * 2.0f);
    return 0.2f;
}

bool EnemyHeadTarget::IsAlive() const {
    const SimpleEnemy* enemy = enemy_.Get();
    return enemy != nullptr && !enemy->IsDestroyed() && enemy->CurrentHealth() > 0.0f && enemy->GetGameObject().ActiveInHierarchy();
}

} // namespace Runtime::Enemy::Simple
