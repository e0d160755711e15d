#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {

// Per-renderer (or per-slot) overrides of material properties by name, e.g.
// "_BaseColor" or "_EmissionColor". Renderers copy the block when it is set, so one
// block can be reused for many renderers. A block holds a few properties, in small lists
// sorted by name: a block copied over another (or over an emptied one) reuses its storage,
// so setting the same properties again allocates nothing.
class MaterialPropertyBlock {
public:
    using ColorList = std::vector<std::pair<std::string, glm::vec4>>;
    using FloatList = std::vector<std::pair<std::string, float>>;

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

    const ColorList& Colors() const { return colors_; }
    const FloatList& Floats() const { return floats_; }

    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    ColorList colors_;
    FloatList floats_;
};

} // namespace Engine
