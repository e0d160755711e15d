/*
 * Reads and deletes the older save file through the given file system, taking the previous copy's
 * name from LocalJsonPlayerSaveStorage so both classes agree on it.
 */
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveLegacyStorage.h"

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::PlayerSaves {

LocalJsonPlayerSaveLegacyStorage::LocalJsonPlayerSaveLegacyStorage(std::string path, Engine::IFileSystem& fileSystem)
    : path_(std::move(path)), fileSystem_(fileSystem) {
    // The test reads path_, not path, which was moved from just above.
    if (IsBlankText(path_)) throw Engine::ArgumentError("Legacy save path cannot be empty.");
}

bool LocalJsonPlayerSaveLegacyStorage::Exists() const { return fileSystem_.FileExists(path_); }

std::string LocalJsonPlayerSaveLegacyStorage::ReadAllText() const { return fileSystem_.ReadAllText(path_); }

void LocalJsonPlayerSaveLegacyStorage::Delete() {
    // For saves/old.json this gives saves/old.previous.json; each of the two names is also deleted
    // with .tmp added.
    const std::string previous = LocalJsonPlayerSaveStorage::PreviousPathOf(path_);
    fileSystem_.DeleteFile(path_);
    fileSystem_.DeleteFile(path_ + ".tmp");
    fileSystem_.DeleteFile(previous);
    fileSystem_.DeleteFile(previous + ".tmp");
}

} // namespace Infrastructure::Services::PlayerSaves
