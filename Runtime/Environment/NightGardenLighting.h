#pragma once
#include <limits>
#include <vector>

#include <glm/vec4.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Render/MaterialPropertyBlock.h"
#include "Engine/Scene/Object.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Light;
class Renderer;
} // namespace Engine

namespace Runtime::Environment {

class TimeOfDayController;

// Switches the garden's lanterns and glowing glass on at night with soft fades.
class NightGardenLighting final : public Engine::Behaviour {
public:
    // Set in the scene. Without a clock the scene's first time-of-day controller is used.
    Engine::WeakRef<TimeOfDayController> clock;
    // Destroyed entries are skipped.
    std::vector<Engine::WeakRef<Engine::Light>> lamps;
    std::vector<Engine::WeakRef<Engine::Renderer>> glassRenderers;
    float switchOnHour = 21.0f;
    float switchOffHour = 6.0f;
    float fadeHours = 0.5f;
    float intensity = 24.0f;
    float lightRange = 32.0f;
    glm::vec4 lightColor{1.0f, 0.91f, 0.76f, 1.0f};
    glm::vec4 glassEmission{2.0f, 1.3f, 0.5f, 1.0f};

    // 0 by day, 1 in the night window [onHour, offHour), with eased fades of fade hours
    // at both ends.
    static float EvaluateNightWeight(float hour, float onHour, float offHour, float fade);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ApplyHour(float hour);
    void ApplyWeight(float weight);
    // The middle of the night window, and plain day.
    void PreviewNight();
    void PreviewDay();
    // Lets the next application run even when its weight is unchanged (after edits).
    void ForgetAppliedWeight();

private:
    void BindClock();
    void Unsubscribe();

    Engine::WeakRef<TimeOfDayController> subscribed_;
    Engine::Subscription hourChanged_;
    float lastWeight_ = std::numeric_limits<float>::quiet_NaN();
    bool wasOn_ = false;
    bool applied_ = false;
    Engine::MaterialPropertyBlock block_;
};

} // namespace Runtime::Environment
