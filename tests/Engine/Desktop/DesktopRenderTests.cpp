// Renders real frames under a private Xvfb (Mesa's software GL) and checks the pixels.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include "Support/TestPictures.h"

#include "Support/ScreenRig.h"
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "Engine/Backends/GL/GlMeshLayout.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"

// Mesa and SDL keep a few driver allocations until exit; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libGLX_mesa\nleak:libGLX\nleak:libX11\n"
           "leak:libSDL2\nleak:libdbus\nleak:libglapi\nleak:libEGL_mesa\n";
}

namespace {

using Engine::Material;
using Engine::MaterialShader;
using Engine::PrimitiveType;

constexpr int Width = 640;
constexpr int Height = 360;

glm::vec4 Srgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// A PNG read back from disk; pixels addressed from the top-left as image viewers do.
struct Image {
    int W = 0;
    int H = 0;
    std::vector<std::uint8_t> Pixels;

    glm::vec3 At(int x, int yFromTop) const {
        x = std::clamp(x, 0, W - 1);
        yFromTop = std::clamp(yFromTop, 0, H - 1);
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)) * 4u;
        return glm::vec3(Pixels[i], Pixels[i + 1], Pixels[i + 2]) / 255.0f;
    }
    // Mean of a small square, so single-pixel edges do not decide a test.
    glm::vec3 Around(int x, int yFromTop, int radius = 2) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                sum += At(x + dx, yFromTop + dy);
                ++n;
            }
        }
        return sum / static_cast<float>(n);
    }
    // Where a world point lands (screen y is bottom-up, image rows top-down).
    glm::vec3 AtWorld(const Engine::Camera& camera, const glm::vec3& world) const {
        const glm::vec3 s = camera.WorldToScreenPoint(world);
        return Around(static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    }
};

float Luma(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Pixels of two frames whose channels differ by more than 1.5 of 255.
int DifferingPixels(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 0; y < a.H; ++y) {
        for (int x = 0; x < a.W; ++x) {
            const glm::vec3 d = glm::abs(a.At(x, y) - b.At(x, y));
            differing += std::max({d.r, d.g, d.b}) > 1.5f / 255.0f ? 1 : 0;
        }
    }
    return differing;
}
float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

class DesktopRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = Engine::XvfbDisplay::Shared(displayError_); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        std::string error;
        rig_ = TestSupport::ScreenRig::Open(Width, Height, Engine::HostOptions{}, error);
        ASSERT_TRUE(rig_) << "Xvfb runs on " << display_->Name() << " but no window opens: " << error;
        window_ = &rig_->Window();
        host_ = &rig_->Host();
        overlay_ = &rig_->Overlay();
        renderer_ = &rig_->Renderer();
    }

    void TearDown() override {
        rig_.reset();
    }

    // Builds the scene, runs two frames, renders and returns the PNG as written.
    Image Render(const std::string& name, const std::function<void(Engine::Scene&)>& build,
                 const std::function<void()>& drawOverlay = {}) {
        host_->Scenes().Register(name, build);
        host_->Scenes().LoadScene(name);
        if (drawOverlay) host_->AddFrameHook(Engine::FramePhase::PostLateUpdate, drawOverlay);
        host_->Step(1.0f / 60.0f);
        return Frame(name);
    }

    // One more frame of the scene as it is now.
    Image Frame(const std::string& name) {
        window_->PumpEvents();
        host_->Step(1.0f / 60.0f);
        renderer_->Render();
        EXPECT_EQ(Engine::Screen::Width(), Width);
        EXPECT_EQ(Engine::Screen::Height(), Height);
        const auto pixels = renderer_->ReadPixels(Width, Height);
        window_->SwapBuffers();

        const auto folder = std::filesystem::temp_directory_path() / ("garden-render-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        Engine::PngFile::Write(path, Width, Height, pixels);
        std::cout << "[ PNG      ] " << path << "\n";
        TestSupport::TestPictures::Written(path);
        Image image;
        image.Pixels = Engine::PngFile::Read(path, image.W, image.H);
        EXPECT_EQ(image.W, Width);
        EXPECT_EQ(image.H, Height);
        return image;
    }

    Engine::Camera* MainCamera() const { return Engine::Camera::Main(); }

    static inline Engine::XvfbDisplay* display_ = nullptr;
    static inline std::string displayError_;
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::SdlWindow* window_ = nullptr;
    Engine::Host* host_ = nullptr;
    Engine::Overlay2D* overlay_ = nullptr;
    Engine::GlRenderer* renderer_ = nullptr;
};

// A soft-shadowed sun shining along the given angles, and a lawn of 10 m squares.
void AddSun(Engine::Scene& scene, const glm::vec3& euler, const glm::vec4& color = Srgb(1, 1, 1)) {
    auto& sunObject = scene.CreateGameObject("Sun");
    sunObject.GetTransform().SetEulerAngles(euler);
    auto& sun = sunObject.AddComponent<Engine::Light>(Engine::LightType::Directional);
    sun.SetColor(color);
    sun.SetIntensity(1.0f);
    sun.SetShadows(Engine::LightShadows::Soft);
    Engine::RenderSettings::SetSun(&sun);
}

Engine::MeshRenderer& AddLawn(Engine::Scene& scene, float squares) {
    auto grass = Material::Create("Grass");
    grass->SetColor("_BaseColor", Srgb(0.36f, 0.62f, 0.30f));
    auto& ground = Engine::CreatePrimitive(scene, PrimitiveType::Plane, "Ground");
    ground.GetTransform().SetLocalScale({squares, 1, squares});
    auto& renderer = *ground.GetComponent<Engine::MeshRenderer>();
    renderer.SetSharedMaterial(grass);
    return renderer;
}

// What the garden scene test draws, and where.
struct GardenScene {
    static constexpr glm::vec4 DayTop{0.25f, 0.45f, 0.85f, 1};
    static constexpr glm::vec4 DayHorizon{0.70f, 0.80f, 0.92f, 1};
    static constexpr glm::vec4 FogColor{0.80f, 0.72f, 0.62f, 1}; // warm haze, unlike sky and grass
    static constexpr glm::vec3 Caster{0, 1.5f, 2};               // a 1 x 3 x 1 pillar
    static constexpr glm::vec3 InShadow{1.3f, 0, 2.75f};
    static constexpr glm::vec3 BesideShadow{-2.5f, 0, 2.75f};
    static constexpr glm::vec3 NonCaster{-6, 1.5f, 12};          // same pillar, casting off
    static constexpr glm::vec3 WhereItsShadowWouldBe{-4.7f, 0, 12.75f};
    static constexpr glm::vec3 Lantern{-3, 0.6f, -4};
    static constexpr glm::vec3 UnderLantern{-3, 0, -4};
    static constexpr glm::vec3 MirrorOfLantern{3, 0, -4};
    static constexpr glm::vec3 NearBox{5, 1, 8};
    static constexpr glm::vec3 MidBox{-9, 2, 42};
    static constexpr glm::vec3 FarBox{9, 3, 70};
    static constexpr glm::vec3 Hidden{0, 1, 16};
    static constexpr glm::vec3 Glowing{-2, 0.5f, 6};
    float NightBlend = 0.0f;
    // Ground and pillars marked static, so the renderer merges them.
    bool Static = false;

