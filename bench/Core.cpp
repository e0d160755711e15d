// What the engine core costs per frame: behaviours' updates and container resolution.
#include <benchmark/benchmark.h>

#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneManager.h"

namespace {

// The work in each update is a single operation, so the frame's time is mostly the cost of calling
// the behaviours. The angle levels off near 499.5 and cannot grow without bound.
class Spinner : public Engine::Behaviour {
public:
    void Update() override { angle += 0.5f; }
    void LateUpdate() override { angle *= 0.999f; }
    float angle = 0.0f;
};

void FrameOfBehaviours(benchmark::State& state) {
    Engine::Host host;
    const int count = static_cast<int>(state.range(0));
    host.Scenes().Register("Bench", [count](Engine::Scene& s) {
        for (int i = 0; i < count; ++i) s.CreateGameObject("spinner").AddComponent<Spinner>();
    });
    host.Scenes().LoadScene("Bench");
    // The first frame runs untimed, which keeps one-off start-up work out of the figures.
    host.Step(1.0f / 60.0f);
    for (auto _ : state) host.Step(1.0f / 60.0f);
    // Counting each behaviour as an item makes the reported rate behaviours per second, not
    // frames.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameOfBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct IService { virtual ~IService() = default; virtual int Value() const = 0; };
struct Service : IService { int Value() const override { return 1; } };
struct Client {
    using Inject = Engine::DI::Inject<IService&>;
    explicit Client(IService& s) : service(s) {}
    IService& service;
};

void ResolveSingle(benchmark::State& state) {
    Engine::DI::Container c;
    // A composition root's worth of unrelated bindings in front of the one asked for.
    for (int i = 0; i < 100; ++i) c.Bind<Service>().To<Service>().WithId("filler" + std::to_string(i));
    c.Bind<IService>().To<Service>().AsSingle();
    // The binding is a single, so after the first pass the loop times finding the existing
    // instance, not building it.
    for (auto _ : state) benchmark::DoNotOptimize(&c.Resolve<IService>());
}
BENCHMARK(ResolveSingle);

// The client is transient and its dependency a single: each pass builds a new `Client` around the
// same service.
void ResolveTransientWithDependency(benchmark::State& state) {
    Engine::DI::Container c;
    c.Bind<IService>().To<Service>().AsSingle();
    c.Bind<Client>().AsTransient();
    for (auto _ : state) benchmark::DoNotOptimize(&c.Resolve<Client>());
}
BENCHMARK(ResolveTransientWithDependency);

} // namespace
