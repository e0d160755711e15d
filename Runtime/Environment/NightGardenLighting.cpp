/*
 * Drives the lamps and the emissive glass from the hour of day through one weight between 0 and 1.
 * BindClock subscribes to a controller's hour changes; each hour passes through
 * EvaluateNightWeight to ApplyWeight, which writes to the lights and renderers. The last weight is
 * remembered so that an unchanged one costs nothing. OnDisable unsubscribes first and then applies
 * 0, leaving the lamps dark.
 */
#include "Runtime/Environment/NightGardenLighting.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/Light.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"

namespace Runtime::Environment {

// Hours are measured from onHour, so a window across midnight needs no special case. For 21 to 6
// with a fade of 0.5, hour 21.25 gives t = 0.25, d = 9 and a weight of 0.5; hour 1 gives t = 4 and
// 1. Equal on and off hours mean no night at all.
float NightGardenLighting::EvaluateNightWeight(float hour, float onHour, float offHour, float fade) {
    const float t = TimeOfDayConfig::WrapHour(hour - onHour);
    const float d = TimeOfDayConfig::WrapHour(offHour - onHour);
    if (d <= 0.0f || t >= d) return 0.0f;
    // At most half the window, so that both ramps fit and the weight still reaches 1 in the
    // middle.
    fade = std::isfinite(fade) ? std::clamp(fade, 0.0f, d / 2.0f) : 0.0f;
    if (fade <= 0.0f) return 1.0f;
    const float w = std::clamp(std::min(t / fade, (d - t) / fade), 0.0f, 1.0f);
    return w * w * (3.0f - 2.0f * w);
}

void NightGardenLighting::OnEnable() {
    // OnDisable left 0 as the last weight; without forgetting it, enabling by day would skip
    // writing the lamps.
    ForgetAppliedWeight();
    BindClock();
    ApplyHour(subscribed_ ? subscribed_->CurrentHour() : 12.0f);
}

void NightGardenLighting::Start() {
    BindClock();
    ApplyHour(subscribed_ ? subscribed_->CurrentHour() : 12.0f);
}

void NightGardenLighting::OnDisable() {
    Unsubscribe();
    ApplyWeight(0.0f);
}

// NaN equals nothing, itself included, so the early return in ApplyWeight can't trigger.
void NightGardenLighting::ForgetAppliedWeight() { lastWeight_ = std::numeric_limits<float>::quiet_NaN(); }

void NightGardenLighting::BindClock() {
    TimeOfDayController* target = clock.Get();
    if (!target) {
        if (Engine::Scene* scene = GetGameObject().GetScene()) target = scene->FindFirst<TimeOfDayController>(true);
    }
    // Keeps the existing subscription when Start binds again after OnEnable.
    if (target == subscribed_.Get()) return;
    Unsubscribe();
    subscribed_ = target;
    if (!subscribed_) return;
    hourChanged_ = subscribed_->HourChanged.Add([this](float hour) { ApplyHour(hour); });
}

void NightGardenLighting::Unsubscribe() {
    hourChanged_.Reset();
    subscribed_.Reset();
}

void NightGardenLighting::ApplyHour(float hour) {
    ApplyWeight(EvaluateNightWeight(hour, switchOnHour, switchOffHour, fadeHours));
}

void NightGardenLighting::PreviewNight() {
    const float window = TimeOfDayConfig::WrapHour(switchOffHour - switchOnHour);
    // For 21 to 6 this passes 21 + 4.5 = 25.5; the evaluation wraps hours, so passing 24 is fine.
    ApplyHour(switchOnHour + window * 0.5f);
}

void NightGardenLighting::PreviewDay() { ApplyWeight(0.0f); }

void NightGardenLighting::ApplyWeight(float weight) {
    if (weight == lastWeight_) return;
    lastWeight_ = weight;
    // Decides only the switch sound. Whether a lamp is enabled depends on its intensity further
    // down.
    const bool on = weight > 0.05f;
    // The scene's first application is silent; later switches click at the first lamp.
    if (applied_ && on != wasOn_ && !lamps.empty()) {
        if (const Engine::Light* first = lamps.front().Get()) {
            Audio::GameAudio::Play("lantern_switch", first->GetTransform().Position(), 1.0f);
        }
    }
    wasOn_ = on;
    applied_ = true;

    for (const auto& entry : lamps) {
        Engine::Light* lamp = entry.Get();
        if (!lamp) continue;
        lamp->SetColor(lightColor);
        lamp->SetRange(lightRange);
        lamp->SetIntensity(intensity * weight);
        lamp->SetEnabled(lamp->Intensity() > 0.001f);
    }
    for (const auto& entry : glassRenderers) {
        Engine::Renderer* glass = entry.Get();
        if (!glass) continue;
        // Starts from the renderer's current block, so that only the emission colour is changed.
        // block_ is scratch space shared by the renderers and is cleared after each.
        glass->GetPropertyBlock(block_);
        block_.SetColor("_EmissionColor", glassEmission * weight);
        glass->SetPropertyBlock(block_);
        block_.Clear();
    }
}

} // namespace Runtime::Environment
