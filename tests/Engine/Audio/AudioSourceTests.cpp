/*
 * Drives audio sources, listeners and low-pass filters through a headless host and checks what
 * reaches a backend that makes no sound but records its voices. Most tests build a scene through
 * the fixture's helpers, call Play, advance the host by a chosen time and then read the gain,
 * pitch, pause state or position of the voice behind a source. Time passes only in Step, so clip
 * ends and pauses can be worked out by hand. Master volume and pause are static state shared by
 * the whole process, so they are reset around the fixture's tests. The last tests cover clips and
 * the system without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioLowPassFilter.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/NullAudioBackend.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/TempFolder.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"

namespace {

using Engine::AudioListener;
using Engine::AudioSource;

constexpr float Frame = 1.0f / 60.0f;

// Makes a mono sine clip whose length follows from the sample count: 0.5 s at 8000 Hz is 4000
// samples. The default name "tone" differs from the object names used below, so a voice found by
// an object's name was not found by its clip.
std::shared_ptr<Engine::AudioClip> Tone(float seconds, const std::string& name = "tone") {
    const int rate = 8000;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.3f);
    return Engine::AudioClip::Create(name, 1, rate, std::move(samples));
}

class AudioTest : public ::testing::Test {
protected:
    // The member initialisers have already built the host and backend when this body runs. The
    // backend goes in before the scene loads, so that nothing in the scene can be played on
    // another one. The statics are reset here as well as in the destructor, because a test outside
    // this fixture may have left a volume or pause behind.
    AudioTest() {
        AudioListener::ResetStatics();
        Engine::AudioSystem::Install(host, backend);
        host.Scenes().Register("T", [](Engine::Scene&) {});
        host.Scenes().LoadScene("T");
    }
    ~AudioTest() override { AudioListener::ResetStatics(); }

    Engine::Scene& Scene() { return *host.Scenes().ActiveScene(); }

    // Each call adds one more listener on its own object. The order of the calls matters where a
    // test has several, since the first enabled one is heard.
    AudioListener& Listener(glm::vec3 position = {0, 0, 0}, const std::string& name = "Listener") {
        auto& go = Scene().CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        return go.AddComponent<AudioListener>();
    }

    // Returns a source that has a clip but is not yet playing; blend, distances, priority and loop
    // keep their defaults until the test sets them.
    AudioSource& Source(const std::string& name, glm::vec3 position = {0, 0, 0}, float seconds = 1.0f) {
        auto& go = Scene().CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        auto& source = go.AddComponent<AudioSource>();
        source.SetClip(Tone(seconds));
        return source;
    }

    // Goes from source to voice id to the backend's record, afresh on each call. A source whose
    // sound has ended has id 0, so a test should ask again after a Step instead of keeping the
    // pointer.
    const Engine::NullAudioVoice* Voice(const AudioSource& source) {
        return backend->Voice(Engine::AudioSystem::Of(host).VoiceOf(source));
    }

    void Step(float dt = Frame) { host.Step(dt); }

    Engine::Host host;
    std::shared_ptr<Engine::NullAudioBackend> backend = std::make_shared<Engine::NullAudioBackend>();
};

TEST_F(AudioTest, GainFallsOffLinearlyBetweenMinAndMaxDistanceAsTheSourceMoves) {
    Listener({0, 0, 0});
    AudioListener::SetVolume(0.8f);
    auto& source = Source("Effect 0");
    source.SetSpatialBlend(1.0f);
    source.SetMinDistance(2.0f);
    source.SetMaxDistance(30.0f);
    source.SetVolume(0.5f);
    source.SetLoop(true);
    source.Play();

    // Worked example for 23 m: (30 - 23) / (30 - 2) = 0.25 of the full 0.4 gives 0.1. At 16 m the
    // factor is 14 / 28 = 0.5, which gives 0.2.
    struct Case {
        float distance;
        float gain;
    };
    // Full 0.8 x 0.5 inside MinDistance, linear down to silence at MaxDistance, silent beyond.
    const std::vector<Case> cases = {{0.0f, 0.4f}, {2.0f, 0.4f}, {16.0f, 0.2f}, {23.0f, 0.1f}, {30.0f, 0.0f}, {45.0f, 0.0f}};
    // The direction (0.6, 0, 0.8) has length 1, so scaling it by the case's distance puts the
    // source exactly that far from the listener at the origin. The source is moved while it plays,
    // so the gain has to be worked out again in each Step.
    for (const Case& c : cases) {
        // Off-axis, so the distance is measured in 3D, not along one axis.
        source.GetTransform().SetPosition(glm::vec3(0.6f, 0.0f, 0.8f) * c.distance);
        Step();
        const auto* voice = Voice(source);
        ASSERT_NE(voice, nullptr) << c.distance;
        EXPECT_NEAR(voice->Params.Gain, c.gain, 1e-5) << "at " << c.distance << " m";
        EXPECT_TRUE(voice->Params.Spatial);
        EXPECT_TRUE(source.IsPlaying()) << "a source out of range still plays, silently";
    }
}

TEST_F(AudioTest, SpatialBlendMixesTwoDimensionalAndDistanceGain) {
    Listener();
    // The gain is a weighted mean of the flat gain 1 and the distance gain 0.5: a blend of 0.5
    // gives 0.5 x 1 + 0.5 x 0.5 = 0.75. Only a blend of 0 leaves the voice non-spatial.
    struct Case {
        float blend;
        float gain;
        bool spatial;
    };
    // Source at 16 m between 2 and 30: the 3D part is 0.5.
    const std::vector<Case> cases = {{0.0f, 1.0f, false}, {0.5f, 0.75f, true}, {1.0f, 0.5f, true}};
    for (const Case& c : cases) {
        auto& source = Source("blend " + std::to_string(c.blend), {0, 0, 16});
        source.SetMinDistance(2.0f);
        source.SetMaxDistance(30.0f);
        source.SetSpatialBlend(c.blend);
        source.Play();
        Step();
        ASSERT_NE(Voice(source), nullptr);
        EXPECT_NEAR(Voice(source)->Params.Gain, c.gain, 1e-5) << "blend " << c.blend;
        EXPECT_EQ(Voice(source)->Params.Spatial, c.spatial) << "blend " << c.blend;
    }
}

// Positions in seconds: both sources reach 0.1 in the first step and 0.2 in the step during which
// the pause is set. After that only the menu sound moves, to 0.5 and then past its 1 s end.
// Changing a step length shifts all the later expectations.
TEST_F(AudioTest, ListenerPauseHoldsSourcesExceptThoseThatIgnoreIt) {
    Listener();
    auto& world = Source("world", {}, 1.0f);
    auto& menu = Source("menu", {}, 1.0f);
    menu.SetIgnoreListenerPause(true);
    world.Play();
    menu.Play();
    Step(0.1f);

    // The pause takes hold at the end of the frame it was set in.
    AudioListener::SetPause(true);
    Step(0.1f);
    EXPECT_TRUE(Voice(world)->Params.Paused);
    EXPECT_FALSE(Voice(menu)->Params.Paused);
    Step(0.3f);
    EXPECT_NEAR(Voice(world)->Position, 0.2, 1e-4) << "a paused source keeps its place";
    EXPECT_NEAR(Voice(menu)->Position, 0.5, 1e-4);

    // A sound started during the pause waits for its end; the menu sound finishes.
    auto& late = Source("late", {}, 1.0f);
    // Play already starts the voice paused, before any Step has run, so not even one frame of the
    // sound slips out. The lookup goes by the object's name because the backend's voice carries
    // it.
    late.Play();
    EXPECT_TRUE(backend->FindByName("late")->Params.Paused);
    Step(0.6f);
    EXPECT_FALSE(menu.IsPlaying());
    EXPECT_TRUE(world.IsPlaying()) << "held by the pause counts as playing";
    EXPECT_TRUE(late.IsPlaying());

    // Resuming also takes effect at the end of the frame, so the 0.3 s step moves nothing. The
    // next step brings the world sound from 0.2 to 0.7 and the late one from 0 to 0.5; the last
    // brings them to 1.1, which is past the end, and 0.9, which is not.
    AudioListener::SetPause(false);
    Step(0.3f);
    EXPECT_FALSE(Voice(world)->Params.Paused);
    EXPECT_FALSE(Voice(late)->Params.Paused);
    Step(0.5f);
    EXPECT_TRUE(world.IsPlaying());
    Step(0.4f);
    EXPECT_FALSE(world.IsPlaying()) << "the rest of its clip played after the pause";
    EXPECT_TRUE(late.IsPlaying());
}

// At pitch 2 the 0.5 s clip lasts 0.25 s, so it still plays after 0.2 s and is over after 0.3 s,
// when its voice id falls back to 0. The loop runs for 2.3 s in all, more than four passes of its
// clip.
TEST_F(AudioTest, OneShotsEndAfterTheirLengthOverPitchAndLoopsGoOn) {
    Listener();
    auto& shot = Source("shot", {}, 0.5f);
    shot.SetPitch(2.0f);
    auto& loop = Source("loop", {}, 0.5f);
    loop.SetLoop(true);
    shot.Play();
    loop.Play();
    EXPECT_TRUE(shot.IsPlaying());
    Step(0.2f);
    EXPECT_TRUE(shot.IsPlaying());
    Step(0.1f);
    EXPECT_FALSE(shot.IsPlaying());
    EXPECT_EQ(Engine::AudioSystem::Of(host).VoiceOf(shot), 0u);
    for (int i = 0; i < 10; ++i) Step(0.2f);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_NEAR(Voice(loop)->Params.Pitch, 1.0f, 1e-6);
}

TEST_F(AudioTest, MasterVolumeScalesEverySourceAndIsClamped) {
    Listener();
    auto& source = Source("s");
    source.SetVolume(0.5f);
    source.SetLoop(true);
    source.Play();
    // Set after Play on purpose: a master volume change has to reach voices that are already
    // sounding, at the next Step.
    AudioListener::SetVolume(0.5f);
    Step();
    EXPECT_NEAR(Voice(source)->Params.Gain, 0.25f, 1e-6);
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    // NaN compares false with every number, so an ordinary range check would let it through. It
    // has to end as silence, not as a NaN gain in every voice.
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
}

// The table follows 1 / sqrt(1 + (5000 / cutoff)^4), divided by its own value at 22 kHz. At 5 kHz
// that is 0.70711 / 0.99867 = 0.70805. A cutoff above 22 kHz or a NaN leaves the filter fully
// open, while 0 Hz comes out as practically nothing.
TEST(AudioLowPassFilter, CutoffMapsToEfxHighFrequencyGain) {
    struct Case {
        float cutoff;
        float gainHF;
    };
    // Second-order low-pass at the 5 kHz reference, normalised to 1 at 22 kHz.
    const std::vector<Case> cases = {
        {22000.0f, 1.0f},   {48000.0f, 1.0f},     {std::nanf(""), 1.0f}, {10000.0f, 0.97144f},
        {5000.0f, 0.70805f}, {3200.0f, 0.37955f}, {1000.0f, 0.04002f},   {0.0f, 4.0e-6f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Engine::AudioLowPassFilter::HighFrequencyGain(c.cutoff), c.gainHF, 1e-4) << c.cutoff << " Hz";
    }
    float previous = 0.0f;
    // Steps of ten percent probe the range about eighty times, evenly by ratio, so the low cutoffs
    // are covered as densely as the high ones. Equal neighbours are allowed; a drop is not.
    for (float hz = 10.0f; hz <= 22000.0f; hz *= 1.1f) {
        const float gain = Engine::AudioLowPassFilter::HighFrequencyGain(hz);
        EXPECT_GE(gain, previous) << "a higher cutoff never muffles more (" << hz << " Hz)";
        previous = gain;
    }
}

TEST_F(AudioTest, LowPassFilterOnTheSourcesObjectReachesTheVoice) {
    Listener();
    auto& source = Source("ambience");
    source.SetLoop(true);
    auto& filter = source.GetGameObject().AddComponent<Engine::AudioLowPassFilter>();
    filter.SetCutoffFrequency(3200.0f);
    // Play hands over the filter settings at once, with no Step in between, so the first moments
    // of the sound are filtered too. Later changes, such as disabling the filter, arrive with the
    // next Step and put the high-frequency gain back to 1.
    source.Play();
    ASSERT_TRUE(Voice(source)->Params.LowPassEnabled);
    EXPECT_EQ(Voice(source)->Params.LowPassCutoffHz, 3200.0f);
    EXPECT_NEAR(Voice(source)->Params.LowPassGainHF, Engine::AudioLowPassFilter::HighFrequencyGain(3200.0f), 1e-6);

    filter.SetEnabled(false);
    Step();
    EXPECT_FALSE(Voice(source)->Params.LowPassEnabled);
    EXPECT_EQ(Voice(source)->Params.LowPassGainHF, 1.0f);
}

TEST_F(AudioTest, TheFirstEnabledListenerHearsAndWithoutOneEverythingIsSilent) {
    Engine::CaptureLogScope log;
    auto& source = Source("s", {0, 0, 10});
    source.SetSpatialBlend(1.0f);
    source.SetMinDistance(0.0f);
    source.SetMaxDistance(20.0f);
    source.SetLoop(true);
    // With no listener the source still takes a voice and plays, but at gain 0. The second Step is
    // there to show that the warning is not repeated every frame.
    source.Play();
    Step();
    EXPECT_EQ(Voice(source)->Params.Gain, 0.0f);
    Step();
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning), 1u) << "the missing listener is reported once";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No active AudioListener"));

    // The near listener sits on the source, so the distance is 0 and the gain 1. The far one is 10
    // m away in a range of 0 to 20, which gives 0.5. The values differ, so the gain alone tells
    // which of the two is heard.
    auto& near = Listener({0, 0, 10}, "near");
    Listener({0, 0, 0}, "far");
    Step();
    EXPECT_EQ(Engine::AudioSystem::Of(host).Listener(), &near);
    EXPECT_NEAR(Voice(source)->Params.Gain, 1.0f, 1e-6);
    EXPECT_EQ(backend->Listener().Position, glm::vec3(0, 0, 10));

    near.GetGameObject().SetActive(false);
    Step();
    EXPECT_NEAR(Voice(source)->Params.Gain, 0.5f, 1e-6) << "the next listener takes over";
}

TEST_F(AudioTest, WhenEveryVoiceIsTakenOnlyAMoreImportantSoundGetsOne) {
    // Replaces the fixture's backend with one of three voices before any source plays. The member
    // has to change as well, because Voice reads through it.
    backend = std::make_shared<Engine::NullAudioBackend>(3);
    Engine::AudioSystem::Install(host, backend);
    Listener();
    auto& older = Source("older");
    auto& unimportant = Source("unimportant");
    // A lower number is more important. The default must lie between 64 and 200 here: the sources
    // left at it outlast the one at 200 but yield to those at 64.
    unimportant.SetPriority(200);
    auto& newer = Source("newer");
    for (AudioSource* s : {&older, &unimportant, &newer}) s->Play();

    Engine::CaptureLogScope log;
    auto& equal = Source("equal");
    equal.SetPriority(200);
    equal.Play();
    EXPECT_FALSE(equal.IsPlaying()) << "an equal priority never steals";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "'equal'"));

    auto& first = Source("first");
    first.SetPriority(64);
    first.Play();
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(unimportant.IsPlaying()) << "the least important sound gives way first";

    // The voices now belong to two default-priority sources and to "first" at 64. The default ones
    // are the least important, and the older of them is stolen.
    auto& second = Source("second");
    second.SetPriority(64);
    second.Play();
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(older.IsPlaying()) << "among equals the oldest gives way";
    EXPECT_TRUE(newer.IsPlaying());
}

TEST_F(AudioTest, SourcesStopWhenSwitchedOffDestroyedOrGivenAnotherClip) {
    Listener();
    auto& disabled = Source("disabled");
    auto& destroyed = Source("destroyed");
    auto& reclipped = Source("reclipped");
    for (AudioSource* s : {&disabled, &destroyed, &reclipped}) {
        // Looping rules out that a voice is gone merely because its clip ran out, so the empty
        // voice list below can only come from the three changes.
        s->SetLoop(true);
        s->Play();
    }
    EXPECT_EQ(backend->Voices().size(), 3u);
    disabled.SetEnabled(false);
    Engine::Destroy(destroyed.GetGameObject());
    reclipped.SetClip(Tone(0.2f, "other"));
    Step();
    EXPECT_TRUE(backend->Voices().empty());
    EXPECT_FALSE(reclipped.IsPlaying());

    // The object stays inactive while the clip and the flag are set, so that waking up finds both
    // in place. Playback begins inside SetActive, without a Step.
    auto& onWake = Scene().CreateGameObject("onWake");
    onWake.SetActive(false);
    auto& wakes = onWake.AddComponent<AudioSource>();
    wakes.SetClip(Tone(1.0f));
    wakes.SetPlayOnAwake(true);
    onWake.SetActive(true);
    EXPECT_TRUE(wakes.IsPlaying());
}

TEST_F(AudioTest, PlayingWithoutAClipOrWhileOffIsLoggedWithTheNameAndDoesNothing) {
    Engine::CaptureLogScope log;
    Listener();
    auto& go = Scene().CreateGameObject("Clipless Lantern");
    auto& clipless = go.AddComponent<AudioSource>();
    clipless.Play();
    EXPECT_FALSE(clipless.IsPlaying());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Clipless Lantern"));

    auto& off = Source("Sleeping Source");
    off.SetEnabled(false);
    off.Play();
    EXPECT_FALSE(off.IsPlaying());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Sleeping Source"));
    EXPECT_TRUE(backend->Voices().empty());
    // A frame must also run cleanly after both refused calls, with no voice to update.
    Step();
}

// 8000 values in two channels make 4000 samples per channel, and at 8000 Hz these last 0.5 s.
// Clips of the same name still get different ids, and a clip with no samples is allowed. Refused
// are zero channels, a zero rate, a sample count that does not divide by the channels, and NaN
// samples.
TEST(AudioClip, IsMadeFromSamplesAndChecksThem) {
    auto clip = Engine::AudioClip::Create("beep", 2, 8000, std::vector<float>(8000, 0.1f));
    EXPECT_EQ(clip->Samples(), 4000);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_NE(clip->Id(), Engine::AudioClip::Create("beep", 1, 8000, {})->Id());
    EXPECT_THROW(Engine::AudioClip::Create("x", 0, 8000, {}), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(Engine::AudioClip::Create("x", 1, 0, {}), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(Engine::AudioClip::Create("x", 2, 8000, {0.0f}), Engine::ArgumentError);
    EXPECT_THROW(Engine::AudioClip::Create("x", 1, 8000, {std::nanf("")}), Engine::ArgumentError);
    try {
        Engine::AudioClip::FromWav("broken_clip", "not a wav");
        ADD_FAILURE();
    } catch (const Engine::InvalidDataError& error) {
        EXPECT_NE(std::string(error.what()).find("broken_clip"), std::string::npos);
    }
}

// Where FromWav throws, LoadWav returns null and logs an error with the path, so callers have to
// check the pointer. The clip takes its name from the file name without folder or extension.
TEST(AudioClip, LoadsWavFilesAndLogsMissingOrBrokenOnesByPath) {
    TempFolder folder;
    Engine::LocalFileSystem files;
    const auto original = Engine::AudioClip::Create("pea_shoot", 1, 11025, {0.0f, 0.5f, -0.5f});
    folder.Write("sounds/pea_shoot.wav", original->ToWav());
    const auto loaded = Engine::AudioClip::LoadWav(files, folder / "sounds/pea_shoot.wav");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name(), "pea_shoot");
    EXPECT_EQ(loaded->Frequency(), 11025);
    EXPECT_NEAR(loaded->Data()[1], 0.5f, 1e-4);

    Engine::CaptureLogScope log;
    EXPECT_EQ(Engine::AudioClip::LoadWav(files, folder / "sounds/missing.wav"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "sounds/missing.wav"));
    folder.Write("sounds/broken.wav", "RIFF....");
    EXPECT_EQ(Engine::AudioClip::LoadWav(files, folder / "sounds/broken.wav"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "sounds/broken.wav"));
}

TEST(AudioSystem, AHostWithoutAnInstalledDeviceGetsTheNullBackendOnFirstUseAndRunsItEveryFrame) {
    AudioListener::ResetStatics();
    // Even a windowed host: opening the sound device is the app's choice, never the engine's.
    Engine::HostOptions options;
    options.Headless = false;
    Engine::Host host(options);
    host.Scenes().Register("T", [](Engine::Scene& s) {
        s.CreateGameObject("ears").AddComponent<AudioListener>();
        auto& source = s.CreateGameObject("shot").AddComponent<AudioSource>();
        source.SetClip(Tone(0.1f));
    });
    host.Scenes().LoadScene("T");
    auto* source = host.Scenes().ActiveScene()->FindFirst<AudioSource>();
    source->Play();
    EXPECT_EQ(Engine::AudioSystem::Of(host).Backend().Name(), "null");
    EXPECT_TRUE(source->IsPlaying());
    // Seven frames last about 0.117 s, just over the 0.1 s clip. Six would land exactly on its end
    // and leave the result to rounding.
    for (int i = 0; i < 7; ++i) host.Step(Frame);
    EXPECT_FALSE(source->IsPlaying()) << "the frame hook runs the clip to its end";
}

} // namespace
