/*
 * Checks the time-of-day settings and the controller that lights a scene from them. The config
 * picks the current and next profile for an hour and how far the hour lies between their starts;
 * the controller turns that into sun, sky, ambient light and events. By default night starts at 0,
 * morning at 5, day at 9 and evening at 19. The controller tests set the config and the scene's
 * sky first and then call Load, because the controller reads both when it wakes. Render settings
 * are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"

namespace {

using Engine::RenderSettings;
using Runtime::Environment::TimeOfDayConfig;
using Runtime::Environment::TimeOfDayController;
using Runtime::Environment::TimeOfDayPhase;

// The transition is the share of the way from the current start to the next: 12:00 gives (12 - 9)
// / (19 - 9) = 0.3. Evening runs to midnight, so 20:00 gives (20 - 19) / (24 - 19) = 0.2. Hours
// outside the day wrap first: 27 is read as 3, and -4 as 20.
TEST(TimeOfDayConfig, EvaluatesTheCurrentAndNextProfileAndTheTransition) {
    struct Case {
        float Hour;
        TimeOfDayPhase Current;
        TimeOfDayPhase Next;
        float Transition;
    };
    const Case cases[] = {
        {3.0f, TimeOfDayPhase::Night, TimeOfDayPhase::Morning, 0.6f},
        {20.0f, TimeOfDayPhase::Evening, TimeOfDayPhase::Night, 0.2f},
        {12.0f, TimeOfDayPhase::Day, TimeOfDayPhase::Evening, 0.3f},
        {5.0f, TimeOfDayPhase::Morning, TimeOfDayPhase::Day, 0.0f},
        {27.0f, TimeOfDayPhase::Night, TimeOfDayPhase::Morning, 0.6f},
        {-4.0f, TimeOfDayPhase::Evening, TimeOfDayPhase::Night, 0.2f},
    };
    const TimeOfDayConfig config;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Hour);
        const auto e = config.Evaluate(c.Hour);
        EXPECT_EQ(e.Current->Phase, c.Current);
        EXPECT_EQ(e.Next->Phase, c.Next);
        EXPECT_NEAR(e.Transition, c.Transition, 1e-5f);
    }
}

TEST(TimeOfDayConfig, HourBeforeEveryStartBelongsToTheLastProfileOfThePreviousDay) {
    TimeOfDayConfig config;
    // With night moved to 01:00 no profile starts at or before 00:30, so the search has to fall
    // back to the evening of the day before.
    config.Night.StartHour = 1.0f;
    const auto e = config.Evaluate(0.5f);
    EXPECT_EQ(e.Current->Phase, TimeOfDayPhase::Evening);
    EXPECT_EQ(e.Next->Phase, TimeOfDayPhase::Night);
    // Evening 19:00 to night 01:00 (+24): 5.5 of 6 hours.
    EXPECT_NEAR(e.Transition, 5.5f / 6.0f, 1e-5f);
}

TEST(TimeOfDayConfig, LoadsProfilesAndResetsAllOfThemWhenOneIsMissing) {
    Engine::AssetLoadContext context("Environment/TimeOfDay", [](const std::string&) { return nullptr; });
    // The colour has three channels and the phase is left out on purpose: alpha is then filled in
    // as 1, and the phase comes from the slot the profile is loaded into.
    const auto profile = [](float start) {
        return nlohmann::json{{"StartHour", start}, {"SunIntensity", 0.5}, {"SunColor", {0.1, 0.2, 0.3}}};
    };
    TimeOfDayConfig full;
    full.Load({{"CycleDurationSeconds", 600}, {"InitialHour", 7},
               {"Night", profile(0)}, {"Morning", profile(6)}, {"Day", profile(10)}, {"Evening", profile(18)}},
              context);
    EXPECT_FLOAT_EQ(full.CycleDurationSeconds, 600.0f);
    EXPECT_FLOAT_EQ(full.InitialHour, 7.0f);
    EXPECT_FLOAT_EQ(full.Morning.StartHour, 6.0f);
    EXPECT_FLOAT_EQ(full.Day.SunIntensity, 0.5f);
    EXPECT_EQ(full.Day.Phase, TimeOfDayPhase::Day);
    EXPECT_FLOAT_EQ(full.Evening.SunColor.a, 1.0f);

    TimeOfDayConfig partial;
    // Three profiles are missing here. The values that were given are dropped as well: the cycle
    // returns from 600 to 240, and the night start from 2 to its default.
    partial.Load({{"CycleDurationSeconds", 600}, {"Night", profile(2)}}, context);
    const TimeOfDayConfig defaults;
    EXPECT_FLOAT_EQ(partial.CycleDurationSeconds, 240.0f);
    EXPECT_FLOAT_EQ(partial.InitialHour, 5.0f);
    EXPECT_FLOAT_EQ(partial.Night.StartHour, defaults.Night.StartHour);
    EXPECT_FLOAT_EQ(partial.Day.SunIntensity, defaults.Day.SunIntensity);
}

TEST(TimeOfDayConfig, AppliesTheLimitsWhenLoaded) {
    Engine::AssetLoadContext context("Environment/TimeOfDay", [](const std::string&) { return nullptr; });
    TimeOfDayConfig config;
    config.Load({{"CycleDurationSeconds", 2}, {"InitialHour", 30}, {"FogStartDistance", -5}, {"FogEndDistance", 0.5}},
                context);
    EXPECT_FLOAT_EQ(config.CycleDurationSeconds, 240.0f) << "no profiles: defaults";
    // The limits are applied directly here, since a load without profiles would replace these
    // values with defaults before they could be seen.
    TimeOfDayConfig limited;
    limited.CycleDurationSeconds = 2.0f;
    limited.InitialHour = 30.0f;
    limited.FogStartDistance = -5.0f;
    limited.FogEndDistance = 0.5f;
    // The cycle is raised from 2 to 10 seconds, the hour is cut from 30 to 24, the fog start is
    // raised from -5 to 0 and the fog end from 0.5 to 1.
    limited.ApplyLimits();
    EXPECT_FLOAT_EQ(limited.CycleDurationSeconds, 10.0f);
    EXPECT_FLOAT_EQ(limited.InitialHour, 24.0f);
    EXPECT_FLOAT_EQ(limited.FogStartDistance, 0.0f);
    EXPECT_FLOAT_EQ(limited.FogEndDistance, 1.0f);

    // An unknown phase name is an error even though the other profiles are missing too; it is not
    // covered up by the fall back to defaults.
    EXPECT_THROW(config.Load({{"Night", {{"Phase", "Dusk"}}}}, context), Engine::ConfigAssetError);
}

// A gameplay-like scene: a sun, the scene's sky material and a controller.
class TimeOfDayControllerTest : public ::testing::Test {
protected:
    Engine::Host host;
    // The scene's original sky. The controller works on a copy of it, so tests can compare against
    // this one to see whether it was touched or put back.
    std::shared_ptr<Engine::Material> sceneSky = Engine::Material::Create("Sky", Engine::MaterialShader::Sky);
    TimeOfDayController* controller = nullptr;
    Engine::Light* sun = nullptr;
    // Shared with the controller by Load, so a test changes the values here before it calls Load.
    std::shared_ptr<TimeOfDayConfig> config = std::make_shared<TimeOfDayConfig>();

    void SetUp() override {
        RenderSettings::Reset();
        // Has to be in place before Load, because the waking controller takes its copy from the
        // current skybox.
        RenderSettings::SetSkybox(sceneSky);
    }
    void TearDown() override { RenderSettings::Reset(); }

    // Builds and loads the scene, and points sun and controller at the new objects. A test may
    // call it again, after which the earlier pointers must not be used. The sun is always created,
    // even when it is not handed to the controller.
    void Load(bool withConfig = true, bool withSun = true) {
        host.Scenes().Register("T", [this, withConfig, withSun](Engine::Scene& scene) {
            auto& sunObject = scene.CreateGameObject("Sun");
            sun = &sunObject.AddComponent<Engine::Light>(Engine::LightType::Directional);
            controller = &scene.CreateGameObject("TimeOfDay").AddComponent<TimeOfDayController>();
            if (withConfig) controller->Config = config;
            if (withSun) controller->Sun = sun;
        });
        host.Scenes().LoadScene("T");
    }

    // Needs a loaded scene with both config and sun; without them there may be no runtime sky to
    // dereference.
    Engine::Material& Sky() { return *controller->RuntimeSkyMaterial(); }
};

// The blend is eased as t * t * (3 - 2t). 06:00 is a quarter of the way from 5 to 9, which eases
// to 0.15625, so the sun goes from 0.55 toward 1 and reaches 0.6203125. The evening look turns
// into night between 20:00 and 24:00, so 23:00 is at 0.75, eased to 0.84375, and the sun falls
// from 1 toward 0.08 to 0.22375. At 02:00 the light is 0.4 of the way to the morning, eased to
// 0.352, while the sky blend stays at 1.
TEST_F(TimeOfDayControllerTest, LightsTheSceneForChosenHours) {
    struct Case {
        float Hour;
        float SunIntensity;
        glm::vec4 SunColor;
        float SkyBlend;
        float SkyExposure;
        TimeOfDayPhase Phase;
    };
    // Expected values worked out from the default profiles and the eased blend.
    const Case cases[] = {
        {6.0f, 0.6203125f, {1.0f, 0.673125f, 0.435f, 1.0f}, 0.590625f, 0.76375f, TimeOfDayPhase::Morning},
        {12.0f, 1.0f, {1.0f, 0.96f, 0.84f, 1.0f}, 0.0f, 1.0f, TimeOfDayPhase::Day},
        // The evening opens with the day's look...
        {19.0f, 1.0f, {1.0f, 0.96f, 0.84f, 1.0f}, 0.0f, 1.0f, TimeOfDayPhase::Evening},
        // ...and shows its own an hour later.
        {20.0f, 1.0f, {1.0f, 0.82f, 0.62f, 1.0f}, 0.0f, 0.95f, TimeOfDayPhase::Evening},
        {23.0f, 0.22375f, {0.409375f, 0.465625f, 0.6453125f, 1.0f}, 0.84375f, 0.2496875f, TimeOfDayPhase::Evening},
        // The night sky stays pure while the light already turns toward the morning.
        {2.0f, 0.24544f, {0.5464f, 0.47744f, 0.54792f, 1.0f}, 1.0f, 0.12f, TimeOfDayPhase::Night},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Hour);
        controller->SetHour(c.Hour, false);
        EXPECT_NEAR(sun->Intensity(), c.SunIntensity, 1e-4f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(sun->Color()[i], c.SunColor[i], 1e-4f) << "channel " << i;
        EXPECT_NEAR(Sky().GetFloat("_Blend"), c.SkyBlend, 1e-4f);
        EXPECT_NEAR(Sky().GetFloat("_Exposure"), c.SkyExposure, 1e-4f);
        EXPECT_EQ(controller->CurrentPhase(), c.Phase);
    }
}

// The limits are a range because the exact strength during a fade does not matter, just that it is
// partial. At 05:00 the sky blend is still about 0.7, yet the stars must be gone, so visibility
// cannot simply equal the blend.
TEST_F(TimeOfDayControllerTest, StarsShowOnlyInTheFullNightSky) {
    struct Case {
        float Hour;
        float Least;
        float Most;
    };
    const Case cases[] = {
        {2.0f, 1.0f, 1.0f},
        {4.5f, 0.05f, 0.95f}, // fading as the night sky starts to brighten
        {5.0f, 0.0f, 0.0f},
        {5.37f, 0.0f, 0.0f}, // a dawn sky tinted orange shows no dots
        {7.17f, 0.0f, 0.0f},
        {12.0f, 0.0f, 0.0f},
        {23.9f, 0.05f, 1.0f},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Hour);
        controller->SetHour(c.Hour, false);
        const float stars = RenderSettings::StarVisibility(Sky().GetFloat("_Blend"));
        EXPECT_GE(stars, c.Least);
        EXPECT_LE(stars, c.Most);
    }
    // Blends outside 0 to 1 are handled by the function itself: NaN shows no stars, and 3 counts
    // as a full night.
    EXPECT_FLOAT_EQ(RenderSettings::StarVisibility(std::nanf("")), 0.0f);
    EXPECT_FLOAT_EQ(RenderSettings::StarVisibility(3.0f), 1.0f);
}

TEST_F(TimeOfDayControllerTest, SunKeepsTurningThroughTheDayWhileTheDayLookHolds) {
    Load();
    controller->SetHour(10.0f, false);
    const glm::quat at10 = sun->GetTransform().Rotation();
    const auto ambientAt10 = RenderSettings::AmbientSkyColor();
    controller->SetHour(16.0f, false);
    // Two unit quaternions for the same rotation have a dot product of 1 or -1, hence the absolute
    // value. Below 0.9999 the sun has turned by more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(at10, sun->GetTransform().Rotation())), 0.9999f);
    // Exact equality is meant here: between 10:00 and 16:00 the day's colour is used as it stands
    // and not blended.
    EXPECT_EQ(RenderSettings::AmbientSkyColor(), ambientAt10);
    EXPECT_EQ(RenderSettings::AmbientSkyColor(), config->Day.AmbientSkyColor);
    EXPECT_EQ(RenderSettings::GetAmbientMode(), Engine::AmbientMode::Trilight);
}

TEST_F(TimeOfDayControllerTest, WakingSetsUpSkySunFogAndTheInitialHour) {
    // Set before Load, since the controller takes the initial hour and the fog distances from the
    // config as it wakes.
    config->InitialHour = 9.0f;
    config->FogStartDistance = 40.0f;
    config->FogEndDistance = 90.0f;
    Load();
    EXPECT_FLOAT_EQ(controller->CurrentHour(), 9.0f);
    EXPECT_EQ(controller->CurrentPhase(), TimeOfDayPhase::Day);
    ASSERT_NE(controller->RuntimeSkyMaterial(), nullptr);
    EXPECT_EQ(RenderSettings::Skybox(), controller->RuntimeSkyMaterial());
    // The suffix marks the copy, which now stands in for the scene's own sky.
    EXPECT_EQ(Sky().Name(), "Sky (Time Of Day Runtime)");
    EXPECT_EQ(RenderSettings::Sun(), sun);
    EXPECT_TRUE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::GetFogMode(), Engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::FogStartDistance(), 40.0f);
    EXPECT_FLOAT_EQ(RenderSettings::FogEndDistance(), 90.0f);
    // The scene's own material is left untouched.
    EXPECT_FLOAT_EQ(sceneSky->GetFloat("_Exposure"), 1.0f);

    // Destroying the controller gives the scene its own sky back, so no skybox is left pointing at
    // the runtime copy.
    Engine::Destroy(controller->GetGameObject());
    EXPECT_EQ(RenderSettings::Skybox(), sceneSky);
}

TEST_F(TimeOfDayControllerTest, HoursWrapIntoTheDay) {
    Load();
    // 24 is the start of the next day and becomes 0; 49.5 loses two whole days and becomes 1.5.
    // Negative hours count back from midnight.
    const std::pair<float, float> cases[] = {{24.0f, 0.0f}, {0.0f, 0.0f}, {-1.0f, 23.0f}, {49.5f, 1.5f}};
    for (const auto& [given, expected] : cases) {
        SCOPED_TRACE(given);
        controller->SetHour(given, false);
        EXPECT_FLOAT_EQ(controller->CurrentHour(), expected);
    }
}

TEST_F(TimeOfDayControllerTest, RaisesHourAndPhaseChangesOnlyWhenTheyChangeOrAreForced) {
    Load();
    std::vector<float> hours;
    std::vector<TimeOfDayPhase> phases;
    // The handlers write to the vectors by reference. The subscriptions are declared after them
    // and so are destroyed first.
    const auto hourChangedSubscription = controller->HourChanged.Add([&](float h) { hours.push_back(h); });
    const auto phaseChangedSubscription = controller->PhaseChanged.Add([&](TimeOfDayPhase p) { phases.push_back(p); });

    // The controller woke at 05:00, so this changes the hour but not the phase. Forcing the same
    // hour then raises the phase event alone, which is why Morning is recorded while 6 appears
    // once among the hours. 10:00 changes both.
    controller->SetHour(6.0f, false);  // same phase as 05:00
    controller->SetHour(6.0f, false);  // same hour
    controller->SetHour(6.0f, true);   // forced
    controller->SetHour(10.0f, false); // into the day
    EXPECT_EQ(hours, (std::vector<float>{6.0f, 10.0f}));
    EXPECT_EQ(phases, (std::vector<TimeOfDayPhase>{TimeOfDayPhase::Morning, TimeOfDayPhase::Day}));

    phases.clear();
    controller->PreviewEvening();
    EXPECT_FLOAT_EQ(controller->CurrentHour(), 19.0f);
    // The hour and phase are already those of the evening, so the second event shows that previews
    // are forced.
    controller->PreviewEvening();
    EXPECT_EQ(phases, (std::vector<TimeOfDayPhase>{TimeOfDayPhase::Evening, TimeOfDayPhase::Evening}));
}

// The calendar keeps time through the controller, so the hour is kept even when it cannot
// light the scene.
TEST_F(TimeOfDayControllerTest, WithoutConfigOrSunItSwitchesOffButKeepsTheHour) {
    // The waking hour tells the two cases apart: with a config the initial hour of 5 is still
    // taken, and without one it stays at 0.
    struct Case {
        const char* Name;
        bool WithConfig;
        float HourAfterWaking;
    };
    for (const Case& c : {Case{"no sun", true, 5.0f}, Case{"no config", false, 0.0f}}) {
        SCOPED_TRACE(c.Name);
        Engine::CaptureLogScope log;
        Load(c.WithConfig, false);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "TimeOfDayController requires a config and directional light."));
        EXPECT_FALSE(controller->Enabled());
        EXPECT_FLOAT_EQ(controller->CurrentHour(), c.HourAfterWaking);
        std::vector<float> changes;
        const auto subscription = controller->HourChanged.Add([&](float hour) { changes.push_back(hour); });
        // The sun exists in the scene although the controller was not given it, so its colour can
        // show that nothing was lit.
        const glm::vec4 sunColor = sun->Color();
        // 37 wraps to 37 - 24 = 13. The hour event is still raised although the controller is
        // disabled, so listeners go on getting the time.
        EXPECT_NO_THROW(controller->SetHour(37.0f, true));
        EXPECT_FLOAT_EQ(controller->CurrentHour(), 13.0f);
        EXPECT_EQ(changes, std::vector<float>{13.0f});
        EXPECT_EQ(RenderSettings::Skybox(), sceneSky) << "the lighting is left alone";
        EXPECT_EQ(sun->Color(), sunColor);
    }
}

} // namespace
