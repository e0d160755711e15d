// Per-frame query load of the garden: 256 ray casts and 64 overlap spheres against a
// scene of 500 colliders, with and without a fifth of them moved by code each frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "Engine/Backends/Bullet/BulletPhysicsServer.h"
#include "Engine/Host.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"

namespace {

// Times physics queries by building one Garden per benchmark and calling its Frame in the timed
// loop. The constructor fills the scene and draws the rays and sphere centres in advance, so no
// random numbers are made while timing. Neither loop steps the host, so the difference between the
// two results is the price of moving colliders.
constexpr int ColliderCount = 500;
constexpr int RaysPerFrame = 256;
constexpr int OverlapsPerFrame = 64;

struct Garden {
    Engine::Host host;
    std::vector<Engine::Transform*> movers;
    std::vector<Engine::Ray> rays;
    std::vector<glm::vec3> spheres;

    Garden() {
        Engine::Physics::Install(host, Engine::Bullet::CreatePhysicsServer());
        host.Scenes().Register("Bench", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Bench");
        Engine::Scene& scene = *host.Scenes().ActiveScene();
        // The fixed seed gives both benchmarks the same layout; an extra draw shifts every
        // position and ray drawn after it.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-25.0f, 25.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        auto& ground = scene.CreateGameObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<Engine::BoxCollider>(glm::vec3(60, 1, 60));
        // Starts at 1 because the ground is already one collider: 1 + 499 = 500.
        for (int i = 1; i < ColliderCount; ++i) {
            auto& go = scene.CreateGameObject("Thing");
            go.GetTransform().SetPosition({across(random), 0.5f, across(random)});
            switch (i % 3) {
            case 0: go.AddComponent<Engine::BoxCollider>(glm::vec3(0.8f)); break;
            case 1: go.AddComponent<Engine::SphereCollider>(0.4f); break;
            default: go.AddComponent<Engine::CapsuleCollider>(0.3f, 1.8f); break;
            }
            // Picks i = 5, 10, ... 495, which is 99 movers across all three shapes.
            if (i % 5 == 0) movers.push_back(&go.GetTransform());
        }
        for (int i = 0; i < RaysPerFrame; ++i) {
            // The -0.3 keeps the vector from being zero when normalised and tilts each ray down.
            // Even the flattest, (1, -0.3, 1), drops from height 1 to the ground's top at 0 in
            // about 4.8 units, within the 12 that Frame passes.
            rays.emplace_back(glm::vec3(across(random), 1.0f, across(random)),
                              glm::normalize(glm::vec3(unit(random), -0.3f, unit(random))));
        }
        for (int i = 0; i < OverlapsPerFrame; ++i) spheres.emplace_back(across(random), 0.5f, across(random));
    }

    // Returns the summed counts so the caller has a result to keep; the buffers' contents are not
    // read.
    int Frame() {
        std::array<Engine::RaycastHit, 16> hits;
        std::array<Engine::Collider*, 32> overlaps;
        int found = 0;
        for (const auto& ray : rays) found += Engine::Physics::RaycastNonAlloc(ray, hits, 12.0f);
        for (const auto& center : spheres) found += Engine::Physics::OverlapSphereNonAlloc(center, 1.5f, overlaps);
        return found;
    }
};

void BM_QueriesPerFrame(benchmark::State& state) {
    Garden garden;
    for (auto _ : state) benchmark::DoNotOptimize(garden.Frame());
    state.SetItemsProcessed(state.iterations() * (RaysPerFrame + OverlapsPerFrame));
}
BENCHMARK(BM_QueriesPerFrame)->Unit(benchmark::kMicrosecond);

void BM_QueriesPerFrameWithMovingColliders(benchmark::State& state) {
    Garden garden;
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        const glm::vec3 step(0.02f * std::sin(t), 0.0f, 0.02f);
        // The queries follow at once, so any work they do to notice moved transforms is timed too.
        for (Engine::Transform* mover : garden.movers) mover->Translate(step, true);
        benchmark::DoNotOptimize(garden.Frame());
    }
    state.SetItemsProcessed(state.iterations() * (RaysPerFrame + OverlapsPerFrame));
}
BENCHMARK(BM_QueriesPerFrameWithMovingColliders)->Unit(benchmark::kMicrosecond);

} // namespace
