#pragma once
#include <string>

#include "Engine/Platform/IFileSystem.h"
#include "Engine/Platform/IStoredSettings.h"
#include "Engine/Platform/MemoryStoredSettings.h"

namespace Engine {

// Stored settings kept in one JSON file (usually DefaultFileName in the data folder).
// The file is read once at construction: a missing file means no settings, and a
// corrupt one is logged, copied aside under "<file>.corrupt" and ignored, so the game
// starts with defaults (a value of the wrong type drops only that key). Save()
// replaces the file atomically.
class FileStoredSettings final : public IStoredSettings {
public:
    static constexpr const char* DefaultFileName = "settings.json";

    FileStoredSettings(IFileSystem& fileSystem, std::string filePath);

    const std::string& FilePath() const { return filePath_; }

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    void Save() override;

private:
    void Load();
    void SetAside(const std::string& reason);
    std::string CopyAside();

    IFileSystem& fileSystem_;
    std::string filePath_;
    MemoryStoredSettings values_;
};

} // namespace Engine
