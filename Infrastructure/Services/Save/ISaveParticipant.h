#pragma once
#include <string>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace Infrastructure::Services::Save {

// A part of the scene that the save coordinator captures into the save tree and restores
// from it, in the composition root's order.
class ISaveParticipant {
public:
    virtual ~ISaveParticipant() = default;

    // The participant's name in logs.
    virtual std::string Name() const = 0;
    // All its scene references are bound.
    virtual bool IsReady() const = 0;
    // Writes its sections into the tree.
    virtual void CaptureState(PlayerSaves::PlayerSaveData& saveData) = 0;
    // Applies its sections to the scene (and may write restored state back).
    virtual void RestoreState(PlayerSaves::PlayerSaveData& saveData) = 0;
};

} // namespace Infrastructure::Services::Save
