#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/PlayerSaves/PlayerTransformSaveData.h"

namespace Runtime::Player {

// Where the player stands and faces, for the save. The camera pitch is not kept.
class PlayerSaveTarget final : public Engine::Behaviour {
public:
    Infrastructure::Services::PlayerSaves::PlayerTransformSaveData CaptureSave() const;
    // Only a record with a transform (and finite values) moves the player; the capsule is
    // switched off for the move so it does not collide its way there.
    void RestoreSave(const Infrastructure::Services::PlayerSaves::PlayerTransformSaveData* saveData);
};

} // namespace Runtime::Player
