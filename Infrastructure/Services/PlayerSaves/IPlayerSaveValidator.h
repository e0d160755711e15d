#pragma once
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace Infrastructure::Services::PlayerSaves {

class IPlayerSaveValidator {
public:
    virtual ~IPlayerSaveValidator() = default;

    // Returns when the tree may be written or accepted; otherwise throws
    // Engine::InvalidDataError naming the path of the first faulty field.
    virtual void ValidateOrThrow(const PlayerSaveData& data) const = 0;
};

} // namespace Infrastructure::Services::PlayerSaves
