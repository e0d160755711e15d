#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::Player { class PlayerSaveTarget; }

namespace Infrastructure::Services::Save {

// Where the player stands: the Player section.
class PlayerTransformSaveParticipant final : public ISaveParticipant {
public:
    // Where a saved player may stand: the garden's ground and a height from below the
    // cellar floor to well above the roofs. A pose outside is not applied, so the player
    // starts where the scene puts them instead of falling below the world.
    static constexpr float MinX = -160.0f, MaxX = 160.0f;
    static constexpr float MinY = -5.0f, MaxY = 50.0f;
    static constexpr float MinZ = -165.0f, MaxZ = 160.0f;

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
