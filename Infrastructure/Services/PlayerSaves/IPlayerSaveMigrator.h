#pragma once
#include <string>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrationResult.h"

namespace Infrastructure::Services::PlayerSaves {

class IPlayerSaveMigrator {
public:
    virtual ~IPlayerSaveMigrator() = default;

    // Reads save text of any supported version as a current tree. Throws
    // Engine::InvalidDataError for text that is not a supported save.
    virtual PlayerSaveMigrationResult Migrate(const std::string& json) const = 0;
};

} // namespace Infrastructure::Services::PlayerSaves
