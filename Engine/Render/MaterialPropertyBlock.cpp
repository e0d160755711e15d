#include "Engine/Render/MaterialPropertyBlock.h"

namespace Engine {

void MaterialPropertyBlock::SetColor(std::string_view name, const glm::vec4& value) {
    auto it = colors_.find(name);
    if (it == colors_.end()) {
        colors_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        floats_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

glm::vec4 MaterialPropertyBlock::GetColor(std::string_view name) const { return FindColor(name).value_or(glm::vec4(0.0f)); }
float MaterialPropertyBlock::GetFloat(std::string_view name) const { return FindFloat(name).value_or(0.0f); }

std::optional<glm::vec4> MaterialPropertyBlock::FindColor(std::string_view name) const {
    const auto it = colors_.find(name);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

std::optional<float> MaterialPropertyBlock::FindFloat(std::string_view name) const {
    const auto it = floats_.find(name);
    if (it == floats_.end()) return std::nullopt;
    return it->second;
}

void MaterialPropertyBlock::Remove(std::string_view name) {
    if (auto it = colors_.find(name); it != colors_.end()) colors_.erase(it);
    if (auto it = floats_.find(name); it != floats_.end()) floats_.erase(it);
}

void MaterialPropertyBlock::Clear() {
    colors_.clear();
    floats_.clear();
}

} // namespace Engine
