/*
 * Checks the player's settings from setter to engine and to disk. A service loads its values from
 * a preferences store, applies them to the audio mix, the listener and the quality level, and on
 * each real change stores, applies and announces the new value. Writing to disk is a separate step
 * that waits until the application loses focus or quits. Much of the state involved is static and
 * outlives a service, so the fixture resets it around each test, and tests that reload reset it by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Render/FrameRate.h"
#include "Engine/Render/QualitySettings.h"
#include "Infrastructure/Services/Settings/EngineGameSettingsApplier.h"
#include "Infrastructure/Services/Settings/FrameRateBootstrap.h"
#include "Infrastructure/Services/Settings/GameSettingsService.h"
#include "Infrastructure/Services/Settings/PreferencesFlusher.h"
#include "Infrastructure/Services/Settings/PreferencesGameSettingsStore.h"
#include "Runtime/Audio/Core/GameAudioMix.h"

namespace {

using namespace Infrastructure::Services::Settings;
using Store = PreferencesGameSettingsStore;
using Runtime::Audio::GameAudioMix;

// The engine's stored settings in memory, the default three quality levels at "High",
// and a fresh audio mix and listener.
class GameSettingsTest : public ::testing::Test {
protected:
    // These are process-wide statics, so an earlier test's volume, quality level or unsaved change
    // would otherwise show up here. The stored settings are provided before any service is made,
    // since Make looks them up in the host.
    GameSettingsTest() {
        Engine::QualitySettings::Reset();
        Engine::AudioListener::ResetStatics();
        GameAudioMix::Reset();
        PreferencesFlusher::Reset();
        host.Provide<Engine::IStoredSettings>(preferences);
    }
    ~GameSettingsTest() override {
        // A recorded startup level would otherwise become the reset target in later tests.
        EngineGameSettingsApplier::ForgetStartupQualityLevel();
        Engine::QualitySettings::Reset();
        Engine::AudioListener::ResetStatics();
        GameAudioMix::Reset();
        PreferencesFlusher::Reset();
    }

    // A service as the container builds it, counting Changed.
    std::unique_ptr<GameSettingsService> Make() {
        // Replaces the store that an earlier service was given as a raw pointer, so after a second
        // Make use the new service alone.
        store = std::make_unique<Store>(host.Get<Engine::IStoredSettings>(), host.Find<Engine::IApplication>());
        auto service = std::make_unique<GameSettingsService>(store.get(), &applier);
        // Counting begins once the constructor has finished, so changes covers what happens after
        // loading. The subscription is kept in the fixture, and the counter is shared by all
        // services a test makes.
        counting.push_back(service->Changed().Add([this] { ++changes; }));
        return service;
    }

    void StoreVersion1() { preferences->SetInt(Store::VersionKey, 1); }

    Engine::Host host;
    std::shared_ptr<Engine::MemoryStoredSettings> preferences = std::make_shared<Engine::MemoryStoredSettings>();
    std::unique_ptr<Store> store;
    EngineGameSettingsApplier applier;
    int changes = 0;
    std::vector<Engine::Subscription> counting;
};

TEST_F(GameSettingsTest, FirstLaunchUsesTheDefaultsAndWritesNothing) {
    // Set before Make and different from the usual 2, so the expected 1 can only have come from
    // the engine.
    Engine::QualitySettings::SetQualityLevel(1);
    auto settings = Make();
    EXPECT_FLOAT_EQ(settings->MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(settings->EffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(settings->LookSensitivity(), 1.0f);
    EXPECT_FALSE(settings->IsMuted());
    EXPECT_EQ(settings->QualityLevel(), 1) << "the engine's level when the service was made";
    EXPECT_EQ(settings->QualityLevelCount(), 3);
    EXPECT_TRUE(preferences->Values().empty());
    EXPECT_FALSE(PreferencesFlusher::IsDirty());
    EXPECT_EQ(changes, 0);
}

TEST_F(GameSettingsTest, SettersClampWhatTheyStore) {
    struct Case {
        const char* Name;
        void (GameSettingsService::*Set)(float);
        float Value;
        const char* Key;
        float Stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Sensitivity is held to 0.25 through 3 and volumes to 0 through 1. A value that is not a
    // number has no nearest limit and becomes the default 1.
    const Case cases[] = {
        {"sensitivity above", &GameSettingsService::SetLookSensitivity, 5.0f, Store::LookSensitivityKey, 3.0f},
        {"sensitivity below", &GameSettingsService::SetLookSensitivity, 0.1f, Store::LookSensitivityKey, 0.25f},
        {"master below", &GameSettingsService::SetMasterVolume, -1.0f, Store::MasterVolumeKey, 0.0f},
        {"effects above", &GameSettingsService::SetEffectsVolume, 7.0f, Store::EffectsVolumeKey, 1.0f},
        {"ambience", &GameSettingsService::SetAmbienceVolume, 0.4f, Store::AmbienceVolumeKey, 0.4f},
        {"music", &GameSettingsService::SetMusicVolume, 0.2f, Store::MusicVolumeKey, 0.2f},
        {"master not a number", &GameSettingsService::SetMasterVolume, nan, Store::MasterVolumeKey, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        preferences->DeleteAll();
        auto settings = Make();
        // Moves the master volume off its default first. Otherwise the not-a-number row would turn
        // 1 into 1, count as no change and store nothing.
        settings->SetMasterVolume(0.5f);
        ((*settings).*c.Set)(c.Value);
        // The fallback -99 lies outside every range, so a key that was never written fails the
        // comparison.
        EXPECT_FLOAT_EQ(preferences->GetFloat(c.Key, -99.0f), c.Stored);
        EXPECT_EQ(preferences->GetInt(Store::VersionKey), 1);
    }
}

TEST_F(GameSettingsTest, AValueThatChangesNothingIsNeitherStoredNorAnnounced) {
    auto settings = Make();
    settings->SetLookSensitivity(5.0f);
    EXPECT_EQ(changes, 1);
    // Emptying the store makes any further write visible. The next two calls both end at 3, the
    // value already held after 5 was clamped.
    preferences->DeleteAll();
    settings->SetLookSensitivity(3.0f);
    settings->SetLookSensitivity(3.000001f);
    settings->SetMuted(false);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(preferences->Values().empty()) << "nothing was written again";
}

TEST_F(GameSettingsTest, OneBusChangeLeavesTheOtherStoredBusesAsTheyWere) {
    auto settings = Make();
    settings->SetAmbienceVolume(0.3f);
    settings->SetMusicVolume(0.6f);
    // Effects is set last, after the other two have left their defaults, so a change that rewrote
    // or reset its neighbours would show in the store or in the mix.
    settings->SetEffectsVolume(0.8f);
    EXPECT_FLOAT_EQ(preferences->GetFloat(Store::EffectsVolumeKey), 0.8f);
    EXPECT_FLOAT_EQ(preferences->GetFloat(Store::AmbienceVolumeKey), 0.3f);
    EXPECT_FLOAT_EQ(preferences->GetFloat(Store::MusicVolumeKey), 0.6f);
    EXPECT_FLOAT_EQ(GameAudioMix::Effects(), 0.8f);
    EXPECT_FLOAT_EQ(GameAudioMix::Ambience(), 0.3f);
    EXPECT_FLOAT_EQ(GameAudioMix::Music(), 0.6f);
}

TEST_F(GameSettingsTest, MutingSilencesTheListenerAndKeepsTheMasterVolume) {
    auto settings = Make();
    settings->SetMasterVolume(0.7f);
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0.7f);
    // Muting is kept apart from the volume: the listener gets 0 while the master stays 0.7, which
    // is how unmuting can bring 0.7 back.
    settings->SetMuted(true);
    EXPECT_FLOAT_EQ(settings->MasterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0.0f);
    EXPECT_EQ(preferences->GetInt(Store::MutedKey), 1);
    settings->SetMuted(false);
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0.7f);
}

TEST_F(GameSettingsTest, TheQualityLevelIsClampedToTheEnginesLevelsAndSwitched) {
    auto settings = Make();
    settings->SetQualityLevel(0);
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
    // With three levels the last index is 2, so 9 becomes 2 in the service and in the engine
    // alike.
    settings->SetQualityLevel(9);
    EXPECT_EQ(settings->QualityLevel(), 2);
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Engine::QualitySettings::AppliedShadowResolution(), 2048) << "switched with its expensive changes";

    // With one level left the range is 0 to 0, so a request for 2 ends at 0.
    Engine::QualitySettings::SetLevels({{"Only"}}, 0);
    auto single = Make();
    single->SetQualityLevel(2);
    EXPECT_EQ(single->QualityLevel(), 0);
    EXPECT_EQ(single->QualityLevelCount(), 1);
}

TEST_F(GameSettingsTest, StoredSettingsAreReloadedClampedAndApplied) {
    {
        auto first = Make();
        first->SetMasterVolume(0.4f);
        first->SetEffectsVolume(0.5f);
        first->SetMuted(true);
        first->SetLookSensitivity(2.0f);
        first->SetQualityLevel(0);
    }
    // Puts the engine side back to its defaults, so the values checked below must have come from
    // the store and been applied by the new service.
    GameAudioMix::Reset();
    Engine::AudioListener::ResetStatics();
    Engine::QualitySettings::Reset();
    // Overwrites the level 0 saved above with one that no setter would store, as a save from a
    // device with more levels might hold.
    preferences->SetInt(Store::QualityLevelKey, 12);
    changes = 0;

    auto reloaded = Make();
    EXPECT_FLOAT_EQ(reloaded->MasterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(reloaded->EffectsVolume(), 0.5f);
    EXPECT_TRUE(reloaded->IsMuted());
    EXPECT_FLOAT_EQ(reloaded->LookSensitivity(), 2.0f);
    EXPECT_EQ(reloaded->QualityLevel(), 2) << "a level beyond the device's is the last one";
    EXPECT_FLOAT_EQ(GameAudioMix::Effects(), 0.5f) << "applied when made";
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0.0f);
    EXPECT_EQ(changes, 0);
}

TEST_F(GameSettingsTest, WhatTheStoreCannotVouchForFallsBackToTheDefaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* Name;
        int Version;
        const char* Key;
        float Value;
    };
    // A version other than 1 rejects the record even though 0.2 is a valid volume. Minus infinity
    // would clamp to 0.25, so the expected 1 shows that such a value is replaced by the default
    // and not by the nearest limit.
    const Case cases[] = {
        {"another version", 2, Store::MasterVolumeKey, 0.2f},
        {"no version", 0, Store::MasterVolumeKey, 0.2f},
        {"master not a number", 1, Store::MasterVolumeKey, nan},
        {"master infinite", 1, Store::MasterVolumeKey, inf},
        {"sensitivity not a number", 1, Store::LookSensitivityKey, nan},
        {"sensitivity infinite", 1, Store::LookSensitivityKey, -inf},
        {"music not a number", 1, Store::MusicVolumeKey, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        preferences->DeleteAll();
        // Version 0 in the table means that the key is left out altogether.
        if (c.Version != 0) preferences->SetInt(Store::VersionKey, c.Version);
        preferences->SetFloat(c.Key, c.Value);
        auto settings = Make();
        EXPECT_FLOAT_EQ(settings->MasterVolume(), 1.0f);
        EXPECT_FLOAT_EQ(settings->MusicVolume(), 1.0f);
        EXPECT_FLOAT_EQ(settings->LookSensitivity(), 1.0f);
        EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1.0f);
    }
}

TEST_F(GameSettingsTest, ResetToDefaultsAnnouncesOnceAndOnlyWhenSomethingChanged) {
    auto settings = Make();
    // Everything is at its default already, so this reset must stay silent.
    settings->ResetToDefaults();
    EXPECT_EQ(changes, 0);
    settings->SetMasterVolume(0.3f);
    settings->SetLookSensitivity(2.5f);
    settings->SetQualityLevel(0);
    // Drops the announcements of the three setters, so the 1 below belongs to the reset, which
    // restores three values at once.
    changes = 0;
    settings->ResetToDefaults();
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(settings->MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(settings->LookSensitivity(), 1.0f);
    EXPECT_EQ(settings->QualityLevel(), 2) << "the engine's level when the service was made";
}

TEST_F(GameSettingsTest, ResetGoesBackToTheEnginesLevelAtStartEvenAfterANewGame) {
    // Recorded while the engine is still at 2, before any service changes it. Without the record
    // the second service would take the level it finds, 0, as its default.
    EngineGameSettingsApplier::RecordStartupQualityLevel();
    auto first = Make();
    first->SetQualityLevel(0);
    // The first service goes before its store does, because the next Make replaces that store.
    first.reset();
    // A new game makes the service again, with the engine already at the player's level.
    auto second = Make();
    ASSERT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
    second->ResetToDefaults();
    EXPECT_EQ(second->QualityLevel(), 2);
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 2) << "High, the level the application started at";
}

TEST_F(GameSettingsTest, MissingCollaboratorsAreNamed) {
    // A working store for the second half, so that the applier is the one null argument there.
    Store real(*preferences);
    try {
        GameSettingsService(nullptr, &applier);
        // Reached only if the constructor accepted the null; the error must also name the right
        // parameter.
        FAIL();
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "store");
    }
    try {
        GameSettingsService(&real, nullptr);
        FAIL();
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "applier");
    }
}

TEST_F(GameSettingsTest, ChangesReachDiskWhenTheAppLosesFocusOrQuitsAndOnlyThen) {
    auto settings = Make();
    // Reaches the in-memory preferences at once, but SaveCount counts disk writes and stays at 0.
    settings->SetMusicVolume(0.5f);
    EXPECT_EQ(preferences->SaveCount(), 0) << "no write on every slider move";
    host.NotifyFocus(false);
    EXPECT_EQ(preferences->SaveCount(), 1);
    // Gaining focus writes nothing, and losing it again finds no unsaved change, so the count
    // stays at 1.
    host.NotifyFocus(true);
    host.NotifyFocus(false);
    EXPECT_EQ(preferences->SaveCount(), 1) << "nothing new to write";
    settings->SetMusicVolume(0.25f);
    host.NotifyQuit();
    EXPECT_EQ(preferences->SaveCount(), 2);
}

// Stored settings whose disk write fails until told otherwise.
class FlakyPreferences final : public Engine::IStoredSettings {
public:
    int GetInt(const std::string& k, int d) const override { return inner.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return inner.GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override { return inner.GetString(k, d); }
    void SetInt(const std::string& k, int v) override { inner.SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { inner.SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { inner.SetString(k, v); }
    bool HasKey(const std::string& k) const override { return inner.HasKey(k); }
    void DeleteKey(const std::string& k) override { inner.DeleteKey(k); }
    void DeleteAll() override { inner.DeleteAll(); }
    void Save() override {
        // Thrown before the inner save, so inner.SaveCount counts successful writes alone. Reads
        // and value changes pass straight through and never fail.
        if (failing) throw Engine::IoError("disk full: settings.json");
        inner.Save();
    }
    bool failing = true;
    Engine::MemoryStoredSettings inner;
};

TEST_F(GameSettingsTest, AFailedWriteIsLoggedAndTriedAgainAtTheNextChance) {
    auto flaky = std::make_shared<FlakyPreferences>();
    // Takes the place of the fixture's preferences and has to come before Make, which builds the
    // store from what the host provides at that moment.
    host.Provide<Engine::IStoredSettings>(flaky);
    auto settings = Make();
    settings->SetMuted(true);
    {
        Engine::CaptureLogScope log;
        // The write error must not escape from here; it ends up in the log, and the change stays
        // marked as unsaved.
        host.NotifyFocus(false);
        EXPECT_TRUE(log.Contains("disk full: settings.json"));
    }
    EXPECT_TRUE(PreferencesFlusher::IsDirty()) << "the change is not forgotten";
    flaky->failing = false;
    // No setter runs in between, so the write that succeeds here comes from the change kept after
    // the failure.
    host.NotifyQuit();
    EXPECT_EQ(flaky->inner.SaveCount(), 1);
    EXPECT_FALSE(PreferencesFlusher::IsDirty());
}

TEST(FrameRateBootstrap, PhonesRunAtSixtyAndOtherPlatformsKeepTheirRate) {
    Engine::Host host;
    // The target rate is static, so the test starts from a known -1 and puts it back at the end.
    // The first Apply must leave it alone, as the host's application is not a mobile one until
    // told so.
    Engine::FrameRate::SetTargetFrameRate(-1);
    FrameRateBootstrap::Apply(host.Find<Engine::IApplication>());
    EXPECT_EQ(Engine::FrameRate::TargetFrameRate(), -1);
    host.Get<Engine::Application>().SetIsMobilePlatform(true);
    FrameRateBootstrap::Apply(host.Find<Engine::IApplication>());
    EXPECT_EQ(Engine::FrameRate::TargetFrameRate(), 60);
    Engine::FrameRate::SetTargetFrameRate(-1);
}

} // namespace
