#pragma once
#include <string>

#include "Engine/DI/Inject.h"
#include "Engine/Platform/IFileSystem.h"
#include "Engine/Platform/IUtcClock.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveStorage.h"

namespace Infrastructure::Services::PlayerSaves {

// A save file on the local file system, written through "<name>.tmp" and kept, before each
// write, as "<name without extension>.previous<extension>".
class LocalJsonPlayerSaveStorage final : public IPlayerSaveStorage {
public:
    using Inject = Engine::DI::Inject<std::string, Engine::IFileSystem&, Engine::IUtcClock&>;

    LocalJsonPlayerSaveStorage(std::string path, Engine::IFileSystem& fileSystem, Engine::IUtcClock& clock);

    std::string Location() const override { return path_; }
    std::string PreviousLocation() const override { return previousPath_; }
    bool Exists() const override;
    bool ExistsPrevious() const override;
    std::string ReadAllText() const override;
    std::string ReadPreviousAllText() const override;
    void WriteAllTextAtomic(const std::string& json) override;
    void ReplaceAllTextAtomic(const std::string& json) override;
    void Delete() override;
    std::vector<std::string> PreserveUnreadableCopies(const std::string& reason) override;

    // <directory>/<name without extension>.previous<extension>
    static std::string PreviousPathOf(const std::string& path);
    // The atomic write of any file with its previous copy, for files written the same way.
    static void WriteTextAtomic(Engine::IFileSystem& fileSystem, const std::string& path, const std::string& json);

private:

    std::string path_;
    std::string previousPath_;
    Engine::IFileSystem& fileSystem_;
    Engine::IUtcClock& clock_;
};

} // namespace Infrastructure::Services::PlayerSaves
