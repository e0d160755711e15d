#pragma once
#include <utility>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace Infrastructure::Services::PlayerSaves {

// What a migration gave: the tree and the versions it went between.
struct PlayerSaveMigrationResult {
    PlayerSaveMigrationResult(PlayerSaveData data, int sourceVersion, int targetVersion)
        : Data(std::move(data)), SourceVersion(sourceVersion), TargetVersion(targetVersion) {}

    PlayerSaveData Data;
    // The version read from the text.
    int SourceVersion;
    int TargetVersion;

    bool WasMigrated() const { return SourceVersion != TargetVersion; }
};

} // namespace Infrastructure::Services::PlayerSaves