    void operator()(Engine::Scene& scene) const {
        Engine::RenderSettings::SetFog(true);
        Engine::RenderSettings::SetFogMode(Engine::FogMode::Linear);
        Engine::RenderSettings::SetFogColor(FogColor);
        Engine::RenderSettings::SetFogStartDistance(20.0f);
        Engine::RenderSettings::SetFogEndDistance(60.0f);
        Engine::RenderSettings::SetAmbientSkyColor(Srgb(0.42f, 0.54f, 0.72f));
        Engine::RenderSettings::SetAmbientEquatorColor(Srgb(0.24f, 0.31f, 0.39f));
        Engine::RenderSettings::SetAmbientGroundColor(Srgb(0.09f, 0.09f, 0.08f));
        auto sky = Material::Create("Sky", MaterialShader::Sky);
        sky->SetColor("_DayTopColor", DayTop);
        sky->SetColor("_DayHorizonColor", DayHorizon);
        sky->SetFloat("_Blend", NightBlend);
        Engine::RenderSettings::SetSkybox(sky);

        auto& cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 3, -10});
        cameraObject.GetTransform().SetEulerAngles({8, 0, 0});
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetFieldOfView(60.0f);
        camera.SetClipPlanes(0.3f, 300.0f);

        AddSun(scene, {50, 60, 0}, Srgb(1, 0.96f, 0.84f));
        auto& ground = AddLawn(scene, 10).GetGameObject();

        auto stone = Material::Create("Stone");
        stone->SetColor("_BaseColor", Srgb(0.62f, 0.60f, 0.56f));
        auto& pillar = Engine::CreatePrimitive(scene, PrimitiveType::Cube, "Pillar");
        pillar.GetTransform().SetPosition(Caster);
        pillar.GetTransform().SetLocalScale({1, 3, 1});
        pillar.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(stone);
        auto& ghost = Engine::CreatePrimitive(scene, PrimitiveType::Cube, "No Shadow Pillar");
        ghost.GetTransform().SetPosition(NonCaster);
        ghost.GetTransform().SetLocalScale({1, 3, 1});
        ghost.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(stone);
        ghost.GetComponent<Engine::MeshRenderer>()->SetShadowCasting(Engine::ShadowCastingMode::Off);
        for (auto* scenery : {&ground, &pillar, &ghost}) scenery->GetComponent<Engine::MeshRenderer>()->SetStatic(Static);

        // One shared white material; the colour comes from each renderer's override.
        auto paint = Material::Create("Paint");
        for (const auto& [name, position, scale] : {std::tuple{"Near", NearBox, 2.0f}, std::tuple{"Mid", MidBox, 4.0f},
                                                    std::tuple{"Far", FarBox, 6.0f}}) {
            auto& box = Engine::CreatePrimitive(scene, PrimitiveType::Cube, name);
            box.GetTransform().SetPosition(position);
            box.GetTransform().SetLocalScale(glm::vec3(scale));
            auto* renderer = box.GetComponent<Engine::MeshRenderer>();
            renderer->SetSharedMaterial(paint);
            Engine::MaterialPropertyBlock block;
            block.SetColor("_BaseColor", Srgb(0.85f, 0.12f, 0.10f));
            renderer->SetPropertyBlock(block);
            renderer->SetShadowCasting(Engine::ShadowCastingMode::Off);
        }

        auto& hidden = Engine::CreatePrimitive(scene, PrimitiveType::Sphere, "Hidden");
        hidden.GetTransform().SetPosition(Hidden);
        hidden.GetTransform().SetLocalScale(glm::vec3(2.0f));
        auto magenta = Material::Create("Magenta");
        magenta->SetColor("_BaseColor", Srgb(1, 0, 1));
        hidden.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(magenta);
        hidden.GetComponent<Engine::MeshRenderer>()->SetForceRenderingOff(true);

        auto glass = Material::Create("Glass");
        glass->SetColor("_BaseColor", Srgb(0.05f, 0.05f, 0.05f));
        auto& lamp = Engine::CreatePrimitive(scene, PrimitiveType::Sphere, "Glowing Glass");
        lamp.GetTransform().SetPosition(Glowing);
        lamp.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(glass);
        Engine::MaterialPropertyBlock glow;
        glow.SetColor("_EmissionColor", {2.0f, 1.3f, 0.5f, 1});
        lamp.GetComponent<Engine::MeshRenderer>()->SetPropertyBlock(glow);

        auto& lanternObject = scene.CreateGameObject("Lantern");
        lanternObject.GetTransform().SetPosition(Lantern);
        auto& lantern = lanternObject.AddComponent<Engine::Light>(Engine::LightType::Point);
        lantern.SetColor(Srgb(1, 0.55f, 0.15f));
        lantern.SetIntensity(6.0f);
        lantern.SetRange(6.0f);
    }
};

TEST_F(DesktopRender, GardenSceneShowsSkyLightShadowAndFog) {
  for (const bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "static scenery merged" : "every renderer on its own");
    GardenScene garden;
    garden.Static = merged;
    const Image image = Render(merged ? "garden-merged" : "garden", garden);
    const Engine::Camera& camera = *MainCamera();
    EXPECT_EQ(renderer_->LastStats().StaticBatches > 0, merged);

    // Sky at the top: between the authored horizon and zenith colours, blue above all.
    const glm::vec3 top = image.Around(Width / 2, 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(top[c], std::min(GardenScene::DayTop[c], GardenScene::DayHorizon[c]) - 0.03f) << "channel " << c;
        EXPECT_LE(top[c], std::max(GardenScene::DayTop[c], GardenScene::DayHorizon[c]) + 0.03f) << "channel " << c;
    }
    EXPECT_GT(top.b, top.r + 0.1f);

    // Lit grass below: green leads, and it is brighter than the ambient alone could make it.
    const glm::vec3 grass = image.AtWorld(camera, GardenScene::BesideShadow);
    EXPECT_GT(grass.g, grass.r + 0.1f);
    EXPECT_GT(grass.g, grass.b + 0.1f);
    EXPECT_GT(Luma(grass), 0.35f);

    // The pillar's shadow is darker than the grass beside it; the pillar with casting off throws none.
    const glm::vec3 shadow = image.AtWorld(camera, GardenScene::InShadow);
    EXPECT_LT(Luma(shadow), Luma(grass) * 0.75f) << "shadow " << Luma(shadow) << " grass " << Luma(grass);
    EXPECT_GT(shadow.g, shadow.r); // still grass, only darker
    const glm::vec3 noShadow = image.AtWorld(camera, GardenScene::WhereItsShadowWouldBe);
    const glm::vec3 besideNoShadow = image.AtWorld(camera, GardenScene::WhereItsShadowWouldBe - glm::vec3(2.5f, 0, 0));
    EXPECT_GT(Luma(noShadow), Luma(besideNoShadow) * 0.9f);

    // The lantern warms the grass under it.
    const glm::vec3 underLantern = image.AtWorld(camera, GardenScene::UnderLantern);
    const glm::vec3 mirror = image.AtWorld(camera, GardenScene::MirrorOfLantern);
    EXPECT_GT(underLantern.r, mirror.r + 0.15f);
    EXPECT_GT(underLantern.r - underLantern.b, mirror.r - mirror.b + 0.15f);

    // Fog: the same red boxes fade towards the fog colour with distance, the farthest all the way.
    const glm::vec3 fog(GardenScene::FogColor);
    const glm::vec3 nearBox = image.AtWorld(camera, GardenScene::NearBox);
    const glm::vec3 midBox = image.AtWorld(camera, GardenScene::MidBox);
    const glm::vec3 farBox = image.AtWorld(camera, GardenScene::FarBox);
    EXPECT_GT(nearBox.r, nearBox.g + 0.3f);
    EXPECT_LT(Distance(midBox, fog), Distance(nearBox, fog) - 0.1f);
    EXPECT_LT(Distance(farBox, fog), 0.06f) << farBox.r << " " << farBox.g << " " << farBox.b;

    // A renderer switched off is not drawn; emission from a property block glows.
    const glm::vec3 hidden = image.AtWorld(camera, GardenScene::Hidden);
    EXPECT_FALSE(hidden.r > 0.6f && hidden.b > 0.6f && hidden.g < 0.3f);
    const glm::vec3 glowing = image.AtWorld(camera, GardenScene::Glowing);
    EXPECT_GT(glowing.r, 0.95f);
    EXPECT_GT(glowing.g, 0.9f);
  }
}

