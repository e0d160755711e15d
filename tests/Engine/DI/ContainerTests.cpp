/*
 * Exercises the dependency injection container, first standing alone and then inside scenes run by
 * a host. The standalone tests bind small fixture types, resolve them and compare addresses,
 * live-object counts or messages. Where order matters, fixtures append to a shared Journal and the
 * test compares the whole list, so an extra or missing call fails as surely as a swapped one. The
 * scene tests register a builder under a name and load it; an installer component in the scene
 * adds the bindings, and the checks then go through the scene's own container.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/MonoInstaller.h"
#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IFileSystem.h"
#include "Engine/Platform/IStoredSettings.h"
#include "Engine/Platform/IUtcClock.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"

namespace {

using Journal = std::vector<std::string>;

struct IClock { virtual ~IClock() = default; virtual int Now() const = 0; };
struct ITicker { virtual ~ITicker() = default; };

// Has two polymorphic bases, so its IClock and ITicker parts normally sit at different addresses.
// Identity checks must convert to the same base before comparing.
struct Clock : IClock, ITicker {
    int Now() const override { return 42; }
};

// Inject repeats the constructor's parameter types in the same order. The reference must be
// resolvable, the pointer may stay null, and the string is supplied by the binding's arguments.
struct Consumer {
    using Inject = Engine::DI::Inject<IClock&, ITicker*, std::string>;
    Consumer(IClock& c, ITicker* t, std::string n) : clock(c), ticker(t), name(std::move(n)) {}
    IClock& clock;
    ITicker* ticker;
    std::string name;
};

struct IParticipant { virtual ~IParticipant() = default; virtual std::string Name() const = 0; };
// Each N makes a distinct type whose name tells it apart, so Participant<2> reports "p2".
template <int N> struct Participant : IParticipant {
    std::string Name() const override { return "p" + std::to_string(N); }
};
// Asking for a vector of pointers collects every binding of IParticipant instead of a single one.
struct Coordinator {
    using Inject = Engine::DI::Inject<std::vector<IParticipant*>>;
    explicit Coordinator(std::vector<IParticipant*> p) : participants(std::move(p)) {}
    std::vector<IParticipant*> participants;
};

// Takes its clock by reference, which makes it required; its test leaves IClock unbound to force
// the error.
struct NeedsMissing {
    using Inject = Engine::DI::Inject<IClock&>;
    explicit NeedsMissing(IClock&) {}
};

TEST(Container, SingleInstanceIsSharedAcrossItsContracts) {
    Engine::DI::Container c;
    c.Bind<IClock, ITicker, Clock>().To<Clock>().AsSingle();
    EXPECT_EQ(&c.Resolve<IClock>(), static_cast<IClock*>(&c.Resolve<Clock>()));
    EXPECT_EQ(&c.Resolve<ITicker>(), static_cast<ITicker*>(&c.Resolve<Clock>()));
}

TEST(Container, ConstructorParametersRequiredOptionalAndArguments) {
    Engine::DI::Container c;
    c.Bind<IClock>().To<Clock>().AsSingle();
    c.Bind<Consumer>().AsSingle().WithArguments(std::string("named"));
    Consumer& consumer = c.Resolve<Consumer>();
    EXPECT_EQ(consumer.clock.Now(), 42);
    // Clock does implement ITicker, but it was bound under IClock alone. The container goes by the
    // contracts listed in Bind, so the optional parameter gets null.
    EXPECT_EQ(consumer.ticker, nullptr);
    EXPECT_EQ(consumer.name, "named");
}

TEST(Container, TransientMakesANewObjectEachTime) {
    Engine::DI::Container c;
    c.Bind<Clock>().AsTransient();
    // Differing addresses prove two objects only while both are alive. The container keeps
    // directly resolved transients, so the second cannot reuse the first one's memory.
    EXPECT_NE(&c.Resolve<Clock>(), &c.Resolve<Clock>());
}

// Transients count themselves, so a test sees who keeps them alive.
struct Part {
    // Borrows the counter, which must therefore outlive every Part.
    explicit Part(int& alive) : alive_(alive) { ++alive_; }
    ~Part() { --alive_; }
    int& alive_;
};
struct Whole {
    using Inject = Engine::DI::Inject<Part&, Part&>;
    Whole(Part& a, Part& b) : first(a), second(b) {}
    Part& first;
    Part& second;
};

// A transient belongs to what it was made for: the service that asked for it, the caller of
// Instantiate, or (for anyone the container cannot follow) the container until it goes.
TEST(Container, TransientsLiveAsLongAsWhatTheyWereMadeFor) {
    // Declared outside the block so that it can still be read after the container and its Parts
    // are gone.
    int alive = 0;
    {
        Engine::DI::Container c;
        // The factory passes the counter in and runs once for each Part requested, so every run
        // raises the count by one.
        c.Bind<Part>().FromMethod([&](Engine::DI::Container&) { return std::make_shared<Part>(alive); }).AsTransient();
        c.Bind<Whole>().AsSingle();

        Whole& whole = c.Resolve<Whole>();
        EXPECT_NE(&whole.first, &whole.second) << "each parameter gets its own transient";
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(&c.Resolve<Whole>(), &whole);
        EXPECT_EQ(alive, 2) << "a single is made once, with its transients";

        // Instantiate builds a fresh Whole rather than returning the bound single, and that takes
        // two more Parts: 2 + 2 = 4. Dropping the only pointer releases those two again.
        std::shared_ptr<Whole> made = c.Instantiate<Whole>();
        EXPECT_EQ(alive, 4);
        made.reset();
        EXPECT_EQ(alive, 2) << "the caller of Instantiate owned the object and its transients";

        Part& direct = c.Resolve<Part>();
        EXPECT_NE(&direct, &whole.first);
        EXPECT_EQ(alive, 3) << "a transient handed out directly lives with the container";
    }
    // The single's two Parts and the one resolved directly, three in all, went with the container.
    EXPECT_EQ(alive, 0);
}

TEST(Container, ABorrowedTransientIsNeverKeptNorReleased) {
    Clock anchor;
    auto shared = std::make_shared<Clock>();
    std::weak_ptr<Clock> watch = shared;
    {
        Engine::DI::Container c;
        // An instance passed by reference stays the test's property: it lives on the stack, so the
        // container must not delete it.
        c.Bind<Clock>().FromInstance(anchor).WithId("anchor").AsTransient();
        // Moving the pointer in leaves the binding as sole owner, which is what makes a use count
        // of 1 the right answer below.
        c.Bind<Clock>().FromInstance(std::move(shared)).WithId("shared").AsTransient();
        // Repeated because the count is read before the shared instance is resolved in the same
        // round: from the second round on it shows that earlier resolves added no owner.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(&c.Resolve<Clock>("anchor"), &anchor);
            EXPECT_EQ(watch.use_count(), 1) << "the binding alone holds the shared instance";
            EXPECT_EQ(&c.Resolve<Clock>("shared"), watch.lock().get());
        }
    }
    EXPECT_TRUE(watch.expired());
}

TEST(Container, ListsComeBackInBindOrder) {
    Engine::DI::Container c;
    // The numbers run 2, 0, 1, so a list sorted by type or name would not pass for bind order.
    c.Bind<IParticipant>().To<Participant<2>>();
    c.Bind<IParticipant>().To<Participant<0>>();
    c.Bind<IParticipant>().To<Participant<1>>();
    c.Bind<Coordinator>().AsSingle();
    std::vector<std::string> names;
    for (auto* p : c.Resolve<Coordinator>().participants) names.push_back(p->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"p2", "p0", "p1"}));
}

TEST(Container, ByIdAndFromInstance) {
    Engine::DI::Container c;
    Clock a;
    Clock b;
    c.Bind<Clock>().FromInstance(a).WithId("A");
    c.Bind<Clock>().FromInstance(b).WithId("B");
    EXPECT_EQ(&c.Resolve<Clock>("A"), &a);
    EXPECT_EQ(&c.Resolve<Clock>("B"), &b);
    // Both bindings carry an id, so a request without one matches neither, and TryResolve answers
    // null where Resolve would throw.
    EXPECT_EQ(c.TryResolve<Clock>(), nullptr);
}

TEST(Container, MissingContractNamesItAndTheAsker) {
    Engine::DI::Container c;
    c.Bind<NeedsMissing>().AsSingle();
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must name
    // both the missing contract and the type that needed it.
    try {
        c.Resolve<NeedsMissing>();
        FAIL() << "expected a resolve error";
    } catch (const Engine::DI::ResolveError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("IClock"), std::string::npos) << text;
        EXPECT_NE(text.find("NeedsMissing"), std::string::npos) << text;
    }
}

// Writes each call as name.event, from the constructor on, so one journal shows how several
// objects interleave. The journal is held by reference and must outlive the object.
struct Hooked : Engine::DI::IInitializable, Engine::DI::ITickable, Engine::DI::IDisposable {
    Hooked(Journal& j, std::string n) : journal(j), name(std::move(n)) { journal.push_back(name + ".ctor"); }
    void Initialize() override { journal.push_back(name + ".Initialize"); }
    void Tick() override { journal.push_back(name + ".Tick"); }
    void Dispose() override { journal.push_back(name + ".Dispose"); }
    Journal& journal;
    std::string name;
};
struct HookedA : Hooked { HookedA(Journal& j) : Hooked(j, "A") {} };
struct HookedB : Hooked { HookedB(Journal& j) : Hooked(j, "B") {} };
struct Lazy {
    explicit Lazy(Journal& j) { j.push_back("Lazy.ctor"); }
};
struct Eager {
    explicit Eager(Journal& j) { j.push_back("Eager.ctor"); }
};

TEST(Container, HooksRunInBindOrderAndNonLazyIsBuiltAtInstallEnd) {
    Journal journal;
    Engine::DI::Container c;
    c.Bind<Engine::DI::IInitializable, Engine::DI::ITickable, Engine::DI::IDisposable, HookedB>()
        .To<HookedB>()
        .FromMethod([&](Engine::DI::Container&) { return std::make_shared<HookedB>(journal); });
    // Nothing resolves this binding and it is not marked NonLazy, so "Lazy.ctor" must be absent
    // from the expected journal.
    c.Bind<Lazy>().FromMethod([&](Engine::DI::Container&) { return std::make_shared<Lazy>(journal); });
    // Bound between the two hooked types so that its constructor entry has to appear between
    // theirs.
    c.Bind<Eager>().FromMethod([&](Engine::DI::Container&) { return std::make_shared<Eager>(journal); }).NonLazy();
    c.Bind<Engine::DI::IInitializable, Engine::DI::ITickable, Engine::DI::IDisposable>()
        .To<HookedA>()
        .FromMethod([&](Engine::DI::Container&) { return std::make_shared<HookedA>(journal); });
    c.ResolveRoots();
    c.Initialize();
    c.Tick();
    c.Dispose();
    // The second call must add nothing: each object's Dispose appears once in the expected
    // journal.
    c.Dispose();
    EXPECT_EQ(journal, (Journal{"B.ctor", "Eager.ctor", "A.ctor", "B.Initialize", "A.Initialize", "B.Tick",
                                "A.Tick", "B.Dispose", "A.Dispose"}));
}

TEST(Container, ATransientUnderSeveralHooksIsOneObjectDisposedWithTheScene) {
    Journal journal;
    int alive = 0;
    struct Counted : Hooked {
        Counted(Journal& j, int& a) : Hooked(j, "T"), alive(a) { ++alive; }
        ~Counted() override { --alive; }
        int& alive;
    };
    {
        Engine::DI::Container c;
        // One transient binding under two contracts. Building an object per contract would log
        // "T.ctor" twice and raise the count to 2.
        c.Bind<Engine::DI::IInitializable, Engine::DI::IDisposable>()
            .To<Counted>()
            .FromMethod([&](Engine::DI::Container&) { return std::make_shared<Counted>(journal, alive); })
            .AsTransient();
        c.ResolveRoots();
        c.Initialize();
        c.Dispose();
        // Dispose runs the hook but does not destroy the object; that happens when the container
        // goes.
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(journal, (Journal{"T.ctor", "T.Initialize", "T.Dispose"}));
    EXPECT_EQ(alive, 0);
}

// --- scene injection ---

class Greeter : public Engine::Behaviour {
public:
    // Receives its dependencies the way a constructor would, with a required reference and an
    // optional pointer, and records whether Awake had already happened.
    void Construct(IClock& clock, ITicker* optional) {
        ++constructed;
        clockValue = clock.Now();
        sawOptional = optional != nullptr;
        wokenAtInjection = HasAwoken();
    }
    // The clock reads 42 only if Construct ran first, so this flag captures the order.
    void Awake() override { awokeAfter = clockValue == 42; }
    int clockValue = 0;
    int constructed = 0;
    // This flag and the next start at the value the test rejects, so a Construct that never ran
    // cannot pass.
    bool sawOptional = true;
    bool wokenAtInjection = true;
    bool awokeAfter = false;
};

class Marker : public Engine::Component {};

// Stands in the scene as a component and fills its container. The template pointer is borrowed and
// may be null, in which case no template binding is made.
class TestInstaller : public Engine::DI::MonoInstaller {
public:
    explicit TestInstaller(const Engine::Template* curtain) : curtain_(curtain) {}

protected:
    void InstallBindings() override {
        auto& c = GetContainer();
        c.Bind<IClock>().To<Clock>().AsSingle();
        c.Bind<Marker>().FromComponentInHierarchy();
        if (curtain_) c.Bind<Greeter>().FromComponentInNewTemplate(*curtain_).WithId("fromTemplate");
    }

private:
    const Engine::Template* curtain_;
};

TEST(ContainerScene, SceneObjectsAreInjectedBeforeTheyWake) {
    Engine::Host host;
    host.Scenes().Register("A", [](Engine::Scene& s) {
        s.CreateGameObject("root").AddComponent<TestInstaller>(nullptr);
        auto& hidden = s.CreateGameObject("hidden");
        // Deactivated so that the hierarchy lookup for Marker has to search inactive objects as
        // well.
        hidden.SetActive(false);
        hidden.AddComponent<Marker>();
        s.CreateGameObject("greeter").AddComponent<Greeter>();
    });
    host.Scenes().LoadScene("A");
    Engine::Scene& scene = *host.Scenes().ActiveScene();
    auto* greeter = scene.FindFirst<Greeter>();
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->clockValue, 42);
    EXPECT_EQ(greeter->constructed, 1);
    // The greeter was injected while loading, so asking again by hand must leave the counter at 1.
    scene.Container()->InjectGameObject(greeter->GetGameObject());
    EXPECT_EQ(greeter->constructed, 1) << "an object is injected once";
    EXPECT_FALSE(greeter->sawOptional);
    EXPECT_FALSE(greeter->wokenAtInjection);
    EXPECT_TRUE(greeter->awokeAfter);
    // From the hierarchy, inactive objects included.
    EXPECT_EQ(&scene.Container()->Resolve<Marker>(), scene.Find("hidden", true)->GetComponent<Marker>());
}

TEST(ContainerScene, ComponentFromNewTemplateCopyIsMadeOnFirstUseAndInjected) {
    Engine::Host host;
    const Engine::Template& tmpl =
        host.Templates().Register("Curtain", [](Engine::GameObject& root) { root.AddComponent<Greeter>(); });
    host.Scenes().Register("A", [&](Engine::Scene& s) { s.CreateGameObject("root").AddComponent<TestInstaller>(&tmpl); });
    host.Scenes().LoadScene("A");
    Engine::Scene& scene = *host.Scenes().ActiveScene();
    // The search includes inactive objects, so null means that no copy exists until the first
    // Resolve.
    EXPECT_EQ(scene.FindFirst<Greeter>(true), nullptr);
    Greeter& made = scene.Container()->Resolve<Greeter>("fromTemplate");
    EXPECT_EQ(made.clockValue, 42);
    EXPECT_TRUE(made.awokeAfter);
    // The copy is kept: a second request returns it instead of making another.
    EXPECT_EQ(&scene.Container()->Resolve<Greeter>("fromTemplate"), &made);
}

TEST(ContainerScene, DisposeRunsWhenTheSceneUnloads) {
    // Declared before the host so that it outlives every object that writes to it.
    Journal journal;
    struct Installer : Engine::DI::MonoInstaller {
        explicit Installer(Journal& j) : journal(j) {}
        Journal& journal;
        void InstallBindings() override {
            GetContainer().Bind<Engine::DI::IDisposable>().To<HookedA>().FromMethod(
                [this](Engine::DI::Container&) { return std::make_shared<HookedA>(journal); });
        }
    };
    Engine::Host host;
    host.Scenes().Register("A", [&](Engine::Scene& s) { s.CreateGameObject("i").AddComponent<Installer>(journal); });
    host.Scenes().Register("B", [](Engine::Scene&) {});
    host.Scenes().LoadScene("A");
    // Loading B unloads A, which triggers the dispose. Nothing resolved HookedA by hand, so
    // "A.ctor" also shows that a hook binding is built without being asked for.
    host.Scenes().LoadScene("B");
    EXPECT_EQ(journal, (Journal{"A.ctor", "A.Dispose"}));
}

} // namespace

namespace {

// Adds no bindings, so whatever its scene's container resolves was put there by the engine.
struct EmptyInstaller : Engine::DI::MonoInstaller {
    void InstallBindings() override {}
};

struct UnboundThing {};

// Scene containers see the platform's services as bindings and nothing else of the host.
TEST(ContainerScene, PlatformServicesAreBoundIntoEverySceneContainer) {
    Engine::Host host;
    // Given to the host alone, as the counterexample for the last check.
    host.Provide<UnboundThing>(std::make_shared<UnboundThing>());
    host.Scenes().Register("A", [](Engine::Scene& s) { s.CreateGameObject("i").AddComponent<EmptyInstaller>(); });
    host.Scenes().LoadScene("A");
    Engine::DI::Container& c = *host.Scenes().ActiveScene()->Container();
    // Comparing addresses shows that the scene gets the host's own service and not a second one.
    EXPECT_EQ(&c.Resolve<Engine::IApplication>(), host.Find<Engine::IApplication>());
    EXPECT_EQ(&c.Resolve<Engine::IFileSystem>(), host.Find<Engine::IFileSystem>());
    EXPECT_EQ(&c.Resolve<Engine::IUtcClock>(), host.Find<Engine::IUtcClock>());
    EXPECT_EQ(&c.Resolve<Engine::IStoredSettings>(), host.Find<Engine::IStoredSettings>());
    EXPECT_EQ(&c.Resolve<Engine::SceneManager>(), &host.Scenes());
    EXPECT_EQ(c.TryResolve<UnboundThing>(), nullptr) << "only the platform services are bound";
}

TEST(ContainerScene, AHostWithoutPlatformServicesBindsOnlyItsScenes) {
    Engine::HostOptions options;
    options.WithoutPlatformServices = true;
    Engine::Host host(options);
    host.Scenes().Register("A", [](Engine::Scene& s) { s.CreateGameObject("i").AddComponent<EmptyInstaller>(); });
    host.Scenes().LoadScene("A");
    Engine::DI::Container& c = *host.Scenes().ActiveScene()->Container();
    EXPECT_EQ(c.TryResolve<Engine::IApplication>(), nullptr);
    // The scene manager belongs to the host itself, so it stays bound even when the platform
    // services are left out.
    EXPECT_EQ(&c.Resolve<Engine::SceneManager>(), &host.Scenes());
}

} // namespace
