/*
 * Drives the audio service through the static GameAudio calls and reads the result from the voices
 * and counters that the service exposes. The service tests fill the catalogue first, then boot,
 * then play and advance time in known steps, so gains, cooldowns and fades can be checked against
 * exact moments. Time scale and listener pause are switched separately from real time to show
 * which clock each rule follows. The last test checks the indoor zones by themselves, without the
 * service.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "AudioTestScene.h"
#include "Engine/Audio/AudioLowPassFilter.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/NullAudioBackend.h"
#include "Engine/Core/Log.h"
#include "Engine/Resources/MemoryResources.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Audio/Core/IndoorAudioZone.h"

namespace {

using Runtime::Audio::AudioBus;
using Runtime::Audio::GameAudio;
using Runtime::Audio::GameAudioMix;
using Runtime::Audio::GameAudioService;
using Runtime::Audio::IndoorAudioZone;

// The scene helper is a base class, so the tests use its host, service, catalogue and listener as
// their own members.
class GameAudioServiceTest : public ::testing::Test, protected AudioTestScene {};

// Volume is a product: the gain of the call, the event's own volume and the mix level. Here 0.5 *
// 0.4 * 0.5 gives 0.1, and raising the level to 1 gives 0.2.
TEST_F(GameAudioServiceTest, AOneShotSoundsThroughAnEngineVoiceWithItsEventsSettings) {
    auto& shot = Add("pea_shoot");
    shot.Volume = 0.4f;
    shot.MinDistance = 3.0f;
    shot.MaxDistance = 25.0f;
    shot.Priority = 150;
    Boot();
    GameAudioMix::SetLevels(0.5f, 1.0f, 1.0f);
    ASSERT_TRUE(GameAudio::Play("pea_shoot", {1, 0, 2}, 0.5f));

    const auto& voice = service->OneShotVoices().front();
    EXPECT_TRUE(voice.Source->IsPlaying());
    EXPECT_FLOAT_EQ(voice.Source->Volume(), 0.5f * 0.4f * 0.5f);
    EXPECT_FLOAT_EQ(voice.Source->SpatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(voice.Source->MaxDistance(), 25.0f);
    EXPECT_EQ(voice.Source->Priority(), 150);
    // The pitch may differ by up to 0.03 either way from play to play, so a range is checked and
    // not a value.
    EXPECT_GE(voice.Source->Pitch(), 0.97f);
    EXPECT_LE(voice.Source->Pitch(), 1.03f);
    EXPECT_FALSE(voice.Filter->Enabled()) << "only ambience is filtered";
    EXPECT_EQ(voice.Source->GetTransform().Position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(service->PlayedCount("pea_shoot"), 1);

    // A cast to a reference throws when the type does not match, so the test stops here if the
    // host runs another backend.
    auto& backend = dynamic_cast<Engine::NullAudioBackend&>(Engine::AudioSystem::Of(host).Backend());
    ASSERT_NE(backend.FindByName("Effect 0"), nullptr) << "the engine plays it on the service's first voice";

    GameAudioMix::SetLevels(1.0f, 1.0f, 1.0f);
    // The changed level is looked for after one frame, since the volume of a running voice is
    // brought up to date as time advances.
    Advance(Frame);
    EXPECT_FLOAT_EQ(voice.Source->Volume(), 0.5f * 0.4f) << "the settings reach a sound already playing";
}

// After a load, 0.2 s is still inside the guard, and 0.2 + 0.15 s plus a frame is just past it.
// The second round runs at time scale 0, where a guard counted in game time would never end.
TEST_F(GameAudioServiceTest, NothingStartsWithinAThirdOfASecondOfASceneLoadEvenUnderTheMenusPause) {
    Add("ui_click").Spatial = false;
    Boot();
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        host.Scenes().LoadScene("Garden");
        Engine::Time::SetTimeScale(timeScale);
        Advance(0.2f);
        EXPECT_FALSE(GameAudio::Play("ui_click", {}, 1.0f));
        Advance(0.15f + Frame);
        EXPECT_TRUE(GameAudio::Play("ui_click", {}, 1.0f)) << "the guard counts real time since the load";
        Engine::Time::SetTimeScale(1.0f);
        // Frees the voice of this round, so the second round starts with nothing sounding.
        service->StopAll();
    }
}

// Each case sets up one reason for refusal, tries to play and then undoes its setup. Without the
// undo, a later case could be refused for an earlier reason and prove nothing.
TEST_F(GameAudioServiceTest, EachRefusalRuleRefusesOnItsOwn) {
    Add("zombie_moan");
    Add("ui_click");
    Add("amb_wind_loop").Loop = true;
    Add("shop_buy").Spatial = false;
    Boot();
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        std::string Id;
        glm::vec3 Position;
        float Gain;
        std::function<void()> Restore;
    };
    // Lives outside the table because one lambda of the first case fills it and another disposes
    // of it.
    Engine::Lease silence;
    // The two distances, 30.5 here and 29.5 after the loop, lie close on either side of the limit.
    // The paused case uses a sound that is not spatial, so distance cannot be what refuses it.
    const Case cases[] = {
        {"silenced for a restore", [&] { silence = GameAudio::SilenceForRestore(); }, "zombie_moan", {}, 1.0f,
         [&] { silence->Dispose(); }},
        {"not in the catalogue", [] {}, "no_such_sound", {}, 1.0f, [] {}},
        {"no gain", [] {}, "zombie_moan", {}, 0.0f, [] {}},
        {"a negative gain", [] {}, "zombie_moan", {}, -0.5f, [] {}},
        {"a loop event", [] {}, "amb_wind_loop", {}, 1.0f, [] {}},
        {"beyond the maximum distance", [] {}, "zombie_moan", {0, 0, 30.5f}, 1.0f, [] {}},
        {"paused, not a menu sound", [] { Engine::AudioListener::SetPause(true); }, "shop_buy", {}, 1.0f,
         [] { Engine::AudioListener::SetPause(false); }},
        {"the game is not playing", [&] { host.Get<Engine::Application>().SetIsPlaying(false); }, "zombie_moan", {}, 1.0f,
         [&] { host.Get<Engine::Application>().SetIsPlaying(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange();
        EXPECT_FALSE(GameAudio::Play(c.Id, c.Position, c.Gain));
        c.Restore();
        EXPECT_EQ(BusyOneShots(), 0);
    }
    // Plays the event that most cases used, which also shows that every setup was undone. The
    // count of 1 comes from this play alone.
    EXPECT_TRUE(GameAudio::Play("zombie_moan", {0, 0, 29.5f}, 1.0f)) << "inside the range it plays";
    EXPECT_EQ(service->PlayedCount("zombie_moan"), 1) << "refusals are not counted";
}

// The tries come at 0, 0.033 and 0.05 s, against a cooldown of 0.04 s. If the refusal had
// restarted the cooldown, the third try would come only 0.017 s into it and fail. Time scale 0
// shows that game time plays no part.
TEST_F(GameAudioServiceTest, TheCooldownCountsRealTimeAndRefusalsDoNotRestartIt) {
    Add("pea_hit");
    Boot();
    ASSERT_TRUE(GameAudio::Play("pea_hit", {}, 1.0f));
    Engine::Time::SetTimeScale(0.0f);
    Advance(2 * Frame);
    EXPECT_FALSE(GameAudio::Play("pea_hit", {}, 1.0f)) << "0.033 s after the first, within 0.04 s";
    Advance(Frame);
    EXPECT_TRUE(GameAudio::Play("pea_hit", {}, 1.0f)) << "0.05 s after the first start, not after the refusal";
}

// The cooldown is set to 0 because the plays all come at the same instant, and it would otherwise
// refuse the second one. Only the limit per event is left to refuse the fifth.
TEST_F(GameAudioServiceTest, AFifthPlayOfAnEventLimitedToFourIsRefusedWhileVoicesAreFree) {
    Add("zombie_step").Cooldown = 0.0f;
    Boot();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(GameAudio::Play("zombie_step", {}, 1.0f));
    EXPECT_FALSE(GameAudio::Play("zombie_step", {}, 1.0f));
    EXPECT_EQ(BusyOneShots(), 4);
}

// One event can hold four voices at most, so it takes six events to fill the pool: 6 * 4 = 24. A
// lower priority number is more important, so 64 may take a voice from 128, while an equal number
// may not.
TEST_F(GameAudioServiceTest, WithEveryVoiceBusyOnlyAMoreImportantSoundTakesOneOver) {
    for (int e = 0; e < 6; ++e) Add("busy_" + std::to_string(e)).Cooldown = 0.0f;
    Add("same_priority");
    Add("important").Priority = 64;
    Boot();
    for (int e = 0; e < 6; ++e) {
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(GameAudio::Play("busy_" + std::to_string(e), {}, 1.0f));
    }
    ASSERT_EQ(BusyOneShots(), GameAudioService::OneShotCapacity);
    EXPECT_FALSE(GameAudio::Play("same_priority", {}, 1.0f)) << "128 does not take over 128";
    EXPECT_TRUE(GameAudio::Play("important", {}, 1.0f));
    EXPECT_EQ(BusyOneShots(), GameAudioService::OneShotCapacity);
    // All the busy voices have the same priority, so pool order decides, and the first voice
    // changes its event. The number of busy voices stays the same, as nothing was added.
    EXPECT_EQ(service->OneShotVoices().front().Event->Id, "important") << "the first candidate in pool order";
}

// The clips last 0.1 s, so the 0.5 s before the pause lets them all end and leaves free voices.
// What is refused afterwards is therefore refused by the pause and not by a full pool.
TEST_F(GameAudioServiceTest, UnderThePauseMenuSoundsPlayOthersAreRefusedAndLoopsHoldTheirGain) {
    for (int e = 0; e < 6; ++e) Add("busy_" + std::to_string(e), 1, 0.1f).Cooldown = 0.0f;
    Add("ui_click").Spatial = false;
    Add("game_lose").Spatial = false;
    Add("shop_buy").Spatial = false;
    Add("amb_birds_loop").Loop = true;
    Boot();
    // Every voice has sounded and ended before the pause.
    for (int e = 0; e < 6; ++e) {
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(GameAudio::Play("busy_" + std::to_string(e), {}, 1.0f));
    }
    Engine::Transform& calendar = Owner("Calendar");
    GameAudio::Loop("amb_birds_loop", &calendar, 0.8f);
    // A loop gains 2 per second, so it reaches 0.8 after 0.4 s and is steady when the pause
    // begins.
    Advance(0.5f);
    ASSERT_EQ(BusyOneShots(), 0);
    const float gain = LoopOf("amb_birds_loop")->Gain;
    ASSERT_NEAR(gain, 0.8f, 1e-4f);

    Engine::AudioListener::SetPause(true);
    Engine::Time::SetTimeScale(0.0f);
    EXPECT_TRUE(GameAudio::Play("ui_click", {}, 1.0f));
    EXPECT_TRUE(GameAudio::Play("game_lose", {}, 1.0f));
    EXPECT_FALSE(GameAudio::Play("shop_buy", {}, 1.0f));
    // The request for 0.1 must have no effect. The 3 s that follow would be enough to end the
    // loop's lease and its whole fade if either ran on during the pause.
    GameAudio::Loop("amb_birds_loop", &calendar, 0.1f);
    Advance(3.0f);
    EXPECT_FLOAT_EQ(LoopOf("amb_birds_loop")->Gain, gain) << "frozen: neither faded nor retargeted";
    EXPECT_TRUE(service->OneShotVoices().front().Source->IgnoreListenerPause());

    Engine::AudioListener::SetPause(false);
    Engine::Time::SetTimeScale(1.0f);
    // The owner asks again right after the pause, which keeps the loop alive at the gain it held.
    GameAudio::Loop("amb_birds_loop", &calendar, 0.8f);
    Advance(0.2f);
    EXPECT_NEAR(LoopOf("amb_birds_loop")->Gain, 0.8f, 1e-4f);
}

// Here the pause comes while all 24 voices are sounding, so they stay held. The test gives no
// event a priority of its own, so the menu sound gets its voice through the pause rule and not by
// being more important.
TEST_F(GameAudioServiceTest, UnderThePauseAMenuSoundTakesAVoiceTheBusyWaveLeftHeld) {
    for (int e = 0; e < 6; ++e) Add("busy_" + std::to_string(e)).Cooldown = 0.0f;
    Add("ui_click").Spatial = false;
    Add("shop_buy").Spatial = false;
    Boot();
    for (int e = 0; e < 6; ++e) {
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(GameAudio::Play("busy_" + std::to_string(e), {}, 1.0f));
    }
    Engine::AudioListener::SetPause(true);
    Engine::Time::SetTimeScale(0.0f);
    ASSERT_EQ(BusyOneShots(), GameAudioService::OneShotCapacity);

    EXPECT_TRUE(GameAudio::Play("ui_click", {}, 1.0f));
    EXPECT_EQ(service->OneShotVoices().front().Event->Id, "ui_click");
    EXPECT_TRUE(service->OneShotVoices().front().Source->IgnoreListenerPause());
    EXPECT_FALSE(GameAudio::Play("shop_buy", {}, 1.0f));
    // Lets the cooldown of the first click run out in real time, as the time scale is 0.
    Advance(0.1f);
    EXPECT_TRUE(GameAudio::Play("ui_click", {}, 1.0f)) << "a second menu sound takes the next held voice";
    // The first voice now carries a menu sound that ignores the pause, so it is no longer a held
    // one and the search moves on to the second.
    EXPECT_EQ(service->OneShotVoices()[1].Event->Id, "ui_click");

    Engine::AudioListener::SetPause(false);
    Engine::Time::SetTimeScale(1.0f);
}

// A loop lives on requests: each one renews a lease of one second, and without a new one the gain
// falls back to 0 and the voice is freed. The gain moves 2 per second, so a full fade takes half a
// second, and the source's volume is that gain times the event's volume of 0.5.
TEST_F(GameAudioServiceTest, ALoopFadesInFromSilenceAndOutOnceItsOwnerStopsAsking) {
    auto& motor = Add("mower_motor_loop");
    motor.Loop = true;
    motor.Volume = 0.5f;
    Boot();
    Engine::Transform& mower = Owner("Mower", {2, 0, 3});
    GameAudio::Loop("mower_motor_loop", &mower, 0.0f);
    EXPECT_EQ(LoopOf("mower_motor_loop"), nullptr) << "a silent request never starts a voice";

    GameAudio::Loop("mower_motor_loop", &mower, 1.0f);
    const auto* voice = LoopOf("mower_motor_loop");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->Gain, 0.0f);
    EXPECT_EQ(voice->Source->Volume(), 0.0f);
    Advance(0.25f);
    EXPECT_NEAR(voice->Gain, 0.5f, 0.02f);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(voice->Gain, 1.0f);
    EXPECT_FLOAT_EQ(voice->Source->Volume(), 0.5f);
    // Asking again renews the lease at 0.5 s without starting a second voice or a new fade.
    GameAudio::Loop("mower_motor_loop", &mower, 1.0f);
    EXPECT_EQ(LoopOf("mower_motor_loop"), voice) << "the same owner keeps its voice";
    mower.SetPosition({2, 0, 9});
    Advance(Frame);
    EXPECT_EQ(voice->Source->GetTransform().Position(), glm::vec3(2, 0, 9)) << "the sound drives down the lane";
    EXPECT_EQ(service->ActiveLoops(), 1);

    // The lease renewed at 0.5 s ends at 1.5 s; the fade takes half a second more.
    Advance(0.9f - Frame);
    EXPECT_FLOAT_EQ(voice->Gain, 1.0f);
    Advance(0.25f);
    EXPECT_GT(voice->Gain, 0.0f);
    EXPECT_LT(voice->Gain, 1.0f);
    Advance(0.4f);
    EXPECT_EQ(LoopOf("mower_motor_loop"), nullptr);
    EXPECT_EQ(service->ActiveLoops(), 0);
}

// Both loops still have a valid lease when their owners go, the machine's until 1.0 s. If only the
// lease counted, its gain would still be about 0.9 at 1.05 s. Finding no loop by then shows that
// the state of the owner starts the fade at once.
TEST_F(GameAudioServiceTest, ALoopWhoseOwnerIsGoneOrInactiveFadesOut) {
    Add("bioroot_work_loop").Loop = true;
    Boot();
    Engine::Transform& machine = Owner("Machine");
    Engine::Transform& other = Owner("Other");
    GameAudio::Loop("bioroot_work_loop", &machine, 1.0f);
    GameAudio::Loop("bioroot_work_loop", &other, 1.0f);
    EXPECT_EQ(service->ActiveLoops(), 2) << "one voice per owner";
    Advance(0.5f);
    other.GetGameObject().SetActive(false);
    Engine::Destroy(machine.GetGameObject());
    // A fresh request does not help an inactive owner: this loop must fade out as well.
    GameAudio::Loop("bioroot_work_loop", &other, 1.0f);
    Advance(0.55f);
    EXPECT_EQ(service->ActiveLoops(), 0);
}

// The indoor blend moves 0.5 per second, so it is 0.5 after one second inside and 1 after two. At
// full blend the ambience has 0.24 of its volume, and its cutoff has come down from 22000 to 3200.
TEST_F(GameAudioServiceTest, InsideTheHouseAmbienceFallsToAQuarterAndIsMuffledOverTwoSeconds) {
    auto& wind = Add("amb_wind_loop");
    wind.Loop = true;
    wind.Bus = AudioBus::Ambience;
    wind.Spatial = false;
    wind.Volume = 1.0f;
    Add("breeding_work_loop").Loop = true;
    Boot();
    Engine::GameObject& house = host.Scenes().ActiveScene()->CreateGameObject("House");
    house.GetTransform().SetPosition({0, 0, -8});
    // The room is given in the house's local space. The listener at (0, 1.7, -8) is at (0, 1.7, 0)
    // there, 0.7 above the middle of the room.
    house.AddComponent<IndoorAudioZone>().Configure({{{0, 1, 0}, {10, 4, 6}}});
    Engine::Transform& calendar = Owner("Calendar");
    Engine::Transform& bench = Owner("Bench");
    // As the sound bridge does, every 0.2 s.
    const auto keep = [&](float seconds) {
        // The small margin absorbs rounding in the sum of 0.2 steps. For one second the loop must
        // run exactly five times, and a sum just below 1.0 would add a sixth pass.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.2f) {
            GameAudio::Loop("amb_wind_loop", &calendar, 1.0f);
            GameAudio::Loop("breeding_work_loop", &bench, 1.0f);
            Advance(0.2f);
        }
    };
    // Three passes make 0.6 s, longer than the half second of fading in, so both loops have their
    // full gain before the listener goes inside.
    keep(0.6f);
    const auto* ambience = LoopOf("amb_wind_loop");
    const auto* work = LoopOf("breeding_work_loop");
    EXPECT_TRUE(ambience->Filter->Enabled());
    EXPECT_FALSE(work->Filter->Enabled());
    EXPECT_FLOAT_EQ(ambience->Filter->CutoffFrequency(), 22000.0f);

    ears->GetTransform().SetPosition({0, 1.7f, -8});
    keep(1.0f);
    EXPECT_NEAR(service->IndoorBlend(), 0.5f, 0.02f);
    keep(1.0f);
    EXPECT_NEAR(service->IndoorBlend(), 1.0f, 1e-5f);
    EXPECT_NEAR(ambience->Source->Volume(), 0.24f, 1e-5f);
    EXPECT_NEAR(ambience->Filter->CutoffFrequency(), 3200.0f, 0.5f);
    EXPECT_NEAR(work->Source->Volume(), work->Event->Volume, 1e-5f) << "only the ambience bus is muffled";

    ears->GetTransform().SetPosition({0, 1.7f, 5});
    keep(2.0f);
    EXPECT_NEAR(service->IndoorBlend(), 0.0f, 1e-5f);
}

// With two clips the plays must alternate strictly, with three there is a choice left. The set of
// clips used shows that none is left out over 60 plays.
TEST_F(GameAudioServiceTest, AnEventWithSeveralClipsNeverRepeatsTheClipItJustPlayed) {
    for (int clips : {2, 3}) {
        SCOPED_TRACE(clips);
        const std::string id = "pea_shoot_" + std::to_string(clips);
        Add(id, clips).Cooldown = 0.0f;
    }
    Add("single", 1).Cooldown = 0.0f;
    Boot();
    for (int clips : {2, 3}) {
        const std::string id = "pea_shoot_" + std::to_string(clips);
        std::set<const Engine::AudioClip*> used;
        const Engine::AudioClip* previous = nullptr;
        for (int i = 0; i < 60; ++i) {
            // Empties the pool before each play, so the new sound is always on the first voice,
            // where its clip is read.
            service->StopAll();
            ASSERT_TRUE(GameAudio::Play(id, {}, 1.0f));
            const Engine::AudioClip* clip = service->OneShotVoices().front().Source->Clip().get();
            EXPECT_NE(clip, previous) << "play " << i;
            previous = clip;
            used.insert(clip);
        }
        EXPECT_EQ(used.size(), static_cast<std::size_t>(clips));
    }
    service->StopAll();
    // With a single clip the rule has to give way, or the second play could never start. There is
    // no stop between the two plays, so they occupy the first two voices and can be compared.
    ASSERT_TRUE(GameAudio::Play("single", {}, 1.0f));
    ASSERT_TRUE(GameAudio::Play("single", {}, 1.0f));
    EXPECT_EQ(service->OneShotVoices()[0].Source->Clip(), service->OneShotVoices()[1].Source->Clip());
}

// Silences are counted by scope, and each scope counts down once. Disposing of the inner one twice
// must not use up the outer one's hold.
TEST_F(GameAudioServiceTest, ARestoreSilenceStopsEverythingAndHoldsUntilItsLastScopeEnds) {
    Add("door_open");
    Add("amb_wind_loop").Loop = true;
    Boot();
    Engine::Transform& calendar = Owner("Calendar");
    ASSERT_TRUE(GameAudio::Play("door_open", {}, 1.0f));
    GameAudio::Loop("amb_wind_loop", &calendar, 1.0f);

    Engine::Lease outer = GameAudio::SilenceForRestore();
    Engine::Lease inner = GameAudio::SilenceForRestore();
    EXPECT_TRUE(GameAudio::IsSuppressed());
    EXPECT_EQ(BusyOneShots(), 0);
    EXPECT_EQ(service->ActiveLoops(), 0);
    Advance(0.1f);
    // A request made during the silence is dropped: the loop neither starts nor waits for the end.
    GameAudio::Loop("amb_wind_loop", &calendar, 1.0f);
    EXPECT_EQ(service->ActiveLoops(), 0);

    inner->Dispose();
    inner->Dispose();
    EXPECT_FALSE(GameAudio::Play("door_open", {}, 1.0f)) << "the outer scope still holds";
    outer->Dispose();
    EXPECT_FALSE(GameAudio::IsSuppressed());
    EXPECT_TRUE(GameAudio::Play("door_open", {}, 1.0f)) << "the cooldown was forgotten with the voices";
    Engine::Lease late = GameAudio::SilenceForRestore();
    // This scope was already disposed of before the new silence began, so disposing of it again
    // must not touch the new one's count.
    outer->Dispose();
    EXPECT_TRUE(GameAudio::IsSuppressed()) << "an old scope cannot lift a new silence";
    late->Dispose();
}

TEST_F(GameAudioServiceTest, ASingleSceneLoadStopsEveryVoiceAndFindsTheNewListener) {
    Add("zombie_moan");
    Boot();
    ASSERT_TRUE(GameAudio::Play("zombie_moan", {}, 1.0f));
    Engine::AudioListener* before = service->Listener();
    ASSERT_EQ(before, ears);
    // Nothing advances between the load and the checks, so the voices are stopped and the new
    // listener is found within the load itself.
    host.Scenes().LoadScene("Garden");
    EXPECT_EQ(BusyOneShots(), 0);
    EXPECT_EQ(service->Listener(), ears) << "searched again at once";
    EXPECT_NE(ears, nullptr);
    EXPECT_EQ(GameAudio::Service(), service) << "the service outlives the scene";
}

// The valid entry comes after three bad ones, without an id, without clips and null, so it is
// found only if the service goes on past each of them.
TEST_F(GameAudioServiceTest, CatalogueEntriesWithoutIdOrClipsAreSkippedAndASecondServiceGivesWay) {
    Add("", 1);
    Add("silent", 0);
    catalog->Events.push_back(nullptr);
    Add("plant_place");
    Boot();
    EXPECT_EQ(service->FindEvent("silent"), nullptr);
    EXPECT_NE(service->FindEvent("plant_place"), nullptr);
    EXPECT_FALSE(GameAudio::Play("silent", {}, 1.0f));

    Engine::GameObject& twin = host.Scenes().PersistentScene().CreateGameObject("Game Audio");
    // The second service destroys its own object while it is being initialised. The weak reference
    // can still be asked about the object afterwards, where the plain one would dangle.
    const Engine::WeakRef<Engine::GameObject> twinRef(twin);
    twin.AddComponent<GameAudioService>().Initialize(catalog, Content::AudioPlatformOf(host));
    EXPECT_EQ(twinRef.GetLive(), nullptr);
    EXPECT_EQ(GameAudio::Service(), service);
    // After a frame the first service must still play, so the removal of the twin has not taken
    // its voices or its registration along.
    Advance(Frame);
    EXPECT_TRUE(GameAudio::Play("plant_place", {}, 1.0f));
}

TEST_F(GameAudioServiceTest, WithoutACatalogueTheGameRunsSilent) {
    host.Provide<Engine::IResources>(std::make_shared<Engine::MemoryResources>());
    // Capturing starts before the boot because the error is logged during it.
    Engine::CaptureLogScope log;
    BootFromResources();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GameAudioCatalog is missing."));
    EXPECT_EQ(GameAudio::Service(), nullptr);
    Advance(0.5f);
    EXPECT_FALSE(GameAudio::Play("ui_click", {}, 1.0f));
    // With no service present, both calls must simply do nothing: a play returns false and a loop
    // request is ignored.
    GameAudio::Loop("amb_wind_loop", &Owner("Calendar"), 1.0f);
}

// The house is turned by 90 degrees, which takes local +Z to world +X. The first room's centre at
// local (0, 0, 2) is therefore at (12, 0, 0), and the second's at (0, 0, -4) is at (6, 0, 0).
TEST(IndoorAudioZone, AZoneCountsOnlyWhileEnabledAndInAnActiveObject) {
    Engine::Host host;
    // The scene is empty. It is loaded only so that there is an active scene to create the house
    // in.
    host.Scenes().Register("T", [](Engine::Scene&) {});
    host.Scenes().LoadScene("T");
    Engine::GameObject& house = host.Scenes().ActiveScene()->CreateGameObject("House");
    house.GetTransform().SetPosition({10, 0, 0});
    house.GetTransform().SetEulerAngles({0, 90, 0});
    auto& zone = house.AddComponent<IndoorAudioZone>();
    zone.Configure({{{0, 0, 2}, {2, 2, 2}}, {{0, 0, -4}, {1, 1, 1}}});
    EXPECT_TRUE(IndoorAudioZone::ContainsAny({12, 0, 0})) << "a room in the zone's turned local space";
    // This point would be the centre of the first room if the rotation were ignored.
    EXPECT_FALSE(IndoorAudioZone::ContainsAny({10, 0, 2}));
    EXPECT_TRUE(zone.Contains({6, 0.4f, 0}));
    zone.SetEnabled(false);
    EXPECT_FALSE(IndoorAudioZone::ContainsAny({12, 0, 0}));
    // Enabled again before the house is switched off, so each of the two conditions is tested by
    // itself.
    zone.SetEnabled(true);
    house.SetActive(false);
    EXPECT_FALSE(IndoorAudioZone::ContainsAny({12, 0, 0}));
    house.SetActive(true);
    EXPECT_TRUE(IndoorAudioZone::ContainsAny({12, 0, 0}));
    Engine::Destroy(house);
    EXPECT_FALSE(IndoorAudioZone::ContainsAny({12, 0, 0}));
}

} // namespace
