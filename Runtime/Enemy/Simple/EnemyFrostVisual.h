#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "Engine/Render/MaterialPropertyBlock.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class GameObject;
class Renderer;
} // namespace Engine

namespace Runtime::Enemy::Simple {

// Tints a zombie's mesh renderers toward ice while it is slowed.
class EnemyFrostVisual {
public:
    static constexpr glm::vec4 IceTint{0.32f, 0.78f, 1.0f, 1.0f};

    struct Surface {
        Engine::WeakRef<Engine::Renderer> Renderer;
        int Index = 0;
        const char* Property = "_BaseColor";
        glm::vec4 Color{1.0f};
        Engine::MaterialPropertyBlock Original;
        Engine::MaterialPropertyBlock Current;
    };

    explicit EnemyFrostVisual(Engine::GameObject& root);

    // 0..1; small changes of a visible tint are skipped.
    void SetAmount(float amount);
    float LastAmount() const { return lastAmount_; }
    const std::vector<Surface>& Surfaces() const { return surfaces_; }

private:
    std::vector<Surface> surfaces_;
    float lastAmount_ = 0.0f;
};

} // namespace Runtime::Enemy::Simple
