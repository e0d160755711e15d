#pragma once
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class Collider;
class Transform;
} // namespace Engine

namespace Runtime::Enemy::Simple {

class SimpleEnemy;

// A zombie's head as lobbed shells aim at it: a centre and a radius.
class EnemyHeadTarget : public Engine::Behaviour {
public:
    Engine::Transform* head = nullptr;
    Engine::Transform* headTip = nullptr;
    glm::vec3 centerOffset{0.0f};
    float radius = 0.15f;

    // The owner's head target, added when missing, with its bones resolved again.
    static EnemyHeadTarget* Resolve(SimpleEnemy* owner);

    SimpleEnemy* Enemy() const { return enemy_.Get(); }
    Engine::Transform* Head() const { return head; }
    glm::vec3 Center() const;
    float Radius() const;
    bool IsAlive() const;

    void Awake() override;
    void ResolveBones();

private:
    Engine::WeakRef<SimpleEnemy> enemy_;
    Engine::WeakRef<Engine::Collider> body_;
};

} // namespace Runtime::Enemy::Simple
