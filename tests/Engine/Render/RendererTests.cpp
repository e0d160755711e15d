/*
 * Checks what a renderer reports to the code that draws it: its effective colours and materials,
 * its world bounds, whether it is drawn, and the lists and handles that make it findable. Colours
 * are looked up from the most specific source to the least: the slot's block, the renderer's
 * block, then the material. Changes are announced through a static queue of handles, which tests
 * empty with TakeChangedHandles before the change they want to observe. Most tests start from a
 * cube in the fixture's scene.
 */
#include <algorithm>
#include <functional>
#include <vector>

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

// Compares addresses only, so it tells whether this very renderer is in the list of active ones.
bool Listed(const Renderer& renderer) {
    const auto& list = Renderer::ActiveRenderers();
    return std::find(list.begin(), list.end(), &renderer) != list.end();
}

class RendererTest : public RenderFixture {
protected:
    // The cube primitive already carries a MeshRenderer, so only its material is replaced. The
    // scene owns the object, and the returned reference is valid until that object is destroyed.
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
    // Two materials give slots 0 and 1, though the cube has a single shape. Slot 1 is what
    // separates a slot override from one on the whole renderer.
    renderer.SetSharedMaterials({material, second});

    EXPECT_EQ(renderer.EffectiveMainColor(0), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(renderer.EffectiveMainColor(1), glm::vec4(0.4f, 0.2f, 0, 1));

    MaterialPropertyBlock all;
    all.SetColor("_BaseColor", {1, 0, 0, 1});
    // Without a slot number the block applies to the whole renderer. Slot 0 turns red from it,
    // while slot 1 turns blue because its own block, set next, wins.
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
    // Fills the caller's block with the overrides of slot 1 alone; the red of the whole renderer
    // must not appear in it.
    renderer.GetPropertyBlock(read, 1);
    EXPECT_EQ(read.GetColor("_BaseColor"), glm::vec4(0, 0, 1, 1));
    // Removes the renderer's block and the slot blocks together, so slot 1 falls back to the brown
    // of its material.
    renderer.ClearPropertyBlocks();
    EXPECT_FALSE(renderer.HasPropertyBlock());
    EXPECT_EQ(renderer.EffectiveMainColor(1), glm::vec4(0.4f, 0.2f, 0, 1));
}

TEST_F(RendererTest, EmissionOverrideReachesTheSlot) {
    MeshRenderer& renderer = MakeCube(Material::Create("Glass"));
    // The last argument is the fallback for a name found nowhere. The material declares
    // "_EmissionColor", so its opaque black is returned and not the 9s.
    EXPECT_EQ(renderer.EffectiveColor(0, "_EmissionColor", {9, 9, 9, 9}), glm::vec4(0, 0, 0, 1));
    MaterialPropertyBlock block;
    // Reads the current overrides, changes one and writes the block back, which keeps other
    // overrides that may already be there. It must also work on a renderer that has no block yet.
    renderer.GetPropertyBlock(block);
    block.SetColor("_EmissionColor", {2, 1.3f, 0.5f, 1});
    renderer.SetPropertyBlock(block);
    // Emission above 1 has to arrive unclamped.
    EXPECT_EQ(renderer.EffectiveColor(0, "_EmissionColor", {}), glm::vec4(2, 1.3f, 0.5f, 1));
}

TEST_F(RendererTest, ColourOverridesUnderEitherNameCount) {
    MeshRenderer& renderer = MakeCube(Material::Create("Unlit", Engine::MaterialShader::Unlit));
    MaterialPropertyBlock block;
    // An unlit material takes its main colour from "_Color", so an override under that name must
    // count just as "_BaseColor" does for a lit one.
    block.SetColor("_Color", {0.1f, 0.2f, 0.3f, 1});
    renderer.SetPropertyBlock(block);
    EXPECT_EQ(renderer.EffectiveMainColor(0), glm::vec4(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(RendererTest, NegativeSlotIsLoggedAndIgnored) {
    Engine::CaptureLogScope log;
    MeshRenderer& renderer = MakeCube(Material::Create("M"));
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", {1, 0, 0, 1});
    // A negative slot must not be taken to mean the whole renderer, so nothing may be stored after
    // the error.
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

    // Disabling the renderer removes it from the active list, and so does deactivating its object
    // further down. Each is undone before the next check, so that one cause is tested at a time.
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsDrawn());
    EXPECT_FALSE(Listed(renderer));
    renderer.SetEnabled(true);
    EXPECT_TRUE(Listed(renderer));

    renderer.GetGameObject().SetActive(false);
    EXPECT_FALSE(Listed(renderer));
    renderer.GetGameObject().SetActive(true);
    EXPECT_TRUE(Listed(renderer));

    // The address is kept because the renderer may not be touched after Destroy. It is only
    // compared, and no frame runs in between, so the renderer has to leave the list immediately.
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
    // The cube is 2 long on x before the quarter turn about y, which swings that side onto z. The
    // bounds must be worked out from the transform when asked, since the object is inactive by
    // then.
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
    // The first call copies the shared material and puts the copy into the renderer; later calls
    // return the same copy. The copy therefore shows up as the shared material at the end, while
    // the original keeps its white.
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
    // There is one material, so submesh 3 lies past the end and uses the last one. With an empty
    // list there is no last one, and the default lit material takes its place.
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
    // With two positions the valid indices are 0 and 1. Index 2 is logged and must neither grow
    // the line nor end in an exception.
    line.SetPosition(2, {9, 9, 9});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "index 2"));
    line.SetUseWorldSpace(false);
    // Points now count as relative to the object at (0, 1, 0), so (0, 0, 4) becomes (0, 1, 4) in
    // the world.
    EXPECT_EQ(line.WorldPositions()[1], glm::vec3(0, 1, 4));
    line.SetStartWidth(0.2f);
    line.SetEndWidth(0.4f);
    // Halfway between 0.2 and 0.4; the colour below blends in the same way, from alpha 1 to 0.
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.3f);
    line.SetStartColor({1, 1, 1, 1});
    line.SetEndColor({1, 1, 1, 0});
    EXPECT_FLOAT_EQ(line.ColorAt(0.5f).a, 0.5f);
    const Engine::Bounds b = line.WorldBounds();
    // The bounds grow by half of the larger width, 0.2. The far point at z 4 gives 4.2, and the
    // line's height of 1 gives a lowest y of 0.8; half the start width would give only 0.9.
    EXPECT_NEAR(b.Max().z, 4.2f, 1e-4f);
    EXPECT_NEAR(b.Min().y, 0.8f, 1e-4f);
}

