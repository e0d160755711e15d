#pragma once
#include "Runtime/Enemy/Core/IDamageable.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Runtime::Enemy::Core {

// A plant as zombies see it. Projectiles skip anything that is one, so plants never
// take projectile damage.
class IPlantTarget : public IDamageable {
public:
    // -1 each when the plant is not on the field.
    virtual int LaneIndex() const = 0;
    virtual int ColumnIndex() const = 0;
    // The point a zombie walks to, faces and measures its distance to.
    virtual Engine::Transform* TargetTransform() const = 0;
    // The plant's object; a plant whose object is inactive in the scene is no target.
    virtual Engine::GameObject* TargetSceneObject() const = 0;
};

} // namespace Runtime::Enemy::Core
