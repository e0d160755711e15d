/*
 * Builds the loose copy that shields and accessories leave behind, and sets up its collisions
 * before handing it back. Velocity and lifetime are left to the caller, which must also be ready
 * for a null result when the zombie is in no scene.
 */
#include "Runtime/Enemy/Simple/EnemyDebris.h"

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace Runtime::Enemy::Simple {

Engine::GameObject* EnemyDebris::Spawn(const Engine::Template& debris, const Engine::Transform& point, SimpleEnemy& enemy,
                                       bool moveToIgnoreRaycast, bool includeInactiveEnemyColliders) {
    Engine::Scene* scene = enemy.GetGameObject().GetScene();
    if (scene == nullptr) return nullptr;
    Engine::GameObject& copy = debris.Instantiate(*scene, nullptr, point.Position(), point.Rotation());
    // The point's world scale can serve as local scale because the copy is placed without a
    // parent.
    copy.GetTransform().SetLocalScale(point.LossyScale());
    const int ignoreRaycast = Engine::Layers::NameToLayer("Ignore Raycast");
    const std::uint32_t excluded = Engine::Layers::GetMask({"Player", "Enemy", "Ignore Raycast"});
    const auto own = enemy.GetGameObject().GetComponentsInChildren<Engine::Collider>(includeInactiveEnemyColliders);
    for (Engine::Collider* collider : copy.GetComponentsInChildren<Engine::Collider>(true)) {
        if (moveToIgnoreRaycast && ignoreRaycast >= 0) collider->GetGameObject().SetLayer(ignoreRaycast);
        // Layers the template already excludes stay excluded.
        collider->SetExcludeLayers(collider->ExcludeLayers() | excluded);
        collider->SetLayerOverridePriority(2);
        // Ignoring each pair also covers colliders of this zombie that lie on a layer outside the
        // mask.
        for (Engine::Collider* mine : own) Engine::Physics::IgnoreCollision(*collider, *mine);
    }
    return &copy;
}

} // namespace Runtime::Enemy::Simple
