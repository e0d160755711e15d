/*
 * Copies the object's position and rotation into a save record and puts them back, checking the
 * whole record before the transform is touched.
 */
#include "Runtime/Player/PlayerSaveTarget.h"

#include <cmath>

#include "Engine/Physics/CharacterController.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Runtime::Player {

namespace PlayerSaves = Infrastructure::Services::PlayerSaves;

PlayerSaves::PlayerTransformSaveData PlayerSaveTarget::CaptureSave() const {
    PlayerSaves::PlayerTransformSaveData data;
    data.HasTransform = true;
    data.Position = PlayerSaves::SerializableVector3(GetTransform().Position());
    data.Rotation = PlayerSaves::SerializableQuaternion(GetTransform().Rotation());
    return data;
}

void PlayerSaveTarget::RestoreSave(const PlayerSaves::PlayerTransformSaveData* saveData) {
    if (!saveData || !saveData->HasTransform) return;
    const glm::vec3 position = saveData->Position.ToVector3();
    glm::quat rotation = saveData->Rotation.ToQuaternion();
    // One NaN or infinity drops the whole record, so a position is not applied without its
    // rotation.
    for (float v : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w}) {
        if (!std::isfinite(v)) return;
    }
    // Scales the quaternion back to unit length: w = 2 with zero x, y and z becomes w = 1. One too
    // short to divide by, such as all zeros, becomes the identity.
    const float length = glm::length(rotation);
    rotation = length > 1e-6f ? rotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    auto* controller = GetComponent<Engine::CharacterController>();
    // Remembered so that a controller that was already off stays off after the restore.
    const bool wasEnabled = controller && controller->Enabled();
    if (wasEnabled) controller->SetEnabled(false);
    GetTransform().SetPositionAndRotation(position, rotation);
    if (wasEnabled) controller->SetEnabled(true);
}

} // namespace Runtime::Player
