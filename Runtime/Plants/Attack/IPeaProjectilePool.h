#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine { class Template; }

namespace Runtime::Plants::Attack {

class PeaProjectile;

// Inactive peas kept per template for reuse.
class IPeaProjectilePool {
public:
    virtual ~IPeaProjectilePool() = default;
    // A pea at the pose, from the pool or newly made; null without a template.
    virtual PeaProjectile* Spawn(const Engine::Template* shotTemplate, const glm::vec3& position,
                                 const glm::quat& rotation) = 0;
    virtual void Release(const Engine::Template* shotTemplate, PeaProjectile* projectile) = 0;
};

} // namespace Runtime::Plants::Attack