// Merged scenery and the kept shadow map follow what changes: a shared material's colour,
// a renderer switched off, a static renderer moved after all, a caster that moves.
TEST_F(DesktopRender, ChangesReachMergedSceneryAndTheShadowMap) {
    GardenScene garden;
    garden.Static = true;
    const auto unlit = Material::Create("Sign", MaterialShader::Unlit);
    unlit->SetColor("_Color", {1, 0, 0, 1});
    const glm::vec3 signAt{3, 0.5f, -5};
    const glm::vec3 signMovedTo{-1, 0.5f, -5};
    const glm::vec3 boardAt{6, 4, 10};
    Image image = Render("changes", [&](Engine::Scene& scene) {
        garden(scene);
        for (const auto& [name, position] : {std::pair{"Sign", signAt}, std::pair{"Board", boardAt}}) {
            auto& sign = Engine::CreatePrimitive(scene, PrimitiveType::Cube, name);
            sign.GetTransform().SetPosition(position);
            auto* renderer = sign.GetComponent<Engine::MeshRenderer>();
            renderer->SetSharedMaterial(unlit);
            renderer->SetStatic(true);
            renderer->SetShadowCasting(Engine::ShadowCastingMode::Off);
        }
    });
    const Engine::Camera& camera = *MainCamera();
    Engine::Scene& scene = *host_->Scenes().ActiveScene();
    EXPECT_GT(image.AtWorld(camera, signAt).r, 0.9f);
    EXPECT_GT(image.AtWorld(camera, boardAt).r, 0.9f);
    const glm::vec3 grass = image.AtWorld(camera, GardenScene::BesideShadow);
    ASSERT_LT(Luma(image.AtWorld(camera, GardenScene::InShadow)), Luma(grass) * 0.75f);

    // Nothing changed: the same merged batches and shadow map serve again.
    Frame("changes-again");
    EXPECT_EQ(renderer_->LastStats().BatchRebuilds, 0);
    EXPECT_TRUE(renderer_->LastStats().ShadowMapKept);

    unlit->SetColor("_Color", {0, 0, 1, 1});
    scene.Find("Board")->GetComponent<Engine::MeshRenderer>()->SetForceRenderingOff(true);
    scene.Find("Sign")->GetTransform().SetPosition(signMovedTo);
    // The pillar is static too; moved away, its shadow must go with it.
    scene.Find("Pillar")->GetTransform().SetPosition({60, 1.5f, 2});
    image = Frame("changes-after");
    EXPECT_GT(renderer_->LastStats().BatchRebuilds, 0);
    EXPECT_FALSE(renderer_->LastStats().ShadowMapKept);
    const glm::vec3 moved = image.AtWorld(camera, signMovedTo);
    EXPECT_GT(moved.b, 0.9f);
    EXPECT_LT(moved.r, 0.1f);
    // Grass and sky show where the pure blue sign and board would be.
    EXPECT_GT(image.AtWorld(camera, signAt).g, 0.2f) << "the sign is still drawn where it was";
    EXPECT_GT(image.AtWorld(camera, boardAt).g, 0.2f) << "the board switched off is still drawn";
    EXPECT_GT(Luma(image.AtWorld(camera, GardenScene::InShadow)), Luma(grass) * 0.9f)
        << "the shadow stayed where the pillar was";

    // Drawn on its own from now on, the pillar moves back and away again: its shadow follows.
    Engine::Transform& pillar = scene.Find("Pillar")->GetTransform();
    pillar.GetGameObject().GetComponent<Engine::MeshRenderer>()->SetStatic(false);
    pillar.SetPosition(GardenScene::Caster);
    image = Frame("changes-loose-back");
    EXPECT_LT(Luma(image.AtWorld(camera, GardenScene::InShadow)), Luma(grass) * 0.75f) << "no shadow of the moved pillar";
    pillar.SetPosition({60, 1.5f, 2});
    image = Frame("changes-loose-away");
    EXPECT_FALSE(renderer_->LastStats().ShadowMapKept);
    EXPECT_GT(Luma(image.AtWorld(camera, GardenScene::InShadow)), Luma(grass) * 0.9f)
        << "the shadow stayed where the moving pillar was";
}

// A caster drawn on its own walks to and fro over merged static scenery: its shadow goes
// with it each frame, the static pillar's stays, and the static casters' map is drawn only
// once; each step copies back just the patch the walker had covered.
TEST_F(DesktopRender, AMovingCastersShadowMovesOverAKeptStaticMap) {
    GardenScene garden;
    garden.Static = true;
    const glm::vec3 here{4, 1.5f, 6};
    const glm::vec3 there{-5, 1.5f, 8};
    // Where the shadow of a pillar like the static one falls, as seen from its foot.
    const glm::vec3 fall = GardenScene::InShadow - glm::vec3(GardenScene::Caster.x, 0, GardenScene::Caster.z);
    const auto shadowOf = [&](const glm::vec3& at) { return glm::vec3(at.x, 0, at.z) + fall; };
    Image image = Render("walker", [&](Engine::Scene& scene) {
        garden(scene);
        // Three of one mesh: one walks, two stand far off casting all the while.
        for (const auto& [name, at] : {std::pair{"Walker", here}, std::pair{"Post", glm::vec3(-14, 1.5f, 30)},
                                       std::pair{"Other Post", glm::vec3(14, 1.5f, 30)}}) {
            auto& post = Engine::CreatePrimitive(scene, PrimitiveType::Cube, name);
            post.GetTransform().SetPosition(at);
            post.GetTransform().SetLocalScale({1, 3, 1});
        }
    });
    const Engine::Camera& camera = *MainCamera();
    Engine::Transform& walker = host_->Scenes().ActiveScene()->Find("Walker")->GetTransform();
    const auto luma = [&](const Image& shot, const glm::vec3& at) { return Luma(shot.AtWorld(camera, at)); };
    const auto staticShadowStays = [&](const Image& shot) {
        EXPECT_LT(luma(shot, GardenScene::InShadow), luma(shot, GardenScene::BesideShadow) * 0.75f)
            << "the static pillar lost its shadow";
    };
    staticShadowStays(image);
    EXPECT_TRUE(renderer_->LastStats().StaticShadowDrawn);
    const Image first = image;

    image = Frame("walker-still");
    EXPECT_TRUE(renderer_->LastStats().ShadowMapKept);
    EXPECT_FALSE(renderer_->LastStats().StaticShadowDrawn);

    const int side = Engine::QualitySettings::AppliedShadowResolution();
    const auto walk = [&](const char* name, const glm::vec3& to) {
        walker.SetPosition(to);
        Image shot = Frame(name);
        EXPECT_FALSE(renderer_->LastStats().ShadowMapKept) << name;
        EXPECT_FALSE(renderer_->LastStats().StaticShadowDrawn) << name;
        EXPECT_GT(renderer_->LastStats().ShadowTexelsRestored, 0) << name;
        EXPECT_LT(renderer_->LastStats().ShadowTexelsRestored, side * side / 4) << name << ": more than the walker's patch";
        staticShadowStays(shot);
        return shot;
    };
    const Image moved = walk("walker-there", there);
    const Image back = walk("walker-back", here);
    // Each spot is dark with the walker beside it and lit without, both ways.
    for (const auto& [spot, dark, light] : {std::tuple{shadowOf(here), &first, &moved}, std::tuple{shadowOf(there), &moved, &first},
                                            std::tuple{shadowOf(here), &back, &moved}, std::tuple{shadowOf(there), &moved, &back}}) {
        EXPECT_LT(luma(*dark, spot), luma(*light, spot) * 0.75f) << "at " << spot.x << ", " << spot.z;
    }
    // The static depth under the walker comes back exactly: back where it stood, the frame
    // is the first one again; gone with the posts, it is the garden's with no walker ever.
    EXPECT_EQ(DifferingPixels(back, first), 0);
    for (const char* name : {"Walker", "Post", "Other Post"}) host_->Scenes().ActiveScene()->Find(name)->SetActive(false);
    const Image gone = Frame("walker-gone");
    EXPECT_FALSE(renderer_->LastStats().StaticShadowDrawn);
    EXPECT_EQ(DifferingPixels(gone, Render("walker-never", garden)), 0);
}

// A camera drawn over the garden that shows only the UI layer takes no shadow map of its
// own, so the garden camera's map is kept from frame to frame and still shades the grass.
TEST_F(DesktopRender, AnOverlayCameraLeavesTheKeptShadowMapAlone) {
    GardenScene garden;
    garden.Static = true;
    Image image = Render("overlay", [&](Engine::Scene& scene) {
        garden(scene);
        auto& overlay = scene.CreateGameObject("Overlay Camera").AddComponent<Engine::Camera>();
        overlay.SetDepth(10.0f);
        overlay.SetClearFlags(Engine::CameraClearFlags::Depth);
        overlay.SetCullingMask(Engine::Layers::GetMask({"UI"}));
    });
    image = Frame("overlay-again");
    EXPECT_EQ(renderer_->LastStats().Cameras, 2);
    EXPECT_TRUE(renderer_->LastStats().ShadowMapKept);
    const Engine::Camera& camera = *MainCamera();
    EXPECT_LT(Luma(image.AtWorld(camera, GardenScene::InShadow)),
              Luma(image.AtWorld(camera, GardenScene::BesideShadow)) * 0.75f);
}

