// Frame time drawn by the GL renderer under a private Xvfb (Mesa's software rasteriser):
// median and 95th percentile. The Gameplay scene as the game builds it, seen from the
// doorstep with the HUD up, at 1280x720 and 1920x1080: bare at noon, with a stand-in wave
// at noon (zombies of primitives walking beside the field, plants in the beds), and with
// the worst authored wave in battle at night under the lanterns (real templates, spawner
// and pools); beside them a synthetic garden-like scene of 500 renderers at each quality
// level at 1280x720. GARDEN_BENCH_SHOTS=<folder> keeps each case's last frame;
// GARDEN_BENCH_BUSY=half (or a count) keeps that many cores spinning in other processes
// while frames are measured, as a machine doing other work would. peak_rss_mb is the
// process's peak so far: filter one case to read that case's. Frames run as the game's loop
// does (the next step while the rasteriser finishes); GARDEN_BENCH_LOOP=serial runs them one
// after the other, as the game did before.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Content/GameContent.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Backends/Bullet/BulletPhysicsServer.h"
#include "Engine/Host.h"
#include "Engine/Physics/Physics.h"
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
#include "Engine/Resources/IResources.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Infrastructure/Services/Save/SaveGameController.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Player/PlayerMove.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

using Engine::Material;
using Engine::PrimitiveType;

void BuildSyntheticScene(Engine::Scene& scene) {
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

Engine::GameObject& Part(Engine::GameObject& parent, PrimitiveType type, const std::shared_ptr<Material>& material,
                         const glm::vec3& position, const glm::vec3& scale) {
    auto& part = Engine::CreatePrimitive(parent, type);
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(scale);
    part.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    return part;
}

std::shared_ptr<Material> Paint(const char* name, const glm::vec4& color) {
    auto material = Material::Create(name);
    material->SetColor("_BaseColor", color);
    return material;
}

// What a busy wave adds to the garden: plants standing in the beds and zombies of six
// parts each walking the lanes towards the house, every one moving every frame.
struct Wave {
    std::vector<Engine::Transform*> Zombies;

    void Build(Engine::Scene& scene) {
        const auto skin = Paint("Zombie Skin", {0.45f, 0.6f, 0.4f, 1});
        const auto cloth = Paint("Zombie Cloth", {0.3f, 0.28f, 0.4f, 1});
        const auto pot = Paint("Pot", {0.7f, 0.4f, 0.28f, 1});
        const auto stem = Paint("Stem", {0.3f, 0.6f, 0.25f, 1});
        const auto head = Paint("Plant Head", {0.9f, 0.8f, 0.2f, 1});
        const float lanes[] = {-9.0f, -4.5f, 4.5f, 9.0f};
        for (int lane = 0; lane < 4; ++lane) {
            for (int column = 0; column < 6; ++column) {
                auto& plant = scene.CreateGameObject("Plant");
                plant.GetTransform().SetPosition({lanes[lane], 0.16f, -1.0f + static_cast<float>(column) * 2.0f});
                Part(plant, PrimitiveType::Cylinder, pot, {0, 0.2f, 0}, {0.5f, 0.2f, 0.5f});
                Part(plant, PrimitiveType::Cylinder, stem, {0, 0.7f, 0}, {0.08f, 0.35f, 0.08f});
                Part(plant, PrimitiveType::Sphere, head, {0, 1.15f, 0}, {0.45f, 0.45f, 0.45f});
            }
        }
        for (int i = 0; i < 32; ++i) {
            auto& zombie = scene.CreateGameObject("Zombie");
            zombie.GetTransform().SetPosition({lanes[i % 4] + 0.6f, 0, 14.0f + static_cast<float>(i / 4) * 1.5f});
            zombie.GetTransform().SetEulerAngles({0, 180, 0});
            Part(zombie, PrimitiveType::Capsule, cloth, {0, 1.0f, 0}, {0.55f, 0.45f, 0.35f});
            Part(zombie, PrimitiveType::Sphere, skin, {0, 1.75f, 0}, {0.4f, 0.4f, 0.4f});
            Part(zombie, PrimitiveType::Cube, skin, {-0.35f, 1.3f, 0.3f}, {0.12f, 0.12f, 0.6f});
            Part(zombie, PrimitiveType::Cube, skin, {0.35f, 1.3f, 0.3f}, {0.12f, 0.12f, 0.6f});
            Part(zombie, PrimitiveType::Cube, cloth, {-0.15f, 0.35f, 0}, {0.16f, 0.7f, 0.16f});
            Part(zombie, PrimitiveType::Cube, cloth, {0.15f, 0.35f, 0}, {0.16f, 0.7f, 0.16f});
            Zombies.push_back(&zombie.GetTransform());
        }
    }

    void Walk(float seconds) {
        for (Engine::Transform* zombie : Zombies) {
            glm::vec3 at = zombie->Position();
            at.z -= seconds * 0.8f;
            if (at.z < -2.0f) at.z += 20.0f;
            zombie->SetPosition(at);
        }
    }
};

// Processes spinning on other cores while it lives (see GARDEN_BENCH_BUSY); not threads of
// this process, so the frame's own CPU counters leave them out.
class BusyCores {
public:
    BusyCores() {
        const char* wanted = std::getenv("GARDEN_BENCH_BUSY");
        if (!wanted || !*wanted) return;
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        const long count = std::string(wanted) == "half" ? cores / 2 : std::strtol(wanted, nullptr, 10);
        for (long i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;) spin = spin + 1;
            }
            if (pid > 0) children_.push_back(pid);
        }
    }
    ~BusyCores() {
        for (pid_t pid : children_) kill(pid, SIGKILL);
        for (pid_t pid : children_) waitpid(pid, nullptr, 0);
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;
    int Count() const { return static_cast<int>(children_.size()); }

private:
    std::vector<pid_t> children_;
};

