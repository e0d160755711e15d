/*
 * Plays sources through the real OpenAL backend and compares the engine's view with the state the
 * device reports. The device mixes in real time into a wave file, so the tests sleep between host
 * steps instead of only advancing simulated time. Once host and backend are gone, the file is read
 * back to see that sound really came out. A second test covers a device name that cannot be
 * opened.
 */
#include <gtest/gtest.h>

#include "Support/OpenALWaveOutput.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioLowPassFilter.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/WavFile.h"
#include "Engine/Backends/OpenAL/OpenALAudioBackend.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"

namespace {

using Engine::OpenALAudioBackend;

// The 0.8 amplitude stays below full scale and yet loud enough for the peak check on the written
// file, after distance and filter have taken their share.
std::shared_ptr<Engine::AudioClip> Sine(float seconds, float hz) {
    const int rate = 22050;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.8f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
    return Engine::AudioClip::Create("sine", 1, rate, std::move(samples));
}

// OpenAL Soft reads its configuration once per process, on the first call; every test
// here runs on its wave-file writer, which mixes in real time into a file.
using OpenALDeviceTest = TestSupport::OpenALWaveOutputTest;

// Both halves are needed: the sleep lets the device play on, and the Step lets the engine notice
// what has ended. Each pair stands for 20 ms, though a sleep may take longer.
void SleepFrames(Engine::Host& host, int frames) {
    for (int i = 0; i < frames; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        host.Step(0.02f);
    }
}

TEST_F(OpenALDeviceTest, SourcesPlayOnTheDeviceFilteredAndEndOnTheirOwn) {
    Engine::AudioListener::ResetStatics();
    {
        Engine::Host host;
        auto backend = std::make_shared<OpenALAudioBackend>();
        ASSERT_GT(backend->MaxVoices(), 0);
        // Without filter support the high-frequency gain checks below would mean nothing, so the
        // test stops here.
        ASSERT_TRUE(backend->HasLowPassFilters());
        Engine::AudioSystem::Install(host, backend);
        host.Scenes().Register("T", [](Engine::Scene& s) { s.CreateGameObject("ears").AddComponent<Engine::AudioListener>(); });
        host.Scenes().LoadScene("T");
        Engine::Scene& scene = *host.Scenes().ActiveScene();

        auto& hum = scene.CreateGameObject("hum").AddComponent<Engine::AudioSource>();
        hum.SetClip(Sine(0.5f, 440.0f));
        hum.SetLoop(true);
        hum.SetSpatialBlend(1.0f);
        hum.GetTransform().SetPosition({3, 0, 4});
        auto& filter = hum.GetGameObject().AddComponent<Engine::AudioLowPassFilter>();
        filter.SetCutoffFrequency(3200.0f);
        auto& blip = scene.CreateGameObject("blip").AddComponent<Engine::AudioSource>();
        blip.SetClip(Sine(0.05f, 880.0f));

        hum.Play();
        blip.Play();
        const auto& system = Engine::AudioSystem::Of(host);
        const Engine::AudioVoiceId humVoice = system.VoiceOf(hum);
        EXPECT_EQ(backend->DeviceState(humVoice), OpenALAudioBackend::SourceState::Playing);
        EXPECT_EQ(backend->DeviceState(system.VoiceOf(blip)), OpenALAudioBackend::SourceState::Playing);
        EXPECT_NEAR(backend->DeviceGainHF(humVoice), Engine::AudioLowPassFilter::HighFrequencyGain(3200.0f), 1e-5);

        // Fifteen frames are about 300 ms, six times the 50 ms blip. The loop after it grants up
        // to 100 more frames, roughly two seconds, and leaves as soon as the blip ends.
        SleepFrames(host, 15);
        // A loaded machine may mix late; give the device time rather than fail.
        for (int i = 0; i < 100 && blip.IsPlaying(); ++i) SleepFrames(host, 1);
        EXPECT_EQ(backend->DeviceState(humVoice), OpenALAudioBackend::SourceState::Playing);
        EXPECT_TRUE(hum.IsPlaying());
        EXPECT_FALSE(blip.IsPlaying()) << "the device played the short clip to its end";

        // The device source really is paused, while IsPlaying stays true because the sound is only
        // held. Both directions need a Step to reach the device.
        Engine::AudioListener::SetPause(true);
        host.Step(0.02f);
        EXPECT_EQ(backend->DeviceState(humVoice), OpenALAudioBackend::SourceState::Paused);
        EXPECT_TRUE(hum.IsPlaying());
        Engine::AudioListener::SetPause(false);
        host.Step(0.02f);
        EXPECT_EQ(backend->DeviceState(humVoice), OpenALAudioBackend::SourceState::Playing);

        filter.SetEnabled(false);
        host.Step(0.02f);
        EXPECT_EQ(backend->DeviceGainHF(humVoice), 1.0f);
        // Stop gives the voice back at once, without a Step; the id kept from before then reports
        // None.
        hum.Stop();
        EXPECT_EQ(backend->DeviceState(humVoice), OpenALAudioBackend::SourceState::None);
    }
    Engine::AudioListener::ResetStatics();

    // The device is closed, so the writer has finished its file: it holds real sound.
    const Engine::WavData written = Engine::WavFile::Read(WrittenWave());
    // The peak shows that the file holds more than silence. The threshold is far below the clip's
    // 0.8, as the mix level depends on distance and gain.
    float peak = 0.0f;
    for (float s : written.Samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(written.Samples.size(), 0u);
    EXPECT_GT(peak, 0.05f);
}

// The constructor throws on a device it cannot open, while CreateOrNull turns the same failure
// into a warning and a null backend, so its callers get a working object either way.
TEST_F(OpenALDeviceTest, ADeviceThatDoesNotOpenFallsBackToTheNullBackendWithAWarning) {
    Engine::CaptureLogScope log;
    EXPECT_THROW(OpenALAudioBackend("No Such Sound Card"), Engine::IoError);
    const auto backend = OpenALAudioBackend::CreateOrNull("No Such Sound Card");
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Name(), "null");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No Such Sound Card"));
}

} // namespace
