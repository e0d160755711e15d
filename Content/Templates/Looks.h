#pragma once
// The flat lit material every builder of scenery, templates and props paints with.
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "Engine/Render/Material.h"

namespace Content::Looks {

inline std::shared_ptr<Engine::Material> Lit(const std::string& name, const glm::vec4& color,
                                             bool transparent = false) {
    auto material = Engine::Material::Create(name);
    material->SetColor("_BaseColor", color);
    if (transparent) material->SetTransparent(true);
    return material;
}

} // namespace Content::Looks
