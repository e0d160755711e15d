#pragma once
#include "Infrastructure/Services/Settings/GameSettingsSnapshot.h"

namespace Infrastructure::Services::Settings {

class IGameSettingsStore {
public:
    virtual ~IGameSettingsStore() = default;
    // False when nothing usable is stored.
    virtual bool TryLoad(GameSettingsSnapshot& snapshot) = 0;
    virtual void Save(const GameSettingsSnapshot& snapshot) = 0;
};

} // namespace Infrastructure::Services::Settings
