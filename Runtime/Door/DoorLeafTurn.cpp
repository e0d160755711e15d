/*
 * Slerps one leaf between two rotations, with a non-null leaf_ serving as the running flag.
 */
#include "Runtime/Door/DoorLeafTurn.h"

#include "Engine/Scene/Transform.h"

namespace Runtime::Doors {

void DoorLeafTurn::Start(Engine::Transform& leaf, const glm::quat& target, float duration) {
    leaf_ = &leaf;
    start_ = leaf.LocalRotation();
    target_ = target;
    duration_ = duration;
    time_ = 0.0f;
    // A zero step puts the leaf on its target at once when the duration is zero, without waiting
    // for a frame.
    Advance(0.0f);
}

bool DoorLeafTurn::Advance(float deltaTime) {
    if (!leaf_) return false;
    time_ += deltaTime;
    if (!(duration_ > 0.0f) || time_ >= duration_) {
        leaf_->SetLocalRotation(target_);
        leaf_ = nullptr;
        return false;
    }
    leaf_->SetLocalRotation(glm::slerp(start_, target_, time_ / duration_));
    return true;
}

} // namespace Runtime::Doors