// A plain scene for one kind of thing: a camera at the origin looking along +Z at a black
// background, ambient light only, no sun and no fog.
Engine::Transform& PlainStage(Engine::Scene& scene) {
    Engine::RenderSettings::Reset();
    Engine::RenderSettings::SetAmbientSkyColor(Srgb(0.5f, 0.5f, 0.5f));
    Engine::RenderSettings::SetAmbientEquatorColor(Srgb(0.5f, 0.5f, 0.5f));
    Engine::RenderSettings::SetAmbientGroundColor(Srgb(0.5f, 0.5f, 0.5f));
    auto& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetClipPlanes(0.3f, 300.0f);
    camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor({0, 0, 0, 1});
    return cameraObject.GetTransform();
}

// Copies of one mesh drawn together, each with its own place, colour and lanterns, show the
// same pixels as the same copies drawn one by one (each with a mesh of its own), shadows
// included, in fewer draws of both passes.
TEST_F(DesktopRender, AnInstancedBatchDrawsWhatItsMembersDrawOneByOne) {
    struct Item {
        PrimitiveType Shape;
        glm::vec3 At;
        glm::vec3 Scale;
        float Turn;
        glm::vec4 Color;
    };
    std::vector<Item> items;
    for (int i = 0; i < 12; ++i) {
        const float x = -5.5f + static_cast<float>(i);
        items.push_back({PrimitiveType::Cube, {x, 0.4f + 0.1f * static_cast<float>(i % 3), 4.0f + static_cast<float>(i % 4)},
                         {0.5f, 0.8f + 0.1f * static_cast<float>(i % 3), 0.5f}, 25.0f * static_cast<float>(i),
                         Srgb(0.3f + 0.05f * static_cast<float>(i), 0.7f - 0.04f * static_cast<float>(i), 0.35f)});
    }
    // Round ones big enough on screen and in the shadow map to keep their full form, which
    // a mesh of its own has alone.
    for (int i = 0; i < 2; ++i) {
        items.push_back({PrimitiveType::Capsule, {-5.0f + 10.0f * static_cast<float>(i), 2.0f, 1.5f}, glm::vec3(2.0f), 0.0f,
                         Srgb(0.8f, 0.5f, 0.2f + 0.4f * static_cast<float>(i))});
    }
    const auto build = [&](bool shared) {
        return [&items, shared](Engine::Scene& scene) {
            Engine::Transform& eye = PlainStage(scene);
            eye.SetPosition({0, 3, -4});
            eye.SetEulerAngles({20, 0, 0});
            AddSun(scene, {45, 150, 0});
            Engine::RenderSettings::Sun()->SetIntensity(0.4f);
            AddLawn(scene, 3).SetStatic(true);
            // Lanterns reaching different members: some take one, some two, some none.
            for (const glm::vec3& at : {glm::vec3(-4.5f, 1.5f, 4.0f), glm::vec3(0.5f, 1.5f, 6.5f), glm::vec3(4.0f, 1.2f, 3.0f)}) {
                auto& lamp = scene.CreateGameObject("Lantern");
                lamp.GetTransform().SetPosition(at);
                auto& light = lamp.AddComponent<Engine::Light>(Engine::LightType::Point);
                light.SetColor(Srgb(1, 0.8f, 0.5f));
                light.SetIntensity(4.0f);
                light.SetRange(3.5f);
            }
            auto paint = Material::Create("Paint");
            for (const Item& item : items) {
                auto& part = Engine::CreatePrimitive(scene, item.Shape, "Part");
                part.GetTransform().SetPosition(item.At);
                part.GetTransform().SetEulerAngles({0, item.Turn, 0});
                part.GetTransform().SetLocalScale(item.Scale);
                auto* renderer = part.GetComponent<Engine::MeshRenderer>();
                if (!shared) renderer->SetSharedMesh(Engine::Mesh::CreatePrimitive(item.Shape));
                renderer->SetSharedMaterial(paint);
                Engine::MaterialPropertyBlock block;
                block.SetColor("_BaseColor", item.Color);
                renderer->SetPropertyBlock(block);
            }
        };
    };
    // Shadows near the camera only, so the shadow map is fine enough for the same forms too.
    Engine::QualitySettings::SetLevels({{"Near shadows", true, 2048, 16.0f, 8, 1}}, 0);
    const Image together = Render("instanced", build(true));
    const Engine::GlRenderStats batched = renderer_->LastStats();
    const Image alone = Render("one-by-one", build(false));
    const Engine::GlRenderStats single = renderer_->LastStats();
    Engine::QualitySettings::Reset();
    EXPECT_LT(batched.LitDrawCalls, single.LitDrawCalls);
    EXPECT_LT(batched.ShadowDrawCalls, single.ShadowDrawCalls);
    EXPECT_EQ(batched.LitTriangles, single.LitTriangles);
    EXPECT_EQ(batched.ShadowTriangles, single.ShadowTriangles);
    int differing = 0;
    float worst = 0.0f;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const glm::vec3 d = glm::abs(together.At(x, y) - alone.At(x, y));
            const float most = std::max({d.r, d.g, d.b});
            worst = std::max(worst, most);
            differing += most > 1.5f / 255.0f ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels differ by up to " << worst * 255.0f << " of 255";
    // The lanterns show: the part nearest one is brighter than its unlit twin's colour alone.
    const Engine::Camera& camera = *MainCamera();
    EXPECT_GT(Luma(together.AtWorld(camera, {-4.5f, 0.8f, 3.75f})), Luma(together.AtWorld(camera, {-1.5f, 0.8f, 3.75f})));
}

// Flat one-sided faces take their ambient light and the sun's angle once per face and only
// the shadow and the lanterns per pixel; the same faces drawn two-sided go all per pixel.
// Closed boxes and a lawn seen from above show the same either way, merged or on their own.
TEST_F(DesktopRender, LanternLitFacesLitOncePerFaceMatchThePerPixelPath) {
    const auto build = [](bool merged, bool twoSided) {
        return [merged, twoSided](Engine::Scene& scene) {
            Engine::Transform& eye = PlainStage(scene);
            eye.SetPosition({0, 3, -4});
            eye.SetEulerAngles({20, 0, 0});
            AddSun(scene, {45, 150, 0});
            Engine::RenderSettings::Sun()->SetIntensity(0.4f);
            auto& lawn = AddLawn(scene, 3);
            lawn.SetStatic(merged);
            lawn.MaterialForSubMesh(0)->SetDoubleSided(twoSided);
            for (const glm::vec3& at : {glm::vec3(-3.0f, 1.2f, 3.5f), glm::vec3(0.5f, 0.8f, 5.0f), glm::vec3(3.5f, 1.5f, 2.5f)}) {
                auto& lamp = scene.CreateGameObject("Lantern");
                lamp.GetTransform().SetPosition(at);
                auto& light = lamp.AddComponent<Engine::Light>(Engine::LightType::Point);
                light.SetColor(Srgb(1, 0.8f, 0.5f));
                light.SetIntensity(4.0f);
                light.SetRange(4.0f);
            }
            auto paint = Material::Create("Paint");
            paint->SetColor("_BaseColor", Srgb(0.6f, 0.45f, 0.3f));
            paint->SetDoubleSided(twoSided);
            // The shadows come from one-sided twins in both, as two-sided solids go into the
            // shadow map with every face and one-sided ones with their sunward faces only.
            auto shade = Material::Create("Shade");
            for (int i = 0; i < 8; ++i) {
                for (const bool twin : {false, true}) {
                    auto& box = Engine::CreatePrimitive(scene, PrimitiveType::Cube, twin ? "Box Shadow" : "Box");
                    box.GetTransform().SetPosition({-4.0f + static_cast<float>(i) * 1.1f, 0.4f, 3.0f + static_cast<float>(i % 3)});
                    box.GetTransform().SetEulerAngles({0, 30.0f * static_cast<float>(i), 0});
                    box.GetTransform().SetLocalScale({0.7f, 0.8f, 0.7f});
                    auto* renderer = box.GetComponent<Engine::MeshRenderer>();
                    renderer->SetSharedMaterial(twin ? shade : paint);
                    renderer->SetShadowCasting(twin ? Engine::ShadowCastingMode::ShadowsOnly : Engine::ShadowCastingMode::Off);
                    renderer->SetStatic(merged);
                }
            }
        };
    };
    Engine::QualitySettings::SetLevels({{"Near shadows", true, 2048, 16.0f, 8, 1}}, 0);
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "on their own");
        const std::string name = merged ? "-merged" : "";
        const Image once = Render("face-lit" + name, build(merged, false));
        const Image perPixel = Render("pixel-lit" + name, build(merged, true));
        int differing = 0;
        float worst = 0.0f;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const glm::vec3 d = glm::abs(once.At(x, y) - perPixel.At(x, y));
                const float most = std::max({d.r, d.g, d.b});
                worst = std::max(worst, most);
                differing += most > 1.5f / 255.0f ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "pixels differ by up to " << worst * 255.0f << " of 255";
        // The lanterns show on the lawn: under one it is brighter than between them.
        const Engine::Camera& camera = *MainCamera();
        EXPECT_GT(Luma(once.AtWorld(camera, {-3.0f, 0.0f, 3.5f})), Luma(once.AtWorld(camera, {-1.2f, 0.0f, 7.5f})) + 0.05f);
    }
    Engine::QualitySettings::Reset();
}

