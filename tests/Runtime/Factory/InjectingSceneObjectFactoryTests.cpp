/*
 * Spawns registered templates through InjectingSceneObjectFactory in a real host and scene, then
 * checks the copy, the order of events and the handling of a null template, a throwing listener
 * and a parent. The templates mostly carry Part components, which write to a shared journal
 * through the Service injected into them, so the journal shows how injection, waking and spawn
 * notices follow each other. SetUp has to load the scene and bind the Service in its container
 * before a test builds a factory on that container.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Factory/ISceneObjectSpawnListener.h"
#include "Runtime/Factory/InjectingSceneObjectFactory.h"

namespace {

using Runtime::Factory::InjectingSceneObjectFactory;
using Runtime::Factory::ISceneObjectSpawnListener;

using Journal = std::vector<std::string>;

// Points at the fixture's journal instead of holding one, so entries from all injected parts land
// in the same list even if the container were to hand out copies.
struct Service {
    Journal* Calls = nullptr;
};

// Notes when it was injected, woke and heard of its spawn.
class Part : public Engine::Behaviour, public ISceneObjectSpawnListener {
public:
    explicit Part(std::string name, bool throws = false) : name_(std::move(name)), throws_(throws) {}
    void Construct(Service& service) {
        service_ = &service;
        Note("inject");
    }
    void Awake() override { Note("awake"); }
    void OnSpawnedByFactory() override {
        // Noted before the throw, so a listener that fails still leaves its entry.
        Note("spawned");
        if (throws_) throw std::runtime_error("listener broke");
    }

private:
    void Note(const std::string& what) {
        // A part that has not been injected writes nothing. An "awake" entry therefore proves that
        // Construct ran on that part first.
        if (service_) service_->Calls->push_back(name_ + ":" + what);
    }
    std::string name_;
    bool throws_;
    Service* service_ = nullptr;
};

class FactoryTest : public ::testing::Test {
protected:
    Engine::Host host;
    Journal calls;
    Service service{&calls};
    Engine::DI::Container* container = nullptr;

    void SetUp() override {
        host.Scenes().Register("T", [](Engine::Scene&) {});
        host.Scenes().LoadScene("T");
        Engine::Scene& scene = *host.Scenes().ActiveScene();
        // The scene takes ownership here; the raw pointer kept on the next line is good only while
        // the scene holds this container.
        scene.SetContainer(std::make_unique<Engine::DI::Container>(&scene));
        container = scene.Container();
        container->Bind<Service>().FromInstance(service);
    }
};

TEST_F(FactoryTest, InjectsTheCopyThenTellsEveryListenerDepthFirst) {
    const auto& plantTemplate = host.Templates().Register("Plant", [](Engine::GameObject& root) {
        root.AddComponent<Part>("root");
        auto& stem = root.CreateChild("Stem");
        stem.AddComponent<Part>("stem");
        stem.CreateChild("Leaf").AddComponent<Part>("leaf");
        auto& hidden = root.CreateChild("Hidden");
        hidden.AddComponent<Part>("hidden");
        hidden.SetActive(false);
    });
    InjectingSceneObjectFactory factory(*container);
    Engine::GameObject* copy = factory.Spawn(&plantTemplate, {1, 2, 3}, glm::quat(1, 0, 0, 0), nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(1, 2, 3));

    // Four parts give four notices, which must be the last four entries: nothing may be injected
    // or woken after the first listener is told. Depth first puts the grandchild "leaf" ahead of
    // "hidden", the root's second child, and "hidden" is told although it is inactive.
    const Journal spawned(calls.end() - 4, calls.end());
    EXPECT_EQ(spawned, (Journal{"root:spawned", "stem:spawned", "leaf:spawned", "hidden:spawned"}));
    const auto firstSpawn = std::find(calls.begin(), calls.end(), "root:spawned");
    // The search stops at firstSpawn and returns it when nothing is found, so a different result
    // means the entry came before the first notice.
    EXPECT_NE(std::find(calls.begin(), firstSpawn, "root:inject"), firstSpawn);
    EXPECT_NE(std::find(calls.begin(), firstSpawn, "root:awake"), firstSpawn);
}

TEST_F(FactoryTest, ComponentFormReturnsTheCopysComponentAndNullTemplateGivesNull) {
    const auto& plantTemplate = host.Templates().Register("Pea", [](Engine::GameObject& root) {
        root.CreateChild("Body").AddComponent<Part>("body");
    });
    InjectingSceneObjectFactory factory(*container);
    Runtime::Factory::ISceneObjectFactory& asInterface = factory;
    Part* part = asInterface.Spawn<Part>(&plantTemplate, {}, glm::quat(1, 0, 0, 0), nullptr);
    ASSERT_NE(part, nullptr);
    // The part must sit on the copy's own Body, not on the prototype's child.
    EXPECT_NE(&part->GetGameObject(), &plantTemplate.Prototype().GetTransform().GetChild(0)->GetGameObject());

    // Counted after the successful spawn, so the two null calls must add no object at all.
    const std::size_t before = host.Scenes().ActiveScene()->ObjectCount();
    EXPECT_EQ(asInterface.Spawn(nullptr, {}, glm::quat(1, 0, 0, 0), nullptr), nullptr);
    EXPECT_EQ(asInterface.Spawn<Part>(nullptr, {}, glm::quat(1, 0, 0, 0), nullptr), nullptr);
    EXPECT_EQ(host.Scenes().ActiveScene()->ObjectCount(), before);
}

TEST_F(FactoryTest, ThrowingListenerIsLoggedAndTheOthersStillHear) {
    Engine::CaptureLogScope log;
    const auto& plantTemplate = host.Templates().Register("Faulty", [](Engine::GameObject& root) {
        // The root hears first, so its exception comes before the child's turn; "second:spawned"
        // as the last entry shows that the round went on.
        root.AddComponent<Part>("first", true);
        root.CreateChild("Child").AddComponent<Part>("second");
    });
    InjectingSceneObjectFactory factory(*container);
    EXPECT_NE(factory.Spawn(&plantTemplate, {}, glm::quat(1, 0, 0, 0), nullptr), nullptr);
    EXPECT_EQ(calls.back(), "second:spawned");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "listener broke"));
}

TEST_F(FactoryTest, SpawnsUnderTheParent) {
    const auto& plantTemplate = host.Templates().Register("Pot", [](Engine::GameObject&) {});
    auto& shelf = host.Scenes().ActiveScene()->CreateGameObject("Shelf");
    InjectingSceneObjectFactory factory(*container);
    Engine::GameObject* copy = factory.Spawn(&plantTemplate, {0, 1, 0}, glm::quat(1, 0, 0, 0), &shelf.GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), &shelf);
}

} // namespace