// The renderer's draw calls and triangles per pass, summed over frames; an older renderer
// counts draw calls only in total.
struct PassSums {
    double Draws = 0, LitDraws = 0, ShadowDraws = 0, LitTriangles = 0, ShadowTriangles = 0, ShadowedTriangles = -1;
    double OverlayMasked = -1;
    template <class Stats> void Add(const Stats& stats) {
        Draws += stats.DrawCalls;
        LitTriangles += static_cast<double>(stats.LitTriangles);
        ShadowTriangles += static_cast<double>(stats.ShadowTriangles);
        if constexpr (requires { stats.LitDrawCalls; stats.ShadowDrawCalls; }) {
            LitDraws += stats.LitDrawCalls;
            ShadowDraws += stats.ShadowDrawCalls;
        } else {
            LitDraws = ShadowDraws = -1;
        }
        if constexpr (requires { stats.ShadowedTriangles; }) {
            ShadowedTriangles = std::max(ShadowedTriangles, 0.0) + static_cast<double>(stats.ShadowedTriangles);
        }
        if constexpr (requires { stats.OverlayMaskedTriangles; }) {
            OverlayMasked = std::max(OverlayMasked, 0.0) + static_cast<double>(stats.OverlayMaskedTriangles);
        }
    }
    // A frame's average.
    void Report(benchmark::State& state, double frames) const {
        state.counters["draw_calls"] = Draws / frames;
        state.counters["lit_tris"] = LitTriangles / frames;
        state.counters["shadow_tris"] = ShadowTriangles / frames;
        if (LitDraws >= 0) {
            state.counters["lit_draws"] = LitDraws / frames;
            state.counters["shadow_draws"] = ShadowDraws / frames;
        }
        if (ShadowedTriangles >= 0) state.counters["shadowed_tris"] = ShadowedTriangles / frames;
        // Overlay triangles whose 3D beneath was skipped.
        if (OverlayMasked >= 0) state.counters["overlay_masked"] = OverlayMasked / frames;
    }
};

struct FrameTimes {
    std::vector<double> Frames;
    std::vector<double> Drawing;

    static double Percentile(std::vector<double> values, double p) {
        std::sort(values.begin(), values.end());
        return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
    }
};