// Merged scenery takes its look from the draw, renderers on their own from their instance:
// either way vertex colours tint the base colour and a material's emission glows.
TEST_F(DesktopRender, VertexColoursAndEmissionShowMergedOrOnTheirOwn) {
    const glm::vec3 tinted{-1.5f, 0, 6};
    const glm::vec3 glowing{1.5f, 0, 6};
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "on their own");
        const Image image = Render(merged ? "looks-merged" : "looks", [&](Engine::Scene& scene) {
            PlainStage(scene);
            // A square facing the camera, its vertices green, on a white material.
            const auto square = Engine::Mesh::FromTriangles(
                "Square", {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, {0, 1, 2, 0, 2, 3},
                std::vector<glm::vec4>(4, Srgb(0.1f, 0.9f, 0.2f)));
            auto& tile = scene.CreateGameObject("Tinted");
            tile.GetTransform().SetPosition(tinted);
            auto& tileRenderer = tile.AddComponent<Engine::MeshRenderer>();
            tileRenderer.SetSharedMesh(square);
            tileRenderer.SetSharedMaterial(Material::Create("White"));
            auto ember = Material::Create("Ember");
            ember->SetColor("_BaseColor", Srgb(0.05f, 0.05f, 0.05f));
            ember->SetColor("_EmissionColor", {1.0f, 0.3f, 0.1f, 1});
            auto& ball = Engine::CreatePrimitive(scene, PrimitiveType::Sphere, "Ember");
            ball.GetTransform().SetPosition(glowing);
            ball.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(ember);
            for (auto* renderer : {&tileRenderer, ball.GetComponent<Engine::MeshRenderer>()}) renderer->SetStatic(merged);
        });
        EXPECT_EQ(renderer_->LastStats().StaticBatches > 0, merged);
        const Engine::Camera& camera = *MainCamera();
        const glm::vec3 tile = image.AtWorld(camera, tinted);
        EXPECT_GT(tile.g, 0.45f);
        EXPECT_GT(tile.g, tile.r * 2.5f) << tile.r << " " << tile.g << " " << tile.b;
        const glm::vec3 ember = image.AtWorld(camera, glowing);
        EXPECT_GT(ember.r, 0.95f);
        EXPECT_GT(ember.r, ember.b + 0.3f) << ember.r << " " << ember.g << " " << ember.b;
    }
}

// Flat faces out of any lantern's reach are lit once per face: the sun's light and the
// shadows cast on them still show, merged or on their own.
TEST_F(DesktopRender, FacesLitByTheSunAloneTakeTheirShadowsNearAndFar) {
    const glm::vec3 feet[] = {{-2, 0, 2}, {3, 0, 24}};
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "on their own");
        const Image image = Render(merged ? "sunlit-merged" : "sunlit", [&](Engine::Scene& scene) {
            Engine::Transform& eye = PlainStage(scene);
            eye.SetPosition({0, 4, -6});
            eye.SetEulerAngles({20, 0, 0});
            AddSun(scene, {50, 130, 0}); // shadows fall towards the camera
            AddLawn(scene, 6).SetStatic(merged);
            for (const glm::vec3& foot : feet) {
                // Twice as big far away, so its shadow is as wide on screen.
                const float size = foot.z > 10.0f ? 2.0f : 1.0f;
                auto& pillar = Engine::CreatePrimitive(scene, PrimitiveType::Cube, "Pillar");
                pillar.GetTransform().SetPosition(foot + glm::vec3(0, 1.5f * size, 0));
                pillar.GetTransform().SetLocalScale(glm::vec3(1, 3, 1) * size);
                pillar.GetComponent<Engine::MeshRenderer>()->SetStatic(merged);
            }
        });
        const Engine::Camera& camera = *MainCamera();
        // Where the sun's light past a point 2 m up each pillar meets the ground.
        const glm::vec3 travel = glm::normalize(Engine::RenderSettings::Sun()->Direction());
        for (const glm::vec3& foot : feet) {
            SCOPED_TRACE("pillar at " + std::to_string(foot.z) + " m");
            const float up = foot.z > 10.0f ? 4.0f : 2.0f;
            const glm::vec3 inShadow = foot + glm::vec3(0, up, 0) + travel * (up / -travel.y);
            const glm::vec3 lit = foot + glm::vec3(-2.5f, 0, 0);
            const float shaded = Luma(image.AtWorld(camera, inShadow));
            const float open = Luma(image.AtWorld(camera, lit));
            EXPECT_LT(shaded, open * 0.75f) << "shadow " << shaded << " open grass " << open;
            EXPECT_GT(open, 0.3f);
        }
    }
}

// Under a moon below the horizon, whose light travels upwards, the merged ground's faces get
// none of it and are drawn without looking up its shadow, the same pixels as the ground on
// its own (which looks them up); with the sun above, the merged ground takes its shadows.
TEST_F(DesktopRender, FacesTurnedFromTheSunSkipItsShadowAndLookTheSame) {
    constexpr long LawnTriangles = 200;
    const auto build = [](bool merged, float sunPitch) {
        return [merged, sunPitch](Engine::Scene& scene) {
            Engine::Transform& eye = PlainStage(scene);
            eye.SetPosition({0, 4, -6});
            eye.SetEulerAngles({20, 0, 0});
            AddSun(scene, {sunPitch, 130, 0});
            AddLawn(scene, 6).SetStatic(merged);
            auto& lamp = scene.CreateGameObject("Lantern");
            lamp.GetTransform().SetPosition({-1.0f, 1.5f, 3.0f});
            auto& light = lamp.AddComponent<Engine::Light>(Engine::LightType::Point);
            light.SetIntensity(3.0f);
            light.SetRange(5.0f);
            // Off the ground, so no edge of theirs meets it.
            for (const glm::vec3& at : {glm::vec3(-2, 2, 2), glm::vec3(2, 1.5f, 5)}) {
                auto& pillar = Engine::CreatePrimitive(scene, PrimitiveType::Cube, "Pillar");
                pillar.GetTransform().SetPosition(at);
                pillar.GetTransform().SetLocalScale({1, 2, 1});
            }
        };
    };
    const Image ownMoon = Render("moon", build(false, -25.0f));
    const long ownShadowed = renderer_->LastStats().ShadowedTriangles;
    const Image mergedMoon = Render("moon-merged", build(true, -25.0f));
    const long mergedShadowed = renderer_->LastStats().ShadowedTriangles;
    EXPECT_EQ(mergedShadowed, ownShadowed - LawnTriangles);
    int differing = 0;
    float worst = 0.0f;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const glm::vec3 d = glm::abs(mergedMoon.At(x, y) - ownMoon.At(x, y));
            const float most = std::max({d.r, d.g, d.b});
            worst = std::max(worst, most);
            differing += most > 1.5f / 255.0f ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels differ by up to " << worst * 255.0f << " of 255";
    Render("sun-merged", build(true, 50.0f));
    EXPECT_EQ(renderer_->LastStats().ShadowedTriangles, renderer_->LastStats().LitTriangles);
}

