/*
 * Checks which overlaps between colliders are reported as trigger events, to whom and when. Probes
 * on the zone and on its visitor write their enter and exit events into one journal owned by the
 * fixture, while stays are only counted. A test places the objects, steps frames and compares the
 * journal, clearing it between phases so that each comparison sees new entries only. The two sides
 * of a contact may be told in either order, so pairs are compared without regard to order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "PhysicsTestWorld.h"

namespace {

using Journal = std::vector<std::string>;
using testing::UnorderedElementsAre;

// Records "<own name> <Event> <other's name>" for enter and exit, and counts stays.
class ContactProbe : public Engine::Behaviour {
public:
    // The probe keeps a reference to the journal, so the journal must stay alive for as long as
    // events can arrive.
    explicit ContactProbe(Journal& journal) : journal_(journal) {}
    int Stays = 0;
    // Optional hook that runs after the enter event is in the journal, so a hook that throws still
    // leaves its entry behind.
    std::function<void()> OnEnter;
    void OnTriggerEnter(Engine::Collider& other) override {
        journal_.push_back(Name() + " Enter " + other.Name());
        if (OnEnter) OnEnter();
    }
    void OnTriggerStay(Engine::Collider&) override { ++Stays; }
    void OnTriggerExit(Engine::Collider& other) override { journal_.push_back(Name() + " Exit " + other.Name()); }

private:
    Journal& journal_;
};

class TriggerTest : public PhysicsTestWorld {
protected:
    // A trigger volume 2 m wide around the origin.
    Engine::BoxCollider& Zone() {
        // Two metres wide and centred on the origin, the box reaches from -1 to 1 on each axis.
        auto& zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f));
        zone.SetIsTrigger(true);
        zoneProbe = &zone.GetGameObject().AddComponent<ContactProbe>(journal);
        return zone;
    }
    // A small sphere moved by code, like a pea, with a kinematic body.
    Engine::GameObject& Pea(const glm::vec3& position) {
        Engine::GameObject& pea = Object("Pea", position);
        pea.AddComponent<Engine::SphereCollider>(0.15f);
        pea.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
        peaProbe = &pea.AddComponent<ContactProbe>(journal);
        return pea;
    }

    Journal journal;
    // Null until Zone() has run, and replaced by each further call. The same goes for peaProbe and
    // Pea().
    ContactProbe* zoneProbe = nullptr;
    ContactProbe* peaProbe = nullptr;
};

TEST_F(TriggerTest, EnterAndExitReachBothObjectsOnceEach) {
    Zone();
    Engine::GameObject& pea = Pea({-5, 0, 0});
    Frames(2);
    EXPECT_TRUE(journal.empty());

    // Fly through the zone by transform, 0.25 m a frame.
    for (int i = 0; i < 40; ++i) {
        // Forty steps of 0.25 take the pea from x = -5 to x = 5. With its radius of 0.15 it
        // touches the zone while |x| is below 1.15, so it enters at -1.0 and is first outside
        // again at 1.25.
        pea.GetTransform().Translate({0.25f, 0, 0}, true);
        Frames(1);
    }
    ASSERT_EQ(journal.size(), 4u);
    // Both enters must come before both exits, but within each pair either side may be first.
    EXPECT_THAT(Journal(journal.begin(), journal.begin() + 2), UnorderedElementsAre("Zone Enter Pea", "Pea Enter Zone"));
    EXPECT_THAT(Journal(journal.begin() + 2, journal.end()), UnorderedElementsAre("Zone Exit Pea", "Pea Exit Zone"));
    // Inside for x in [-1.15, 1.15]: about nine frames after the entering one.
    EXPECT_GE(zoneProbe->Stays, 7);
    // A contact that lasts has to be reported to both sides in the same frames.
    EXPECT_EQ(zoneProbe->Stays, peaProbe->Stays);
}

TEST_F(TriggerTest, OnlyPairsWithATriggerAndSomethingMovedByBodyOrControllerReport) {
    struct Case {
        const char* Name;
        std::function<void(Engine::GameObject& visitor, Engine::BoxCollider& zone)> Setup;
        bool Reports;
    };
    // The layer lambdas capture this index by reference, which works because they run inside this
    // test.
    const int enemy = Engine::Layers::NameToLayer("Enemy");
    const Case cases[] = {
        {"kinematic body", [](Engine::GameObject& v, Engine::BoxCollider&) {
             v.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
         }, true},
        {"character controller", [](Engine::GameObject& v, Engine::BoxCollider&) {
             // With the sphere switched off, the controller is the only shape on the visitor that
             // can touch the zone.
             v.GetComponent<Engine::Collider>()->SetEnabled(false);
             v.AddComponent<Engine::CharacterController>(0.3f, 1.0f);
         }, true},
        {"body on the parent", [](Engine::GameObject& v, Engine::BoxCollider&) {
             // The body sits on the holder while the collider sits on its child, so the report
             // depends on finding a body further up the hierarchy.
             v.GetTransform().Parent()->GetGameObject().AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
         }, true},
        {"nothing moves it", [](Engine::GameObject&, Engine::BoxCollider&) {}, false},
        {"zone is no trigger", [](Engine::GameObject& v, Engine::BoxCollider& zone) {
             v.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
             zone.SetIsTrigger(false);
         }, false},
        {"layers ignore each other", [&](Engine::GameObject& v, Engine::BoxCollider&) {
             v.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
             v.SetLayer(enemy);
             // This changes a setting shared by the whole physics world, not by this visitor, so
             // it is undone at the end of each case.
             Engine::Physics::IgnoreLayerCollision(0, enemy);
         }, false},
        {"zone excludes the visitor's layer", [&](Engine::GameObject& v, Engine::BoxCollider& zone) {
             v.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
             v.SetLayer(enemy);
             // The exclusion is a bit mask with one bit per layer, hence the shift by the layer
             // index.
             zone.SetExcludeLayers(1u << enemy);
         }, false},
        {"ignored pair", [](Engine::GameObject& v, Engine::BoxCollider& zone) {
             v.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
             Engine::Physics::IgnoreCollision(*v.GetComponent<Engine::Collider>(), zone);
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Drops whatever the clean-up of the previous case may have written.
        journal.clear();
        auto& zone = Zone();
        Engine::GameObject& holder = Object("Holder", {0, 0, 0});
        Engine::GameObject& visitor = holder.CreateChild("Visitor");
        // The visitor starts at the origin, inside the zone, so one frame is enough for a report.
        visitor.AddComponent<Engine::SphereCollider>(0.2f);
        visitor.AddComponent<ContactProbe>(journal);
        c.Setup(visitor, zone);
        Frames(1);
        if (c.Reports) {
            EXPECT_THAT(journal, UnorderedElementsAre("Zone Enter Visitor", "Visitor Enter Zone"));
        } else {
            // The message is evaluated only when the check fails, that is when the journal has an
            // entry, so front() is not called on an empty vector.
            EXPECT_TRUE(journal.empty()) << journal.front();
        }
        Engine::Physics::IgnoreLayerCollision(0, enemy, false);
        Engine::Destroy(zone.GetGameObject());
        Engine::Destroy(holder);
        // Gives the destroyed objects a frame to leave the world before the next case builds its
        // own at the same place.
        Frames(1);
    }
}

TEST_F(TriggerTest, SwitchingAColliderOffEndsItsContacts) {
    Zone();
    Engine::GameObject& pea = Pea({0, 0, 0});
    Frames(3);
    // Three frames inside give just the two enters, since stays are counted and not written to the
    // journal.
    ASSERT_EQ(journal.size(), 2u);
    journal.clear();

    pea.GetComponent<Engine::SphereCollider>()->SetEnabled(false);
    Frames(1);
    EXPECT_THAT(journal, UnorderedElementsAre("Zone Exit Pea", "Pea Exit Zone"));
    journal.clear();
    // The exit is reported once and not repeated while the collider stays off.
    Frames(3);
    EXPECT_TRUE(journal.empty());

    // Nothing has moved, yet switching the collider on starts a new contact with its own enter
    // events.
    pea.GetComponent<Engine::SphereCollider>()->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(journal, UnorderedElementsAre("Zone Enter Pea", "Pea Enter Zone"));
    journal.clear();

    // A destroyed visitor cannot be handed to anyone, so its contact just ends.
    Engine::Destroy(pea);
    Frames(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TriggerTest, AFailingHandlerIsLoggedAndTheOtherSideStillHears) {
    Zone();
    Pea({0, 0, 0});
    // The zone's entry is written before this throws. The pea's entry shows that the exception did
    // not stop delivery to the other side, whichever was called first.
    zoneProbe->OnEnter = [] { throw std::runtime_error("zone broke"); };
    Engine::CaptureLogScope log;
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "zone broke"));
    EXPECT_THAT(journal, UnorderedElementsAre("Zone Enter Pea", "Pea Enter Zone"));
}

TEST_F(TriggerTest, NoContactsWhileTimeStands) {
    Zone();
    Engine::GameObject& pea = Pea({-5, 0, 0});
    Engine::Time::SetTimeScale(0.0f);
    // The pea is put inside the zone while the scale is 0. The overlap must stay unreported for
    // three frames and then give both enters in the first frame with time running.
    pea.GetTransform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_TRUE(journal.empty());
    Engine::Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_EQ(journal.size(), 2u);
}

} // namespace
