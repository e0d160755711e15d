#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {

// The shaders the renderer knows. Each declares its properties with defaults:
//   Lit:      "_BaseColor" (white), "_EmissionColor" (black)
//   Unlit:    "_Color" (white)
//   Particle: "_Color" (white)
//   Sky:      "_Exposure" 1, "_TintColor" (white), "_Blend" 0 (0 day, 1 night),
//             "_DayTopColor", "_DayHorizonColor", "_NightTopColor", "_NightHorizonColor",
//             "_GroundColor", "_SunSize" (sun disc radius as the cosine distance, 0.0015)
enum class MaterialShader { Lit, Unlit, Particle, Sky };

// A named set of shader properties, shared by every renderer that uses it. Changing a
// shared material changes all of them; per-renderer changes go through property blocks.
class Material {
public:
    explicit Material(std::string name, MaterialShader shader = MaterialShader::Lit);
    static std::shared_ptr<Material> Create(std::string name, MaterialShader shader = MaterialShader::Lit);

    // A copy with its own properties under a new name.
    std::shared_ptr<Material> Copy(std::string name) const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    MaterialShader Shader() const { return shader_; }

    // Whether the shader declares the property.
    bool HasProperty(std::string_view name) const;
    // Colours and floats may be set under any name; only declared ones reach the shader.
    // Reading an unknown name gives zero.
    glm::vec4 GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    std::optional<glm::vec4> FindColor(std::string_view name) const;
    std::optional<float> FindFloat(std::string_view name) const;
    void SetColor(std::string_view name, const glm::vec4& value);
    void SetFloat(std::string_view name, float value);

    // "_BaseColor" when declared, else "_Color", else white.
    glm::vec4 MainColor() const;

    // Alpha-blended and drawn after opaque geometry, back to front.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) {
        transparent_ = transparent;
        ++version_;
    }
    // Both faces drawn (leaves, cards).
    bool DoubleSided() const { return doubleSided_; }
    void SetDoubleSided(bool doubleSided) {
        doubleSided_ = doubleSided;
        ++version_;
    }

    // Moves whenever a property or switch changes, so a renderer can tell its cached look is stale.
    std::uint64_t Version() const { return version_; }

    // Shared defaults for renderers that were given no material.
    static const std::shared_ptr<Material>& DefaultLit();
    static const std::shared_ptr<Material>& DefaultUnlit();
    static const std::shared_ptr<Material>& DefaultParticle();

    static std::vector<std::string> DeclaredProperties(MaterialShader shader);

private:
    std::string name_;
    MaterialShader shader_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    bool transparent_ = false;
    bool doubleSided_ = false;
    std::uint64_t version_ = 1;
};

} // namespace Engine