// A window on the shared Xvfb with a host and a GL renderer; Run measures the frames
// (engine step, drawing, swap) and reports them as counters.
class Stage {
public:
    bool Open(benchmark::State& state, const Engine::HostOptions& hostOptions, int width = 1280, int height = 720) {
        std::string error;
        if (!Engine::XvfbDisplay::Shared(error)) {
            state.SkipWithError(("Xvfb could not start: " + error).c_str());
            return false;
        }
        Engine::SdlWindowOptions options;
        options.Resizable = false;
        options.VSync = false;
        options.Width = width;
        options.Height = height;
        width_ = width;
        height_ = height;
        window_ = Engine::SdlWindow::Create(options, error);
        if (!window_) {
            state.SkipWithError(("No window: " + error).c_str());
            return false;
        }
        host_ = std::make_unique<Engine::Host>(hostOptions);
        // As the app does: the Gameplay scene has colliders.
        Engine::Physics::Install(*host_, Engine::Bullet::CreatePhysicsServer());
        auto& overlay = Engine::Overlay2D::Install(*host_);
        renderer_ = std::make_unique<Engine::GlRenderer>(&overlay);
        return true;
    }

    ~Stage() {
        renderer_.reset();
        host_.reset();
        window_.reset();
    }

    Engine::Host& Host() { return *host_; }
    // Engine frames without drawing.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            window_->PumpEvents();
            host_->Step(1.0f / 60.0f);
        }
    }
    // What the case's shot is called (see GARDEN_BENCH_SHOTS).
    void Name(std::string name) { shotName_ = std::move(name); }

    static double ProcessCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
    }
    static double ThreadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
    }

    template <class BeforeStep> void Run(benchmark::State& state, BeforeStep&& beforeStep) {
        using Clock = std::chrono::steady_clock;
        const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        FrameTimes times;
        long rebuilds = 0;
        long kept = 0;
        PassSums passes;
        // As the game's loop: the next frame's step runs between drawing and the swap, while
        // the rasteriser finishes; GARDEN_BENCH_LOOP=serial steps, draws, finishes and swaps.
        static const bool serial = [] {
            const char* loop = std::getenv("GARDEN_BENCH_LOOP");
            return loop && std::string(loop) == "serial";
        }();
        bool stepped = false;
        const auto step = [&] {
            window_->PumpEvents();
            beforeStep();
            host_->Step(1.0f / 60.0f);
        };
        const auto frame = [&] {
            const auto start = Clock::now();
            if (serial || !stepped) step();
            const auto drawStart = Clock::now();
            renderer_->Render();
            if (serial) renderer_->Finish();
            const auto drawEnd = Clock::now();
            if (!serial) step();
            stepped = true;
            const auto swapStart = Clock::now();
            window_->SwapBuffers();
            const auto end = Clock::now();
            times.Frames.push_back(ms(end - start));
            // Drawing, and the swap's wait for the rasteriser (the step between left out).
            times.Drawing.push_back(ms(drawEnd - drawStart) + (serial ? 0.0 : ms(end - swapStart)));
            rebuilds += renderer_->LastStats().BatchRebuilds;
            kept += renderer_->LastStats().ShadowMapKept ? 1 : 0;
            passes.Add(renderer_->LastStats());
        };
        for (int i = 0; i < 5; ++i) frame(); // shaders and meshes get uploaded here
        times = {};
        rebuilds = 0;
        kept = 0;
        passes = {};
        const BusyCores busy;
        const double cpuStart = ProcessCpuMs();
        const double mainStart = ThreadCpuMs();
        for (auto _ : state) {
            frame();
            state.SetIterationTime(times.Frames.back() / 1000.0);
        }
        // CPU time of every thread (the rasteriser's included) per frame: the work a frame
        // costs, steadier than the wall clock when other jobs share the machine.
        state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(times.Frames.size());
        // The calling thread's share: the engine's frame and the driver's vertex and set-up stage.
        state.counters["main_ms"] = (ThreadCpuMs() - mainStart) / static_cast<double>(times.Frames.size());
        state.counters["busy_cores"] = busy.Count();
        // The process's peak resident memory so far (run a case on its own for its own peak).
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        const double median = FrameTimes::Percentile(times.Frames, 0.5);
        state.counters["median_ms"] = median;
        state.counters["p95_ms"] = FrameTimes::Percentile(times.Frames, 0.95);
        state.counters["fps"] = 1000.0 / median;
        // The renderer alone (the rest is the engine's frame).
        state.counters["draw_median_ms"] = FrameTimes::Percentile(times.Drawing, 0.5);
        const auto& stats = renderer_->LastStats();
        passes.Report(state, static_cast<double>(times.Frames.size()));
        state.counters["drawn"] = stats.DrawnRenderers;
        state.counters["casters"] = stats.ShadowCasters;
        state.counters["shadow_restored"] = stats.ShadowTexelsRestored;
        state.counters["batches"] = stats.StaticBatches;
        // Share of frames that drew with the shadow map of an earlier one.
        state.counters["shadow_kept"] = static_cast<double>(kept) / static_cast<double>(times.Frames.size());
        state.counters["rebuilds"] = static_cast<double>(rebuilds) / static_cast<double>(times.Frames.size());
        // GARDEN_BENCH_SHOTS=<folder> keeps each case's last frame, to see what was measured.
        if (const char* folder = std::getenv("GARDEN_BENCH_SHOTS")) {
            std::string name = shotName_;
            std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == ','; }, '-');
            std::filesystem::create_directories(folder);
            renderer_->Render(); // the back buffer is undefined after a swap
            Engine::PngFile::Write((std::filesystem::path(folder) / (name + ".png")).string(), width_, height_,
                                   renderer_->ReadPixels(width_, height_));
        }
    }

