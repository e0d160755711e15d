/*
 * Checks the lighting values computed on the CPU: a light's radiance at a point, which light acts
 * as the sun, fog visibility and ambient colour. The light tests build scene objects through the
 * fixture. The settings tests work on static state shared by the whole process, so those that
 * change fog or ambient values call Reset before and after, and leaving that out would let one
 * test's values reach the next.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "RenderFixture.h"

using Engine::Light;
using Engine::LightType;
using Engine::RenderSettings;

namespace {

class LightingTest : public RenderFixture {
protected:
    Light& MakeLight(LightType type, float intensity = 1.0f) {
        auto& go = ActiveScene().CreateGameObject("Light");
        auto& light = go.AddComponent<Light>(type);
        light.SetIntensity(intensity);
        return light;
    }
};

TEST_F(LightingTest, PointLightFallsOffAndStopsAtItsRange) {
    Light& lamp = MakeLight(LightType::Point, 24.0f);
    lamp.SetRange(32.0f);
    lamp.SetColor({1, 0.91f, 0.76f, 1});
    const float near = lamp.RadianceAt({0, 0, 2}).r;
    const float far = lamp.RadianceAt({0, 0, 8}).r;
    // Red is 1 in the lamp's colour, so this channel shows the falloff alone: 24 / 2^2 = 6. At
    // distance 8 the inverse square gives at most 24 / 64 = 0.375, under a tenth of that.
    EXPECT_NEAR(near, 24.0f / 4.0f, 0.01f);
    EXPECT_LT(far, near / 10.0f);
    // Radiance has to be exactly zero at the range itself, not just beyond it.
    EXPECT_EQ(lamp.RadianceAt({0, 0, 32}), glm::vec3(0.0f));
    EXPECT_EQ(lamp.RadianceAt({0, 0, 40}), glm::vec3(0.0f));
}

TEST_F(LightingTest, DirectionalLightIsTheSameEverywhereAndShinesAlongForward) {
    Light& sun = MakeLight(LightType::Directional, 0.5f);
    // Turning 90 degrees about x swings forward from +z to straight down.
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    EXPECT_EQ(sun.RadianceAt({100, 0, 0}), glm::vec3(0.5f));
    EXPECT_NEAR(sun.Direction().y, -1.0f, 1e-5f);
}

TEST_F(LightingTest, SunFallsBackToTheBrightestDirectionalLight) {
    EXPECT_EQ(RenderSettings::EffectiveSun(), nullptr);
    Light& dim = MakeLight(LightType::Directional, 0.3f);
    Light& bright = MakeLight(LightType::Directional, 1.0f);
    // The point light is far stronger but must not win, since only directional lights qualify.
    MakeLight(LightType::Point, 50.0f);
    EXPECT_EQ(RenderSettings::EffectiveSun(), &bright);
    // A sun set by hand beats a brighter light, but only while it is enabled.
    RenderSettings::SetSun(&dim);
    EXPECT_EQ(RenderSettings::EffectiveSun(), &dim);
    dim.SetEnabled(false);
    EXPECT_EQ(RenderSettings::EffectiveSun(), &bright);
    // The settings refer to a light they do not own, so destroying it must make Sun read null
    // instead of leaving a dangling pointer.
    Engine::Destroy(dim.GetGameObject());
    EXPECT_EQ(RenderSettings::Sun(), nullptr);
}

// Visible runs from 1 for clear to 0 for fully fogged. Rows put 0 in the fields their mode does
// not use.
struct FogCase {
    Engine::FogMode Mode;
    float Start, End, Density, Distance, Visible;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// FogCase. Without it a failing row would print as raw bytes.
void PrintTo(const FogCase& c, std::ostream* os) {
    *os << "mode " << static_cast<int>(c.Mode) << " start " << c.Start << " end " << c.End << " density " << c.Density
        << " at " << c.Distance;
}

class FogVisibility : public ::testing::TestWithParam<FogCase> {};

TEST_P(FogVisibility, MatchesTheMode) {
    RenderSettings::Reset();
    const FogCase& c = GetParam();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(c.Mode);
    RenderSettings::SetFogStartDistance(c.Start);
    RenderSettings::SetFogEndDistance(c.End);
    RenderSettings::SetFogDensity(c.Density);
    EXPECT_NEAR(RenderSettings::FogVisibility(c.Distance), c.Visible, 1e-4f);
    RenderSettings::Reset();
}

// Linear fog is (end - distance) / (end - start), held to 0 to 1: (105 - 82.5) / 45 = 0.5. With
// start equal to end that would divide by zero, so visibility steps from 1 to 0 at 50. In the last
// two rows density times distance is 1, and so is its square, so both give e^-1.
INSTANTIATE_TEST_SUITE_P(RenderSettings, FogVisibility,
                         ::testing::Values(FogCase{Engine::FogMode::Linear, 60, 105, 0, 30, 1.0f},
                                           FogCase{Engine::FogMode::Linear, 60, 105, 0, 82.5f, 0.5f},
                                           FogCase{Engine::FogMode::Linear, 60, 105, 0, 200, 0.0f},
                                           FogCase{Engine::FogMode::Linear, 50, 50, 0, 49, 1.0f},
                                           FogCase{Engine::FogMode::Linear, 50, 50, 0, 51, 0.0f},
                                           FogCase{Engine::FogMode::Exponential, 0, 0, 0.1f, 10, 0.367879f},
                                           FogCase{Engine::FogMode::ExponentialSquared, 0, 0, 0.1f, 10, 0.367879f}));

TEST(RenderSettings, FogOffLeavesEverythingVisible) {
    RenderSettings::Reset();
    // With fog on, an end distance of 1 would hide everything at 1000, so a result of 1 shows that
    // the switch is respected.
    RenderSettings::SetFogEndDistance(1.0f);
    EXPECT_EQ(RenderSettings::FogVisibility(1000.0f), 1.0f);
}

TEST(RenderSettings, TrilightAmbientBlendsByFacing) {
    RenderSettings::Reset();
    RenderSettings::SetAmbientSkyColor({1, 0, 0, 1});
    RenderSettings::SetAmbientEquatorColor({0, 1, 0, 1});
    RenderSettings::SetAmbientGroundColor({0, 0, 1, 1});
    EXPECT_EQ(RenderSettings::AmbientFor(1.0f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(RenderSettings::AmbientFor(0.0f), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(RenderSettings::AmbientFor(-1.0f), glm::vec4(0, 0, 1, 1));
    // Halfway between level and straight up mixes equator and sky equally, and the ground colour
    // adds nothing.
    EXPECT_EQ(RenderSettings::AmbientFor(0.5f), glm::vec4(0.5f, 0.5f, 0, 1));
    // Flat mode uses the sky colour for every facing, even straight down.
    RenderSettings::SetAmbientMode(Engine::AmbientMode::Flat);
    EXPECT_EQ(RenderSettings::AmbientFor(-1.0f), glm::vec4(1, 0, 0, 1));
    RenderSettings::Reset();
}

TEST(RenderSettings, SkyboxAmbientFollowsTheSkyMaterialsBlend) {
    RenderSettings::Reset();
    auto sky = Engine::Material::Create("Sky", Engine::MaterialShader::Sky);
    sky->SetColor("_DayTopColor", {0.4f, 0.6f, 1, 1});
    sky->SetColor("_NightTopColor", {0, 0, 0.2f, 1});
    sky->SetFloat("_Blend", 1.0f);
    sky->SetFloat("_Exposure", 0.5f);
    RenderSettings::SetSkybox(sky);
    RenderSettings::SetAmbientMode(Engine::AmbientMode::Skybox);
    // A blend of 1 takes the night colour alone, and the exposure of 0.5 scales all four channels,
    // alpha included.
    EXPECT_EQ(RenderSettings::AmbientFor(1.0f), glm::vec4(0, 0, 0.1f, 0.5f));
    RenderSettings::Reset();
}

TEST(RenderSettings, RefreshMovesTheEnvironmentVersion) {
    // Only growth is compared, because the counter's starting value depends on what ran earlier in
    // the process.
    const auto before = RenderSettings::EnvironmentVersion();
    RenderSettings::RefreshEnvironmentLighting();
    EXPECT_GT(RenderSettings::EnvironmentVersion(), before);
}

} // namespace
