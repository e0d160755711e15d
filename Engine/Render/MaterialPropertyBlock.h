#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace Engine {

// Per-renderer (or per-slot) overrides of material properties by name, e.g.
// "_BaseColor" or "_EmissionColor". Renderers copy the block when it is set, so one
// block can be reused for many renderers.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, const glm::vec4& value);
    void SetFloat(std::string_view name, float value);
    // Zero when the block does not hold it.
    glm::vec4 GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    std::optional<glm::vec4> FindColor(std::string_view name) const;
    std::optional<float> FindFloat(std::string_view name) const;
    bool HasColor(std::string_view name) const { return FindColor(name).has_value(); }
    bool HasFloat(std::string_view name) const { return FindFloat(name).has_value(); }
    // Drops one property (colour or float) by name.
    void Remove(std::string_view name);
    void Clear();
    bool IsEmpty() const { return colors_.empty() && floats_.empty(); }

    const std::map<std::string, glm::vec4, std::less<>>& Colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

} // namespace Engine
