#pragma once
#include <string>

#include "Engine/DI/Inject.h"
#include "Engine/Platform/IFileSystem.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveLegacyStorage.h"

namespace Infrastructure::Services::PlayerSaves {

// The older single-file save; a reset deletes it with its temporary and previous copies.
class LocalJsonPlayerSaveLegacyStorage final : public IPlayerSaveLegacyStorage {
public:
    using Inject = Engine::DI::Inject<std::string, Engine::IFileSystem&>;

    LocalJsonPlayerSaveLegacyStorage(std::string path, Engine::IFileSystem& fileSystem);

    std::string Location() const override { return path_; }
    bool Exists() const override;
    std::string ReadAllText() const override;
    void Delete() override;

private:
    std::string path_;
    Engine::IFileSystem& fileSystem_;
};

} // namespace Infrastructure::Services::PlayerSaves
