/*
 * Checks how the garden lanterns follow the time of day: first the pure function that gives the
 * night weight of an hour, then the component in a small scene. Setting an hour on the controller
 * reaches the lanterns, which scale the lamp intensity and the glass emission by that weight and
 * play a click when the lamps switch. SetUp builds the scene and runs one frame before each
 * component test. The audio service is booted only by the test that counts clicks.
 */
#include <gtest/gtest.h>

#include "Content/LoadHooks.h"

#include <memory>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Host.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/SceneManager.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/GameAudioCatalog.h"
#include "Runtime/Audio/Core/GameAudioService.h"
#include "Runtime/Audio/Core/SoundEvent.h"
#include "Runtime/Environment/NightGardenLighting.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"

namespace {

using Runtime::Environment::NightGardenLighting;
using Runtime::Environment::TimeOfDayConfig;
using Runtime::Environment::TimeOfDayController;

// The window runs past midnight, from 21 to 6, and is 9 hours long. The fade in starts at the On
// hour and the fade out ends at the Off hour: with half an hour of fade, 21.25 and 5.75 are both
// half way and give 0.5. A fade of 20 hours is cut to 4.5, so the lamps reach full weight at 21 +
// 4.5 = 25.5, which is 01:30.
TEST(NightGardenLighting, NightWeightRisesAndFallsWithEasedFades) {
    struct Case {
        float Hour, On, Off, Fade, Weight;
    };
    const Case cases[] = {
        {21.0f, 21, 6, 0.5f, 0.0f},  {21.25f, 21, 6, 0.5f, 0.5f}, {21.5f, 21, 6, 0.5f, 1.0f},
        {3.0f, 21, 6, 0.5f, 1.0f},   {5.5f, 21, 6, 0.5f, 1.0f},   {5.75f, 21, 6, 0.5f, 0.5f},
        {6.0f, 21, 6, 0.5f, 0.0f},   {12.0f, 21, 6, 0.5f, 0.0f},  {20.9f, 21, 6, 0.5f, 0.0f},
        // The audio bridge's ambience: an hour's fade.
        {21.5f, 21, 6, 1.0f, 0.5f},  {22.0f, 21, 6, 1.0f, 1.0f},
        // No fade: fully on inside the window.
        {21.0f, 21, 6, 0.0f, 1.0f},
        // A fade longer than half the window is cut to half of it.
        {1.5f, 21, 6, 20.0f, 1.0f},
        // An empty window is dark all day.
        {23.0f, 21, 21, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Hour << " in " << c.On << ".." << c.Off << " fade " << c.Fade);
        EXPECT_NEAR(NightGardenLighting::EvaluateNightWeight(c.Hour, c.On, c.Off, c.Fade), c.Weight, 1e-5f);
    }
}

// A controller, two lamps (one of them destroyed later) and one glass pane.
class NightGardenLightingTest : public ::testing::Test {
protected:
    // Owns the scene; the raw pointers below point into it and are filled while SetUp loads the
    // scene.
    Engine::Host host;
    TimeOfDayController* controller = nullptr;
    NightGardenLighting* lanterns = nullptr;
    Engine::Light* lamp = nullptr;
    Engine::Light* spare = nullptr;
    Engine::MeshRenderer* glass = nullptr;

    void SetUp() override {
        // Render settings are static and outlive a host, so they are cleared on both sides of a
        // test.
        Engine::RenderSettings::Reset();
        host.Scenes().Register("T", [this](Engine::Scene& scene) {
            auto& sun = scene.CreateGameObject("Sun").AddComponent<Engine::Light>(Engine::LightType::Directional);
            controller = &scene.CreateGameObject("TimeOfDay").AddComponent<TimeOfDayController>();
            controller->Config = std::make_shared<TimeOfDayConfig>();
            controller->Sun = &sun;
            scene.CreateGameObject("Ears").AddComponent<Engine::AudioListener>();
            auto& garden = scene.CreateGameObject("Lanterns");
            lamp = &garden.CreateChild("Lamp").AddComponent<Engine::Light>();
            spare = &garden.CreateChild("Spare").AddComponent<Engine::Light>();
            glass = &garden.CreateChild("Glass").AddComponent<Engine::MeshRenderer>();
            lanterns = &garden.AddComponent<NightGardenLighting>();
            // The lists are filled after AddComponent but still inside the scene builder, so they
            // are complete before the first frame.
            lanterns->lamps = {lamp, spare};
            lanterns->glassRenderers = {glass};
        });
        host.Scenes().LoadScene("T");
        // The default config opens at 05:00, within the night window and before its fade out, so
        // the lamps are already lit after this frame.
        host.Step(1.0f / 60.0f);
    }
    void TearDown() override {
        Engine::RenderSettings::Reset();
        Runtime::Audio::GameAudio::Reset();
    }

