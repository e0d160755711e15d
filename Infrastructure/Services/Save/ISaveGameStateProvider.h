#pragma once
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace Infrastructure::Services::Save {

// The save coordinator as the autosave runtime sees it.
class ISaveGameStateProvider {
public:
    virtual ~ISaveGameStateProvider() = default;

    virtual bool CanCaptureState() const = 0;
    virtual void CaptureState(PlayerSaves::PlayerSaveData& saveData) = 0;
    virtual void RestoreState(PlayerSaves::PlayerSaveData& saveData) = 0;
};

} // namespace Infrastructure::Services::Save
