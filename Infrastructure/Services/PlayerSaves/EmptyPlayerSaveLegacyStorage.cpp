/*
 * Reading throws rather than returning empty text, since Exists is false here and callers are
 * expected to check it.
 */
#include "Infrastructure/Services/PlayerSaves/EmptyPlayerSaveLegacyStorage.h"

#include "Engine/Core/Errors.h"

namespace Infrastructure::Services::PlayerSaves {

std::string EmptyPlayerSaveLegacyStorage::ReadAllText() const {
    throw Engine::InvalidOperationError("No legacy player save storage is configured.");
}

} // namespace Infrastructure::Services::PlayerSaves
