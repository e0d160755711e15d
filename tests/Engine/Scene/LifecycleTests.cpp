/*
 * Checks the order in which a scene's components receive their hooks, and what happens when
 * objects are deactivated, destroyed, unloaded, copied from a template or kept across a scene
 * switch. Scenes are registered as named builder callbacks, so their objects come into being on
 * loading, not on registration. Probes append their hooks to one shared journal, which most tests
 * compare with an exact sequence after loading a scene or stepping the host. Clearing the journal
 * between steps keeps the hooks of one step apart from earlier ones. The final test drives the
 * host's static load hooks and needs no scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"

namespace {

using Journal = std::vector<std::string>;

// Records every hook as "<name>.<Hook>".
class Probe : public Engine::Behaviour {
public:
    // The journal is held by reference and must outlive the probe. The name is the probe's own and
    // may differ from that of its game object.
    Probe(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    // Optional callbacks, run after the hook has been recorded, so the entry is in the journal
    // even if the callback throws or deactivates the object.
    std::function<void(Probe&)> OnAwake;
    std::function<void(Probe&)> OnUpdate;

    void Awake() override {
        Log("Awake");
        if (OnAwake) OnAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (OnUpdate) OnUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) { journal_.push_back(name_ + "." + hook); }
    Journal& journal_;
    std::string name_;
};

class LifecycleTest : public ::testing::Test {
protected:
    Journal journal; // outlives the host, whose shutdown still calls the probes
    Engine::Host host;
    // Bound to host by its initialiser, so it has to be declared after it.
    Engine::SceneManager& scenes = host.Scenes();

    // Loading runs only Awake and OnEnable; Start and the update hooks wait for a frame.
    void Frame() { host.Step(1.0f / 60.0f); }
};

TEST_F(LifecycleTest, SceneObjectsWakeEnableStartThenUpdate) {
    scenes.Register("A", [this](Engine::Scene& s) {
        s.CreateGameObject("one").AddComponent<Probe>(journal, "one");
        s.CreateGameObject("two").AddComponent<Probe>(journal, "two");
    });
    scenes.LoadScene("A");
    // Awake and OnEnable are paired per object: "one" finishes both before "two" wakes. In the
    // frame below, each hook instead reaches both objects before the next hook begins.
    EXPECT_EQ(journal, (Journal{"one.Awake", "one.OnEnable", "two.Awake", "two.OnEnable"}));
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (Journal{"one.Start", "two.Start", "one.Update", "two.Update", "one.LateUpdate",
                                "two.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingInAwakeSkipsEnableAndLaterComponents) {
    scenes.Register("A", [this](Engine::Scene& s) {
        auto& go = s.CreateGameObject("obj");
        auto& first = go.AddComponent<Probe>(journal, "first");
        // Attached after AddComponent has returned and still expected to take effect, because
        // Awake waits until the builder has finished.
        first.OnAwake = [](Probe& p) { p.GetGameObject().SetActive(false); };
        go.AddComponent<Probe>(journal, "second");
    });
    scenes.LoadScene("A");
    Frame();
    // Deactivating the object inside the first Awake cuts its wake-up short: no OnEnable for
    // first, no Awake for second, and nothing more in the frame.
    EXPECT_EQ(journal, (Journal{"first.Awake"}));

    journal.clear();
    // The object is inactive here, and Find with true still returns it. SetActive runs the hooks
    // before it returns, so no frame is needed.
    scenes.ActiveScene()->Find("obj", true)->SetActive(true);
    // Awake runs once; the second component wakes on this activation.
    EXPECT_EQ(journal, (Journal{"first.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateDisablesAtOnceAndDestroysAtEndOfFrame) {
    Probe* victim = nullptr;
    scenes.Register("A", [&](Engine::Scene& s) {
        auto& killer = s.CreateGameObject("killer").AddComponent<Probe>(journal, "killer");
        victim = &s.CreateGameObject("victim").AddComponent<Probe>(journal, "victim");
        killer.OnUpdate = [&](Probe&) {
            // The Update pass is still running, so victim.OnDisable follows killer.Update directly
            // and victim.Update is skipped. OnDestroy comes only after the LateUpdate pass.
            if (victim) Engine::Destroy(victim->GetGameObject());
            // Keeps a later Update from going through a pointer to a component freed at the end of
            // this frame.
            victim = nullptr;
        };
    });
    scenes.LoadScene("A");
    Frame();
    const Journal expected{"killer.Awake", "killer.OnEnable", "victim.Awake", "victim.OnEnable",
                           "killer.Start", "victim.Start",   "killer.Update", "victim.OnDisable",
                           "killer.LateUpdate", "victim.OnDestroy"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(scenes.ActiveScene()->Find("victim", true), nullptr);
}

TEST_F(LifecycleTest, UnloadDisablesEverythingBeforeDestroyingAnything) {
    scenes.Register("A", [this](Engine::Scene& s) {
        s.CreateGameObject("one").AddComponent<Probe>(journal, "one");
        s.CreateGameObject("two").AddComponent<Probe>(journal, "two");
    });
    scenes.Register("B", [](Engine::Scene&) {});
    scenes.LoadScene("A");
    Frame();
    journal.clear();
    // Outside a frame the switch is complete when LoadScene returns. B is empty, so the entries
    // below all come from unloading A.
    scenes.LoadScene("B");
    EXPECT_EQ(journal, (Journal{"one.OnDisable", "two.OnDisable", "one.OnDestroy", "two.OnDestroy"}));
}

TEST_F(LifecycleTest, HookExceptionIsLoggedWithObjectNameAndFrameGoesOn) {
    Engine::CaptureLogScope log;
    scenes.Register("A", [this](Engine::Scene& s) {
        auto& bad = s.CreateGameObject("Faulty").AddComponent<Probe>(journal, "bad");
        // The probe records bad.Update before this throws.
        bad.OnUpdate = [](Probe&) { throw std::runtime_error("boom"); };
        s.CreateGameObject("Fine").AddComponent<Probe>(journal, "fine");
    });
    scenes.LoadScene("A");
    Frame();
    // The message carries the game object's name, Faulty, not the probe's name, bad.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "Update of 'Faulty'"));
    EXPECT_TRUE(log.Contains("boom"));
    // LateUpdate follows the whole Update pass, so this entry shows that the exception stopped
    // neither the pass nor the frame.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "fine.LateUpdate"), journal.end());
}

TEST_F(LifecycleTest, DisabledComponentWakesButIsNotEnabledOrUpdated) {
    scenes.Register("A", [this](Engine::Scene& s) {
        // Disabled while the scene is being built, before any hook runs. The object is active, so
        // the component still wakes, but OnEnable, Start and the updates are held back.
        s.CreateGameObject("obj").AddComponent<Probe>(journal, "p").SetEnabled(false);
    });
    scenes.LoadScene("A");
    Frame();
    EXPECT_EQ(journal, (Journal{"p.Awake"}));
    journal.clear();
    scenes.ActiveScene()->Find("obj")->GetComponent<Probe>()->SetEnabled(true);
    Frame();
    EXPECT_EQ(journal, (Journal{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, TemplateCopyIsBuiltInactiveThenWakesUnderItsParent) {
    // Holds what the Instantiate callback saw: the copy's active state, then whatever the journal
    // contained at that moment.
    Journal seenAtInject;
    const Engine::Template& tmpl = host.Templates().Register("Thing", [this](Engine::GameObject& root) {
        root.AddComponent<Probe>(journal, "copy");
        root.CreateChild("child").SetActive(false);
    });
    scenes.Register("A", [](Engine::Scene& s) { s.CreateGameObject("parent"); });
    scenes.LoadScene("A");
    Engine::Scene& scene = *scenes.ActiveScene();
    Engine::Transform& parent = scene.Find("parent")->GetTransform();
    // Moves the parent off the origin so that world and local positions of the copy differ.
    parent.SetPosition({10, 0, 0});

    Engine::GameObject& copy = tmpl.Instantiate(scene, &parent, {1, 2, 3}, glm::quat(1, 0, 0, 0),
                                                [&](Engine::GameObject& go) {
                                                    seenAtInject.push_back(go.ActiveInHierarchy() ? "active" : "inactive");
                                                    seenAtInject.insert(seenAtInject.end(), journal.begin(), journal.end());
                                                });
    // A hook run before the callback would have added its entry after "inactive". The copy is
    // therefore complete but still asleep when the callback gets it.
    EXPECT_EQ(seenAtInject, (Journal{"inactive"}));
    EXPECT_EQ(journal, (Journal{"copy.Awake", "copy.OnEnable"}));
    EXPECT_EQ(copy.Parent(), &parent.GetGameObject());
    // The position given to Instantiate is in world space: under a parent at x = 10, world x = 1
    // becomes local x = 1 - 10 = -9.
    EXPECT_NEAR(copy.GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(copy.GetTransform().LocalPosition().x, -9.0f, 1e-5f);
    EXPECT_FALSE(copy.GetTransform().Find("child")->GetGameObject().ActiveSelf());
    // The prototype never wakes.
    journal.clear();
    (void)tmpl.Prototype();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesASceneSwitch) {
    scenes.Register("A", [this](Engine::Scene& s) {
        // Marked while A is still being built; after the switch to B the object is found in the
        // persistent scene.
        Engine::DontDestroyOnLoad(s.CreateGameObject("kept"));
        s.CreateGameObject("gone").AddComponent<Probe>(journal, "gone");
    });
    scenes.Register("B", [](Engine::Scene&) {});
    scenes.LoadScene("A");
    scenes.LoadScene("B");
    EXPECT_NE(scenes.PersistentScene().Find("kept"), nullptr);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "B");
}

TEST_F(LifecycleTest, WeakRefGoesNullWhenObjectIsFreed) {
    scenes.Register("A", [](Engine::Scene& s) { s.CreateGameObject("x"); });
    scenes.LoadScene("A");
    Engine::WeakRef<Engine::GameObject> ref(scenes.ActiveScene()->Find("x"));
    ASSERT_TRUE(ref);
    // With no frame running, the object is freed at once, so ref is already null on the next line.
    Engine::Destroy(*ref);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    scenes.Register("A", [](Engine::Scene& s) { s.CreateGameObject("x"); });
    scenes.LoadScene("A");
    Engine::WeakRef<Engine::GameObject> ref(scenes.ActiveScene()->Find("x"));
    Engine::Destroy(*ref, 0.5f);
    host.RunFrames(20, 0.02f); // 0.4 s
    EXPECT_TRUE(ref);
    // Brings the total to 26 x 0.02 = 0.52 s. Five steps would land on the 0.5 s delay itself,
    // where rounding could decide the result.
    host.RunFrames(6, 0.02f);
    EXPECT_FALSE(ref);
}

} // namespace

namespace {

TEST_F(LifecycleTest, RefusedLoadsTellTheCaller) {
    scenes.Register("A", [this](Engine::Scene& s) { s.CreateGameObject("one").AddComponent<Probe>(journal, "one"); });
    EXPECT_TRUE(scenes.LoadScene("A"));
    EXPECT_FALSE(scenes.LoadScene("Missing"));
    // A is the only registered scene, so no scene has index 7.
    EXPECT_FALSE(scenes.LoadScene(7));
    ASSERT_NE(scenes.ActiveScene(), nullptr);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "A"); // the running scene stays
}

} // namespace

namespace {

TEST(LoadHooks, RunOnceEachResetsFirstAndAreHandedTheRunningHost) {
    // The hook list is static and outlives any host. It is emptied at both ends because the hooks
    // capture this test's locals by reference.
    Engine::Host::ResetLoadHooksForTests();
    std::vector<std::string> ran;
    Engine::Host* seen = nullptr;
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::BeforeFirstScene, "boot", [&](Engine::Host& host) {
        seen = &host;
        ran.push_back("boot");
    });
    // Registered second but expected to run first: the stage decides the order, not the
    // registration.
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::ResetStatics, "reset", [&] { ran.push_back("reset"); });
    {
        Engine::Host host;
        // The call names no host; the boot hook is handed the one alive at this moment. The second
        // call runs nothing again.
        Engine::Host::RunLoadHooks();
        Engine::Host::RunLoadHooks();
        EXPECT_EQ(seen, &host);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"reset", "boot"}));
    Engine::Host::ResetLoadHooksForTests();
}

} // namespace