private:
    std::unique_ptr<Engine::SdlWindow> window_;
    std::unique_ptr<Engine::Host> host_;
    std::unique_ptr<Engine::GlRenderer> renderer_;
    std::string shotName_ = "frame";
    int width_ = 1280;
    int height_ = 720;
};

void BM_RenderFrame1280x720(benchmark::State& state) {
    Stage stage;
    if (!stage.Open(state, {})) return;
    Engine::QualitySettings::Reset();
    Engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    state.SetLabel(Engine::QualitySettings::Current().Name);
    stage.Name(std::string("synthetic-") + Engine::QualitySettings::Current().Name);
    stage.Host().Scenes().Register("Bench", BuildSyntheticScene);
    stage.Host().Scenes().LoadScene("Bench");
    stage.Run(state, [] {});
    Engine::QualitySettings::Reset();
}

// The worst wave the schedule authors (the most zombies), fought in earnest: every plant place
// holds a defender planted through the place itself, the game's spawner sends the wave's
// zombies down their lanes from the real templates a moment apart, and the defenders' pools
// fire at them. The zombies are made to outlast the fire, so the whole wave stays alive.
struct WorstWave {
    std::vector<Runtime::Enemy::Simple::SimpleEnemy*> Zombies;
    int Plants = 0;

    void Build(Engine::Host& host, Engine::Scene& scene, Runtime::Installers::GameplayInstaller& installer,
               const std::function<void(int)>& step) {
        using namespace Runtime::Enemy::Spawning;
        auto* director = scene.FindFirst<WaveDirector>(true);
        auto* spawner = installer.EnemySpawner;
        if (!director || !spawner || !director->Schedule) throw std::runtime_error("the Gameplay scene has no waves");
        // The schedule's own loop stays out of it: this wave runs now, whatever the hour.
        director->SetEnabled(false);
        int worst = -1;
        for (int i = 0; i < director->Schedule->Count(); ++i) {
            const EnemyWaveConfig* wave = director->GetWaveAt(i);
            if (wave && (worst < 0 || wave->TotalEnemies() > director->GetWaveAt(worst)->TotalEnemies())) worst = i;
        }
        if (worst < 0) throw std::runtime_error("the wave schedule has no waves");

        auto& resources = host.Get<Engine::IResources>();
        const char* species[] = {"PeaShooter", "FrostPeaShooter", "Watermelon", "GustMushroom"};
        std::vector<std::shared_ptr<const Config::Inventory::Item::PlantItemConfig>> items;
        for (const char* name : species)
            items.push_back(resources.Load<Config::Inventory::Item::PlantItemConfig>(std::string("Items/Plants/") + name));
        for (auto* place : installer.ScenePlantPlaces) {
            const auto& item = items[static_cast<std::size_t>(place->LaneIndex() + place->ColumnIndex()) % items.size()];
            if (place->TryPlant(item.get(), Config::Inventory::Item::ItemQuality::Common)) ++Plants;
        }

        const EnemyWaveConfig& wave = *director->GetWaveAt(worst);
        spawner->BeginDirectedWave(&wave, worst);
        for (const auto& entry : wave.Entries) {
            if (!entry) continue;
            for (int n = 0; n < entry->Count(); ++n) {
                if (!spawner->SpawnDirectedEntry(&wave, &*entry)) throw std::runtime_error("a zombie did not spawn");
                Outlast(*spawner);
                step(20); // a third of a second apart: the wave strung out along the lanes
            }
        }
        Outlast(*spawner);
        for (auto* zombie : spawner->AliveEnemies()) {
            if (zombie) Zombies.push_back(zombie);
        }
    }

