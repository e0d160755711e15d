/*
 * Checks how a SpriteRenderer turns sprite pixels and a transform into a world-space quad, how its
 * colour mixes with its material's, and which renderers a camera gathers and in what order. The
 * fixture puts ready-to-draw objects and a camera into the active scene. The two draw tests then
 * pass that camera to CollectDrawn and compare the resulting object names. The quad and colour
 * tests need no camera and read the renderer directly.
 */
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Texture.h"
#include "RenderFixture.h"

using Engine::SpriteRenderer;

namespace {

// The density divides pixels into world units: 64 pixels at the default 100 give 0.64 units. The
// geometry test relies on the pivot left by the empty arguments being the centre.
std::shared_ptr<const Engine::UI::Sprite> Sprite(int width, int height, float pixelsPerUnit = 100.0f) {
    return Engine::UI::Sprite::Create("Test/Sprite", Engine::UI::Texture::Create(width, height), {}, {}, pixelsPerUnit);
}

// Compares by component with a tolerance, because scaling and rotating floats leaves small
// rounding errors that exact equality would reject.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SpriteRendererTest : public RenderFixture {
protected:
    // Gives the renderer a sprite at once, since one without a sprite is not collected. The
    // returned reference points into the scene, so it is usable while its object lives.
    SpriteRenderer& Make(const std::string& name, const glm::vec3& position, int order = 0) {
        auto& object = ActiveScene().CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(Sprite(64, 64));
        renderer.SetSortingOrder(order);
        return renderer;
    }
    // The camera keeps its default transform, so in these tests a larger z means farther away.
    Engine::Camera& MakeCamera() {
        auto& object = ActiveScene().CreateGameObject("Camera");
        return object.AddComponent<Engine::Camera>();
    }
    // Keeps the order CollectDrawn produced, so comparing the result checks sorting as well as
    // membership.
    std::vector<std::string> Drawn(const Engine::Camera& camera) {
        std::vector<SpriteRenderer*> drawn;
        SpriteRenderer::CollectDrawn(camera, drawn);
        std::vector<std::string> names;
        for (const SpriteRenderer* s : drawn) names.push_back(s->GetGameObject().Name());
        return names;
    }
};

TEST_F(SpriteRendererTest, TheQuadIsTheSpritesPixelsOverItsDensityAroundThePivotMovedByTheTransform) {
    auto& object = ActiveScene().CreateGameObject("Ring");
    auto& renderer = object.AddComponent<SpriteRenderer>();
    // Without a sprite: nothing to draw, a point at the object.
    object.GetTransform().SetPosition({1, 2, 3});
    EXPECT_EQ(renderer.WorldBounds().Size(), glm::vec3(0.0f));
    ExpectNear(renderer.WorldBounds().Center, {1, 2, 3});

    renderer.SetSprite(Sprite(200, 100, 100.0f));
    EXPECT_EQ(SpriteRenderer::SpriteSize(*renderer.GetSprite()), glm::vec2(2.0f, 1.0f));
    ExpectNear(renderer.LocalBounds().Size(), {2, 1, 0});
    object.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    const auto corners = renderer.WorldCorners();
    // The 2 by 1 sprite at half scale is 1 by 0.5 around (1, 2), so x runs from 0.5 to 1.5 and y
    // from 1.75 to 2.25. The corners go bottom left, top left, top right, bottom right, and code
    // reading them by index depends on that.
    ExpectNear(corners[0], {0.5f, 1.75f, 3});
    ExpectNear(corners[1], {0.5f, 2.25f, 3});
    ExpectNear(corners[2], {1.5f, 2.25f, 3});
    ExpectNear(corners[3], {1.5f, 1.75f, 3});
    // Turned to face along +X, the quad lies in the YZ plane.
    object.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    const Engine::Bounds turned = renderer.WorldBounds();
    // The scaled width of 1 moves from x to z, leaving x flat apart from rounding.
    EXPECT_NEAR(turned.Size().x, 0.0f, 1e-4f);
    EXPECT_NEAR(turned.Size().z, 1.0f, 1e-4f);
}

TEST_F(SpriteRendererTest, TheDrawnColourIsTheColourTimesTheMaterialsMainColour) {
    SpriteRenderer& renderer = Make("Ring", {0, 0, 5});
    renderer.SetColor({1.0f, 0.86f, 0.12f, 0.95f});
    // With no material set, the renderer's own colour comes through unchanged.
    EXPECT_EQ(renderer.DrawColor(), glm::vec4(1.0f, 0.86f, 0.12f, 0.95f));
    auto material = Engine::Material::Create("Dim", Engine::MaterialShader::Unlit);
    material->SetColor("_Color", {0.5f, 0.5f, 0.5f, 0.5f});
    renderer.SetSharedMaterial(material);
    const glm::vec4 c = renderer.DrawColor();
    // Alpha is multiplied like the other channels: 0.86 * 0.5 = 0.43 for green and 0.95 * 0.5 =
    // 0.475 for alpha.
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.43f);
    EXPECT_FLOAT_EQ(c.a, 0.475f);
}

TEST_F(SpriteRendererTest, ACameraDrawsItsSpritesByOrderThenFarToNear) {
    Engine::Camera& camera = MakeCamera();
    Make("NearLow", {0, 0, 2}, 0);
    Make("FarLow", {0, 0, 9}, 0);
    Make("High", {0, 0, 1}, 250);
    Make("Negative", {0, 0, 5}, -3);
    // Sorting order outranks distance: Negative at z 5 comes before FarLow at z 9. Distance
    // settles the tie at order 0, where z 9 goes before z 2.
    EXPECT_EQ(Drawn(camera), (std::vector<std::string>{"Negative", "FarLow", "NearLow", "High"}));
}

TEST_F(SpriteRendererTest, OnlyEnabledSpritesWithASpriteOnActiveObjectsInTheCamerasLayersAreDrawn) {
    Engine::Camera& camera = MakeCamera();
    Make("Shown", {0, 0, 5});
    // From here on, each object differs from Shown in one respect, so an unexpected name in the
    // result points at the rule that was not applied.
    Make("Disabled", {0, 0, 5}).SetEnabled(false);
    Make("NoSprite", {0, 0, 5}).SetSprite(nullptr);
    Make("Inactive", {0, 0, 5}).GetGameObject().SetActive(false);
    Make("ForcedOff", {0, 0, 5}).SetForceRenderingOff(true);
    Make("OtherLayer", {0, 0, 5}).GetGameObject().SetLayer(9);
    // Clears bit 9 and leaves the other layers visible, which drops OtherLayer alone.
    camera.SetCullingMask(Engine::LayerMask::Everything & ~(1u << 9));
    EXPECT_EQ(Drawn(camera), (std::vector<std::string>{"Shown"}));

    // Enabling again puts it back.
    auto& again = Make("Again", {0, 0, 5});
    again.SetEnabled(false);
    again.SetEnabled(true);
    // The two are Shown and Again; the earlier objects are still in the scene and still left out.
    EXPECT_EQ(Drawn(camera).size(), 2u);
}

} // namespace
