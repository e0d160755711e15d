#include <algorithm>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "RenderFixture.h"

using Engine::Material;
using Engine::MaterialPropertyBlock;
using Engine::MeshRenderer;
using Engine::PrimitiveType;
using Engine::Renderer;

namespace {

bool Listed(const Renderer& renderer) {
    const auto& list = Renderer::ActiveRenderers();
    return std::find(list.begin(), list.end(), &renderer) != list.end();
}

class RendererTest : public RenderFixture {
protected:
    MeshRenderer& MakeCube(const std::shared_ptr<Material>& material) {
        auto& go = Engine::CreatePrimitive(ActiveScene(), PrimitiveType::Cube, "Box");
        auto* renderer = go.GetComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return *renderer;
    }
};

TEST_F(RendererTest, OverridesGoSlotBlockThenRendererBlockThenMaterial) {
    auto material = Material::Create("Leaves");
    material->SetColor("_BaseColor", {0, 1, 0, 1});
    auto second = Material::Create("Bark");
    second->SetColor("_BaseColor", {0.4f, 0.2f, 0, 1});
    MeshRenderer& renderer = MakeCube(material);
    renderer.SetSharedMaterials({material, second});

    EXPECT_EQ(renderer.EffectiveMainColor(0), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(renderer.EffectiveMainColor(1), glm::vec4(0.4f, 0.2f, 0, 1));

    MaterialPropertyBlock all;
    all.SetColor("_BaseColor", {1, 0, 0, 1});
    renderer.SetPropertyBlock(all);
    MaterialPropertyBlock slot;
    slot.SetColor("_BaseColor", {0, 0, 1, 1});
    renderer.SetPropertyBlock(slot, 1);
    EXPECT_EQ(renderer.EffectiveMainColor(0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(renderer.EffectiveMainColor(1), glm::vec4(0, 0, 1, 1));
    // The shared material itself never changes.
    EXPECT_EQ(material->GetColor("_BaseColor"), glm::vec4(0, 1, 0, 1));

    // The block was copied: changing the caller's block later does nothing.
    all.SetColor("_BaseColor", {1, 1, 0, 1});
    EXPECT_EQ(renderer.EffectiveMainColor(0), glm::vec4(1, 0, 0, 1));

    MaterialPropertyBlock read;
    renderer.GetPropertyBlock(read, 1);
    EXPECT_EQ(read.GetColor("_BaseColor"), glm::vec4(0, 0, 1, 1));
    renderer.ClearPropertyBlocks();
    EXPECT_FALSE(renderer.HasPropertyBlock());
    EXPECT_EQ(renderer.EffectiveMainColor(1), glm::vec4(0.4f, 0.2f, 0, 1));
}

TEST_F(RendererTest, EmissionOverrideReachesTheSlot) {
    MeshRenderer& renderer = MakeCube(Material::Create("Glass"));
    EXPECT_EQ(renderer.EffectiveColor(0, "_EmissionColor", {9, 9, 9, 9}), glm::vec4(0, 0, 0, 1));
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    block.SetColor("_EmissionColor", {2, 1.3f, 0.5f, 1});
    renderer.SetPropertyBlock(block);
    EXPECT_EQ(renderer.EffectiveColor(0, "_EmissionColor", {}), glm::vec4(2, 1.3f, 0.5f, 1));
}

TEST_F(RendererTest, ColourOverridesUnderEitherNameCount) {
    MeshRenderer& renderer = MakeCube(Material::Create("Unlit", Engine::MaterialShader::Unlit));
    MaterialPropertyBlock block;
    block.SetColor("_Color", {0.1f, 0.2f, 0.3f, 1});
    renderer.SetPropertyBlock(block);
    EXPECT_EQ(renderer.EffectiveMainColor(0), glm::vec4(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(RendererTest, NegativeSlotIsLoggedAndIgnored) {
    Engine::CaptureLogScope log;
    MeshRenderer& renderer = MakeCube(Material::Create("M"));
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", {1, 0, 0, 1});
    renderer.SetPropertyBlock(block, -1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "slot -1"));
    EXPECT_FALSE(renderer.HasPropertyBlock());
}

TEST_F(RendererTest, DrawnOnlyWhileEnabledActiveAndNotForcedOff) {
    MeshRenderer& renderer = MakeCube(Material::Create("M"));
    EXPECT_TRUE(renderer.IsDrawn());
    EXPECT_TRUE(Listed(renderer));

    renderer.SetForceRenderingOff(true);
    EXPECT_FALSE(renderer.IsDrawn());
    renderer.SetForceRenderingOff(false);

    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsDrawn());
    EXPECT_FALSE(Listed(renderer));
    renderer.SetEnabled(true);
    EXPECT_TRUE(Listed(renderer));

    renderer.GetGameObject().SetActive(false);
    EXPECT_FALSE(Listed(renderer));
    renderer.GetGameObject().SetActive(true);
    EXPECT_TRUE(Listed(renderer));

    const Renderer* address = &renderer;
    Engine::Destroy(renderer.GetGameObject());
    const auto& list = Renderer::ActiveRenderers();
    EXPECT_EQ(std::find(list.begin(), list.end(), address), list.end());
}

TEST_F(RendererTest, WorldBoundsFollowTheTransformEvenWhenInactive) {
    MeshRenderer& renderer = MakeCube(Material::Create("M"));
    auto& t = renderer.GetTransform();
    t.SetPosition({10, 0, 0});
    t.SetLocalScale({2, 1, 1});
    t.SetEulerAngles({0, 90, 0});
    renderer.GetGameObject().SetActive(false);
    const Engine::Bounds b = renderer.WorldBounds();
    EXPECT_NEAR(b.Center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.Size().x, 1.0f, 1e-4f); // the long side now runs along z
    EXPECT_NEAR(b.Size().z, 2.0f, 1e-4f);
}

TEST_F(RendererTest, MaterialInstanceIsMadeOnceAndLeavesTheSharedOneAlone) {
    auto shared = Material::Create("Pot");
    MeshRenderer& renderer = MakeCube(shared);
    auto instance = renderer.GetMaterial();
    EXPECT_EQ(instance->Name(), "Pot (Instance)");
    EXPECT_EQ(renderer.GetMaterial(), instance);
    instance->SetColor("_BaseColor", {1, 0, 0, 1});
    EXPECT_EQ(shared->GetColor("_BaseColor"), glm::vec4(1.0f));
    EXPECT_EQ(renderer.SharedMaterial(), instance);
}

TEST_F(RendererTest, ExtraSubMeshesReuseTheLastMaterial) {
    auto first = Material::Create("A");
    MeshRenderer& renderer = MakeCube(first);
    EXPECT_EQ(renderer.MaterialForSubMesh(3), first);
    renderer.SetSharedMaterials({});
    EXPECT_EQ(renderer.MaterialForSubMesh(0), Material::DefaultLit());
}

TEST_F(RendererTest, LinePointsAndBounds) {
    Engine::CaptureLogScope log;
    auto& go = ActiveScene().CreateGameObject("Aim");
    go.GetTransform().SetPosition({0, 1, 0});
    auto& line = go.AddComponent<Engine::LineRenderer>();
    EXPECT_EQ(line.ShadowCasting(), Engine::ShadowCastingMode::Off);
    line.SetPositionCount(2);
    line.SetPosition(1, {0, 0, 4});
    line.SetPosition(2, {9, 9, 9});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "index 2"));
    line.SetUseWorldSpace(false);
    EXPECT_EQ(line.WorldPositions()[1], glm::vec3(0, 1, 4));
    line.SetStartWidth(0.2f);
    line.SetEndWidth(0.4f);
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.3f);
    line.SetStartColor({1, 1, 1, 1});
    line.SetEndColor({1, 1, 1, 0});
    EXPECT_FLOAT_EQ(line.ColorAt(0.5f).a, 0.5f);
    const Engine::Bounds b = line.WorldBounds();
    EXPECT_NEAR(b.Max().z, 4.2f, 1e-4f);
    EXPECT_NEAR(b.Min().y, 0.8f, 1e-4f);
}

} // namespace
