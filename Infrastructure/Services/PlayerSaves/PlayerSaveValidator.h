#pragma once
#include <memory>

#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveValidator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"

namespace Infrastructure::Services::PlayerSaves {

// Walks the whole tree in a fixed order and throws at the first broken rule: structure,
// ranges, finite numbers, unique ids and agreement between related fields. Changes nothing.
class PlayerSaveValidator final : public IPlayerSaveValidator {
public:
    using Inject = Engine::DI::Inject<PlayerSaveSchema&>;

    static constexpr int WavePhaseNone = 0;
    static constexpr int WavePhaseWaitingForStart = 10;
    static constexpr int WavePhaseCountdown = 20;
    static constexpr int WavePhaseInProgress = 30;
    static constexpr int WavePhasePostCleanup = 40;
    static constexpr int WavePhaseCompleted = 50;

    PlayerSaveValidator();
    explicit PlayerSaveValidator(PlayerSaveSchema& schema);
    ~PlayerSaveValidator() override;

    void ValidateOrThrow(const PlayerSaveData& data) const override;

private:
    std::unique_ptr<PlayerSaveSchema> ownedSchema_;
    const PlayerSaveSchema& schema_;
};

} // namespace Infrastructure::Services::PlayerSaves