bool Queued(const std::vector<int>& handles, int handle) {
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

// Every change to what a renderer draws queues its handle for the backend, once until it
// is taken; setting what is already there queues nothing.
TEST_F(RendererTest, DrawingChangesQueueTheHandleOnce) {
    auto material = Material::Create("M");
    MeshRenderer& renderer = MakeCube(material);
    MaterialPropertyBlock glow;
    glow.SetColor("_EmissionColor", {1, 1, 0, 1});
    // Queues tells whether the change should be announced, and equally whether the render version
    // should move: the two must agree.
    struct Case {
        const char* Name;
        std::function<void()> Change;
        bool Queues;
    };
    // The rows run in this order on one renderer and build on each other. "forced off again" needs
    // the row before it, and "blocks cleared" needs the blocks set above it. A new row must fit
    // the state it finds at its place.
    const Case cases[] = {
        {"forced off", [&] { renderer.SetForceRenderingOff(true); }, true},
        {"forced off again", [&] { renderer.SetForceRenderingOff(true); }, false},
        {"shadow casting", [&] { renderer.SetShadowCasting(Engine::ShadowCastingMode::Off); }, true},
        {"receive shadows", [&] { renderer.SetReceiveShadows(false); }, true},
        {"static", [&] { renderer.SetStatic(true); }, true},
        {"property block", [&] { renderer.SetPropertyBlock(glow); }, true},
        {"same property block", [&] { renderer.SetPropertyBlock(glow); }, false},
        {"slot block", [&] { renderer.SetPropertyBlock(glow, 1); }, true},
        {"blocks cleared", [&] { renderer.ClearPropertyBlocks(); }, true},
        {"material", [&] { renderer.SetSharedMaterial(Material::Create("N")); }, true},
        {"mesh", [&] { renderer.SetSharedMesh(Engine::Mesh::Primitive(PrimitiveType::Sphere)); }, true},
        {"same mesh", [&] { renderer.SetSharedMesh(renderer.SharedMesh()); }, false},
        {"moved", [&] { renderer.GetTransform().SetPosition({3, 0, 0}); }, false},
    };
    // Making the cube has queued its handle already, so the queue is emptied before the first row.
    Renderer::TakeChangedHandles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::uint64_t before = renderer.RenderVersion();
        c.Change();
        // The change runs twice to show that a handle waits in the queue only once. For most rows
        // the second run sets what is already there, but the "material" row creates a new material
        // both times and so changes the renderer twice.
        c.Change();
        // Taking the handles also empties the queue, so each row starts fresh.
        const auto queued = Renderer::TakeChangedHandles();
        EXPECT_EQ(Queued(queued, renderer.Handle()), c.Queues);
        EXPECT_EQ(std::count(queued.begin(), queued.end(), renderer.Handle()), c.Queues ? 1 : 0);
        EXPECT_EQ(renderer.RenderVersion() != before, c.Queues);
    }
    // A shared material tells its own changes by its version.
    const std::uint64_t version = material->Version();
    // The renderer uses another material by now, so this checks the version of the material on its
    // own.
    material->SetColor("_BaseColor", {1, 0, 0, 1});
    EXPECT_NE(material->Version(), version);
}

