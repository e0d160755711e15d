/*
 * Checks the static Physics queries, namely rays, sphere casts and overlaps, against boxes,
 * spheres, capsules, terrain and meshes placed at known spots. Many tests cast along +z from the
 * origin, so the expected distance is simply the z of the near face. Several tests change a
 * transform, a shape or an active state and query again without running a frame, because a query
 * has to see the world as it is at the call. Others cover full result buffers and bad arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CollisionMesh.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Physics/TerrainCollider.h"
#include "Engine/Physics/TerrainData.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Transform.h"
#include "PhysicsTestWorld.h"

namespace {

using Engine::Collider;
using Engine::Physics;
using Engine::QueryTriggerInteraction;
using Engine::Ray;
using Engine::RaycastHit;

constexpr glm::vec3 Forward(0.0f, 0.0f, 1.0f);

class QueryTest : public PhysicsTestWorld {
protected:
    // Names of the objects hit along +Z from the origin.
    std::set<std::string> HitNames(std::uint32_t mask, QueryTriggerInteraction triggers) {
        // The names go into a set, so tests can compare without caring about the order of hits.
        // This needs a different name for each object, as equal names would merge.
        std::vector<RaycastHit> hits = Physics::RaycastAll(Ray({0, 0, 0}, Forward), 100.0f, mask, triggers);
        std::set<std::string> names;
        for (const auto& h : hits) names.insert(h.Collider->Name());
        return names;
    }
};

// A collider to put on an object at z = 5, with the distance at which a ray from the origin must
// meet it.
struct ShapeCase {
    const char* Name;
    std::function<void(Engine::GameObject&)> Add;
    glm::vec3 Scale;
    float ExpectedDistance;
};

TEST_F(QueryTest, RayHitGivesColliderPointNormalAndDistanceForEachShape) {
    // The distances are 5 minus the shape's reach towards the origin. The scaled box reaches 0.5 *
    // 2 = 1, giving 4. The capsule lies along axis 2, which is z, and its height of 2 includes the
    // caps, giving 4 as well. The offset moves the last box's centre to z = 4 and its face to 3.5.
    const ShapeCase cases[] = {
        {"box", [](Engine::GameObject& go) { go.AddComponent<Engine::BoxCollider>(glm::vec3(1.0f)); }, {1, 1, 1}, 4.5f},
        {"scaled box", [](Engine::GameObject& go) { go.AddComponent<Engine::BoxCollider>(glm::vec3(1.0f)); },
         {2, 2, 2}, 4.0f},
        {"sphere", [](Engine::GameObject& go) { go.AddComponent<Engine::SphereCollider>(0.75f); }, {1, 1, 1}, 4.25f},
        {"capsule along z", [](Engine::GameObject& go) { go.AddComponent<Engine::CapsuleCollider>(0.25f, 2.0f, 2); },
         {1, 1, 1}, 4.0f},
        {"box with centre offset",
         [](Engine::GameObject& go) { go.AddComponent<Engine::BoxCollider>(glm::vec3(1.0f), glm::vec3(0, 0, -1)); },
         {1, 1, 1}, 3.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::GameObject& go = Object(c.Name, {0, 0, 5});
        // The scale is set before the collider is added, so the shape has to take it in from the
        // start.
        go.GetTransform().SetLocalScale(c.Scale);
        c.Add(go);

        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Forward, hit, 20.0f));
        ASSERT_NE(hit.Collider, nullptr);
        EXPECT_EQ(&hit.Collider->GetGameObject(), &go);
        EXPECT_NEAR(hit.Distance, c.ExpectedDistance, 1e-3f);
        EXPECT_NEAR(hit.Point.z, c.ExpectedDistance, 1e-3f);
        EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.GetTransform(), &go.GetTransform());

        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Forward, c.ExpectedDistance - 0.01f)) << "ray shorter than the hit";
        // Starting 0.05 behind the surface, the ray is inside the shape, and nothing else lies
        // ahead that it could hit.
        EXPECT_FALSE(Physics::Raycast(hit.Point + Forward * 0.05f, Forward, 20.0f)) << "a ray from inside misses";
        // Each shape stands in the same place, so one left behind could be hit in place of the
        // next.
        Engine::Destroy(go);
    }
}

TEST_F(QueryTest, RaysHonourLayerMasksAndTriggerModes) {
    const int enemy = Engine::Layers::NameToLayer("Enemy");
    const int ignoreRaycast = Engine::Layers::NameToLayer("Ignore Raycast");
    // The four boxes stand in a row on the ray, and each is there for a different filter: plain
    // layer, named layer, a layer that default casts skip, and trigger.
    Box("default", {0, 0, 2});
    Box("enemy", {0, 0, 4}, glm::vec3(1.0f), enemy);
    Box("hidden", {0, 0, 6}, glm::vec3(1.0f), ignoreRaycast);
    Box("trigger", {0, 0, 8}).SetIsTrigger(true);

    struct Case {
        std::uint32_t Mask;
        QueryTriggerInteraction Triggers;
        bool GlobalHitsTriggers;
        std::set<std::string> Expected;
    };
    const std::uint32_t all = Engine::LayerMask::Everything;
    // The mask 1u is layer 0, which holds both "default" and "trigger" because Box uses that layer
    // unless told otherwise. With UseGlobal the global switch decides about the trigger, while
    // Ignore drops it even though the switch is on.
    const Case cases[] = {
        {all, QueryTriggerInteraction::Collide, true, {"default", "enemy", "hidden", "trigger"}},
        {all, QueryTriggerInteraction::Ignore, true, {"default", "enemy", "hidden"}},
        {Engine::LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::Collide, true,
         {"default", "enemy", "trigger"}},
        {1u << enemy, QueryTriggerInteraction::Collide, true, {"enemy"}},
        {1u, QueryTriggerInteraction::UseGlobal, true, {"default", "trigger"}},
        {1u, QueryTriggerInteraction::UseGlobal, false, {"default"}},
        {Engine::LayerMask::Nothing, QueryTriggerInteraction::Collide, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.Mask << " triggers " << static_cast<int>(c.Triggers)
                                        << " global " << c.GlobalHitsTriggers);
        // Set for every case, so the one that turns it off can't affect those after it.
        Physics::SetQueriesHitTriggers(c.GlobalHitsTriggers);
        EXPECT_EQ(HitNames(c.Mask, c.Triggers), c.Expected);
        // The nearest hit obeys the same rules: the first of the expected along the ray.
        const std::vector<std::string> alongRay = {"default", "enemy", "hidden", "trigger"};
        RaycastHit nearest;
        const bool any = Physics::Raycast({0, 0, 0}, Forward, nearest, 100.0f, c.Mask, c.Triggers);
        // Stops here on a mismatch, because the name check below follows the collider pointer of a
        // hit.
        ASSERT_EQ(any, !c.Expected.empty());
        if (any) {
            // The list is in order of distance, so the first expected name is the nearest allowed
            // box. With only the enemy layer in the mask that is "enemy", although "default"
            // stands in front of it.
            const auto first = std::find_if(alongRay.begin(), alongRay.end(),
                                            [&](const std::string& n) { return c.Expected.count(n) != 0; });
            EXPECT_EQ(nearest.Collider->Name(), *first);
        }
    }
}

TEST_F(QueryTest, FullBuffersAreReportedSoCallersCanGrowThemAndAskAgain) {
    // Unit boxes centred at z = 2, 4 and so on up to 20, with gaps of 1 between them.
    for (int i = 0; i < 10; ++i) Box("box" + std::to_string(i), {0, 0, 2.0f + 2.0f * static_cast<float>(i)});

    std::vector<RaycastHit> hits(4);
    int count = Physics::RaycastNonAlloc(Ray({0, 0, 0}, Forward), hits, 100.0f);
    EXPECT_EQ(count, 4) << "a full buffer reports its own size";
    // A count equal to the buffer's size can mean an exact fit or hits left out, so the loop grows
    // until there is room to spare. Here the size goes 4, 8, 16, and the last call returns 10.
    while (count == static_cast<int>(hits.size())) {
        hits.resize(hits.size() * 2);
        count = Physics::RaycastNonAlloc(Ray({0, 0, 0}, Forward), hits, 100.0f);
    }
    EXPECT_EQ(count, 10);
    std::set<Collider*> unique;
    // Only the first count entries were filled by the last call; the rest of the larger buffer is
    // not part of the result.
    for (int i = 0; i < count; ++i) unique.insert(hits[static_cast<std::size_t>(i)].Collider);
    EXPECT_EQ(unique.size(), 10u) << "one hit per collider";

    std::vector<Collider*> overlaps(3);
    // The second argument holds half extents, so the box spans z = 1 to 21 and touches each of the
    // ten, yet a buffer of three reports three.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 11}, {1, 1, 10}, overlaps), 3);
    EXPECT_EQ(Physics::OverlapBox({0, 0, 11}, {1, 1, 10}).size(), 10u);
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.2f, Forward, 100.0f).size(), 10u);
    std::vector<RaycastHit> sweep(2);
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.2f, Forward, sweep, 100.0f), 2);
}

// Moves its collider onto the ray in Update and casts at once, as zombies and peas do.
class MoveThenCast : public Engine::Behaviour {
public:
    glm::vec3 Target{0.0f};
    // Both flags start as the opposite of what the first frame should give, so an Update that
    // never ran would fail the test.
    bool HitAfterMove = false;
    bool HitBeforeMove = true;
    // The same ray is cast on both sides of the move with no step between them, so any difference
    // comes from the new position alone.
    void Update() override {
        HitBeforeMove = Physics::Raycast({0, 0, 0}, Forward, 20.0f);
        GetTransform().SetPosition(Target);
        HitAfterMove = Physics::Raycast({0, 0, 0}, Forward, 20.0f);
    }
};

TEST_F(QueryTest, QueriesSeeTransformsMovedInTheSameFrame) {
    // Starts 10 to the side of the ray, so the first cast of the first frame has nothing to hit.
    Engine::GameObject& mover = Object("mover", {10, 0, 5});
    mover.AddComponent<Engine::BoxCollider>();
    auto& probe = mover.AddComponent<MoveThenCast>();
    probe.Target = {0, 0, 5};
    Frames(1);
    EXPECT_FALSE(probe.HitBeforeMove);
    EXPECT_TRUE(probe.HitAfterMove);

    // The way back matters too: the collider is still on the ray from the last frame, and must be
    // gone from it straight after the move.
    probe.Target = {10, 0, 5};
    Frames(1);
    EXPECT_TRUE(probe.HitBeforeMove);
    EXPECT_FALSE(probe.HitAfterMove);

    // A parent's move carries its children's colliders along.
    Engine::GameObject& parent = Object("parent", {0, 5, 0});
    Engine::GameObject& child = parent.CreateChild("child");
    // Below the parent at y = 5 this is (0, 5, 5) in the world, well above the ray. Moving the
    // parent to the origin brings it to (0, 0, 5), although the child's own transform is never
    // touched again.
    child.GetTransform().SetLocalPosition({0, 0, 5});
    child.AddComponent<Engine::SphereCollider>(0.5f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Forward, 20.0f));
    parent.GetTransform().SetPosition({0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Forward, hit, 20.0f));
    EXPECT_EQ(&hit.Collider->GetGameObject(), &child);
}

TEST_F(QueryTest, SphereCastsReportStartingOverlapsAtZeroDistanceAndTheNearestSkipsThem) {
    // The cast starts inside this box, which is the case where the list and the nearest query
    // differ.
    Box("around the origin", {0, 0, 0});
    Box("ahead", {0, 0, 5});

    std::vector<RaycastHit> hits(8);
    const int count = Physics::SphereCastNonAlloc({0, 0, 0}, 0.15f, Forward, hits, 10.0f);
    ASSERT_EQ(count, 2);
    // Sorted here so that the checks don't depend on the order in which hits are returned. Only
    // the filled part is sorted, since the unused entries would mix in with it.
    std::sort(hits.begin(), hits.begin() + count, [](auto& a, auto& b) { return a.Distance < b.Distance; });
    EXPECT_EQ(hits[0].Collider->Name(), "around the origin");
    EXPECT_FLOAT_EQ(hits[0].Distance, 0.0f);
    // With no surface crossed there is no contact normal to take, so the reverse of the cast
    // direction is expected.
    EXPECT_EQ(hits[0].Normal, -Forward);
    EXPECT_EQ(hits[1].Collider->Name(), "ahead");
    // The distance is how far the sphere's centre travels: the near face is at 4.5 and the centre
    // stops one radius earlier, at 4.35.
    EXPECT_NEAR(hits[1].Distance, 4.5f - 0.15f, 2e-3f);
    EXPECT_NEAR(hits[1].Normal.z, -1.0f, 1e-3f);

    RaycastHit nearest;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.15f, Forward, nearest, 10.0f));
    EXPECT_EQ(nearest.Collider->Name(), "ahead");
    // The point lies on the box's surface, so unlike the distance it does not have the radius
    // taken off.
    EXPECT_NEAR(nearest.Point.z, 4.5f, 2e-3f);
}

TEST_F(QueryTest, OverlapShapesFindWhatTheyEnclose) {
    Object("east", {2, 0, 0}).AddComponent<Engine::SphereCollider>(0.2f);
    Object("north", {0, 0, 2}).AddComponent<Engine::SphereCollider>(0.2f);
    Object("far", {0, 8, 0}).AddComponent<Engine::SphereCollider>(0.2f);

    const auto names = [](const std::vector<Collider*>& found) {
        std::set<std::string> out;
        for (Collider* c : found) out.insert(c->Name());
        return out;
    };
    // A quarter turn about y lays the box's long x side along z, so the same extents find the
    // other sphere.
    const glm::quat quarterTurn = Engine::Math::Euler({0, 90, 0});
    struct Case {
        const char* Name;
        std::vector<Collider*> Found;
        std::set<std::string> Expected;
    };
    // The queries run while this table is being built, so the spheres have to be in place already.
    // The first centre is about 1.41 from both, inside a radius of 1.5 but beyond 0.5 + 0.2. The
    // second is 0.5 from "east", within 0.35 + 0.2. The sphere named "far" is in no expected set
    // and guards against finding too much.
    const Case cases[] = {
        {"sphere around both", Physics::OverlapSphere({1, 0, 1}, 1.5f), {"east", "north"}},
        {"sphere touching one", Physics::OverlapSphere({2, 0, 0.5f}, 0.35f), {"east"}},
        {"sphere between", Physics::OverlapSphere({1, 0, 1}, 0.5f), {}},
        {"capsule to the north", Physics::OverlapCapsule({0, 0, 0}, {0, 0, 3}, 0.15f), {"north"}},
        {"box along x", Physics::OverlapBox({0, 0, 0}, {2.5f, 0.5f, 0.1f}), {"east"}},
        {"box turned to z", Physics::OverlapBox({0, 0, 0}, {2.5f, 0.5f, 0.1f}, quarterTurn), {"north"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(names(c.Found), c.Expected);
    }

    std::vector<Collider*> buffer(8);
    const int count = Physics::OverlapCapsuleNonAlloc({0, 0, 0}, {0, 0, 3}, 0.15f, buffer);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(buffer[0]->Name(), "north");
}

// No frame runs in this test, so each switch has to take effect on the very next query. Disabling
// the collider and deactivating its object are separate ways out of the world, and both have to be
// reversible.
TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreLeftOut) {
    Engine::BoxCollider& box = Box("box", {0, 0, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Forward, 10.0f));
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Forward, 10.0f));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Forward, 10.0f));
    box.GetGameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Forward, 10.0f));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1.0f).empty());
    box.GetGameObject().SetActive(true);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1.0f).size(), 1u);

    Engine::Destroy(box.GetGameObject());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Forward, 10.0f));
}

TEST_F(QueryTest, ChangedShapesAreSeenByTheNextQuery) {
    Engine::BoxCollider& box = Box("box", {0, 0, 5});
    // A depth of 4 around z = 5 brings the near face to 3.
    box.SetSize({1, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Forward, hit, 10.0f));
    EXPECT_NEAR(hit.Distance, 3.0f, 1e-3f);
    // Half the scale leaves a depth of 2 and moves the face back to 4. The change goes through the
    // transform alone, without a call on the collider.
    box.GetTransform().SetLocalScale({1, 1, 0.5f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Forward, hit, 10.0f));
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-3f);
    box.SetIsTrigger(true);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Forward, hit, 10.0f, Engine::LayerMask::Everything,
                                  QueryTriggerInteraction::Ignore));
}

TEST_F(QueryTest, TerrainHeightSamplingMatchesItsCollisionSurface) {
    // A 5x4 field over 8 x 6 m with bumps up to 3 m.
    std::vector<float> heights;
    for (int z = 0; z < 4; ++z) {
        // Samples are stored with x running fastest and range from 0 to 0.9. For x = 2, z = 1 the
        // value is (14 + 3) % 10, so 0.7.
        for (int x = 0; x < 5; ++x) heights.push_back(0.1f * static_cast<float>((x * 7 + z * 3) % 10));
    }
    // Five samples over 8 m and four over 6 m both give a spacing of 2 m.
    auto data = Engine::TerrainData::Create("Bumps", 5, 4, {8, 3, 6}, heights);
    // The object's position is the field's low corner, so it covers x from -2 to 6 and z from -1
    // to 5. The y of 1 tells world heights apart from heights above the terrain's own base.
    Engine::GameObject& go = Object("terrain", {-2, 1, -1});
    auto& terrain = go.AddComponent<Engine::Terrain>(data);
    auto& collider = go.AddComponent<Engine::TerrainCollider>();

    ASSERT_EQ(Engine::Terrain::ActiveTerrains().size(), 1u);
    EXPECT_EQ(Engine::Terrain::ActiveTerrains()[0], &terrain);
    EXPECT_EQ(terrain.Size(), glm::vec3(8, 3, 6));
    // At a sample point the height is the sample.
    EXPECT_NEAR(terrain.SampleHeight({-2 + 4, 0, -1 + 2}), data->GetHeight(2, 1), 1e-5f);

    // The bounds stay inside the field, and steps of 0.9 and 0.7 never land on a line of the 2 m
    // grid. Each probe thus tests the height between samples, where the sampling and the collision
    // triangles could disagree.
    for (float x = -1.7f; x < 5.9f; x += 0.9f) {
        for (float z = -0.6f; z < 4.9f; z += 0.7f) {
            SCOPED_TRACE(testing::Message() << "x " << x << " z " << z);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 10, z}, {0, -1, 0}, hit, 20.0f));
            EXPECT_EQ(hit.Collider, &collider);
            // The hit is in world space and so includes the object's y, which is why it is
            // compared with SampleWorldHeight and not with SampleHeight.
            EXPECT_NEAR(hit.Point.y, collider.SampleWorldHeight({x, 0, z}), 2e-3f);
            EXPECT_NEAR(collider.SampleHeight({x, 0, z}), terrain.SampleHeight({x, 0, z}), 1e-6f);
            EXPECT_GT(hit.Normal.y, 0.0f);
        }
    }
    go.SetActive(false);
    EXPECT_TRUE(Engine::Terrain::ActiveTerrains().empty());
}

TEST_F(QueryTest, MeshCollidersAreHitOnTheirTrianglesOncePerCollider) {
    // A 4 x 4 m floor of two triangles, with a roof quad above it in the same mesh.
    auto mesh = Engine::CollisionMesh::Create(
        "Floor and roof",
        {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}, {-2, 3, -2}, {2, 3, -2}, {2, 3, 2}, {-2, 3, 2}},
        {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    // Moved off the origin, so a query that forgot to turn the ray into mesh space would miss.
    Engine::GameObject& go = Object("mesh", {10, 0, 0});
    auto& collider = go.AddComponent<Engine::MeshCollider>(mesh);

    RaycastHit hit;
    // In mesh space the ray goes down at x = 0.5, z = 0.5, which lies on the diagonal shared by
    // the two triangles of each quad. The edge must neither let the ray through nor count twice.
    ASSERT_TRUE(Physics::Raycast({10.5f, 5, 0.5f}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.Collider, &collider);
    EXPECT_NEAR(hit.Point.y, 3.0f, 1e-4f);
    // Only the size is checked, so the test does not settle which way the normal of a mesh face
    // points.
    EXPECT_NEAR(std::abs(hit.Normal.y), 1.0f, 1e-4f);

    const auto all = Physics::RaycastAll(Ray({10.5f, 5, 0.5f}, {0, -1, 0}), 10.0f);
    ASSERT_EQ(all.size(), 1u) << "two faces crossed, one hit for the collider";
    EXPECT_NEAR(all[0].Point.y, 3.0f, 1e-4f) << "the nearer face";

    // The sphere touches both floor triangles at their shared edge but still counts as one
    // collider.
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 0}, 0.2f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({10, 1.5f, 0}, 0.2f).empty()) << "the inside of an open mesh is empty";
}

TEST_F(QueryTest, BoundsAndClosestPointAreDefinedForInactiveObjects) {
    Engine::GameObject& go = Object("inactive", {5, 0, 0});
    // Switched off before the colliders are added, so their bounds have to come from the transform
    // and the shape, not from an entry in the physics world.
    go.SetActive(false);
    go.GetTransform().SetRotation(Engine::Math::Euler({0, 90, 0}));
    go.GetTransform().SetLocalScale({2, 2, 2});
    auto& box = go.AddComponent<Engine::BoxCollider>(glm::vec3(1, 1, 3));

    const Engine::Bounds b = box.GetBounds();
    EXPECT_NEAR(b.Center.x, 5.0f, 1e-4f);
    // The side of 3 is doubled to 6 by the scale, and half of that is 3. The other two sides give
    // 1 * 2 / 2 = 1.
    EXPECT_NEAR(b.Extents.x, 3.0f, 1e-4f) << "the long side turned onto x and doubled";
    EXPECT_NEAR(b.Extents.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.Extents.z, 1.0f, 1e-4f);

    // The point is straight above the box, so the nearest point is on its top face at y = 1.
    const glm::vec3 outside = box.ClosestPoint({5, 10, 0});
    EXPECT_NEAR(outside.y, 1.0f, 1e-4f);
    const glm::vec3 inside = box.ClosestPoint({5.5f, 0.2f, 0});
    EXPECT_NEAR(glm::length(inside - glm::vec3(5.5f, 0.2f, 0)), 0.0f, 1e-5f) << "inside points stay";

    auto& sphere = go.AddComponent<Engine::SphereCollider>(0.5f);
    const glm::vec3 onSphere = sphere.ClosestPoint({5, 0, 10});
    // The radius of 0.5 doubles with the scale, so the nearest point is 1 from the centre.
    EXPECT_NEAR(glm::length(onSphere - glm::vec3(5, 0, 0)), 1.0f, 1e-4f);
    // The ray passes straight through the place of both colliders and would hit if either were in
    // the world.
    EXPECT_FALSE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20.0f)) << "inactive, so not in the world";
}

TEST_F(QueryTest, BadArgumentsAreLoggedAndFindNothing) {
    // Large enough to be found by the casts from z = -5 and the overlaps at the origin if their
    // arguments were valid, so finding nothing must come from the refusal.
    Box("box", {0, 0, 0}, glm::vec3(4.0f));
    Engine::CaptureLogScope log;
    const float nan = std::nanf("");
    RaycastHit hit;
    std::vector<RaycastHit> hits(4);
    std::vector<Collider*> found(4);

    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, Forward, hit));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Physics.Raycast"));
    // On error the count is 0, so a caller looping over the results does nothing.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, -5}, -1.0f, Forward, hits), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Physics.SphereCastNonAlloc: radius"));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, nan, found), 0);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {-1, 1, 1}, found), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Physics.OverlapBox"));

    // The calls that follow are requests with nothing to find, not errors, and must stay quiet.
    // The log is emptied first because the errors above would spoil the count of zero.
    log.Sink().Clear();
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 0}, hit)) << "no direction, nothing to hit";
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, -5}, Forward), std::span<RaycastHit>()), 0) << "empty buffer";
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Forward, -1.0f)) << "negative distance";
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 0u);
    // An unknown layer name adds no bit, so the mask is empty and matches no layer. The name is
    // logged, as an empty mask alone would be hard to trace.
    EXPECT_EQ(Engine::Layers::GetMask({"NoSuchLayer"}), 0u);
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
    // The same start and direction as the negative distance above, now without a limit, which
    // shows that the box was in reach.
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, Forward, hit)) << "an infinite ray still hits";
}

} // namespace