// Casters closed around a solid go into the shadow map with their faces turned from the sun
// culled: those lie behind the sunward ones, so the frame is the one their open twins (the
// same faces and a speck inside, so nothing is culled) give, but for a few pixels where a
// caster meets the lawn (there the depth bias, which grows with a face's slope, can leave a
// turned-away face nearest). Shadow-only boxes sunk halfway into the lawn, one of them
// mirrored, darken the grass inside them only if their upper faces are the ones drawn.
TEST_F(DesktopRender, SolidCastersCullTheirFacesTurnedFromTheSunAndThrowTheSameShadows) {
    const auto openTwin = [](const std::shared_ptr<const Engine::Mesh>& solid) {
        auto twin = std::make_shared<Engine::Mesh>(solid->Name() + " (open)");
        auto positions = solid->Vertices();
        auto normals = solid->Normals();
        const glm::vec3 inside = solid->LocalBounds().Center;
        for (const glm::vec3& speck : {glm::vec3(0.0f), glm::vec3(0.001f, 0, 0), glm::vec3(0, 0.001f, 0)}) {
            positions.push_back(inside + speck);
            normals.push_back({0, 0, 1});
        }
        auto triangles = solid->Triangles();
        const auto first = static_cast<std::uint32_t>(positions.size() - 3);
        triangles.insert(triangles.end(), {first, first + 1, first + 2});
        twin->SetVertices(std::move(positions));
        twin->SetNormals(std::move(normals));
        twin->SetTriangles(std::move(triangles));
        return twin;
    };
    // An octahedron of our own beside the built-in box, wound clockwise seen from outside.
    std::vector<glm::vec3> corners{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<std::uint32_t> faces;
    for (std::uint32_t up : {2u, 3u}) {
        const std::uint32_t ring[] = {0, 4, 1, 5};
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t a = ring[k], b = ring[(k + 1) % 4];
            faces.insert(faces.end(), up == 2 ? std::initializer_list<std::uint32_t>{up, b, a} : std::initializer_list<std::uint32_t>{up, a, b});
        }
    }
    const std::shared_ptr<const Engine::Mesh> box = Engine::Mesh::Primitive(PrimitiveType::Cube);
    const std::shared_ptr<const Engine::Mesh> octahedron = Engine::Mesh::FromTriangles("Octahedron", corners, faces);
    ASSERT_TRUE(Engine::GlMeshLayout::IsClosed(*box));
    ASSERT_TRUE(Engine::GlMeshLayout::IsClosed(*octahedron));
    ASSERT_FALSE(Engine::GlMeshLayout::IsClosed(*openTwin(box)));

    struct Caster {
        bool Octahedron;
        glm::vec3 At, Turn, Scale;
        bool ShadowOnly;
    };
    const glm::vec3 sunk{-1.5f, 0, 5}, sunkMirrored{2.0f, 0, 6};
    const std::vector<Caster> casters{
        {false, {-3, 0.8f, 3}, {20, 35, 10}, {1, 1.2f, 0.8f}, false},
        {false, {0, 0.6f, 2.5f}, {0, 60, 45}, {0.9f, 0.9f, 0.9f}, false},
        {true, {3, 1.0f, 3.5f}, {15, 20, 0}, {0.8f, 0.9f, 0.8f}, false},
        {false, sunk, {0, 30, 0}, {1.6f, 1.0f, 1.6f}, true},
        {false, sunkMirrored, {0, -20, 0}, {-1.6f, 1.0f, 1.6f}, true},
    };
    const auto build = [&](bool open) {
        return [&, open](Engine::Scene& scene) {
            Engine::Transform& eye = PlainStage(scene);
            eye.SetPosition({0, 4, -3});
            eye.SetEulerAngles({30, 0, 0});
            AddSun(scene, {55, 140, 0});
            AddLawn(scene, 3).SetStatic(true);
            auto paint = Material::Create("Paint");
            paint->SetColor("_BaseColor", Srgb(0.8f, 0.7f, 0.55f));
            for (const Caster& caster : casters) {
                auto& part = Engine::CreatePrimitive(scene, PrimitiveType::Cube, "Caster");
                part.GetTransform().SetPosition(caster.At);
                part.GetTransform().SetEulerAngles(caster.Turn);
                part.GetTransform().SetLocalScale(caster.Scale);
                auto* renderer = part.GetComponent<Engine::MeshRenderer>();
                const auto& solid = caster.Octahedron ? octahedron : box;
                renderer->SetSharedMesh(open ? openTwin(solid) : solid);
                renderer->SetSharedMaterial(paint);
                if (caster.ShadowOnly) renderer->SetShadowCasting(Engine::ShadowCastingMode::ShadowsOnly);
            }
        };
    };
    Engine::QualitySettings::SetLevels({{"Near shadows", true, 2048, 16.0f, 8, 1}}, 0);
    const Image culled = Render("solid-casters", build(false));
    const Image open = Render("open-casters", build(true));
    Engine::QualitySettings::Reset();
    EXPECT_LT(DifferingPixels(culled, open), Width * Height / 1000);
    const Engine::Camera& camera = *MainCamera();
    for (const glm::vec3& at : {sunk, sunkMirrored}) {
        EXPECT_LT(Luma(culled.AtWorld(camera, at)), Luma(culled.AtWorld(camera, at + glm::vec3(0, 0, -2.2f))) * 0.75f)
            << "no shadow inside the sunk box at " << at.x;
    }
}

// Small round shapes are drawn with fewer facets, merged or on their own, yet cover nearly
// the disc the full sphere would; up close they keep every facet.
TEST_F(DesktopRender, SmallRoundShapesTakeFewerFacetsAndKeepTheirOutline) {
    const int full = Engine::Mesh::Primitive(PrimitiveType::Sphere)->TriangleCount();
    struct Case {
        float Distance;
        bool Merged;
        bool Simpler;
    };
    for (const Case& c : {Case{3.0f, false, false}, Case{3.0f, true, false}, Case{14.0f, false, true},
                          Case{14.0f, true, true}, Case{30.0f, false, true}}) {
        SCOPED_TRACE(std::to_string(c.Distance) + (c.Merged ? " m, merged" : " m, on its own"));
        const Image image = Render("forms-" + std::to_string(static_cast<int>(c.Distance)) + (c.Merged ? "-merged" : ""),
                                   [&](Engine::Scene& scene) {
                                       PlainStage(scene);
                                       auto white = Material::Create("White", MaterialShader::Unlit);
                                       white->SetColor("_Color", {1, 1, 1, 1});
                                       auto& ball = Engine::CreatePrimitive(scene, PrimitiveType::Sphere, "Ball");
                                       ball.GetTransform().SetPosition({0, 0, c.Distance});
                                       ball.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(white);
                                       ball.GetComponent<Engine::MeshRenderer>()->SetStatic(c.Merged);
                                   });
        const long drawn = renderer_->LastStats().LitTriangles;
        if (c.Simpler) {
            EXPECT_LT(drawn, full);
        } else {
            EXPECT_EQ(drawn, full);
        }
        // The disc of radius 0.5 m seen from the distance, in pixels.
        const float pixelsPerUnit = 0.5f * static_cast<float>(Height) / std::tan(glm::radians(30.0f));
        const float radius = 0.5f * pixelsPerUnit / std::sqrt(c.Distance * c.Distance - 0.25f);
        int covered = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) covered += Luma(image.At(x, y)) > 0.5f ? 1 : 0;
        }
        const float disc = glm::pi<float>() * radius * radius;
        EXPECT_GT(static_cast<float>(covered), disc * 0.75f) << covered << " px of a " << disc << " px disc";
        EXPECT_LT(static_cast<float>(covered), disc * 1.05f + 2.0f * glm::pi<float>() * radius)
            << covered << " px of a " << disc << " px disc";
    }
}

