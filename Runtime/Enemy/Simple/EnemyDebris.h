#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
class Template;
class Transform;
} // namespace Engine

namespace Runtime::Enemy::Simple {

class SimpleEnemy;

// Debris of a broken shield or a fallen accessory: a copy of the template at the point,
// colliding with the world but not with the player, zombies or its own zombie.
struct EnemyDebris {
    // The point's world pose and scale; null without a template.
    static Engine::GameObject* Spawn(const Engine::Template& debris, const Engine::Transform& point,
                                     SimpleEnemy& enemy, bool moveToIgnoreRaycast, bool includeInactiveEnemyColliders);
};

} // namespace Runtime::Enemy::Simple
