/*
 * Plays a one-shot and a loop through the audio service on an OpenAL backend that writes a wave
 * file, then looks for audible samples in that file. Each sound is followed in the engine, through
 * its source, and on the device, through the voice that the audio system maps to that source. The
 * scene and the backend live in an inner block, because the file is complete only after both are
 * gone.
 */
#include <gtest/gtest.h>

#include "Support/OpenALWaveOutput.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "AudioTestScene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/WavFile.h"
#include "Engine/Backends/OpenAL/OpenALAudioBackend.h"
#include "Engine/Scene/Transform.h"

namespace {

using Engine::OpenALAudioBackend;
using Runtime::Audio::GameAudio;

// The service over the real OpenAL device, with OpenAL Soft's wave writer as the sound
// card: what the service plays ends up as samples in a file.
using GameAudioDeviceTest = TestSupport::OpenALWaveOutputTest;

TEST_F(GameAudioDeviceTest, TheServicesSoundsReachTheDevice) {
    {
        AudioTestScene scene;
        auto backend = std::make_shared<OpenALAudioBackend>();
        Engine::AudioSystem::Install(scene.host, backend);
        auto& click = scene.Add("ui_click", 1, 0.3f);
        click.Spatial = false;
        click.Volume = 1.0f;
        auto& hum = scene.Add("bioroot_work_loop", 1, 1.0f);
        hum.Loop = true;
        scene.Boot();
        Engine::Transform& machine = scene.Owner("Machine", {2, 0, 2});

        ASSERT_TRUE(GameAudio::Play("ui_click", {}, 1.0f));
        GameAudio::Loop("bioroot_work_loop", &machine, 1.0f);
        const auto& system = Engine::AudioSystem::Of(scene.host);
        const auto* clickSource = scene.service->OneShotVoices().front().Source;
        const auto* humVoice = scene.LoopOf("bioroot_work_loop");
        ASSERT_NE(humVoice, nullptr);
        EXPECT_EQ(backend->DeviceState(system.VoiceOf(*clickSource)), OpenALAudioBackend::SourceState::Playing);
        EXPECT_EQ(backend->DeviceState(system.VoiceOf(*humVoice->Source)), OpenALAudioBackend::SourceState::Playing);

        // Twenty-five passes of 20 ms give half a second of real and of engine time, longer than
        // the 0.3 s click. The loop is asked for again on each pass, so it must outlast the click.
        for (int i = 0; i < 25; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            GameAudio::Loop("bioroot_work_loop", &machine, 1.0f);
            scene.host.Step(0.02f);
        }
        EXPECT_FALSE(clickSource->IsPlaying()) << "the device played the click to its end";
        EXPECT_EQ(backend->DeviceState(system.VoiceOf(*humVoice->Source)), OpenALAudioBackend::SourceState::Playing);
    }
    // The device is closed, so the writer has finished its file.
    const Engine::WavData written = Engine::WavFile::Read(WrittenWave());
    // The absolute value counts negative swings too. A file of pure silence has samples but a peak
    // of 0, so the size check alone would not do.
    float peak = 0.0f;
    for (float s : written.Samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(written.Samples.size(), 0u);
    EXPECT_GT(peak, 0.05f);
}

} // namespace