TEST_F(DesktopRender, NightBlendDarkensTheSky) {
    GardenScene night;
    night.NightBlend = 1.0f;
    const Image image = Render("night", night);
    const glm::vec3 top = image.Around(Width / 2, 3);
    EXPECT_LT(Luma(top), 0.12f);
    EXPECT_GE(top.b, top.r);
}

TEST_F(DesktopRender, StarsShowInTheNightSkyAndNotAtDawn) {
    struct Case {
        const char* Name;
        float Blend;
        glm::vec4 Tint;
        bool Stars;
    };
    const Case cases[] = {
        {"night", 1.0f, {1, 1, 1, 1}, true},
        {"orange dawn", 0.64f, {1, 0.52f, 0.34f, 1}, false},
        {"morning", 0.32f, {1, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GardenScene garden;
        garden.NightBlend = c.Blend;
        const Image image = Render(std::string("stars ") + c.Name, [&](Engine::Scene& scene) {
            garden(scene);
            Engine::RenderSettings::Skybox()->SetColor("_TintColor", c.Tint);
        });
        // A star is a pixel well above the sky two pixels either side of it.
        int dots = 0;
        for (int y = 0; y < Height / 5; ++y) {
            for (int x = 2; x < Width - 2; ++x) {
                const float here = Luma(image.At(x, y));
                if (here > Luma(image.At(x - 2, y)) + 0.12f && here > Luma(image.At(x + 2, y)) + 0.12f) ++dots;
            }
        }
        if (c.Stars) {
            EXPECT_GT(dots, 5);
        } else {
            EXPECT_EQ(dots, 0);
        }
    }
}

TEST_F(DesktopRender, LinesAndParticlesAreDrawn) {
    const Image image = Render("effects", [](Engine::Scene& scene) {
        auto& cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera.SetBackgroundColor({0, 0, 0, 1});

        auto& lineObject = scene.CreateGameObject("Aim");
        auto& line = lineObject.AddComponent<Engine::LineRenderer>();
        line.SetPositions({{-3, -1, 10}, {3, -1, 10}});
        line.SetStartWidth(0.5f);
        line.SetEndWidth(0.5f);
        line.SetStartColor({0, 1, 0, 1});
        line.SetEndColor({0, 1, 0, 1});

        auto& sparks = scene.CreateGameObject("Sparks");
        sparks.GetTransform().SetPosition({0, 1.5f, 10});
        auto& system = sparks.AddComponent<Engine::ParticleSystem>();
        system.PlayOnAwake = false;
        system.StartSpeed = 0.0f;
        system.ShapeRadius = 0.0f;
        system.StartSize = 1.5f;
        system.StartColor = {1, 0.9f, 0, 1};
        system.Emit(3);
    });
    const Engine::Camera& camera = *MainCamera();
    const glm::vec3 line = image.AtWorld(camera, {0, -1, 10});
    EXPECT_GT(line.g, 0.9f);
    EXPECT_LT(line.r, 0.1f);
    const glm::vec3 spark = image.AtWorld(camera, {0, 1.5f, 10});
    EXPECT_GT(spark.r, 0.8f);
    EXPECT_GT(spark.g, 0.7f);
    EXPECT_LT(spark.b, 0.2f);
    // Round billboards: the corner of the particle's square stays dark.
    const glm::vec3 corner = image.AtWorld(camera, {0.7f, 2.2f, 10});
    EXPECT_LT(Luma(corner), 0.3f);
}

TEST_F(DesktopRender, OverlayTestPattern) {
    Engine::OverlayTexture checker = 0;
    Engine::OverlayTexture grey = 0;
    Engine::OverlayTexture sharp = 0;
    auto* overlay = overlay_;
    const Image image = Render(
        "overlay",
        [&](Engine::Scene& scene) {
            auto& cameraObject = scene.CreateGameObject("Main Camera");
            cameraObject.SetTag("MainCamera");
            auto& camera = cameraObject.AddComponent<Engine::Camera>();
            camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
            camera.SetBackgroundColor({1, 1, 1, 1});
            // Rows bottom up: red, green / blue, white.
            checker = overlay->CreateTexture(2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255,
                                                                             255, 255, 255, 255, 255});
            grey = overlay->CreateTexture(1, 1, std::vector<std::uint8_t>{128, 128, 128, 255});
            sharp = overlay->CreateTexture(2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
            overlay->SetTextureFilter(sharp, Engine::OverlayTextureFilter::Point);
        },
        [&] {
            using Engine::Rect;
            overlay->DrawQuad({0, 0, 20, 20}, {0, 0, 1, 1}, Engine::OverlayWhiteTexture, {1, 0, 0, 1});
            overlay->DrawQuad({40, 40, 200, 200}, {0, 0, 1, 1}, checker, {1, 1, 1, 1});
            overlay->DrawQuad({300, 40, 100, 100}, {0, 0, 1, 1}, Engine::OverlayWhiteTexture, {0, 0.8f, 0, 1});
            overlay->DrawQuad({350, 90, 100, 100}, {0, 0, 1, 1}, Engine::OverlayWhiteTexture, {0, 0, 0.8f, 1});
            overlay->DrawQuad({300, 250, 300, 60}, {0, 0, 1, 1}, Engine::OverlayWhiteTexture, {0, 0, 0, 0.5f});
            overlay->DrawQuad({460, 40, 160, 100}, {0, 0, 1, 1}, Engine::OverlayWhiteTexture, {1, 0.5f, 0, 1},
                              Rect(460, 40, 80, 100));
            overlay->DrawQuad({40, 260, 60, 60}, {0, 0, 1, 1}, grey, {1.5f, 1.5f, 1.5f, 1});
            overlay->DrawQuad({120, 260, 100, 60}, {0, 0, 1, 1}, sharp, {1, 1, 1, 1});
        });
    const auto at = [&](int x, int y) { return image.Around(x, Height - 1 - y, 1); }; // screen coordinates
    const auto near = [](const glm::vec3& a, const glm::vec3& b) { return Distance(a, b) < 0.05f; };
    EXPECT_TRUE(near(at(5, 5), {1, 0, 0}));           // the origin is the bottom-left corner
    EXPECT_TRUE(near(at(90, 90), {1, 0, 0}));         // texture rows run bottom up
    EXPECT_TRUE(near(at(190, 90), {0, 1, 0}));
    EXPECT_TRUE(near(at(90, 190), {0, 0, 1}));
    EXPECT_TRUE(near(at(190, 190), {1, 1, 1}));
    EXPECT_TRUE(near(at(320, 60), {0, 0.8f, 0}));     // drawn first
    EXPECT_TRUE(near(at(380, 120), {0, 0, 0.8f}));    // drawn later, on top
    EXPECT_TRUE(near(at(450, 280), {0.5f, 0.5f, 0.5f})); // half-transparent black over white
    EXPECT_TRUE(near(at(500, 90), {1, 0.5f, 0}));     // inside the clip
    EXPECT_TRUE(near(at(580, 90), {1, 1, 1}));        // clipped away
    EXPECT_TRUE(near(at(70, 290), {0.75f, 0.75f, 0.75f})); // a tint above 1 brightens
    EXPECT_TRUE(near(at(166, 290), {1, 0, 0}));       // point filtering: no blend up to the texel edge
    EXPECT_TRUE(near(at(174, 290), {0, 0, 1}));
    EXPECT_FALSE(near(at(90 + 40, 90), {1, 0, 0}));   // while the bilinear checker blends there
}


// An RGBA8 texture, rows bottom up, with alpha chosen per texel.
std::vector<std::uint8_t> AlphaTexture(int width, int height, const std::function<std::uint8_t(int, int)>& alpha) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(60 + 10 * x), static_cast<std::uint8_t>(200 - 8 * y), 90,
                                         alpha(x, y)});
        }
    }
    return pixels;
}

