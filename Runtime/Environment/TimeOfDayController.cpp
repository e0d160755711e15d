/*
 * Keeps the current hour and turns it into scene lighting. SetHour is the path every change takes:
 * it stores the wrapped hour, has the config evaluate it into two neighbouring profiles and a
 * transition, applies the blended look, then raises the hour and phase events. Awake makes the sky
 * copy that Apply writes to, so the sky follows the hour only after it has run, and OnDestroy puts
 * the scene's own sky back.
 */
#include "Runtime/Environment/TimeOfDayController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Core/Maths.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/Transform.h"

namespace Runtime::Environment {
namespace {

using Engine::Math::Approximately;
using Engine::Math::Lerp;

// T is already eased. The pointers refer to profiles inside the config, so a Blend must not
// outlive it.
struct Blend {
    const TimeOfDayPhaseProfile* From;
    const TimeOfDayPhaseProfile* To;
    float T;
};

// Smoothstep: flat at both ends, so the look doesn't change speed abruptly where phases meet. For
// example, 0.25 gives 0.156 and 0.5 stays 0.5.
float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Picks the profiles and weight for the look, which don't always match the plain evaluation; sky
// is true for the sky material and false for sun, ambient and fog.
Blend VisualBlend(const TimeOfDayConfig& config, const TimeOfDayEvaluation& e, bool sky) {
    const TimeOfDayPhaseProfile& current = *e.Current;
    if (current.Phase == TimeOfDayPhase::Evening) {
        const float intro = TimeOfDayController::EveningIntroFraction;
        // The evening is split at 0.2: a transition of 0.1 is halfway from day to evening, and 0.6
        // is halfway from evening to the next profile. Both parts meet at the pure evening look.
        if (e.Transition < intro) return {&config.Day, &config.Evening, Ease(e.Transition / intro)};
        return {&current, e.Next, Ease((e.Transition - intro) / (1.0f - intro))};
    }
    float t = e.Transition;
    if (current.Phase == TimeOfDayPhase::Day) {
        // The day look holds for its whole span. The evening intro starts from Day at weight 0, so
        // nothing jumps at the boundary.
        t = 0.0f;
    } else if (current.Phase == TimeOfDayPhase::Night && sky) {
        // The night sky only starts to brighten in the last quarter of the night.
        t = Engine::Math::Clamp01((e.Transition - 0.75f) * 4.0f);
    }
    return {&current, e.Next, Ease(t)};
}

} // namespace

TimeOfDayController::TimeOfDayController() = default;
TimeOfDayController::~TimeOfDayController() = default;

void TimeOfDayController::Awake() {
    if (!Config || !Sun) {
        Engine::Log::Error("TimeOfDayController requires a config and directional light. (" + Describe() + ")");
        SetEnabled(false);
        // The calendar keeps time through this controller whether it lights the scene or not.
        if (Config) SetHour(Config->InitialHour, true);
        return;
    }
    // Remembered before the copy replaces it, since OnDestroy has to restore this one.
    sceneSky_ = Engine::RenderSettings::Skybox();
    std::shared_ptr<const Engine::Material> source = Config->SkyboxMaterial;
    if (!source) source = sceneSky_;
    if (source) {
        // The hour is written into a copy, so neither the config's material nor the scene's is
        // altered.
        runtimeSky_ = source->Copy(source->Name() + " (Time Of Day Runtime)");
        Engine::RenderSettings::SetSkybox(runtimeSky_);
    }
    Engine::RenderSettings::SetSun(Sun.Get());
    Engine::RenderSettings::SetFog(true);
    Engine::RenderSettings::SetFogMode(Engine::FogMode::Linear);
    Engine::RenderSettings::SetFogStartDistance(Config->FogStartDistance);
    Engine::RenderSettings::SetFogEndDistance(Config->FogEndDistance);
    // Comes last, when the sky copy exists. Forced, because the first phase may be Night, the
    // value currentPhase_ starts with, and listeners would otherwise hear nothing.
    SetHour(Config->InitialHour, true);
}

void TimeOfDayController::OnDestroy() {
    if (!runtimeSky_) return;
    // A sky that someone else has set in the meantime is left in place.
    if (Engine::RenderSettings::Skybox() == runtimeSky_) Engine::RenderSettings::SetSkybox(sceneSky_);
    runtimeSky_.reset();
}

void TimeOfDayController::SetHour(float hour, bool forcePhaseNotification) {
    // The hour is stored even without a sun or config: the calendar's days, mornings and
    // checkpoints follow it. Only the lighting needs both.
    const float previous = currentHour_;
    currentHour_ = TimeOfDayConfig::WrapHour(hour);
    if (!Config) {
        if (!Approximately(previous, currentHour_)) HourChanged.Raise(currentHour_);
        return;
    }
    const TimeOfDayEvaluation evaluation = Config->Evaluate(currentHour_);
    if (Sun) Apply(evaluation);
    // Raised after the lighting but before currentPhase_ is updated, so at a phase boundary an
    // hour listener still reads the old phase.
    if (!Approximately(previous, currentHour_)) HourChanged.Raise(currentHour_);
    const TimeOfDayPhase phase = evaluation.Current->Phase;
    if (forcePhaseNotification || phase != currentPhase_) {
        currentPhase_ = phase;
        // Refreshed only on a phase change or a forced call, not with each new hour.
        if (Sun) Engine::RenderSettings::RefreshEnvironmentLighting();
        PhaseChanged.Raise(phase);
    }
}

// The caller must have checked both Config and Sun; neither is tested here.
void TimeOfDayController::Apply(const TimeOfDayEvaluation& evaluation) const {
    using Engine::RenderSettings;
    Engine::Light* sun = Sun.Get();
    const Blend light = VisualBlend(*Config, evaluation, false);
    const Blend sky = VisualBlend(*Config, evaluation, true);

    sun->SetColor(Lerp(light.From->SunColor, light.To->SunColor, light.T));
    sun->SetIntensity(Lerp(light.From->SunIntensity, light.To->SunIntensity, light.T));
    // The sun turns steadily through every phase, by the plain transition.
    const glm::quat from = Engine::Math::Euler(evaluation.Current->SunEulerAngles);
    const glm::quat to = Engine::Math::Euler(evaluation.Next->SunEulerAngles);
    sun->GetTransform().SetRotation(glm::slerp(from, to, evaluation.Transition));

    RenderSettings::SetAmbientMode(Engine::AmbientMode::Trilight);
    RenderSettings::SetAmbientSkyColor(Lerp(light.From->AmbientSkyColor, light.To->AmbientSkyColor, light.T));
    RenderSettings::SetAmbientEquatorColor(Lerp(light.From->AmbientEquatorColor, light.To->AmbientEquatorColor, light.T));
    RenderSettings::SetAmbientGroundColor(Lerp(light.From->AmbientGroundColor, light.To->AmbientGroundColor, light.T));
    RenderSettings::SetFogColor(Lerp(light.From->FogColor, light.To->FogColor, light.T));
    RenderSettings::SetFogDensity(Lerp(light.From->FogDensity, light.To->FogDensity, light.T));

    if (!runtimeSky_) return;
    // A sky material may lack any of these properties, so each is checked before it is written.
    if (runtimeSky_->HasProperty("_Exposure")) {
        runtimeSky_->SetFloat("_Exposure", Lerp(sky.From->SkyExposure, sky.To->SkyExposure, sky.T));
    }
    if (runtimeSky_->HasProperty("_TintColor")) {
        runtimeSky_->SetColor("_TintColor", Lerp(sky.From->SkyTint, sky.To->SkyTint, sky.T));
    }
    if (runtimeSky_->HasProperty("_Blend")) {
        runtimeSky_->SetFloat("_Blend", Lerp(sky.From->NightSkyBlend, sky.To->NightSkyBlend, sky.T));
    }
}

void TimeOfDayController::PreviewMorning() {
    if (Config) SetHour(Config->Morning.StartHour, true);
}

void TimeOfDayController::PreviewDay() {
    if (Config) SetHour(Config->Day.StartHour, true);
}

void TimeOfDayController::PreviewEvening() {
    if (Config) SetHour(Config->Evening.StartHour, true);
}

void TimeOfDayController::PreviewNight() {
    if (Config) SetHour(Config->Night.StartHour, true);
}

} // namespace Runtime::Environment
