// What the tutorial guidance costs: a refresh that rebuilds six markers (the circles and
// their badges) and the overlay's per-frame work for twelve, at 1280 x 720 with the ring
// from the theme's art. Budgets: a refresh under 2 % of a 16.7 ms frame, the frame's work
// under 0.3 %.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Content/UiArt/UiArt.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/UI/Guidance/TutorialGuidanceOverlay.h"

namespace {

using Runtime::UI::Guidance::TutorialGuidanceOverlay;
using Runtime::UI::Guidance::TutorialGuidanceTarget;

// A camera at eye height, a HUD canvas with the overlay and eight panels its badges keep off
// (as many as the HUD has), and targets around the player: two thirds ahead in view, the rest
// behind or far to the side, so both circles and badges move.
struct GuidanceStage {
    Engine::Host host;
    Engine::UI::SpriteRegistry sprites;
    TutorialGuidanceOverlay* overlay = nullptr;
    std::vector<TutorialGuidanceTarget> targets;

    explicit GuidanceStage(int count) {
        Engine::Screen::SetSize(1280, 720);
        Content::UiArt::GenerateUiArt(sprites);
        host.Scenes().Register("Guidance", [this, count](Engine::Scene& scene) {
            auto& eye = scene.CreateGameObject("PlayerCamera");
            eye.GetTransform().SetPosition({0, 1.6f, 0});
            auto& camera = eye.AddComponent<Engine::Camera>();
            Engine::GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(scene, "HUD Canvas");
            auto& scaler = canvas.AddComponent<Engine::UI::CanvasScaler>();
            scaler.SetUiScaleMode(Engine::UI::ScaleMode::ScaleWithScreenSize);
            scaler.SetReferenceResolution({1600, 900});
            Engine::GameObject& holder = Engine::UI::UiFactory::CreateUiObject("TutorialGuidance", canvas);
            auto* rect = holder.GetComponent<Engine::UI::RectTransform>();
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetOffsetMin({0, 0});
            rect->SetOffsetMax({0, 0});
            overlay = &holder.AddComponent<TutorialGuidanceOverlay>();
            overlay->markerSprite = sprites.Find(Content::UiArt::GuidanceRingSprite);
            overlay->Construct(&camera);
            const glm::vec2 corners[] = {{0, 1}, {0.5f, 1}, {0.5f, 1}, {1, 1}, {0.5f, 0}, {1, 1}, {0.5f, 0}, {0, 0}};
            for (const glm::vec2& corner : corners) {
                auto* panel = Engine::UI::UiFactory::CreateUiObject("Panel", canvas).GetComponent<Engine::UI::RectTransform>();
                panel->SetAnchors(corner, corner);
                panel->SetPivot(corner);
                panel->SetSizeDelta({380, 120});
                overlay->keepOutPanels.emplace_back(panel);
            }
            for (int i = 0; i < count; ++i) {
                auto& target = scene.CreateGameObject("Target " + std::to_string(i));
                const float x = static_cast<float>(i % 4) * 2.0f - 3.0f;
                const float z = i % 3 == 2 ? -6.0f : 6.0f + static_cast<float>(i);
                target.GetTransform().SetPosition({x, 0.3f, z});
                targets.emplace_back(&target.GetTransform(), glm::vec3(0, 1.15f, 0), 0.9f);
            }
        });
        host.Scenes().LoadScene("Guidance");
        host.Step(1.0f / 60.0f);
    }
};

// A step starts: the previous six markers go, six new ones are made.
void BM_GuidanceShowSixMarkers(benchmark::State& state) {
    GuidanceStage stage(6);
    stage.overlay->ShowWorldMarkers(stage.targets);
    for (auto _ : state) stage.overlay->ShowWorldMarkers(stage.targets);
    state.counters["budget_us"] = 16.7e3 * 0.02;
}
BENCHMARK(BM_GuidanceShowSixMarkers)->Unit(benchmark::kMicrosecond);

// The same refresh with the frame that follows, which builds the new badges' meshes, beside
// a frame without a refresh.
void BM_GuidanceFrameWithRefreshOfSix(benchmark::State& state) {
    GuidanceStage stage(6);
    stage.overlay->ShowWorldMarkers(stage.targets);
    const bool refresh = state.range(0) != 0;
    for (auto _ : state) {
        if (refresh) stage.overlay->ShowWorldMarkers(stage.targets);
        stage.host.Step(1.0f / 60.0f);
    }
    state.SetLabel(refresh ? "refresh each frame" : "no refresh");
}
BENCHMARK(BM_GuidanceFrameWithRefreshOfSix)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The overlay's own work each frame for twelve markers: project, pulse, move and turn.
void BM_GuidanceOverlayFrameTwelveMarkers(benchmark::State& state) {
    GuidanceStage stage(12);
    stage.overlay->ShowWorldMarkers(stage.targets);
    stage.host.Step(1.0f / 60.0f);
    for (auto _ : state) stage.overlay->LateUpdate();
    state.counters["budget_us"] = 16.7e3 * 0.003;
}
BENCHMARK(BM_GuidanceOverlayFrameTwelveMarkers)->Unit(benchmark::kMicrosecond);

} // namespace
