/*
 * Checks the audio catalogue at two levels. The shipped content is loaded from disk, compared with
 * a list of expected ids, measured sample by sample and then played through a booted service.
 * Small JSON texts then go through the same catalogue type to pin down its error messages, limits
 * and defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioTestScene.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/Scene/Transform.h"

namespace {

using Runtime::Audio::GameAudio;
using Runtime::Audio::GameAudioCatalog;
using Runtime::Audio::SoundEvent;

// Pairs an id with whether its event must loop, which also selects the clip checks and the way the
// sound is started.
struct Sound {
    const char* Id;
    bool Loop;
};

// Every id the game plays.
const std::vector<Sound>& GameSounds() {
    static const std::vector<Sound> sounds{
        {"ui_hover", false}, {"ui_click", false}, {"ui_error", false}, {"ui_slot_select", false},
        {"ui_item_move", false}, {"ui_window_open", false}, {"ui_window_close", false}, {"chest_open", false},
        {"chest_close", false}, {"game_lose", false}, {"plant_place", false}, {"seed_plant", false},
        {"plant_harvest", false}, {"plant_ready", false}, {"plant_die", false}, {"soil_pour", false},
        {"pea_shoot", false}, {"frost_shoot", false}, {"pea_hit", false}, {"frost_hit", false},
        {"bioroot_load", false}, {"bioroot_ready", false}, {"bioroot_work_loop", true}, {"breeding_start", false},
        {"breeding_ready", false}, {"breeding_work_loop", true}, {"process_accelerate", false},
        {"item_pickup", false}, {"corpse_pickup", false}, {"note_paper", false}, {"shop_buy", false},
        {"shop_sell", false}, {"delivery_arrived", false}, {"wave_warning", false}, {"wave_start", false},
        {"wave_complete", false}, {"quest_complete", false}, {"mower_start", false}, {"mower_stop", false},
        {"mower_crush", false}, {"mower_motor_loop", true}, {"lantern_switch", false}, {"door_open", false},
        {"door_close", false}, {"door_break", false}, {"zombie_step", false}, {"zombie_moan", false},
        {"zombie_eat", false}, {"zombie_hurt", false}, {"zombie_die", false}, {"zombie_door_hit", false},
        {"zombie_body_fall", false}, {"player_step_wood", false}, {"player_step_soil", false},
        {"player_step_grass", false}, {"player_land", false}, {"player_jump", false}, {"amb_wind_loop", true},
        {"amb_birds_loop", true}, {"amb_crickets_loop", true},
    };
    return sounds;
}

// Sounds the game plays at the world origin, where only a 2D sound is heard as meant.
const std::vector<std::string> OriginSounds{"shop_buy", "shop_sell", "delivery_arrived", "wave_warning",
                                            "wave_start", "wave_complete", "quest_complete", "amb_wind_loop",
                                            "amb_birds_loop", "amb_crickets_loop"};

std::shared_ptr<const GameAudioCatalog> LoadShippedCatalogue() {
    // The statics are built in order and destroyed in reverse, so the file system and registry
    // outlive the resources object built from them. The audio types are registered before anything
    // is loaded.
    static Engine::LocalFileSystem files;
    static Engine::AssetTypeRegistry registry;
    Runtime::Audio::RegisterAudioConfigTypes(registry);
    static Engine::ContentResources resources(files, Engine::ContentResources::DefaultRoot(), registry);
    return resources.Load<GameAudioCatalog>(GameAudioCatalog::ResourceName);
}

// Catalogue entries may be null, so each is checked before its id is read; null is returned when
// no entry matches.
const SoundEvent* Find(const GameAudioCatalog& catalog, const std::string& id) {
    for (const auto& e : catalog.Events) {
        if (e && e->Id == id) return e.get();
    }
    return nullptr;
}

TEST(ShippedAudioCatalogue, HoldsEverySoundTheGamePlaysAsAnAudibleClip) {
    const auto catalog = LoadShippedCatalogue();
    // Equal counts, together with finding every listed id below, rule out extra entries, null ones
    // included.
    EXPECT_EQ(catalog->Events.size(), GameSounds().size()) << "no sound nobody plays";
    for (const Sound& sound : GameSounds()) {
        SCOPED_TRACE(sound.Id);
        const SoundEvent* e = Find(*catalog, sound.Id);
        // Fatal, because everything after it reads through the pointer; the first missing id ends
        // the test, and the trace names it.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Loop, sound.Loop);
        ASSERT_FALSE(e->Clips.empty());
        EXPECT_GT(e->Volume, 0.05f);
        const std::string id = sound.Id;
        // rfind with position 0 can match only at the start, so this is a prefix test: "ui_click"
        // passes, "my_ui_click" does not.
        const bool menu = id.rfind("ui_", 0) == 0 || id == "game_lose";
        const bool origin = std::find(OriginSounds.begin(), OriginSounds.end(), id) != OriginSounds.end();
        if (menu || origin) {
            EXPECT_FALSE(e->Spatial) << "played at the world origin";
        }
        if (id.rfind("amb_", 0) == 0) {
            EXPECT_EQ(e->Bus, Runtime::Audio::AudioBus::Ambience);
        }
        for (const auto& clip : e->Clips) {
            ASSERT_NE(clip, nullptr);
            const auto& samples = clip->Data();
            // Peak and summed squares are gathered in one pass. The sum is a double because adding
            // many small squares in float would lose precision.
            float peak = 0.0f;
            double energy = 0.0;
            for (float s : samples) {
                peak = std::max(peak, std::fabs(s));
                energy += static_cast<double>(s) * s;
            }
            EXPECT_GT(peak, 0.5f);
            EXPECT_LE(peak, 1.0f);
            // This is the root mean square level. A clip of 20000 samples with a single 1.0 and
            // silence elsewhere passes the peak check but gives about 0.007 here and fails.
            EXPECT_GT(std::sqrt(energy / samples.size()), 0.01) << "more than a click";
            if (sound.Loop) {
                EXPECT_GE(clip->Length(), 1.5f);
                // When a loop wraps, the first sample follows the last, so a large difference
                // between them would be heard as a click.
                EXPECT_LT(std::fabs(samples.back() - samples.front()), 0.2f) << "the loop joins without a jump";
            } else {
                EXPECT_LE(clip->Length(), 2.5f);
                // A one-shot cut off far from zero would click as well, so its last sample has to
                // be close to silence.
                EXPECT_LT(std::fabs(samples.back()), 0.05f) << "a one-shot ends softly";
            }
        }
    }
}

class ShippedAudioService : public ::testing::Test, protected AudioTestScene {};

// Plays every listed id through the path the game boots with, so a sound that loads but cannot
// start is caught here.
TEST_F(ShippedAudioService, EveryOneShotPlaysAndEveryLoopStartsFromTheBootedCatalogue) {
    BootFromResources();
    // LoopOf reads the fixture's service member, which BootFromResources does not fill.
    service = GameAudio::Service();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetGameObject().Name(), "Game Audio");
    // Time has to pass between the boot and the first sound, just as Boot does for catalogues made
    // by a test.
    Advance(0.4f);
    Engine::Transform& owner = Owner("Owner", {1, 0, 1});
    for (const Sound& sound : GameSounds()) {
        SCOPED_TRACE(sound.Id);
        if (sound.Loop) {
            GameAudio::Loop(sound.Id, &owner, 1.0f);
            EXPECT_NE(LoopOf(sound.Id), nullptr);
        } else {
            EXPECT_TRUE(GameAudio::Play(sound.Id, {1, 0, 1}, 1.0f));
            // Stops the sound before the next one, so that earlier one-shots do not pile up and
            // take the voices later ones need.
            service->StopAll();
        }
    }
}

// Loading a catalogue from asset text.
std::shared_ptr<GameAudioCatalog> Parse(const std::string& text) {
    auto catalog = std::make_shared<GameAudioCatalog>();
    // The lambda answers every reference with null, so the text under test has to be complete in
    // itself.
    Engine::AssetLoadContext context("GameAudioCatalog", [](const std::string&) { return nullptr; });
    catalog->Load(nlohmann::json::parse(text), context);
    return catalog;
}

// Each case breaks one thing, and Message is only the part of the error text that must appear, so
// the rest of the wording is free to change.
TEST(GameAudioCatalog, BadContentFailsNamingWhatIsWrong) {
    struct Case {
        const char* Name;
        const char* Events;
        const char* Message;
    };
    const Case cases[] = {
        {"repeated id", R"([{"Id": "a", "Clips": [{"Synth": "Pop"}]}, {"Id": "a"}])", "the id 'a' is used twice"},
        {"unknown bus", R"([{"Id": "a", "Bus": "Voice"}])", "event 'a' has the unknown bus 'Voice'"},
        {"unknown kind", R"([{"Id": "a", "Clips": [{"Synth": "Kazoo"}]}])", "unknown kind 'Kazoo'"},
        {"no kind", R"([{"Id": "a", "Clips": [{"Pitch": 300}]}])", "event 'a' clip 0 names no Synth"},
        {"too short", R"([{"Id": "a", "Clips": [{"Synth": "Pop", "Length": 0.001}]}])", "the length must be"},
        {"not an object", R"([3])", "event 0 must be an object or null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            // The table holds just the event array; this wraps it in the object that the catalogue
            // expects.
            Parse(std::string(R"({"Events": )") + c.Events + "}");
            // Reached only when Parse did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ConfigAssetError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
}

// Event "a" sets values outside their ranges and event "b" sets almost nothing, so one text covers
// both clamping and defaults.
TEST(GameAudioCatalog, TunablesAreKeptInRangeAndLeftOutFieldsKeepTheirDefaults) {
    const auto catalog = Parse(R"({"Events": [null,
        {"Id": "a", "Volume": 2, "MinDistance": 5, "MaxDistance": 1, "Priority": 300, "VoiceLimit": 0, "Cooldown": -1,
         "Clips": [{"Synth": "Pop"}, {"Layers": [{"Synth": "Thud", "Length": 0.2}, {"Synth": "Blip", "Delay": 0.1}]}]},
        {"Id": "b", "Clips": []}]})");
    ASSERT_EQ(catalog->Events.size(), 3u);
    // A null entry is kept in its place rather than dropped, which is why "a" is at index 1.
    EXPECT_EQ(catalog->Events[0], nullptr);
    const SoundEvent& a = *catalog->Events[1];
    EXPECT_FLOAT_EQ(a.Volume, 1.0f);
    // The maximum of 1 lies below the minimum distance of 5, so it is raised to 5 and the range
    // never runs backwards.
    EXPECT_FLOAT_EQ(a.MaxDistance, 5.0f);
    EXPECT_EQ(a.Priority, 256);
    EXPECT_EQ(a.VoiceLimit, 1);
    EXPECT_FLOAT_EQ(a.Cooldown, 0.0f);
    ASSERT_EQ(a.Clips.size(), 2u);
    // The Blip layer starts at 0.1 seconds and outlasts the Thud of 0.2 seconds. An end near 0.4
    // therefore leaves the Blip about 0.3 seconds at its default length.
    EXPECT_NEAR(a.Clips[1]->Length(), 0.4f, 0.01f) << "layers end with the last one";
    // Only the id and an empty clip list are given, so the values below are the defaults; an event
    // without clips still loads.
    const SoundEvent& b = *catalog->Events[2];
    EXPECT_EQ(b.Bus, Runtime::Audio::AudioBus::Effects);
    EXPECT_FLOAT_EQ(b.Volume, 0.3f);
    EXPECT_TRUE(b.Spatial);
    EXPECT_FLOAT_EQ(b.MinDistance, 2.0f);
    EXPECT_FLOAT_EQ(b.MaxDistance, 30.0f);
    EXPECT_EQ(b.Priority, 128);
    EXPECT_EQ(b.VoiceLimit, 4);
    EXPECT_FLOAT_EQ(b.Cooldown, 0.04f);
    EXPECT_TRUE(b.RandomPitch);
    EXPECT_FALSE(b.Loop);
}

} // namespace
