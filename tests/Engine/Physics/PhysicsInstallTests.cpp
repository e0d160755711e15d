/*
 * Checks how a physics backend is attached to a host and how the engine passes on the trigger
 * contacts it reports. A scripted server stands in for a real simulation: a test fills its contact
 * list, the host's step collects the list, and Listener behaviours write what they are told into
 * one shared list of strings. That list shows both who was told and in which order. The other
 * tests cover the refusals: a query without a server, a null server and a second server.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CollisionFilter.h"
#include "Engine/Physics/IPhysicsServer.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"

namespace {

// A world that finds nothing and reports the contacts a test scripts for the next step.
class ScriptedServer final : public Engine::IPhysicsServer {
public:
    // Contacts for one step only: Step hands them over and empties the list. They point at
    // colliders the scene created.
    std::vector<Engine::TriggerContact> NextContacts;
    int Steps = 0;

    void Register(Engine::Collider&) override {}
    void Unregister(Engine::Collider&) override {}
    void Refresh(Engine::Collider&) override {}
    void RigidbodyChanged(Engine::Rigidbody&) override {}
    Engine::CharacterMoveResult MoveCharacter(Engine::CharacterController&, const glm::vec3&) override { return {}; }
    // Adds to the caller's list without clearing it. Emptying the script afterwards means a second
    // step reports nothing unless the test fills it again.
    void Step(float, std::vector<Engine::TriggerContact>& contacts) override {
        ++Steps;
        contacts.insert(contacts.end(), NextContacts.begin(), NextContacts.end());
        NextContacts.clear();
    }
    void SyncTransforms() override {}
    glm::vec3 Gravity() const override { return {}; }
    void SetGravity(const glm::vec3&) override {}
    bool QueriesHitTriggers() const override { return true; }
    void SetQueriesHitTriggers(bool) override {}
    // The interface returns a reference, so even a server that simulates nothing has to hold a
    // real filter.
    Engine::CollisionFilter& Filter() override { return filter_; }
    // This and the queries below report no hits and leave their output arguments untouched.
    bool RaycastNearest(const Engine::Ray&, float, Engine::RaycastHit&, std::uint32_t,
                        Engine::QueryTriggerInteraction) override {
        return false;
    }
    int Raycast(const Engine::Ray&, float, Engine::QueryResults<Engine::RaycastHit>&, std::uint32_t,
                Engine::QueryTriggerInteraction) override {
        return 0;
    }
    int SphereCast(const glm::vec3&, float, const glm::vec3&, float, Engine::QueryResults<Engine::RaycastHit>&,
                   std::uint32_t, Engine::QueryTriggerInteraction) override {
        return 0;
    }
    bool SphereCastNearest(const glm::vec3&, float, const glm::vec3&, float, Engine::RaycastHit&, std::uint32_t,
                           Engine::QueryTriggerInteraction) override {
        return false;
    }
    int OverlapSphere(const glm::vec3&, float, Engine::QueryResults<Engine::Collider*>&, std::uint32_t,
                      Engine::QueryTriggerInteraction) override {
        return 0;
    }
    int OverlapCapsule(const glm::vec3&, const glm::vec3&, float, Engine::QueryResults<Engine::Collider*>&,
                       std::uint32_t, Engine::QueryTriggerInteraction) override {
        return 0;
    }
    int OverlapBox(const glm::vec3&, const glm::vec3&, const glm::quat&, Engine::QueryResults<Engine::Collider*>&,
                   std::uint32_t, Engine::QueryTriggerInteraction) override {
        return 0;
    }

private:
    Engine::CollisionFilter filter_;
};

// Writes down each trigger message and can then fail on purpose. Heard is borrowed and must be set
// before the first contact, because Hear uses it unchecked.
class Listener : public Engine::Behaviour {
public:
    std::vector<std::string>* Heard = nullptr;
    bool Throws = false;
    void OnTriggerEnter(Engine::Collider& other) override { Hear("Enter", other); }
    void OnTriggerStay(Engine::Collider& other) override { Hear("Stay", other); }
    void OnTriggerExit(Engine::Collider& other) override { Hear("Exit", other); }

private:
    // The entry is written before the throw, so a failing listener still shows that it was called.
    // A line reads receiver, phase, other, as in "Gate Enter Zombie".
    void Hear(const char* phase, Engine::Collider& other) {
        Heard->push_back(GetGameObject().Name() + " " + phase + " " + other.GetGameObject().Name());
        if (Throws) throw std::runtime_error("listener fault");
    }
};

// The scene's builder adds nothing, so what a test finds there is what it created. The result is
// dereferenced at once, which relies on LoadScene having made the scene active by the time it
// returns.
Engine::Scene& LoadEmptyScene(Engine::Host& host) {
    host.Scenes().Register("Empty", [](Engine::Scene&) {});
    host.Scenes().LoadScene("Empty");
    return *host.Scenes().ActiveScene();
}

TEST(PhysicsInstall, AHostWithoutAServerRefusesPhysicsInsteadOfMakingOne) {
    Engine::Host host;
    LoadEmptyScene(host);
    EXPECT_EQ(host.Find<Engine::IPhysicsServer>(), nullptr);
    EXPECT_THROW(Engine::Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1)), Engine::InvalidOperationError);
    // Asked again after the failed query, to show that the query did not leave a server behind.
    EXPECT_EQ(host.Find<Engine::IPhysicsServer>(), nullptr);
}

TEST(PhysicsInstall, OneServerPerHostAndNeverANullOne) {
    Engine::Host host;
    EXPECT_THROW(Engine::Physics::Install(host, nullptr), Engine::ArgumentNullError);
    // This must succeed after the null attempt, so a refused call may not count as an
    // installation.
    Engine::Physics::Install(host, std::make_shared<ScriptedServer>());
    EXPECT_THROW(Engine::Physics::Install(host, std::make_shared<ScriptedServer>()), Engine::InvalidOperationError);
}

// Whatever the backend, the engine steps it once a frame and hands its contacts to both
// objects' behaviours in the order reported; a throwing behaviour does not stop the rest.
TEST(PhysicsInstall, TheEngineDeliversTheServersTriggerContactsToBothSides) {
    Engine::Host host;
    Engine::CaptureLogScope quiet;
    auto server = std::make_shared<ScriptedServer>();
    Engine::Physics::Install(host, server);
    Engine::Scene& scene = LoadEmptyScene(host);
    std::vector<std::string> heard;
    // Builds an object with a listener and a collider and returns the collider, since contacts
    // name colliders and not objects. Each listener shares the one list, which keeps the order
    // across objects.
    const auto object = [&](const std::string& name, bool throws) -> Engine::Collider& {
        Engine::GameObject& go = scene.CreateGameObject(name);
        auto& listener = go.AddComponent<Listener>();
        listener.Heard = &heard;
        listener.Throws = throws;
        return go.AddComponent<Engine::BoxCollider>();
    };
    // The gate throws on every message, so whatever is heard after its first one proves that
    // delivery went on.
    Engine::Collider& gate = object("Gate", true);
    Engine::Collider& zombie = object("Zombie", false);
    Engine::Collider& gone = object("Gone", false);

    server->NextContacts = {{Engine::TriggerPhase::Enter, &gate, &zombie},
                            {Engine::TriggerPhase::Stay, &gate, &gone},
                            {Engine::TriggerPhase::Exit, &zombie, &gate}};
    // Destroyed after the script was written, so the Stay contact names a collider whose object is
    // gone by the time of the step. Neither side may hear of it.
    Engine::Destroy(gone.GetGameObject());
    // Opened just before the steps, so the check below looks only at what they log.
    Engine::CaptureLogScope log;
    host.Step(1.0f / 60.0f);
    // The script is empty by now, so this step raises the count to 2 but adds nothing to the list.
    host.Step(1.0f / 60.0f);

    EXPECT_EQ(server->Steps, 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "listener fault"));
    // Within a contact the first collider's object is told first: the Exit lists the zombie before
    // the gate, and so does the result.
    EXPECT_EQ(heard, (std::vector<std::string>{"Gate Enter Zombie", "Zombie Enter Gate", "Zombie Exit Gate",
                                               "Gate Exit Zombie"}));
}

} // namespace
