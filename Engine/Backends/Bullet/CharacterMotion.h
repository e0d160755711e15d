#pragma once
#ifndef GARDEN_BACKEND_BULLET
#error "Engine/Backends/Bullet is for the app and the tests that link garden_backend_bullet"
#endif
#include <btBulletCollisionCommon.h>
#include <glm/vec3.hpp>

#include "Engine/Physics/IPhysicsServer.h"

namespace Engine {
class CharacterController;
}

namespace Engine::Bullet {

class PhysicsWorld;

// One collide-and-slide move of a character capsule: lift by the step offset, slide
// sideways, put down again; a landing on a surface too steep to stand on undoes the lift,
// unless it is the edge of a step with a walkable top.
class CharacterMotion {
public:
    CharacterMotion(PhysicsWorld& world, CharacterController& controller);
    CharacterMoveResult Move(const glm::vec3& displacement);

private:
    struct Contact {
        bool Hit = false;
        glm::vec3 Normal{0.0f};
        glm::vec3 Point{0.0f};
    };

    glm::vec3 MoveStraight(const glm::vec3& from, const glm::vec3& delta, Contact& contact) const;
    glm::vec3 Slide(glm::vec3 position, const glm::vec3& delta, CollisionFlags& flags) const;
    glm::vec3 Depenetrate(glm::vec3 position) const;
    bool Walkable(const glm::vec3& normal) const;
    // The landing touches the edge of a step whose top, just ahead, may be stood on.
    bool OnStepEdge(const Contact& ground, const glm::vec3& from, const glm::vec3& sideways) const;
    bool Blocks(const btCollisionObject* object) const;

    friend struct MotionSweepCallback;
    friend struct MotionContactCallback;
    friend struct MotionRayCallback;

    PhysicsWorld& world_;
    CharacterController& controller_;
    const btCollisionObject* self_ = nullptr;
    btCapsuleShape shape_;
    float skin_;
    float stepOffset_;
    float minWalkableY_;
};

} // namespace Engine::Bullet