// The 3D under the overlay's opaque parts is skipped, not shaded and painted over: the
// picture must not change by a single bit, whatever the overlay holds and whichever camera
// cleared the depth, while the mask still takes the opaque triangles.
TEST_F(DesktopRender, MaskingUnderTheOpaqueOverlayKeepsThePicture) {
    std::function<void()> drawNow;
    bool hooked = false;
    for (const bool overlayCamera : {false, true}) {
        SCOPED_TRACE(overlayCamera ? "a depth-clearing camera drawn over the garden" : "one camera");
        GardenScene garden;
        Engine::OverlayTexture panel = 0, ring = 0, glyphs = 0;
        bool opaqueItems = true;
        auto* overlay = overlay_;
        const auto build = [&](Engine::Scene& scene) {
            garden(scene);
            if (overlayCamera) {
                auto& camera = scene.CreateGameObject("Overlay Camera").AddComponent<Engine::Camera>();
                camera.SetDepth(10.0f);
                camera.SetClearFlags(Engine::CameraClearFlags::Depth);
                camera.SetCullingMask(Engine::Layers::GetMask({"UI"}));
                camera.GetTransform().SetPosition({0, 3, -10});
                camera.GetTransform().SetEulerAngles({8, 0, 0});
                // Seen by both cameras, partly under the panels.
                auto& held = Engine::CreatePrimitive(scene, PrimitiveType::Cube, "Held");
                held.SetLayer(Engine::Layers::NameToLayer("UI"));
                held.GetTransform().SetPosition({-1.2f, 2.2f, -7});
            }
            // A nine-slice panel: rounded, soft-rimmed corners, an opaque middle.
            panel = overlay->CreateTexture(16, 16, AlphaTexture(16, 16, [](int x, int y) -> std::uint8_t {
                const int cx = std::min(x, 15 - x), cy = std::min(y, 15 - y);
                return cx + cy < 2 ? 0 : cx + cy < 4 ? 128 : 255;
            }));
            // Opaque but for a 2 x 2 hole in the middle, so every corner of a box around it reads opaque.
            ring = overlay->CreateTexture(16, 16, AlphaTexture(16, 16, [](int x, int y) -> std::uint8_t {
                return (x == 7 || x == 8) && (y == 7 || y == 8) ? 0 : 255;
            }));
            // Glyph-like: solid strokes on a clear ground.
            glyphs = overlay->CreateTexture(32, 16, AlphaTexture(32, 16, [](int x, int y) -> std::uint8_t {
                return (x % 8 >= 2 && x % 8 <= 4) || y == 8 ? 255 : 0;
            }));
        };
        const auto draw = [&] {
            using Engine::Rect;
            const Rect all(0, 0, 1, 1);
            const auto opaque = [&](const Rect& rect, const Rect& uv, Engine::OverlayTexture texture, glm::vec4 color,
                                    const std::optional<Rect>& clip = std::nullopt) {
                if (opaqueItems) overlay->DrawQuad(rect, uv, texture, color, clip);
            };
            opaque({10, 250, 120, 90}, all, Engine::OverlayWhiteTexture, {0.2f, 0.3f, 0.4f, 1});
            overlay->DrawQuad({100, 150, 160, 120}, all, Engine::OverlayWhiteTexture, {0, 0, 0, 0.5f});
            overlay->DrawQuad({270, 120, 100, 100}, all, panel, {1, 1, 1, 1}); // samples past the edge
            overlay->DrawQuad({380, 120, 40, 100}, {0, 0, 0.25f, 1}, panel, {1, 1, 1, 1}); // a rounded side
            opaque({420, 120, 80, 100}, {0.25f, 0.25f, 0.5f, 0.5f}, panel, {1.5f, 1.5f, 1.5f, 1.5f}); // the middle
            overlay->DrawQuad({270, 10, 90, 90}, {2 / 16.0f, 2 / 16.0f, 12 / 16.0f, 12 / 16.0f}, ring, {1, 1, 1, 1});
            // Bilinear filtering reaches half a texel past the box, into the hole.
            overlay->DrawQuad({370, 10, 90, 90}, {9 / 16.0f, 2 / 16.0f, 5 / 16.0f, 12 / 16.0f}, ring, {1, 1, 1, 1});
            opaque({470, 10, 90, 90}, {10 / 16.0f, 2 / 16.0f, 5 / 16.0f, 12 / 16.0f}, ring, {1, 1, 1, 1});
            overlay->DrawQuad({520, 180, 100, 100}, {0.25f, 0.25f, 0.5f, 0.5f}, panel, {1, 1, 1, 0.6f});
            // Clipped to a box with fractional edges.
            opaque({150, 20, 110, 110}, all, Engine::OverlayWhiteTexture, {0.9f, 0.8f, 0.1f, 1},
                   Rect(160.5f, 30.25f, 70.3f, 60.7f));
            // One quad, two triangles: the one touching the clear corner is not opaque.
            std::vector<Engine::OverlayVertex> quad{{{10, 10}, {0, 0}, {0.1f, 0.7f, 0.3f, 1}},
                                                    {{10, 110}, {0, 1}, {0.1f, 0.7f, 0.3f, 1}},
                                                    {{130, 110}, {1, 1}, {0.1f, 0.7f, 0.3f, 0}},
                                                    {{130, 10}, {1, 0}, {0.1f, 0.7f, 0.3f, 1}}};
            if (!opaqueItems) quad[0].Color.a = 0.5f;
            overlay->DrawTriangles(quad, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}, Engine::OverlayWhiteTexture);
            // Half-transparent triangles of their own, not a quad: only the vertices tell.
            overlay->DrawTriangles(std::vector<Engine::OverlayVertex>{{{560, 300}, {0, 0}, {0.8f, 0.2f, 0.2f, 0.5f}},
                                                                      {{560, 360}, {0, 1}, {0.8f, 0.2f, 0.2f, 0.5f}},
                                                                      {{620, 330}, {1, 1}, {0.8f, 0.2f, 0.2f, 0.5f}}},
                                   std::vector<std::uint32_t>{0, 1, 2}, Engine::OverlayWhiteTexture);
            // A line of text.
            std::vector<Engine::OverlayVertex> text;
            std::vector<std::uint32_t> indices;
            for (int i = 0; i < 6; ++i) {
                const float x = 400.0f + 30.0f * static_cast<float>(i);
                const auto base = static_cast<std::uint32_t>(text.size());
                text.push_back({{x, 300}, {0, 0}, {1, 1, 1, 1}});
                text.push_back({{x, 340}, {0, 1}, {1, 1, 1, 1}});
                text.push_back({{x + 28, 340}, {0.25f, 1}, {1, 1, 1, 1}});
                text.push_back({{x + 28, 300}, {0.25f, 0}, {1, 1, 1, 1}});
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            overlay->DrawTriangles(text, indices, glyphs);
        };
        const std::string name = overlayCamera ? "overlay-mask-cameras" : "overlay-mask";
        drawNow = draw;
        const Image masked = Render(name, build, hooked ? std::function<void()>{} : [&] { if (drawNow) drawNow(); });
        hooked = true;
        EXPECT_EQ(renderer_->LastStats().Cameras, overlayCamera ? 2 : 1);
        EXPECT_GT(renderer_->LastStats().OverlayMaskedTriangles, 0);
        for (const bool mask : {false, true}) {
            renderer_->SetMaskUnderOpaqueOverlay(mask);
            for (const bool withOpaque : {true, false}) {
                SCOPED_TRACE(std::string(mask ? "masked" : "not masked") + (withOpaque ? ", opaque items" : ", none opaque"));
                opaqueItems = withOpaque;
                const Image shown = Frame(name + (mask ? "-on" : "-off") + (withOpaque ? "" : "-clear"));
                if (mask && withOpaque) {
                    EXPECT_GT(renderer_->LastStats().OverlayMaskedTriangles, 0);
                } else {
                    EXPECT_EQ(renderer_->LastStats().OverlayMaskedTriangles, 0);
                }
                if (!withOpaque) continue;
                ASSERT_EQ(shown.Pixels.size(), masked.Pixels.size());
                std::size_t differing = 0, first = shown.Pixels.size();
                for (std::size_t i = 0; i < shown.Pixels.size(); ++i) {
                    if (shown.Pixels[i] == masked.Pixels[i]) continue;
                    ++differing;
                    first = std::min(first, i);
                }
                EXPECT_EQ(differing, 0u) << "bytes differ, the first at pixel (" << first / 4 % Width << ", " << first / 4 / Width
                                         << " from the top)";
            }
        }
        renderer_->SetMaskUnderOpaqueOverlay(true);
        drawNow = {};
    }
}

} // namespace
