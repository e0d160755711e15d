/*
 * Keeps settings in one map from key to a variant of int, float or string. Reads go through a
 * shared template that falls back to the caller's default, while a write replaces both the value
 * and its type.
 */
#include "Engine/Platform/MemoryStoredSettings.h"

namespace Engine {
namespace {

template <class T, class Map>
T Get(const Map& values, const std::string& key, const T& defaultValue) {
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // get_if gives null when another type is stored, and nothing is converted: after SetInt("a",
    // 3), GetFloat("a", 1.0f) returns 1.0f even though HasKey("a") is true.
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

} // namespace

int MemoryStoredSettings::GetInt(const std::string& key, int defaultValue) const {
    return Get<int>(values_, key, defaultValue);
}

float MemoryStoredSettings::GetFloat(const std::string& key, float defaultValue) const {
    return Get<float>(values_, key, defaultValue);
}

std::string MemoryStoredSettings::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get<std::string>(values_, key, defaultValue);
}

void MemoryStoredSettings::SetInt(const std::string& key, int value) { values_[key] = value; }
void MemoryStoredSettings::SetFloat(const std::string& key, float value) { values_[key] = value; }
void MemoryStoredSettings::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

bool MemoryStoredSettings::HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }
void MemoryStoredSettings::DeleteKey(const std::string& key) { values_.erase(key); }
void MemoryStoredSettings::DeleteAll() { values_.clear(); }

} // namespace Engine