    static void Outlast(Runtime::Enemy::Spawning::EnemySpawner& spawner) {
        for (auto* zombie : spawner.AliveEnemies()) {
            if (!zombie || zombie->MaxHealth >= 1e9f) continue;
            zombie->MaxHealth = 1e9f;
            zombie->RestoreHealth(1e9f);
        }
    }
};

// The game's own Gameplay scene at its default quality on day 1, played: past the menu with
// the HUD up, the player on the doorstep looking down the field. Bare at noon, with the
// stand-in wave walking beside the field at noon (the figure the renderer work started
// from), or with the worst authored wave in battle at night, the lanterns lit. The second
// argument is the window's height, at 16:9.
void BM_RenderGameplay(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("garden-bench-render-" + std::to_string(getpid()));
    {
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        options.Headless = false;
        const int height = static_cast<int>(state.range(1));
        Stage stage;
        if (!stage.Open(state, options, height * 16 / 9, height)) return;
        Engine::Host::ResetLoadHooksForTests();
        Engine::QualitySettings::Reset();
        Content::RegisterGameContent(stage.Host());
        Engine::Host::RunLoadHooks();
        stage.Host().Scenes().LoadScene("Gameplay");
        Engine::Scene& scene = *stage.Host().Scenes().ActiveScene();
        // The save restores a frame after the scene starts, calendar included.
        for (int i = 0; i < 10; ++i) {
            auto* saves = scene.FindFirst<Infrastructure::Services::Save::SaveGameController>(true);
            if (!saves || saves->HasRestored()) break;
            stage.Step(1);
        }
        auto* installer = scene.FindFirst<Runtime::Installers::GameplayInstaller>(true);
        auto* move = scene.FindFirst<Runtime::Player::PlayerMove>();
        auto* calendar = scene.FindFirst<Runtime::Environment::GameCalendar>();
        if (!installer || !installer->WindowsController || !move || !calendar) {
            state.SkipWithError("the Gameplay scene lacks its installer, windows, player or calendar");
            return;
        }
        const auto scenario = state.range(0);
        installer->WindowsController->Open<Runtime::UI::Windows::MainWindow>();
        calendar->Restore(1, scenario == 2 ? 23.5f : 12.0f);
        move->SetEnabled(false);
        move->GetTransform().SetPositionAndRotation({0, 0.1f, -2.5f}, glm::quat(1, 0, 0, 0));
        move->CameraRoot->SetLocalRotation(glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0)));

        Wave standIn;
        WorstWave worst;
        if (scenario == 1) standIn.Build(scene);
        if (scenario == 2) {
            try {
                worst.Build(stage.Host(), scene, *installer, [&](int frames) { stage.Step(frames); });
            } catch (const std::exception& e) {
                state.SkipWithError((std::string("no worst wave: ") + e.what()).c_str());
                return;
            }
        }
        const char* names[] = {"bare", "stand-in wave", "worst wave at night"};
        const char* shots[] = {"gameplay-bare", "gameplay-stand-in-wave", "gameplay-worst-wave-night"};
        state.SetLabel(std::string(names[scenario]) + ", " + Engine::QualitySettings::Current().Name);
        stage.Name(std::string(shots[scenario]) + "-" + std::to_string(height));
        stage.Run(state, [&] {
            if (scenario == 1) standIn.Walk(1.0f / 60.0f);
        });
        if (scenario == 2) {
            int alive = 0;
            for (auto* zombie : installer->EnemySpawner->AliveEnemies()) alive += zombie && zombie->IsAlive() ? 1 : 0;
            state.counters["zombies"] = alive;
            state.counters["plants"] = worst.Plants;
        }
    }
    Engine::Host::ResetLoadHooksForTests();
    Engine::QualitySettings::Reset();
    std::filesystem::remove_all(data);
}

BENCHMARK(BM_RenderGameplay)
    ->ArgNames({"wave", "height"})
    ->ArgsProduct({{0, 1, 2}, {720, 1080}})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// At each quality level: 0 "Low" (no shadows, 2 lights per object) to 2 "High".
BENCHMARK(BM_RenderFrame1280x720)
    ->ArgName("quality")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

} // namespace
