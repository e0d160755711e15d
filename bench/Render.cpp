// Frame time of a garden-like scene at 1280x720 with 500 renderers, drawn by the GL
// renderer under a private Xvfb (Mesa's software rasteriser): median and 95th percentile.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"

namespace {

using Engine::Material;
using Engine::PrimitiveType;

void BuildScene(Engine::Scene& scene) {
    Engine::RenderSettings::Reset();
    Engine::RenderSettings::SetFog(true);
    Engine::RenderSettings::SetFogColor({0.55f, 0.62f, 0.72f, 1});
    Engine::RenderSettings::SetFogStartDistance(60.0f);
    Engine::RenderSettings::SetFogEndDistance(105.0f);
    Engine::RenderSettings::SetSkybox(Material::Create("Sky", Engine::MaterialShader::Sky));

    auto& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 6, -28});
    cameraObject.GetTransform().SetEulerAngles({14, 0, 0});
    cameraObject.AddComponent<Engine::Camera>().SetClipPlanes(0.3f, 300.0f);

    auto& sunObject = scene.CreateGameObject("Sun");
    sunObject.GetTransform().SetEulerAngles({50, 330, 0});
    auto& sun = sunObject.AddComponent<Engine::Light>(Engine::LightType::Directional);
    sun.SetShadows(Engine::LightShadows::Soft);
    Engine::RenderSettings::SetSun(&sun);

    auto grass = Material::Create("Grass");
    grass->SetColor("_BaseColor", {0.36f, 0.62f, 0.30f, 1});
    auto& ground = Engine::CreatePrimitive(scene, PrimitiveType::Plane, "Ground");
    ground.GetTransform().SetLocalScale({12, 1, 12});
    ground.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(grass);

    const std::vector<std::shared_ptr<Material>> paints{Material::Create("Leaves"), Material::Create("Bark"),
                                                        Material::Create("Stone"), Material::Create("Clay")};
    const glm::vec4 colors[] = {{0.2f, 0.5f, 0.2f, 1}, {0.45f, 0.3f, 0.18f, 1}, {0.6f, 0.6f, 0.58f, 1},
                                {0.75f, 0.42f, 0.3f, 1}};
    for (std::size_t i = 0; i < paints.size(); ++i) paints[i]->SetColor("_BaseColor", colors[i]);
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                    PrimitiveType::Capsule};
    // 499 objects plus the ground: a 25 x 20 field in front of the camera.
    for (int i = 0; i < 499; ++i) {
        const int x = i % 25;
        const int z = i / 25;
        auto& go = Engine::CreatePrimitive(scene, shapes[i % 4]);
        go.GetTransform().SetPosition({(static_cast<float>(x) - 12.0f) * 3.0f, 0.8f, static_cast<float>(z) * 3.0f});
        go.GetTransform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        auto* renderer = go.GetComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(paints[static_cast<std::size_t>(i) % paints.size()]);
        if (i % 7 == 0) {
            Engine::MaterialPropertyBlock block;
            block.SetColor("_EmissionColor", {1.0f, 0.7f, 0.3f, 1});
            renderer->SetPropertyBlock(block);
        }
    }
    for (int i = 0; i < 6; ++i) {
        auto& lamp = scene.CreateGameObject("Lantern");
        lamp.GetTransform().SetPosition({(static_cast<float>(i) - 2.5f) * 10.0f, 2.0f, 8.0f});
        auto& light = lamp.AddComponent<Engine::Light>(Engine::LightType::Point);
        light.SetColor({1, 0.91f, 0.76f, 1});
        light.SetIntensity(24.0f);
        light.SetRange(16.0f);
    }
}

void BM_RenderFrame1280x720(benchmark::State& state) {
    std::string error;
    if (!Engine::XvfbDisplay::Shared(error)) {
        state.SkipWithError(("Xvfb could not start: " + error).c_str());
        return;
    }
    Engine::SdlWindowOptions options;
    options.Resizable = false;
    options.VSync = false;
    auto window = Engine::SdlWindow::Create(options, error);
    if (!window) {
        state.SkipWithError(("No window: " + error).c_str());
        return;
    }
    auto host = std::make_unique<Engine::Host>();
    auto& overlay = Engine::Overlay2D::Install(*host);
    auto renderer = std::make_unique<Engine::GlRenderer>(&overlay);
    Engine::QualitySettings::Reset();
    Engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    state.SetLabel(Engine::QualitySettings::Current().Name);
    host->Scenes().Register("Bench", BuildScene);
    host->Scenes().LoadScene("Bench");

    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> frames;
    std::vector<double> drawing;
    const auto frame = [&] {
        const auto start = Clock::now();
        window->PumpEvents();
        host->Step(1.0f / 60.0f);
        const auto drawStart = Clock::now();
        renderer->Render();
        renderer->Finish();
        const auto drawEnd = Clock::now();
        window->SwapBuffers();
        frames.push_back(ms(Clock::now() - start));
        drawing.push_back(ms(drawEnd - drawStart));
    };
    for (int i = 0; i < 5; ++i) frame(); // shaders and meshes get uploaded here
    frames.clear();
    drawing.clear();

    for (auto _ : state) {
        frame();
        state.SetIterationTime(frames.back() / 1000.0);
    }
    const auto percentile = [](std::vector<double> values, double p) {
        std::sort(values.begin(), values.end());
        return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
    };
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    // The renderer alone (the rest is the engine's frame).
    state.counters["draw_median_ms"] = percentile(drawing, 0.5);
    state.counters["drawn"] = renderer->LastStats().DrawnRenderers;
    state.counters["casters"] = renderer->LastStats().ShadowCasters;

    renderer.reset();
    host.reset();
    window.reset();
    Engine::QualitySettings::Reset();
}

// At each quality level: 0 "Low" (no shadows, 2 lights per object) to 2 "High".
BENCHMARK(BM_RenderFrame1280x720)
    ->ArgName("quality")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

} // namespace
