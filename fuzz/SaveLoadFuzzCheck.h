#pragma once
// What loading any bytes as a save must hold to: migration and validation either accept
// the text or refuse it with Engine::InvalidDataError (any other exception escapes to the
// caller); an accepted tree writes and reads back unchanged; and the player save service's
// load chain never throws and always ends with a valid tree. Shared by the fuzz target and
// the regression test that replays its corpus.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"

namespace SaveFuzzing {

using namespace Infrastructure::Services::PlayerSaves;

// A save file and its copies kept in memory.
class MemoryPlayerSaveStorage final : public IPlayerSaveStorage {
public:
    explicit MemoryPlayerSaveStorage(std::string current) { files_[Location()] = std::move(current); }

    std::string Location() const override { return "player_save.v2.json"; }
    std::string PreviousLocation() const override { return "player_save.v2.previous.json"; }
    bool Exists() const override { return files_.count(Location()) != 0; }
    bool ExistsPrevious() const override { return files_.count(PreviousLocation()) != 0; }
    std::string ReadAllText() const override { return Read(Location()); }
    std::string ReadPreviousAllText() const override { return Read(PreviousLocation()); }
    void WriteAllTextAtomic(const std::string& json) override {
        if (Exists()) files_[PreviousLocation()] = files_[Location()];
        files_[Location()] = json;
    }
    void ReplaceAllTextAtomic(const std::string& json) override {
        files_[Location()] = json;
        files_[PreviousLocation()] = json;
    }
    void Delete() override { files_.clear(); }
    std::vector<std::string> PreserveUnreadableCopies(const std::string&) override {
        const std::string copy = "player_save.v2.unreadable.json";
        if (!Exists() || files_.count(copy) != 0) return {};
        files_[copy] = files_[Location()];
        return {copy};
    }

private:
    std::string Read(const std::string& path) const {
        const auto it = files_.find(path);
        if (it == files_.end()) throw Engine::IoError("no file " + path);
        return it->second;
    }

    std::map<std::string, std::string> files_;
};

class SilentDiagnostics final : public IPlayerSaveDiagnostics {
public:
    void Report(PlayerSaveDiagnosticSeverity, const std::string&, const std::string&, const std::string&,
                const std::exception*) override {}
};

// Empty when the text was handled soundly, else what went wrong.
inline std::string CheckLoad(const std::string& text) {
    static PlayerSaveJsonSerializer serializer;
    static PlayerSaveMigrator migrator;
    static PlayerSaveValidator validator;

    std::optional<PlayerSaveData> accepted;
    try {
        PlayerSaveMigrationResult result = migrator.Migrate(text);
        validator.ValidateOrThrow(result.Data);
        accepted = std::move(result.Data);
    } catch (const Engine::InvalidDataError&) {
        // A clean refusal.
    }

    if (accepted) {
        const std::string written = serializer.Serialize(*accepted);
        PlayerSaveMigrationResult again = migrator.Migrate(written);
        if (again.WasMigrated()) return "a written tree read back as an older version";
        if (!(again.Data == *accepted)) return "an accepted tree changed when written and read back";
        validator.ValidateOrThrow(again.Data);
        if (serializer.Serialize(again.Data) != written) return "an accepted tree was written differently twice";
    }

    MemoryPlayerSaveStorage storage(text);
    SilentDiagnostics diagnostics;
    PlayerSaveService service(storage, &diagnostics);
    try {
        validator.ValidateOrThrow(service.Data());
    } catch (const Engine::InvalidDataError& error) {
        return std::string("the load chain ended with an invalid tree: ") + error.what();
    }
    if (accepted && !(service.Data() == *accepted)) return "the service loaded something else than was accepted";
    if (!accepted && !(service.Data() == PlayerSaveData{})) return "a refused save did not end in a fresh tree";
    return "";
}

} // namespace SaveFuzzing
