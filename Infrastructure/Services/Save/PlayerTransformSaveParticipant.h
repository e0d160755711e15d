#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::Player { class PlayerSaveTarget; }

namespace Infrastructure::Services::Save {

// Where the player stands: the Player section.
class PlayerTransformSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::Player::PlayerSaveTarget*>;
    explicit PlayerTransformSaveParticipant(Runtime::Player::PlayerSaveTarget* saveTarget) : saveTarget_(saveTarget) {}

    std::string Name() const override { return "PlayerTransform"; }
    bool IsReady() const override { return saveTarget_ != nullptr; }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    Runtime::Player::PlayerSaveTarget* saveTarget_;
};

} // namespace Infrastructure::Services::Save
