/*
 * Tests the controller that hides distant trees and switches off leaf shadows. The fixture loads a
 * scene with an inactive forest; a test usually adds trees, calls Start to attach, configure and
 * activate the controller, then moves the camera or steps the host. Results are read from the
 * renderers' ForceRenderingOff and ShadowCasting values. What was set on a renderer beforehand
 * must be back once the controller is disabled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Environment/Performance/ForestPerformanceController.h"

namespace {

using Engine::ShadowCastingMode;
using Runtime::Environment::Performance::ForestPerformanceController;

// A forest of one-metre trees along +X (a trunk and a leaves ball each), a fence at the
// origin and a camera that tests move around.
class ForestTest : public ::testing::Test {
protected:
    Engine::Host host;
    Engine::Scene* scene = nullptr;
    Engine::GameObject* forest = nullptr;
    Engine::Camera* camera = nullptr;
    ForestPerformanceController* culling = nullptr;
    std::shared_ptr<Engine::Material> bark = Engine::Material::Create("Bark");
    std::shared_ptr<Engine::Material> leaves = Engine::Material::Create("Tree_LEAVES_01");

    void SetUp() override {
        host.Scenes().Register("T", [this](Engine::Scene& s) {
            scene = &s;
            camera = &s.CreateGameObject("Camera").AddComponent<Engine::Camera>();
            Engine::CreatePrimitive(s, Engine::PrimitiveType::Cube, "Fence");
            forest = &s.CreateGameObject("Forest");
            // Stays inactive until Start, so the trees and the controller's fields can be in place
            // before the forest becomes active.
            forest->SetActive(false);
        });
        host.Scenes().LoadScene("T");
    }

    // The child names matter, because Drawn and the shadow tests look up Trunk and Crown by name.
    Engine::GameObject& AddTree(float x, float z = 0.0f) {
        auto& tree = forest->CreateChild("Tree");
        tree.GetTransform().SetPosition({x, 0.0f, z});
        auto& trunk = Engine::CreatePrimitive(tree, Engine::PrimitiveType::Cube, "Trunk");
        trunk.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(bark);
        auto& crown = Engine::CreatePrimitive(tree, Engine::PrimitiveType::Sphere, "Crown");
        crown.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(leaves);
        return tree;
    }

    void Start(int permanent = 0) {
        culling = &forest->AddComponent<ForestPerformanceController>();
        culling->targetCamera = camera;
        culling->permanentTreeCount = permanent;
        forest->SetActive(true);
    }

    // Refreshes at once instead of waiting for a frame. Start must have run, as culling is null
    // until then.
    void MoveCamera(float x) {
        camera->GetTransform().SetPosition({x, 0.0f, 0.0f});
        culling->Refresh(false);
    }

    static bool Drawn(Engine::GameObject& tree) {
        return !tree.GetTransform().Find("Trunk")->GetGameObject().GetComponent<Engine::MeshRenderer>()->ForceRenderingOff();
    }
};

// Between 105 and 109 m a tree keeps the state it had, so a camera swaying around the limit does
// not make it blink. That is why 107 m is tested twice, once after being drawn and once after
// being hidden.
TEST_F(ForestTest, HidesFarTreesWithHysteresis) {
    // The tree's box spans 106.5..107.5 on x: 106.5 m from a camera at the origin.
    auto& tree = AddTree(107.0f);
    auto& near = AddTree(10.0f);
    camera->GetTransform().SetPosition({-0.5f, 0.0f, 0.0f}); // 107 m from the box
    Start();
    EXPECT_TRUE(Drawn(tree)) << "drawn before: the limit is 105 + 4";
    EXPECT_TRUE(Drawn(near));

    MoveCamera(-3.0f); // 109.5 m
    EXPECT_FALSE(Drawn(tree));
    MoveCamera(-0.5f); // 107 m again: hidden before, so the plain 105 m holds
    EXPECT_FALSE(Drawn(tree));
    MoveCamera(2.0f); // 104.5 m
    EXPECT_TRUE(Drawn(tree));
}

// Distance is measured to the tree's box, 299.5 to 300.5 on x, so a camera within it is at 0 m.
TEST_F(ForestTest, CameraInsideATreeIsDistanceZero) {
    auto& tree = AddTree(300.0f);
    Start();
    MoveCamera(300.0f);
    EXPECT_TRUE(Drawn(tree));
}

TEST_F(ForestTest, TreesNearestTheFenceStayDrawnAtAnyDistance) {
    auto& nearest = AddTree(500.0f);
    auto& second = AddTree(-520.0f);
    auto& farthest = AddTree(900.0f);
    // Two trees are exempt, chosen by distance from the fence on either side: 500 and 520 beat
    // 900. The camera is also at the origin, so without the exemption all three would be hidden.
    Start(2);
    EXPECT_TRUE(Drawn(nearest));
    EXPECT_TRUE(Drawn(second));
    EXPECT_FALSE(Drawn(farthest));
}

TEST_F(ForestTest, NoTreeIsExemptWithoutPermanentTrees) {
    auto& tree = AddTree(500.0f);
    Start(0);
    EXPECT_FALSE(Drawn(tree));
}

TEST_F(ForestTest, LeafShadowsAreOffWhileEnabledAndAuthoredWhileDisabled) {
    auto& tree = AddTree(5.0f);
    auto* crown = tree.GetTransform().Find("Crown")->GetGameObject().GetComponent<Engine::MeshRenderer>();
    auto* trunk = tree.GetTransform().Find("Trunk")->GetGameObject().GetComponent<Engine::MeshRenderer>();
    // TwoSided differs from the trunk's On, so restoring a fixed default instead of the authored
    // mode would be caught.
    crown->SetShadowCasting(ShadowCastingMode::TwoSided);
    Start();
    EXPECT_EQ(crown->ShadowCasting(), ShadowCastingMode::Off);
    EXPECT_EQ(trunk->ShadowCasting(), ShadowCastingMode::On);

    culling->SetEnabled(false);
    EXPECT_EQ(crown->ShadowCasting(), ShadowCastingMode::TwoSided);
    culling->SetEnabled(true);
    EXPECT_EQ(crown->ShadowCasting(), ShadowCastingMode::Off);
    culling->BuildGroups();
    culling->Refresh(true);
    EXPECT_EQ(crown->ShadowCasting(), ShadowCastingMode::Off) << "a rebuild must not take Off as authored";
    culling->SetEnabled(false);
    EXPECT_EQ(crown->ShadowCasting(), ShadowCastingMode::TwoSided);
}

TEST_F(ForestTest, AnAuthoredOffRendererIsNeverSwitchedOn) {
    auto& tree = AddTree(5.0f);
    auto* trunk = tree.GetTransform().Find("Trunk")->GetGameObject().GetComponent<Engine::MeshRenderer>();
    // The tree is near enough to be drawn, so its authored flag alone keeps the trunk off, both on
    // a refresh and on disabling.
    trunk->SetForceRenderingOff(true);
    Start();
    culling->Refresh(true);
    EXPECT_TRUE(trunk->ForceRenderingOff());
    culling->SetEnabled(false);
    EXPECT_TRUE(trunk->ForceRenderingOff());
}

TEST_F(ForestTest, TreeAddedWhilePlayingJoinsAtTheNextRefresh) {
    AddTree(5.0f);
    AddTree(8.0f);
    Start();
    host.Step(0.25f);
    ASSERT_EQ(culling->Groups().size(), 2u);

    auto& late = AddTree(600.0f);
    // One step both finds the new tree and culls it, so at 600 m it is already hidden when the
    // step ends.
    host.Step(0.25f);
    EXPECT_EQ(culling->Groups().size(), 3u);
    EXPECT_FALSE(Drawn(late));
}

TEST_F(ForestTest, GroupsByTheWrapperChildrenWhenTheForestHasOneWrapper) {
    Start();
    // The forest's single child holds the three trees. Grouping by the forest's direct children
    // would give one group of six renderers, hidden and shown as a whole.
    auto& wrapper = forest->CreateChild("Trees");
    for (float x : {5.0f, 10.0f, 15.0f}) {
        auto& tree = wrapper.CreateChild("Tree");
        tree.GetTransform().SetPosition({x, 0, 0});
        Engine::CreatePrimitive(tree, Engine::PrimitiveType::Cube, "Trunk");
        Engine::CreatePrimitive(tree, Engine::PrimitiveType::Sphere, "Crown");
    }
    culling->BuildGroups();
    EXPECT_EQ(culling->Groups().size(), 3u);
    for (const auto& group : culling->Groups()) EXPECT_EQ(group.Renderers.size(), 2u);
}

} // namespace
