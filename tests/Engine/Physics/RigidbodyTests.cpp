/*
 * Drives crates through simulated frames above a ground whose top lies at y = 0 and checks where
 * they end up, how fast they move and what is logged. Each test gets its body from the fixture's
 * crate helper, changes it, steps the world with Frames and then reads the position through the
 * remembered crate pointer. That pointer follows the latest crate, so position checks refer to the
 * last one made. The time scale is global state and is put back after each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Engine/Core/Log.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "PhysicsTestWorld.h"

namespace {

using Engine::Physics;
using Engine::Rigidbody;

class RigidbodyTest : public PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        Ground();
    }
    // Runs even when a check ended the test early, so a scale of 0 cannot freeze the tests that
    // follow.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    Rigidbody& Crate(const glm::vec3& position) {
        crate = &Object("Crate", position);
        crate->AddComponent<Engine::BoxCollider>(glm::vec3(1.0f));
        return crate->AddComponent<Rigidbody>();
    }
    glm::vec3 Position() const { return crate->GetTransform().Position(); }

    Engine::GameObject* crate = nullptr;
};

TEST_F(RigidbodyTest, DynamicBodyFallsAndComesToRestOnTheGround) {
    Rigidbody& body = Crate({0, 3, 0});
    Frames(20);
    EXPECT_LT(Position().y, 2.5f) << "falling";
    EXPECT_LT(body.LinearVelocity().y, -1.0f);

    Frames(300);
    EXPECT_NEAR(Position().y, 0.5f, 0.03f) << "resting on the ground";
    EXPECT_NEAR(glm::length(body.LinearVelocity()), 0.0f, 0.05f);
    EXPECT_TRUE(body.IsSleeping());

    // Queries find the body's collider where the simulation put it.
    Engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.Collider, crate->GetComponent<Engine::BoxCollider>());
    EXPECT_EQ(hit.GetRigidbody(), &body);
    EXPECT_NEAR(hit.Point.y, 1.0f, 0.03f);

    body.WakeUp();
    // The crate rests with its centre at 0.5. Ten frames at about 6 m/s lift it by nearly 1 m less
    // what gravity takes, which puts it above 1.0.
    body.AddForce({0, 6, 0}, Engine::ForceMode::VelocityChange);
    Frames(10);
    EXPECT_GT(Position().y, 1.0f) << "woken and launched";
}

TEST_F(RigidbodyTest, BodiesThatShouldNotFallStayWhereTheyAre) {
    struct Case {
        const char* Name;
        std::function<void(Rigidbody&)> Setup;
        glm::vec3 Expected;
    };
    // Sixty frames make up one second of simulated time, so the drifting body at 1 m/s must end 1
    // m along x.
    const Case cases[] = {
        {"kinematic", [](Rigidbody& b) { b.SetIsKinematic(true); }, {0, 3, 0}},
        {"no gravity", [](Rigidbody& b) { b.SetUseGravity(false); }, {0, 3, 0}},
        {"no gravity, drifting", [](Rigidbody& b) {
             b.SetUseGravity(false);
             b.SetLinearVelocity({1, 0, 0});
         }, {1, 3, 0}},
        {"time stands still", [](Rigidbody&) { Engine::Time::SetTimeScale(0.0f); }, {0, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Rigidbody& body = Crate({0, 3, 0});
        c.Setup(body);
        Frames(60);
        EXPECT_NEAR(glm::length(Position() - c.Expected), 0.0f, 0.02f);
        Engine::Time::SetTimeScale(1.0f);
        // The next case puts its own crate at the same spot, so this one has to go first.
        Engine::Destroy(*crate);
    }
}

TEST_F(RigidbodyTest, SwitchingKinematicOffLetsTheBodyFall) {
    Rigidbody& body = Crate({0, 3, 0});
    body.SetIsKinematic(true);
    Frames(10);
    EXPECT_NEAR(Position().y, 3.0f, 1e-4f);
    body.SetIsKinematic(false);
    Frames(30);
    EXPECT_LT(Position().y, 2.5f);

    // Code may still place a dynamic body; the simulation goes on from there.
    crate->GetTransform().SetPosition({4, 3, 0});
    Frames(1);
    // Before the move the body had fallen below 2.5, so x = 4 with y above 2.5 shows that the new
    // place was taken over, not overwritten by the old simulated one.
    EXPECT_NEAR(Position().x, 4.0f, 1e-3f);
    EXPECT_GT(Position().y, 2.5f);
}

TEST_F(RigidbodyTest, BadValuesAreLoggedAndKept) {
    Rigidbody& body = Crate({0, 3, 0});
    Engine::CaptureLogScope log;
    body.SetMass(-1.0f);
    body.SetLinearVelocity({std::nanf(""), 0, 0});
    body.AddForce({0, INFINITY, 0});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "mass"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "velocity"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "force"));
    EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
    // A NaN or infinity that got into the body would spread to its position within a few steps.
    Frames(5);
    EXPECT_TRUE(Engine::Math::IsFinite(Position()));
}

} // namespace