TEST_F(RendererTest, HandlesStayWhileEnabledAndGoWhenDisabledOrDestroyed) {
    MeshRenderer& first = MakeCube(Material::Create("M"));
    auto& lineObject = ActiveScene().CreateGameObject("Line");
    auto& line = lineObject.AddComponent<Engine::LineRenderer>();
    const int handle = first.Handle();
    ASSERT_GE(handle, 0);
    // A handle is an index into this list, which lets the backend keep its own data in matching
    // slots.
    EXPECT_EQ(Renderer::Handles()[static_cast<std::size_t>(handle)], &first);
    EXPECT_EQ(first.Kind(), Engine::RendererKind::Mesh);
    EXPECT_EQ(line.Kind(), Engine::RendererKind::Line);
    const auto& meshes = Renderer::ActiveRenderers(Engine::RendererKind::Mesh);
    const auto& lines = Renderer::ActiveRenderers(Engine::RendererKind::Line);
    // The lists by kind must not overlap: the cube is in the first, and the line only in the
    // second.
    EXPECT_NE(std::find(meshes.begin(), meshes.end(), &first), meshes.end());
    EXPECT_EQ(std::find(meshes.begin(), meshes.end(), &line), meshes.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), &line), lines.end());

    Renderer::TakeChangedHandles();
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(first.Handle(), -1);
    // The entry becomes null and is not erased, because erasing it would shift the handles of
    // renderers behind it.
    EXPECT_EQ(Renderer::Handles()[static_cast<std::size_t>(handle)], nullptr);
    // The old handle is queued even though the renderer no longer holds it. Otherwise the backend
    // would not learn that the slot is empty.
    EXPECT_TRUE(Queued(Renderer::TakeChangedHandles(), handle));
    first.GetGameObject().SetActive(true);
    // Read anew, as the renderer gives up its handle when disabled and nothing promises the same
    // number afterwards.
    const int again = first.Handle();
    ASSERT_GE(again, 0);
    EXPECT_TRUE(Queued(Renderer::TakeChangedHandles(), again));

    const Renderer* address = &first;
    Engine::Destroy(first.GetGameObject());
    Step();
    // Destroying has to announce the freed handle just as disabling does. The renderer is gone, so
    // the check uses the number and the address saved earlier.
    EXPECT_TRUE(Queued(Renderer::TakeChangedHandles(), again));
    const auto& handles = Renderer::Handles();
    EXPECT_EQ(std::find(handles.begin(), handles.end(), address), handles.end());
}

} // namespace
