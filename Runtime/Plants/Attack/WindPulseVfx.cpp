/*
 * Draws a short gust as ribbons whose points are worked out anew from elapsed_ on each drawn
 * frame. Start builds the ribbons hidden, Play fixes the path and shows them, Update moves the
 * time on, and Stop hides them at the end or on disable. A Play that comes before Start builds
 * them itself, and Start then leaves the running gust alone.
 */
#include "Runtime/Plants/Attack/WindPulseVfx.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "Engine/Render/LineRenderer.h"
#include "Engine/Render/Material.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"

namespace Runtime::Plants::Attack {
namespace {

constexpr float Pi = 3.14159265f;

} // namespace

WindPulseVfx::~WindPulseVfx() = default;

bool WindPulseVfx::EnsureRibbons() {
    if (made_) return true;
    material_ = RibbonMaterial;
    if (!material_) {
        // Our engine always has its unlit shader.
        material_ = Engine::Material::Create(MaterialName, Engine::MaterialShader::Unlit);
        ownsMaterial_ = true;
    }
    for (int i = 0; i < RibbonCount; ++i) {
        Engine::GameObject& child = GetGameObject().CreateChild("Wind ribbon " + std::to_string(i));
        auto& line = child.AddComponent<Engine::LineRenderer>();
        line.SetSharedMaterial(material_);
        // Draw computes world positions, so a gust keeps its path even if the plant moves.
        line.SetUseWorldSpace(true);
        line.SetPositionCount(RibbonPoints);
        line.SetStartWidth(RibbonWidth);
        line.SetEndWidth(RibbonWidth);
        line.SetShadowCasting(Engine::ShadowCastingMode::Off);
        line.SetReceiveShadows(false);
        ribbons_[static_cast<std::size_t>(i)] = &line;
    }
    made_ = true;
    return true;
}

void WindPulseVfx::Play(const glm::vec3& position, const glm::vec3& direction, float travelDistance) {
    if (!IsActiveAndEnabled() || !EnsureRibbons()) return;
    origin_ = position;
    const float length = glm::length(direction);
    // A direction of almost no length becomes zero, not NaN; the gust then stays at its origin.
    forward_ = length > 0.00001f ? direction / length : glm::vec3(0.0f);
    distance_ = std::isnan(travelDistance) ? 0.5f : std::max(0.5f, travelDistance);
    elapsed_ = 0.0f;
    playing_ = true;
    for (auto& ribbon : ribbons_) {
        if (Engine::LineRenderer* line = ribbon.Get()) line->GetGameObject().SetActive(true);
    }
    // Replaces the points left from the previous gust before the ribbons are next seen.
    Draw();
}

void WindPulseVfx::Stop() {
    playing_ = false;
    for (auto& ribbon : ribbons_) {
        if (Engine::LineRenderer* line = ribbon.Get()) line->GetGameObject().SetActive(false);
    }
}

void WindPulseVfx::Draw() {
    const float t = std::clamp(elapsed_ / duration, 0.0f, 1.0f);
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 side = glm::cross(up, forward_);
    const float sideLength = glm::length(side);
    side = sideLength > 0.00001f ? side / sideLength : glm::vec3(0.0f);
    glm::vec4 faded = color;
    // Half a sine wave: clear at the start, full alpha halfway, at 0.225 s of the default 0.45,
    // and clear again at the end.
    faded.a *= std::sin(Pi * t);
    for (int i = 0; i < RibbonCount; ++i) {
        Engine::LineRenderer* line = ribbons_[static_cast<std::size_t>(i)].Get();
        if (line == nullptr) continue;
        line->SetStartColor(faded);
        line->SetEndColor(faded);
        const float fi = static_cast<float>(i);
        // Each ribbon trails the one before by 6.5% of the path. The last starts at t = 0.195 and
        // ends at 0.805 of the distance.
        const glm::vec3 centre = origin_ + forward_ * distance_ * std::clamp(t - 0.065f * fi, 0.0f, 1.0f);
        const float radius = 0.22f + 0.6f * t + 0.045f * fi;
        for (int j = 0; j < RibbonPoints; ++j) {
            // The last point, j = 23, lies 1.45 half turns (261 degrees) past the first, which
            // leaves the ring open. Ribbons start 90 degrees apart, and t turns them by 180
            // degrees over the gust.
            const float a = Pi * (t + 0.5f * fi + 1.45f * static_cast<float>(j) / 23.0f);
            line->SetPosition(j, centre + side * radius * std::cos(a) + up * radius * std::sin(a));
        }
    }
}

// The ribbons are made here, hidden, rather than at the first gust, so that a gust in
// battle allocates nothing.
void WindPulseVfx::Start() {
    if (!made_ && EnsureRibbons()) Stop();
}

void WindPulseVfx::Update() {
    if (!playing_) return;
    if (!(Engine::Time::TimeScale() > 0.0f)) return;
    elapsed_ += Engine::Time::DeltaTime();
    if (elapsed_ >= duration) {
        Stop();
        return;
    }
    Draw();
}

// Update no longer runs once disabled, so a gust cut short would otherwise stay on screen.
void WindPulseVfx::OnDisable() { Stop(); }

void WindPulseVfx::OnDestroy() {
    // A material this component made goes with it.
    if (ownsMaterial_) material_.reset();
}

} // namespace Runtime::Plants::Attack