    // A sound service that knows the lanterns' click, past its scene-load guard.
    Runtime::Audio::GameAudioService& BootAudio() {
        auto catalog = std::make_shared<Runtime::Audio::GameAudioCatalog>();
        auto click = std::make_shared<Runtime::Audio::SoundEvent>();
        click->Id = "lantern_switch";
        // The click test switches the lamps twice without a frame in between, so a cooldown could
        // swallow the second click.
        click->Cooldown = 0.0f;
        click->Clips.push_back(Engine::AudioClip::Create("click", 1, 8000, std::vector<float>(800, 0.1f)));
        catalog->Events.push_back(click);
        auto& service = host.Scenes().PersistentScene().CreateGameObject("Game Audio")
                            .AddComponent<Runtime::Audio::GameAudioService>();
        service.Initialize(catalog, Content::AudioPlatformOf(host));
        // 30 frames of 1/60 second make half a second, which gets past the guard.
        for (int i = 0; i < 30; ++i) host.Step(1.0f / 60.0f);
        return service;
    }

    // Reads the renderer's own override of the emission, since the lanterns tint the glass through
    // a property block and not through its material.
    glm::vec4 Emission() const {
        Engine::MaterialPropertyBlock block;
        glass->GetPropertyBlock(block);
        return block.GetColor("_EmissionColor");
    }
};

TEST_F(NightGardenLightingTest, FollowsTheControllersHour) {
    controller->SetHour(23.0f, false);
    EXPECT_TRUE(lamp->Enabled());
    EXPECT_FLOAT_EQ(lamp->Intensity(), 24.0f);
    EXPECT_FLOAT_EQ(lamp->Range(), 32.0f);
    EXPECT_EQ(lamp->Color(), (glm::vec4{1.0f, 0.91f, 0.76f, 1.0f}));
    EXPECT_EQ(Emission(), (glm::vec4{2.0f, 1.3f, 0.5f, 1.0f}));

    // 21.25 is half way through the fade, so the weight is 0.5. It halves the intensity from 24 to
    // 12 and scales all four channels of the emission, alpha included.
    controller->SetHour(21.25f, false);
    EXPECT_FLOAT_EQ(lamp->Intensity(), 12.0f);
    EXPECT_EQ(Emission(), (glm::vec4{1.0f, 0.65f, 0.25f, 0.5f}));

    controller->SetHour(12.0f, false);
    EXPECT_FALSE(lamp->Enabled());
    // The weight is 0 at noon, and the lamp is disabled as well as dimmed.
    EXPECT_FLOAT_EQ(lamp->Intensity(), 0.0f);
    EXPECT_EQ(Emission(), glm::vec4(0.0f));
}

TEST_F(NightGardenLightingTest, ClicksOncePerSwitchButNotOnTheFirstApplication) {
    // Drops audio state left by earlier tests before the service of this test is created.
    Runtime::Audio::GameAudio::Reset();
    auto& audio = BootAudio();
    EXPECT_EQ(audio.PlayedCount("lantern_switch"), 0) << "the lamps were switched on when the scene started";

    // The scene began lit, so noon is the first real switch and the count goes to 1. 13:00 keeps
    // the lamps off, 22:00 brings the second click, and 23:00 adds none because they are already
    // on.
    controller->SetHour(12.0f, false);
    EXPECT_EQ(audio.PlayedCount("lantern_switch"), 1);
    controller->SetHour(13.0f, false);
    // 0.02 of an hour into a fade of 0.5 is 4 percent of the way, and easing makes it fainter
    // still.
    controller->SetHour(21.02f, false); // a faint glow, still below the switch
    EXPECT_EQ(audio.PlayedCount("lantern_switch"), 1);
    controller->SetHour(22.0f, false);
    controller->SetHour(23.0f, false);
    EXPECT_EQ(audio.PlayedCount("lantern_switch"), 2);
}

TEST_F(NightGardenLightingTest, DestroyedLampsAreSkipped) {
    // The test leaves the spare lamp's entry in the lanterns' list, so the next hour change runs
    // into a lamp that is gone.
    Engine::Destroy(spare->GetGameObject());
    EXPECT_NO_THROW(controller->SetHour(23.0f, false));
    EXPECT_FLOAT_EQ(lamp->Intensity(), 24.0f);
}

TEST_F(NightGardenLightingTest, DisablingSwitchesTheLightsOffAndStopsListening) {
    controller->SetHour(23.0f, false);
    lanterns->SetEnabled(false);
    EXPECT_FALSE(lamp->Enabled());
    // 01:00 is deep in the night and would light a listening lantern, so a lamp that stays dark
    // shows that hour changes no longer arrive.
    controller->SetHour(1.0f, false);
    EXPECT_FALSE(lamp->Enabled());

    lanterns->SetEnabled(true);
    EXPECT_TRUE(lamp->Enabled()) << "enabling applies the controller's current hour";
}

// The previews reach the same two ends as the hours do: 24 is the full intensity seen at 23:00,
// and 0 is what noon gives.
TEST_F(NightGardenLightingTest, PreviewsShowTheNightAndTheDay) {
    lanterns->PreviewNight();
    EXPECT_FLOAT_EQ(lamp->Intensity(), 24.0f);
    lanterns->PreviewDay();
    EXPECT_FLOAT_EQ(lamp->Intensity(), 0.0f);
}

} // namespace
