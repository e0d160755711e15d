#include "Runtime/Enemy/Simple/EnemyFrostVisual.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/GameObject.h"

namespace Runtime::Enemy::Simple {

EnemyFrostVisual::EnemyFrostVisual(Engine::GameObject& root) {
    // Without skinned renderers in our engine, the tint covers mesh renderers.
    for (Engine::MeshRenderer* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        const auto& materials = renderer->SharedMaterials();
        for (int slot = 0; slot < static_cast<int>(materials.size()); ++slot) {
            const auto& material = materials[static_cast<std::size_t>(slot)];
            if (!material) continue;
            const char* property = material->HasProperty("_BaseColor") ? "_BaseColor"
                                   : material->HasProperty("_Color") ? "_Color"
                                                                      : nullptr;
            if (property == nullptr) continue;
            Surface surface;
            surface.Renderer = Engine::WeakRef<Engine::Renderer>(renderer);
            surface.Index = slot;
            surface.Property = property;
            renderer->GetPropertyBlock(surface.Original, slot);
            surface.Color = surface.Original.FindColor(property).value_or(material->GetColor(property));
            // The working block holds the property from the start, and the slot is tinted
            // and given back at once: both have their storage before the first frost hit,
            // which then allocates nothing. The look is unchanged.
            surface.Current = surface.Original;
            surface.Current.SetColor(property, surface.Color);
            renderer->SetPropertyBlock(surface.Current, slot);
            renderer->SetPropertyBlock(surface.Original, slot);
            surfaces_.push_back(std::move(surface));
        }
    }
}

void EnemyFrostVisual::SetAmount(float amount) {
    const float a = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
    if (a == lastAmount_ || (a > 0.0f && std::fabs(a - lastAmount_) < 0.05f)) return;
    lastAmount_ = a;
    for (Surface& surface : surfaces_) {
        Engine::Renderer* renderer = surface.Renderer.Get();
        if (!renderer) continue;
        if (a > 0.0f) {
            const glm::vec4 c = surface.Color;
            surface.Current.SetColor(surface.Property, c + (c * IceTint - c) * a);
            renderer->SetPropertyBlock(surface.Current, surface.Index);
        } else {
            renderer->SetPropertyBlock(surface.Original, surface.Index);
        }
    }
}

} // namespace Runtime::Enemy::Simple
