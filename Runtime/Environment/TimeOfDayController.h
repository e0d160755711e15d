#pragma once
#include <memory>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayPhase.h"

namespace Engine {
class Light;
class Material;
} // namespace Engine

namespace Runtime::Environment {

// Holds the hour of the day and lights the scene for it: sun, trilight ambient, fog and
// sky blended between the config's phase profiles.
class TimeOfDayController final : public Engine::Behaviour {
public:
    // The evening holds the day's look for this first part of its span, then turns.
    static constexpr float EveningIntroFraction = 0.2f;

    // Set in the scene; both are required.
    std::shared_ptr<const TimeOfDayConfig> Config;
    Engine::WeakRef<Engine::Light> Sun;

    Engine::Event<float> HourChanged;
    Engine::Event<TimeOfDayPhase> PhaseChanged;

    TimeOfDayController();
    ~TimeOfDayController() override;

    // 0 to 24.
    float CurrentHour() const { return currentHour_; }
    TimeOfDayPhase CurrentPhase() const { return currentPhase_; }

    // Sets and applies the hour (wrapped into 0..24). Does nothing without a config or
    // sun: the calendar keeps calling it every frame even when this controller is off.
    void SetHour(float hour, bool forcePhaseNotification);

    void PreviewMorning();
    void PreviewDay();
    void PreviewEvening();
    void PreviewNight();

    void Awake() override;
    void OnDestroy() override;

    // The sky material this controller drives, a copy made when it woke.
    const std::shared_ptr<Engine::Material>& RuntimeSkyMaterial() const { return runtimeSky_; }

private:
    void Apply(const TimeOfDayEvaluation& evaluation) const;

    float currentHour_ = 0.0f;
    TimeOfDayPhase currentPhase_ = TimeOfDayPhase::Night;
    std::shared_ptr<Engine::Material> sceneSky_;
    std::shared_ptr<Engine::Material> runtimeSky_;
};

} // namespace Runtime::Environment
