/*
 * Stores a material's colours and floats by property name, on top of a fixed table of what each
 * shader declares. The constructor copies the declared defaults into the material's own maps, and
 * later reads and writes use those maps. HasProperty and DeclaredProperties consult the table
 * instead, so they don't reflect extra names that were set. Each set raises a version counter. The
 * default materials are single shared instances made on first use.
 */
#include "Engine/Render/Material.h"

#include <algorithm>

namespace Engine {
namespace {

// Property names with their default values, in vectors so that DeclaredProperties lists them in
// the order written. The names are bare pointers, which is fine for string literals because they
// last for the whole run.
struct Declared {
    std::vector<std::pair<const char*, glm::vec4>> Colors;
    std::vector<std::pair<const char*, float>> Floats;
};

const Declared& DeclaredFor(MaterialShader shader) {
    static const Declared lit{{{"_BaseColor", {1, 1, 1, 1}}, {"_EmissionColor", {0, 0, 0, 1}}}, {}};
    static const Declared unlit{{{"_Color", {1, 1, 1, 1}}}, {}};
    static const Declared particle{{{"_Color", {1, 1, 1, 1}}}, {}};
    static const Declared sky{{{"_TintColor", {1, 1, 1, 1}},
                               {"_DayTopColor", {0.30f, 0.52f, 0.86f, 1}},
                               {"_DayHorizonColor", {0.72f, 0.82f, 0.93f, 1}},
                               {"_NightTopColor", {0.01f, 0.02f, 0.07f, 1}},
                               {"_NightHorizonColor", {0.05f, 0.08f, 0.17f, 1}},
                               {"_GroundColor", {0.36f, 0.38f, 0.36f, 1}}},
                              {{"_Exposure", 1.0f}, {"_Blend", 0.0f}, {"_SunSize", 0.0015f}}};
    // There is no default label, so compilers that check enum switches can warn when a new shader
    // lacks a case.
    switch (shader) {
    case MaterialShader::Lit: return lit;
    case MaterialShader::Unlit: return unlit;
    case MaterialShader::Particle: return particle;
    case MaterialShader::Sky: return sky;
    }
    // Reached only when the value matches none of the cases above, such as a number cast to the
    // enum.
    return lit;
}

} // namespace

Material::Material(std::string name, MaterialShader shader) : name_(std::move(name)), shader_(shader) {
    const Declared& declared = DeclaredFor(shader);
    for (const auto& [key, value] : declared.Colors) colors_.emplace(key, value);
    for (const auto& [key, value] : declared.Floats) floats_.emplace(key, value);
}

std::shared_ptr<Material> Material::Create(std::string name, MaterialShader shader) {
    return std::make_shared<Material>(std::move(name), shader);
}

std::shared_ptr<Material> Material::Copy(std::string name) const {
    // Copies the property maps by value, so later changes to the copy leave this material alone,
    // and the other way round.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = std::move(name);
    return copy;
}

// Asks what the shader declares, not what is stored. After SetColor("_Tint", c) on a lit material,
// FindColor("_Tint") finds c but HasProperty("_Tint") is still false.
bool Material::HasProperty(std::string_view name) const {
    const Declared& declared = DeclaredFor(shader_);
    const auto sameName = [&](const auto& entry) { return name == entry.first; };
    return std::any_of(declared.Colors.begin(), declared.Colors.end(), sameName) ||
           std::any_of(declared.Floats.begin(), declared.Floats.end(), sameName);
}

// A missing name reads as zero, which for a colour also means zero alpha. FindColor lets a caller
// tell a missing colour from a stored zero.
glm::vec4 Material::GetColor(std::string_view name) const { return FindColor(name).value_or(glm::vec4(0.0f)); }
float Material::GetFloat(std::string_view name) const { return FindFloat(name).value_or(0.0f); }

std::optional<glm::vec4> Material::FindColor(std::string_view name) const {
    const auto it = colors_.find(name);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

std::optional<float> Material::FindFloat(std::string_view name) const {
    const auto it = floats_.find(name);
    if (it == floats_.end()) return std::nullopt;
    return it->second;
}

void Material::SetColor(std::string_view name, const glm::vec4& value) {
    // Looking up by string_view first means a std::string is built only when the name is new.
    // Undeclared names are stored too, without an error.
    auto it = colors_.find(name);
    if (it == colors_.end()) {
        colors_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
    // Counts every call, even one that sets the value already stored, so a changed version doesn't
    // prove a changed value.
    ++version_;
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        floats_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
    ++version_;
}

// Lit materials answer with _BaseColor, unlit and particle ones with _Color. The sky declares
// neither and gives white.
glm::vec4 Material::MainColor() const {
    if (HasProperty("_BaseColor")) return GetColor("_BaseColor");
    if (HasProperty("_Color")) return GetColor("_Color");
    return glm::vec4(1.0f);
}

// Callers share this one object, so changing it through the pointer changes it for every user;
// call Copy first for a private variant. The lambda sets the grey before anyone can see the
// material.
const std::shared_ptr<Material>& Material::DefaultLit() {
    static const auto material = [] {
        auto m = Create("Default-Material", MaterialShader::Lit);
        m->SetColor("_BaseColor", {0.8f, 0.8f, 0.8f, 1.0f});
        return m;
    }();
    return material;
}

const std::shared_ptr<Material>& Material::DefaultUnlit() {
    static const auto material = Create("Default-Line", MaterialShader::Unlit);
    return material;
}

const std::shared_ptr<Material>& Material::DefaultParticle() {
    static const auto material = Create("Default-Particle", MaterialShader::Particle);
    return material;
}

// Colours come first, then floats: the sky gives its six colours followed by _Exposure, _Blend and
// _SunSize.
std::vector<std::string> Material::DeclaredProperties(MaterialShader shader) {
    std::vector<std::string> names;
    const Declared& declared = DeclaredFor(shader);
    for (const auto& entry : declared.Colors) names.emplace_back(entry.first);
    for (const auto& entry : declared.Floats) names.emplace_back(entry.first);
    return names;
}

} // namespace Engine
