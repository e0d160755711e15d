#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Transform.h"
#include "PhysicsTestWorld.h"

namespace {

// Counts the trigger contacts its object is told of.
class EnterCounter : public Engine::Behaviour {
public:
    int Entered = 0;
    void OnTriggerEnter(Engine::Collider&) override { ++Entered; }
};

// A pea (trigger sphere on a kinematic body) and a zombie (solid capsule, with or without
// a kinematic body), both moved only by setting their transforms, meet head on.
TEST_F(PhysicsTestWorld, KinematicTriggersMovedByTheirTransformsTouchCollidersMovedTheSameWay) {
    struct Case {
        const char* Name;
        bool ZombieBody;
    };
    const Case cases[] = {{"zombie with a kinematic body", true}, {"zombie with a bare collider", false}};
    const int enemy = Engine::Layers::NameToLayer("Enemy");
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::GameObject& pea = Object("Pea", {x, 1.0f, 0.0f});
        pea.AddComponent<Engine::SphereCollider>(0.1f).SetIsTrigger(true);
        auto& body = pea.AddComponent<Engine::Rigidbody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        auto& peaCounter = pea.AddComponent<EnterCounter>();

        Engine::GameObject& zombie = Object("Zombie", {x, 1.0f, 4.0f}, enemy);
        zombie.AddComponent<Engine::CapsuleCollider>();
        if (c.ZombieBody) zombie.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
        x += 10.0f;

        for (int i = 0; i < 60 && peaCounter.Entered == 0; ++i) {
            pea.GetTransform().Translate({0, 0, 0.1f}, true);
            zombie.GetTransform().Translate({0, 0, -0.02f}, true);
            Frames(1);
        }
        EXPECT_EQ(peaCounter.Entered, 1);
    }
}

} // namespace
