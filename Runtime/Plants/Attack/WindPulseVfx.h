#pragma once
#include <array>
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class LineRenderer;
class Material;
} // namespace Engine

namespace Runtime::Plants::Attack {

// The mushroom's gust: four open rings that widen, turn and fly down the lane, fading
// in and out over their duration.
class WindPulseVfx : public Engine::Behaviour {
public:
    static constexpr int RibbonCount = 4;
    static constexpr int RibbonPoints = 24;
    static constexpr float RibbonWidth = 0.055f;
    static constexpr const char* MaterialName = "Mushroom wind ribbons";

    // Set by the template builder; a material is made when empty.
    std::shared_ptr<Engine::Material> RibbonMaterial;
    glm::vec4 color{0.65f, 0.95f, 1.0f, 0.7f};
    float duration = 0.45f;

    ~WindPulseVfx() override;

    void Play(const glm::vec3& position, const glm::vec3& direction, float travelDistance);
    void Stop();
    bool IsPlaying() const { return playing_; }
    Engine::LineRenderer* Ribbon(int index) const { return ribbons_[static_cast<std::size_t>(index)].Get(); }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool EnsureRibbons();
    void Draw();

    std::array<Engine::WeakRef<Engine::LineRenderer>, RibbonCount> ribbons_{};
    std::shared_ptr<Engine::Material> material_;
    bool ownsMaterial_ = false;
    bool made_ = false;
    glm::vec3 origin_{0.0f};
    glm::vec3 forward_{0.0f};
    float distance_ = 0.0f;
    float elapsed_ = 0.0f;
    bool playing_ = false;
};

} // namespace Runtime::Plants::Attack
