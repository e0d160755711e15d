#pragma once
#include <map>
#include <string>
#include <variant>

#include "Engine/Platform/IStoredSettings.h"

namespace Engine {

// Settings kept in memory only: the store behind FileStoredSettings, and a stand-in for
// tests (SaveCount tells whether code asked for a save).
class MemoryStoredSettings final : public IStoredSettings {
public:
    using Value = std::variant<int, float, std::string>;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    void Save() override { ++saveCount_; }
    int SaveCount() const { return saveCount_; }

    // Every key in key order, for writing them out.
    const std::map<std::string, Value, std::less<>>& Values() const { return values_; }

private:
    std::map<std::string, Value, std::less<>> values_;
    int saveCount_ = 0;
};

} // namespace Engine
