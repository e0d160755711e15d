#pragma once
#include <string>

namespace Engine {

// Persistent key/value settings of ints, floats and strings. A key holds one value of
// one type; reading it as another type gives the default, as does a missing key.
// Changes live in memory until Save() writes them out.
class IStoredSettings {
public:
    virtual ~IStoredSettings() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = {}) const = 0;

    // Setting a key replaces its value, whatever type it had.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every setting to persistent storage. Throws IoError when that fails.
    virtual void Save() = 0;
};

} // namespace Engine
